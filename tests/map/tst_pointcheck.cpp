// The check of release points on the program's own map, for a loft at
// 50° 30' N, 3° 05' E: points placed by hand far out at sea, far inland, by
// harbours within 10 km of a coast, beyond 3,000 km, and with coordinates
// that are none.
#include "mapdata.h"
#include "pointcheck.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace {
const raceday::Loft kLoft{503000, 30500, 0};
} // namespace

class TestPointCheck : public QObject {
    Q_OBJECT
private slots:
    void placedByHand_data();
    void placedByHand();
    void farNorth_data();
    void farNorth();
    void seaDistanceSaysMoreThanTen_data();
    void seaDistanceSaysMoreThanTen();
    void minutesAndSecondsBelowSixty_data();
    void minutesAndSecondsBelowSixty();
    void listing();
};

void TestPointCheck::placedByHand_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<int>("problem");
    QTest::addColumn<double>("nearestKm");  // at sea: the coast lies at least this far...
    QTest::addColumn<double>("furthestKm"); // ...and at most this far

    // Bay of Biscay, 45° 30' N 5° W. Spain's north coast stays south of
    // 43° 48' N: at least 1.7° of latitude, 188 km. Cabo Peñas (43.655 N,
    // 5.848 W): echo "45.5 -5 43.655 -5.848" | GeodSolve -i -> 215798.657 m.
    QTest::newRow("far at sea, Bay of Biscay")
        << 453000.0 << 0.0 << 50000.0 << int(PointProblem::AtSea) << 188.0 << 215.8;
    // North Sea, 55° N 3° E. The Dutch coast stays south of 53° 36' N: at
    // least 1.4° of latitude, 155 km. Texel (53.18 N, 4.85 E):
    // echo "55 3 53.18 4.85" | GeodSolve -i -> 235971.762 m.
    QTest::newRow("far at sea, North Sea")
        << 550000.0 << 30000.0 << 0.0 << int(PointProblem::AtSea) << 155.0 << 236.0;
    QTest::newRow("far inland, Orléans")
        << 475400.0 << 15400.0 << 0.0 << int(PointProblem::None) << 0.0 << 0.0;
    QTest::newRow("far inland, Madrid")
        << 402500.0 << 0.0 << 34200.0 << int(PointProblem::None) << 0.0 << 0.0;
    // Off the harbour of Dunkirk, 51° 06' N 2° 22' E: the beach at 51° 03' N
    // is 3' of latitude away: echo "51.1 2.3666666 51.05 2.3666666" | GeodSolve -i -> 5562.486 m.
    QTest::newRow("off Dunkirk, within 10 km")
        << 510600.0 << 22200.0 << 0.0 << int(PointProblem::None) << 0.0 << 0.0;
    // Off Marseille, 43° 15' N 5° 18' E, in the bay between the harbour and
    // the Calanques (a few km from either).
    QTest::newRow("off Marseille, within 10 km")
        << 431500.0 << 51800.0 << 0.0 << int(PointProblem::None) << 0.0 << 0.0;
    QTest::newRow("Calais harbour") << 505754.0 << 15136.0 << 0.0 << int(PointProblem::None) << 0.0 << 0.0;
    // echo "50.5 3.0833333333333335 30.05 31.233333333333334" | GeodSolve -i -> 3262847.617 m
    QTest::newRow("beyond 3000 km, Cairo")
        << 300300.0 << 311400.0 << 0.0 << int(PointProblem::OffMap) << 0.0 << 0.0;
    // At sea too, but beyond the map first: echo "50.5 3.0833333333333335 40 -45" | GeodSolve -i
    QTest::newRow("beyond 3000 km, mid-Atlantic")
        << 400000.0 << 0.0 << 450000.0 << int(PointProblem::OffMap) << 0.0 << 0.0;
    // 0° N 1° W is a position (beyond the map), unlike 0, 0.
    QTest::newRow("equator, one degree west")
        << 0.0 << 0.0 << 10000.0 << int(PointProblem::OffMap) << 0.0 << 0.0;
    QTest::newRow("0, 0") << 0.0 << 0.0 << 0.0 << int(PointProblem::Impossible) << 0.0 << 0.0;
    QTest::newRow("latitude beyond the pole")
        << 950000.0 << 30000.0 << 0.0 << int(PointProblem::Impossible) << 0.0 << 0.0;
    QTest::newRow("negative longitude")
        << 480000.0 << -10000.0 << 0.0 << int(PointProblem::Impossible) << 0.0 << 0.0;
    QTest::newRow("longitude not a number") << 480000.0 << std::numeric_limits<double>::quiet_NaN() << 0.0
                                            << int(PointProblem::Impossible) << 0.0 << 0.0;
}

