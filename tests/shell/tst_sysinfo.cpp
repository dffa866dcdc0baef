// The registry reader and the start of the system-information tool.
#include "fakes.h"

#include "registry.h"
#include "sysinfo.h"
#include "toolkit.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace registry;

namespace {
// Its value "PATH" names the tool itself and is read first.
const QString kPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// Its value "MSINFO" names a folder, in which MSINFO32.EXE is looked for; read only when the first
// key gave nothing.
const QString kLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
// Used only by the getKeyValue tests.
const QString kTestKey = QStringLiteral("SOFTWARE\\Pelvaro\\Test");
} // namespace

// Covers GetKeyValue against a fake and the real registry, the order in which StartSysInfo tries
// its sources, and the real launcher on temporary files.
class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    // Never the developer's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Empties m_messages and captures toolkit messages into it for the test that follows.
    void init();
    void cleanup();

    void getKeyValue_data();
    void getKeyValue();
    void getKeyValueMissingKey();
    void systemRegistryFindsNothing();

    void startSysInfo_data();
    void startSysInfo();

    void realLauncher();

private:
    // Messages the code would have shown, in order.
    QStringList m_messages;
};

void TestSysInfo::init()
{
    m_messages.clear();
    toolkit::setMessageSink([this](const QString &text) { m_messages.append(text); });
}

void TestSysInfo::cleanup()
{
    toolkit::setMessageSink({});
}

// Output always starts as "avant", so each row can tell an emptied output from one left alone.
void TestSysInfo::getKeyValue_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("output");

    const QString before = QStringLiteral("avant");
    // An absent value returns false and empties the output.
    QTest::newRow("missing value empties the output")
        << false << REG_SZ << QByteArray() << false << QString();
    // The explicit length 16 keeps the trailing code 0 in the array; built from the literal alone,
    // the array would stop before it.
    QTest::newRow("text ending with code 0 loses it")
        << true << REG_SZ << QByteArray("C:\\msinfo32.exe\0", 16) << true
        << QStringLiteral("C:\\msinfo32.exe");
    QTest::newRow("text without code 0 is taken whole")
        << true << REG_SZ << QByteArray("abc") << true << QStringLiteral("abc");
    // Only one trailing code 0 goes: "ab\0\0" gives the three characters "ab\0".
    QTest::newRow("only the last character is dropped")
        << true << REG_SZ << QByteArray("ab\0\0", 4) << true << QString::fromLatin1("ab\0", 3);
    QTest::newRow("a lone code 0 is an empty text")
        << true << REG_SZ << QByteArray(1, '\0') << true << QString();
    QTest::newRow("an empty value is an empty text") << true << REG_SZ << QByteArray() << true << QString();
    // 1024 bytes is the whole buffer: without code 0 all of them are kept; at 1025 (row below) the
    // value does not fit and counts as not found.
    QTest::newRow("1024 bytes without code 0 fill the buffer exactly")
        << true << REG_SZ << QByteArray(1024, 'x') << true << QString(1024, QLatin1Char('x'));
    QTest::newRow("1024 bytes ending with code 0")
        << true << REG_SZ << QByteArray(1023, 'y') + QByteArray(1, '\0') << true
        << QString(1023, QLatin1Char('y'));
    QTest::newRow("1025 bytes do not fit: not found")
        << true << REG_SZ << QByteArray(1025, 'z') << false << QString();
    // The byte 0xE8 is read as Latin-1 and becomes "è".
    QTest::newRow("ANSI text is read as Latin-1")
        << true << REG_SZ << QByteArray("Syst\xe8me\0", 8) << true << QStringLiteral("Syst\u00e8me");
    // Types other than REG_SZ are found (true) but leave the output at "avant".
    QTest::newRow("a number leaves the output as it was")
        << true << REG_DWORD << QByteArray("\x01\x00\x00\x00", 4) << true << before;
    QTest::newRow("an expandable text leaves the output as it was")
        << true << REG_EXPAND_SZ << QByteArray("%SystemRoot%\0", 13) << true << before;
    QTest::newRow("binary data leaves the output as it was")
        << true << REG_BINARY << QByteArray("\xff\xfe", 2) << true << before;
}

