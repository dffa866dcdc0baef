// Tests of the club's window, driven through its real boxes with the
// keyboard: members typed and refused, a race created from a release point
// and entered box after box up to its result, the copies the race keeps, a
// refusal shown beside its line, and the sheet read back from its PDF and CSV.

#include "clubdb.h"
#include "clubracefile.h"
#include "seasonraces.h"
#include "seasonpanel.h"
#include "clubwindow.h"
#include "releasepoint.h"
#include "toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns true only when the file opened and all of the bytes were written; Truncate makes a
// rewrite of an existing path, such as course.csv in seasonTab, replace the whole content.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened yields the marker "<absent>" rather than an empty array, so a
// missing file fails a byte comparison and shows the marker in the failure output.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The texts of a table's rows, as its view shows them.
QList<QStringList> rowsOf(const QAbstractItemView *view)
{
    // Cells are read through the model's display data, row by row and column by column, so the
    // lists compare with the texts the view prints; each column of the model is read, shown or
    // not.
    const QAbstractItemModel *model = view->model();
    QList<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

int rowCountOf(const QAbstractItemView *view)
{
    // Counts the model's rows only; an emptied result table gives 0 even though its header stays.
    return view->model()->rowCount();
}

// The child process of the tests with another program writing the club:
// imports the race file named in the environment into the club file named
// there, as `pelvaro --concours-importer` does.
constexpr char kWriterClub[] = "PELVARO_CLUB_WRITER_DATABASE";
// main() reads both names before any QApplication exists: when kWriterClub is set, the binary runs
// writerChild() instead of the tests.
constexpr char kWriterRace[] = "PELVARO_CLUB_WRITER_RACE";

// A race file of two members, numbered as given, with one pigeon each.
QByteArray raceFile(const QString &name, int first, int second)
{
    // Only the name varies on the CONCOURS line, and writerChild() reads just its name, point name
    // and coordinates. raceFile("Deux", 20, 21) gives members 20 and 21 with rings R-20 and R-21,
    // the only rings raceDeletedMeanwhileTakesNothing finds left.
    QByteArray text = "CONCOURS;" + name.toUtf8()
        + ";ORLEANS;475410;15430;0;25/07/2027;08:00:00;aucune;4;bas;3\n";
    // Each member line uses the same loft coordinates; only the number, the name built from it and
    // the ring differ.
    for (const int number : {first, second}) {
        text += "AMATEUR;" + QByteArray::number(number) + ";Amateur " + QByteArray::number(number)
            + ";485000;22011;0\n";
        text += "ENGAGE;" + QByteArray::number(number) + ";R-" + QByteArray::number(number) + ";1\n";
    }
    return text;
}

// What another program finds in the file once everything is closed.
QStringList rawColumn(const QString &path, const char *sql)
{
    // Opens the file read-only with SQLite itself, not through club::Database, so the checks see
    // what is on disk once the window has been destroyed.
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    QStringList values;
    // When open or prepare fails the list stays empty, which an expected non-empty list then
    // rejects.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        // Only the first column of each row is kept, as text: an integer column such as number
        // comes back as its decimal digits.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }
    // Finalize and close run on both paths, also after a failed open or prepare.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

// What a file dialog does to the club's files when it looks at the folder:
// opening and closing them drops every lock this process held on them.
void touchLikeADialog(const QString &club)
{
    // The empty suffix stands for the club file itself; the others are the side files SQLite may
    // keep beside it. A file that does not exist is skipped because open() fails.
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        QFile f(club + suffix);
        if (f.open(QIODevice::ReadOnly)) {
            f.read(100);
            f.close();
        }
    }
}

} // namespace

// QTest::qExec runs each private slot as one test, with init() before it and cleanup() after; the
// object also keeps what toolkit would show to or ask of the user.
class TestClubWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingCreatesNothing();
    void memberTypedBoxAfterBox();
    void memberRefused_data();
    void memberRefused();
    void memberWhoRacedIsKept();
    void raceTypedBoxAfterBox();
    void raceKeepsItsReleasePoint();
    void arrivalRefusedAtOnce_data();
    void arrivalRefusedAtOnce();
    void refusalBesideItsLine();
    void clockRefusedAtOnce();
    void sheetReadBackFromPdfAndCsv();
    void noSheetWhileRefused();
    void raceDeletedOnSecondClick();

    void anotherProgramWritesWhileTheWindowIsOpen();
    void raceDeletedMeanwhileTakesNothing();
    void readingClubLeavesNothingBeside();
    void removalsAskFirst();
    void unrankedListed();
    void clubNameHeadsTheSheet();
    void copyOfTheClub();
    void raceChangedKeepsItsEntries();
    void seasonTab();

private:
    // Runs another process that imports `race` into the club, as another
    // program would; true when it succeeded.
    bool importElsewhere(const QByteArray &race, const QString &fileName);
    // Builds a window on this test's point file; the club file it uses sits in the same temporary
    // folder, as the status text checked in openingCreatesNothing shows.
    std::unique_ptr<ClubWindow> open();
    template <typename T>
    T *child(const char *name) const
    {
        // findChild searches all descendants by object name, so these tests depend on the window
        // giving its boxes exactly these names.
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Types into a box that has the focus, then Enter.
    void type(const char *box, const QString &text);
    QString focusName() const;
    bool importFixture();

    // Replaced in each init(); the previous QTemporaryDir removes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_distgen;
    std::unique_ptr<ClubWindow> m_window;
    // The texts toolkit reported to the user, in order, since the last init().
    QStringList m_messages;
    // The questions toolkit asked, in order; each one got the value of m_answer at that moment.
    QStringList m_questions;
    // init() sets it back to true; removalsAskFirst turns it to false to check that "Non" keeps a
    // member or pigeon.
    bool m_answer = true; // to every question
};

void TestClubWindow::initTestCase()
{
    // Test mode sends QStandardPaths to test-only locations, so nothing stored there reaches the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Installed once for the whole run; the lambdas write into lists that init() clears before
    // each test.
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
    toolkit::setAnswerSource([this](const QString &question) {
        m_questions << question;
        return m_answer;
    });
}

void TestClubWindow::init()
{
    // A new folder per test, so no club.sqlite carries over from one test to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_distgen = m_dir->filePath(u"distgen"_s);
    // Index 0 is ARRAS and index 1 ORLEANS: the tests choose racePoint by these indexes, and
    // openingCreatesNothing counts the two.
    const QList<ReleasePoint> points{ReleasePoint::fromValues(u"ARRAS"_s, 501724, 24638, 0),
                                     ReleasePoint::fromValues(u"ORLEANS"_s, 475410, 15430, 0)};
    // The point file must exist before open(), which hands its path to ClubWindow.
    QVERIFY(writePointFile(m_distgen, points, FileStamp{}).ok);
    m_messages.clear();
    m_questions.clear();
    m_answer = true;
}

void TestClubWindow::cleanup()
{
    // Destroying the window here closes the club file before the next init() replaces m_dir and
    // its folder is removed.
    m_window.reset();
}

