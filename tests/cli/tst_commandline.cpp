// The command line as a whole: help, version, the file it uses, bad uses.
#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    cli::Invocation invocation;
    QString out;
    QString err;
};

Run runWith(const QStringList &arguments)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.invocation = cli::run(QStringList{QStringLiteral("pelvaro")} + arguments, cli::Streams{out, err});
    out.flush();
    err.flush();
    return r;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noOptionStartsTheWindows();
    void version();
    void helpIsFrenchAndNamesTheFile();
    void badUses_data();
    void badUses();
    void loftOptionsForTheWindows_data();
    void loftOptionsForTheWindows();
    void folderOption();
    void userFolderOption();
    void unusableFolder();
};

void TestCommandLine::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestCommandLine::noOptionStartsTheWindows()
{
    const Run r = runWith({});
    QVERIFY(r.invocation.startWindows);
    QCOMPARE(r.invocation.distgenPath, QDir::current().filePath(QStringLiteral("distgen")));
    QVERIFY(!r.invocation.startLoft);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString());
}

void TestCommandLine::version()
{
    const Run r = runWith({QStringLiteral("--version")});
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 0);
    QCOMPARE(r.out, QStringLiteral("Pelvaro 2004.0.0\n"));
}

void TestCommandLine::helpIsFrenchAndNamesTheFile()
{
    QTemporaryDir dir;
    const Run r = runWith({QStringLiteral("--help"), QStringLiteral("--dossier"), dir.path()});
    QCOMPARE(r.invocation.status, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Utilisation : pelvaro [options]\n")));
    QVERIFY(r.out.contains(QStringLiteral("Options :\n")));
    QVERIFY(r.out.contains(QStringLiteral("Affiche cette aide.")));
    QVERIFY(r.out.contains(QStringLiteral("Fichier des lieux de lâcher utilisé : ")
                           + QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("distgen")))));
    // Nothing of Qt's English help is left.
    for (const char *english : {"Usage", "Displays", "Options:", "help information"})
        QVERIFY2(!r.out.contains(QLatin1String(english)), english);
}

void TestCommandLine::badUses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--vite")}
                                    << QStringLiteral("Option inconnue : vite.");
    QTest::newRow("stray argument") << QStringList{QStringLiteral("distgen")}
                                    << QStringLiteral("Argument inattendu : distgen");
    QTest::newRow("latitude without longitude")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("485000")}
        << QStringLiteral("--latitude demande aussi --est ou --ouest.");
    QTest::newRow("longitude without latitude")
        << QStringList{QStringLiteral("--est"), QStringLiteral("22011")}
        << QStringLiteral("Une longitude demande aussi --latitude.");
    QTest::newRow("east and west")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("485000"), QStringLiteral("--est"),
                       QStringLiteral("1"), QStringLiteral("--ouest"), QStringLiteral("1")}
        << QStringLiteral("--est et --ouest ne peuvent pas être donnés ensemble.");
    QTest::newRow("two folders")
        << QStringList{QStringLiteral("--dossier"), QStringLiteral("/tmp"), QStringLiteral("--dossier-utilisateur")}
        << QStringLiteral("--dossier et --dossier-utilisateur ne peuvent pas être donnés ensemble.");
    QTest::newRow("two commands")
        << QStringList{QStringLiteral("--vitesse"), QStringLiteral("--carnet")}
        << QStringLiteral("--vitesse et --carnet ne peuvent pas être demandés ensemble.");
    QTest::newRow("missing value") << QStringList{QStringLiteral("--dossier")} << QString();
    QTest::newRow("latitude twice")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("485000"), QStringLiteral("--latitude"),
                       QStringLiteral("485000"), QStringLiteral("--est"), QStringLiteral("1")}
        << QStringLiteral("--latitude ne peut être donné qu’une fois.");
    QTest::newRow("unreadable latitude")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("48x"), QStringLiteral("--est"), QStringLiteral("1")}
        << QString();
    QTest::newRow("latitude minutes of 60")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("486000"), QStringLiteral("--est"), QStringLiteral("1")}
        << QString();
}

void TestCommandLine::badUses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Run r = runWith(arguments);
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 2);
    QCOMPARE(r.out, QString());
    QVERIFY(r.err.endsWith(QStringLiteral("Tapez « pelvaro --help » pour l’aide.\n")));
    if (!firstLine.isEmpty())
        QCOMPARE(r.err.section(u'\n', 0, 0), firstLine);
    else
        QVERIFY(r.err.count(u'\n') >= 2);
}

void TestCommandLine::loftOptionsForTheWindows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::newRow("east, comma") << QStringList{QStringLiteral("--latitude"), QStringLiteral("501020,5"),
                                                QStringLiteral("--est"), QStringLiteral("031500")}
                                 << 501020.5 << 31500.0 << 0.0;
    QTest::newRow("west, point, blanks") << QStringList{QStringLiteral("--latitude"), QStringLiteral(" 471300.25 "),
                                                        QStringLiteral("--ouest"), QStringLiteral("13300.01")}
                                         << 471300.25 << 0.0 << 13300.01;
}

void TestCommandLine::loftOptionsForTheWindows()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    const Run r = runWith(arguments);
    QVERIFY(r.invocation.startWindows);
    QVERIFY(r.invocation.startLoft);
    QCOMPARE(r.invocation.startLoft->lat, lat);
    QCOMPARE(r.invocation.startLoft->est, est);
    QCOMPARE(r.invocation.startLoft->ouest, ouest);
}

void TestCommandLine::folderOption()
{
    QTemporaryDir dir;
    // An existing folder: the windows use its file.
    const Run existing = runWith({QStringLiteral("--dossier"), dir.path()});
    QVERIFY(existing.invocation.startWindows);
    QCOMPARE(existing.invocation.distgenPath, QDir(dir.path()).filePath(QStringLiteral("distgen")));
    QCOMPARE(existing.invocation.folderProblem, QString());
    QVERIFY(!QFile::exists(existing.invocation.distgenPath));   // the windows decide on the file

    // A folder that does not exist is refused before any window, and never made.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("nouveau/dossier"));
    const Run r = runWith({QStringLiteral("--dossier"), folder});
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("Le dossier %1 n’existe pas : rien n’a été fait, et il n’est pas créé.\n").arg(folder));
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("nouveau"))));
}

void TestCommandLine::userFolderOption()
{
    const Run r = runWith({QStringLiteral("--dossier-utilisateur")});
    QVERIFY(r.invocation.startWindows);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/Pelvaro/distgen");
    QCOMPARE(r.invocation.distgenPath, expected);
    QVERIFY(r.invocation.distgenPath.endsWith(QStringLiteral("/Pelvaro/distgen")));
    QVERIFY(!r.invocation.distgenPath.contains(QStringLiteral("Pelvaro/Pelvaro")));
}

void TestCommandLine::unusableFolder()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("un-fichier"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // Windows and commands alike: refused with a French message, nothing written.
    for (const QStringList &command : {QStringList{}, QStringList{QStringLiteral("--carnet")}}) {
        const Run r = runWith(command + QStringList{QStringLiteral("--dossier"), file});
        QVERIFY(!r.invocation.startWindows);
        QCOMPARE(r.invocation.status, 1);
        QCOMPARE(r.err, QStringLiteral("%1 n’est pas un dossier : rien n’a été fait.\n").arg(file));
        QCOMPARE(r.out, QString());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("un-fichier")});
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
