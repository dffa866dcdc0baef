// The release-point editor, driven through its real widgets with key and
// mouse clicks, on a small distgen written byte by byte in a temporary folder.

#include "basedist.h"
#include "depart.h"
#include "editorrecords.h"
#include "lieux.h"
#include "permissions.h"
#include "printlist.h"
#include "records.h"
#include "tempdistgen.h"
#include "toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QLockFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtEndian>

#include <cmath>
#include <memory>

using toolkit::KeyPressLineEdit;

using namespace fixtures;

// Drives one release-point editor at a time on a distgen in a fresh temporary folder, through its
// real widgets. Messages and questions never open a dialog here: both sinks are installed once for
// the whole run and land in the three queues below, which init clears before each test. Every test
// that needs an editor calls open(), which replaces the one before.
class TestBasedist : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadSortsTheFile();
    void tabOrder();
    void keyboardFlow_data();
    void keyboardFlow();
    void warningHiddenByNextKey();
    void typingAPointWithKeysAlone_data();
    void typingAPointWithKeysAlone();
    void storing_data();
    void storing();
    void modifierAndBackgroundClick();
    void pickAndStoreBack_data();
    void pickAndStoreBack();
    void pickStoreAndLeaveKeepsTheFile_data();
    void pickStoreAndLeaveKeepsTheFile();
    void pickedNameCheck_data();
    void pickedNameCheck();
    void deleteByEmptyingTheName();
    void refusals_data();
    void refusals();
    void frenchNumbersUnderAnyLocale_data();
    void frenchNumbersUnderAnyLocale();
    void leavingWritesTheListInOrder();
    void leavingWithAnEmptyList();
    void failedWriteKeepsEditorOpen();
    void windowSystemCloseKeepsEditorOpen();
    void unreadableFileKeepsEditorClosed_data();
    void unreadableFileKeepsEditorClosed();
    void helpText_data();
    void helpText();
    void helpMenu();
    // Points the shared printer at a PDF file. QtTest runs the slots in the order they are
    // declared, so that setting stays on the printer for every slot declared after this one.
    void printMenuPrintsTheListInOrder();
    void mainWindowListAfterLeaving_data();
    void mainWindowListAfterLeaving();

    // The points nobody touched keep their bytes.
    void untouchedPointsKeepTheirBytes_data();
    void untouchedPointsKeepTheirBytes();
    void noticeNamesTenPointsThenCountsTheRest();
    void pickedPointShowsTheFileValues_data();
    void pickedPointShowsTheFileValues();
    // The lock and the check before writing.
    void secondEditorOnTheSameFileDoesNotOpen();
    void staleLockIsTakenOver();
    void fileChangedElsewhereBeforeWriting_data();
    void fileChangedElsewhereBeforeWriting();
    // More points than a list holds.
    void tooManyPointsKeepTheEditorClosed();
    void fullListRefusesAnotherPoint();
    void mainWindowShowsTheFirstPointsOnly();
    // Selection after a change.
    void noLineSelectedAfterAChange_data();
    void noLineSelectedAfterAChange();
    // An editor that cannot write.
    void readOnlyFolderUnchangedListLeaves();
    void readOnlyFolderChangedList_data();
    void readOnlyFolderChangedList();

private:
    // The path of the distgen file itself, not of its folder. m_dir->folder() gives the folder,
    // and the editor's lock lies beside the file under this path plus ".lock".
    QString path() const { return m_dir->path(); }
    void writeFile(const QByteArray &bytes);
    QByteArray fileBytes() const;
    bool open();
    KeyPressLineEdit *box(const char *name) const;
    QPushButton *button(const char *name) const;
    QListView *list() const;
    QAction *quitte() const;
    QWidget *label7() const;
    QString focusName() const;
    void typeInto(QWidget *widget, const QString &text);
    void press(Qt::Key key);
    void fillBoxes(const QStringList &texts);
    QStringList boxTexts() const;
    bool pick(int row);

    // Made anew in init for each test. In cleanup it goes last, after the editor, so that the
    // editor's lock is already released when the folder is removed.
    std::unique_ptr<TempDistgen> m_dir;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<Basedist> m_editor;
    QStringList m_messages;       // messages and questions, in order
    QList<QStringList> m_choices; // the choices of each question
    QList<int> m_answers;         // the answers to the next questions (0 when none)
};

// Runs once, before the first test. The sinks capture this, so they stay valid for as long as the
// test object lives.
void TestBasedist::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    toolkit::setMessageSink([this](const QString &text) { m_messages.append(text); });
    // Each question is recorded with its choices. The return value is the index of the chosen
    // choice, taken from the front of m_answers; when no answer is queued it is 0. In every
    // question the tests check, choice 0 is "Rester dans l’éditeur", so an unanswered question
    // keeps the editor open.
    Basedist::setQuestionSink([this](const QString &text, const QStringList &choices) {
        m_messages.append(text);
        m_choices.append(choices);
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    });
    // One printer for all tests. The editor only borrows it, so it must outlive every editor, and
    // anything a test sets on it stays set for later tests.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

// Each test starts on an empty folder with no distgen in it and with empty queues. An answer left
// over from an earlier test would otherwise answer the next question.
void TestBasedist::init()
{
    m_dir = std::make_unique<TempDistgen>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_choices.clear();
    m_answers.clear();
}

// The order matters. The editor goes first, so its lock file is released before the folder is
// deleted. The default locale is reset because frenchNumbersUnderAnyLocale changes it.
void TestBasedist::cleanup()
{
    m_editor.reset();
    QLocale::setDefault(QLocale::system());
    m_dir.reset();
}

// QVERIFY inside a helper only returns from the helper. The failure is still recorded, but the
// calling test goes on to the next line.
void TestBasedist::writeFile(const QByteArray &bytes)
{
    QVERIFY(m_dir->write(bytes));
}

QByteArray TestBasedist::fileBytes() const
{
    return m_dir->bytes();
}

// Creates an editor on the distgen, loads it, shows it and waits until its window is active. The
// focus checks need an active window: before that, focusWidget() does not yet reflect where the
// editor put the focus. Returns false when the load is refused, after printing the reason.
bool TestBasedist::open()
{
    // Two editors must never exist at once here. A second one on the same file would be refused
    // because of the first one's lock, as secondEditorOnTheSameFileDoesNotOpen shows.
    m_editor.reset(); // the editor before goes first, and its lock with it
    m_editor = std::make_unique<Basedist>(path(), m_printer.get());
    QString error;
    if (!m_editor->load(&error)) {
        qWarning() << "load failed:" << error;
        return false;
    }
    m_editor->show();
    m_editor->activateWindow();
    return QTest::qWaitForWindowActive(m_editor.get());
}

// Widgets are found by object name. A missing name gives a null pointer, and the test then crashes
// instead of failing, so the names used must match the editor's.
KeyPressLineEdit *TestBasedist::box(const char *name) const
{
    return m_editor->findChild<KeyPressLineEdit *>(QString::fromLatin1(name));
}

QPushButton *TestBasedist::button(const char *name) const
{
    return m_editor->findChild<QPushButton *>(QString::fromLatin1(name));
}

QListView *TestBasedist::list() const
{
    return m_editor->findChild<QListView *>(QStringLiteral("List1"));
}

QAction *TestBasedist::quitte() const
{
    return m_editor->findChild<QAction *>(QStringLiteral("quitte"));
}

QWidget *TestBasedist::label7() const
{
    return m_editor->findChild<QWidget *>(QStringLiteral("Label7"));
}

// An empty string when no widget in the editor has the focus.
QString TestBasedist::focusName() const
{
    const QWidget *focus = m_editor->focusWidget();
    return focus ? focus->objectName() : QString();
}

// Types each character as a key press with that text (QTest::keyClicks would
// turn characters outside Latin-1 into "?").
void TestBasedist::typeInto(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        // Qt::Key_unknown carries no key of its own, so the line edit takes only the event's text
        // and inserts exactly that character.
        QKeyEvent pressEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &pressEvent);
        QKeyEvent releaseEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &releaseEvent);
    }
}

// A key pressed where the focus is, as the user's keyboard would send it.
void TestBasedist::press(Qt::Key key)
{
    // Sent to whatever has the focus now. After an Enter the editor has often moved the focus, so
    // the next key lands in the new box, as on a real keyboard.
    QTest::keyClick(m_editor->focusWidget(), key);
}

// Name, latitude, east and west boxes, each emptied with Esc and typed anew.
void TestBasedist::fillBoxes(const QStringList &texts)
{
    // The boxes are taken in the order name, latitude, east, west. texts.value(i) gives an empty
    // string past the end of the list, so a shorter list leaves the remaining boxes empty after
    // their Esc.
    const char *names[] = {"Text6", "Text1", "Text2", "Text7"};
    for (int i = 0; i < 4; ++i) {
        KeyPressLineEdit *b = box(names[i]);
        QTest::keyClick(b, Qt::Key_Escape);
        typeInto(b, texts.value(i));
    }
}

