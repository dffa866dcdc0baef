// The map's projection: distances and azimuths from the loft are kept, as
// GeographicLib's GeodSolve gives them, and a point goes back to where it was.
#include "mapprojection.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {
// The loft of these cases: 50° 30' N, 3° 05' E.
constexpr geo::GeoPosition kLoft{50.5, 3.0 + 5.0 / 60.0};
} // namespace

class TestMapProjection : public QObject {
    Q_OBJECT
private slots:
    void distanceAndAzimuthFromTheLoft_data();
    void distanceAndAzimuthFromTheLoft();
    void theLoftIsTheMiddle();
};

void TestMapProjection::distanceAndAzimuthFromTheLoft_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("azimuth"); // degrees at the loft, GeodSolve's (-180, 180]
    QTest::addColumn<double>("metres");
    // Each row: echo "50.5 3.0833333333333335 LAT LON" | GeodSolve -i -p 3
    // gives azi1 azi2 s12.
    QTest::newRow("south-south-west, 302 km") << 47.9 << 1.9 << -162.94313583 << 301730.767;
    QTest::newRow("south, 1016 km") << 41.38333333333333 << 2.18333333333333 << -175.73159425 << 1015697.723;
    QTest::newRow("north-west, 2109 km") << 64.1 << -21.9 << -34.72887075 << 2109152.164;
    QTest::newRow("south-east, beyond the map") << 30.05 << 31.233333333333334 << 123.40014996 << 3262847.617;
    QTest::newRow("far south, beyond the equator") << -60.0 << 100.0 << 135.35662091 << 14985448.892;
}

void TestMapProjection::distanceAndAzimuthFromTheLoft()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, azimuth);
    QFETCH(double, metres);
    const geo::LoftProjection projection(kLoft);
    const geo::MapPoint p = projection.forward({lat, lon});
    // On the map the point stands at its geodesic distance from the loft...
    QVERIFY2(std::fabs(std::hypot(p.x, p.y) - metres) < 0.01,
             qPrintable(QString::number(std::hypot(p.x, p.y), 'f', 3)));
    // ...in the direction of the geodesic at the loft (x east, y north).
    const double angle = std::atan2(p.x, p.y) * 180 / std::numbers::pi;
    QVERIFY2(std::fabs(angle - azimuth) < 1e-7, qPrintable(QString::number(angle, 'f', 9)));
    QVERIFY(std::fabs(geo::geodesicDistance(kLoft, {lat, lon}) - metres) < 0.01);
    // And back.
    const geo::GeoPosition back = projection.reverse(p);
    QVERIFY(std::fabs(back.lat - lat) < 1e-9);
    QVERIFY(std::fabs(back.lon - lon) < 1e-9);
}

void TestMapProjection::theLoftIsTheMiddle()
{
    const geo::LoftProjection projection(kLoft);
    const geo::MapPoint p = projection.forward(kLoft);
    QCOMPARE(p.x, 0.0);
    QCOMPARE(p.y, 0.0);
    QCOMPARE(geo::geodesicDistance(kLoft, kLoft), 0.0);
}

QTEST_APPLESS_MAIN(TestMapProjection)
#include "tst_mapprojection.moc"