void TestPointCheck::placedByHand()
{
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(int, problem);
    QFETCH(double, nearestKm);
    QFETCH(double, furthestKm);
    const ReleasePoint point = ReleasePoint::fromValues(QStringLiteral("LIEU"), lat, est, ouest);
    const PointCheck check = checkPoint(point, geo::loftPosition(kLoft), worldCoast());
    QCOMPARE(int(check.problem), problem);
    if (check.problem == PointProblem::AtSea) {
        QVERIFY2(check.coastMetres >= nearestKm * 1000 && check.coastMetres <= furthestKm * 1000,
                 qPrintable(QString::number(check.coastMetres)));
        QVERIFY(QRegularExpression(
                    QStringLiteral("^en mer, à [0-9]+ km des côtes Natural Earth au 1:10 000 000$"))
                    .match(problemText(check))
                    .hasMatch());
    }
}

void TestPointCheck::farNorth_data()
{
    // Places in and beside the two bands of the far north where the land's
    // outlines cross the 180th meridian (65.05° to 68.99° N and 70.96° to
    // 71.54° N), on both sides of it, from atlases and the places' own
    // coordinates; the seas' points lie 100 km or more from any shore.
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon"); // east positive
    QTest::addColumn<bool>("land");
    // 66° 30' 14,04'' N 25° 43' 45,84'' E and so on.
    QTest::newRow("Rovaniemi") << 66.50390 << 25.72940 << true;
    QTest::newRow("Kiruna") << 67.85580 << 20.22530 << true;
    QTest::newRow("Gällivare") << 67.1339 << 20.6528 << true;
    QTest::newRow("Sodankylä") << 67.4167 << 26.5833 << true;
    QTest::newRow("Inari") << 68.9056 << 27.0289 << true;
    QTest::newRow("Arvidsjaur") << 65.5917 << 19.1667 << true;
    QTest::newRow("northern Urals") << 65.5 << 60.0 << true;
    QTest::newRow("Verkhoyansk") << 67.55 << 133.39 << true;
    QTest::newRow("Kolyma lowland") << 67.5 << 160.0 << true;
    QTest::newRow("Bilibino") << 68.05 << 166.44 << true;
    QTest::newRow("Chukotka, west of 180°") << 67.5 << 179.5 << true;
    QTest::newRow("Chukotka, east of 180°") << 67.5 << -179.5 << true;
    QTest::newRow("Chukotka peninsula") << 66.0 << -173.0 << true;
    QTest::newRow("Fort Yukon") << 66.56 << -145.27 << true;
    QTest::newRow("Brooks Range") << 67.0 << -155.0 << true;
    QTest::newRow("Nunavut, the barren lands") << 66.0 << -100.0 << true;
    QTest::newRow("Greenland's ice sheet") << 67.0 << -40.0 << true;
    QTest::newRow("Iceland's highlands") << 65.2 << -19.0 << true;
    QTest::newRow("Wrangel Island, east of 180°") << 71.25 << -179.5 << true;
    QTest::newRow("Wrangel Island, west of 180°") << 71.25 << 179.9 << true;
    QTest::newRow("Novaya Zemlya") << 71.3 << 55.0 << true;
    QTest::newRow("Taymyr") << 71.3 << 95.0 << true;
    QTest::newRow("Victoria Island") << 71.3 << -110.0 << true;
    QTest::newRow("Greenland's ice sheet, further north") << 71.3 << -40.0 << true;
    QTest::newRow("the Norwegian Sea") << 67.0 << 5.0 << false;
    QTest::newRow("the Barents Sea") << 71.33333 << 30.0 << false;
    QTest::newRow("north of Iceland") << 68.0 << -10.0 << false;
    QTest::newRow("Davis Strait") << 67.5 << -60.0 << false;
    QTest::newRow("the Chukchi Sea") << 68.0 << -170.0 << false;
    QTest::newRow("the Chukchi Sea, off Chukotka") << 68.0 << -172.0 << false;
    QTest::newRow("the Bering Strait") << 66.0 << -169.0 << false;
    QTest::newRow("west of Wrangel Island") << 71.25 << 177.0 << false;
    QTest::newRow("east of Wrangel Island") << 71.0 << -175.0 << false;
    QTest::newRow("the East Siberian Sea") << 71.3 << 170.0 << false;
    QTest::newRow("the Chukchi Sea, further north") << 71.3 << -170.0 << false;
    QTest::newRow("the Beaufort Sea") << 71.3 << -140.0 << false;
    QTest::newRow("the Kara Sea") << 71.3 << 62.0 << false;
    // Beside the bands.
    QTest::newRow("Markovo, on the Anadyr") << 64.68 << 170.42 << true;
    QTest::newRow("the North Siberian Lowland") << 70.0 << 100.0 << true;
    QTest::newRow("the Norwegian Sea, further north") << 70.0 << 5.0 << false;
    QTest::newRow("the Bering Sea") << 62.0 << -175.0 << false;
    // The other end of the Earth: Antarctica goes round the pole.
    QTest::newRow("the south pole") << -90.0 << 0.0 << true;
    QTest::newRow("the polar plateau by 180°") << -88.0 << 179.9 << true;
    QTest::newRow("the polar plateau across 180°") << -88.0 << -179.9 << true;
    QTest::newRow("the Southern Ocean") << -60.0 << 0.0 << false;
}

