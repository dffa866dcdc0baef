// The map's files as a fancier hangs them on the wall: nothing of the map
// outside its frame (under the title, past the picture's edge), in PNG, SVG
// and PDF alike; the outermost places keep their names on the widest
// picture; an empty file and a loft at sea or at 0, 0 are said. On the
// program's own map, for a loft at 50° 30' N, 3° 05' E; and a club race's
// map, of 5 and of 200 members, framed the same.
#include "clubmap.h"
#include "mapexport.h"
#include "maprace.h"
#include "mapscene.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

const raceday::Loft kLoft{503000, 30500, 0};

QList<ReleasePoint> somePoints()
{
    return {ReleasePoint::fromValues(QStringLiteral("ORLEANS"), 475400, 15400, 0),
            ReleasePoint::fromValues(QStringLiteral("LE PALAIS"), 472050, 0, 30930),
            // The outermost: north-west and south-west, near the map's edge.
            ReleasePoint::fromValues(QStringLiteral("TORSHAVN"), 620040, 0, 64600),
            ReleasePoint::fromValues(QStringLiteral("FUNCHAL"), 323900, 0, 165400),
            ReleasePoint::fromValues(QStringLiteral("MER DU NORD F"), 550000, 30000, 0)};
}

// The map of the release points around the loft (members 0), or of a race
// of that many members.
void setUp(MapScene &scene, int members)
{
    if (members > 0) {
        scene.setRace(mapRaceOf(fixtures::clubMapRace(QStringLiteral("Orléans"), members)));
        return;
    }
    scene.setLoft(kLoft);
    scene.setPoints(somePoints());
}

const QString kPointsTitle = QStringLiteral(
    "Carte des lieux de lâcher du colombier 50:30:00,00 N, 03:05:00,00 E");
const QString kRaceTitle = QStringLiteral(
    "Concours « Orléans » : lâcher à ORLEANS, 47:54:10,00 N, 01:54:30,00 E");

// The title's band: white but for the title, which stops well before the
// right end of the band (its text is about 60 % of the width). The map below
// it once came up over it, leaving only the title's first word.
void checkTitleBand(const QImage &image, int left, int top, int width, int band)
{
    // (The band's last row touches the map's edge, which an SVG program
    // smooths over a sixteenth of a pixel or so: it is left out.)
    for (int y = top; y < top + band - 1; ++y) {
        for (int x = left + width * 3 / 4; x < left + width; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                QFAIL(qPrintable(QStringLiteral("the band under the title is not white at %1, %2: %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixelColor(x, y).name())));
        }
    }
}

} // namespace

class TestMapFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void png_data();
    void png();
    void svg_data();
    void svg();
    void pdf_data();
    void pdf();
    void outermostNamesAtTheWidest();
    void emptyFileShowsTheLoft();
    void loftWarnings_data();
    void loftWarnings();
};

void TestMapFrame::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestMapFrame::png_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("band");    // 30 pixels, grown beyond 1,400: round(30 x width / 1400)
    QTest::addColumn<int>("members"); // 0: the release points' map
    QTest::addColumn<QString>("title");
    QTest::newRow("800") << 800 << 30 << 0 << kPointsTitle;
    QTest::newRow("2400") << 2400 << 51 << 0 << kPointsTitle; // 51.4
    QTest::newRow("race of 5, 800") << 800 << 30 << 5 << kRaceTitle;
    QTest::newRow("race of 5, 2400") << 2400 << 51 << 5 << kRaceTitle;
    QTest::newRow("race of 200, 800") << 800 << 30 << 200 << kRaceTitle;
    QTest::newRow("race of 200, 2400") << 2400 << 51 << 200 << kRaceTitle;
}

