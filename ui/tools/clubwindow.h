// "Concours…": the club's window. Its members (added, changed, deleted), its
// races (created from a release point of the release-point file or imported
// from a race file), and for the chosen race the basketed pigeons, the
// clock records, the published distances and the arrivals, typed box after
// box (Enter goes on to the next box, Enter in the last one records), with
// the result as soon as the entries allow it and every refusal beside the
// line it concerns. The result sheet is printed, or saved as PDF or CSV.
//
// Everything lives in the club's database beside the release-point file; the
// window never creates it until the first change.
#pragma once

#include "clubdb.h"
#include "clubrace.h"
#include "racesheets.h"
#include "releasepoint.h"
#include "sheetoutput.h"
#include "tablepaint.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace toolkit {
class CellTableModel;
class KeyPressLineEdit;
} // namespace toolkit

class ClubWindow : public QWidget {
    Q_OBJECT
public:
    // `distgenPath`: the release-point file, beside which the club's database
    // lives (neither is created here). `printer`: the program's printer (not
    // owned; null when there is none).
    ClubWindow(const QString &distgenPath, QPrinter *printer, QWidget *parent = nullptr);

    // The French reason when the club's database was refused (the window
    // then changes nothing).
    QString loadError() const { return m_loadError; }

    // Chooses a race by name; false when there is none.
    bool selectRace(const QString &name);
    QString selectedRace() const;
    // The race as last read, when one is chosen.
    const std::optional<club::Race> &race() const { return m_race; }
    const race::RaceResult &result() const { return m_result; }

    // Adds a race from a race file; false, with the reasons shown, when it is refused.
    bool importRaceFile(const QString &path);

    // Writes a consistent copy of the club's file to `path`; false with the
    // reason told.
    bool saveCopy(const QString &path);

    // The result sheet of the chosen race, as printed.
    sheets::Sheet sheet() const;
    toolkit::PaintedTable paintedTable() const;
    // Each returns true on success; a failure is told in French and loses nothing.
    bool print();
    bool savePdf(const QString &path);
    bool saveCsv(const QString &path);

    // Stable names of the boxes, for the tests: see the object names set in
    // the constructor ("memberNumber", "basketRing", "resultTable", ...).

signals:
    // "Carte du concours…": the chosen race's map is asked for, the race as
    // just read.
    void raceMapRequested(const club::Race &race);

protected:
    // Coming back to the window shows what another program changed meanwhile.
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeMembersPage();
    QLayout *makeClubNameLine(QWidget *page);
    QWidget *makeRacesPage();
    QGroupBox *makeRaceForm(QWidget *page);
    QWidget *makeRacePanel();
    // The race panel's tabs.
    QWidget *makePigeonsTab(QWidget *tabs);
    QWidget *makeClocksTab(QWidget *tabs);
    QWidget *makeResultTab(QWidget *tabs);

    void reloadMembers();
    void reloadRaces(const QString &keep);
    // Reads the club again when its file changed since it was last read
    // (another program wrote it): before every action and when the window
    // is activated again.
    void refreshIfChanged();
    // Reads the members and the races again, keeping the chosen race.
    void reloadAll();
    void refreshRace();
    void showRefusals();
    void fillPigeons();
    void fillRaceMembers();
    void fillResult();
    void showMemberInBoxes(int row);

    void saveClubName();
    void saveMember();
    void deleteMember();
    // The settings typed in the race's boxes; none, with the reason shown,
    // when one is refused.
    std::optional<race::Race> typedRaceHeader();
    void createRace();
    // Proposes the category that the release point gives the club's lofts.
    void proposeCategory();
    // Puts the chosen race's settings in the boxes, to change them.
    void loadRaceSettings();
    // Gives the chosen race the settings of the boxes.
    void changeRace();
    void deleteRace();
    void disarmDelete();
    void askImport();
    void askSaveCopy();
    void askRaceMap();
    void basketPigeon();
    void recordArrival();
    void removePigeon();
    void saveClock();
    bool readClockBoxes(int number, race::MemberEntries *entries);
    bool readDistanceBox(int number, race::MemberEntries *entries);
    // Writes a member's entries in the chosen race; false with the reason shown.
    bool writeRaceMember(const race::MemberEntries &entries, QLabel *message);
    // The refusals that the race would have, for lines of the given kind of
    // that member (and ring), if `entries` were written.
    QStringList refusalsIfWritten(const race::MemberEntries &entries, club::LineTarget::Kind kind,
                                  const QString &ring) const;

