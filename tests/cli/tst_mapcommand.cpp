// --carte and --controle: the files they write read back (size, pages), the
// listing, and the refusals with their exit statuses, nothing written; the
// same for a race's map (--carte with --concours).
#include "clubmap.h"
#include "commandline.h"
#include "records.h"
#include "tempdistgen.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Holds one run's exit status and the text the command wrote to standard output and standard
// error. The status stays -1 until cli::run has returned.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command in-process. It puts the program name in front as the first argument and hands
// cli::run two QTextStreams that write into r's strings. Both streams are flushed before r is
// returned, because they are only destroyed after the return value has been made. Without the
// flush, text still buffered in them would be missing from r.out and r.err.
Run runWith(const QStringList &arguments)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    // Only the status field of cli::run's result is kept; everything else the run reports is
    // judged from the captured text.
    r.status = cli::run(QStringList{QStringLiteral("pelvaro")} + arguments, cli::Streams{out, err}).status;
    out.flush();
    err.flush();
    return r;
}

// A loft at 50° 30' N, 3° 05' E.
const QStringList kLoft{QStringLiteral("--latitude"), QStringLiteral("503000"), QStringLiteral("--est"),
                        QStringLiteral("30500")};

// Four places. The --controle test lists VIDE, with all fields zero, as "coordonnées impossibles"
// and LE CAIRE as "hors de la carte". That is why the map messages count 2 drawn out of 4. The
// numbers follow the listing's columns: latitude, longitude east, longitude west.
QByteArray someRecords()
{
    return fixtures::record(QStringLiteral("ORLEANS"), 475400, 15400, 0)
        + fixtures::record(QStringLiteral("NANTES"), 471300, 0, 13300)
        + fixtures::record(QStringLiteral("VIDE"), 0, 0, 0)
        + fixtures::record(QStringLiteral("LE CAIRE"), 300300, 311400, 0);
}

// Counts page objects in the PDF by matching "/Type /Page". The lookahead (?!s) skips the "/Pages"
// tree node, so a one-page file gives 1, not 2. fromLatin1 maps each byte to one character, so
// binary stream data cannot break the decoding.
int pdfPages(const QByteArray &pdf)
{
    int pages = 0;
    auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")).globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    return pages;
}

// The club beside the release-point file holding `race`.
bool writeClub(const fixtures::TempDistgen &file, const race::RaceEntries &race)
{
    // Opens the club database at the path derived from the points file's path, then imports the
    // race. The && skips the import when the database did not open, and either failure returns
    // false.
    club::Database db;
    return db.open(club::databasePathFor(file.path()), club::Database::Mode::Write) && db.importRace(race);
}

// Builds the race used by every race-map test. It has five members from the fixture and one member
// whose loft is at sea.
race::RaceEntries fiveAndOneAtSea()
{
    race::RaceEntries race = fixtures::clubMapRace(QStringLiteral("Orléans vitesse"), 5);
    // This member triggers raceMap's warning about "l’amateur 99 (Au large)". It is still counted
    // among the 6 lofts drawn out of 6.
    race.members.push_back(fixtures::memberAtSea());
    return race;
}

} // namespace

// Each data function fills rows with QTest::newRow, and the test of the same name reads them back
// with QFETCH, once per row. Every test makes its own TempDistgen folder, so no files carry over
// from one test to the next.
class TestMapCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pngReadsBack_data();
    void pngReadsBack();
    void pdfIsOneLandscapePage();
    void svgHasTheWidth();
    void loftAndEmptyFile_data();
    void loftAndEmptyFile();
    void refusals_data();
    void refusals();
    void controle();
    void controleOnAMissingFileListsNothing();
    void raceMap_data();
    void raceMap();
    void raceMapRefusals_data();
    void raceMapRefusals();
};