std::unique_ptr<ClubWindow> TestClubWindow::open()
{
    // No parent: the window is a top-level widget owned only by the unique_ptr.
    auto window = std::make_unique<ClubWindow>(m_distgen, nullptr);
    window->show();
    // Only a warning: a window that never becomes active then shows up as a failed focusName()
    // comparison in the tests that type.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window is not active");
    return window;
}

void TestClubWindow::type(const char *box, const QString &text)
{
    // The box must already hold the focus, as after a real Enter in the box before; the comparison
    // checks that the window moved it there.
    auto *edit = child<QLineEdit>(box);
    QCOMPARE(focusName(), QString::fromLatin1(box));
    // Selecting all and pressing Delete empties whatever the box held, such as the number
    // basketMember keeps after a ring.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // QtTest types ASCII only; other characters arrive as typed text.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
    // Return is the key the window answers by taking the box's value and moving the focus on.
    QTest::keyClick(edit, Qt::Key_Return);
}

QString TestClubWindow::focusName() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"<none>"_s;
}

bool TestClubWindow::importFixture()
{
    // The fixture race is "Orléans vitesse" from ORLEANS with members 7, 12 and 40 and five
    // pigeons, the data the later tests count on; the import is skipped when the file could not be
    // written.
    const QString race = m_dir->filePath(u"orleans.csv"_s);
    return writeBytes(race, fixtures::kClubRaceFile) && m_window->importRaceFile(race);
}

void TestClubWindow::openingCreatesNothing()
{
    m_window = open();
    // An empty loadError means the point file was read without trouble.
    QCOMPARE(m_window->loadError(), QString());
    QCOMPARE(child<QLabel>("status")->text(),
             u"La base du club sera créée dans %1 au premier ajout."_s.arg(
                 QDir::toNativeSeparators(m_dir->filePath(u"club.sqlite"_s))));
    QCOMPARE(child<QComboBox>("racePoint")->count(), 2);
    // With the window gone the folder holds only distgen: opening and closing created no club file
    // nor any file beside it.
    m_window.reset();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"distgen"_s});
}

void TestClubWindow::memberTypedBoxAfterBox()
{
    m_window = open();
    // The first box is focused by hand; from then on each Enter sent by type() must move the focus
    // to the next box.
    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", u"12"_s);
    type("memberName", u"Dupont"_s);
    // Degrees, minutes and seconds are typed run together: 485000 is shown as 48:50:00,00 N.
    type("memberLatitude", u"485000"_s);
    // Index 1 of the side box gives O and index 0 gives E, as the expected rows show.
    child<QComboBox>("memberSide")->setCurrentIndex(1);
    // A decimal comma keeps fractions of a second: 042911,5 becomes 04:29:11,50 O.
    type("memberLongitude", u"042911,5"_s);
    QCOMPARE(child<QLabel>("memberMessage")->text(), QString());
    QCOMPARE(rowsOf(child<QTableView>("memberTable")),
             (QList<QStringList>{{u"12"_s, u"Dupont"_s, u"48:50:00,00 N"_s, u"04:29:11,50 O"_s}}));
    // Ready for the next member.
    QCOMPARE(focusName(), u"memberNumber"_s);
    // After a save the number box is emptied and focused for the next member.
    QCOMPARE(child<QLineEdit>("memberNumber")->text(), QString());

    // The same number again changes the member.
    type("memberNumber", u"12"_s);
    type("memberName", u"Dupont-Durand"_s);
    type("memberLatitude", u"485000"_s);
    child<QComboBox>("memberSide")->setCurrentIndex(0);
    type("memberLongitude", u"022011"_s);
    QCOMPARE(rowsOf(child<QTableView>("memberTable")),
             (QList<QStringList>{{u"12"_s, u"Dupont-Durand"_s, u"48:50:00,00 N"_s, u"02:20:11,00 E"_s}}));
    // The status reports a change, not an addition, since number 12 was already there.
    QCOMPARE(child<QLabel>("status")->text(), u"Amateur 12 modifié."_s);

    // A member chosen in the list comes back into the boxes, west longitude included.
    type("memberNumber", u"7"_s);
    type("memberName", u"Martin"_s);
    type("memberLatitude", u"471300"_s);
    child<QComboBox>("memberSide")->setCurrentIndex(1);
    type("memberLongitude", u"013300,5"_s);
    auto *table = child<QTableView>("memberTable");
    QCOMPARE(rowCountOf(table), 2);
    // The table's row order is not assumed: Martin's row is found by his number.
    const int martin = rowsOf(table).at(0).at(0) == u"7"_s ? 0 : 1;
    // Choosing a row, here by column 1, loads that member into the boxes, the coordinates written
    // back with two decimals.
    table->setCurrentIndex(table->model()->index(martin, 1));
    QCOMPARE(child<QLineEdit>("memberNumber")->text(), u"7"_s);
    QCOMPARE(child<QLineEdit>("memberName")->text(), u"Martin"_s);
    QCOMPARE(child<QLineEdit>("memberLatitude")->text(), u"471300,00"_s);
    QCOMPARE(child<QLineEdit>("memberLongitude")->text(), u"013300,50"_s);
    QCOMPARE(child<QComboBox>("memberSide")->currentIndex(), 1);
    // The other row, chosen by column 0, must bring back Dupont-Durand with the side box at 0.
    table->setCurrentIndex(table->model()->index(1 - martin, 0));
    QCOMPARE(child<QLineEdit>("memberName")->text(), u"Dupont-Durand"_s);
    QCOMPARE(child<QComboBox>("memberSide")->currentIndex(), 0);
}

void TestClubWindow::memberRefused_data()
{
    // Each row types four values; message is the start of the expected refusal and focus the box
    // the window must send the user back to.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString numberRefused = u"Numéro d’amateur : un nombre entier de 1 à 999999, sans zéro devant."_s;
    // One message serves both number cases: 012 has a leading zero and 1234567 is above 999999.
    QTest::newRow("leading zero") << u"012"_s << u"Dupont"_s << u"485000"_s << u"022011"_s << numberRefused
                                  << u"memberNumber"_s;
    QTest::newRow("seven digits") << u"1234567"_s << u"Dupont"_s << u"485000"_s << u"022011"_s
                                  << numberRefused << u"memberNumber"_s;
    // A name of a single space is refused like an empty one.
    QTest::newRow("no name") << u"12"_s << u" "_s << u"485000"_s << u"022011"_s
                             << u"L’amateur doit avoir un nom."_s << u"memberName"_s;
    // 486000 has 60 minutes, one more than a minute field holds.
    QTest::newRow("60 minutes") << u"12"_s << u"Dupont"_s << u"486000"_s << u"022011"_s
                                << u"Case « Latitude »"_s << u"memberLatitude"_s;
    // The degree and minute signs make the longitude unreadable as a number.
    QTest::newRow("not a number") << u"12"_s << u"Dupont"_s << u"485000"_s << u"2°20'"_s
                                  << u"Case « Longitude »"_s << u"memberLongitude"_s;
}

void TestClubWindow::memberRefused()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    m_window = open();
    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", number);
    type("memberName", name);
    type("memberLatitude", latitude);
    type("memberLongitude", longitude);
    // Only the start of the refusal is compared, so the detail after the box's name may change
    // without breaking the test.
    QVERIFY2(child<QLabel>("memberMessage")->text().startsWith(message),
             qPrintable(child<QLabel>("memberMessage")->text()));
    QCOMPARE(focusName(), focus);
    // A refused member adds no row and creates no club file, which only appears with the first
    // successful addition.
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 0);
    QVERIFY(!QFile::exists(m_dir->filePath(u"club.sqlite"_s)));
}