QStringList TestBasedist::boxTexts() const
{
    // Same box order as fillBoxes, so the two can be compared directly.
    return {box("Text6")->text(), box("Text1")->text(), box("Text2")->text(), box("Text7")->text()};
}

// "Modifier", then a double-click on the line.
bool TestBasedist::pick(int row)
{
    // Returns false when "Modifier" does not show the list, which is the case with an empty list.
    // Returns true only if the list hid again after the double-click; a completed pick hides it.
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    if (!list()->isVisible())
        return false;
    // Rows follow the order of lines(): the sorted list, not the file order.
    const QModelIndex item = list()->model()->index(row, 0);
    // With lists of many thousand points, the row may lie outside the viewport. Its visualRect is
    // then off-screen and the clicks would miss it.
    list()->scrollTo(item);
    const QPoint at = list()->visualRect(item).center();
    // What a mouse sends for a double-click: a click, then the second press
    // as a double-click event, then its release.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return !list()->isVisible();
}

// ---- loading -----------------------------------------------------------------------

void TestBasedist::loadSortsTheFile()
{
    // Blank-named records and a trailing partial record are not loaded.
    writeFile(standardFile() + record(QStringLiteral("  "), 1, 2, 3) + QByteArray("xy"));
    // standardFile holds the six standard records in file order. lines() returns them sorted, with
    // no trace of the blank-named record or of the two stray bytes at the end.
    QVERIFY(open());
    QCOMPARE(m_editor->lines(), standardLines());
    // The starting state: list and warning hidden, "Modifier" and "Quitter" shown, all boxes
    // empty, focus in the name box.
    QVERIFY(!list()->isVisible());
    QVERIFY(!label7()->isVisible());
    QVERIFY(button("Command3")->isVisible());
    QVERIFY(quitte()->isVisible());
    QCOMPARE(boxTexts(), QStringList({"", "", "", ""}));
    QCOMPARE(focusName(), QStringLiteral("Text6"));
}

// ---- keyboard flow -----------------------------------------------------------------

void TestBasedist::tabOrder()
{
    // Five Tabs from the name box visit the four boxes, then "Mémoriser", then "Modifier".
    writeFile(standardFile());
    QVERIFY(open());
    QStringList visited{focusName()};
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        visited.append(focusName());
    }
    QCOMPARE(visited, QStringList({"Text6", "Text1", "Text2", "Text7", "Command1", "Command3"}));
}

// Each row empties one box with Esc, types into it and presses a key. It then gives the text left
// in the box, where the focus went and whether the duplicate-name warning shows. The rows document
// the rules of the flow. A listed name, compared without regard to case or surrounding blanks,
// keeps the focus and raises the warning. A latitude always moves on to the east box, with blanks
// trimmed and a point turned into a comma. An east value whose leading number is above zero goes
// to "Mémoriser", otherwise to the west box. A west value above zero goes to "Mémoriser",
// otherwise back to the east box.
void TestBasedist::keyboardFlow_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<bool>("warning");

    const int enter = Qt::Key_Return;
    const int esc = Qt::Key_Escape;
    QTest::newRow("Esc empties the name") << "Text6"
                                          << "Abbeville" << esc << ""
                                          << "Text6" << false;
    QTest::newRow("Esc empties the latitude") << "Text1"
                                              << "500306" << esc << ""
                                              << "Text1" << false;
    QTest::newRow("Esc empties the east box") << "Text2"
                                              << "15000" << esc << ""
                                              << "Text2" << false;
    QTest::newRow("Esc empties the west box") << "Text7"
                                              << "42911" << esc << ""
                                              << "Text7" << false;

    // "abbeville " matches the listed ABBEVILLE even though case and the trailing blank differ, so
    // the focus stays on the name.
    QTest::newRow("listed name, other case, trailing blank") << "Text6"
                                                             << "abbeville " << enter << "abbeville "
                                                             << "Text6" << true;
    QTest::newRow("listed name with blanks around") << "Text6"
                                                    << "  Zele  " << enter << "  Zele  "
                                                    << "Text6" << true;
    QTest::newRow("new name") << "Text6"
                              << "Arras" << enter << "Arras"
                              << "Text1" << false;
    // Only whole names count: a name that is just the start of a listed one moves on.
    QTest::newRow("listed name as a prefix") << "Text6"
                                             << "ABBEVILL" << enter << "ABBEVILL"
                                             << "Text1" << false;
    QTest::newRow("empty name") << "Text6"
                                << "" << enter << ""
                                << "Text6" << false;
    QTest::newRow("blank name") << "Text6"
                                << "   " << enter << "   "
                                << "Text6" << false;
    // Twenty-six letters. The listed "ABCDEFGHIJKLMNOPQRSTUVWXY" has only the first twenty-five of
    // them, so the typed name is not cut before the comparison and does not match.
    QTest::newRow("name longer than 25 never listed")
        << "Text6"
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << enter << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        << "Text1" << false;

    QTest::newRow("latitude: point becomes comma") << "Text1"
                                                   << " 500306.5 " << enter << "500306,5"
                                                   << "Text2" << false;
    QTest::newRow("latitude: empty") << "Text1"
                                     << "" << enter << ""
                                     << "Text2" << false;
    QTest::newRow("latitude: not tested") << "Text1"
                                          << "abc" << enter << "abc"
                                          << "Text2" << false;

    QTest::newRow("east: whole number") << "Text2"
                                        << "15000" << enter << "15000"
                                        << "Command1" << false;
    QTest::newRow("east: point becomes comma") << "Text2"
                                               << " 21112.5" << enter << "21112,5"
                                               << "Command1" << false;
    // Only the whole part counts for the choice: 2,5 counts as 2, which is above zero, so the
    // focus goes to "Mémoriser". The text stays as typed.
    QTest::newRow("east: 2,5 counts as 2") << "Text2"
                                           << "2,5" << enter << "2,5"
                                           << "Command1" << false;
    // 0,5 counts as 0, so this is treated as a west point and the focus goes to the west box.
    QTest::newRow("east: 0,5 counts as 0") << "Text2"
                                           << "0,5" << enter << "0,5"
                                           << "Text7" << false;
    QTest::newRow("east: empty") << "Text2"
                                 << "" << enter << ""
                                 << "Text7" << false;
    QTest::newRow("east: negative") << "Text2"
                                    << "-5" << enter << "-5"
                                    << "Text7" << false;
    QTest::newRow("east: letters") << "Text2"
                                   << "abc" << enter << "abc"
                                   << "Text7" << false;
    // The leading number 12 is enough to move on. The same text is refused when it is stored, as
    // refusals shows.
    QTest::newRow("east: 12abc counts as 12") << "Text2"
                                              << "12abc" << enter << "12abc"
                                              << "Command1" << false;

    QTest::newRow("west: point becomes comma") << "Text7"
                                               << "42911.25 " << enter << "42911,25"
                                               << "Command1" << false;
    // An empty or zero west value sends the focus back to the east box, so Enter alone can never
    // reach "Mémoriser" with both longitudes at zero.
    QTest::newRow("west: empty") << "Text7"
                                 << "" << enter << ""
                                 << "Text2" << false;
    QTest::newRow("west: zero") << "Text7"
                                << "0" << enter << "0"
                                << "Text2" << false;
}

// Runs one keyboardFlow row on the standard file. Whatever the key does, the point is never
// stored: the last check confirms lines() is unchanged.
void TestBasedist::keyboardFlow()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, textAfter);
    QFETCH(QString, focusAfter);
    QFETCH(bool, warning);

    writeFile(standardFile());
    QVERIFY(open());
    // The other boxes hold text, so that a box selected by the flow shows its
    // whole text selected.
    fillBoxes({"Nom", "1", "2", "3"});
    KeyPressLineEdit *b = box(boxName.toLatin1().constData());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Escape);
    typeInto(b, typed);
    QTest::keyClick(b, Qt::Key(key));

    QCOMPARE(b->text(), textAfter);
    QCOMPARE(focusName(), focusAfter);
    QCOMPARE(label7()->isVisible(), warning);
    // A box the flow moves into has its whole text selected, so typing replaces the old value.
    if (auto *focused = qobject_cast<QLineEdit *>(m_editor->focusWidget()); focused && focused != b)
        QCOMPARE(focused->selectedText(), focused->text());
    // On a warning the name stays selected, so the next character typed starts a new name.
    if (warning)
        QCOMPARE(b->selectedText(), b->text());
    QCOMPARE(m_editor->lines(), standardLines());
}