void TestMapCommand::initTestCase()
{
    // Test mode makes QStandardPaths return test-only locations, so a run cannot read or write the
    // user's real settings or data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMapCommand::pngReadsBack_data()
{
    QTest::addColumn<QStringList>("width");
    QTest::addColumn<QSize>("size");
    // Height: width x 210 / 297, rounded (A4's proportions).
    QTest::newRow("default") << QStringList() << QSize(1600, 1131); // 1131.31
    // 200 is the smallest width accepted: the refusals rows reject 199 and 10001 and accept 200 to
    // 10 000.
    QTest::newRow("narrowest") << QStringList{QStringLiteral("--largeur"), QStringLiteral("200")}
                               << QSize(200, 141); // 141.41
    QTest::newRow("odd width") << QStringList{QStringLiteral("--largeur"), QStringLiteral("999")}
                               << QSize(999, 706); // 706.36
}

// Writes the four points, draws a PNG next to them with the row's --largeur (none for the
// default), and checks that stderr is empty, the status is 0 and the message is exact. Then it
// loads the file as a PNG and compares its pixel size with the row.
void TestMapCommand::pngReadsBack()
{
    QFETCH(QStringList, width);
    QFETCH(QSize, size);
    fixtures::TempDistgen file;
    QVERIFY(file.write(someRecords()));
    // filePath puts the map in the same folder as the points file, so the test's temporary folder
    // cleans it up as well.
    const QString png = file.filePath(QStringLiteral("carte.png"));
    const Run r = runWith(
        kLoft + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--carte"), png}
        + width);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Carte enregistrée dans %1 : 2 lieu(x) dessiné(s) sur 4.\n").arg(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.size(), size);
}

void TestMapCommand::pdfIsOneLandscapePage()
{
    fixtures::TempDistgen file;
    QVERIFY(file.write(someRecords()));
    // The upper-case ".PDF" still gives a PDF, so the extension check ignores case. The ".PDF"
    // refusal row shows the same case-folding.
    const QString pdf = file.filePath(QStringLiteral("carte.PDF"));
    const Run r = runWith(
        kLoft + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--carte"), pdf});
    QCOMPARE(r.status, 0);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(pdfPages(bytes), 1);
    // A4 landscape: 297 x 210 mm, 842 x 595 points.
    QVERIFY2(
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+842(\\.0+)?\\s+595(\\.0+)?\\s*\\]"))
            .match(QString::fromLatin1(bytes))
            .hasMatch(),
        "no A4 landscape page box");
}

void TestMapCommand::svgHasTheWidth()
{
    fixtures::TempDistgen file;
    QVERIFY(file.write(someRecords()));
    const QString svg = file.filePath(QStringLiteral("carte.svg"));
    // At width 800 the viewBox height is 800 × 210 / 297 = 565.66, which rounds to 566.
    const Run r = runWith(kLoft
                          + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--carte"),
                                        svg, QStringLiteral("--largeur"), QStringLiteral("800")});
    QCOMPARE(r.status, 0);
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(QStringLiteral("<svg")));
    QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 800 566\""))); // 565.66 rounded
    // The data attribution must be written into the SVG itself.
    QVERIFY(text.contains(QStringLiteral("Données : Natural Earth")));
}

void TestMapCommand::loftAndEmptyFile_data()
{
    // The points column decides whether any records are written. err is a prefix that stderr must
    // start with, or empty for no output on stderr. out is the ending expected on stdout.
    QTest::addColumn<QStringList>("loft");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");
    // With no records written, the points file does not exist. The run still succeeds and draws an
    // empty map, reporting 0 of 0.
    QTest::newRow("empty file") << kLoft << false << QString()
                                << QStringLiteral("0 lieu(x) dessiné(s) sur 0.");
    // A loft typed as 0, 0, or out at sea: a warning, and the map all the same.
    QTest::newRow("loft at 0, 0")
        << QStringList{QStringLiteral("--latitude"), QStringLiteral("0"), QStringLiteral("--est"),
                       QStringLiteral("0")}
        << true
        << QStringLiteral(
               "Attention : le colombier est en 0, 0 : ses coordonnées sont à vérifier ; la carte est "
               "dessinée quand même.\n")
        << QStringLiteral("0 lieu(x) dessiné(s) sur 4.");
    // 48° N 8° W: more than 200 km west of Ouessant.
    QTest::newRow("loft at sea") << QStringList{QStringLiteral("--latitude"), QStringLiteral("480000"),
                                                QStringLiteral("--ouest"), QStringLiteral("80000")}
                                 << true << QStringLiteral("Attention : le colombier est en mer, à ")
                                 << QStringLiteral("2 lieu(x) dessiné(s) sur 4.");
}