void TestClubWindow::memberWhoRacedIsKept()
{
    m_window = open();
    QVERIFY(importFixture());
    // The three members come from the fixture.
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 3);
    // The number is set without Enter; the button alone must act on it.
    child<QLineEdit>("memberNumber")->setText(u"12"_s);
    child<QPushButton>("deleteMember")->click();
    // The refusal names the race in which member 12 basketed pigeons.
    QCOMPARE(
        child<QLabel>("memberMessage")->text(),
        u"L’amateur 12 a engagé des pigeons dans le concours : Orléans vitesse. Il ne peut pas être supprimé."_s);
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 3);
}

void TestClubWindow::raceTypedBoxAfterBox()
{
    m_window = open();
    // A member, then a race from ORLEANS.
    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", u"12"_s);
    type("memberName", u"Dupont"_s);
    type("memberLatitude", u"485000"_s);
    type("memberLongitude", u"022011"_s);

    // Index 1 is ORLEANS, the second point written by init().
    child<QComboBox>("racePoint")->setCurrentIndex(1);
    child<QComboBox>("raceRule")->setCurrentText(u"aucune"_s);
    child<QLineEdit>("raceName")->setFocus();
    type("raceName", u"Orléans"_s);
    // Each Enter moves on; the Enter of raceTime creates the race, selects it and gives the focus
    // to basketMember.
    type("raceDate", u"24/07/2027"_s);
    type("raceTime", u"08:00:00"_s);
    QCOMPARE(child<QLabel>("raceMessage")->text(), QString());
    QCOMPARE(m_window->selectedRace(), u"Orléans"_s);
    // The title also shows settings not typed here: one prize per four basketed, rounded down, and
    // speeds to three decimals.
    QCOMPARE(
        child<QLabel>("raceTitle")->text(),
        u"Orléans : lâcher à ORLEANS (47:54:10,00 N, 01:54:30,00 E) le 24/07/2027 08:00:00 ; neutralisation "
        "aucune ; 1 prix pour 4, arrondi au-dessous ; vitesses à 3 décimales ; catégorie vitesse"_s);

    // Basketing: the member, then his ring; the focus goes back to the
    // member, whose number Enter keeps for his next ring.
    QCOMPARE(focusName(), u"basketMember"_s);
    type("basketMember", u"12"_s);
    type("basketRing", u"FR-1"_s);
    QCOMPARE(focusName(), u"basketMember"_s);
    QCOMPARE(child<QLineEdit>("basketMember")->text(), u"12"_s);
    // A bare Return keeps 12 in basketMember and moves the focus to basketRing.
    QTest::keyClick(child<QLineEdit>("basketMember"), Qt::Key_Return);
    type("basketRing", u"FR-2"_s);
    QCOMPARE(focusName(), u"basketMember"_s);
    // Designations 1 and 2 number member 12's rings in the order typed; reading and refusal cells
    // are empty.
    QCOMPARE(rowsOf(child<QTableView>("pigeonTable")),
             (QList<QStringList>{{u"12"_s, u"Dupont"_s, u"FR-1"_s, u"1"_s, QString(), QString()},
                                 {u"12"_s, u"Dupont"_s, u"FR-2"_s, u"2"_s, QString(), QString()}}));
    // Two basketed and one prize per four, rounded down: 2 / 4 gives 0 prizes.
    QCOMPARE(child<QLabel>("resultMessage")->text(), u"0 pigeon(s) classé(s) sur 2 engagé(s), 0 prix."_s);

    // The clock record and the published distance.
    child<QLineEdit>("clockMember")->setFocus();
    type("clockMember", u"12"_s);
    // The clock read 2 s ahead of the master clock when set and 20 s ahead when opened, 23 hours
    // later.
    type("masterSet", u"23/07/2027 20:00:00"_s);
    type("clockSet", u"23/07/2027 20:00:02"_s);
    type("masterOpen", u"24/07/2027 19:00:00"_s);
    type("clockOpen", u"24/07/2027 19:00:20"_s);
    // Enter on publishedDistance records the clock and sends the focus back to clockMember.
    type("publishedDistance", u"400000"_s);
    QCOMPARE(child<QLabel>("clockMessage")->text(), QString());
    QCOMPARE(focusName(), u"clockMember"_s);
    // The distance computed from the coordinates, 108227 m, is shown with its gap to the published
    // 400000 m: (400000 − 108227) / 108227 = 269,6 %.
    QCOMPARE(rowsOf(child<QTableView>("raceMemberTable")).value(0).mid(3, 5),
             (QStringList{u"2"_s, u"400000"_s, u"108227 (écart de 269,6 %)"_s,
                          u"23/07/2027 20:00:00,0 / 23/07/2027 20:00:02,0"_s,
                          u"24/07/2027 19:00:00,0 / 24/07/2027 19:00:20,0"_s}));

    // The arrival, read on the day of the release.
    child<QLineEdit>("arrivalRing")->setFocus();
    type("arrivalRing", u"FR-1"_s);
    // A time typed alone is read as on the day of the release, 24/07/2027.
    type("arrivalTime", u"14:30:00"_s);
    QCOMPARE(child<QLabel>("pigeonMessage")->text(), QString());
    QCOMPARE(focusName(), u"arrivalRing"_s);
    QCOMPARE(rowsOf(child<QTableView>("pigeonTable")).value(0).value(4), u"24/07/2027 14:30:00,0"_s);

    // 2 basketed, 2 / 4 = 0 prizes: the sheet of every ranked pigeon.
    child<QComboBox>("sheetChoice")->setCurrentIndex(1);
    QCOMPARE(child<QLabel>("resultMessage")->text(), u"1 pigeon(s) classé(s) sur 2 engagé(s), 0 prix."_s);
    // The reading 14:30:00 on member 12's clock is ranked as 14:29:43,5, corrected by that clock's
    // record; the flight from 08:00:00 is 6:29:43,5 = 389,725 min, and 400000 / 389,725 =
    // 1026,3647…, shown as 1026,364.
    QCOMPARE(rowsOf(child<QTableView>("resultTable")),
             (QList<QStringList>{{u"1"_s, u"12"_s, u"Dupont"_s, u"FR-1"_s, u"1/2"_s, u"400000"_s,
                                  u"24/07/2027 14:29:43,5"_s, u"0:00:00,0"_s, u"6:29:43,5"_s, u"1026,364"_s,
                                  u"50,0000"_s, QString()}}));
}