// Brest is a listed name, so Enter raises the warning. The first key typed afterwards hides it
// again and brings back the usual label.
void TestBasedist::warningHiddenByNextKey()
{
    writeFile(standardFile());
    QVERIFY(open());
    KeyPressLineEdit *name = box("Text6");
    typeInto(name, QStringLiteral("Brest"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(label7()->isVisible());
    // The warning stands in place of "Nom du LIEU de LACHER".
    const QWidget *label1 = m_editor->findChild<QWidget *>(QStringLiteral("Label1"));
    QVERIFY(!label1->isVisible());
    typeInto(name, QStringLiteral("x"));
    QVERIFY(!label7()->isVisible());
    QVERIFY(label1->isVisible());
    QCOMPARE(name->text(), QStringLiteral("x")); // the selected name was replaced
}

// Each entry is either text typed where the focus is or "\r" for Enter; no mouse is used. The last
// Enter of each row falls on "Mémoriser", which stores the point. Expected lines are written with
// decimal points, as lines() holds them, although the boxes show commas.
void TestBasedist::typingAPointWithKeysAlone_data()
{
    QTest::addColumn<QStringList>("keys"); // texts typed, "\r" for Enter
    QTest::addColumn<QString>("stored");

    QTest::newRow("east point") << QStringList{"Arras", "\r", "501722", "\r", "24655", "\r", "\r"}
                                << line(QStringLiteral("Arras"), "501722", "24655", "0");
    // After the latitude, Enter on the empty east box moves to the west box, because an empty east
    // value counts as 0.
    QTest::newRow("west point, empty east passed over")
        << QStringList{"Vannes", "\r", "473930.5", "\r", "\r", "24512.75", "\r", "\r"}
        << line(QStringLiteral("Vannes"), "473930.5", "0", "24512.75");
    // After the warning for "brest" the name stays selected, so "Nantes" replaces it without an
    // Esc.
    QTest::newRow("listed name typed again after the warning")
        << QStringList{"brest", "\r", "Nantes", "\r", "471307", "\r", "\r", "13312", "\r", "\r"}
        << line(QStringLiteral("Nantes"), "471307", "0", "13312");
}

void TestBasedist::typingAPointWithKeysAlone()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, stored);

    writeFile(standardFile());
    QVERIFY(open());
    for (const QString &k : keys) {
        if (k == QLatin1String("\r"))
            press(Qt::Key_Return);
        else
            typeInto(m_editor->focusWidget(), k);
    }
    // The expected list is sorted with LineOrder, the same order the editor keeps, so the new
    // point lands where the editor puts it.
    QStringList expected = standardLines();
    expected.append(stored);
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return LineOrder().lessThan(a, b); });
    QCOMPARE(m_editor->lines(), expected);
    // After a store, every box is emptied and the focus returns to the name, ready for the next
    // point.
    QCOMPARE(boxTexts(), QStringList({"", "", "", ""}));
    QCOMPARE(focusName(), QStringLiteral("Text6"));
}

// ---- storing -----------------------------------------------------------------------

void TestBasedist::storing_data()
{
    QTest::addColumn<QStringList>("typed"); // name, latitude, east, west
    QTest::addColumn<QStringList>("linesAfter");
    QTest::addColumn<QStringList>("boxesAfter");

    // Each row gives what is typed into the boxes (no Enter is pressed), the expected list after
    // "Mémoriser" and the box texts after it. with() inserts the new line at the index the sort
    // must give it. For example, Arras goes at index 2, after ABBEVILLE and
    // ABCDEFGHIJKLMNOPQRSTUVWXY and before Brest.
    const QStringList s = standardLines();
    const QStringList empty{"", "", "", ""};
    auto with = [&s](const QString &added, int at) {
        QStringList l = s;
        l.insert(at, added);
        return l;
    };

    QTest::newRow("new point at its place") << QStringList{"Arras", "501722", "24655", ""}
                                            << with(line("Arras", "501722", "24655", "0"), 2) << empty;
    // A name already listed is stored anyway, as a second, identical line. The duplicate warning
    // belongs to the Enter key alone.
    QTest::newRow("name that exists already")
        << QStringList{"calais", "505700", "15100", ""} << with(kCalais, 4) << empty;
    QTest::newRow("name differing only in case, sorted beside it")
        << QStringList{"Calais", "505701", "", ""} << with(line("Calais", "505701", "0", "0"), 5) << empty;
    QTest::newRow("empty longitudes are 0")
        << QStringList{"Arras", "501722", "", ""} << with(line("Arras", "501722", "0", "0"), 2) << empty;
    // Neither "abc" nor "0,5" has a leading number above zero, so both longitudes are stored as 0.
    QTest::newRow("longitudes with no leading number are 0")
        << QStringList{"Arras", "501722", "abc", "0,5"} << with(line("Arras", "501722", "0", "0"), 2)
        << empty;
    QTest::newRow("decimal commas") << QStringList{"Arras", "501722,5", "24655,25", ""}
                                    << with(line("Arras", "501722.5", "24655.25", "0"), 2) << empty;
    // "1203015,25" has ten characters and is the longest value in these tests that a column takes.
    // The eleven-character values in refusals_data are refused.
    QTest::newRow("longest value that fits its column")
        << QStringList{"Arras", "1203015,25", "", "0"} << with(line("Arras", "1203015.25", "0", "0"), 2)
        << empty;
    QTest::newRow("negative longitude stored as typed")
        << QStringList{"Arras", "501722", "-5", ""} << with(line("Arras", "501722", "-5", "0"), 2) << empty;
    // Saint-Quentin-en-Tourmont-Plage has thirty-one characters. Only its first twenty-five,
    // "Saint-Quentin-en-Tourmont", are stored.
    QTest::newRow("name cut to 25 characters")
        << QStringList{"Saint-Quentin-en-Tourmont-Plage", "501600", "13700", ""}
        << with(line("Saint-Quentin-en-Tourmont", "501600", "13700", "0"), 5) << empty;
    QTest::newRow("blanks around the name dropped")
        << QStringList{"  Arras  ", "501722", "24655", ""} << with(line("Arras", "501722", "24655", "0"), 2)
        << empty;
    QTest::newRow("accented name") << QStringList{"Écaussinnes", "503400", "41000", ""}
                                   << with(line("Écaussinnes", "503400", "41000", "0"), 5) << empty;
    // Œ is not in Latin-1 but is in Windows-1252, and is accepted. The Polish and Hungarian
    // letters in refusals_data are in neither and are refused.
    QTest::newRow("Windows-1252 letter outside Latin-1")
        << QStringList{"Œuilly", "492200", "34100", ""} << with(line("Œuilly", "492200", "34100", "0"), 5)
        << empty;
    // A blank name is stored, as a line with an empty name that sorts first. Blank-named records
    // are dropped at the next load, as leavingWritesTheListInOrder shows.
    QTest::newRow("blank name stored as a blank line")
        << QStringList{"   ", "501722", "", ""} << with(line("", "501722", "0", "0"), 0) << empty;
    // An empty name stores nothing and raises no message. The other boxes keep their text, so the
    // point is not lost.
    QTest::newRow("empty name adds nothing, boxes kept")
        << QStringList{"", "501722", "abc", "7"} << s << QStringList{"", "501722", "abc", "7"};
}

void TestBasedist::storing()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, linesAfter);
    QFETCH(QStringList, boxesAfter);

    writeFile(standardFile());
    QVERIFY(open());
    fillBoxes(typed);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_editor->lines(), linesAfter);
    QCOMPARE(boxTexts(), boxesAfter);
    QCOMPARE(focusName(), QStringLiteral("Text6"));
    QVERIFY(quitte()->isVisible());
    QVERIFY(button("Command3")->isVisible());
}

// ---- selection -----------------------------------------------------------------------

void TestBasedist::modifierAndBackgroundClick()
{
    // An empty list: "Modifier" does nothing.
    QVERIFY(open());
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    QVERIFY(!list()->isVisible());
    QVERIFY(button("Command3")->isVisible());
    // Releases the first editor's lock before the file is written and opened again.
    m_editor.reset();

    writeFile(standardFile());
    QVERIFY(open());
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    QVERIFY(list()->isVisible());
    QVERIFY(!button("Command3")->isVisible());
    QVERIFY(button("Command1")->isVisible());
    // The list covers the labels and the boxes.
    QVERIFY(list()->geometry().contains(box("Text7")->geometry()));

    // A click on the window's background below the list hides it; "Modifier"
    // stays hidden until the next "Mémoriser".
    QWidget *background = m_editor->centralWidget();
    // A spot near the bottom left of the central widget. The check on the next line proves no
    // child widget lies there, so the click reaches the bare background.
    const QPoint free(5, background->height() - 5);
    QCOMPARE(background->childAt(free), nullptr);
    QTest::mouseClick(background, Qt::LeftButton, Qt::NoModifier, free);
    QVERIFY(!list()->isVisible());
    QVERIFY(!button("Command3")->isVisible());
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(button("Command3")->isVisible());
    QCOMPARE(m_editor->lines(), standardLines());
}

