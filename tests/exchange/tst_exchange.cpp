// Tests of the exchange of release points: the coordinate forms, the CSV and
// GPX readers, the writers, the import plan and the round trip.

#include "exchangecoords.h"
#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "lieux.h"
#include "pointline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace exchange;

// Tests the release-point exchange code with Qt Test: coordinate parsing and degree formatting,
// the CSV, GPX and KML writers, the CSV and GPX readers with their refusals, the import plan and a
// random round trip. Points start as editor text lines built by fixtures::line. lireligne turns
// them into ReleasePoint values and pointLine turns them back, so comparisons are made on the line
// text the editor shows. Readers yield a SourceFile of SourcePoint rows whose coordinates are
// DDMMSS values times 100. makePlan matches those rows against a current list and applyPlan merges
// them. Each X_data table feeds the X slot of the same name, and tests that need files write them
// into a QTemporaryDir.
Q_DECLARE_METATYPE(exchange::Axis)
Q_DECLARE_METATYPE(exchange::CellKind)

namespace {

using fixtures::line;

// The points the lines show, as the editor would store them.
QList<ReleasePoint> points(const QStringList &lines)
{
    QList<ReleasePoint> out;
    for (const QString &l : lines) {
        // lireligne parses one editor line into a Lieu, and its nom, lat, est and ouest fields go
        // to ReleasePoint::fromValues in that order, so each longitude stays in its own column.
        const Lieu lieu = lireligne(l);
        out.append(ReleasePoint::fromValues(lieu.nom, lieu.lat, lieu.est, lieu.ouest));
    }
    return out;
}

// Inverse of points: formats each ReleasePoint with pointLine, keeping list order, so lists of
// points can be compared as plain text lines.
QStringList linesOf(const QList<ReleasePoint> &points)
{
    QStringList out;
    for (const ReleasePoint &p : points)
        out.append(pointLine(p));
    return out;
}

// Prefixes the UTF-8 byte-order mark to text, matching the start of what csvContent writes and
// letting reader tests feed a marked file.
QByteArray bom(const char *text)
{
    return QByteArray("\xEF\xBB\xBF") + QByteArray(text);
}

// Hands text to readCsv as UTF-8 with no byte-order mark; headers such as « Latitude (degrés) » in
// these tests rely on the reader taking plain UTF-8.
SourceFile csvOf(const QString &text)
{
    return readCsv(text.toUtf8());
}

// Writes bytes under name in dir and returns the full path; a failed open or a short write ends
// the whole run with qFatal, since a reader test on a partial file would check the wrong bytes.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Names as the editor stores them: no blank at either end, at most 25
// characters of Windows-1252, none twice (letter case ignored).
QStringList randomEditorLines(QRandomGenerator &rng, int count)
{
    // Besides letters and digits the alphabet holds the semicolon, the double quote and the
    // apostrophe, which exercise CSV quoting and XML escaping, and non-ASCII letters and signs.
    const QString alphabet =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -'.;\"éèêçàùœ€ÉÈÀ"_s;
    QStringList lines;
    QSet<QString> keys;
    // Builds a DDMMSS value with at most two decimals from whole parts, for example d=50, m=3,
    // s=6, cents=25 gives 50030625 / 100 = 500306.25. Minutes and seconds stay below 60, and
    // maxDegrees of 89 or 99 caps the value at 895959.99 or 995959.99, the largest latitude and
    // longitude the coordinate tests accept.
    auto twoDecimals = [&rng](int maxDegrees) {
        const qint64 d = rng.bounded(maxDegrees + 1);
        const qint64 m = rng.bounded(60);
        const qint64 s = rng.bounded(60);
        // Whole seconds, one decimal or two decimals.
        const int kind = rng.bounded(3);
        const qint64 cents = kind == 0 ? 0 : kind == 1 ? rng.bounded(10) * 10 : rng.bounded(100);
        return double(d * 1000000 + m * 10000 + s * 100 + cents) / 100.0;
    };
    // Draws until count names are kept. A name that trims to nothing or repeats an earlier one is
    // drawn again, so exactly count lines come out.
    while (lines.size() < count) {
        QString name;
        const int length = 1 + rng.bounded(25);
        for (int i = 0; i < length; ++i)
            name += alphabet.at(rng.bounded(alphabet.size()));
        name = trimmedName(name);
        // Upper-casing the key makes ARRAS and arras count as the same name.
        if (name.isEmpty() || keys.contains(name.toUpper()))
            continue;
        keys.insert(name.toUpper());
        const double lat = twoDecimals(89);
        const double lon = twoDecimals(99);
        const int side = rng.bounded(10); // mostly east or west, sometimes on the meridian
        // Draws 0 to 4 set only the east value, 5 to 8 only the west value, and 9 leaves both at
        // zero, so about half the points lie east, four in ten west and one in ten on the
        // meridian.
        lines.append(line(name, lat, side < 5 ? lon : 0, side >= 5 && side < 9 ? lon : 0));
    }
    return lines;
}

// Imports file into an empty current list with names not cut (false) and formats the result, as a
// first import into a fresh list would.
QStringList importedLines(const SourceFile &file)
{
    const Plan plan = makePlan(file.points, {}, false);
    return linesOf(applyPlan(plan, {}));
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data fills the table that the slot of
// the same name reads row by row through QFETCH.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    void coordinateForms_data();
    void coordinateForms();
    void degreesText_data();
    void degreesText();
    void inexact_data();
    void inexact();

    void csvExport();
    void gpxExport();
    void kmlExport();
    void xmlWellFormed();
    void exportMessageNamesInexactPoints();
    void exportFailureWritesNothing();

    void csvColumns_data();
    void csvColumns();
    void csvLinesAndFields();
    void csvWindows1252();
    void csvDegreeCheck_data();
    void csvDegreeCheck();
    void gpxRead();

    void badFiles_data();
    void badFiles();
    void tooLargeFile();

    void planKinds();
    void planRefusals_data();
    void planRefusals();
    void planCutsNames();
    void planListLimit();
    void planTexts();
    void sortedLikeTheEditor();

    void roundTrip_data();
    void roundTrip();
};

// ---- coordinates --------------------------------------------------------------------

void TestExchange::coordinateForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Axis>("axis");
    QTest::addColumn<CellKind>("kind");
    QTest::addColumn<qint64>("ddmmss"); // hundredths, -1 when refused
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("error"); // part of the reason

