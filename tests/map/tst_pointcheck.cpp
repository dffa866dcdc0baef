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
const Loft kLoft{503000, 30500, 0};
} // namespace

class TestPointCheck : public QObject {
    Q_OBJECT
private slots:
    void placedByHand_data();
    void placedByHand();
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
    const PointCheck check = checkPoint(point, loftPosition(kLoft), worldCoast());
    QCOMPARE(int(check.problem), problem);
    if (check.problem == PointProblem::AtSea) {
        QVERIFY2(check.coastMetres >= nearestKm * 1000 && check.coastMetres <= furthestKm * 1000,
                 qPrintable(QString::number(check.coastMetres)));
        QVERIFY(QRegularExpression(QStringLiteral("^en mer, [0-9]+ km de la côte$"))
                    .match(problemText(check))
                    .hasMatch());
    }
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
