// The main window: release-point list, loft and date spinners, results.
#pragma once

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
namespace toolkit {
class AutoSizeLabel;
class OneLineList;
class SpinnerSet;
}

class Depart : public QMainWindow {
    Q_OBJECT
public:
    explicit Depart(QWidget *parent = nullptr);

    // Rebuilds the list from distgen (after the editor was left), keeping the
    // chosen point when it still exists, and recomputes the results.
    void reloadList();

    // The window loads on its first show, before the show returns.
    void setVisible(bool visible) override;
    bool isLoaded() const { return m_loaded; }

    // The routines behind the results, run by the window's own handlers.
    void calculer();   // distance and personalised times
    void tempsmort();  // Paris times and dead time, then calculer

    // The controls, for the shell and for tests.
    toolkit::OneLineList *list1() const { return m_list1; }
    QGroupBox *frame1() const { return m_frame1; }
    // 0: the date spinners (VScroll), 1 to 3: latitude, east and west
    // longitude spinners (VScroll1 to VScroll3).
    toolkit::SpinnerSet *spinners(int set) const { return m_sets.at(set); }

signals:
    void editorRequested();  // menu "Fichier des LIEUX"
    void aboutRequested();   // menu "?"
    void quitRequested();    // menu "Quitter"
    // Label12 was given a new date text (also during the load).
    void dateShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Coordinate { Latitude = 1, East = 2, West = 3 };

    void buildControls();
    void load();
    void placeFrame();
    bool fillList();
    void onListScrolled();
    void onDateChanged(int index);
    void onCoordinateChanged(Coordinate which, int index);
    void rememberPositions(int set);
    void refuseStep(int set, int index);
    void showHelp();

    bool m_loaded = false;
    bool m_loading = false;     // the load's steps are running
    bool m_framePressed = false; // a left-button press on the frame itself
    bool m_fillingList = false; // the list is being filled: no scroll handling

    QGroupBox *m_frame1 = nullptr;
    toolkit::OneLineList *m_list1 = nullptr;
    QLabel *m_label1 = nullptr;
    toolkit::AutoSizeLabel *m_label5 = nullptr, *m_label6 = nullptr, *m_label7 = nullptr,
                           *m_label8 = nullptr, *m_label10 = nullptr, *m_label11 = nullptr;
    QLabel *m_label12 = nullptr, *m_label13 = nullptr, *m_label14 = nullptr, *m_label15 = nullptr,
           *m_label16 = nullptr, *m_label17 = nullptr, *m_label18 = nullptr;
    std::array<toolkit::SpinnerSet *, 4> m_sets{};
    // Positions last accepted in each set, to put a refused step back.
    std::array<std::array<int, 4>, 4> m_accepted{};

    // Spinner state, set by the load.
    QString m_datejour;
    QString m_baselat, m_baseest, m_baseouest;
    std::array<std::int16_t, 3> m_decalage{};
};