    // Short aliases keep the rows on one line. Guess lets readCoordinate choose between DDMMSS and
    // decimal degrees, while Degrees and Ddmmss force one reading.
    const Axis lat = Axis::Latitude;
    const Axis lon = Axis::Longitude;
    const CellKind guess = CellKind::Guess;
    const CellKind deg = CellKind::Degrees;
    const CellKind dms = CellKind::Ddmmss;
    // DDMMSS with hundredths.
    QTest::newRow("ddmmss whole") << u"500306"_s << lat << guess << qint64(50030600) << false << QString();
    // The expected value is the DDMMSS number times 100, so 500306,25 becomes 50030625; a comma or
    // a point may separate the decimals and blanks around the text are ignored.
    QTest::newRow("ddmmss comma") << u"500306,25"_s << lat << guess << qint64(50030625) << false << QString();
    QTest::newRow("ddmmss point") << u" 500306.25 "_s << lat << guess << qint64(50030625) << false
                                  << QString();
    QTest::newRow("ddmmss one decimal")
        << u"21112.5"_s << lon << guess << qint64(2111250) << false << QString();
    // A third decimal that is zero still counts as two decimals: 500306,120 gives 50030612, while
    // 500306,125 is refused further down.
    QTest::newRow("ddmmss trailing zero")
        << u"500306,120"_s << lat << guess << qint64(50030612) << false << QString();
    // Read as DDMMSS, 959 is 0:09:59, so 95900; the same text under Guess is refused as out of
    // range further down.
    QTest::newRow("ddmmss small in DDMMSS column")
        << u"959"_s << lon << dms << qint64(95900) << false << QString();
    // .03 is the editor's own way of writing 0.03 seconds, that is 3 hundredths.
    QTest::newRow("ddmmss list form of 0.03") << u".03"_s << lon << dms << qint64(3) << false << QString();
    // O and W mark a west longitude and set negative while the value stays positive; a leading
    // minus sign does the same.
    QTest::newRow("ddmmss with letter")
        << u"13300,5 O"_s << lon << guess << qint64(1330050) << true << QString();
    QTest::newRow("ddmmss with sign")
        << u"-13300.5"_s << lon << guess << qint64(1330050) << true << QString();
    QTest::newRow("largest latitude")
        << u"895959,99"_s << lat << guess << qint64(89595999) << false << QString();
    QTest::newRow("largest longitude")
        << u"995959.99"_s << lon << guess << qint64(99595999) << false << QString();
    // Decimal degrees: 48.8566 = 48 deg 51.396 min = 48 deg 51 min 23.76 s.
    QTest::newRow("degrees guessed") << u"48.8566"_s << lat << guess << qint64(48512376) << false
                                     << QString();
    // 48,5 degrees is exactly 48° 30′, so 48300000, whether guessed or forced by the Degrees kind.
    QTest::newRow("degrees comma") << u"48,5"_s << lat << guess << qint64(48300000) << false << QString();
    QTest::newRow("degrees column") << u"48,5"_s << lat << deg << qint64(48300000) << false << QString();
    QTest::newRow("degrees minus") << u"-1,5"_s << lon << guess << qint64(1300000) << true << QString();
    QTest::newRow("degrees letter O") << u"1.5 O"_s << lon << guess << qint64(1300000) << true << QString();
    QTest::newRow("degrees letter W first")
        << u"W 1.5"_s << lon << guess << qint64(1300000) << true << QString();
    // A lower-case e after the number is read as the letter E, not as an exponent; 1e5 at the end
    // of the table is refused as unreadable.
    QTest::newRow("degrees letter E") << u"2.5e"_s << lon << guess << qint64(2300000) << false << QString();
    QTest::newRow("degrees letter N")
        << u"N 48.5"_s << lat << guess << qint64(48300000) << false << QString();
    QTest::newRow("degrees plus") << u"+2.5"_s << lon << guess << qint64(2300000) << false << QString();
    // 0.00000139 deg = 0.5004 hundredths of a second: one hundredth; 0.000001388 = 0.49968: none.
    QTest::newRow("degrees round up") << u"0.00000139"_s << lon << deg << qint64(1) << false << QString();
    QTest::newRow("degrees round down") << u"0.000001388"_s << lon << deg << qint64(0) << false << QString();
    // 48.99999999 deg = 48 deg 59 min 59.99996 s: rounds to 49 deg.
    QTest::newRow("degrees carry") << u"48.99999999"_s << lat << deg << qint64(49000000) << false
                                   << QString();
    // The surplus digits are read and rounded: 2.336388… degrees is 2° 20′ 11,00″, which gives
    // 2201100.
    QTest::newRow("degrees many decimals")
        << u"2.336388888888888888888"_s << lon << deg << qint64(2201100) << false << QString();
    // DD°MM'SS,ss" with a letter.
    QTest::newRow("dms") << u"48°50'11,25\" N"_s << lat << guess << qint64(48501125) << false << QString();
    QTest::newRow("dms west") << u"4°06'0\" O"_s << lon << guess << qint64(4060000) << true << QString();
    // Typographic prime signs, with blanks between the parts, are read like the ASCII apostrophe
    // and double quote.
    QTest::newRow("dms typographic") << u"48° 50′ 11.25″ N"_s << lat << guess << qint64(48501125) << false
                                     << QString();
    QTest::newRow("dms degrees only") << u"45° E"_s << lon << guess << qint64(45000000) << false << QString();
    // Seconds with three decimals are rounded in the DMS form, 11,125 giving 11,13, whereas a
    // DDMMSS number with a third decimal that is not zero is refused.
    QTest::newRow("dms thousandths rounded")
        << u"48°50'11,125\"N"_s << lat << guess << qint64(48501113) << false << QString();
    // A DMS text is accepted even in a column forced to DDMMSS.
    QTest::newRow("dms in DDMMSS column")
        << u"2°20'11\" E"_s << lon << dms << qint64(2201100) << false << QString();
    // Refusals.
    QTest::newRow("empty") << u"  "_s << lat << guess << qint64(-1) << false << u"latitude manquante"_s;
    // Refusal rows carry -1 as the value and only a part of the reason, enough to tell the cases
    // apart.
    QTest::newRow("letters") << u"abc"_s << lat << guess << qint64(-1) << false
                             << u"latitude illisible : « abc »"_s;
    QTest::newRow("two separators") << u"1,2,3"_s << lat << guess << qint64(-1) << false << u"illisible"_s;
    // 500360 has 60 seconds and 486000 has 60 minutes. Both are refused and are not carried into
    // the next minute or degree.
    QTest::newRow("60 seconds") << u"500360"_s << lat << guess << qint64(-1) << false << u"60 ou plus"_s;
    QTest::newRow("60 minutes") << u"486000"_s << lat << guess << qint64(-1) << false << u"60 ou plus"_s;
    QTest::newRow("dms 60 minutes") << u"48°60'00\" N"_s << lat << guess << qint64(-1) << false
                                    << u"60 ou plus"_s;
    QTest::newRow("thousandths") << u"500306,125"_s << lat << guess << qint64(-1) << false
                                 << u"plus de deux décimales"_s;
    // Latitudes stop at 89:59:59,99 and longitudes at 99:59:59,99. The limit holds whether the
    // value comes as DDMMSS or as whole degrees such as 90 or -120.
    QTest::newRow("latitude 90") << u"900000"_s << lat << guess << qint64(-1) << false
                                 << u"au-delà de 89:59:59,99"_s;
    QTest::newRow("latitude 90 degrees")
        << u"90"_s << lat << guess << qint64(-1) << false << u"au-delà de 89:59:59,99"_s;
    QTest::newRow("longitude 100") << u"1000000"_s << lon << guess << qint64(-1) << false
                                   << u"au-delà de 99:59:59,99"_s;
    QTest::newRow("longitude 120 degrees")
        << u"-120"_s << lon << guess << qint64(-1) << false << u"au-delà de 99:59:59,99"_s;
    // These two fail on range, not on form: 959 guessed and 485000 in a Degrees column are both
    // taken as degree values.
    QTest::newRow("small value guessed as degrees")
        << u"959"_s << lon << guess << qint64(-1) << false << u"hors limites"_s;
    QTest::newRow("DDMMSS in a degrees column")
        << u"485000"_s << lat << deg << qint64(-1) << false << u"hors limites"_s;
    // Southern latitudes are refused whether marked by a minus or by S, and a letter from the
    // other axis, E on a latitude or N on a longitude, is refused by name.
    QTest::newRow("south") << u"-48.5"_s << lat << guess << qint64(-1) << false << u"latitude sud"_s;
    QTest::newRow("south letter") << u"48.5 S"_s << lat << guess << qint64(-1) << false << u"latitude sud"_s;
    QTest::newRow("east letter on a latitude")
        << u"48.5 E"_s << lat << guess << qint64(-1) << false << u"la lettre E"_s;
    QTest::newRow("north letter on a longitude")
        << u"N 2"_s << lon << guess << qint64(-1) << false << u"la lettre N"_s;
    // A sign together with a letter is refused even when both say west.
    QTest::newRow("sign and letter") << u"-2 O"_s << lon << guess << qint64(-1) << false
                                     << u"un signe et une lettre"_s;
    QTest::newRow("exponent") << u"1e5"_s << lon << guess << qint64(-1) << false << u"illisible"_s;
}

