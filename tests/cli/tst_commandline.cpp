// The command line as a whole: help, version, the file it uses, bad uses.
#include "commandline.h"

#include "records.h"
#include "nonregularfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects what one call to cli::run produced: the returned invocation and everything written to
// standard output and standard error, so each test can check the decision and the messages
// together.
struct Run {
    cli::Invocation invocation;
    QString out;
    QString err;
};

// Prepends the program name as the first argument, because cli::run receives the whole command
// line as a parser would, and points both streams at the Run's strings. Flushing before returning
// is needed because QTextStream buffers, so out and err could still be incomplete when compared.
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

// Each slot drives cli::run through runWith and checks three things: whether the windows start,
// the exit status, and the exact French text on the two streams. Every slot ending in _data feeds
// rows to the slot of the same name.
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
    void optionsWithoutTheirCommand_data();
    void optionsWithoutTheirCommand();
    void parserErrorsInFrench_data();
    void parserErrorsInFrench();
    void statuses_data();
    void statuses();
    void specialFileForEveryCommand_data();
    void specialFileForEveryCommand();
    void readingCreatesNothing_data();
    void readingCreatesNothing();
};

namespace {

// Lists every entry of a folder, hidden and system ones included, but not . and .. themselves.
// Tests compare it before and after a run to prove that a command left no file, lock or partial
// output behind.
QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Ends standard error on every bad use with status 2. Tests build the expected error as the
// message, a newline, then this line.
const QString kHelpHintLine = QStringLiteral("Tapez « pelvaro --help » pour l’aide.\n");

} // namespace

// Test mode makes QStandardPaths return test locations, so --dossier-utilisateur resolves under
// them and not under the user's real data folder.
void TestCommandLine::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// With no argument, the windows start on distgen in the current folder, no loft position is
// passed, and nothing is printed.
void TestCommandLine::noOptionStartsTheWindows()
{
    const Run r = runWith({});
    QVERIFY(r.invocation.startWindows);
    QCOMPARE(r.invocation.distgenPath, QDir::current().filePath(QStringLiteral("distgen")));
    QVERIFY(!r.invocation.startLoft);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString());
}

// --version prints one line on standard output, returns status 0 and opens no window.
void TestCommandLine::version()
{
    const Run r = runWith({QStringLiteral("--version")});
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 0);
    QCOMPARE(r.out, QStringLiteral("Pelvaro 2004.0.0\n"));
}

// --help given with --dossier prints French help naming the release-point file that folder gives,
// shown with native separators. The loop below makes sure none of Qt's default English help
// wording is left.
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

// Each row gives the arguments and the expected first line of standard error. An empty firstLine
// means only the shape of the error is checked (see badUses).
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
    QTest::newRow("east and west") << QStringList{QStringLiteral("--latitude"), QStringLiteral("485000"),
                                                  QStringLiteral("--est"),      QStringLiteral("1"),
                                                  QStringLiteral("--ouest"),    QStringLiteral("1")}
                                   << QStringLiteral("--est et --ouest ne peuvent pas être donnés ensemble.");
    QTest::newRow("two folders")
        << QStringList{QStringLiteral("--dossier"), QStringLiteral("/tmp"),
                       QStringLiteral("--dossier-utilisateur")}
        << QStringLiteral("--dossier et --dossier-utilisateur ne peuvent pas être donnés ensemble.");
    QTest::newRow("two commands") << QStringList{QStringLiteral("--vitesse"), QStringLiteral("--carnet")}
                                  << QStringLiteral(
                                         "--vitesse et --carnet ne peuvent pas être demandés ensemble.");
    // The exact wording of the parser's errors is checked in parserErrorsInFrench; this row only
    // checks the status and the hint.
    QTest::newRow("missing value") << QStringList{QStringLiteral("--dossier")} << QString();
    QTest::newRow("latitude twice") << QStringList{QStringLiteral("--latitude"), QStringLiteral("485000"),
                                                   QStringLiteral("--latitude"), QStringLiteral("485000"),
                                                   QStringLiteral("--est"),      QStringLiteral("1")}
                                    << QStringLiteral("--latitude ne peut être donné qu’une fois.");
    // "48x" is not a number. In the next row, 486000 read as DDMMSS gives 48 degrees and 60
    // minutes, which the row expects to be refused. Neither row checks the message text.
    QTest::newRow("unreadable latitude") << QStringList{QStringLiteral("--latitude"), QStringLiteral("48x"),
                                                        QStringLiteral("--est"), QStringLiteral("1")}
                                         << QString();
    QTest::newRow("latitude minutes of 60")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("486000"), QStringLiteral("--est"),
                       QStringLiteral("1")}
        << QString();
}