void TestMapCommand::loftAndEmptyFile()
{
    QFETCH(QStringList, loft);
    QFETCH(bool, points);
    QFETCH(QString, err);
    QFETCH(QString, out);
    fixtures::TempDistgen file;
    // In the "empty file" row nothing is written. The folder exists but the points file does not,
    // which controleOnAMissingFileListsNothing also relies on.
    if (points)
        QVERIFY(file.write(someRecords()));
    const QString png = file.filePath(QStringLiteral("carte.png"));
    const Run r = runWith(loft
                          + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--carte"),
                                        png, QStringLiteral("--largeur"), QStringLiteral("400")});
    QCOMPARE(r.status, 0);
    // With an empty expected err, stderr must be empty. Otherwise stderr only has to start with
    // the row's text, so a variable tail such as a distance is allowed.
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
    // endsWith is used because the message starts with the map's path, which changes with the
    // temporary folder.
    QVERIFY2(r.out.endsWith(out + u'\n'), qPrintable(r.out));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
}

void TestMapCommand::refusals_data()
{
    // Exit status 2 is for refusals decided from the arguments alone, and 1 for those that only
    // show up when the file system is touched. An empty message means the generic "could not be
    // saved" prefix is expected instead.
    QTest::addColumn<QStringList>("arguments"); // %1: the folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("target"); // the file that must not be written

    // Turns UTF-8 C strings into a QStringList, so rows can be written as short brace lists.
    const auto args = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *a : list)
            out << QString::fromUtf8(a);
        return out;
    };
    // Decided from the command line alone: 2.
    QTest::newRow("another extension")
        << args({"--carte", "%1/carte.jpg"}) << 2
        << QStringLiteral("--carte : le nom du fichier doit finir par .png, .pdf ou .svg.")
        << QStringLiteral("carte.jpg");
    QTest::newRow("no extension") << args({"--carte", "%1/carte"}) << 2
                                  << QStringLiteral(
                                         "--carte : le nom du fichier doit finir par .png, .pdf ou .svg.")
                                  << QStringLiteral("carte");
    // name + 3 skips the "%1/" prefix, leaving ".png", ".PDF" and " .svg" as both the row tag and
    // the file that must not appear. The " .svg" row shows that a name made only of a space counts
    // as no name.
    for (const char *name : {"%1/.png", "%1/.PDF", "%1/ .svg"}) {
        QTest::newRow(name + 3) << args({"--carte", name}) << 2
                                << QStringLiteral("--carte demande un nom de fichier avant son extension.")
                                << QString::fromUtf8(name + 3);
    }
    QTest::newRow("width too small")
        << args({"--carte", "%1/carte.png", "--largeur", "199"}) << 2
        << QStringLiteral("--largeur attend un nombre entier de pixels de 200 à 10 000, pas « 199 ».")
        << QStringLiteral("carte.png");
    QTest::newRow("width too large")
        << args({"--carte", "%1/carte.png", "--largeur", "10001"}) << 2
        << QStringLiteral("--largeur attend un nombre entier de pixels de 200 à 10 000, pas « 10001 ».")
        << QStringLiteral("carte.png");
    QTest::newRow("width not whole")
        << args({"--carte", "%1/carte.png", "--largeur", "800.5"}) << 2
        << QStringLiteral("--largeur attend un nombre entier de pixels de 200 à 10 000, pas « 800.5 ».")
        << QStringLiteral("carte.png");
    QTest::newRow("width of a PDF") << args({"--carte", "%1/carte.pdf", "--largeur", "800"}) << 2
                                    << QStringLiteral(
                                           "--largeur ne s’emploie pas avec un PDF, qui est une page A4.")
                                    << QStringLiteral("carte.pdf");
    // There is no --carte here, so no file could be written and the target is left empty.
    QTest::newRow("width alone") << args({"--largeur", "800"}) << 2
                                 << QStringLiteral("--largeur ne s’emploie qu’avec --carte.") << QString();
    // The first of the two maps is the one checked for absence. Neither file is allowed to appear,
    // because the folder listing at the end must hold only the two entries.
    QTest::newRow("two maps") << args({"--carte", "%1/a.png", "--carte", "%1/b.png"}) << 2
                              << QStringLiteral("--carte n’est attendu qu’une fois.")
                              << QStringLiteral("a.png");
    QTest::newRow("map and check") << args({"--carte", "%1/carte.png", "--controle"}) << 2
                                   << QStringLiteral(
                                          "--carte et --controle ne peuvent pas être demandés ensemble.")
                                   << QStringLiteral("carte.png");
    // Needs a file: 1.
    QTest::newRow("folder missing") << args({"--carte", "%1/nulle-part/carte.png"}) << 1 << QString()
                                    << QStringLiteral("nulle-part/carte.png");
    // dossier.png is made as a directory by refusals() before each row, so saving there fails. The
    // target is empty because the path exists; the test instead checks that it is still a
    // directory afterwards.
    QTest::newRow("a folder in the way")
        << args({"--carte", "%1/dossier.png"}) << 1 << QString() << QString();
}