void TestExchange::coordinateForms()
{
    QFETCH(QString, text);
    QFETCH(Axis, axis);
    QFETCH(CellKind, kind);
    QFETCH(qint64, ddmmss);
    QFETCH(bool, negative);
    QFETCH(QString, error);
    // The label is the word readCoordinate puts into its reasons, as in « latitude manquante ».
    const QString label = axis == Axis::Latitude ? u"latitude"_s : u"longitude"_s;
    const Coordinate c = readCoordinate(text, axis, kind, label);
    // A negative expected value marks a refusal. Only ok and the part of the reason are checked,
    // and the early return skips value checks that mean nothing for a refused text.
    if (ddmmss < 0) {
        QVERIFY(!c.ok);
        QVERIFY2(c.error.contains(error), qPrintable(c.error));
        return;
    }
    QVERIFY2(c.ok, qPrintable(c.error));
    // ddmmss holds the magnitude only; the west or negative side travels separately in negative.
    QCOMPARE(c.ddmmss, ddmmss);
    QCOMPARE(c.negative, negative);
}

void TestExchange::degreesText_data()
{
    // The input is a DDMMSS double as the editor holds it. The output has eight decimals, the
    // separator the test passes, and a minus for west.
    QTest::addColumn<double>("ddmmss");
    QTest::addColumn<bool>("west");
    QTest::addColumn<QString>("text");
    // 50 + 3/60 + 6/3600 = 50.051666...
    QTest::newRow("500306") << 500306.0 << false << u"50,05166667"_s;
    // 2 + 20/60 + 11/3600 = 2.336388...
    QTest::newRow("22011") << 22011.0 << false << u"2,33638889"_s;
    // 1 + 33/60 + 0.5/3600 = 1.550138...
    QTest::newRow("west 13300.5") << 13300.5 << true << u"-1,55013889"_s;
    // 89 + 59/60 + 59.99/3600 = 89.999997...
    QTest::newRow("895959.99") << 895959.99 << false << u"89,99999722"_s;
    // 0.01 s is 1/360000 of a degree, 0.0000027778, which rounds to 0,00000278.
    QTest::newRow("hundredth") << 0.01 << false << u"0,00000278"_s;
    // A zero value marked west still prints no minus sign.
    QTest::newRow("zero west") << 0.0 << true << u"0,00000000"_s;
    // A NaN input gives an empty string, not a number.
    QTest::newRow("not a number") << qQNaN() << false << QString();
}

void TestExchange::degreesText()
{
    QFETCH(double, ddmmss);
    QFETCH(bool, west);
    QFETCH(QString, text);
    // The qualified name reaches the free function exchange::degreesText, which this member slot
    // of the same name would otherwise hide.
    QCOMPARE(exchange::degreesText(ddmmss, west, u','), text);
}

void TestExchange::inexact_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    // An empty reason means the point goes out and comes back unchanged; every other row breaks
    // one rule and expects inexactReason's exact text for it.
    QTest::newRow("editor-like east") << line(u"ARRAS"_s, 501724, 24638, 0) << QString();
    QTest::newRow("editor-like west") << line(u"NANTES"_s, 471300.25, 0, 13300.5) << QString();
    QTest::newRow("on the meridian") << line(u"GREENWICH"_s, 512838, 0, 0) << QString();
    // 500306.125 has a third decimal and 500375 has 75 seconds: an editor line can hold them, but
    // inexactReason reports each one.
    QTest::newRow("thousandths") << line(u"A"_s, 500306.125, 1, 0)
                                 << u"latitude avec plus de deux décimales"_s;
    QTest::newRow("75 seconds") << line(u"A"_s, 500375, 1, 0)
                                << u"latitude avec des minutes ou des secondes de 60 ou plus"_s;
    QTest::newRow("both longitudes") << line(u"A"_s, 500306, 1, 2)
                                     << u"une longitude est et une longitude ouest à la fois"_s;
    // Leading blanks in the name, a negative east value, a latitude of 90° and a line feed in the
    // name each have their own reason.
    QTest::newRow("blank first") << line(u" A"_s, 500306, 1, 0) << u"blancs au début du nom"_s;
    QTest::newRow("negative") << line(u"A"_s, 500306, -1, 0) << u"longitude est négative"_s;
    QTest::newRow("latitude 90") << line(u"A"_s, 900000, 1, 0) << u"latitude hors limites"_s;
    QTest::newRow("line feed") << line(u"A\nB"_s, 500306, 1, 0) << u"caractère de contrôle dans le nom"_s;
}

void TestExchange::inexact()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QCOMPARE(inexactReason(points({line}).constFirst()), reason);
}

// ---- writers -------------------------------------------------------------------------

void TestExchange::csvExport()
{
    // The three points cover leading blanks in a name, a west longitude with a decimal, and a name
    // holding the separator and quotes.
    const QStringList lines = {line(u"  ARRAS"_s, 501724, 24638, 0), line(u"NANTES"_s, 471300, 0, 13300.5),
                               line(u"A;B \"C\""_s, 0.03, 0, 0)};
    // For ARRAS, 50 + 17/60 + 24/3600 is exactly 50.29 and 2 + 46/60 + 38/3600 = 2.77722222. The
    // DDMMSS columns keep the editor's text (.03, 13300.5 with a point), and the degree columns
    // use a comma and eight decimals. The quoted name doubles its inner quotes, and ARRAS is
    // written without its leading blanks.
    const QByteArray expected = bom(
        "Lieu;Latitude;Longitude est;Longitude ouest;Latitude (degrés);Longitude (degrés)\n"
        "ARRAS;501724;24638;0;50,29000000;2,77722222\n"
        "NANTES;471300;0;13300.5;47,21666667;-1,55013889\n"
        "\"A;B \"\"C\"\"\";.03;0;0;0,00000833;0,00000000\n");
    QCOMPARE(csvContent(points(lines)), expected);
}

void TestExchange::gpxExport()
{
    // GPX uses decimal points and a minus sign for west, and it escapes &, < and > in names;
    // DDMMSS values appear only as degrees.
    const QStringList lines = {line(u"ARRAS"_s, 501724, 24638, 0),
                               line(u"NANTES & <co>"_s, 471300, 0, 13300.5)};
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"Pelvaro\">\n"
        "  <wpt lat=\"50.29000000\" lon=\"2.77722222\">\n"
        "    <name>ARRAS</name>\n"
        "  </wpt>\n"
        "  <wpt lat=\"47.21666667\" lon=\"-1.55013889\">\n"
        "    <name>NANTES &amp; &lt;co&gt;</name>\n"
        "  </wpt>\n"
        "</gpx>\n";
    QCOMPARE(gpxContent(points(lines)), expected);
}

