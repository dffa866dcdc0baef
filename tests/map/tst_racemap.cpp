// The map of a club race: the lofts named with the member's number and
// official distance, the loft at sea flagged as a release point at sea is,
// the flight lines drawn from the release point, the names of a club of 200
// thinned as the release points' names are. On the program's own map.
#include "clubmap.h"
#include "mapexport.h"
#include "maprace.h"
#include "mapscene.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

const QRectF kArea(0, 0, 800, 566);

MapScene raceScene(const race::RaceEntries &race)
{
    MapScene scene;
    scene.setRace(mapRaceOf(race));
    return scene;
}

race::RaceEntries fiveAndOneAtSea()
{
    race::RaceEntries race = fixtures::clubMapRace(QStringLiteral("Orléans vitesse"), 5);
    race.members.push_back(fixtures::memberAtSea());
    return race;
}

// Whether a pixel within `reach` of `p` has the flight lines' green above its
// red and blue (the land, the sea and the dots have not).
bool greenNear(const QImage &image, QPointF p, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = image.pixelColor(int(p.x()) + dx, int(p.y()) + dy);
            if (c.green() > c.red() + 30 && c.green() > c.blue() + 30)
                return true;
        }
    }
    return false;
}

} // namespace

class TestRaceMap : public QObject {
    Q_OBJECT
private slots:
    void labels_data();
    void labels();
    void loftAtSeaIsFlagged();
    void flightLines_data();
    void flightLines();
    void twoHundredMembersThinned_data();
    void twoHundredMembersThinned();
    void title();
};

void TestRaceMap::labels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label"); // a regular expression
    QTest::addColumn<PointProblem>("problem");
    // The fixture's official distances, whole metres.
    QTest::newRow("member 1") << 0 << QStringLiteral("^1 – 82859 m$") << PointProblem::None;
    QTest::newRow("member 3") << 2 << QStringLiteral("^3 – 216371 m$") << PointProblem::None;
    QTest::newRow("member 5") << 4 << QStringLiteral("^5 – 187677 m$") << PointProblem::None;
    // 740 km away, the program's form of Andoyer's formula and the one
    // written for the fixture may part by a few metres.
    QTest::newRow("at sea") << 5 << QStringLiteral("^99 – 73967[0-9] m$") << PointProblem::AtSea;
    // A loft at 0, 0 gives no distance: the number alone, impossible.
    QTest::newRow("at 0, 0") << 6 << QStringLiteral("^7$") << PointProblem::Impossible;
}

void TestRaceMap::labels()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(PointProblem, problem);
    race::RaceEntries race = fiveAndOneAtSea();
    race::Member nowhere;
    nowhere.number = 7;
    nowhere.name = "Sans colombier";
    race.members.push_back(nowhere);
    const MapScene scene = raceScene(race);
    QCOMPARE(scene.entries().size(), 7);
    QVERIFY2(QRegularExpression(label).match(scene.entries().at(index).name).hasMatch(),
             qPrintable(scene.entries().at(index).name));
    QCOMPARE(scene.entries().at(index).check.problem, problem);
}

void TestRaceMap::loftAtSeaIsFlagged()
{
    const MapScene scene = raceScene(fiveAndOneAtSea());
    // Listed as the check lists release points, and said on a click.
    QCOMPARE(scene.listedEntries(), QList<qsizetype>{5});
    const PointCheck &check = scene.entries().at(5).check;
    QVERIFY2(check.coastMetres > 200'000, qPrintable(QString::number(check.coastMetres)));
    const QString details = entryDetails(scene, 5);
    QVERIFY2(QRegularExpression(QStringLiteral("^Amateur 99 \\(Au large\\) : 48:00:00,00 N, 08:00:00,00 O ; "
                                               "distance 73967[0-9] m \\(en mer, à 2[0-9][0-9] km des côtes"))
                 .match(details)
                 .hasMatch(),
             qPrintable(details));
    // Its label is written in the colour of the places to check.
    QString error;
    const QString svg = QString::fromUtf8(mapSvg(scene, 1600, &error));
    QVERIFY2(!svg.isEmpty(), qPrintable(error));
    const qsizetype at = svg.indexOf(QStringLiteral(">99 – 73967"));
    QVERIFY(at > 0);
    const qsizetype group = svg.lastIndexOf(QStringLiteral("<g "), at);
    QVERIFY(svg.mid(group, at - group).contains(QStringLiteral("#e04a00")));
    // The legend says what the map shows.
    for (const char *text : {"Lieu de lâcher", "Colombier : amateur – distance",
                             "Colombier à vérifier (en mer)", "Ligne de vol"})
        QVERIFY2(svg.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(text))), text);
}

