// The check of the release points on the map (see pointcheck.h).
#include "pointcheck.h"

#include "mapprojection.h"
#include "numbertext.h"

#include <QLocale>

#include <cmath>

double offshoreMetres(const geo::CoastIndex &coast, geo::GeoPosition position)
{
    return coast.isOnLand(position) ? 0.0 : coast.coastDistance(position);
}

// Integer-dividing by 100 drops the seconds: the last two digits of the result are the minutes and
// the remainder below 100 is the seconds. For 485959.99, hundreds is 4859, minutes 59 and seconds
// 59.99, so it passes; for 487500, hundreds is 4875 and minutes 75, so it fails.
bool hasSexagesimalParts(double ddmmss)
{
    const double hundreds = std::floor(ddmmss / 100);
    return std::fmod(hundreds, 100) < 60 && ddmmss - hundreds * 100 < 60;
}

bool hasPossiblePosition(const ReleasePoint &point)
{
    if (!hasCoordinates(point))
        return false;
    if (!hasSexagesimalParts(point.lat) || !hasSexagesimalParts(point.est)
        || !hasSexagesimalParts(point.ouest))
        return false;
    // Only all three values at zero are refused; a single zero longitude is the usual case, since
    // a point uses either the east or the west value.
    return !(point.lat == 0 && point.est == 0 && point.ouest == 0);
}

// The order of the tests sets which problem is reported: an impossible point returns before any
// distance is measured, and a point both beyond the map and at sea is reported OffMap. position
// and loftMetres are filled for None, AtSea and OffMap; coastMetres only for AtSea.
PointCheck checkPoint(const ReleasePoint &point, geo::GeoPosition loft, double offshore)
{
    PointCheck check;
    if (!hasPossiblePosition(point)) {
        check.problem = PointProblem::Impossible;
        return check;
    }
    check.position = geo::releasePointPosition(point.lat, point.est, point.ouest);
    check.loftMetres = geo::geodesicDistance(loft, check.position);
    if (check.loftMetres > geo::kMapRadiusMetres)
        check.problem = PointProblem::OffMap;
    else if (offshore > geo::kSeaMarginMetres) {
        check.problem = PointProblem::AtSea;
        check.coastMetres = offshore;
    }
    return check;
}

PointCheck checkPoint(const ReleasePoint &point, geo::GeoPosition loft, const geo::CoastIndex &coast)
{
    if (!hasPossiblePosition(point))
        return checkPoint(point, loft, 0.0);
    return checkPoint(point, loft,
                      offshoreMetres(coast, geo::releasePointPosition(point.lat, point.est, point.ouest)));
}

QString problemText(const PointCheck &check, bool namingTheCoasts)
{
    switch (check.problem) {
    case PointProblem::AtSea: {
        const QLocale french(QLocale::French, QLocale::France);
        // Example with the 10 km margin the comments give: 10,040 m gives km 10.04, which rounds
        // to 10, not above the margin, so ceil(100.4)/10 writes "10,1"; 23,400 m rounds to 23,
        // above it, and writes "23".
        const double km = check.coastMetres / 1000.0;
        // The nearest kilometre, unless that would say 10 km or less of a
        // point more than 10 km out: then the tenth above.
        const QString figure = std::round(km) > geo::kSeaMarginMetres / 1000.0
            ? french.toString(std::round(km), 'f', 0)
            : french.toString(std::ceil(km * 10) / 10, 'f', 1);
        if (!namingTheCoasts)
            return QStringLiteral("en mer, à %1 km de la côte").arg(figure);
        return QStringLiteral("en mer, à %1 km des ").arg(figure) + kCheckedCoasts;
    }
    case PointProblem::Impossible:
        return QStringLiteral("coordonnées impossibles");
    case PointProblem::OffMap:
        return QStringLiteral("hors de la carte");
    case PointProblem::None:
        break;
    }
    return QString();
}

QString valueText(double value)
{
    // The list's column keeps the last ten characters of a longer text:
    // such a value is written whole instead. (A whole number of fewer than
    // eight digits, as most are, fits the column: no need to ask.)
    const bool fits = (value >= 0 && value < 1e7 && value == std::floor(value)) || columnShowsExactly(value);
    return (fits ? columnNumberText(value) : plainNumberText(value)).trimmed();
}

QStringList checkListHeader()
{
    return {QStringLiteral("Lieu"), QStringLiteral("Latitude"), QStringLiteral("Longitude est"),
            QStringLiteral("Longitude ouest"), QStringLiteral("Motif")};
}

QList<QStringList> checkListRows(const QList<ReleasePoint> &points, const raceday::Loft &loft,
                                 const geo::CoastIndex &coast)
{
    // The loft's position is computed once and shared by every point's check.
    const geo::GeoPosition from = geo::loftPosition(loft);
    QList<QStringList> rows;
    for (const ReleasePoint &point : points) {
        const PointCheck check = checkPoint(point, from, coast);
        // Points with no problem are skipped, so the rows hold only the AtSea, Impossible and
        // OffMap points, in the order of `points`.
        if (check.problem == PointProblem::None)
            continue;
        rows.append({point.trimmedName(), valueText(point.lat), valueText(point.est), valueText(point.ouest),
                     problemText(check)});
    }
    return rows;
}