void TestExchange::kmlExport()
{
    // The loft comes first as its own placemark, followed by each point; KML gives the longitude
    // before the latitude and adds an altitude of 0.
    const QStringList lines = {line(u"ARRAS"_s, 501724, 24638, 0)};
    // The built-in loft: 48:50:00,00 N, 02:20:11,00 E.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                                "  <Document>\n"
                                "    <name>Lieux de lâcher</name>\n"
                                "    <Placemark>\n"
                                "      <name>Colombier</name>\n"
                                "      <Point>\n"
                                "        <coordinates>2.33638889,48.83333333,0</coordinates>\n"
                                "      </Point>\n"
                                "    </Placemark>\n"
                                "    <Placemark>\n"
                                "      <name>ARRAS</name>\n"
                                "      <Point>\n"
                                "        <coordinates>2.77722222,50.29000000,0</coordinates>\n"
                                "      </Point>\n"
                                "    </Placemark>\n"
                                "  </Document>\n"
                                "</kml>\n";
    QCOMPARE(kmlContent(points(lines), raceday::kBuiltInLoft), expected);
    // A west loft.
    const QByteArray west = kmlContent({}, raceday::Loft{471300, 0, 13300.5});
    QVERIFY(west.contains("<coordinates>-1.55013889,47.21666667,0</coordinates>"));
    // A loft whose east value has no whole second above 0 is placed by its
    // west value, where its distance and its sun times put it.
    for (const double est : {0.5, -1.0, -22011.0}) {
        const QByteArray placed = kmlContent({}, raceday::Loft{471300, est, 13300.5});
        QVERIFY2(placed.contains("<coordinates>-1.55013889,47.21666667,0</coordinates>"), placed.constData());
    }
}

void TestExchange::xmlWellFormed()
{
    // xmllint --noout prints nothing on success and exits non-zero on a parse error, so the exit
    // code alone says whether the file is well-formed XML.
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed");
    QTemporaryDir dir;
    // A fixed seed gives the same 200 names on every run, so a failure can be reproduced.
    QRandomGenerator rng(7);
    // Four more names follow the random ones: one with a C0 control, one with the five XML special
    // characters, one of two C1 controls, and LOIN, whose latitude is far beyond range.
    QStringList lines = randomEditorLines(rng, 200);
    // Names XML cannot hold as they are.
    lines << line(u"A\u0001B"_s, 500306, 1, 0) << line(u"<&>\"'"_s, 500306, 1, 0)
          << line(u"\u0081\u009D"_s, 1, 1, 0) << line(u"LOIN"_s, 9999999999, 1, 0);
    for (const QString &name : {u"points.gpx"_s, u"points.kml"_s}) {
        const ExportResult r = exportPoints(dir.filePath(name), points(lines), raceday::kBuiltInLoft);
        QVERIFY2(r.ok, qPrintable(r.error));
        QProcess p;
        p.start(xmllint, {u"--noout"_s, dir.filePath(name)});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // Both writers report LOIN, and only LOIN, as skipped. The names with control characters
        // are still written in a form xmllint accepts.
        QCOMPARE(r.skipped, QStringList{u"LOIN"_s});
    }
    // Our own importer reads the GPX back.
    QFile f(dir.filePath(u"points.gpx"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const SourceFile back = readGpx(f.readAll());
    QVERIFY(back.ok);
    // Every point except the skipped LOIN comes back, including the names with controls; only the
    // count is checked.
    QCOMPARE(back.points.size(), lines.size() - 1);
}

void TestExchange::exportMessageNamesInexactPoints()
{
    QTemporaryDir dir;
    // MILLIEME, SOIXANTE-QUINZE and DEUX each break one exactness rule, and arras repeats ARRAS in
    // another letter case.
    const QStringList lines = {line(u"ARRAS"_s, 501724, 24638, 0), line(u"MILLIEME"_s, 500306.125, 1, 0),
                               line(u"SOIXANTE-QUINZE"_s, 500375, 1, 0), line(u"DEUX"_s, 500306, 1, 2),
                               line(u"arras"_s, 501724, 24638, 0)};
    const ExportResult r = exportPoints(dir.filePath(u"l.csv"_s), points(lines), raceday::kBuiltInLoft);
    QVERIFY(r.ok);
    // Inexact points are still written, so all five count as exported.
    QCOMPARE(r.exported, 5);
    const QStringList expected = {
        u"MILLIEME : latitude avec plus de deux décimales"_s,
        u"SOIXANTE-QUINZE : latitude avec des minutes ou des secondes de 60 ou plus"_s,
        u"DEUX : une longitude est et une longitude ouest à la fois"_s, u"arras : nom en double"_s};
    // Reasons follow input order as name : reason; of two names that differ only in letter case,
    // only the later one is listed as a duplicate.
    QCOMPARE(r.inexact, expected);
    // The message gives the count and the native path, then a blank line, then each reason on its
    // own line indented by two blanks.
    QCOMPARE(
        r.message,
        u"5 lieux exportés dans %1.\n\nCes lieux ne sont pas exactement échangeables : une importation de ce "
        "fichier ne les redonnerait pas à l’identique :\n  %2\n  %3\n  %4\n  %5"_s.arg(
            QDir::toNativeSeparators(dir.filePath(u"l.csv"_s)), expected[0], expected[1], expected[2],
            expected[3]));
    const ExportResult clean = exportPoints(dir.filePath(u"one.gpx"_s), points(lines.mid(0, 1)),
                                            raceday::kBuiltInLoft);
    // With no inexact point the message ends after the path, and a single point takes the singular
    // « lieu exporté ».
    QCOMPARE(clean.message,
             u"1 lieu exporté dans %1."_s.arg(QDir::toNativeSeparators(dir.filePath(u"one.gpx"_s))));
}

void TestExchange::exportFailureWritesNothing()
{
    QTemporaryDir dir;
    const QStringList lines = {line(u"ARRAS"_s, 501724, 24638, 0)};
    // A path whose directory does not exist fails at open, and no file is left behind.
    const ExportResult missing = exportPoints(dir.filePath(u"absent/l.csv"_s), points(lines),
                                              raceday::kBuiltInLoft);
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(u"absent/l.csv"_s)));
    // An unknown extension is refused with the list of writable formats, before any file is
    // created.
    const ExportResult unknown = exportPoints(dir.filePath(u"l.txt"_s), points(lines), raceday::kBuiltInLoft);
    QVERIFY(!unknown.ok);
    QVERIFY(unknown.error.contains(u".csv, .gpx ou .kml"_s));
    QVERIFY(!QFile::exists(dir.filePath(u"l.txt"_s)));
}

// ---- readers ---------------------------------------------------------------------------