void TestClubWindow::raceKeepsItsReleasePoint()
{
    m_window = open();
    // Index 0 is ARRAS; the race is created with the button, not through Enter.
    child<QComboBox>("racePoint")->setCurrentIndex(0);
    child<QLineEdit>("raceName")->setText(u"Arras"_s);
    child<QLineEdit>("raceDate")->setText(u"01/05/2027"_s);
    child<QLineEdit>("raceTime")->setText(u"07:30:00"_s);
    child<QPushButton>("createRace")->click();
    QCOMPARE(child<QLabel>("raceMessage")->text(), QString());
    const velocity::PointCoordinates arras = m_window->race()->entries.race.point;
    // The race's own copy of the point: ARRAS at 501724, as init() wrote it.
    QCOMPARE(arras.lat, 501724.0);

    // The release point is moved in the release-point file afterwards.
    m_window.reset();
    const PointFileRead read = readPointFile(m_distgen);
    QList<ReleasePoint> points = read.points;
    points[0] = ReleasePoint::fromValues(u"ARRAS"_s, 501000, 20000, 0);
    QVERIFY(writePointFile(m_distgen, points, read.stamp).ok);

    m_window = open();
    // The reopened window shows the coordinates the race was created with, 501724 and 24638 as
    // 50:17:24,00 N and 02:46:38,00 E, not the point file's new ones.
    QVERIFY(m_window->selectRace(u"Arras"_s));
    QCOMPARE(m_window->race()->entries.race.point, arras);
    QVERIFY2(child<QLabel>("raceTitle")
                 ->text()
                 .contains(u"ARRAS (50:17:24,00 N, 02:46:38,00 E) le 01/05/2027 07:30:00"_s),
             qPrintable(child<QLabel>("raceTitle")->text()));
}

void TestClubWindow::arrivalRefusedAtOnce_data()
{
    QTest::addColumn<QString>("ring");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("row"); // of the pigeon table
    QTest::addColumn<QString>("refusal");

    // Member 12's clock ran from 20:00:02 on 23/07 to 19:00:20 on 24/07.
    QTest::newRow("after the clock's opening")
        << u"FR-2"_s << u"24/07/2027 19:30:00"_s << 2
        << u"Constat de la bague FR-2 refusé : Le constat 24/07/2027 19:30:00,0 n’est pas entre la mise en "
           u"marche "
           "(23/07/2027 20:00:02,0) et l’ouverture (24/07/2027 19:00:20,0) de l’horloge de l’amateur 12."_s;
    // The release was at 08:00:00 and member 40 has no clock.
    QTest::newRow("before the release") << u"FR-3"_s << u"07:00:00"_s << 3 << u"ne suit pas le lâcher"_s;
}

// A reading that the ranking refuses is said beside the boxes at once and is
// not kept: the result stays as it was.
void TestClubWindow::arrivalRefusedAtOnce()
{
    QFETCH(QString, ring);
    QFETCH(QString, reading);
    QFETCH(int, row);
    QFETCH(QString, refusal);

    m_window = open();
    QVERIFY(importFixture());
    // A copy of the rows before typing, to prove that the refused reading changed none of them.
    const QList<QStringList> before = rowsOf(child<QTableView>("pigeonTable"));
    child<QLineEdit>("arrivalRing")->setFocus();
    type("arrivalRing", ring);
    type("arrivalTime", reading);

    QVERIFY2(child<QLabel>("pigeonMessage")->text().contains(refusal),
             qPrintable(child<QLabel>("pigeonMessage")->text()));
    // The focus stays on the refused time so it can be corrected at once.
    QCOMPARE(focusName(), u"arrivalTime"_s);
    QCOMPARE(rowsOf(child<QTableView>("pigeonTable")), before);
    // The row index confirms the refused ring is in the table, so the unchanged rows really
    // include its line.
    QCOMPARE(rowsOf(child<QTableView>("pigeonTable")).at(row).at(2), ring);
    QVERIFY(m_window->result().ok);
    // The status still reports the import, so nothing reported the refused reading as kept.
    QCOMPARE(child<QLabel>("status")->text(), u"Concours « Orléans vitesse » importé."_s);
}

// A clock changed afterwards leaves an arrival outside it: the refusal is
// shown beside the arrival's line, and there is no ranking until it is mended.
void TestClubWindow::refusalBesideItsLine()
{
    m_window = open();
    QVERIFY(importFixture());
    child<QLineEdit>("clockMember")->setFocus();
    // The same record as in raceTypedBoxAfterBox except that the clock is opened at 13:00:20,
    // before FR-1's reading in the fixture.
    type("clockMember", u"12"_s);
    type("masterSet", u"23/07/2027 20:00:00"_s);
    type("clockSet", u"23/07/2027 20:00:02"_s);
    type("masterOpen", u"24/07/2027 13:00:00"_s);
    type("clockOpen", u"24/07/2027 13:00:20"_s);
    type("publishedDistance", u"400000"_s);
    QCOMPARE(child<QLabel>("clockMessage")->text(), QString());

    const QList<QStringList> rows = rowsOf(child<QTableView>("pigeonTable"));
    // The fixture's five pigeons.
    QCOMPARE(rows.size(), 5);
    // Column 5 of the pigeon table holds a line's refusal: only FR-1's line has one.
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).at(2) == u"FR-1")
            QVERIFY2(rows.at(r).at(5).contains(u"n’est pas entre la mise en marche"_s),
                     qPrintable(rows.at(r).at(5)));
        else
            QCOMPARE(rows.at(r).at(5), QString());
    }
    QCOMPARE(
        child<QLabel>("resultMessage")->text(),
        u"Pas de classement tant que 1 refus reste(nt) : chacun est montré à côté de la ligne qu’il concerne."_s);
    // While a refusal remains the result table is empty.
    QCOMPARE(rowCountOf(child<QTableView>("resultTable")), 0);

    // Taking the reading back gives the result again.
    child<QLineEdit>("arrivalRing")->setFocus();
    type("arrivalRing", u"FR-1"_s);
    // An empty time takes FR-1's reading away, leaving no reading outside the clock.
    type("arrivalTime", QString());
    QVERIFY(m_window->result().ok);
    QCOMPARE(rowCountOf(child<QTableView>("resultTable")), 1);
}

void TestClubWindow::clockRefusedAtOnce()
{
    m_window = open();
    QVERIFY(importFixture());
    child<QLineEdit>("clockMember")->setFocus();
    // Member 40 has no clock yet; this one is set on 24/07 and opened on 23/07, so it is refused.
    type("clockMember", u"40"_s);
    type("masterSet", u"24/07/2027 20:00:00"_s);
    type("clockSet", u"24/07/2027 20:00:00"_s);
    type("masterOpen", u"23/07/2027 20:00:00"_s);
    type("clockOpen", u"23/07/2027 20:00:00"_s);
    type("publishedDistance", u"300000"_s);
    const QString message = child<QLabel>("clockMessage")->text();
    QVERIFY2(message.startsWith(u"Horloge de l’amateur 40 refusée : "_s), qPrintable(message));
    QVERIFY2(message.contains(u"L’horloge doit être ouverte après avoir été mise en marche"_s),
             qPrintable(message));
    // The focus goes back to the first box of the clock record.
    QCOMPARE(focusName(), u"masterSet"_s);
    // Nothing was kept, and the status says nothing was recorded.
    const QList<QStringList> rows = rowsOf(child<QTableView>("raceMemberTable"));
    // Row 2's clock cells stay empty: nothing of the refused record was stored.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).at(6), QString());
    QCOMPARE(rows.at(2).at(8), QString());
    QVERIFY(m_window->result().ok);
    // No status text with "enregistr…", so no record was reported as saved.
    QVERIFY(!child<QLabel>("status")->text().contains(u"enregistr"_s));
}