void TestMapFrame::png()
{
    QFETCH(int, width);
    QFETCH(int, band);
    QFETCH(int, members);
    MapScene scene;
    setUp(scene, members);
    QString error;
    const QByteArray bytes = mapPng(scene, width, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    checkTitleBand(image, 0, 0, width, band);
}

void TestMapFrame::svg_data()
{
    png_data();
}

void TestMapFrame::svg()
{
    QFETCH(int, width);
    QFETCH(int, band);
    QFETCH(int, members);
    QFETCH(QString, title);
    MapScene scene;
    setUp(scene, members);
    QString error;
    const QByteArray bytes = mapSvg(scene, width, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    const QSize size = mapImageSize(width);

    // Every point of every line and shape lies within the picture.
    const QString text = QString::fromUtf8(bytes);
    static const QRegularExpression shapes(QStringLiteral("\\s(?:d|points)=\"([^\"]*)\""));
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(?:\\.[0-9]+)?(?:e-?[0-9]+)?"));
    static const QRegularExpression moved(QStringLiteral("transform=\"matrix\\(([^)]*)\\)\""));
    auto transforms = moved.globalMatch(text);
    while (transforms.hasNext()) {
        const QString matrix = transforms.next().captured(1);
        QCOMPARE(matrix, QStringLiteral("1,0,0,1,0,0")); // coordinates are the picture's own
    }
    int checked = 0;
    auto it = shapes.globalMatch(text);
    while (it.hasNext()) {
        const QString d = it.next().captured(1);
        QList<double> values;
        auto n = number.globalMatch(d);
        while (n.hasNext())
            values << n.next().captured(0).toDouble();
        for (qsizetype k = 0; k + 1 < values.size(); k += 2) {
            const double x = values[k], y = values[k + 1];
            if (x < -0.5 || y < band - 0.5 || x > size.width() + 0.5 || y > size.height() + 0.5)
                QFAIL(
                    qPrintable(QStringLiteral("a shape goes out of the map's frame: %1, %2").arg(x).arg(y)));
            ++checked;
        }
    }
    // The coasts and circles were seen; on a race's map, at least both ends
    // of every flight line (the Beauce has no coast).
    QVERIFY2(checked > (members > 0 ? 2 * members : 1000), qPrintable(QString::number(checked)));

    // And as an SVG program shows it: the title stands on white.
    QSvgRenderer renderer(bytes);
    QVERIFY(renderer.isValid());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    checkTitleBand(image, 0, 0, width, band);
    QVERIFY(text.contains(u'>' + title + u'<'));
}

void TestMapFrame::pdf_data()
{
    QTest::addColumn<int>("members"); // 0: the release points' map
    QTest::newRow("points") << 0;
    QTest::newRow("race of 5") << 5;
    QTest::newRow("race of 200") << 200;
}

void TestMapFrame::pdf()
{
    QFETCH(int, members);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed: the page cannot be looked at");
    MapScene scene;
    setUp(scene, members);
    QString error;
    const QByteArray bytes = mapPdf(scene, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("carte.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QProcess process;
    process.start(pdftoppm,
                  {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), file.fileName(), dir.filePath(QStringLiteral("page"))});
    QVERIFY(process.waitForFinished(60'000));
    QImage page;
    QVERIFY(page.load(dir.filePath(QStringLiteral("page.png"))));
    // A4 landscape at 48 dots an inch: 561 x 397; margins of 10 mm, 18.9 dots.
    QVERIFY2(std::abs(page.width() - 561) <= 1 && std::abs(page.height() - 397) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y) != QColor(Qt::white))
                QFAIL(qPrintable(QStringLiteral("the top margin is not white at %1, %2").arg(x).arg(y)));
        }
    }
    // The page is 1,047 pixels of 96 dots an inch wide (277 mm): the title's
    // band is 30 of them, 15 dots here, from the margin down.
    checkTitleBand(page, 19, 19, page.width() - 38, 14);
}

void TestMapFrame::outermostNamesAtTheWidest()
{
    // At 10,000 pixels the names grow with the picture: Tórshavn, the
    // northernmost, and Funchal, the southernmost, still have room, and the
    // chosen place is named.
    MapScene scene;
    scene.setLoft(kLoft);
    scene.setPoints(somePoints());
    scene.setChosen(1);
    QString error;
    const QString text = QString::fromUtf8(mapSvg(scene, 10'000, &error));
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    for (const char *name : {"TORSHAVN", "FUNCHAL", "LE PALAIS", "ORLEANS"})
        QVERIFY2(text.contains(QStringLiteral(">%1<").arg(QLatin1String(name))), name);
}

void TestMapFrame::emptyFileShowsTheLoft()
{
    // No point: the loft in the middle and a few hundred km around it, not
    // a 20 km square; "aucun lieu de lâcher" is written on the map.
    MapScene scene;
    scene.setLoft(kLoft);
    const QSizeF size(800, 566);
    const MapView view = wholeView(scene, size);
    const double across = std::min(size.width(), size.height()) * view.metresPerPixel;
    QVERIFY2(across >= 400'000 && across <= 1'500'000, qPrintable(QString::number(across)));
    const QPointF loft = pixelOf(view, QRectF(QPointF(0, 0), size), geo::MapPoint{});
    QVERIFY(QRectF(200, 140, 400, 286).contains(loft));
    QString error;
    QVERIFY(QString::fromUtf8(mapSvg(scene, 800, &error)).contains(QStringLiteral(">aucun lieu de lâcher<")));
}

void TestMapFrame::loftWarnings_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<QString>("warning"); // a regular expression; empty for none
    QTest::newRow("on land") << 503000.0 << 30500.0 << 0.0 << QString();
    // 48° N 8° W, in the Atlantic west of Brittany; the nearest land is
    // Ouessant's west end, about 48° 27' N 5° 08' W:
    // echo "48 -8 48.46 -5.14" | GeodSolve -i -> 218533.433 m.
    QTest::newRow("at sea") << 480000.0 << 0.0 << 80000.0
                            << QStringLiteral(
                                   "^le colombier est en mer, à 21[0-9] km des côtes Natural Earth au "
                                   "1:10 000 000$");
    QTest::newRow("0, 0") << 0.0 << 0.0 << 0.0 << QStringLiteral("^le colombier est en 0, 0");
}

void TestMapFrame::loftWarnings()
{
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(QString, warning);
    MapScene scene;
    scene.setLoft(raceday::Loft{lat, est, ouest});
    scene.setPoints(somePoints());
    if (warning.isEmpty()) {
        QCOMPARE(scene.loftWarning(), QString());
        return;
    }
    QVERIFY2(QRegularExpression(warning).match(scene.loftWarning()).hasMatch(),
             qPrintable(scene.loftWarning()));
    // Said in the title, and the map is drawn all the same.
    QString error;
    const QString svg = QString::fromUtf8(mapSvg(scene, 800, &error));
    QVERIFY(svg.contains(QStringLiteral("attention : ") + scene.loftWarning()));
    QVERIFY(svg.contains(QStringLiteral(">Colombier<")));
}

QTEST_MAIN(TestMapFrame)
#include "tst_mapframe.moc"