void TestSysInfo::getKeyValue()
{
    QFETCH(bool, present);
    QFETCH(quint32, type);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(QString, output);

    FakeRegistry reg;
    // A second value in the same key, so the lookup must go by name.
    reg.setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Other"), REG_SZ, "x");
    if (present)
        reg.setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Value"), type, bytes);

    QString value = QStringLiteral("avant");
    QCOMPARE(GetKeyValue(reg, HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Value"), value), found);
    QCOMPARE(value, output);
    QCOMPARE(reg.openKeyCount(), 0); // the key is closed on every path
}

void TestSysInfo::getKeyValueMissingKey()
{
    FakeRegistry reg;
    // Same path and name, but stored under another root.
    reg.setText(HKEY_CURRENT_USER, kTestKey, QStringLiteral("Value"), QStringLiteral("ailleurs"));
    QString value = QStringLiteral("avant");
    // The same path under another root is another key.
    QVERIFY(!GetKeyValue(reg, HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Value"), value));
    // A missing key also empties the output.
    QCOMPARE(value, QString());
    QCOMPARE(reg.openKeyCount(), 0);
}

// The real registry reader is expected to find no such key on the machine running the tests.
void TestSysInfo::systemRegistryFindsNothing()
{
    QString value = QStringLiteral("avant");
    QVERIFY(!GetKeyValue(systemRegistry(), HKEY_LOCAL_MACHINE, kPathKey, QStringLiteral("PATH"), value));
    QCOMPARE(value, QString());
}

// Order traced by the rows: the PATH value, if any, is started and nothing else is tried; else
// MSINFO32.EXE in the MSINFO folder if that file exists; else the first available program of the
// code's own preference list. A message comes when nothing can be started or the start fails.
void TestSysInfo::startSysInfo_data()
{
    QTest::addColumn<QString>("pathValue");     // empty: absent
    QTest::addColumn<QString>("locationValue"); // empty: absent
    QTest::addColumn<bool>("msinfo32Exists");
    QTest::addColumn<QStringList>("installed"); // programs on the search path
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("keysRead");
    QTest::addColumn<bool>("message");

    const QString tool = QStringLiteral("C:\\PROGRA~1\\COMMON~1\\MICROS~1\\MSInfo\\msinfo32.exe");
    const QString folder = QStringLiteral("C:\\PROGRA~1\\COMMON~1\\MICROS~1\\MSInfo");
    // QDir::separator() is '/' on Linux, so the expected path joins the backslash folder and the
    // file name with '/', as the code must do.
    const QString folderTool = folder + QDir::separator() + QStringLiteral("MSINFO32.EXE");
    const QStringList none;
    const QStringList both{kPathKey, kLocationKey};

    QTest::newRow("first value: started, second key not read")
        << tool << folder << true << QStringList{"hardinfo"} << true << QStringList{tool}
        << QStringList{kPathKey} << false;
    // A failed start of the first value gives a message without trying the second key or the
    // installed programs.
    QTest::newRow("first value that fails to start: message, nothing else tried")
        << tool << folder << true << QStringList{"hardinfo"} << false << QStringList{tool}
        << QStringList{kPathKey} << true;
    // Both keys were read: the first had no value, the second led to the file.
    QTest::newRow("second value with MSINFO32.EXE in its folder")
        << QString() << folder << true << none << true << QStringList{folderTool} << both << false;
    // The folder is known but the file is absent and no program is installed: nothing starts and a
    // message comes.
    QTest::newRow("second value without the file, nothing installed: message")
        << QString() << folder << false << none << true << none << both << true;
    QTest::newRow("second value without the file, a desktop tool installed")
        << QString() << folder << false << QStringList{"gnome-system-monitor"} << true
        << QStringList{"/usr/bin/gnome-system-monitor"} << both << false;
    QTest::newRow("no registry, hardinfo installed")
        << QString() << QString() << false << QStringList{"hardinfo"} << true
        << QStringList{"/usr/bin/hardinfo"} << both << false;
    // Both names are installed, yet the second is started: the code's preference order decides,
    // not the order given here.
    QTest::newRow("no registry, the first of the list is preferred")
        << QString() << QString() << false << QStringList{"ksysguard", "gnome-system-monitor"} << true
        << QStringList{"/usr/bin/gnome-system-monitor"} << both << false;
    QTest::newRow("no registry, desktop tool fails to start: message")
        << QString() << QString() << false << QStringList{"hardinfo"} << false
        << QStringList{"/usr/bin/hardinfo"} << both << true;
    QTest::newRow("no registry, nothing installed: message")
        << QString() << QString() << false << none << true << none << both << true;
}

void TestSysInfo::startSysInfo()
{
    QFETCH(QString, pathValue);
    QFETCH(QString, locationValue);
    QFETCH(bool, msinfo32Exists);
    QFETCH(QStringList, installed);
    QFETCH(bool, startSucceeds);
    QFETCH(QStringList, started);
    QFETCH(QStringList, keysRead);
    QFETCH(bool, message);

    FakeRegistry reg;
    // An empty string in the data means the value is not written at all.
    if (!pathValue.isEmpty())
        reg.setText(HKEY_LOCAL_MACHINE, kPathKey, QStringLiteral("PATH"), pathValue);
    if (!locationValue.isEmpty())
        reg.setText(HKEY_LOCAL_MACHINE, kLocationKey, QStringLiteral("MSINFO"), locationValue);
    FakeLauncher launcher;
    launcher.startSucceeds = startSucceeds;
    // The file is registered under the same folder + separator + name form that the second row
    // expects to start.
    if (msinfo32Exists)
        launcher.files.insert(locationValue + QDir::separator() + QStringLiteral("MSINFO32.EXE"));
    for (const QString &name : installed)
        launcher.installed.insert(name, QStringLiteral("/usr/bin/") + name);

    // No parent window is given.
    StartSysInfo(nullptr, reg, launcher);

    QCOMPARE(launcher.started, started);
    // openedPaths lists keys in the order opened, so it also proves the second key is skipped
    // after a successful first one.
    QCOMPARE(reg.openedPaths, keysRead);
    QCOMPARE(reg.openKeyCount(), 0);
    if (message)
        QCOMPARE(m_messages,
                 QStringList{"Les informations syst\u00e8me ne sont pas disponibles actuellement"});
    else
        QCOMPARE(m_messages, QStringList());
}

// Runs the real launcher: a regular file exists, a folder or missing path does not, starting an
// empty or missing program fails, and an unknown program name is not found.
void TestSysInfo::realLauncher()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("MSINFO32.EXE"));
    QFile out(file);
    // An empty file is enough: only its existence is checked.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();

    SysInfoLauncher &launcher = systemLauncher();
    QVERIFY(launcher.fileExists(file));
    QVERIFY(!launcher.fileExists(dir.path())); // a folder is no program
    QVERIFY(!launcher.fileExists(dir.filePath(QStringLiteral("absent"))));
    QVERIFY(!launcher.startDetached(QString()));
    QVERIFY(!launcher.startDetached(dir.filePath(QStringLiteral("absent"))));
    QVERIFY(launcher.findExecutable(QStringLiteral("pelvaro-no-such-program")).isEmpty());
}

QTEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