void TestClubWindow::sheetReadBackFromPdfAndCsv()
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    // A missing pdftotext skips the test rather than failing it.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    m_window = open();
    QVERIFY(importFixture());
    // Index 1: the sheet of each ranked pigeon, the four rows searched for below.
    child<QComboBox>("sheetChoice")->setCurrentIndex(1);
    const QString pdf = m_dir->filePath(u"resultat.pdf"_s);
    QVERIFY(m_window->savePdf(pdf));
    // An empty message list means savePdf reported no error through toolkit.
    QCOMPARE(m_messages, QStringList());

    QProcess process;
    // -layout keeps each table row on its own line; "-" sends the text to standard output.
    process.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The header lines, then the rows in order of their places.
    qsizetype from = 0;
    for (const QString &expected :
         {u"Résultat du concours « Orléans vitesse »"_s,
          u"Lâcher : ORLEANS (47:54:10,00 N, 01:54:30,00 E), le 24/07/2027 à 08:00:00"_s,
          u"Engagés : 5 pigeon(s) de 3 amateur(s) ; prix : 1 (1 prix pour 4 engagés, arrondi au-dessous)"_s,
          u"Neutralisation : aucune ; vitesses en m/min à 3 décimales, tronquées"_s, u"Vitesse (m/min)"_s,
          u"FR-4"_s, u"1250,000"_s, u"20,0000"_s, u"oui"_s, u"FR-1"_s, u"24/07/2027 14:29:43,5"_s,
          u"6:29:43,5"_s, u"1026,364"_s, u"Martin; fils"_s, u"FR-5"_s, u"FR-3"_s, u"60,0000"_s,
          u"Page 1/1"_s}) {
        const qsizetype at = text.indexOf(expected, from);
        QVERIFY2(at >= 0, qPrintable(expected + u"\n"_s + text));
        from = at + expected.size();
    }

    const QString csvPath = m_dir->filePath(u"resultat.csv"_s);
    // Index 0 keeps only the prize line: five basketed give 5 / 4 = 1 prize, FR-4, whose 300000 m
    // in 240 min make 1250,000 m/min.
    child<QComboBox>("sheetChoice")->setCurrentIndex(0);
    QVERIFY(m_window->saveCsv(csvPath));
    // Byte for byte: three leading bytes, then the header and one row, separated by ';' and ended
    // by '\n'.
    QCOMPARE(
        bytesOf(csvPath),
        QByteArray(
            "\xEF\xBB\xBF"
            "Place;Numéro;Amateur;Bague;Désignation;Distance (m);Constat;Neutralisé;Temps de vol;"
            "Vitesse (m/min);Coefficient;Prix\n"
            "1;40;Le Gall;FR-4;2/2;300000;24/07/2027 12:00:00,0;0:00:00,0;4:00:00,0;1250,000;20,0000;oui\n"));
}

void TestClubWindow::noSheetWhileRefused()
{
    m_window = open();
    QVERIFY(importFixture());
    // Member 12's clock is opened before FR-1's reading: FR-1 is refused.
    child<QLineEdit>("clockMember")->setFocus();
    type("clockMember", u"12"_s);
    type("masterSet", u"23/07/2027 20:00:00"_s);
    type("clockSet", u"23/07/2027 20:00:02"_s);
    type("masterOpen", u"24/07/2027 13:00:00"_s);
    type("clockOpen", u"24/07/2027 13:00:20"_s);
    type("publishedDistance", u"400000"_s);
    // FR-1's reading is outside the clock, so the result is refused.
    QVERIFY(!m_window->result().ok);
    const QString pdf = m_dir->filePath(u"resultat.pdf"_s);
    // savePdf refuses, says why through toolkit and leaves no file.
    QVERIFY(!m_window->savePdf(pdf));
    QCOMPARE(m_messages,
             QStringList{
                 u"Le résultat n’a pas pu être enregistré : le concours a encore des refus à corriger."_s});
    QVERIFY(!QFile::exists(pdf));
}

void TestClubWindow::raceDeletedOnSecondClick()
{
    m_window = open();
    QVERIFY(importFixture());
    child<QComboBox>("racePoint")->setCurrentIndex(0);
    child<QLineEdit>("raceName")->setText(u"Arras"_s);
    child<QLineEdit>("raceDate")->setText(u"01/05/2027"_s);
    child<QLineEdit>("raceTime")->setText(u"07:30:00"_s);
    child<QPushButton>("createRace")->click();
    QCOMPARE(m_window->selectedRace(), u"Arras"_s);

    auto *remove = child<QPushButton>("deleteRace");
    // The first click only turns the button into a request to confirm; both races remain.
    remove->click();
    QCOMPARE(remove->text(), u"Confirmer la suppression de « Arras »"_s);
    QCOMPARE(child<QListWidget>("raceList")->count(), 2);
    // Choosing another race forgets the first click.
    QVERIFY(m_window->selectRace(u"Orléans vitesse"_s));
    QCOMPARE(remove->text(), u"Supprimer le concours"_s);
    // After the reset, one click on Orléans vitesse asks again and the second one deletes it.
    remove->click();
    QCOMPARE(child<QListWidget>("raceList")->count(), 2);
    remove->click();
    QCOMPARE(child<QListWidget>("raceList")->count(), 1);
    // The selection falls on Arras, the race left.
    QCOMPARE(m_window->selectedRace(), u"Arras"_s);
    QCOMPARE(child<QLabel>("status")->text(), u"Concours « Orléans vitesse » supprimé."_s);
}