void TestMapCommand::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, target);
    fixtures::TempDistgen file;
    QVERIFY(file.write(someRecords()));
    // Made before every row, which is why the final listing expects it even in rows that never
    // name it.
    QVERIFY(QDir(file.folder()).mkdir(QStringLiteral("dossier.png")));
    // Puts the temporary folder in place of %1 in each argument, including map paths inside a
    // subfolder.
    for (QString &a : arguments)
        a.replace(QStringLiteral("%1"), file.folder());
    // Snapshot of the points file, so a refusal that rewrote the points would fail the last
    // comparison.
    const QByteArray before = file.bytes();
    const Run r = runWith(kLoft + QStringList{QStringLiteral("--dossier"), file.folder()} + arguments);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QString());
    // The newline after the message makes it the whole first line of stderr, not just a prefix of
    // a longer line.
    if (!message.isEmpty())
        QVERIFY2(r.err.startsWith(message + u'\n'), qPrintable(r.err));
    else
        QVERIFY2(r.err.startsWith(QStringLiteral("La carte n’a pas pu être enregistrée : ")),
                 qPrintable(r.err));
    if (!target.isEmpty())
        QVERIFY(!QFile::exists(file.filePath(target)));
    QVERIFY(QFileInfo(file.filePath(QStringLiteral("dossier.png"))).isDir());
    // Nothing else appeared, and the points are as they were.
    QCOMPARE(QDir(file.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("distgen"), QStringLiteral("dossier.png")}));
    QCOMPARE(file.bytes(), before);
}

