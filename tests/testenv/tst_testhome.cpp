// Every test runs in a home folder of its own, emptied before every run: what
// one test keeps in the user's settings (a kept loft) or folders never
// reaches another test, nor a later run of the same one.
#include "keptloft.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// This test's own home, as its environment gives it.
QString ownHome()
{
    return QDir::cleanPath(qEnvironmentVariable("PELVARO_TEST_HOME"));
}

bool isInside(const QString &path, const QString &folder)
{
    return QDir::cleanPath(path).startsWith(folder + u'/');
}

// Runs this program again on one test function, in Qt's test mode or not
// (`mode`: "test mode" or "normal"), as a new run of the test or as a program
// the test starts; true when it passed.
bool runSelf(const QString &function, const QString &mode, bool newRun, QString *output)
{
    QProcess self;
    self.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELVARO_TEST_CHILD"), mode);
    // A new run of the test has its home emptied; a program the test starts
    // shares the test's home as it is.
    if (newRun)
        environment.remove(QStringLiteral("PELVARO_TEST_HOME_EMPTIED"));
    self.setProcessEnvironment(environment);
    self.start(QCoreApplication::applicationFilePath(), {function});
    const bool done = self.waitForFinished(-1);
    *output = QString::fromLocal8Bit(self.readAll());
    return done && self.exitStatus() == QProcess::NormalExit && self.exitCode() == 0;
}

// In a child run: sets Qt's test mode as the parent asked, before any setting
// is read. False when not run as a child.
bool startChild()
{
    const QString mode = qEnvironmentVariable("PELVARO_TEST_CHILD");
    QStandardPaths::setTestModeEnabled(mode == QStringLiteral("test mode"));
    return !mode.isEmpty();
}

} // namespace

class TestTestHome : public QObject {
    Q_OBJECT
private slots:
    void homeIsTheTestsOwn();
    void userFoldersInsideHome_data();
    void userFoldersInsideHome();
    void keptLoftInsideHome();
    void keptLoftGoneAtNextRun_data();
    void keptLoftGoneAtNextRun();

    // Run only as a child of keptLoftGoneAtNextRun.
    void childKeepsALoft();
    void childFindsTheLoft();
    void childFindsNoLoft();
};

void TestTestHome::homeIsTheTestsOwn()
{
    const QString home = ownHome();
    QVERIFY2(!home.isEmpty(), "PELVARO_TEST_HOME is not set");
    // Named after the test, so that two tests never share it.
    QCOMPARE(QFileInfo(home).fileName(), QStringLiteral("tst_testhome"));
    QCOMPARE(QFileInfo(home).dir().dirName(), QStringLiteral("test-homes"));
    QCOMPARE(QDir::cleanPath(QDir::homePath()), home);
}

void TestTestHome::userFoldersInsideHome_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QStandardPaths::StandardLocation>("location");
    for (const bool testMode : {false, true}) {
        const char *mode = testMode ? "test mode" : "normal";
        QTest::addRow("%s, configuration", mode) << testMode << QStandardPaths::GenericConfigLocation;
        QTest::addRow("%s, application configuration", mode) << testMode << QStandardPaths::AppConfigLocation;
        QTest::addRow("%s, application data", mode) << testMode << QStandardPaths::AppDataLocation;
        QTest::addRow("%s, cache", mode) << testMode << QStandardPaths::CacheLocation;
    }
}

void TestTestHome::userFoldersInsideHome()
{
    QFETCH(bool, testMode);
    QFETCH(QStandardPaths::StandardLocation, location);
    QStandardPaths::setTestModeEnabled(testMode);
    const QString path = QStandardPaths::writableLocation(location);
    QStandardPaths::setTestModeEnabled(false);
    QVERIFY2(isInside(path, ownHome()), qPrintable(path));
}

void TestTestHome::keptLoftInsideHome()
{
    const QString path = keptloft::settingsPath();
    QVERIFY2(isInside(path, ownHome()), qPrintable(path));
}

void TestTestHome::keptLoftGoneAtNextRun_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("normal") << QStringLiteral("normal");
    QTest::newRow("test mode") << QStringLiteral("test mode");
}

void TestTestHome::keptLoftGoneAtNextRun()
{
    // This run emptied its home once; a program it starts shares it.
    QCOMPARE(qEnvironmentVariable("PELVARO_TEST_HOME_EMPTIED"), QStringLiteral("1"));
    QFETCH(QString, mode);
    QString output;
    QVERIFY2(runSelf(QStringLiteral("childKeepsALoft"), mode, true, &output), qPrintable(output));
    // A program the test starts sees what the test keeps.
    QVERIFY2(runSelf(QStringLiteral("childFindsTheLoft"), mode, false, &output), qPrintable(output));
    // The next run of a test starts from an empty home: the loft kept above is gone.
    QVERIFY2(runSelf(QStringLiteral("childFindsNoLoft"), mode, true, &output), qPrintable(output));
}

void TestTestHome::childKeepsALoft()
{
    if (!startChild())
        QSKIP("run by keptLoftGoneAtNextRun");
    const keptloft::SideLoft loft{raceday::Loft{660000, 22011, 0}, false};
    QCOMPARE(keptloft::keep(loft), QString());
    QVERIFY(QFile::exists(keptloft::settingsPath()));
    QVERIFY2(isInside(keptloft::settingsPath(), ownHome()), qPrintable(keptloft::settingsPath()));
    QCOMPARE(keptloft::readKept().status, keptloft::KeptReading::Kept);
}

void TestTestHome::childFindsTheLoft()
{
    if (!startChild())
        QSKIP("run by keptLoftGoneAtNextRun");
    const keptloft::KeptReading kept = keptloft::readKept();
    QCOMPARE(kept.status, keptloft::KeptReading::Kept);
    QCOMPARE(kept.loft.loft.lat, 660000.0);
}

void TestTestHome::childFindsNoLoft()
{
    if (!startChild())
        QSKIP("run by keptLoftGoneAtNextRun");
    QVERIFY2(!QFile::exists(keptloft::settingsPath()), qPrintable(keptloft::settingsPath()));
    QCOMPARE(keptloft::readKept().status, keptloft::KeptReading::None);
    // Nothing but the folder's marker is left from the run before.
    QCOMPARE(QDir(ownHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".pelvaro-test-home")});
}

QTEST_GUILESS_MAIN(TestTestHome)
#include "tst_testhome.moc"
