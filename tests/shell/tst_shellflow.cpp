// The flow between the windows, window by window: start-up, continuing to
// the main window, the editor, the About box and quitting; the club's
// window opening a race's map.
#include "fakes.h"

#include "basedist.h"
#include "clubdb.h"
#include "clubmap.h"
#include "clubwindow.h"
#include "depart.h"
#include "frmabout.h"
#include "frmsplash.h"
#include "mapwindow.h"
#include "plein.h"
#include "shell.h"
#include "toolkit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void flushDeletes()
{
    // Objects removed with deleteLater are deleted only when their deferred-delete events are
    // delivered; tests run no event loop between steps, so they send them here to make QPointers
    // go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The names of the windows that exist and are visible, in a fixed order.
QStringList visibleWindows()
{
    // Depart and Basedist are named by type; other visible windows count only if they have an
    // object name. Sorting makes the result independent of the order of topLevelWidgets.
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<Depart *>(widget))
            names << QStringLiteral("depart");
        else if (qobject_cast<Basedist *>(widget))
            names << QStringLiteral("basedist");
        else if (!widget->objectName().isEmpty())
            names << widget->objectName();
    }
    names.sort();
    return names;
}

// Records the order in which top-level windows are shown.
class ShowRecorder : public QObject {
public:
    QStringList shown;

protected:
    // Returning false lets every event still reach its widget; only Show events of windows are
    // recorded, so children being shown do not appear.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow())
                shown << (qobject_cast<Depart *>(widget) ? QStringLiteral("depart") : widget->objectName());
        }
        return false;
    }
};

} // namespace

class TestShellFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp();
    void continueToMain_data();
    void continueToMain();
    void clickElsewhereOnSplash();
    void backgroundClickBringsSplashForward();
    void splashClosedByWindowManager();

    void editorOpensAndLeaves();
    void editorOpenedTwiceIsFresh();
    void editorThatCannotReadStaysShut();
    void unusableFolderOpensNoFileWindow_data();
    void unusableFolderOpensNoFileWindow();
    void backgroundClickBringsEditorForward();
    void editorClosedByWindowManager();

    void aboutBox();
    void aboutClosesSplashAndBackground();
    void quit_data();
    void quit();

    void mapFollowsTheMainWindow();
    void raceMapFromTheClubWindow();

private:
    void continueNow(Shell &shell);

    // The temporary folder that each case uses as the current folder.
    QTemporaryDir m_dir;
    QString m_savedDir;
    // The texts sent to the toolkit's message sink during a case, so tests can count them instead
    // of a box appearing.
    QStringList m_messages;
};

void TestShellFlow::initTestCase()
{
    // Test mode sends QStandardPaths to test locations.
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    QVERIFY(m_dir.isValid());
    m_savedDir = QDir::currentPath();
}

void TestShellFlow::init()
{
    // Each case works in a fresh folder: distgen is made in the current one.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_messages.clear();
    // The lambda captures this; cleanup clears the sink before the test object could outlive it.
    toolkit::setMessageSink([this](const QString &text) { m_messages.append(text); });
}

void TestShellFlow::cleanup()
{
    toolkit::setMessageSink({});
    // Deferred deletes are delivered first, so windows already on their way out are gone before
    // the check that no window is left visible.
    flushDeletes();
    QVERIFY(QDir::setCurrent(m_savedDir));
    QCOMPARE(visibleWindows(), QStringList());
}

void TestShellFlow::continueNow(Shell &shell)
{
    // Label1 is one of the splash controls that continues to the main window (see continueToMain).
    QTest::mouseClick(shell.splash()->findChild<QWidget *>(QStringLiteral("Label1")), Qt::LeftButton);
    flushDeletes();
}

void TestShellFlow::startUp()
{
    ShowRecorder recorder;
    qApp->installEventFilter(&recorder);
    {
        Shell shell;
        shell.start();
        // The filter is removed before the shell's scope ends, so only the shows caused by start
        // are recorded.
        qApp->removeEventFilter(&recorder);

        // The background window first, then the splash window over it.
        QCOMPARE(recorder.shown, (QStringList{"plein", "frmSplash"}));
        QCOMPARE(visibleWindows(), (QStringList{"frmSplash", "plein"}));
        QVERIFY(!shell.depart());
        // distgen is placed in the current folder, which init set to the temporary one.
        QCOMPARE(shell.distgenPath(), m_dir.path() + QStringLiteral("/distgen"));
    }
    flushDeletes();
}