// Rows index the sorted standard list: 0 ABBEVILLE, 1 ABCDEFGHIJKLMNOPQRSTUVWXY, 2 Brest, 3
// CALAIS, 4 calais, 5 Zele. The boxes show decimals with a comma, as typed values are written.
void TestBasedist::pickAndStoreBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("first line") << 0 << QStringList{"ABBEVILLE", "500642", "15000", "0"};
    QTest::newRow("decimals in French format") << 2 << QStringList{"Brest", "482328,5", "0", "42911,25"};
    QTest::newRow("first of two case twins") << 3 << QStringList{"CALAIS", "505700", "15100", "0"};
    QTest::newRow("second of two case twins") << 4 << QStringList{"calais", "505700", "15100", "0"};
    QTest::newRow("last line") << 5 << QStringList{"Zele", "510400", "40200", "0"};
}

// While a point is picked it is out of lines(). "Quitter" and "Modifier" are hidden until it is
// stored, so the editor cannot be left with a point missing from the list.
void TestBasedist::pickAndStoreBack()
{
    QFETCH(int, row);
    QFETCH(QStringList, boxes);

    writeFile(standardFile());
    QVERIFY(open());
    QVERIFY(pick(row));

    QStringList without = standardLines();
    without.removeAt(row);
    QCOMPARE(m_editor->lines(), without);
    QCOMPARE(boxTexts(), boxes);
    QCOMPARE(focusName(), QStringLiteral("Text6"));
    // The picked name is selected, so typing replaces it at once.
    QCOMPARE(box("Text6")->selectedText(), boxes.at(0));
    QVERIFY(!quitte()->isVisible());
    QVERIFY(!button("Command3")->isVisible());

    // Stored unchanged, the point comes back at its place.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_editor->lines(), standardLines());
    QVERIFY(quitte()->isVisible());
    QVERIFY(button("Command3")->isVisible());
}

// A point picked and stored unchanged is written back byte for byte: only
// blanks are taken off the name, never other characters that look like space.
void TestBasedist::pickStoreAndLeaveKeepsTheFile_data()
{
    // Names whose odd characters are not ordinary blanks. If any of them were trimmed, the record
    // written on leaving would differ from the one read.
    QTest::addColumn<QString>("name");

    QTest::newRow("plain name") << QStringLiteral("PARIS");
    QTest::newRow("trailing no-break space") << QStringLiteral("PARIS\u00a0");
    QTest::newRow("leading no-break space") << QStringLiteral("\u00a0PARIS");
    QTest::newRow("trailing tab") << QStringLiteral("PARIS\t");
    QTest::newRow("line feed inside") << QStringLiteral("PA\nRIS");
    QTest::newRow("padded with code 0") << (QStringLiteral("PARIS") + QString(20, QChar(0)));
    QTest::newRow("control character") << QStringLiteral("PARIS\u0081");
}

void TestBasedist::pickStoreAndLeaveKeepsTheFile()
{
    QFETCH(QString, name);

    // A file of a single record, so the whole file must come back unchanged.
    const QByteArray bytes = record(name, 485200, 22100, 0);
    writeFile(bytes);
    QVERIFY(open());
    QVERIFY(pick(0));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());

    // "Quitter" writes the file and emits left in the same call, so the spy can be read right
    // after the trigger.
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(leftSpy.count(), 1);
    QCOMPARE(fileBytes(), bytes);
}

// Picking a point takes it out of the list, so Enter on its own name finds no match. Picking
// calais still leaves CALAIS listed, and the case-insensitive check finds it.
void TestBasedist::pickedNameCheck_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("warning");

    QTest::newRow("own name is not counted") << 0 << false;
    QTest::newRow("case twin still listed") << 4 << true;
}

void TestBasedist::pickedNameCheck()
{
    QFETCH(int, row);
    QFETCH(bool, warning);

    writeFile(standardFile());
    QVERIFY(open());
    QVERIFY(pick(row));
    press(Qt::Key_Return);
    QCOMPARE(label7()->isVisible(), warning);
    QCOMPARE(focusName(), warning ? QStringLiteral("Text6") : QStringLiteral("Text1"));
}

// Picks Brest. The focus is on the name box, so Esc empties the name, and "Mémoriser" then leaves
// the point out of the list for good.
void TestBasedist::deleteByEmptyingTheName()
{
    writeFile(standardFile());
    QVERIFY(open());
    QVERIFY(pick(2));
    press(Qt::Key_Escape);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QStringList without = standardLines();
    without.removeAt(2);
    QCOMPARE(m_editor->lines(), without);
    // Only the name is emptied. The coordinates stay in the boxes, as with any store whose name is
    // empty.
    QCOMPARE(boxTexts(), QStringList({"", "482328,5", "0", "42911,25"}));
    QVERIFY(quitte()->isVisible());

    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(leftSpy.count(), 1);
    // Five records in list order, Brest gone.
    QCOMPARE(fileBytes(),
             record("ABBEVILLE", 500642, 15000, 0) + record("ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 2, 0)
                 + record("CALAIS", 505700, 15100, 0) + record("calais", 505700, 15100, 0)
                 + record("Zele", 510400, 40200, 0));
}

// ---- refusals --------------------------------------------------------------------------

void TestBasedist::refusals_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QStringList>("typed"); // name, latitude, east, west
    QTest::addColumn<QString>("faultyBox");
    QTest::addColumn<QString>("named"); // what the message must name

    const QString lat = QStringLiteral("LATITUDE");
    const QString est = QStringLiteral("Longitude EST");
    const QString ouest = QStringLiteral("Longitude OUEST");
    QTest::newRow("Polish letter") << false << QStringList{"Łódź", "514600", "192700", ""} << "Text6"
                                   << "Ł";
    QTest::newRow("Hungarian letter") << false << QStringList{"Győr", "474100", "173800", ""} << "Text6"
                                      << "ő";
    QTest::newRow("empty latitude") << false << QStringList{"Arras", "", "24655", ""} << "Text1" << lat;
    QTest::newRow("blank latitude") << false << QStringList{"Arras", "  ", "24655", ""} << "Text1" << lat;
    QTest::newRow("latitude in letters")
        << false << QStringList{"Arras", "abc", "24655", ""} << "Text1" << lat;
    QTest::newRow("latitude with letters after")
        << false << QStringList{"Arras", "12abc", "", ""} << "Text1" << lat;
    // A decimal point is turned into a comma only by Enter in the box. fillBoxes presses no Enter,
    // so the point reaches "Mémoriser" as typed and is refused.
    QTest::newRow("latitude with a point")
        << false << QStringList{"Arras", "501722.5", "", ""} << "Text1" << lat;
    QTest::newRow("latitude infinite") << false << QStringList{"Arras", "inf", "", ""} << "Text1" << lat;
    // "500306,1234" has eleven characters, one more than a column takes.
    QTest::newRow("latitude too long for its column")
        << false << QStringList{"Arras", "500306,1234", "", ""} << "Text1" << lat;
    // Here "12abc" is refused, whereas the Enter flow counted it as 12 to choose the next box.
    QTest::newRow("east with letters after")
        << false << QStringList{"Arras", "501722", "12abc", ""} << "Text2" << est;
    QTest::newRow("east too long for its column")
        << false << QStringList{"Arras", "501722", "1203015,125", ""} << "Text2" << est;
    QTest::newRow("west with letters after")
        << false << QStringList{"Arras", "501722", "", "12abc"} << "Text7" << ouest;
    QTest::newRow("negative west too long")
        << false << QStringList{"Arras", "501722", "", "-1203015,25"} << "Text7" << ouest;
    QTest::newRow("picked point, bad latitude")
        << true << QStringList{"Brest", "48x", "0", "42911"} << "Text1" << lat;
    QTest::newRow("picked point, bad name")
        << true << QStringList{"Brześć", "520500", "234000", "0"} << "Text6"
        << "ś";
}

// For picked rows, Brest is picked first, so the refusal happens with a point out of the list.
void TestBasedist::refusals()
{
    QFETCH(bool, picked);
    QFETCH(QStringList, typed);
    QFETCH(QString, faultyBox);
    QFETCH(QString, named);

    writeFile(standardFile());
    QVERIFY(open());
    if (picked)
        QVERIFY(pick(2));
    const QStringList linesBefore = m_editor->lines();
    fillBoxes(typed);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(named), qPrintable(m_messages.first()));
    QCOMPARE(m_editor->lines(), linesBefore);
    QCOMPARE(boxTexts(), typed);
    QCOMPARE(focusName(), faultyBox);
    // A picked point is still out of the list: the editor cannot be left yet.
    QCOMPARE(quitte()->isVisible(), !picked);
}

// ---- regional settings -------------------------------------------------------------------

void TestBasedist::frenchNumbersUnderAnyLocale_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Swiss German") << "de_CH";
    QTest::newRow("C") << "C";
}

