// Race distance from a release point to the loft on the WGS-84 ellipsoid.
#include "contexte.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The loft at 48 59' 59.75" N, 2 20' 11.22" E.
constexpr double kLoftLat = 48.99993055555556;
// 2° 20' 11.22" as decimal degrees: 2 + 20/60 + 11.22/3600.
constexpr double kLoftLon = 2.33645;

// Half the meridian of the ellipsoid, the longest distance there is,
// give or take the scale factor.
constexpr double kHalfMeridian = 20003931.46;

} // namespace

class TestDistance : public QObject {
    Q_OBJECT

private slots:
    void distlieuFromReleasePoint_data();
    void distlieuFromReleasePoint();
    void alwaysFiniteAndWhole_data();
    void alwaysFiniteAndWhole();
    void antipodesAndNearby_data();
    void antipodesAndNearby();
};

// The release point is given in DDMMSS, with a latitude, an east longitude and a west longitude.
// distlieu must turn it into decimal degrees (latlieu, lonlieu) and a distance in whole metres.
void TestDistance::distlieuFromReleasePoint_data()
{
    QTest::addColumn<double>("dmslat");
    QTest::addColumn<double>("dmsest");
    QTest::addColumn<double>("dmsouest");
    QTest::addColumn<double>("latlieu");
    QTest::addColumn<double>("lonlieu");
    QTest::addColumn<double>("distance");

    // 500306 reads as 50° 03' 06", that is 50 + 3/60 + 6/3600 = 50.0516..., and the east value
    // 40000 reads as 4°.
    QTest::newRow("east longitude") << 500306.0 << 40000.0 << 0.0 << 50.05166666666667 << 4.0 << 167886.0;
    // A west longitude of 13000, that is 1° 30', comes out negative as lonlieu -1.5.
    QTest::newRow("west longitude") << 433700.0 << 0.0 << 13000.0 << 43.61666666666667 << -1.5 << 667171.0;
    // s * 0.999997 is 449942.516...: a fraction below 0.55 goes down.
    QTest::newRow("fraction 0.516 goes down")
        << 450000.0 << 12600.0 << 0.0 << 45.0 << 1.433333333333333 << 449942.0;
    // With neither longitude given, the point lies on the Greenwich meridian, so lonlieu is 0.
    QTest::newRow("both longitudes 0") << 450000.0 << 0.0 << 0.0 << 45.0 << 0.0 << 478807.0;
    // East wins when both are given.
    QTest::newRow("east and west given")
        << 500306.0 << 40000.0 << 13000.0 << 50.05166666666667 << 4.0 << 167886.0;
    // The loft's own DDMMSS coordinates must give exactly 0 m.
    QTest::newRow("the loft itself") << 485959.75 << 22011.22 << 0.0 << kLoftLat << 2.33645 << 0.0;
}

void TestDistance::distlieuFromReleasePoint()
{
    QFETCH(double, dmslat);
    QFETCH(double, dmsest);
    QFETCH(double, dmsouest);
    QFETCH(double, latlieu);
    QFETCH(double, lonlieu);
    QFETCH(double, distance);

    // distlieu works only through the shared context. The loft goes in as decimal degrees and the
    // point as DDMMSS, and the results are read back from latlieu, lonlieu and distance.
    Contexte &c = contexte();
    c.latcol = kLoftLat;
    c.loncol = kLoftLon;
    c.dmslat = dmslat;
    c.dmsest = dmsest;
    c.dmsouest = dmsouest;
    // The -1 makes a distlieu that writes nothing fail, including for the loft row, where the
    // expected value is 0.
    c.distance = -1;
    distlieu();
    QCOMPARE(c.latlieu, latlieu);
    // qFuzzyCompare is relative and fails when one side is 0. Adding 1 to both sides lets a
    // lonlieu of 0 pass while other values are still compared closely.
    QVERIFY(qFuzzyCompare(1 + c.lonlieu, 1 + lonlieu));
    QCOMPARE(c.distance, distance);
}

