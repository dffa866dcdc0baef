// The check against the land on a small island drawn by hand: a square from
// 0° to 1° of latitude and longitude with a square lake in its middle, and a
// strip that touches the 180th meridian, where the ring's cut is no coast.
// Beside them, as Natural Earth's land comes at times: an island across the
// 180th meridian whose outline is not cut there (it steps from 179.995° E
// to 179.995° W), and a cap round the south pole whose outline steps across
// the meridian once.
// The distances come from GeographicLib's GeodSolve, as written by each row.
#include "coastcheck.h"
#include "mapprojection.h"

#include <QTest>

#include <cmath>

namespace {

// A coast is made of short edges (a few km at most): every edge of a ring
// is cut into steps of 0.01°, so that it follows its parallel or meridian
// to a millimetre.
geo::GeoRing dense(const geo::GeoRing &corners)
{
    geo::GeoRing ring;
    for (size_t i = 1; i < corners.size(); ++i) {
        const geo::GeoPosition a = corners[i - 1], b = corners[i];
        const int steps = int(
            std::lround(std::max(std::fabs(b.lat - a.lat), std::fabs(b.lon - a.lon)) * 100));
        for (int k = 0; k < steps; ++k)
            ring.push_back({a.lat + (b.lat - a.lat) * k / steps, a.lon + (b.lon - a.lon) * k / steps});
    }
    ring.push_back(corners.back());
    return ring;
}

std::vector<geo::GeoRing> island()
{
    std::vector<geo::GeoRing> rings = {
        // The island, closed.
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}},
        // Its lake, from 0.25° to 0.75°.
        {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}},
        // A strip from 179° to 180° east, 10° to 11° north, cut along the meridian.
        {{10, 179}, {10, 180}, {11, 180}, {11, 179}, {10, 179}},
    };
    for (geo::GeoRing &ring : rings)
        ring = dense(ring);
    // The island across the meridian, 20° to 21° N, 179° E to 179° W.
    geo::GeoRing across = dense({{20, 179}, {20, 179.995}});
    for (const geo::GeoRing &part : {dense({{20, -179.995}, {20, -179}, {21, -179}, {21, -179.995}}),
                                     dense({{21, 179.995}, {21, 179}, {20, 179}})})
        across.insert(across.end(), part.begin(), part.end());
    rings.push_back(across);
    // The cap south of 80° S, from 180° W eastwards round to 180° E.
    rings.push_back(dense({{-80, -180}, {-80, -90}, {-80, 0}, {-80, 90}, {-80, 179.995}}));
    rings.back().push_back({-80, -180});
    return rings;
}

} // namespace

class TestCoastCheck : public QObject {
    Q_OBJECT
private slots:
    void onLand_data();
    void onLand();
    void distanceToTheCoast_data();
    void distanceToTheCoast();
    void verdicts_data();
    void verdicts();
    void noLandAtAll();
};

void TestCoastCheck::onLand_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("land");
    QTest::newRow("on the island") << 0.1 << 0.1 << true;
    QTest::newRow("in the lake") << 0.5 << 0.5 << false;
    QTest::newRow("east of the island") << 0.5 << 1.5 << false;
    QTest::newRow("west of the island") << 0.5 << -0.5 << false;
    QTest::newRow("north of the island") << 2.0 << 0.5 << false;
    QTest::newRow("between the lake and the east shore") << 0.5 << 0.9 << true;
    QTest::newRow("on the strip by the meridian") << 10.5 << 179.5 << true;
    // Each step across the meridian is no stripe round the world.
    QTest::newRow("across the meridian, its east side") << 20.5 << -179.5 << true;
    QTest::newRow("across the meridian, its west side") << 20.5 << 179.5 << true;
    QTest::newRow("across the meridian, on it") << 20.5 << 180.0 << true;
    QTest::newRow("across the meridian, on it from the west") << 20.5 << -180.0 << true;
    QTest::newRow("the island's latitudes, far east of it") << 20.5 << -170.0 << false;
    QTest::newRow("the island's latitudes, far west of it") << 20.5 << 170.0 << false;
    QTest::newRow("the island's latitudes, across the world") << 20.5 << 0.0 << false;
    QTest::newRow("north of the island, by the meridian") << 21.5 << 179.9 << false;
    QTest::newRow("the south pole") << -90.0 << 0.0 << true;
    QTest::newRow("in the cap, by the meridian") << -85.0 << 179.99 << true;
    QTest::newRow("in the cap, across the meridian") << -85.0 << -179.99 << true;
    QTest::newRow("in the cap, far from the meridian") << -85.0 << 10.0 << true;
    QTest::newRow("north of the cap") << -75.0 << 10.0 << false;
    QTest::newRow("north of the cap, by the meridian") << -75.0 << 179.99 << false;
}