void TestShellFlow::continueToMain_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("small picture") << "Image1";
    QTest::newRow("SUITE") << "Label1";
}

void TestShellFlow::continueToMain()
{
    QFETCH(QString, control);
    Shell shell;
    shell.start();
    // QPointers are taken before the click because the windows and the clock are deleted by it; a
    // null QPointer afterwards proves the deletion.
    QPointer<FrmSplash> splash = shell.splash();
    QPointer<Plein> plein = shell.plein();
    QPointer<QTimer> clock = plein->findChild<QTimer *>(QStringLiteral("Timer1"));

    ShowRecorder recorder;
    qApp->installEventFilter(&recorder);
    // Both rows must lead to the same result: the main window alone, with no message.
    QTest::mouseClick(splash->findChild<QWidget *>(control), Qt::LeftButton);
    qApp->removeEventFilter(&recorder);
    flushDeletes();

    QCOMPARE(recorder.shown, QStringList{"depart"});
    QCOMPARE(visibleWindows(), QStringList{"depart"});
    QVERIFY(shell.depart());
    // Neither window exists any more, and the clock went with the background.
    QVERIFY(!splash);
    QVERIFY(!plein);
    QVERIFY(!clock);
    QVERIFY(!shell.splash());
    QVERIFY(!shell.plein());
    QVERIFY(m_messages.isEmpty());
}

void TestShellFlow::clickElsewhereOnSplash()
{
    Shell shell;
    shell.start();
    // Clicks near the top-left corner of each of these children and of the splash itself; none of
    // them may continue.
    for (const char *name : {"imgLogo", "lblVersion", "lblWarning", "lblCompany", "Frame1"})
        QTest::mouseClick(shell.splash()->findChild<QWidget *>(QLatin1String(name)), Qt::LeftButton, {},
                          QPoint(2, 2));
    QTest::mouseClick(shell.splash(), Qt::LeftButton, {}, QPoint(1, 1));
    flushDeletes();
    QCOMPARE(visibleWindows(), (QStringList{"frmSplash", "plein"}));
    QVERIFY(!shell.depart());
}

void TestShellFlow::backgroundClickBringsSplashForward()
{
    Shell shell;
    shell.start();
    // The background is made active first, so a later active splash shows the click moved focus.
    shell.plein()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shell.plein()));
    QTest::mouseClick(shell.plein()->findChild<QWidget *>(QStringLiteral("Image2")), Qt::LeftButton, {},
                      QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowActive(shell.splash()));
    QCOMPARE(visibleWindows(), (QStringList{"frmSplash", "plein"}));
}

void TestShellFlow::splashClosedByWindowManager()
{
    Shell shell;
    QSignalSpy finished(&shell, &Shell::finished);
    shell.start();
    // close() stands in for the window manager closing the splash.
    shell.splash()->close();
    flushDeletes();
    QCoreApplication::processEvents();
    // Closing the splash ends the run: finished is emitted once and nothing stays visible.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(visibleWindows(), QStringList());
}

void TestShellFlow::editorOpensAndLeaves()
{
    Shell shell;
    shell.start();
    continueNow(shell);
    Depart *depart = shell.depart();

    emit depart->editorRequested();
    flushDeletes();
    // The background window comes back with the editor, and the main window is hidden meanwhile.
    QCOMPARE(visibleWindows(), (QStringList{"basedist", "plein"}));
    QVERIFY(shell.editor());
    QVERIFY(!depart->isVisible());

    QPointer<Plein> plein = shell.plein();
    // Leaving the editor deletes the background window again and shows the same main window.
    emit shell.editor()->left();
    flushDeletes();
    QCOMPARE(visibleWindows(), QStringList{"depart"});
    QVERIFY(!shell.editor());
    QVERIFY(!plein);
    // The main window was hidden, not closed: it is the same window.
    QCOMPARE(shell.depart(), depart);
    QVERIFY(m_messages.isEmpty());
}

void TestShellFlow::editorOpenedTwiceIsFresh()
{
    Shell shell;
    shell.start();
    continueNow(shell);

    emit shell.depart()->editorRequested();
    QPointer<Basedist> first = shell.editor();
    // A dynamic property marks each object; a later window without it must be a new object, not
    // the old one reused.
    first->setProperty("seen", true);
    QPointer<Plein> firstPlein = shell.plein();
    firstPlein->setProperty("seen", true);
    emit first->left();
    flushDeletes();
    QVERIFY(!first);

    emit shell.depart()->editorRequested();
    flushDeletes();
    QVERIFY(shell.editor());
    QVERIFY(!shell.editor()->property("seen").isValid());
    QVERIFY(!shell.plein()->property("seen").isValid());
    // A fresh background window: its clock starts again, its panel is empty.
    QCOMPARE(shell.plein()->clockPanelText(), QString());
    QCOMPARE(visibleWindows(), (QStringList{"basedist", "plein"}));
    // Leaves the editor so the main window is shown again before the shell goes.
    emit shell.editor()->left();
}

