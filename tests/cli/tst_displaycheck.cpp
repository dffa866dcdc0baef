// Starting the windows with no display reachable: a French message and
// status 1, never Qt's abort. The check itself on a table of environments,
// then the program run with no display at all.

#include "displaycheck.h"
#include "nonregularfiles.h"

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the environment that displayProblem sees during one row. environments() clears and refills
// it for each row.
QHash<QByteArray, QByteArray> g_environment;

// Replaces getenv for displayProblem. It returns the stored value, or nullptr when the name is
// unset. The pointer stays valid as long as g_environment is not changed, which holds during one
// displayProblem call.
const char *fakeGetenv(const char *name)
{
    const auto it = g_environment.constFind(QByteArray(name));
    return it == g_environment.constEnd() ? nullptr : it->constData();
}

// The exact text returned for an unreachable display. The program adds a newline when it prints
// it, as programWithoutDisplay_data shows.
const QString kNoDisplay =
    u"Aucun écran n’est accessible : les fenêtres de Pelvaro ne peuvent pas s’ouvrir. Lancez "
    "Pelvaro depuis une session graphique (variable DISPLAY ou WAYLAND_DISPLAY), ou employez "
    "une commande : pelvaro --help les décrit."_s;

} // namespace

class TestDisplayCheck : public QObject {
    Q_OBJECT
private slots:
    void environments_data();
    void environments();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
};

// The socket "s" is created in every row, so "absent" differs from a listening socket only by its
// name.
void TestDisplayCheck::environments_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value; "@" is a folder holding a listening socket "s"
    QTest::addColumn<bool>("reachable");
    QTest::newRow("nothing set") << QStringList{} << false;
    QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << false;
    QTest::newRow("local display with no server") << QStringList{"DISPLAY=:9731"} << false;
    QTest::newRow("malformed display") << QStringList{"DISPLAY=:zero"} << false;
    QTest::newRow("remote display, not checked") << QStringList{"DISPLAY=ailleurs:0"} << true;
    QTest::newRow("xcb asked, no DISPLAY") << QStringList{"QT_QPA_PLATFORM=xcb"} << false;
    QTest::newRow("offscreen needs no display") << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("minimal with options") << QStringList{"QT_QPA_PLATFORM=minimal:enable_fonts"} << true;
    QTest::newRow("wayland then xcb, neither")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:9731"} << false;
    QTest::newRow("wayland socket listening")
        << QStringList{"WAYLAND_DISPLAY=s", "XDG_RUNTIME_DIR=@"} << true;
    QTest::newRow("wayland socket absent")
        << QStringList{"WAYLAND_DISPLAY=absent", "XDG_RUNTIME_DIR=@"} << false;
    QTest::newRow("wayland asked, socket by path")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=@/s"} << true;
    QTest::newRow("wayland asked, none") << QStringList{"QT_QPA_PLATFORM=wayland"} << false;
}

// Each entry is split at its first '=', so "DISPLAY=" stores an empty value instead of leaving the
// name unset. A reachable row expects an empty problem string.
void TestDisplayCheck::environments()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, reachable);
    QTemporaryDir dir;
    QVERIFY(fixtures::makeSpecialFile(u"socket"_s, dir.filePath(u"s"_s)));
    g_environment.clear();
    for (QString v : variables) {
        v.replace(u'@', dir.path());
        const qsizetype eq = v.indexOf(u'=');
        g_environment.insert(v.left(eq).toUtf8(), v.mid(eq + 1).toUtf8());
    }
    const QString problem = QString::fromStdString(displayProblem(fakeGetenv));
    QCOMPARE(problem, reachable ? QString() : kNoDisplay);
}

// With no display, the windows row must print the message and exit with 1. An option without its
// command must still give the bad-use message and status 2, so the argument checks come before the
// display check.
void TestDisplayCheck::programWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("windows") << QStringList{} << 1 << kNoDisplay + u'\n';
    QTest::newRow("an option without its command")
        << QStringList{"--lieu", "ORLEANS"} << 2
        << u"L’option --lieu ne s’emploie qu’avec --vitesse ou --previsions.\nTapez « pelvaro --help » pour l’aide.\n"_s;
}

// Runs the real binary in a child process. Every display variable is removed, and the runtime,
// data and config folders point inside a temporary folder. A normal exit rules out an abort, and
// standard error must match the expected text exactly.
void TestDisplayCheck::programWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.path()); // no Wayland socket there
    env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(PELVARO_BINARY), arguments);
    QVERIFY(p.waitForFinished(60000)); // a bound, not a measure
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), message);
    QCOMPARE(p.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