void TestCoastCheck::onLand()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, land);
    const geo::CoastIndex index(island());
    QCOMPARE(index.isOnLand({lat, lon}), land);
}

void TestCoastCheck::distanceToTheCoast_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("tolerance");
    // echo "0.5 1.5 0.5 1" | GeodSolve -i -p 3 -> s12 55657.640 (the east shore, square across)
    QTest::newRow("east, off the middle of the shore") << 0.5 << 1.5 << 55657.640 << 2.0;
    // echo "2 0.5 1 0.5" | GeodSolve -i -p 3 -> s12 110575.065 (due south to the north shore)
    QTest::newRow("north, off the middle of the shore") << 2.0 << 0.5 << 110575.065 << 2.0;
    // echo "1.5 1.5 1 1" | GeodSolve -i -p 3 -> s12 78442.466 (the north-east corner)
    QTest::newRow("north-east, off the corner") << 1.5 << 1.5 << 78442.466 << 2.0;
    // echo "0.5 0.5 0.75 0.5" | GeodSolve -i -p 3 -> s12 27643.602 (the middle of the
    // lake: its north shore, 0.25° of latitude, is nearer than 0.25° of longitude)
    QTest::newRow("lake, the middle") << 0.5 << 0.5 << 27643.602 << 2.0;
    // The strip's edge along the 180th meridian is a cut, not a coast: from
    // 10.5° N 179.9° E the coast is its north or south side, 0.5° away.
    // echo "10.5 179.9 10 179.9" | GeodSolve -i -p 3 -> s12 55304.725 (and 55306.462 to the north side)
    QTest::newRow("by the meridian cut") << 10.5 << 179.9 << 55304.725 << 2.0;
}

void TestCoastCheck::distanceToTheCoast()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, metres);
    QFETCH(double, tolerance);
    const geo::CoastIndex index(island());
    const double d = index.coastDistance({lat, lon});
    QVERIFY2(std::fabs(d - metres) <= tolerance, qPrintable(QString::number(d, 'f', 3)));
}

void TestCoastCheck::verdicts_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("verdict");
    QTest::newRow("on land") << 0.5 << 0.1 << int(geo::PlaceVerdict::Fine);
    // 0.05° of longitude off the east shore: about 5.6 km, within 10 km.
    QTest::newRow("near the coast") << 0.5 << 1.05 << int(geo::PlaceVerdict::Fine);
    // 0.1° off: about 11.1 km.
    QTest::newRow("just past 10 km") << 0.5 << 1.1 << int(geo::PlaceVerdict::AtSea);
    QTest::newRow("far at sea") << 0.5 << 5.0 << int(geo::PlaceVerdict::AtSea);
    QTest::newRow("the lake's middle") << 0.5 << 0.5 << int(geo::PlaceVerdict::AtSea);
    // echo "0.5 0.5 0.5 27.5" | GeodSolve -i -p 3 -> s12 3005510.406: beyond 3,000 km.
    QTest::newRow("beyond the map") << 0.5 << 27.5 << int(geo::PlaceVerdict::OffMap);
}

void TestCoastCheck::verdicts()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, verdict);
    const geo::CoastIndex index(island());
    const geo::PlaceCheck check = geo::checkPlace(index, {0.5, 0.5}, {lat, lon});
    QCOMPARE(int(check.verdict), verdict);
    if (check.verdict == geo::PlaceVerdict::AtSea)
        QVERIFY(check.coastMetres > geo::kSeaMarginMetres);
}

void TestCoastCheck::noLandAtAll()
{
    const geo::CoastIndex index({});
    QCOMPARE(index.edgeCount(), size_t(0));
    QVERIFY(!index.isOnLand({45, 5}));
    QVERIFY(std::isinf(index.coastDistance({45, 5})));
}

QTEST_APPLESS_MAIN(TestCoastCheck)
#include "tst_coastcheck.moc"