void TestExchange::csvColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // list lines, or refusal reasons prefixed by "!"
    // Accepted rows are compared as editor lines built by fixtures::line, after csvColumns
    // converts them back with formligne.
    QTest::newRow("our own header")
        << u"Lieu;Latitude;Longitude est;Longitude ouest;Latitude (degrés);Longitude (degrés)\n"
           "ARRAS;501724;24638;0;50,29000000;2,77722222\n"_s
        << QStringList{line(u"ARRAS"_s, 501724, 24638, 0)};
    // An empty longitude cell reads as zero when the other longitude column holds the value.
    QTest::newRow("DDMMSS columns only")
        << u"Lieu;Latitude;Longitude est;Longitude ouest\nA;500306;;13300,5\nB;500306;40000;\n"_s
        << QStringList{line(u"A"_s, 500306, 0, 13300.5), line(u"B"_s, 500306, 40000, 0)};
    // With commas separating fields, a decimal comma needs quotes. E or a minus picks the
    // longitude side, and 48,5 and 2.5 degrees become 483000 and 23000.
    QTest::newRow("comma separator, degrees")
        << u"Nom,Lat,Lon\nParis,\"48,5\",2.5 E\nBrest,48.5,-4.5\n"_s
        << QStringList{line(u"Paris"_s, 483000, 23000, 0), line(u"Brest"_s, 483000, 0, 43000)};
    // With a single longitude column, a letter before or after the DDMMSS value chooses east or
    // west.
    QTest::newRow("tab separator, combined DDMMSS")
        << u"name\tlatitude\tlongitude\nA\t485000,00\t22011,00E\nB\t485000\tW 13300\n"_s
        << QStringList{line(u"A"_s, 485000, 22011, 0), line(u"B"_s, 485000, 0, 13300)};
    QTest::newRow("DMS texts") << u"LIEU;LATITUDE;LONGITUDE\nQ;\"47°59'59,5\"\" N\";\"4°06'0\"\" O\"\n"_s
                               << QStringList{line(u"Q"_s, 475959.5, 0, 40600)};
    // With only degree columns, -1,55013889 rounds back to the west value 13300.5 to the hundredth
    // of a second.
    QTest::newRow("degree columns only")
        << u"Lieu;Latitude (degrés);Longitude (degrés)\nA;50,05166667;-1,55013889\n"_s
        << QStringList{line(u"A"_s, 500306, 0, 13300.5)};
    // Headers such as Code and Pays are skipped. A bare 1 in a longitude column is read as one
    // degree, which is 10000 in DDMMSS.
    QTest::newRow("unknown columns ignored")
        << u"Code;Lieu;Pays;Latitude;Longitude est\n12a;A;FR;500306;1\n"_s
        << QStringList{line(u"A"_s, 500306, 10000, 0)};
    // Next to a degrees column, 959 is read as DDMMSS 0:09:59 and agrees with 0,16638889 = 9/60 +
    // 59/3600.
    QTest::newRow("small DDMMSS beside degrees")
        << u"Lieu;Latitude;Longitude est;Longitude (degrés)\nA;500306;959;0,16638889\n"_s
        << QStringList{line(u"A"_s, 500306, 959, 0)};
    // Each of the six rows is refused for one reason. Refusals are reported per row and do not
    // refuse the file, which stays ok.
    QTest::newRow("row refusals")
        << u"Lieu;Latitude;Longitude est;Longitude ouest\nA;;1;\nB;500306;;\nC;500306;1;2\nD;500306;-1;\nE;500306;;1 E\nF;500306;1;;x\n"_s
        << QStringList{u"!latitude manquante"_s,
                       u"!longitude manquante"_s,
                       u"!une longitude est et une longitude ouest à la fois"_s,
                       u"!longitude est négative ou ouest : « -1 »"_s,
                       u"!longitude ouest négative ou est : « 1 E »"_s,
                       u"!la ligne a 5 champs, l’en-tête 4"_s};
}

void TestExchange::csvColumns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const SourceFile file = csvOf(text);
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(file.points.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const SourcePoint &p = file.points.at(i);
        if (expected.at(i).startsWith(u'!')) {
            QVERIFY(!p.ok);
            QCOMPARE(p.error, expected.at(i).mid(1));
            continue;
        }
        QVERIFY2(p.ok, qPrintable(p.error));
        // The hundredths go back to editor values through ddmmssValue, and the name through
        // trimmedName, so formligne can rebuild the line to compare.
        Lieu l;
        l.nom = trimmedName(p.name);
        l.lat = ddmmssValue(p.lat);
        l.est = ddmmssValue(p.est);
        l.ouest = ddmmssValue(p.ouest);
        QCOMPARE(formligne(l), expected.at(i));
    }
}

void TestExchange::csvLinesAndFields()
{
    // Blank lines, a quoted field over two lines, CRLF and a lone CR; line
    // numbers are those of the file.
    const QString text =
        u"\r\nLieu;Latitude;Longitude est\r\n\r\n\"A;\"\"1\"\"\";500306;1\r\n\"B\nsuite\";500306;1\rC;x;1\n;;\n\"D\";500306;1\n"_s;
    const SourceFile file = csvOf(text);
    QVERIFY(file.ok);
    QCOMPARE(file.points.size(), 4);
    QCOMPARE(file.points[0].line, 4);
    // Doubled quotes inside a quoted field give one quote, and the quoted semicolon stays in the
    // name.
    QCOMPARE(file.points[0].name, u"A;\"1\""_s);
    QCOMPARE(file.points[1].line, 5);
    QCOMPARE(file.points[1].name, u"B\nsuite"_s);
    QCOMPARE(file.points[2].line, 7);
    // C is kept as a refused point that carries its reason and its line.
    QCOMPARE(file.points[2].error, u"latitude illisible : « x »"_s);
    QCOMPARE(file.points[3].line, 9);
    QCOMPARE(file.points[3].name, u"D"_s);
}

void TestExchange::csvWindows1252()
{
    // A spreadsheet's CSV in Windows-1252: É is 0xC9, € is 0x80.
    const SourceFile file = readCsv(
        QByteArray("Lieu;Latitude;Longitude est\n\xC9PERNAY \x80;490227;35717\n"));
    QVERIFY(file.ok);
    QCOMPARE(file.points.size(), 1);
    QCOMPARE(file.points[0].name, u"ÉPERNAY €"_s);
    // UTF-8 with a byte-order mark.
    const SourceFile utf8 = readCsv(bom("Lieu;Latitude;Longitude est\nÉPERNAY;490227;35717\n"));
    // After the byte-order mark the same name is decoded as UTF-8.
    QCOMPARE(utf8.points[0].name, u"ÉPERNAY"_s);
}

void TestExchange::csvDegreeCheck_data()
{
    QTest::addColumn<QString>("latDegrees");
    QTest::addColumn<QString>("lonDegrees");
    QTest::addColumn<bool>("accepted");
    // 500306 is 50.0516666...; 13300.5 west is -1.5501388...
    QTest::newRow("equal") << u"50,05166667"_s << u"-1,55013889"_s << true;
    // 50.05166944 - 50.05166667 = 0.00000277 deg = 0.00998 s
    QTest::newRow("latitude within a hundredth") << u"50,05166944"_s << u"-1,55013889"_s << true;
    // 50.05166950: 0.0102 s
    QTest::newRow("latitude beyond a hundredth") << u"50,05166950"_s << u"-1,55013889"_s << false;
    QTest::newRow("longitude east instead of west") << u"50,05166667"_s << u"1,55013889"_s << false;
    // -1.55014167: 0.0100 s away... 1.55014167 - 1.55013889 = 0.00000278 deg = 0.0100 s
    QTest::newRow("longitude at a hundredth") << u"50,05166667"_s << u"-1,55014166"_s << true;
    // 1.55014200 - 1.55013889 = 0.00000311 degree, 0.0112 s, beyond the hundredth; the row above,
    // 1.55014166, differs by 0.00000277 degree, 0.00997 s, inside it.
    QTest::newRow("longitude beyond") << u"50,05166667"_s << u"-1,55014200"_s << false;
    // An unreadable degree cell refuses the row even though the DDMMSS cells are valid, and empty
    // degree cells skip the check.
    QTest::newRow("degrees unreadable") << u"cinquante"_s << u"-1,55013889"_s << false;
    QTest::newRow("degrees missing") << QString() << QString() << true;
}

void TestExchange::csvDegreeCheck()
{
    QFETCH(QString, latDegrees);
    QFETCH(QString, lonDegrees);
    QFETCH(bool, accepted);
    // Both DDMMSS and degree columns are present, so a row is accepted only when the two agree.
    const SourceFile file = csvOf(
        u"Lieu;Latitude;Longitude est;Longitude ouest;Latitude (degrés);Longitude (degrés)\n"
        "A;500306;0;13300.5;%1;%2\n"_s.arg(latDegrees, lonDegrees));
    QVERIFY(file.ok);
    QCOMPARE(file.points.size(), 1);
    QCOMPARE(file.points[0].ok, accepted);
    if (accepted) {
        // On acceptance the point keeps the DDMMSS cells, 500306 and 13300.5 times 100, not the
        // degrees.
        QCOMPARE(file.points[0].lat, qint64(50030600));
        QCOMPARE(file.points[0].ouest, qint64(1330050));
    }
}