// The default locale is changed for this test only; cleanup restores the system one. Under each
// locale, the boxes show commas and a typed comma still reads as the decimal separator, so neither
// output nor parsing follows the default locale.
void TestBasedist::frenchNumbersUnderAnyLocale()
{
    QFETCH(QString, localeName);
    QLocale::setDefault(QLocale(localeName));

    writeFile(standardFile());
    QVERIFY(open());
    QVERIFY(pick(2));
    QCOMPARE(boxTexts(), QStringList({"Brest", "482328,5", "0", "42911,25"}));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_editor->lines(), standardLines());

    fillBoxes({"Arras", "500306,5", "1200", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QVERIFY(m_editor->lines().contains(line("Arras", "500306.5", "1200", "0")));
}

// ---- leaving -----------------------------------------------------------------------------

void TestBasedist::leavingWritesTheListInOrder()
{
    // The two stray bytes after the last record are not part of any record and are not written
    // back.
    writeFile(standardFile() + QByteArray("xy"));
    QVERIFY(open());
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // A blank name with latitude 1 gives a blank line that sorts before all others.
    fillBoxes({"  ", "1", "", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // After the two stores the list reads: blank, ABBEVILLE, ABCDEFGHIJKLMNOPQRSTUVWXY, Arras,
    // Brest, CALAIS, calais, Zele. Zele is therefore row 7.
    QVERIFY(pick(7)); // Zele, after the blank line and Arras
    // The picked name is selected, so typing "Zelzate" replaces "Zele" instead of adding to it.
    typeInto(box("Text6"), QStringLiteral("Zelzate"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(leftSpy.count(), 1);
    // The file is written in list order. The blank line is written as a record with an empty name,
    // latitude 1 and both longitudes 0.
    QCOMPARE(fileBytes(),
             record("", 1, 0, 0) + record("ABBEVILLE", 500642, 15000, 0)
                 + record("ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 2, 0) + record("Arras", 501722, 24655, 0)
                 + record("Brest", 482328.5, 0, 42911.25) + record("CALAIS", 505700, 15100, 0)
                 + record("calais", 505700, 15100, 0) + record("Zelzate", 510400, 40200, 0));

    // The blank record is gone at the next opening.
    QVERIFY(open());
    QCOMPARE(m_editor->lines(),
             QStringList({kAbbeville, kAbc, line("Arras", "501722", "24655", "0"), kBrest, kCalaisUpper,
                          kCalais, line("Zelzate", "510400", "40200", "0")}));
}

// Deleting the only point and leaving writes an empty file. The file is not removed.
void TestBasedist::leavingWithAnEmptyList()
{
    writeFile(record("Arras", 501722, 24655, 0));
    QVERIFY(open());
    QVERIFY(pick(0));
    press(Qt::Key_Escape);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(leftSpy.count(), 1);
    QVERIFY(QFile::exists(path()));
    QCOMPARE(fileBytes(), QByteArray());
}

// Leaving with the folder made read-only must fail without losing anything: no left signal, one
// text naming "Quitter", the list and the window kept, the file untouched.
void TestBasedist::failedWriteKeepsEditorOpen()
{
    writeFile(standardFile());
    QVERIFY(open());
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    const QStringList lines = m_editor->lines();
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    {
        PermissionsApply permissions;
        QVERIFY(QFile::setPermissions(m_dir->folder(), QFile::ReadOwner | QFile::ExeOwner));
        QFile probe(m_dir->filePath(QStringLiteral("probe")));
        // Some processes, such as one run with administrator rights, can write into a read-only
        // folder. The failure could not happen for them, so the test is skipped.
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("this process can write into a read-only folder");

        quitte()->trigger();
        // Write access is given back inside the block, before the checks, so a failing check
        // cannot leave the folder read-only.
        QVERIFY(
            QFile::setPermissions(m_dir->folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QCOMPARE(leftSpy.count(), 0);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(QStringLiteral("Quitter")), qPrintable(m_messages.first()));
    QCOMPARE(m_editor->lines(), lines);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(fileBytes(), standardFile());

    // Once the folder can be written again, leaving works.
    quitte()->trigger();
    QCOMPARE(leftSpy.count(), 1);
    // Seven points are written (the six standard ones and Arras), and the test expects 49 bytes
    // per record.
    QCOMPARE(fileBytes().size(), 7 * 49);
}

// A close from the window system (the close key, a window manager command)
// would drop the list unwritten: the editor stays open and says how to leave.
void TestBasedist::windowSystemCloseKeepsEditorOpen()
{
    writeFile(standardFile());
    QVERIFY(open());
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    const QStringList lines = m_editor->lines();

    // The close event as the window system delivers it to the window.
    QCloseEvent close;
    // A close sent by a program is not spontaneous; marking the event so makes it look as if it
    // came from the window system. It is sent to the QWindow, where the platform delivers it, and
    // must come back ignored.
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::sendEvent(m_editor->windowHandle(), &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->lines(), lines);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("Quitter")));
    QCOMPARE(fileBytes(), standardFile());
}

// Two ways the file can fail to load: it exists but cannot be read, or a folder stands where the
// file should be.
void TestBasedist::unreadableFileKeepsEditorClosed_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file without read permission") << false;
    QTest::newRow("a folder in its place") << true;
}

void TestBasedist::unreadableFileKeepsEditorClosed()
{
    QFETCH(bool, folder);

    if (folder)
        QVERIFY(QDir(m_dir->folder()).mkdir(QStringLiteral("distgen")));
    else
        writeFile(standardFile());

    // Built and loaded by hand rather than with open(), because the load is expected to fail and
    // the editor is never shown.
    Basedist editor(path(), m_printer.get());
    QString error;
    bool loaded = false;
    {
        PermissionsApply permissions;
        if (!folder) {
            QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
            QFile probe(path());
            // A process that can read the file anyway, such as one with administrator rights,
            // cannot see the failure, so the test is skipped.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this process can read a file without read permission");
        }
        loaded = editor.load(&error);
    }
    QVERIFY(!loaded);
    QVERIFY(!error.isEmpty());
    QVERIFY(editor.lines().isEmpty());
    if (!folder) {
        // Read access is given back, so the file can be read and checked to be unchanged.
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(), standardFile());
    }
}

// ---- menus -----------------------------------------------------------------------------

// ---- help --------------------------------------------------------------------------

void TestBasedist::helpText_data()
{
    // The help text line by line, counted from 1, with the empty lines as empty strings.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    QTest::newRow("1") << 1 << QStringLiteral("Pour ajouter un lieu de lâcher :");
    QTest::newRow("2") << 2 << QStringLiteral("Écrivez le nom du Lieu , pressez Entrée.");
    QTest::newRow("3") << 3 << QString();
    QTest::newRow("4") << 4
                       << QStringLiteral("ATTENTION écrire les latidudes et les longitudes sans "
                                         "intervalles en mettant un ZERO devant les minutes ou "
                                         "secondes si leur valeur est inférieure à 10.");
    QTest::newRow("5") << 5
                       << QStringLiteral("Ex : 500306 pour 50° 3' 6'' surtout n'écrivez pas 5036 "
                                         "car ceci correspond à 0° 50' 36''");
    QTest::newRow("6") << 6 << QString();
    QTest::newRow("7") << 7 << QStringLiteral("Entrez la latitude , pressez Entrée");
    QTest::newRow("8") << 8
                       << QStringLiteral("Si la longitude est OUEST, pressez Entrée pour passer à "
                                         "la longitude Ouest");
    QTest::newRow("9") << 9 << QStringLiteral("Entrez la longitude, pressez Entrée et Mémoriser");
    QTest::newRow("10") << 10
                        << QStringLiteral("Et ainsi de suite pour entrer tous les lieux sans "
                                          "distinction, les lieux se mettent automatiquement par "
                                          "ordre alphabétique.");
    QTest::newRow("11 typographic apostrophe")
        << 11 << QStringLiteral("Il n\u2019y à pas de limite sur le nombre de lieux de lâcher.");
    QTest::newRow("12") << 12 << QString();
    QTest::newRow("13") << 13
                        << QStringLiteral("Pour accéder à un lieu pressez Modifier et cliquez 2 "
                                          "fois sur le lieu.");
    QTest::newRow("14") << 14
                        << QStringLiteral("Vous modifiez ou pour supprimer le lieu, vous enlevez "
                                          "tous les caractères du nom.");
    QTest::newRow("15") << 15 << QStringLiteral("Mémoriser.");
}

void TestBasedist::helpText()
{
    QFETCH(int, line);
    QFETCH(QString, text);

    // Fifteen lines joined by line feeds, none after the last.
    const QStringList lines = editorHelpText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.at(line - 1), text);
}

// The "aide" action shows the whole help text as one message.
void TestBasedist::helpMenu()
{
    QVERIFY(open());
    m_editor->findChild<QAction *>(QStringLiteral("aide"))->trigger();
    QCOMPARE(m_messages, QStringList{editorHelpText()});
}

// "Editer la liste des lieux de lâcher" prints the list's lines in list
// order; a point picked for change is out of the list and not printed.
void TestBasedist::printMenuPrintsTheListInOrder()
{
    // pdftotext turns the printed PDF back into text so its order can be checked. Without it, the
    // test is skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    writeFile(standardFile());
    QVERIFY(open());
    // Brest is out of the list while picked, so it must not appear on the page.
    QVERIFY(pick(2)); // Brest
    const QString pdf = m_dir->filePath(QStringLiteral("liste.pdf"));
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(pdf);
    m_editor->findChild<QAction *>(QStringLiteral("edit"))->trigger();
    QCOMPARE(m_messages, QStringList());

    QProcess process;
    // -layout keeps each line on one text line, and "-" sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Each name must be found after the previous one, which proves the order as well as the
    // presence. The name column is the first 25 characters of a line, trimmed. A blank must follow
    // the name, and the search is case-sensitive, so CALAIS and calais are told apart.
    qsizetype from = 0;
    for (const QString &l : m_editor->lines()) {
        const QString name = l.left(25).trimmed();
        const qsizetype at = text.indexOf(name + QLatin1Char(' '), from);
        QVERIFY2(at >= 0, qPrintable(name));
        from = at + name.size();
    }
    QVERIFY(!text.contains(QStringLiteral("Brest")));
}

// ---- back in the main window ----------------------------------------------------------

void TestBasedist::mainWindowListAfterLeaving_data()
{
    // The first visible row is chosen in the main window's list, which shows the file's order.
    // After leaving, the list shows the written file, and the first visible line is worked out
    // again. The same line is kept if it is still there; otherwise a line with the same name and
    // the same case, then one differing only in case; otherwise the first line. Where Brest is
    // renamed or deleted, ABBEVILLE is first.
    QTest::addColumn<int>("chosenRow");        // in the main window's list, file order
    QTest::addColumn<QStringList>("changeTo"); // the boxes typed over Brest; empty name deletes it
    QTest::addColumn<QString>("firstVisibleAfter");

    // File order of the standard fixture: Zele, calais, ABBEVILLE, Brest, CALAIS, ABC...
    QTest::newRow("chosen point kept") << 3 << QStringList() << kBrest;
    QTest::newRow("chosen point deleted") << 3 << QStringList{"", "", "", ""} << kAbbeville;
    QTest::newRow("chosen point with other coordinates")
        << 3 << QStringList{"Brest", "482400", "", "42900"} << line("Brest", "482400", "0", "42900");
    QTest::newRow("chosen point with its name in capitals")
        << 3 << QStringList{"BREST", "482328,5", "", "42911,25"}
        << line("BREST", "482328.5", "0", "42911.25");
    QTest::newRow("chosen point renamed, name gone")
        << 3 << QStringList{"Quimper", "475900", "", "40600"} << kAbbeville;
    // calais and CALAIS: the same line is preferred to the other case.
    QTest::newRow("case twin: the same line first") << 1 << QStringList() << kCalais;
    QTest::newRow("case twin: the same name before the other case")
        << 1 << QStringList{"calais", "505800", "15100", ""} << line("calais", "505800", "15100", "0");
}

void TestBasedist::mainWindowListAfterLeaving()
{
    QFETCH(int, chosenRow);
    QFETCH(QStringList, changeTo);
    QFETCH(QString, firstVisibleAfter);

    // Depart is the main window. Its list shows the points in file order before the editor is
    // opened.
    writeFile(standardFile());
    Depart depart(path());
    depart.show();
    QVERIFY(depart.isLoaded());
    depart.list1()->setFirstVisibleRow(chosenRow);
    const QString chosen = depart.list1()->firstVisibleText();

    // What the shell does: the main window is hidden while the editor is
    // open, and its list is rebuilt once the editor has left.
    depart.hide();
    QVERIFY(open());
    // Once the editor has left, the main window rebuilds its list from the written file, as a
    // shell would do.
    connect(m_editor.get(), &Basedist::left, &depart, [&depart] {
        depart.reloadList();
        depart.show();
    });
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    if (!changeTo.isEmpty()) {
        // The chosen line's index in the editor's sorted list is where it must be picked.
        const int row = int(m_editor->lines().indexOf(chosen));
        QVERIFY(row >= 0);
        QVERIFY(pick(row));
        fillBoxes(changeTo);
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList());
    }
    // Taken before leaving: the main window must show exactly these lines, which is the order they
    // are written in.
    const QStringList written = m_editor->lines();
    quitte()->trigger();

    QStringList shown;
    for (int i = 0; i < depart.list1()->count(); ++i)
        shown.append(depart.list1()->text(i));
    QCOMPARE(shown, written);
    QCOMPARE(depart.list1()->firstVisibleText(), firstVisibleAfter);
}

// ---- points nobody touched ---------------------------------------------------------

namespace {

// Hand-written: the notice for one point.
QString noticeForOne(const QString &name)
{
    // The exact text for a single point, with singular wording. The ten-point test checks the
    // plural form.
    return QStringLiteral("Un lieu de lâcher du fichier a des coordonnées que la liste ne peut pas "
                          "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                          "colonne, trop grande, ou qui n’est pas un nombre) :\n\u2022 ")
        + name
        + QStringLiteral("\nTant que vous ne le modifiez pas, il est réécrit tel quel dans le fichier.");
}

} // namespace

void TestBasedist::untouchedPointsKeepTheirBytes_data()
{
    // Each row is a record with values its line cannot show as stored, or usual ones for
    // comparison. shownAsItIs false means opening the file raises a notice naming the record.
    QTest::addColumn<QByteArray>("odd"); // the record under test
    QTest::addColumn<bool>("shownAsItIs");

    QTest::newRow("usual values") << record("ODD", 500306, 15000, 0) << true;
    QTest::newRow("longest value its column holds") << record("ODD", 1203015.25, 0, 0) << true;
    QTest::newRow("value below 1") << record("ODD", 0.5, 0, 0) << true;
    QTest::newRow("four decimals: too long for its column") << record("ODD", 500306.1234, 0, 0) << false;
    QTest::newRow("NaN") << record("ODD", std::nan(""), 0, 0) << false;
    QTest::newRow("NaN with a payload") << record("ODD", 500306, fromBits(0x7ff8000000abcdefULL), 0) << false;
    QTest::newRow("+Inf") << record("ODD", 500306, 0, HUGE_VAL) << false;
    QTest::newRow("-Inf") << record("ODD", -HUGE_VAL, 0, 0) << false;
    QTest::newRow("1e15") << record("ODD", 1e15, 0, 0) << false;
    QTest::newRow("1e300") << record("ODD", 1e300, 0, 0) << false;
    // -0 counts as a value the list cannot show as stored.
    QTest::newRow("-0") << record("ODD", 500306, -0.0, 0) << false;
    QTest::newRow("smallest subnormal") << record("ODD", 500306, 0, fromBits(1)) << false;
    // A value one bit away from 500306.5 cannot be shown as stored within its column.
    QTest::newRow("one bit above 500306.5") << record("ODD", fromBits(bitsOf(500306.5) + 1), 0, 0) << false;
}

// A file with one odd record among usual ones, opened, given one more point
// and left: every record but the new one is written back byte for byte.
void TestBasedist::untouchedPointsKeepTheirBytes()
{
    QFETCH(QByteArray, odd);
    QFETCH(bool, shownAsItIs);

    // Zele, the odd record, then ABBEVILLE, so that writing must move the odd record to its sorted
    // place.
    writeFile(record("Zele", 510400, 40200, 0) + odd + record("ABBEVILLE", 500642, 15000, 0));
    QVERIFY(open());
    // The load notice is checked, then cleared, so that the later check covers leaving alone.
    QCOMPARE(m_messages, shownAsItIs ? QStringList() : QStringList{noticeForOne(QStringLiteral("ODD"))});
    m_messages.clear();

    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(leftSpy.count(), 1);
    QCOMPARE(m_messages, QStringList());
    // Written in name order ABBEVILLE, Arras, ODD, Zele. The odd record is placed by its name and
    // keeps its exact bytes.
    QCOMPARE(fileBytes(),
             record("ABBEVILLE", 500642, 15000, 0) + record("Arras", 501722, 24655, 0) + odd
                 + record("Zele", 510400, 40200, 0));
}

void TestBasedist::noticeNamesTenPointsThenCountsTheRest()
{
    // Twelve points too long for their column, in file order P12 to P01, and
    // two usual ones.
    QByteArray bytes = record("Usual", 500000, 1, 0);
    // The names are "  P12  " down to "  P01  ", with blanks around them. The notice shows them
    // trimmed and in file order. It names the first ten (P12 to P03) and counts the rest: 12 − 10
    // = 2 others.
    for (int i = 12; i >= 1; --i)
        bytes += record(QStringLiteral("  P%1  ").arg(i, 2, 10, QLatin1Char('0')), 500306.1234, 0, 0);
    bytes += record("Other", 500000, 2, 0);
    writeFile(bytes);
    QVERIFY(open());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral(
                 "12 lieux de lâcher du fichier ont des coordonnées que la liste ne peut pas afficher "
                 "telles qu’elles sont enregistrées (valeur trop longue pour sa colonne, trop grande, "
                 "ou qui n’est pas un nombre) :\n"
                 "\u2022 P12\n\u2022 P11\n\u2022 P10\n\u2022 P09\n\u2022 P08\n\u2022 P07\n\u2022 P06\n"
                 "\u2022 P05\n\u2022 P04\n\u2022 P03\n"
                 "et 2 autres.\n"
                 "Tant que vous ne les modifiez pas, ils sont réécrits tels quels dans le fichier.")});
    // Nothing touched: leaving writes the file in list order, every record as read.
    m_messages.clear();
    quitte()->trigger();
    QCOMPARE(m_messages, QStringList());
    // The names with blanks in front sort first.
    QByteArray expected;
    // Sorted, the blank-led names come first, from P01 to P12, then Other and Usual. Each record
    // keeps its blanks and values exactly as read.
    for (int i = 1; i <= 12; ++i)
        expected += record(QStringLiteral("  P%1  ").arg(i, 2, 10, QLatin1Char('0')), 500306.1234, 0, 0);
    expected += record("Other", 500000, 2, 0) + record("Usual", 500000, 1, 0);
    QCOMPARE(fileBytes(), expected);
}