// Every bad use gives status 2, nothing on standard output, no window, and ends with the help
// hint. With a known first line, section takes the text before the first newline and compares it.
// Otherwise at least two newlines prove that a message line comes before the hint line.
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

// Values are DDMMSS with an optional fractional part. The rows show that a comma or a point is
// accepted as decimal separator and that surrounding blanks are ignored. "031500" parses to 31500,
// and the side not given stays at 0.
void TestCommandLine::loftOptionsForTheWindows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::newRow("east, comma") << QStringList{QStringLiteral("--latitude"), QStringLiteral("501020,5"),
                                                QStringLiteral("--est"), QStringLiteral("031500")}
                                 << 501020.5 << 31500.0 << 0.0;
    QTest::newRow("west, point, blanks")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral(" 471300.25 "), QStringLiteral("--ouest"),
                       QStringLiteral("13300.01")}
        << 471300.25 << 0.0 << 13300.01;
}

// A valid loft position does not stop the windows: they still start, with the parsed values in
// startLoft. QCOMPARE compares doubles fuzzily, so 13300.01 matches its parse.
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

// An existing folder gives its own distgen, and the command line creates no file there. An absent
// folder gives status 1 and a French message naming it. Even its first missing level, "nouveau",
// must not appear, so nothing is created on the way.
void TestCommandLine::folderOption()
{
    QTemporaryDir dir;
    // An existing folder: the windows use its file.
    const Run existing = runWith({QStringLiteral("--dossier"), dir.path()});
    QVERIFY(existing.invocation.startWindows);
    QCOMPARE(existing.invocation.distgenPath, QDir(dir.path()).filePath(QStringLiteral("distgen")));
    QCOMPARE(existing.invocation.folderProblem, QString());
    QVERIFY(!QFile::exists(existing.invocation.distgenPath)); // the windows decide on the file

    // A folder that does not exist is refused before any window, and never made.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("nouveau/dossier"));
    const Run r = runWith({QStringLiteral("--dossier"), folder});
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err,
             QStringLiteral("Le dossier %1 n’existe pas : rien n’a été fait, et il n’est pas créé.\n")
                 .arg(folder));
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("nouveau"))));
}

// --dossier-utilisateur appends the application folder and distgen to the generic data location,
// which is in test mode because of initTestCase. The last check rejects a path where the
// application folder appears twice.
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

// A regular file given as --dossier is refused with status 1, both for the windows (no command)
// and for a command (--carnet). The final listing proves that only the test's own file is in the
// folder.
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

// An option that belongs to one command is refused with status 2 when that command is absent, even
// when another command is given (the last three rows). race holds the ending shared by the options
// that go with --vitesse or --previsions.
void TestCommandLine::optionsWithoutTheirCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString race = QStringLiteral("qu’avec --vitesse ou --previsions.");
    QTest::newRow("--lieu") << QStringList{"--lieu", "ORLEANS"} << "L’option --lieu ne s’emploie " + race;
    QTest::newRow("--neutralisation")
        << QStringList{"--neutralisation", "paris"} << "L’option --neutralisation ne s’emploie " + race;
    QTest::newRow("--lacher") << QStringList{"--lacher", "24/07/2027 07:15:00"}
                              << "L’option --lacher ne s’emploie " + race;
    QTest::newRow("--constat") << QStringList{"--constat", "24/07/2027 07:15:00"}
                               << QStringLiteral("L’option --constat ne s’emploie qu’avec --vitesse.");
    QTest::newRow("--vitesses") << QStringList{"--vitesses", "800-1800/50"}
                                << QStringLiteral("L’option --vitesses ne s’emploie qu’avec --previsions.");
    QTest::newRow("--tri") << QStringList{"--tri", "nom"}
                           << QStringLiteral("L’option --tri ne s’emploie qu’avec --carnet.");
    QTest::newRow("--appliquer") << QStringList{"--appliquer"}
                                 << QStringLiteral("L’option --appliquer ne s’emploie qu’avec --importer.");
    QTest::newRow("--couper") << QStringList{"--couper"}
                              << QStringLiteral("L’option --couper ne s’emploie qu’avec --importer.");
    QTest::newRow("--lieu with another command")
        << QStringList{"--carnet", "--lieu", "ORLEANS"} << "L’option --lieu ne s’emploie " + race;
    QTest::newRow("--appliquer with the export")
        << QStringList{"--exporter", "l.csv", "--appliquer"}
        << QStringLiteral("L’option --appliquer ne s’emploie qu’avec --importer.");
    QTest::newRow("--tri with the calendar")
        << QStringList{"--calendrier", "01/07/2027", "02/07/2027", "--tri", "nom"}
        << QStringLiteral("L’option --tri ne s’emploie qu’avec --carnet.");
}