void TestExchange::gpxRead()
{
    // A GPX 1.0 file that tests what the reader passes over: the metadata name, ele, a route point
    // and a name inside extensions.
    const QByteArray gpx =
        "<?xml version=\"1.0\"?>\n"
        "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
        "<metadata><name>pas un lieu</name></metadata>\n"
        "<wpt lat=\"50.29\" lon=\"2.77722222\"><ele>12</ele><name> ARRAS </name></wpt>\n"
        "<wpt lat=\"91\" lon=\"0\"><name>POLE</name></wpt>\n"
        "<wpt lon=\"1\"><name>SANS LAT</name></wpt>\n"
        "<rte><rtept lat=\"1\" lon=\"1\"><name>ROUTE</name></rtept></rte>\n"
        "<wpt lat=\"47.21666667\" lon=\"-1.55013889\"><extensions><name>x</name></extensions>"
        "<name>NANTES</name></wpt>\n"
        "</gpx>\n";
    const SourceFile file = readGpx(gpx);
    QVERIFY(file.ok);
    // Only wpt elements become points, four here: ARRAS, POLE and SANS LAT (both refused), and
    // NANTES. The rte point gives none.
    QCOMPARE(file.points.size(), 4);
    QCOMPARE(file.points[0].line, 4);
    // The GPX reader keeps the blanks around the name as they are in the file.
    QCOMPARE(file.points[0].name, u" ARRAS "_s);
    // 50.29 degrees is 50:17:24. For the longitude, 0.77722222 × 3600 = 2797.99999 s, which rounds
    // to 46 min 38,00 s.
    QCOMPARE(file.points[0].lat, qint64(50172400));
    QCOMPARE(file.points[0].est, qint64(2463800));
    // The range reason quotes the file's text, 91, and the limit.
    QCOMPARE(file.points[1].error, u"latitude hors limites : « 91 » (au-delà de 89:59:59,99)"_s);
    QCOMPARE(file.points[2].error, u"latitude manquante"_s);
    QCOMPARE(file.points[3].line, 8);
    QCOMPARE(file.points[3].name, u"NANTES"_s);
    // -1.55013889 is west 1:33:00,50, held as a positive 1330050 in ouest.
    QCOMPARE(file.points[3].ouest, qint64(1330050));
}

void TestExchange::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Each row is written under its file name and read with readPointsFile, so the extension picks
    // the reader; the reason must match exactly.
    QTest::newRow("empty csv") << u"a.csv"_s << QByteArray() << u"le fichier est vide"_s;
    // A byte-order mark followed only by blanks and line ends counts as empty.
    QTest::newRow("blank csv") << u"a.csv"_s << QByteArray("\xEF\xBB\xBF \r\n\n") << u"le fichier est vide"_s;
    QTest::newRow("empty gpx") << u"a.gpx"_s << QByteArray() << u"le fichier est vide"_s;
    // The explicit size 16 keeps the bytes after the NUL, where the const char * constructor alone
    // would stop.
    QTest::newRow("binary csv")
        << u"a.csv"_s << QByteArray("Lieu;Latitude\0\x01\x02", 16)
        << u"le fichier contient des données binaires : ce n’est pas un fichier CSV"_s;
    QTest::newRow("binary gpx")
        << u"a.gpx"_s << QByteArray("<gpx>\x03</gpx>")
        << u"le fichier contient des données binaires : ce n’est pas un fichier GPX"_s;
    QTest::newRow("xlsx as csv")
        << u"a.csv"_s << QByteArray("PK\x03\x04rest")
        << u"c’est une archive ZIP (un classeur .xlsx ou .ods ?), pas un fichier texte : "
           "enregistrez-le d’abord au format CSV"_s;
    QTest::newRow("xls as csv")
        << u"a.csv"_s << QByteArray("\xD0\xCF\x11\xE0rest")
        << u"c’est un classeur Excel (.xls), pas un fichier texte : enregistrez-le d’abord au format CSV"_s;
    QTest::newRow("pdf as gpx") << u"a.gpx"_s << QByteArray("%PDF-1.4")
                                << u"c’est un document PDF, pas un fichier texte"_s;
    // Content is checked before parsing: XML in a .csv file is named as XML, and text in a .gpx
    // file that does not start like XML is refused.
    QTest::newRow("gpx as csv")
        << u"a.csv"_s << QByteArray("<?xml version=\"1.0\"?><gpx/>")
        << u"le fichier ressemble à un fichier XML (GPX ou KML ?), pas à un fichier CSV"_s;
    QTest::newRow("csv as gpx") << u"a.gpx"_s << QByteArray("Lieu;Latitude\n")
                                << u"ce n’est pas un fichier GPX : il ne commence pas comme un fichier XML"_s;
    QTest::newRow("kml as gpx")
        << u"a.gpx"_s << QByteArray("<kml><Document/></kml>")
        << u"ce fichier XML n’est pas un fichier GPX (son élément principal est « kml »)"_s;
    QTest::newRow("malformed gpx")
        << u"a.gpx"_s
        << QByteArray("<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\n")
        << u"le fichier GPX est mal formé (ligne 4)"_s;
    QTest::newRow("mismatched tags") << u"a.gpx"_s << QByteArray("<gpx><wpt lat=\"1\" lon=\"2\"></gpx>")
                                     << u"le fichier GPX est mal formé (ligne 1)"_s;
    // A first line containing numbers is refused as a header, so a file without a header is not
    // read with its first point taken as column names.
    QTest::newRow("header with numbers") << u"a.csv"_s << QByteArray("ARRAS;501724;24638\n")
                                         << u"la première ligne doit nommer les colonnes, sans nombres "
                                            "(par exemple « Lieu;Latitude;Longitude est;Longitude ouest »)"_s;
    QTest::newRow("no name column") << u"a.csv"_s << QByteArray("Latitude;Longitude\n")
                                    << u"aucune colonne ne donne le nom du lieu (« Lieu » ou « Nom »)"_s;
    QTest::newRow("no latitude column") << u"a.csv"_s << QByteArray("Lieu;Longitude\n")
                                        << u"aucune colonne ne donne la latitude (« Latitude »)"_s;
    QTest::newRow("no longitude column")
        << u"a.csv"_s << QByteArray("Lieu;Latitude\n")
        << u"aucune colonne ne donne la longitude (« Longitude est », « Longitude ouest » ou « Longitude »)"_s;
    // Lat and Latitude both claim the latitude; the reason names both headers.
    QTest::newRow("two latitude columns") << u"a.csv"_s << QByteArray("Lieu;Lat;Latitude;Longitude\n")
                                          << u"deux colonnes donnent la latitude : « Lat » et « Latitude »"_s;
    // A quote that never closes would swallow every line after it into one
    // field: the whole file is refused, naming the line where the quote opens.
    QTest::newRow("unclosed quote in header")
        << u"a.csv"_s << QByteArray("\n\nLieu;\"Latitude;Longitude\nA;1;2\n")
        << u"la ligne d’en-tête 3 ouvre des guillemets sans les fermer"_s;
    // The line given is the physical line where the quote opens. The count includes the lines a
    // quoted field spans and lines ended by a lone CR.
    QTest::newRow("unclosed quote, last line")
        << u"a.csv"_s << QByteArray("Lieu;Latitude;Longitude est\nA;500306;1\n\"B;500306;1\n")
        << u"des guillemets ouverts à la ligne 3 ne sont jamais fermés"_s;
    QTest::newRow("unclosed quote swallows lines")
        << u"a.csv"_s << QByteArray("Lieu;Latitude;Longitude est\n\"B;500306;1\nC;500306;1\nD;500306;1\n")
        << u"des guillemets ouverts à la ligne 2 ne sont jamais fermés"_s;
    QTest::newRow("unclosed quote in a later field")
        << u"a.csv"_s
        << QByteArray("Lieu;Latitude;Longitude est\r\nA;500306;1\r\nB;\"500306;1\r\nC;500306;1\r\n")
        << u"des guillemets ouverts à la ligne 3 ne sont jamais fermés"_s;
    QTest::newRow("unclosed quote after a field over two lines")
        << u"a.csv"_s << QByteArray("Lieu;Latitude;Longitude est\n\"B\nsuite\";500306;\"1\nC;500306;1\n")
        << u"des guillemets ouverts à la ligne 3 ne sont jamais fermés"_s;
    QTest::newRow("unclosed quote after lone CR lines")
        << u"a.csv"_s << QByteArray("Lieu;Latitude;Longitude est\rA;500306;1\rB;500306;1\r\"C;500306;1")
        << u"des guillemets ouverts à la ligne 4 ne sont jamais fermés"_s;
    // KML can be written but not imported, and .txt is refused before its content is looked at.
    QTest::newRow("kml import")
        << u"a.kml"_s << QByteArray("<kml/>")
        << u"les fichiers KML ne peuvent pas être importés : seuls les fichiers .csv et .gpx le peuvent"_s;
    QTest::newRow("unknown extension") << u"a.txt"_s << QByteArray("Lieu;Latitude;Longitude\n")
                                       << u"format inconnu : le nom du fichier doit finir par .csv ou .gpx"_s;
}