bool TestClubWindow::importElsewhere(const QByteArray &race, const QString &fileName)
{
    // The race text is written into the test folder for the child to read.
    const QString path = m_dir->filePath(fileName);
    if (!writeBytes(path, race))
        return false;
    QProcess child;
    // The child gets this environment plus the two paths; the club path is the same club.sqlite
    // the window uses.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterClub), m_dir->filePath(u"club.sqlite"_s));
    env.insert(QString::fromLatin1(kWriterRace), path);
    child.setProcessEnvironment(env);
    // The child is this test binary itself; main() sees kWriterClub and runs writerChild() instead
    // of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    // Sixty seconds at most; a crash or an exit code from writerChild other than 0 counts as
    // failure, with the child's standard error printed.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        qWarning("%s", child.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A dialog of this process drops the club file's locks while the window is
// open and another program writes the club: nothing either writes is lost,
// and the file stays whole.
void TestClubWindow::anotherProgramWritesWhileTheWindowIsOpen()
{
    m_window = open();
    QVERIFY(importFixture());
    const QString club = m_dir->filePath(u"club.sqlite"_s);

    // The locks are dropped just before the other process writes.
    touchLikeADialog(club);
    QVERIFY(importElsewhere(raceFile(u"Deux"_s, 20, 21), u"deux.csv"_s));
    // Coming back to the window shows the other program's race.
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(m_window.get(), &activation);
    QCOMPARE(child<QListWidget>("raceList")->count(), 2);

    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", u"60"_s);
    type("memberName", u"Soixante"_s);
    type("memberLatitude", u"485000"_s);
    type("memberLongitude", u"022011"_s);
    // The window's own write, after the other program's.
    QCOMPARE(child<QLabel>("status")->text(), u"Amateur 60 ajouté."_s);

    touchLikeADialog(club);
    QVERIFY(importElsewhere(raceFile(u"Trois"_s, 70, 80), u"trois.csv"_s));
    // The window's next action sees it too.
    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", u"61"_s);
    type("memberName", u"Soixante et un"_s);
    type("memberLatitude", u"485000"_s);
    type("memberLongitude", u"022011"_s);
    // After member 61: three races and nine members, the fixture's 7, 12 and 40, Deux's 20 and 21,
    // Trois's 70 and 80, and 60 and 61 typed here.
    QCOMPARE(child<QListWidget>("raceList")->count(), 3);
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 9);
    m_window.reset();

    // With the window destroyed, a sound file answers integrity_check with the single row "ok".
    QCOMPARE(rawColumn(club, "PRAGMA integrity_check"), QStringList{u"ok"_s});
    QCOMPARE(rawColumn(club, "SELECT number FROM members ORDER BY number"),
             (QStringList{u"7"_s, u"12"_s, u"20"_s, u"21"_s, u"40"_s, u"60"_s, u"61"_s, u"70"_s, u"80"_s}));
    QCOMPARE(rawColumn(club, "SELECT name FROM races ORDER BY name"),
             (QStringList{u"Deux"_s, u"Orléans vitesse"_s, u"Trois"_s}));
    // Hidden files included, only club.sqlite matches club.sqlite*: no side file is left.
    QCOMPARE(QDir(m_dir->path()).entryList({u"club.sqlite*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u"club.sqlite"_s});
}

// The race chosen in the window is deleted by another program: the window's
// next entry is refused in French and writes nothing anywhere.
void TestClubWindow::raceDeletedMeanwhileTakesNothing()
{
    m_window = open();
    QVERIFY(importFixture());
    // A second race, so one race is still left after the deletion below.
    QVERIFY(importElsewhere(raceFile(u"Deux"_s, 20, 21), u"deux.csv"_s));
    QVERIFY(m_window->selectRace(u"Orléans vitesse"_s));
    {
        club::Database other;
        QVERIFY(other.open(m_dir->filePath(u"club.sqlite"_s), club::Database::Mode::Write));
        QVERIFY(other.deleteRace(other.race(u"Orléans vitesse"_s)->id, u"Orléans vitesse"_s));
    }
    child<QLineEdit>("basketMember")->setFocus();
    type("basketMember", u"12"_s);
    type("basketRing", u"FR-9"_s);
    // The ring is refused as soon as the window finds its race gone.
    QCOMPARE(child<QLabel>("raceMessage")->text(),
             u"Le concours « Orléans vitesse » n’existe plus dans la base du club (un autre programme l’a "
             u"supprimé "
             "ou renommé)."_s);
    // The window drops the vanished race instead of keeping it selected.
    QCOMPARE(m_window->selectedRace(), QString());
    QVERIFY(!m_window->race());
    // Only R-20 and R-21 remain: the deletion took the fixture's five pigeons with it and FR-9 was
    // never written.
    QCOMPARE(rawColumn(m_dir->filePath(u"club.sqlite"_s), "SELECT ring FROM pigeons ORDER BY ring"),
             (QStringList{u"R-20"_s, u"R-21"_s}));
}

// A window that only reads the club leaves nothing beside its file.
void TestClubWindow::readingClubLeavesNothingBeside()
{
    // The club file is created by another process; this window never wrote it.
    QVERIFY(importElsewhere(raceFile(u"Deux"_s, 20, 21), u"deux.csv"_s));
    // The race file is removed so the folder holds just club.sqlite and distgen.
    QFile::remove(m_dir->filePath(u"deux.csv"_s));
    const QByteArray before = bytesOf(m_dir->filePath(u"club.sqlite"_s));
    m_window = open();
    QVERIFY(m_window->selectRace(u"Deux"_s));
    QCOMPARE(rowCountOf(child<QTableView>("pigeonTable")), 2);
    // With the window open and a race shown, no file appears beside the club file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{u"club.sqlite"_s, u"distgen"_s}));
    m_window.reset();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{u"club.sqlite"_s, u"distgen"_s}));
    // The club file's bytes are unchanged by reading it.
    QCOMPARE(bytesOf(m_dir->filePath(u"club.sqlite"_s)), before);
}

// Removing a member or a pigeon asks first, naming it; "Non" keeps it.
void TestClubWindow::removalsAskFirst()
{
    m_window = open();
    QVERIFY(importFixture());
    child<QLineEdit>("memberNumber")->setFocus();
    type("memberNumber", u"60"_s);
    type("memberName", u"Soixante"_s);
    type("memberLatitude", u"485000"_s);
    type("memberLongitude", u"022011"_s);

    auto *table = child<QTableView>("pigeonTable");
    table->setCurrentIndex(table->model()->index(2, 0)); // FR-2 of member 12
    QCOMPARE(table->model()->index(2, 2).data().toString(), u"FR-2"_s);
    // "Non" to the first question.
    m_answer = false;
    child<QPushButton>("removePigeon")->click();
    QCOMPARE(
        m_questions,
        QStringList{u"Retirer la bague FR-2 de l’amateur 12, Dupont, du concours « Orléans vitesse » ?"_s});
    // Still five lines: the refused removal kept FR-2.
    QCOMPARE(rowCountOf(table), 5);
    m_answer = true;
    child<QPushButton>("removePigeon")->click();
    QCOMPARE(rowCountOf(table), 4);
    QCOMPARE(child<QLabel>("status")->text(), u"Bague FR-2 retirée du concours."_s);

    m_questions.clear();
    // Member 60 has no pigeons, so deleting him reaches the question instead of the refusal seen
    // in memberWhoRacedIsKept.
    child<QLineEdit>("memberNumber")->setText(u"60"_s);
    m_answer = false;
    child<QPushButton>("deleteMember")->click();
    QCOMPARE(m_questions, QStringList{u"Supprimer l’amateur 60, Soixante, du club ?"_s});
    // The fixture's three members plus 60.
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 4);
    m_answer = true;
    child<QPushButton>("deleteMember")->click();
    QCOMPARE(rowCountOf(child<QTableView>("memberTable")), 3);
}

void TestClubWindow::unrankedListed()
{
    m_window = open();
    QVERIFY(importFixture());
    // FR-2 has no reading in the fixture.
    QCOMPARE(child<QLabel>("unrankedTitle")->text(), u"Non classés : 1 pigeon(s) engagé(s) sans constat"_s);
    // Number, name, ring and designation 2/2 of the unranked pigeon.
    QCOMPARE(rowsOf(child<QTableView>("unrankedTable")),
             (QList<QStringList>{{u"12"_s, u"Dupont"_s, u"FR-2"_s, u"2/2"_s}}));
}