void TestBasedist::pickedPointShowsTheFileValues_data()
{
    // The boxes, as the pick fills them, show the file's values in full: the four decimals with a
    // comma, "NaN", all sixteen digits of 1e15. faultyBox is where the refusal lands once the name
    // is changed.
    QTest::addColumn<QByteArray>("odd");
    QTest::addColumn<QStringList>("boxes"); // as the pick fills them
    QTest::addColumn<QString>("faultyBox"); // stored with another name: refused there

    QTest::newRow("too long for its column")
        << record("ODD", 500306.1234, 0, 0) << QStringList{"ODD", "500306,1234", "0", "0"} << "Text1";
    QTest::newRow("NaN") << record("ODD", std::nan(""), 0, 0) << QStringList{"ODD", "NaN", "0", "0"}
                         << "Text1";
    QTest::newRow("1e15 east") << record("ODD", 500306, 1e15, 0)
                               << QStringList{"ODD", "500306", "1000000000000000", "0"} << "Text2";
}

// A picked point whose values its line cannot show: the boxes show the values
// of the file. Stored as picked, it keeps its bytes; stored with a change, the
// value that does not fit is refused as any typed one.
void TestBasedist::pickedPointShowsTheFileValues()
{
    QFETCH(QByteArray, odd);
    QFETCH(QStringList, boxes);
    QFETCH(QString, faultyBox);

    // ODD sorts before Zele, so it is row 0 in the list and also first in the file.
    writeFile(odd + record("Zele", 510400, 40200, 0));
    QVERIFY(open());
    // Drops the load notice so the message checks below start from zero.
    m_messages.clear();
    QVERIFY(pick(0));
    QCOMPARE(boxTexts(), boxes);
    // Stored as picked: no refusal, since the values were not typed. Both points are in the list
    // again.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_editor->lines().size(), 2);

    QVERIFY(pick(0));
    KeyPressLineEdit *name = box("Text6");
    QTest::keyClick(name, Qt::Key_Escape);
    // Renamed, the point counts as changed, so its values are checked like typed ones and the one
    // that does not fit is refused.
    typeInto(name, QStringLiteral("ODDER"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(focusName(), faultyBox);
    // Given its name back, it is the point as picked again.
    QTest::keyClick(name, Qt::Key_Escape);
    typeInto(name, QStringLiteral("ODD"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);

    quitte()->trigger();
    QCOMPARE(fileBytes(), odd + record("Zele", 510400, 40200, 0));
}

// ---- the lock and the check before writing ------------------------------------------

void TestBasedist::secondEditorOnTheSameFileDoesNotOpen()
{
    writeFile(standardFile());
    QVERIFY(open());
    // An open editor holds a lock file beside the distgen.
    QVERIFY(QFile::exists(path() + QStringLiteral(".lock")));

    // A second editor on the same file must refuse to load and must leave its list empty.
    Basedist second(path(), m_printer.get());
    QString error;
    QVERIFY(!second.load(&error));
    QCOMPARE(error,
             QStringLiteral("Le fichier des lieux de lâcher %1 est en cours de modification dans "
                            "un autre Pelvaro.\n"
                            "Quittez d’abord l’éditeur des lieux de cet autre Pelvaro, puis ouvrez "
                            "de nouveau le fichier des lieux.")
                 .arg(path()));
    QVERIFY(second.lines().isEmpty());

    // Once the first editor is gone, the file is free.
    quitte()->trigger();
    // Destroying the first editor removes its lock, so the second one can now load.
    m_editor.reset();
    QVERIFY(!QFile::exists(path() + QStringLiteral(".lock")));
    QVERIFY(second.load(&error));
    QCOMPARE(second.lines(), standardLines());
}

void TestBasedist::staleLockIsTakenOver()
{
    writeFile(standardFile());
    // The lock a crashed Pelvaro left: its process is gone.
    const QString lockPath = path() + QStringLiteral(".lock");
    QByteArray contents;
    {
        // A real QLockFile writes a lock file in its own format. The file is read back and then
        // released, so only its contents are kept.
        QLockFile lock(lockPath);
        QVERIFY(lock.tryLock(0));
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
        lock.unlock();
    }
    // The first line holds the process id of the lock's owner in QLockFile's format. 999999999 is
    // taken as the id of no running process, so the rewritten lock counts as stale.
    const qsizetype firstLineEnd = contents.indexOf('\n');
    QVERIFY(firstLineEnd > 0);
    contents.replace(0, firstLineEnd, QByteArray("999999999"));
    {
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    // The editor takes the stale lock over and opens.
    QVERIFY(open());
    QCOMPARE(m_editor->lines(), standardLines());

    // The lock is this editor's now.
    Basedist second(path(), m_printer.get());
    QString error;
    QVERIFY(!second.load(&error));
}

void TestBasedist::fileChangedElsewhereBeforeWriting_data()
{
    // The columns are: the kind of change made behind the editor's back; the answers to the
    // questions, in order; the number of questions expected; and whether the file is written.
    // Answer 0 stays in the editor. Answer 1 goes on, to a confirmation when it answers the first
    // question and to the write when it answers the second, so only 1, 1 writes.
    QTest::addColumn<int>("change"); // 0 other bytes, same size and time; 1 longer; 2 removed
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("written");

    const QList<int> stay{0};
    const QList<int> replaceThenStay{1, 0};
    const QList<int> replace{1, 1};
    QTest::newRow("same size and time, other bytes: stay") << 0 << stay << 1 << false;
    QTest::newRow("same size and time, other bytes: replace, then stay")
        << 0 << replaceThenStay << 2 << false;
    QTest::newRow("same size and time, other bytes: replace") << 0 << replace << 2 << true;
    QTest::newRow("a point added: stay") << 1 << stay << 1 << false;
    QTest::newRow("a point added: replace") << 1 << replace << 2 << true;
    QTest::newRow("file removed: stay") << 2 << stay << 1 << false;
    QTest::newRow("file removed: replace") << 2 << replace << 2 << true;
}

void TestBasedist::fileChangedElsewhereBeforeWriting()
{
    QFETCH(int, change);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, written);

    writeFile(standardFile());
    QVERIFY(open());
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    // Another program writes the file meanwhile.
    QByteArray other;
    // Same size and same modification time, one byte different. Only a check of the contents can
    // tell this change apart.
    if (change == 0) {
        const QDateTime modified = QFileInfo(path()).lastModified();
        other = standardFile();
        other[0] = 'z';
        writeFile(other);
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Puts back the time of the file as it was at opening, so the time does not give the
        // change away.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    } else if (change == 1) {
        other = standardFile() + record("Lille", 503800, 30400, 0);
        writeFile(other);
    } else {
        QVERIFY(QFile::remove(path()));
        // What the comparison below expects from fileBytes() once the file is gone.
        other = QByteArray("<unreadable>");
    }

    // Queued before "Quitter", so the question sink answers from this list.
    m_answers = answers;
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(m_choices.size(), questions);
    QCOMPARE(m_messages.first(),
             QStringLiteral("Le fichier des lieux de lâcher %1 a été modifié par un autre "
                            "programme depuis l’ouverture de l’éditeur.\n"
                            "Vous pouvez rester dans l’éditeur, ou remplacer ce fichier "
                            "par la liste de l’éditeur.")
                 .arg(path()));
    QCOMPARE(m_choices.first(), QStringList({"Rester dans l’éditeur", "Remplacer le fichier"}));
    if (questions == 2) {
        QCOMPARE(m_messages.at(1),
                 QStringLiteral("Remplacer vraiment le fichier des lieux de lâcher ?\n"
                                "Ce que l’autre programme y a enregistré sera perdu."));
        QCOMPARE(m_choices.at(1), QStringList({"Rester dans l’éditeur", "Remplacer"}));
    }
    QCOMPARE(leftSpy.count(), written ? 1 : 0);
    QVERIFY(written || m_editor->isVisible());
    if (written) {
        // The editor's seven points replace whatever the other program wrote, at 49 bytes per
        // record.
        QCOMPARE(fileBytes().size(), 7 * 49);
        QCOMPARE(m_editor->lines().size(), 7);
    } else {
        QCOMPARE(fileBytes(), other);
    }
}

// ---- more points than a list holds ------------------------------------------------------

void TestBasedist::tooManyPointsKeepTheEditorClosed()
{
    // 32,768 points and two blank records: refused, the file untouched.
    const QByteArray bytes = numberedRecords(32768) + record("", 1, 2, 3) + record("  ", 4, 5, 6);
    writeFile(bytes);
    Basedist editor(path(), m_printer.get());
    QString error;
    QVERIFY(!editor.load(&error));
    QCOMPARE(error,
             QStringLiteral("L’éditeur ne peut pas ouvrir le fichier des lieux de lâcher %1 : il "
                            "contient 32\u00a0768 lieux de lâcher, et la liste de l’éditeur en "
                            "tient au plus 32\u00a0767.\nLe fichier reste tel qu’il est.")
                 .arg(path()));
    QVERIFY(editor.lines().isEmpty());
    QCOMPARE(fileBytes(), bytes);

    // 32,767 points and a blank record open.
    writeFile(numberedRecords(32767) + record("", 1, 2, 3));
    QVERIFY(editor.load(&error));
    QCOMPARE(editor.lines().size(), 32767);
}

// At 32,767 points, storing a new one is refused and the boxes keep what was typed.
void TestBasedist::fullListRefusesAnotherPoint()
{
    writeFile(numberedRecords(32767));
    QVERIFY(open());
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("La liste tient déjà 32\u00a0767 lieux de lâcher, le plus "
                                        "grand nombre possible : supprimez-en un avant d’en "
                                        "ajouter un autre.")});
    QCOMPARE(m_editor->lines().size(), 32767);
    QCOMPARE(boxTexts(), QStringList({"Arras", "501722", "24655", ""}));

    // A picked point may be stored changed: the list is one short meanwhile.
    m_messages.clear();
    // Picking takes one point out, so the list holds 32,766 while the point is picked, and the
    // changed point fits back in.
    QVERIFY(pick(0));
    KeyPressLineEdit *lat = box("Text1");
    QTest::keyClick(lat, Qt::Key_Escape);
    typeInto(lat, QStringLiteral("501000"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_editor->lines().size(), 32767);
    QCOMPARE(m_editor->lines().first(), line("P00001", "501000", "10000", "0"));
}

void TestBasedist::mainWindowShowsTheFirstPointsOnly()
{
    // A blank record among them is not counted.
    const QByteArray bytes = record("", 1, 2, 3) + numberedRecords(32770);
    writeFile(bytes);
    Depart depart(path());
    depart.show();
    QVERIFY(depart.isLoaded());
    QCOMPARE(depart.list1()->count(), 32767);
    QCOMPARE(depart.list1()->text(32766), line("P32767", "500767", "10000", "0"));
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("Le fichier des lieux de lâcher %1 contient 32\u00a0770 "
                                        "lieux de lâcher. La liste n’en montre que les "
                                        "32\u00a0767 premiers : les 3 autres ne sont pas "
                                        "affichés.")
                             .arg(path())});
    QCOMPARE(fileBytes(), bytes);
}