void TestPointCheck::farNorth()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, land);
    QCOMPARE(worldCoast().isOnLand({lat, lon}), land);
}

void TestPointCheck::seaDistanceSaysMoreThanTen_data()
{
    // A point listed at sea lies more than 10 km out: the figure never says
    // 10 km or less.
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("figure");
    QTest::newRow("just past 10 km") << 10'000.4 << QStringLiteral("10,1");
    QTest::newRow("10.04 km") << 10'040.0 << QStringLiteral("10,1");
    QTest::newRow("10.1 km") << 10'100.0 << QStringLiteral("10,1");
    QTest::newRow("10.449 km") << 10'449.0 << QStringLiteral("10,5");
    QTest::newRow("10.5 km, the nearest is 11") << 10'500.0 << QStringLiteral("11");
    QTest::newRow("23.4 km") << 23'400.0 << QStringLiteral("23");
    QTest::newRow("338 km") << 338'200.0 << QStringLiteral("338");
}

void TestPointCheck::seaDistanceSaysMoreThanTen()
{
    QFETCH(double, metres);
    QFETCH(QString, figure);
    PointCheck check;
    check.problem = PointProblem::AtSea;
    check.coastMetres = metres;
    QCOMPARE(problemText(check),
             QStringLiteral("en mer, à %1 km des côtes Natural Earth au 1:10 000 000").arg(figure));
    QCOMPARE(problemText(check, false), QStringLiteral("en mer, à %1 km de la côte").arg(figure));
}

void TestPointCheck::minutesAndSecondsBelowSixty_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<bool>("possible");
    QTest::newRow("48° 75'") << 487500.0 << 10000.0 << 0.0 << false;
    QTest::newRow("47° 54' 60''") << 475460.0 << 10000.0 << 0.0 << false;
    QTest::newRow("47° 54' 59,99''") << 475459.99 << 10000.0 << 0.0 << true;
    QTest::newRow("47° 59' 59,99''") << 475959.99 << 10000.0 << 0.0 << true;
    QTest::newRow("east 1° 60'") << 475400.0 << 16000.0 << 0.0 << false;
    QTest::newRow("west 1° 0' 60''") << 475400.0 << 0.0 << 10060.0 << false;
    QTest::newRow("west 1° 0' 59''") << 475400.0 << 0.0 << 10059.0 << true;
    QTest::newRow("only seconds, 60") << 475400.0 << 60.0 << 0.0 << false;
    QTest::newRow("only seconds, 59") << 475400.0 << 59.0 << 0.0 << true;
}

void TestPointCheck::minutesAndSecondsBelowSixty()
{
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(bool, possible);
    const ReleasePoint point = ReleasePoint::fromValues(QStringLiteral("LIEU"), lat, est, ouest);
    QCOMPARE(hasPossiblePosition(point), possible);
    const PointCheck check = checkPoint(point, geo::loftPosition(kLoft), worldCoast());
    QCOMPARE(check.problem == PointProblem::Impossible, !possible);
}

void TestPointCheck::listing()
{
    // Only the points the check lists, in file order, their values as the
    // list shows them.
    const QList<ReleasePoint> points{
        ReleasePoint::fromValues(QStringLiteral("ORLEANS"), 475400, 15400, 0),
        ReleasePoint::fromValues(QStringLiteral("LE CAIRE"), 300300, 311400, 0),
        ReleasePoint::fromValues(QStringLiteral("VIDE"), 0, 0, 0),
        ReleasePoint::fromValues(QStringLiteral("ORLEANS FAUTE"), 745400, 15400, 0),
    };
    const QList<QStringList> rows = checkListRows(points, kLoft, worldCoast());
    QCOMPARE(checkListHeader(),
             QStringList({QStringLiteral("Lieu"), QStringLiteral("Latitude"), QStringLiteral("Longitude est"),
                          QStringLiteral("Longitude ouest"), QStringLiteral("Motif")}));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0),
             QStringList({QStringLiteral("LE CAIRE"), QStringLiteral("300300"), QStringLiteral("311400"),
                          QStringLiteral("0"), QStringLiteral("hors de la carte")}));
    QCOMPARE(rows.at(1),
             QStringList({QStringLiteral("VIDE"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("0"), QStringLiteral("coordonnées impossibles")}));
    // 74° 54' N, 1° 54' E (74 typed for 47): the Norwegian Sea, hundreds of km out.
    QCOMPARE(rows.at(2).mid(0, 4),
             QStringList({QStringLiteral("ORLEANS FAUTE"), QStringLiteral("745400"), QStringLiteral("15400"),
                          QStringLiteral("0")}));
    QVERIFY2(rows.at(2).at(4).startsWith(QStringLiteral("en mer, ")), qPrintable(rows.at(2).at(4)));
}

QTEST_APPLESS_MAIN(TestPointCheck)
#include "tst_pointcheck.moc"