// The club's name, typed once, is kept in the club's file and heads the
// sheet, with the date printed and the number of pigeons ranked.
void TestClubWindow::clubNameHeadsTheSheet()
{
    // A fixed time makes the printed date predictable.
    toolkit::setFixedNow(QDateTime(QDate(2027, 7, 25), QTime(21, 0)));
    m_window = open();
    QVERIFY(importFixture());
    child<QLineEdit>("clubName")->setFocus();
    // Enter on clubName saves the name in the club file.
    type("clubName", u"Société colombophile de Lille"_s);
    QCOMPARE(child<QLabel>("status")->text(), u"Nom du club enregistré : Société colombophile de Lille."_s);
    m_window.reset();

    // A new window reads the name back from that file.
    m_window = open();
    QCOMPARE(child<QLineEdit>("clubName")->text(), u"Société colombophile de Lille"_s);
    QVERIFY(m_window->selectRace(u"Orléans vitesse"_s));
    const toolkit::PaintedTable sheet = m_window->paintedTable();
    QCOMPARE(sheet.title, u"Société colombophile de Lille — Résultat du concours « Orléans vitesse »"_s);
    // The last note counts the four ranked pigeons and prints the fixed date.
    QCOMPARE(sheet.notes.constLast(), u"4 pigeon(s) classé(s) ; imprimé le 25/07/2027"_s);
    // Cleared so later tests use the real time again.
    toolkit::clearFixedNow();
}

void TestClubWindow::copyOfTheClub()
{
    m_window = open();
    QVERIFY(importFixture());
    const QString copy = m_dir->filePath(u"copie.sqlite"_s);
    // The copy is written inside the test folder, beside the club file.
    QVERIFY(m_window->saveCopy(copy));
    QCOMPARE(rawColumn(copy, "PRAGMA integrity_check"), QStringList{u"ok"_s});
    QCOMPARE(rawColumn(copy, "SELECT name FROM races"), QStringList{u"Orléans vitesse"_s});
    // The count comes back as the text "5".
    QCOMPARE(rawColumn(copy, "SELECT count(*) FROM pigeons"), QStringList{u"5"_s});
    // The club's own file is never the copy's target.
    QVERIFY(!m_window->saveCopy(m_dir->filePath(u"club.sqlite"_s)));
    // One message, from the refused target.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.constFirst().contains(u"ne peut pas remplacer la base du club"_s),
             qPrintable(m_messages.constFirst()));
}

// A race's settings are changed after its entries: they stay, and the
// result follows at once.
void TestClubWindow::raceChangedKeepsItsEntries()
{
    m_window = open();
    QVERIFY(importFixture());
    // Before the change: FR-4 flew 300000 m in 240 min from 08:00:00, 1250,000 m/min.
    QCOMPARE(QString::fromStdString(race::velocityText(m_window->result().all.lines.at(0).velocity, 3)),
             u"1250,000"_s);
    // loadRace copies the selected race's settings back into the creation boxes.
    child<QPushButton>("loadRace")->click();
    QCOMPARE(child<QLineEdit>("raceName")->text(), u"Orléans vitesse"_s);
    QCOMPARE(child<QLineEdit>("raceDate")->text(), u"24/07/2027"_s);
    QCOMPARE(child<QLineEdit>("raceTime")->text(), u"08:00:00"_s);
    QCOMPARE(child<QComboBox>("racePoint")->currentText(), u"ORLEANS"_s);
    QCOMPARE(child<QComboBox>("raceRule")->currentText(), u"aucune"_s);

    child<QLineEdit>("raceName")->setText(u"Orléans 2"_s);
    child<QLineEdit>("raceTime")->setText(u"07:00:00"_s);
    // changeRace applies the new name and time to the existing race; its five pigeons and their
    // readings stay.
    child<QPushButton>("changeRace")->click();
    QCOMPARE(child<QLabel>("raceMessage")->text(), QString());
    QCOMPARE(child<QLabel>("status")->text(),
             u"Concours « Orléans vitesse » modifié, renommé « Orléans 2 »."_s);
    QCOMPARE(m_window->selectedRace(), u"Orléans 2"_s);
    QCOMPARE(rowCountOf(child<QTableView>("pigeonTable")), 5);
    // FR-4 arrived at 12:00:00, now 5 h after the release: 300000 m / 300 min.
    QCOMPARE(QString::fromStdString(m_window->result().all.lines.at(0).ring), u"FR-4"_s);
    QCOMPARE(QString::fromStdString(race::velocityText(m_window->result().all.lines.at(0).velocity, 3)),
             u"1000,000"_s);

    // Another race's name, whatever its case, is refused.
    child<QComboBox>("racePoint")->setCurrentIndex(0);
    child<QLineEdit>("raceName")->setText(u"Arras"_s);
    child<QLineEdit>("raceDate")->setText(u"01/05/2027"_s);
    child<QLineEdit>("raceTime")->setText(u"07:30:00"_s);
    child<QPushButton>("createRace")->click();
    QVERIFY(m_window->selectRace(u"Orléans 2"_s));
    child<QLineEdit>("raceName")->setText(u"ARRAS"_s);
    child<QPushButton>("changeRace")->click();
    // The refusal names the stored spelling "Arras": names are compared without regard to case.
    QCOMPARE(child<QLabel>("raceMessage")->text(), u"Un concours nommé « Arras » existe déjà."_s);
    // A refused change keeps the race selected under its old name.
    QCOMPARE(m_window->selectedRace(), u"Orléans 2"_s);
}