void TestDistance::alwaysFiniteAndWhole_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");

    // The largest finite double. The next rows feed values that are no coordinates at all.
    const double huge = std::numeric_limits<double>::max();
    QTest::newRow("the loft") << kLoftLat << kLoftLon << kLoftLat << kLoftLon;
    // 1e-7° short of 180°, roughly a centimetre from the antipode, where the formula's terms come
    // close to dividing by zero.
    QTest::newRow("next to the antipode, along the equator") << 0.0 << 0.0 << 0.0 << 179.9999999;
    QTest::newRow("next to the antipode, across the equator") << 0.0 << 0.0 << 1e-7 << 180.0;
    QTest::newRow("both at the north pole") << 90.0 << 0.0 << 90.0 << 123.0;
    // (1e-155)^2 is 1e-310, below the smallest normal double (about 2.2e-308), so the squared
    // terms lose their digits.
    QTest::newRow("a few nanometres apart") << 0.0 << 0.0 << 0.0 << 1e-155;
    QTest::newRow("apart by a denormal") << 0.0 << 0.0 << 1e-160 << 1e-155;
    QTest::newRow("huge latitudes") << huge << 0.0 << huge << 0.0;
    QTest::newRow("huge opposite values") << huge << huge << -huge << -huge;
    QTest::newRow("far beyond a turn") << 1e300 << 5.0 << 2.0 << 3.0;
    // NaN and infinity must also come back as a finite whole number.
    QTest::newRow("not a number") << std::nan("") << 0.0 << 45.0 << 1.0;
    QTest::newRow("infinite") << 45.0 << std::numeric_limits<double>::infinity() << 45.0 << 1.0;
}

void TestDistance::alwaysFiniteAndWhole()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);

    // The result must be finite, a whole number of metres, and between 0 and half the meridian
    // plus 1%.
    const double d = calculation::andoyerDistance(lat1, lon1, lat2, lon2);
    QVERIFY2(std::isfinite(d), QByteArray::number(d));
    QCOMPARE(d, std::floor(d));
    QVERIFY2(d >= 0 && d <= kHalfMeridian * 1.01, QByteArray::number(d, 'f', 0));
}

void TestDistance::antipodesAndNearby_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("distance");

    // Antipodal positions get half the meridian, whatever their direction.
    QTest::newRow("antipodes on the equator") << 0.0 << 0.0 << 0.0 << 180.0 << 20003857.0;
    // -180° and 180° are the same meridian, so both give the same antipode.
    QTest::newRow("antipodes on the equator, west") << 0.0 << 0.0 << 0.0 << -180.0 << 20003857.0;
    // The antipode is found by negating the latitude and moving the longitude by 180°: 10, 20
    // gives -10, -160.
    QTest::newRow("antipodes at mid latitude") << 10.0 << 20.0 << -10.0 << -160.0 << 20003857.0;
    QTest::newRow("pole to pole") << 90.0 << 0.0 << -90.0 << 0.0 << 20003857.0;
    QTest::newRow("the loft and its antipode")
        << kLoftLat << kLoftLon << -kLoftLat << kLoftLon - 180 << 20003857.0;
    // Next to the antipode 1 - S keeps few digits; these are the formula's
    // values worked out with 50 digits.
    QTest::newRow("1.1 cm from the antipode") << 30.0 << 10.0 << -30.0000001 << -170.0 << 20003857.0;
    // 1e-5° of latitude off the antipode takes exactly one metre off half the meridian.
    QTest::newRow("1.1 m from the antipode") << 30.0 << 10.0 << -30.00001 << -170.0 << 20003856.0;
    QTest::newRow("110 m from the antipode") << 30.0 << 10.0 << -30.001 << -170.0 << 20003746.0;
    // An east-west offset gives 20028954 m. This is above kHalfMeridian, within the 1% margin that
    // alwaysFiniteAndWhole allows.
    QTest::newRow("96 m from the antipode, east-west") << 30.0 << 10.0 << -30.0 << -170.001 << 20028954.0;
    QTest::newRow("1.1 cm from the south pole") << 90.0 << 0.0 << -89.9999999 << 0.0 << 20003857.0;
}

void TestDistance::antipodesAndNearby()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, distance);
    // Swapping the two points must give the same distance, so the result does not depend on
    // direction.
    QCOMPARE(calculation::andoyerDistance(lat1, lon1, lat2, lon2), distance);
    QCOMPARE(calculation::andoyerDistance(lat2, lon2, lat1, lon1), distance);
}

QTEST_APPLESS_MAIN(TestDistance)
#include "tst_distance.moc"