// ---- selection --------------------------------------------------------------------------

void TestBasedist::noLineSelectedAfterAChange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("typed"); // after the pick; empty: a new point, no pick

    // Rows with row ≥ 0 pick that row first; row −1 types a new point. An empty typed list after a
    // pick stores the point unchanged.
    QTest::newRow("double-click, then delete") << 2 << QStringList{"", "", "", ""};
    QTest::newRow("double-click, then store changed") << 2 << QStringList{"Brest", "482329", "", "42911"};
    QTest::newRow("double-click, then store unchanged") << 2 << QStringList();
    QTest::newRow("new point stored") << -1 << QStringList{"Arras", "501722", "24655", ""};
}

void TestBasedist::noLineSelectedAfterAChange()
{
    QFETCH(int, row);
    QFETCH(QStringList, typed);

    writeFile(standardFile());
    QVERIFY(open());
    if (row >= 0) {
        QVERIFY(pick(row));
        // Picking leaves no line selected in the list.
        QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
    }
    // Reopening the list with "Modifier" after a store must not bring back a selection.
    if (row < 0 || !typed.isEmpty())
        fillBoxes(typed);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    QVERIFY(list()->isVisible());
    QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
}

// ---- an editor that cannot write ---------------------------------------------------------

void TestBasedist::readOnlyFolderUnchangedListLeaves()
{
    // The folder is read-only: the editor can make no lock, and cannot write the file on leaving.
    writeFile(standardFile());
    PermissionsApply permissions;
    QVERIFY(m_dir->setFolderReadOnly(true));
    QFile probe(m_dir->filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly))
        QSKIP("this process can write into a read-only folder");

    // No lock can be made there: the editor opens all the same.
    QVERIFY(open());
    QVERIFY(!QFile::exists(path() + QStringLiteral(".lock")));
    // Picked and stored back unchanged, a point leaves the list as it was.
    QVERIFY(pick(1));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    QCOMPARE(m_choices.size(), 0);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(QStringLiteral("Le fichier des lieux de lâcher n’a pas pu être "
                                                          "enregistré.\n")),
             qPrintable(m_messages.first()));
    QVERIFY2(m_messages.first().endsWith(QStringLiteral("\nVous n’avez mémorisé ni supprimé aucun lieu de "
                                                        "lâcher : rien n’est perdu, et le fichier reste tel "
                                                        "qu’il était.")),
             qPrintable(m_messages.first()));
    QCOMPARE(leftSpy.count(), 1);
    QCOMPARE(fileBytes(), standardFile());
}