// Adds records that break one field each, using the degrees-minutes-seconds layout seen in kLoft
// (503000 is 50° 30'). HORS has 95 degrees of latitude, MINUTES 75 minutes, SECONDES 60 seconds,
// and EST 1 60 has 60 minutes of longitude. PRESQUE 60, with 59.99 seconds, is accepted and so is
// not listed.
void TestMapCommand::controle()
{
    fixtures::TempDistgen file;
    QVERIFY(file.write(someRecords() + fixtures::record(QStringLiteral("HORS"), 950000, 10000, 0)
                       + fixtures::record(QStringLiteral("MINUTES"), 487500, 10000, 0)
                       + fixtures::record(QStringLiteral("SECONDES"), 475960, 10000, 0)
                       + fixtures::record(QStringLiteral("EST 1 60"), 475400, 16000, 0)
                       + fixtures::record(QStringLiteral("PRESQUE 60"), 475959.99, 15959.99, 0)
                       + fixtures::record(QStringLiteral("ENORME"), 475400, 1e300, 0)));
    const Run r = runWith(
        kLoft + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--controle")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    // Only refused places are listed, in file order, after a header line. ORLEANS, NANTES and
    // PRESQUE 60 are absent. LE CAIRE has valid coordinates but lies outside the map's area, which
    // gives it a different reason.
    QCOMPARE(r.out,
             QStringLiteral("Lieu;Latitude;Longitude est;Longitude ouest;Motif\n"
                            "VIDE;0;0;0;coordonnées impossibles\n"
                            "LE CAIRE;300300;311400;0;hors de la carte\n"
                            "HORS;950000;10000;0;coordonnées impossibles\n"
                            "MINUTES;487500;10000;0;coordonnées impossibles\n"
                            "SECONDES;475960;10000;0;coordonnées impossibles\n"
                            "EST 1 60;475400;16000;0;coordonnées impossibles\n")
                 // 1e300 is a 1 and 300 zeros, not the last ten of them.
                 + QStringLiteral("ENORME;475400;1") + QString(300, u'0')
                 + QStringLiteral(";0;coordonnées impossibles\n"));
}

// With no points file at all, --controle prints only the header, succeeds, and does not create the
// file.
void TestMapCommand::controleOnAMissingFileListsNothing()
{
    fixtures::TempDistgen file;
    const Run r = runWith(
        kLoft + QStringList{QStringLiteral("--dossier"), file.folder(), QStringLiteral("--controle")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Lieu;Latitude;Longitude est;Longitude ouest;Motif\n"));
    QVERIFY(!QFile::exists(file.path()));
}

// The race name is typed in different cases, yet the output always shows the stored "Orléans
// vitesse", so the lookup ignores case. An invalid QSize marks the SVG and PDF rows, which raceMap
// checks in other ways.
void TestMapCommand::raceMap_data()
{
    QTest::addColumn<QString>("name");     // as typed
    QTest::addColumn<QString>("file");     // the map's file name
    QTest::addColumn<QStringList>("more"); // more options
    QTest::addColumn<QSize>("size");       // of a PNG
    QTest::newRow("png") << QStringLiteral("Orléans vitesse") << QStringLiteral("course.png")
                         << QStringList{QStringLiteral("--largeur"), QStringLiteral("800")}
                         << QSize(800, 566);
    // Without --largeur the race map uses the same default size as the points map: 1600 × 1131.
    QTest::newRow("another case") << QStringLiteral("ORLÉANS VITESSE") << QStringLiteral("course.png")
                                  << QStringList() << QSize(1600, 1131);
    QTest::newRow("svg") << QStringLiteral("orléans vitesse") << QStringLiteral("course.svg")
                         << QStringList{QStringLiteral("--largeur"), QStringLiteral("1000")} << QSize();
    QTest::newRow("pdf") << QStringLiteral("Orléans vitesse") << QStringLiteral("course.pdf") << QStringList()
                         << QSize();
}

void TestMapCommand::raceMap()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QStringList, more);
    QFETCH(QSize, size);
    fixtures::TempDistgen folder;
    // The club database is written beside the points file in the temporary folder. No points file
    // is written, so the map relies on the race alone.
    QVERIFY(writeClub(folder, fiveAndOneAtSea()));
    const QString path = folder.filePath(file);
    // The map is the race's, whatever the loft of the run.
    const Run r = runWith(kLoft
                          + QStringList{QStringLiteral("--dossier"), folder.folder(),
                                        QStringLiteral("--carte"), path, QStringLiteral("--concours"), name}
                          + more);
    QCOMPARE(r.status, 0);
    // Anchored at both ends, so stderr holds exactly this one warning line. The distance to the
    // coast is only required to be from 200 to 299 km.
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Attention : le colombier de l’amateur 99 \\(Au large\\) : en "
                                "mer, à 2[0-9][0-9] km des côtes Natural Earth au 1:10 000 000\\.\n$"))
                 .match(r.err)
                 .hasMatch(),
             qPrintable(r.err));
    // Six out of six: the member at sea is warned about but still drawn.
    QCOMPARE(r.out,
             QStringLiteral("Carte du concours « Orléans vitesse » enregistrée dans %1 : 6 colombier(s) "
                            "dessiné(s) sur 6.\n")
                 .arg(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The row's size is checked first, then the extension, so only PNG rows are decoded as images.
    if (size.isValid()) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QCOMPARE(image.size(), size);
    } else if (file.endsWith(QStringLiteral(".svg"))) {
        const QString text = QString::fromUtf8(bytes);
        // The SVG must carry the race title with its release point in
        // degrees:minutes:seconds,hundredths form.
        QVERIFY(text.contains(QStringLiteral(
            ">Concours « Orléans vitesse » : lâcher à ORLEANS, 47:54:10,00 N, 01:54:30,00 E<")));
        // The SVG must also contain this text element exactly as written.
        QVERIFY(text.contains(QStringLiteral(">1 – 82859 m<")));
        // Either form of the width attribute is accepted for --largeur 1000.
        QVERIFY(text.contains(QStringLiteral("width=\"1000\""))
                || text.contains(QStringLiteral("width=\"1000px\"")));
    } else {
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(pdfPages(bytes), 1);
    }
}