void TestShellFlow::editorThatCannotReadStaysShut()
{
    Shell shell;
    shell.start();
    continueNow(shell);
    // A folder in the place of the file: it exists but cannot be read.
    QFile::remove(QStringLiteral("distgen"));
    QVERIFY(QDir().mkdir(QStringLiteral("distgen")));

    emit shell.depart()->editorRequested();
    flushDeletes();
    // Exactly one message is given and no editor or background window is left.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!m_messages.first().isEmpty());
    QCOMPARE(visibleWindows(), QStringList{"depart"});
    QVERIFY(!shell.editor());
    QVERIFY(!shell.plein());
}

void TestShellFlow::unusableFolderOpensNoFileWindow_data()
{
    QTest::addColumn<bool>("club");
    QTest::newRow("club") << true;
    QTest::newRow("release points' editor") << false;
}

// A folder the command line chose but that cannot be used: the windows that
// need a file in it say why and do not open.
void TestShellFlow::unusableFolderOpensNoFileWindow()
{
    QFETCH(bool, club);
    const QString problem = QStringLiteral("Le dossier « /nulle/part » n’existe pas.");
    Shell shell;
    // The third start option carries the problem with the folder; the first message appears on
    // continuing past the splash.
    shell.setStartOptions({QString(), std::nullopt, problem});
    shell.start();
    continueNow(shell);
    QCOMPARE(m_messages, QStringList{problem});

    if (club)
        emit shell.depart()->clubRequested();
    else
        emit shell.depart()->editorRequested();
    flushDeletes();
    // The request repeats the same message and opens nothing; no club database file is created.
    QCOMPARE(m_messages, (QStringList{problem, problem}));
    QCOMPARE(visibleWindows(), QStringList{"depart"});
    QVERIFY(!shell.editor());
    QVERIFY(!QFile::exists(QStringLiteral("club.sqlite")));
}

void TestShellFlow::backgroundClickBringsEditorForward()
{
    Shell shell;
    shell.start();
    continueNow(shell);
    emit shell.depart()->editorRequested();
    shell.plein()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shell.plein()));
    // A click on the background picture must bring the editor, not the background, forward.
    QTest::mouseClick(shell.plein()->findChild<QWidget *>(QStringLiteral("Image2")), Qt::LeftButton, {},
                      QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowActive(shell.editor()));
    emit shell.editor()->left();
}

void TestShellFlow::editorClosedByWindowManager()
{
    Shell shell;
    shell.start();
    continueNow(shell);
    emit shell.depart()->editorRequested();
    // Closed without its "Quitter": the main window must come back.
    shell.editor()->close();
    flushDeletes();
    QCoreApplication::processEvents();
    QCOMPARE(visibleWindows(), QStringList{"depart"});
    QVERIFY(!shell.plein());
}

void TestShellFlow::aboutBox()
{
    Shell shell;
    shell.start();
    continueNow(shell);

    emit shell.depart()->aboutRequested();
    QPointer<FrmAbout> about = shell.about();
    QVERIFY(about);
    QCOMPARE(visibleWindows(), (QStringList{"depart", "frmAbout"}));
    // The main window is not blocked.
    QVERIFY(!about->isModal());
    QVERIFY(!QApplication::activeModalWidget());

    // A second "?" brings the open box forward rather than opening another.
    shell.depart()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shell.depart()));
    emit shell.depart()->aboutRequested();
    QCOMPARE(shell.about(), about.data());
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The About box is a child of the main window, so findChildren proves only one exists.
    QCOMPARE(shell.depart()->findChildren<FrmAbout *>().size(), 1);

    // Esc closes it; the next "?" opens a new one.
    QTest::keyClick(about, Qt::Key_Escape);
    flushDeletes();
    QVERIFY(!about);
    QVERIFY(!shell.about());
    emit shell.depart()->aboutRequested();
    QVERIFY(shell.about());
    QCOMPARE(visibleWindows(), (QStringList{"depart", "frmAbout"}));
}