void TestExchange::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const SourceFile file = readPointsFile(writeFile(dir, name, bytes));
    QVERIFY(!file.ok);
    // Content refusals leave readFailure false; only the missing file below sets it.
    QVERIFY(!file.readFailure);
    QCOMPARE(file.error, error);
    QVERIFY(file.points.isEmpty());

    const SourceFile missing = readPointsFile(dir.filePath(u"absent.csv"_s));
    QVERIFY(!missing.ok);
    QVERIFY(missing.readFailure);
    QCOMPARE(missing.error, u"le fichier n’existe pas"_s);
}

void TestExchange::tooLargeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.csv"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Lieu;Latitude;Longitude\n");
    QVERIFY(f.resize(50LL * 1024 * 1024 + 1)); // sparse: no 50 MB written
    f.close();
    const SourceFile file = readPointsFile(path);
    QVERIFY(!file.ok);
    // Size is checked first: 50 × 1024 × 1024 + 1 = 52428801 bytes is refused without reading.
    QCOMPARE(file.error, u"le fichier fait plus de 50 Mo"_s);
    // Exactly 50 MB is read (and found binary, its tail being zero bytes).
    QVERIFY(QFile(path).resize(50LL * 1024 * 1024));
    // At exactly the limit the file is read and then refused on content, since the zero bytes
    // added by resize make it binary.
    QCOMPARE(readPointsFile(path).error,
             u"le fichier contient des données binaires : ce n’est pas un fichier CSV"_s);
}

// ---- plan -----------------------------------------------------------------------------

void TestExchange::planKinds()
{
    const QStringList current = {line(u"ARRAS"_s, 501724, 24638, 0), line(u"NANTES"_s, 471300, 0, 13300.5),
                                 line(u"  PAU"_s, 431800, 0, 2200)};
    // The current list is in editor form, with PAU stored with leading blanks.
    const SourceFile file = csvOf(u"Lieu;Latitude;Longitude est;Longitude ouest\n"
                                  "ARRAS;501724;24638;0\n"     // identique
                                  "nantes;471300;0;13300.75\n" // modifié: same name in other letter case
                                  "PAU;431800;0;2200\n"        // modifié: blanks of the old name go
                                  "REIMS;491509;40205;0\n"     // ajouté
                                  "LYON;;;\n"_s);              // refusé
    // There is one entry per file row, in file order, each classed against the current list with
    // names matched regardless of letter case.
    const Plan plan = makePlan(file.points, points(current), false);
    QCOMPARE(plan.entries.size(), 5);
    QCOMPARE(plan.entries[0].action, Action::Same);
    QCOMPARE(plan.entries[1].action, Action::Changed);
    // A changed entry carries both the current line and the new one, and the file's spelling
    // nantes replaces NANTES.
    QCOMPARE(plan.entries[1].oldLine, current[1]);
    QCOMPARE(plan.entries[1].newLine, line(u"nantes"_s, 471300, 0, 13300.75));
    QCOMPARE(plan.entries[2].action, Action::Changed);
    QCOMPARE(plan.entries[2].oldLine, current[2]);
    QCOMPARE(plan.entries[3].action, Action::Added);
    QCOMPARE(plan.entries[4].action, Action::Refused);
    QCOMPARE(plan.entries[4].line, 6);
    QCOMPARE(plan.added, 1);
    QCOMPARE(plan.changed, 2);
    QCOMPARE(plan.same, 1);
    QCOMPARE(plan.refused, 1);
    QVERIFY(plan.changesSomething());

    // The same, changed and added rows make up the list, PAU now without blanks; the refused LYON
    // is left out.
    const QStringList after = linesOf(applyPlan(plan, points(current)));
    QCOMPARE(after,
             (QStringList{current[0], line(u"nantes"_s, 471300, 0, 13300.75), line(u"PAU"_s, 431800, 0, 2200),
                          line(u"REIMS"_s, 491509, 40205, 0)}));
    // Nothing left to do the second time.
    const Plan again = makePlan(file.points, points(after), false);
    QCOMPARE(again.same, 4);
    // The refused LYON row is still in the plan but does not count as a change.
    QVERIFY(!again.changesSomething());
}

void TestExchange::planRefusals_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty name") << u"  ;500306;1"_s << u"le nom est vide"_s;
    QTest::newRow("not Windows-1252")
        << u"ΑΘΗΝΑ;375800;234300"_s
        << u"le nom contient « ΑΘΗΝ », que le fichier des lieux ne peut pas enregistrer "
           "(caractère absent de Windows-1252)"_s;
    QTest::newRow("emoji") << u"A🐦;375800;234300"_s
                           << u"le nom contient « 🐦 », que le fichier des lieux ne peut pas enregistrer "
                              "(caractère absent de Windows-1252)"_s;
    QTest::newRow("longer than 25") << u"SAINT-JEAN-PIED-DE-PORT NORD;431000;0"_s
                                    << u"le nom a 28 caractères, plus que les 25 possibles"_s;
    // The quoted tab reaches the name and is refused as a control character.
    QTest::newRow("control character")
        << u"\"A\tB\";431000;0"_s
        << u"le nom contient un caractère de contrôle (saut de ligne, tabulation…)"_s;
    QTest::newRow("unreadable") << u"A;quarante;0"_s << u"latitude illisible : « quarante »"_s;
    QTest::newRow("latitude out of range")
        << u"A;900000;0"_s << u"latitude hors limites : « 900000 » (au-delà de 89:59:59,99)"_s;
    QTest::newRow("longitude out of range")
        << u"A;500306;1000000"_s << u"longitude hors limites : « 1000000 » (au-delà de 99:59:59,99)"_s;
    QTest::newRow("twice in the file")
        << u"B;1;1\nb;2;2"_s << u"le lieu « b » figure déjà à la ligne 2 du fichier"_s;
}