void TestMapCommand::raceMapRefusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1: the folder
    // When true, the club database is written before the run. Rows with status 2 pass even when it
    // is false, which shows their checks come before the club is opened.
    QTest::addColumn<bool>("club");             // a club file beside the points
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const auto args = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *a : list)
            out << QString::fromUtf8(a);
        return out;
    };
    // Decided from the command line alone: 2, even without a club.
    QTest::newRow("without --carte") << args({"--concours", "Orléans vitesse"}) << false << 2
                                     << QStringLiteral("--concours ne s’emploie qu’avec --carte.");
    QTest::newRow("with --controle") << args({"--controle", "--concours", "Orléans vitesse"}) << true << 2
                                     << QStringLiteral("--concours ne s’emploie qu’avec --carte.");
    QTest::newRow("twice") << args({"--carte", "%1/course.png", "--concours", "A", "--concours", "B"}) << true
                           << 2 << QStringLiteral("--concours n’est attendu qu’une fois.");
    // A name of just a space counts as empty.
    QTest::newRow("empty") << args({"--carte", "%1/course.png", "--concours", " "}) << false << 2
                           << QStringLiteral("--concours demande un nom de concours.");
    // An empty message matches any stderr through startsWith, so this row only checks the status
    // and that nothing went to stdout.
    QTest::newRow("no value") << args({"--carte", "%1/course.png", "--concours"}) << true << 2 << QString();
    QTest::newRow("bad extension") << args({"--carte", "%1/course.jpg", "--concours", "Orléans vitesse"})
                                   << true << 2
                                   << QStringLiteral(
                                          "--carte : le nom du fichier doit finir par .png, .pdf ou .svg.");
    // Needs the club: 1.
    QTest::newRow("unknown race") << args({"--carte", "%1/course.png", "--concours", "Paris fond"}) << true
                                  << 1
                                  << QStringLiteral(
                                         "Aucun concours nommé « Paris fond » dans la base du club.");
    // Only the text up to "(" is fixed, since the club's path follows it.
    QTest::newRow("no club") << args({"--carte", "%1/course.png", "--concours", "Orléans vitesse"}) << false
                             << 1 << QStringLiteral("Il n’y a pas encore de base du club (");
}

void TestMapCommand::raceMapRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, club);
    QFETCH(int, status);
    QFETCH(QString, message);
    fixtures::TempDistgen folder;
    if (club)
        QVERIFY(writeClub(folder, fiveAndOneAtSea()));
    for (QString &a : arguments)
        a.replace(QStringLiteral("%1"), folder.folder());
    // Taken after the optional club is written, so it includes the club's own files. The last
    // comparison then shows the run made no map and created no club database.
    const QStringList before =
        QDir(folder.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const Run r = runWith(kLoft + QStringList{QStringLiteral("--dossier"), folder.folder()} + arguments);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    // No map, no club made.
    QCOMPARE(QDir(folder.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// QTEST_MAIN supplies main(). It creates the application object and runs each private slot in
// order, calling each _data function first to fill the rows of the test with the same name.
QTEST_MAIN(TestMapCommand)
#include "tst_mapcommand.moc"