void TestRaceMap::flightLines_data()
{
    QTest::addColumn<bool>("race");
    // The same lofts as release points around a loft at the release point:
    // the same dots, no lines.
    QTest::newRow("race") << true;
    QTest::newRow("points") << false;
}

void TestRaceMap::flightLines()
{
    QFETCH(bool, race);
    const MapRace mapRace = mapRaceOf(fiveAndOneAtSea());
    MapScene scene;
    if (race) {
        scene.setRace(mapRace);
    } else {
        scene.setLoft(mapRace.point);
        QList<ReleasePoint> points;
        for (const MapRaceLoft &loft : mapRace.lofts)
            points << ReleasePoint::fromValues(loft.name, loft.loft.lat, loft.loft.est, loft.loft.ouest);
        scene.setPoints(points);
    }
    QImage image(kArea.size().toSize(), QImage::Format_RGB32);
    const MapView view = wholeView(scene, kArea.size());
    {
        QPainter painter(&image);
        paintMap(painter, kArea, scene, view);
    }
    // Along the line to the loft at sea, 740 km long, away from the other
    // lofts and their names.
    const QPointF from = pixelOf(view, kArea, geo::MapPoint{});
    const QPointF to = pixelOf(view, kArea, scene.entries().at(5).at);
    int green = 0;
    for (double t : {0.25, 0.4, 0.55, 0.7, 0.85})
        green += greenNear(image, from + t * (to - from)) ? 1 : 0;
    // (A circle's label or the scale may cover one of them.)
    if (race)
        QVERIFY2(green >= 4, qPrintable(QString::number(green)));
    else
        QCOMPARE(green, 0);
}

void TestRaceMap::twoHundredMembersThinned_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("800") << 800;
    QTest::newRow("4000") << 4000;
}

void TestRaceMap::twoHundredMembersThinned()
{
    QFETCH(int, width);
    const MapScene scene = raceScene(fixtures::clubMapRace(QStringLiteral("Club"), 200));
    const QRectF area(QPointF(0, 0), QSizeF(mapImageSize(width)));
    const double unit = std::max(1.0, width / 1400.0);
    const MapView view = wholeView(scene, area.size(), unit);
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    PaintedNames names;
    {
        QPainter painter(&image);
        names = paintMap(painter, area, scene, view, unit);
    }
    // Member 14 is the nearest to the release point: named first.
    QVERIFY(!names.entries.isEmpty());
    QCOMPARE(names.entries.constFirst(), 13);
    // Some are left out at 800 pixels; many more are named on the wide one.
    if (width == 800)
        QVERIFY2(names.entries.size() > 10 && names.entries.size() < 120,
                 qPrintable(QString::number(names.entries.size())));
    else
        QVERIFY2(names.entries.size() >= 150, qPrintable(QString::number(names.entries.size())));
    // Never over each other, a loft's dot or the release point, always
    // within the drawing.
    for (qsizetype a = 0; a < names.rects.size(); ++a) {
        const QRectF &rect = names.rects.at(a);
        QVERIFY(area.contains(rect));
        for (qsizetype b = a + 1; b < names.rects.size(); ++b)
            QVERIFY(!rect.intersects(names.rects.at(b)));
        for (const MapEntry &entry : scene.entries()) {
            const QPointF dot = pixelOf(view, area, entry.at);
            const double r = 2.6 * unit;
            QVERIFY(!rect.intersects(QRectF(dot.x() - r, dot.y() - r, 2 * r, 2 * r)));
        }
        const QPointF centre = pixelOf(view, area, geo::MapPoint{});
        QVERIFY(!rect.intersects(QRectF(centre.x() - 5 * unit, centre.y() - 5 * unit, 10 * unit, 10 * unit)));
    }
}

void TestRaceMap::title()
{
    const MapScene scene = raceScene(fixtures::clubMapRace(QStringLiteral("Orléans vitesse"), 5));
    QCOMPARE(mapTitle(scene),
             QStringLiteral("Concours « Orléans vitesse » : lâcher à ORLEANS, 47:54:10,00 N, 01:54:30,00 E"));
    QCOMPARE(scene.loftWarning(), QString());
}

QTEST_MAIN(TestRaceMap)
#include "tst_racemap.moc"