void TestExchange::planRefusals()
{
    QFETCH(QString, row);
    QFETCH(QString, reason);
    // Each row follows a three-column header; the duplicate case adds two rows, of which the
    // second is refused.
    const SourceFile file = csvOf(u"Lieu;Latitude;Longitude\n"_s + row + u'\n');
    QVERIFY(file.ok);
    const Plan plan = makePlan(file.points, {}, false);
    const PlanEntry &last = plan.entries.constLast();
    QCOMPARE(last.action, Action::Refused);
    QCOMPARE(last.reason, reason);
    QCOMPARE(last.line, int(plan.entries.size()) + 1);
}

void TestExchange::planCutsNames()
{
    const SourceFile file = csvOf(u"Lieu;Latitude;Longitude\n"
                                  "SAINT-JEAN-PIED-DE-PORT NORD;431000;0\n"
                                  "ABCDEFGHIJKLMNOPQRSTUVWX YZ;431000;0\n"_s);
    // Without cutting, both long names are refused and counted in tooLong.
    const Plan refused = makePlan(file.points, {}, false);
    QCOMPARE(refused.refused, 2);
    QCOMPARE(refused.tooLong, 2);
    QVERIFY(refused.entries[0].tooLong);
    // With cutting, both are added under their first 25 characters and tooLong drops to 0.
    const Plan cut = makePlan(file.points, {}, true);
    QCOMPARE(cut.added, 2);
    QCOMPARE(cut.tooLong, 0);
    QCOMPARE(cut.entries[0].name, u"SAINT-JEAN-PIED-DE-PORT N"_s);
    QVERIFY(cut.entries[0].cut);
    // The blank left at the end of the cut name goes.
    QCOMPARE(cut.entries[1].name, u"ABCDEFGHIJKLMNOPQRSTUVWX"_s);
    // The new editor line is built from the cut, trimmed name.
    QCOMPARE(cut.entries[1].newLine, line(u"ABCDEFGHIJKLMNOPQRSTUVWX"_s, 431000, 0, 0));
}

void TestExchange::planListLimit()
{
    QStringList current;
    // The current list holds kMaxLines - 1 points named P0, P1 and so on.
    for (int i = 0; i < kMaxLines - 1; ++i)
        current.append(line(u"P%1"_s.arg(i), 500306, 10000, 0));
    const SourceFile file = csvOf(
        u"Lieu;Latitude;Longitude\nP5;500306;20000\nNEUF1;500306;10000\nNEUF2;500306;10000\nP6;500306;10000\n"_s);
    // P5 changes without growing the list, and NEUF1 takes the last free place. NEUF2 would pass
    // the limit and is refused, and P6 matches as the same point, so the list ends at exactly
    // kMaxLines.
    const Plan plan = makePlan(file.points, points(current), false);
    QCOMPARE(plan.entries[0].action, Action::Changed);
    QCOMPARE(plan.entries[1].action, Action::Added);
    QCOMPARE(plan.entries[2].action, Action::Refused);
    // The limit in the reason uses a narrow no-break space as the thousands separator.
    QCOMPARE(plan.entries[2].reason, u"la liste dépasserait 32\u202F767 lieux"_s);
    QCOMPARE(plan.entries[3].action, Action::Same);
    QCOMPARE(applyPlan(plan, points(current)).size(), kMaxLines);
}

void TestExchange::planTexts()
{
    const QStringList current = {line(u"NANTES"_s, 471300, 0, 13300.5)};
    const SourceFile file = csvOf(u"Lieu;Latitude;Longitude\nREIMS;491509;40205\nNANTES;471300;13300,75 O\n"
                                  "NANTES;1;1\nSAINT-JEAN-PIED-DE-PORT NORD;431000;0\n"_s);
    const Plan plan = makePlan(file.points, points(current), false);
    // entryText gives the file line, the action word, the name and the new editor values; a
    // changed entry adds the old values in parentheses.
    QCOMPARE(entryText(plan.entries[0]), u"ligne 2 : ajouté : REIMS 491509 40205 0"_s);
    QCOMPARE(entryText(plan.entries[1]),
             u"ligne 3 : modifié : NANTES 471300 0 13300.75 (avant : 471300 0 13300.5)"_s);
    QCOMPARE(entryText(plan.entries[2]),
             u"ligne 4 : refusé : NANTES : le lieu « NANTES » figure déjà à la ligne 3 du fichier"_s);
    // The refused count covers the duplicate and the 28-character name, and the texts take plural
    // forms where the count asks for them.
    QCOMPARE(countsText(plan), u"1 ajouté, 1 modifié, 0 identique, 2 refusés"_s);
    const Plan cut = makePlan(file.points, points(current), true);
    // With cutting on, the long name is added and the text notes the cut.
    QCOMPARE(entryText(cut.entries[3]),
             u"ligne 5 : ajouté : SAINT-JEAN-PIED-DE-PORT N 431000 0 0 (nom coupé à 25 caractères)"_s);
    QCOMPARE(actionText(Action::Same), u"identique"_s);
}

void TestExchange::sortedLikeTheEditor()
{
    QStringList lines = {line(u"eze"_s, 1, 1, 0), line(u"Évian"_s, 1, 1, 0), line(u"EZE"_s, 1, 1, 0),
                         line(u"abbeville"_s, 1, 1, 0), line(u"Zurich"_s, 1, 1, 0)};
    // sortLines orders names ignoring letter case and accents, so Évian sorts among the E names.
    // Of EZE and eze, equal when case is ignored, the upper-case one comes first.
    sortLines(lines);
    QCOMPARE(lines,
             (QStringList{line(u"abbeville"_s, 1, 1, 0), line(u"Évian"_s, 1, 1, 0), line(u"EZE"_s, 1, 1, 0),
                          line(u"eze"_s, 1, 1, 0), line(u"Zurich"_s, 1, 1, 0)}));
    // distgenLockPath appends .lock to the path it is given.
    QCOMPARE(distgenLockPath(u"/x/distgen"_s), u"/x/distgen.lock"_s);
}

// ---- round trip ------------------------------------------------------------------------

void TestExchange::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<quint32>("seed");
    // Three seeds for each format make six rows, each one reproducible.
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("csv %u", seed) << u"csv"_s << seed;
        QTest::addRow("gpx %u", seed) << u"gpx"_s << seed;
    }
}

void TestExchange::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    // 2000 random editor lines with no inexact point, so export then import must give back the
    // same points.
    const QStringList lines = randomEditorLines(rng, 2000);
    QByteArray records;
    for (const ReleasePoint &p : points(lines))
        records += recordBytes(p);
    // recordBytes gives each point's stored record, and pointsOfRecords must read the
    // concatenation back to the same lines before any file is involved.
    QCOMPARE(linesOf(pointsOfRecords(records)), lines);
    QCOMPARE(inexactPoints(points(lines)), QStringList());

    QTemporaryDir dir;
    const QString path = dir.filePath(u"lieux."_s + format);
    const ExportResult exported = exportPoints(path, points(lines), raceday::kBuiltInLoft);
    QVERIFY2(exported.ok, qPrintable(exported.error));
    // With no inexact point the export reports no reason.
    QCOMPARE(exported.inexact, QStringList());
    const SourceFile file = readPointsFile(path);
    QVERIFY2(file.ok, qPrintable(file.error));
    // Imported into an empty list, every point must come back, with none refused.
    const QStringList back = importedLines(file);
    QCOMPARE(back.size(), lines.size());
    QByteArray backRecords;
    for (const ReleasePoint &p : points(back))
        backRecords += recordBytes(p);
    // The concatenated record bytes check the stored form of every point, in order, beyond the
    // line text.
    QCOMPARE(backRecords, records);
    // Into the list it came from: every point is the same.
    QCOMPARE(makePlan(file.points, points(lines), false).same, int(lines.size()));
}

// Runs the tests with no GUI application object, since none of them needs widgets or a display.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