// Standard error must be exactly the message followed by the help hint, with no other line.
void TestCommandLine::optionsWithoutTheirCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = runWith(arguments);
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, message + u'\n' + kHelpHintLine);
}

// The parser's own errors are reworded in French. Several unknown options are reported on one
// line, separated by commas, as the last row shows.
void TestCommandLine::parserErrorsInFrench_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing value") << QStringList{"--latitude"}
                                   << QStringLiteral("Il manque une valeur après l’option --latitude.");
    QTest::newRow("missing value of a command")
        << QStringList{"--carnet", "--tri"} << QStringLiteral("Il manque une valeur après l’option --tri.");
    QTest::newRow("unexpected value")
        << QStringList{"--carnet=oui"} << QStringLiteral("L’option --carnet ne prend pas de valeur.");
    QTest::newRow("unknown option") << QStringList{"--vite"} << QStringLiteral("Option inconnue : vite.");
    QTest::newRow("unknown options") << QStringList{"--vite", "--lent"}
                                     << QStringLiteral("Option inconnue : vite, lent.");
}

void TestCommandLine::parserErrorsInFrench()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = runWith(arguments);
    QCOMPARE(r.invocation.status, 2);
    QCOMPARE(r.err, message + u'\n' + kHelpHintLine);
}

void TestCommandLine::statuses_data()
{
    // 2 for what the command line alone decides, checked before anything;
    // 1 for what needs a file. The folder given is empty and stays so.
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the start of standard error
    // The release time and the test folder are shared by the --vitesse and --previsions rows and
    // appended after their own options.
    const QStringList race{"--lacher", "24/07/2027 07:15:00", "--dossier", "@"};
    QTest::newRow("bad date") << QStringList{"--calendrier", "32/01/2027", "01/02/2027", "--dossier", "@"}
                              << 2 << QStringLiteral("« 32/01/2027 » n’est pas une date JJ/MM/AAAA.");
    QTest::newRow("bad speeds") << QStringList{"--previsions", "--lieu", "A", "--vitesses", "9-1/1"} + race
                                << 2 << QStringLiteral("Vitesses refusées");
    QTest::newRow("bad arrival, before any file")
        << QStringList{"--vitesse", "--lieu", "A", "--constat", "hier"} + race << 2
        << QStringLiteral("Heure du constat illisible");
    QTest::newRow("export extension")
        << QStringList{"--exporter", "@/l.txt", "--dossier", "@"} << 2
        << QStringLiteral("--exporter : le nom du fichier doit finir par .csv, .gpx ou .kml");
    QTest::newRow("import extension") << QStringList{"--importer", "@/l.kml", "--appliquer", "--dossier", "@"}
                                      << 2 << QStringLiteral("Impossible d’importer le fichier");
    // The bad extension is reported even though the folder is also absent, so the status-2 checks
    // run before the folder is looked at.
    QTest::newRow("bad extension before an absent folder")
        << QStringList{"--exporter", "@/l.txt", "--dossier", "@/absent/sous"} << 2
        << QStringLiteral("--exporter : le nom du fichier doit finir");
    QTest::newRow("absent folder") << QStringList{"--carnet", "--dossier", "@/absent/sous"} << 1
                                   << QStringLiteral("Le dossier ");
    QTest::newRow("point not found") << QStringList{"--vitesse", "--lieu", "NULLE", "--constat",
                                                    "25/07/2027 06:40:12"}
            + race << 1 << QStringLiteral("Le lieu de lâcher « NULLE » n’est pas dans la liste");
    QTest::newRow("import file missing") << QStringList{"--importer", "@/aucun.csv", "--dossier", "@"} << 1
                                         << QStringLiteral("Impossible d’importer le fichier");
    QTest::newRow("export into an absent folder")
        << QStringList{"--exporter", "@/absent/l.csv", "--dossier", "@"} << 1
        << QStringLiteral("Le fichier ");
    // An empty folder with --carnet succeeds with status 0 and creates no distgen, which statuses
    // checks through the empty listing.
    QTest::newRow("sheet of no points") << QStringList{"--carnet", "--dossier", "@"} << 0 << QString();
}