void TestBasedist::readOnlyFolderChangedList_data()
{
    // Answer 0 stays. Answer 1 to the first question leads to a confirmation, where 1 leaves
    // without saving.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("left");

    QTest::newRow("stay") << QList<int>{0} << false;
    QTest::newRow("leave, then stay") << QList<int>{1, 0} << false;
    QTest::newRow("leave without saving") << QList<int>{1, 1} << true;
}

void TestBasedist::readOnlyFolderChangedList()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, left);

    writeFile(standardFile());
    PermissionsApply permissions;
    QVERIFY(m_dir->setFolderReadOnly(true));
    QFile probe(m_dir->filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly))
        QSKIP("this process can write into a read-only folder");

    QVERIFY(open());
    // One point stored, one changed (a store), one deleted: three.
    fillBoxes({"Arras", "501722", "24655", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(pick(0));
    fillBoxes({"ABBEVILLE", "500643", "15000", ""});
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(pick(1));
    press(Qt::Key_Escape);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    const QStringList lines = m_editor->lines();

    m_answers = answers;
    QSignalSpy leftSpy(m_editor.get(), &Basedist::left);
    quitte()->trigger();
    // One question per answer: the confirmation comes only when the first answer is 1.
    QCOMPARE(m_choices.size(), answers.size());
    QVERIFY2(m_messages.first().startsWith(QStringLiteral("Le fichier des lieux de lâcher n’a pas pu être "
                                                          "enregistré.\n")),
             qPrintable(m_messages.first()));
    QVERIFY2(m_messages.first().endsWith(QStringLiteral(
                 "\nVos lieux de lâcher sont toujours dans la liste : restez dans l’éditeur, libérez de la "
                 "place ou vérifiez les droits du dossier, puis choisissez de nouveau « Quitter ». Vous "
                 "pouvez aussi quitter sans enregistrer.")),
             qPrintable(m_messages.first()));
    QCOMPARE(m_choices.first(), QStringList({"Rester dans l’éditeur", "Quitter sans enregistrer"}));
    if (answers.size() == 2) {
        QCOMPARE(m_messages.at(1),
                 QStringLiteral("Quitter sans enregistrer ?\n"
                                "Les 3 lieux de lâcher mémorisés ou supprimés depuis "
                                "l’ouverture de l’éditeur seront perdus.\n"
                                "Le fichier des lieux de lâcher reste tel qu’il était."));
        QCOMPARE(m_choices.at(1), QStringList({"Rester dans l’éditeur", "Quitter sans enregistrer"}));
    }
    QCOMPARE(leftSpy.count(), left ? 1 : 0);
    // The list stays as it was, whatever the answers, and the file is never written.
    QCOMPARE(m_editor->lines(), lines);
    QCOMPARE(fileBytes(), standardFile());
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot. The moc
// include supplies the code generated for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestBasedist)
#include "tst_basedist.moc"