// The season's worked example (three "vitesse" races of 2027) ranked in the
// "Saison" tab: the championship of the designated, a member's races with
// the counted ones marked, the ace pigeons and a ring's record.
void TestClubWindow::seasonTab()
{
    // A fixed time makes the printed date 01/10/2027.
    toolkit::setFixedNow(QDateTime(QDate(2027, 10, 1), QTime(20, 0)));
    m_window = open();
    const QList<QByteArray> files{
        fixtures::seasonRaceFile("R1", "01/05/2027", "", 200, 91,
                                 {{1, "A1", 1, 3}, {1, "A2", 2, 20}, {2, "B1", 1, 1}, {2, "B2", 2, 60}}),
        fixtures::seasonRaceFile("R2", "08/05/2027", "", 160, 92,
                                 {{1, "A1", 1, 45}, {1, "A2", 2, 12}, {2, "B1", 1, 30}, {2, "B2", 2, 5}}),
        fixtures::seasonRaceFile("R3", "15/05/2027", "", 240, 93,
                                 {{1, "A1", 1, 10}, {1, "A2", 2, 70}, {2, "B1", 1, 55}, {2, "B2", 2, 8}})};
    // Each file overwrites course.csv before its import; on failure the race message is printed.
    for (const QByteArray &bytes : files) {
        const QString path = m_dir->filePath(u"course.csv"_s);
        QVERIFY(writeBytes(path, bytes));
        QVERIFY2(m_window->importRaceFile(path), qPrintable(child<QLabel>("raceMessage")->text()));
    }
    // Year 2027 and category vitesse select the three races.
    child<QSpinBox>("seasonYear")->setValue(2027);
    child<QComboBox>("seasonCategory")->setCurrentText(u"vitesse"_s);
    child<QPushButton>("rankSeason")->click();
    QCOMPARE(child<QLabel>("seasonMessage")->text(),
             u"Championnat des désignés : 3 concours en 2027 (vitesse), 2 classé(s)."_s);
    auto *table = child<QTableView>("seasonTable");
    // Place, number, name, prizes and coefficient of the designated championship.
    QCOMPARE(rowsOf(table),
             (QList<QStringList>{{u"1"_s, u"2"_s, u"Bernard"_s, u"5"_s, u"48,6250"_s},
                                 {u"2"_s, u"1"_s, u"Alain"_s, u"4"_s, u"23,1667"_s}}));
    // With the two best races, Alain's R2 (no prize of his designated) is not counted.
    child<QSpinBox>("seasonBest")->setValue(2);
    child<QPushButton>("rankSeason")->click();
    QCOMPARE(rowsOf(table),
             (QList<QStringList>{{u"1"_s, u"2"_s, u"Bernard"_s, u"4"_s, u"48,1250"_s},
                                 {u"2"_s, u"1"_s, u"Alain"_s, u"3"_s, u"15,6667"_s}}));
    // Choosing Alain's row fills the detail table with his three races.
    table->setCurrentIndex(table->model()->index(1, 0));
    const QList<QStringList> detail = rowsOf(child<QTableView>("seasonDetail"));
    QCOMPARE(detail.size(), 3);
    // Column 1 is left out of the comparison; "oui" in the last column marks R1 as counted.
    QCOMPARE(detail.at(0).mid(0, 1) + detail.at(0).mid(2),
             (QStringList{u"R1"_s, u"2"_s, u"11,5000"_s, u"3"_s, u"oui"_s}));
    // R2 has an empty mark: it is not among Alain's two counted races.
    QCOMPARE(detail.at(1).mid(0, 1) + detail.at(1).mid(5), (QStringList{u"R2"_s, QString()}));
    QCOMPARE(detail.at(2).mid(0, 1) + detail.at(2).mid(5), (QStringList{u"R3"_s, u"oui"_s}));

    // The sheet is taken from the SeasonPanel inside the window.
    const toolkit::PaintedTable sheet = m_window->findChild<SeasonPanel *>()->paintedTable();
    QCOMPARE(sheet.title, u"Championnat des désignés — saison 2027"_s);
    QCOMPARE(sheet.notes.constFirst(), u"Saison 2027 : 3 concours, catégorie vitesse"_s);
    QCOMPARE(sheet.notes.constLast(), u"2 classé(s) ; imprimé le 01/10/2027"_s);
    QVERIFY(sheet.notes.contains(u"K = 2 meilleurs concours comptés par amateur"_s));
    // The CSV says the same head, then the table.
    const QString csvPath = m_dir->filePath(u"championnat.csv"_s);
    QVERIFY(m_window->findChild<SeasonPanel *>()->saveCsv(csvPath));
    // QChar(0xFEFF) is removed before splitting on '\n', so the first line compares equal to the
    // title.
    const QStringList csvLines = QString::fromUtf8(bytesOf(csvPath)).remove(QChar(0xFEFF)).split(u'\n');
    QCOMPARE(csvLines.mid(0, 2),
             (QStringList{u"Championnat des désignés — saison 2027"_s,
                          u"Saison 2027 : 3 concours, catégorie vitesse"_s}));
    // A blank line separates the head from the table and must come after the two head lines.
    const qsizetype blank = csvLines.indexOf(QString());
    QVERIFY(blank > 2);
    QCOMPARE(csvLines.mid(blank + 1, 3),
             (QStringList{u"Place;Numéro;Amateur;Prix;Coefficients"_s, u"1;2;Bernard;4;48,1250"_s,
                          u"2;1;Alain;3;15,6667"_s}));

    // The ace pigeons, two prizes each; a double click on a ring opens its record.
    child<QComboBox>("seasonChampionship")->setCurrentIndex(2);
    child<QPushButton>("rankSeason")->click();
    QCOMPARE(rowsOf(table).mid(0, 2),
             (QList<QStringList>{{u"1"_s, u"1"_s, u"Alain"_s, u"A1"_s, u"2"_s, u"5,6667"_s},
                                 {u"2"_s, u"2"_s, u"Bernard"_s, u"B2"_s, u"2"_s, u"6,4583"_s}}));
    // The signal is emitted directly on column 3, the ring A1 of row 0.
    emit table->doubleClicked(table->model()->index(0, 3));
    // The record dialog is looked up by its object name among the window's children.
    QDialog *record = m_window->findChild<QDialog *>(u"pigeonRecord"_s);
    QVERIFY(record);
    QCOMPARE(record->windowTitle(), u"Fiche de la bague A1 en 2027 (vitesse)"_s);
    const QList<QStringList> lines = rowsOf(record->findChild<QTableView *>(u"recordTable"_s));
    QCOMPARE(lines.size(), 3);
    // The first eight cells of A1's line for R1.
    QCOMPARE(lines.at(0).mid(0, 8),
             (QStringList{u"R1"_s, u"01/05/2027"_s, u"vitesse"_s, u"1"_s, u"1/2"_s, u"3"_s, u"200"_s,
                          u"1,5000"_s}));
    // Cleared so later tests use the real time again.
    toolkit::clearFixedNow();
}

// The writer child: imports a race file into a club, as another program.
static int writerChild(const QString &clubPath, const QString &racePath)
{
    QFile file(racePath);
    // Exit code 3: the race file could not be read.
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    QByteArray text = file.readAll();
    // The race file reader is the command line's; here the few records of
    // raceFile() are read by hand.
    race::RaceEntries race;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split(';');
        // value(0) gives an empty array for the blank line after the last '\n', so it matches no
        // record; the at() calls rely on the full lines raceFile() writes.
        if (f.value(0) == "CONCOURS") {
            race.race.name = f.at(1).toStdString();
            race.race.pointName = f.at(2).toStdString();
            race.race.point = {f.at(3).toDouble(), f.at(4).toDouble(), 0};
            // The release is a fixed value: the date and time in the file are not read.
            race.race.release = 20659LL * 86400 + 8 * 3600;
            race.race.rule = {velocity::NightRuleKind::None, 0, 0};
        } else if (f.value(0) == "AMATEUR") {
            // The member is pushed first, then his loft coordinates are set on the stored copy.
            race.members.push_back({f.at(1).toInt(), f.at(2).toStdString(), {}, 0});
            race.members.back().loft.lat = f.at(3).toDouble();
            race.members.back().loft.est = f.at(4).toDouble();
        } else if (f.value(0) == "ENGAGE") {
            // Member number, ring and designation number of each ENGAGE line.
            race.basketed.push_back({f.at(1).toInt(), f.at(2).toStdString(), f.at(3).toInt(), 0});
        }
    }
    club::Database db;
    // Opened for writing; a failed open or import prints the database error and returns 4, which
    // importElsewhere reports.
    if (!db.open(clubPath, club::Database::Mode::Write) || !db.importRace(race)) {
        fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 4;
    }
    return 0;
}

int main(int argc, char **argv)
{
    // Checked before QApplication is built, so the writer child runs no widget code.
    const QByteArray club = qgetenv(kWriterClub);
    if (!club.isEmpty())
        return writerChild(QString::fromLocal8Bit(club), QString::fromLocal8Bit(qgetenv(kWriterRace)));
    QApplication app(argc, argv);
    // Assumes 96 DPI instead of the screen's own resolution, so font sizes in pixels do not depend
    // on the host.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestClubWindow test;
    // qExec runs the test slots, taking the command line for test selection and output options.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_clubwindow.moc"