// Each "@" becomes the path of a fresh temporary folder. After the run that folder must still be
// empty, whatever the status, so no row may leave distgen, a lock or a partial export in it.
// Standard error only has to start with the expected message.
void TestCommandLine::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    for (QString &a : arguments)
        a.replace(u'@', dir.path());
    const Run r = runWith(arguments);
    QVERIFY(!r.invocation.startWindows);
    QCOMPARE(r.invocation.status, status);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    // Never the system's English words.
    for (const char *english : {"No such", "directory", "Permission denied", "Missing", "Unknown"})
        QVERIFY2(!r.err.contains(QLatin1String(english)), qPrintable(r.err));
    QCOMPARE(folderEntries(dir.path()), QStringList());
}

// Combines every special-file kind the fixtures provide with six commands, giving one row per
// pair. "@" again stands for the test folder.
void TestCommandLine::specialFileForEveryCommand_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("command"); // "@" stands for the folder
    const QList<QPair<const char *, QStringList>> commands = {
        {"carnet", {"--carnet"}},
        {"vitesse",
         {"--vitesse", "--lieu", "A", "--lacher", "24/07/2027 07:15:00", "--constat", "24/07/2027 10:00:00"}},
        {"previsions", {"--previsions", "--lieu", "A", "--lacher", "24/07/2027 07:15:00"}},
        {"exporter", {"--exporter", "@/l.gpx"}},
        {"importer", {"--importer", "@/i.csv"}},
        {"importer --appliquer", {"--importer", "@/i.csv", "--appliquer"}},
    };
    for (const QString &kind : fixtures::specialFileKinds()) {
        for (const auto &c : commands)
            QTest::addRow("%s, %s", qPrintable(kind), c.first) << kind << c.second;
    }
}

void TestCommandLine::specialFileForEveryCommand()
{
    // Under the test's own time limit: a FIFO or /dev/zero must not keep a
    // command waiting or reading.
    QFETCH(QString, kind);
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    const QString distgen = QDir(dir.path()).filePath(QStringLiteral("distgen"));
    // The special file takes distgen's place, while i.csv is a valid import file, so only distgen
    // can make the command fail.
    QVERIFY(fixtures::makeSpecialFile(kind, distgen));
    QFile csv(QDir(dir.path()).filePath(QStringLiteral("i.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    csv.close();
    const QStringList before = folderEntries(dir.path());
    for (QString &a : command)
        a.replace(u'@', dir.path());
    const Run r = runWith(command + QStringList{QStringLiteral("--dossier"), dir.path()});
    // Every command fails with status 1 and the exact reason for that kind. The unchanged listing
    // shows that nothing, not even a lock file, was added beside distgen.
    QCOMPARE(r.invocation.status, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err,
             QStringLiteral("Impossible de lire le fichier %1 : %2\n")
                 .arg(distgen, fixtures::specialFileReason(kind)));
    QCOMPARE(folderEntries(dir.path()), before);
    // No lock file may appear beside /dev/zero either.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/zero.lock")));
}

void TestCommandLine::readingCreatesNothing_data()
{
    // A folder with no distgen: a command that only reads finds no point and
    // leaves the folder as it was. "@" is another folder for the exchanged files.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    // --carnet, --exporter and the import plan succeed on an empty list. --vitesse and
    // --previsions return 1 because no point named A exists.
    QTest::newRow("carnet") << QStringList{"--carnet"} << 0;
    QTest::newRow("vitesse")
        << QStringList{"--vitesse",          "--lieu", "A", "--lacher", "24/07/2027 07:15:00", "--constat",
                       "24/07/2027 10:00:00"}
        << 1;
    QTest::newRow("previsions") << QStringList{"--previsions", "--lieu", "A", "--lacher",
                                               "24/07/2027 07:15:00"}
                                << 1;
    QTest::newRow("exporter") << QStringList{"--exporter", "@/l.kml"} << 0;
    QTest::newRow("importer, the plan") << QStringList{"--importer", "@/i.csv"} << 0;
}

// The import file sits in a second folder, so the data folder must stay completely empty. Reading,
// exporting or planning an import may not create distgen.
void TestCommandLine::readingCreatesNothing()
{
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QTemporaryDir data, side;
    QFile csv(QDir(side.path()).filePath(QStringLiteral("i.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    csv.close();
    for (QString &a : command)
        a.replace(u'@', side.path());
    const Run r = runWith(command + QStringList{QStringLiteral("--dossier"), data.path()});
    QCOMPARE(r.invocation.status, status);
    QCOMPARE(folderEntries(data.path()), QStringList());
}

// QTEST_GUILESS_MAIN creates only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
