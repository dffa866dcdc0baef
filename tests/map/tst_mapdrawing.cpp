// The drawing's names: never over each other nor over another point's dot,
// the chosen point's first, then the nearest to the loft's; on a tiny map
// made by hand (no coast).
#include "mapscene.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The loft at 0° N 10° E; points along the parallel, east of it.
const raceday::Loft kLoft{0, 100000, 0};

struct Drawing {
    PaintedNames names;
    QImage image;
};

Drawing draw(const MapScene &scene, const MapView &view)
{
    Drawing d{{}, QImage(800, 600, QImage::Format_RGB32)};
    QPainter painter(&d.image);
    d.names = paintMap(painter, QRectF(0, 0, 800, 600), scene, view);
    return d;
}

} // namespace

class TestMapDrawing : public QObject {
    Q_OBJECT
private slots:
    void namesNeverOverlap_data();
    void namesNeverOverlap();
};

void TestMapDrawing::namesNeverOverlap_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<qsizetype>>("firstNamed");
    // Six points 0° 00' 01'' apart (about 31 m: the same pixel at 2 km a
    // pixel) 3° E of the loft (333 km, 167 pixels), and one alone further,
    // 5° E of the loft (111 pixels beyond them). Two of the six get their
    // names, one at the right of the dot and one at its left: the chosen one
    // first, then the nearest to the loft (the first, at 13° 00' 00'', then
    // the second).
    QTest::newRow("none chosen") << -1 << QList<qsizetype>{0, 1, 6};
    QTest::newRow("the third chosen") << 2 << QList<qsizetype>{2, 0, 6};
    QTest::newRow("the far one chosen") << 6 << QList<qsizetype>{6, 0, 1};
}

void TestMapDrawing::namesNeverOverlap()
{
    QFETCH(int, chosen);
    QFETCH(QList<qsizetype>, firstNamed);
    const MapData noMap;
    const geo::CoastIndex noCoast({});
    MapScene scene(noMap, noCoast);
    scene.setLoft(kLoft);
    QList<ReleasePoint> points;
    for (int k = 0; k < 6; ++k)
        points << ReleasePoint::fromValues(QStringLiteral("PROCHE %1").arg(k), 0.5, 130000 + k, 0);
    points << ReleasePoint::fromValues(QStringLiteral("LOIN"), 0.5, 150000, 0);
    scene.setPoints(points);
    scene.setChosen(chosen);
    // The loft 200 pixels left of the middle.
    const MapView view{QPointF(400'000, 0), 2000};
    const Drawing d = draw(scene, view);
    QCOMPARE(d.names.entries, firstNamed);
    for (qsizetype a = 0; a < d.names.rects.size(); ++a) {
        for (qsizetype b = a + 1; b < d.names.rects.size(); ++b)
            QVERIFY(!d.names.rects.at(a).intersects(d.names.rects.at(b)));
        // Each dot is a disc of 2.6 pixels (4.5 for the chosen one).
        for (qsizetype i = 0; i < scene.entries().size(); ++i) {
            const QPointF dot = pixelOf(view, QRectF(0, 0, 800, 600), scene.entries().at(i).at);
            const double r = i == chosen ? 4.5 : 2.6;
            QVERIFY(!d.names.rects.at(a).intersects(QRectF(dot.x() - r, dot.y() - r, 2 * r, 2 * r)));
        }
    }
}

QTEST_MAIN(TestMapDrawing)
#include "tst_mapdrawing.moc"