    const race::MemberEntries *raceMember(int number) const;
    // The refusals of the result that concern a line of the given kind.
    QStringList refusalsFor(club::LineTarget::Kind kind, int member, const QString &ring) const;
    // The refusals of the result by the line they concern (kind, member, ring).
    QHash<QString, QStringList> m_lineRefusals;
    sheets::Lines sheetLines() const;
    toolkit::SheetOutput sheetOutput();
    void askSavePdf();
    void askSaveCsv();

    QString m_distgenPath;
    QPrinter *m_printer = nullptr;
    QString m_loadError;
    // The club's file; it holds no connection between two actions.
    club::Database m_db;
    QByteArray m_stamp;  // the file as last read (Database::fileStamp)
    QString m_shownRace; // the race whose messages are shown
    QList<club::Member> m_members;
    std::optional<club::Race> m_race;
    std::vector<race::MemberEntries> m_byMember; // m_race's records, by member, in its order
    club::RaceEntriesOf m_entries;
    race::RaceResult m_result;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_status = nullptr;

    // The club's name.
    QString m_clubName;
    toolkit::KeyPressLineEdit *m_clubNameBox = nullptr;

    // Members.
    toolkit::CellTableModel *m_memberModel = nullptr;
    QTableView *m_memberTable = nullptr;
    toolkit::KeyPressLineEdit *m_memberNumber = nullptr;
    toolkit::KeyPressLineEdit *m_memberName = nullptr;
    toolkit::KeyPressLineEdit *m_memberLatitude = nullptr;
    toolkit::KeyPressLineEdit *m_memberLongitude = nullptr;
    QComboBox *m_memberSide = nullptr;
    QLabel *m_memberMessage = nullptr;

    // Races.
    QListWidget *m_raceList = nullptr;
    toolkit::KeyPressLineEdit *m_raceName = nullptr;
    QComboBox *m_racePoint = nullptr;
    QList<ReleasePoint> m_racePoints; // the points of m_racePoint, in its order
    toolkit::KeyPressLineEdit *m_raceDate = nullptr;
    toolkit::KeyPressLineEdit *m_raceTime = nullptr;
    QComboBox *m_raceRule = nullptr;
    QSpinBox *m_racePrizeDivisor = nullptr;
    QComboBox *m_raceRounding = nullptr;
    QComboBox *m_raceDecimals = nullptr;
    QComboBox *m_raceCategory = nullptr;
    QLabel *m_raceMessage = nullptr;
    QPushButton *m_deleteRace = nullptr;
    QString m_deleteArmedFor; // the race a second click deletes

    // The chosen race.
    QWidget *m_racePanel = nullptr;
    QLabel *m_raceTitle = nullptr;
    QLabel *m_raceRefusal = nullptr;
    toolkit::KeyPressLineEdit *m_basketMember = nullptr;
    toolkit::KeyPressLineEdit *m_basketRing = nullptr;
    toolkit::KeyPressLineEdit *m_arrivalRing = nullptr;
    toolkit::KeyPressLineEdit *m_arrivalTime = nullptr;
    QLabel *m_pigeonMessage = nullptr;
    QTableView *m_pigeonTable = nullptr;
    toolkit::CellTableModel *m_pigeonModel = nullptr;
    std::vector<std::pair<int, int>> m_pigeonRows; // each row's member, then pigeon, in m_race
    toolkit::KeyPressLineEdit *m_clockMember = nullptr;
    toolkit::KeyPressLineEdit *m_masterSet = nullptr;
    toolkit::KeyPressLineEdit *m_clockSet = nullptr;
    toolkit::KeyPressLineEdit *m_masterOpen = nullptr;
    toolkit::KeyPressLineEdit *m_clockOpen = nullptr;
    toolkit::KeyPressLineEdit *m_distance = nullptr;
    QLabel *m_clockMessage = nullptr;
    QTableView *m_raceMemberTable = nullptr;
    toolkit::CellTableModel *m_raceMemberModel = nullptr;
    std::vector<race::MemberDistance> m_distances; // of m_race's members, in its order
    QComboBox *m_sheetChoice = nullptr;
    QLabel *m_resultMessage = nullptr;
    QTableView *m_resultTable = nullptr;
    toolkit::CellTableModel *m_resultModel = nullptr;
    QLabel *m_unrankedTitle = nullptr;
    QTableView *m_unrankedTable = nullptr; // the basketed pigeons not ranked
    toolkit::CellTableModel *m_unrankedModel = nullptr;
};
