// The main window: release-point list, loft and date spinners, results.
#pragma once

#include "racetimes.h"
#include "releasepoint.h"

#include <QDate>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class PointListModel;
class QAction;
class QGroupBox;
class QLabel;
namespace toolkit {
class AutoSizeLabel;
class OneLineList;
class SpinnerSet;
} // namespace toolkit

class Depart : public QMainWindow {
    Q_OBJECT
public:
    // `distgenPath`: the release-point file the list is read from.
    explicit Depart(const QString &distgenPath, QWidget *parent = nullptr);

    // A loft to start with instead of the kept one (given on the command
    // line): set before the first show; it is shown but never kept.
    void setStartLoft(std::optional<raceday::Loft> loft);

    // Shows a loft: the loft labels show it, every coordinate spinner is back
    // at its start position and steps from it, and the results are computed
    // again. The east longitude is in use unless only the west one is given.
    void setLoft(const raceday::Loft &loft);

    // The loft shown (Label13 to Label15) as DDMMSS numbers, with the
    // longitude in use.
    raceday::Loft currentLoft() const { return m_loft; }
    // The whole date shown in Label12.
    raceday::CivilDate shownDate() const;
    // The Paris times of that date.
    const raceday::ParisNight &parisNight() const { return m_night; }
    // The chosen release point: the one at the top of the list (none when the
    // list is empty).
    const std::optional<ReleasePoint> &chosenPoint() const { return m_chosen; }

    // Rebuilds the list from distgen (after the editor was left), keeping the
    // chosen point when it still exists, and recomputes the results.
    void reloadList();

    // The window loads on its first show, before the show returns.
    void setVisible(bool visible) override;
    bool isLoaded() const { return m_loaded; }

    // The routines behind the results, run by the window's own handlers.
    void calculer();  // distance and personalised times
    void tempsmort(); // Paris times and dead time, then calculer

    // The controls, for the shell and for tests.
    toolkit::OneLineList *list1() const { return m_list1; }
    QGroupBox *frame1() const { return m_frame1; }
    // 0: the date spinners (VScroll), 1 to 3: latitude, east and west
    // longitude spinners (VScroll1 to VScroll3).
    toolkit::SpinnerSet *spinners(int set) const { return m_sets.at(set); }

signals:
    void editorRequested(); // menu "Fichier des LIEUX"
    void aboutRequested();  // menu "?"
    void quitRequested();   // menu "Quitter"
    // Menu "Outils": the tools the shell opens.
    void loftEntryRequested();     // "Saisir les coordonnées du colombier…"
    void velocityRequested();      // "Calcul de vitesse…"
    void forecastRequested();      // "Prévisions d’arrivée…"
    void distanceSheetRequested(); // "Carnet des distances…"
    void calendarRequested();      // "Calendrier des heures…"
    void clubRequested();          // "Concours…"
    void mapRequested();           // "Carte des lieux…"
    // The figures were computed again: the loft or the chosen point may
    // have changed (see currentLoft and chosenPoint).
    void figuresShown();
    // Label12 was given a new date text (also during the load).
    void dateShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Coordinate { Latitude = 1, East = 2, West = 3 };

    void buildMenus();
    void buildControls();
    void buildList(QWidget *frame);
    void buildLoftLabels(QWidget *frame);
    void buildResultLabels(QWidget *frame);
    void buildSpinners(QWidget *frame);
    void load();
    void placeFrame();
    bool fillList();
    void onListScrolled();
    void onDateChanged(int index);
    void onCoordinateChanged(Coordinate which, int index);
    void rememberPositions(int set);
    void refuseStep(int set, int index);
    void showHelp();
    void showCoordinate(Coordinate which, std::int64_t angle);
    void setBases(const raceday::Loft &loft);
    void choosePoint(int row);
    int rowAfterReload(const QString &line, const QString &name) const;
    void keepLoft();
    void forgetLoft();
    void updateForgetAction();

    bool m_loaded = false;
    bool m_loading = false;      // the load's steps are running
    bool m_framePressed = false; // a left-button press on the frame itself
    bool m_fillingList = false;  // the list is being filled: no scroll handling

    QGroupBox *m_frame1 = nullptr;
    toolkit::OneLineList *m_list1 = nullptr;
    QLabel *m_heading = nullptr;                      // Label1: the columns' heading
    toolkit::AutoSizeLabel *m_deadTime = nullptr;     // Label5
    toolkit::AutoSizeLabel *m_distance = nullptr;     // Label6
    toolkit::AutoSizeLabel *m_loftClosing = nullptr;  // Label7
    toolkit::AutoSizeLabel *m_loftOpening = nullptr;  // Label8
    toolkit::AutoSizeLabel *m_parisClosing = nullptr; // Label10
    toolkit::AutoSizeLabel *m_parisOpening = nullptr; // Label11
    QLabel *m_dateText = nullptr;                     // Label12: the date
    QLabel *m_loftLatitude = nullptr;                 // Label13
    QLabel *m_loftEast = nullptr;                     // Label14
    QLabel *m_loftWest = nullptr;                     // Label15
    std::array<toolkit::SpinnerSet *, 4> m_sets{};
    // Positions last accepted in each set, to put a refused step back.
    std::array<std::array<int, 4>, 4> m_accepted{};

    PointListModel *m_points = nullptr; // the lines of List1
    std::optional<ReleasePoint> m_chosen;
    // The loft shown; its latitude counts once it has been shown.
    raceday::Loft m_loft;
    bool m_latitudeShown = false;

    QString m_chemin; // the release-point file
    std::optional<raceday::Loft> m_startLoft;
    QAction *m_forget = nullptr; // "Oublier le colombier mémorisé"

    // Spinner state, set by the load: the day of the load, and the angles
    // (hundredths of a second) the coordinate spinners step from.
    QDate m_datejour;
    std::array<std::int64_t, 4> m_base{}; // indexed by Coordinate
    std::array<std::int16_t, 3> m_decalage{};

    // The whole date shown, and the Paris night of that date.
    QDate m_date;
    raceday::ParisNight m_night;
};
