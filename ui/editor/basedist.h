// The release-point editor.
#pragma once

#include "racetimes.h"

#include "fileguard.h"
#include "pointorder.h"
#include "releasepoint.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PointListModel;
class QAction;
class QListView;
class QPrinter;
class QPushButton;
class QWidget;

namespace pointentry {
enum class Box;
}
namespace toolkit {
class AutoSizeLabel;
class KeyPressLineEdit;
} // namespace toolkit

// The text of the editor's "?" message box.
QString editorHelpText();

class Basedist : public QMainWindow {
    Q_OBJECT
public:
    // `path` is the release-point file; `printer` the program's printer, which
    // the printer set-up changes and the list is printed on (not owned).
    Basedist(const QString &path, QPrinter *printer, QWidget *parent = nullptr);
    ~Basedist() override;

    // Takes the lock beside the file and reads it into the sorted list.
    // Returns false, with a French reason in *error (never empty then), when
    // the editor must not open: the file exists but cannot be read, another
    // Pelvaro is editing it, or it holds more points than a list can.
    bool load(QString *error);

    // The lines of the list, in list order.
    QStringList lines() const;
    // The points of the list, in list order.
    const QList<ReleasePoint> &points() const;

    // The notice shown once the editor is open, naming the points whose
    // values the list cannot show as they are ("" when there are none).
    QString openingNotice() const { return m_notice; }

    // The loft the export of the points writes beside them (KML).
    void setLoft(const raceday::Loft &loft) { m_loft = loft; }

    // The first show takes the keyboard.
    void setVisible(bool visible) override;

    // The editor's questions go through this: the text and the choices (the
    // first one is the safe one, also taken by Esc); it returns the index of
    // the choice taken. Tests set a function here; an empty one restores the
    // real message boxes.
    using QuestionSink = std::function<int(const QString &text, const QStringList &choices)>;
    static void setQuestionSink(QuestionSink sink);

signals:
    // "Quitter": the list was written to the file, or nothing would be lost
    // without it, or the user chose twice to leave without saving.
    void left();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildLabels(QWidget *background);
    void buildBoxes(QWidget *background);
    void buildButtons(QWidget *background);
    void buildList(QWidget *background);
    void buildMenus();

    // Control events.
    void modifierClicked();
    void backgroundClicked();
    void listDoubleClicked(int row);
    void memoriserClicked();
    void quitterTriggered();

    // Key presses of the four entry boxes (keyAscii 0 swallows the key).
    void nameKeyPress(int &keyAscii);
    void latitudeKeyPress(int &keyAscii);
    void longitudeKeyPress(toolkit::KeyPressLineEdit *box, toolkit::KeyPressLineEdit *other, int &keyAscii);

    void setWarningVisible(bool visible);
    bool nameIsListed(const QString &upperName) const;
    int insertSorted(ReleasePoint point);
    bool pickedPointStored();
    void applyImported(QList<ReleasePoint> imported);
    void clearSelection();
    void clearBoxes();
    toolkit::KeyPressLineEdit *boxOf(pointentry::Box box) const;
    QStringList boxTexts() const;
    bool listChanged() const;
    void cannotWrite(const QString &error);
    int ask(const QString &text, const QStringList &choices);
    void showNotice();

    LineOrder m_order;
    QString m_path;
    QPrinter *m_printer = nullptr;
    EditLock m_lock;
    FileStamp m_stamp;        // the file as it was read
    QByteArray m_loadedBytes; // what writing the list as loaded gives
    int m_changes = 0;        // points stored or deleted since the load
    QString m_notice;
    // The point picked for change, and the box texts it was put into the boxes
    // with: stored with those texts unchanged, it keeps its bytes.
    std::optional<ReleasePoint> m_picked;
    raceday::Loft m_loft = raceday::kBuiltInLoft;
    QStringList m_pickedBoxes;

    PointListModel *m_points = nullptr;            // the points of List1
    QListView *m_list = nullptr;                   // List1
    toolkit::KeyPressLineEdit *m_name = nullptr;   // Text6
    toolkit::KeyPressLineEdit *m_lat = nullptr;    // Text1
    toolkit::KeyPressLineEdit *m_est = nullptr;    // Text2
    toolkit::KeyPressLineEdit *m_ouest = nullptr;  // Text7
    QPushButton *m_memoriser = nullptr;            // Command1
    QPushButton *m_modifier = nullptr;             // Command3
    toolkit::AutoSizeLabel *m_exists = nullptr;    // Label7
    toolkit::AutoSizeLabel *m_nameLabel = nullptr; // Label1
    QAction *m_quitte = nullptr;
    bool m_centred = false;
    bool m_opened = false;
};