void TestShellFlow::aboutClosesSplashAndBackground()
{
    Shell shell;
    shell.start();
    // openAbout is called while the splash is still up; it removes both the splash and the
    // background.
    shell.openAbout();
    flushDeletes();
    QCOMPARE(visibleWindows(), QStringList{"frmAbout"});
    QVERIFY(!shell.splash());
    QVERIFY(!shell.plein());
    // Ends the run so no window is visible at cleanup.
    shell.quit();
}

void TestShellFlow::quit_data()
{
    QTest::addColumn<bool>("withAbout");
    QTest::newRow("main window alone") << false;
    QTest::newRow("About box open") << true;
}

void TestShellFlow::quit()
{
    QFETCH(bool, withAbout);
    Shell shell;
    QSignalSpy finished(&shell, &Shell::finished);
    shell.start();
    continueNow(shell);
    if (withAbout)
        emit shell.depart()->aboutRequested();

    emit shell.depart()->quitRequested();
    flushDeletes();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(visibleWindows(), QStringList());
    QVERIFY(!shell.about());
}

// "Carte des lieux…" opens the map on the main window's loft, and the map
// follows when the main window shows another loft.
void TestShellFlow::mapFollowsTheMainWindow()
{
    // Declared outside the shell's scope so it can show the map was deleted with the run.
    QPointer<MapWindow> map;
    {
        Shell shell;
        shell.start();
        continueNow(shell);
        emit shell.depart()->mapRequested();
        const QList<MapWindow *> maps = shell.depart()->findChildren<MapWindow *>();
        QCOMPARE(maps.size(), 1);
        map = maps.constFirst();
        QVERIFY(map->isVisible());
        const raceday::Loft shown = shell.depart()->currentLoft();
        QCOMPARE(map->scene().loft().lat, shown.lat);
        QCOMPARE(map->scene().loft().est, shown.est);

        // Changing the main window's loft must move the map's loft to the same coordinates.
        shell.depart()->setLoft(raceday::Loft{503000, 30500, 0});
        QCOMPARE(map->scene().loft().lat, 503000.0);
        QCOMPARE(map->scene().loft().est, 30500.0);
        emit shell.depart()->quitRequested();
        flushDeletes();
    }
    // The map goes with the windows of the run.
    QVERIFY(!map);
}

// "Carte du concours…" in the club's window opens the chosen race's map;
// without a race chosen it says so and opens nothing.
void TestShellFlow::raceMapFromTheClubWindow()
{
    {
        // The database is filled and closed in its own scope before the shell opens the club's
        // window on the same distgen folder.
        race::RaceEntries race = fixtures::clubMapRace(QStringLiteral("Orléans vitesse"), 5);
        race.members.push_back(fixtures::memberAtSea());
        club::Database db;
        QVERIFY(db.open(club::databasePathFor(m_dir.filePath(QStringLiteral("distgen"))),
                        club::Database::Mode::Write));
        QVERIFY2(db.importRace(race), qPrintable(db.error()));
    }
    Shell shell;
    shell.start();
    continueNow(shell);
    emit shell.depart()->clubRequested();
    const QList<ClubWindow *> clubs = shell.depart()->findChildren<ClubWindow *>();
    QCOMPARE(clubs.size(), 1);
    ClubWindow *club = clubs.constFirst();
    auto *button = club->findChild<QPushButton *>(QStringLiteral("raceMap"));
    QVERIFY(button);
    auto *races = club->findChild<QListWidget *>(QStringLiteral("raceList"));

    // Row -1 clears the choice: the button must then open no map and show a text in raceMessage.
    races->setCurrentRow(-1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shell.depart()->findChildren<MapWindow *>().size(), 0);
    QVERIFY(!club->findChild<QLabel *>(QStringLiteral("raceMessage"))->text().isEmpty());

    races->setCurrentRow(0);
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<MapWindow *> maps = shell.depart()->findChildren<MapWindow *>();
    QCOMPARE(maps.size(), 1);
    const MapWindow *map = maps.constFirst();
    QVERIFY(map->isVisible());
    QCOMPARE(map->windowTitle(), QStringLiteral("Carte du concours « Orléans vitesse »"));
    QVERIFY(map->scene().race());
    // The map holds six lofts while its check list shows a single top-level item.
    QCOMPARE(map->scene().race()->lofts.size(), 6);
    QCOMPARE(map->checkList()->topLevelItemCount(), 1);

    emit shell.depart()->quitRequested();
    flushDeletes();
}

QTEST_MAIN(TestShellFlow)
#include "tst_shellflow.moc"
