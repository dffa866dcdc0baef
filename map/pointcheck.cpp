// The check of the release points on the map (see pointcheck.h).
#include "pointcheck.h"

#include "lieux.h"
#include "mapprojection.h"

#include <QLocale>

#include <cmath>

double offshoreMetres(const CoastIndex &coast, GeoPosition position)
{
    return coast.isOnLand(position) ? 0.0 : coast.coastDistance(position);
}

bool hasPossiblePosition(const ReleasePoint &point)
{
    if (!hasCoordinates(point))
        return false;
    return !(point.lat == 0 && point.est == 0 && point.ouest == 0);
}

PointCheck checkPoint(const ReleasePoint &point, GeoPosition loft, double offshore)
{
    PointCheck check;
    if (!hasPossiblePosition(point)) {
        check.problem = PointProblem::Impossible;
        return check;
    }
    check.position = releasePointPosition(point.lat, point.est, point.ouest);
    check.loftMetres = geodesicDistance(loft, check.position);
    if (check.loftMetres > kMapRadiusMetres)
        check.problem = PointProblem::OffMap;
    else if (offshore > kSeaMarginMetres) {
        check.problem = PointProblem::AtSea;
        check.coastMetres = offshore;
    }
    return check;
}

PointCheck checkPoint(const ReleasePoint &point, GeoPosition loft, const CoastIndex &coast)
{
    if (!hasPossiblePosition(point))
        return checkPoint(point, loft, 0.0);
    return checkPoint(point, loft,
                      offshoreMetres(coast, releasePointPosition(point.lat, point.est, point.ouest)));
}

QString problemText(const PointCheck &check)
{
    switch (check.problem) {
    case PointProblem::AtSea:
        return QStringLiteral("en mer, %1 km de la côte")
            .arg(QLocale(QLocale::French, QLocale::France)
                     .toString(std::round(check.coastMetres / 1000.0), 'f', 0));
    case PointProblem::Impossible:
        return QStringLiteral("coordonnées impossibles");
    case PointProblem::OffMap:
        return QStringLiteral("hors de la carte");
    case PointProblem::None:
        break;
    }
    return QString();
}

QStringList checkListHeader()
{
    return {QStringLiteral("Lieu"), QStringLiteral("Latitude"), QStringLiteral("Longitude est"),
            QStringLiteral("Longitude ouest"), QStringLiteral("Motif")};
}

QList<QStringList> checkListRows(const QList<ReleasePoint> &points, const Loft &loft, const CoastIndex &coast)
{
    const GeoPosition from = loftPosition(loft);
    QList<QStringList> rows;
    for (const ReleasePoint &point : points) {
        const PointCheck check = checkPoint(point, from, coast);
        if (check.problem == PointProblem::None)
            continue;
        // The values as the list line shows them.
        const QString line = formligne(point.lieu());
        rows.append({point.trimmedName(),
                     QStringView(line).mid(kNameLength, kColumnWidth).trimmed().toString(),
                     QStringView(line).mid(kNameLength + kColumnWidth, kColumnWidth).trimmed().toString(),
                     QStringView(line).mid(kNameLength + 2 * kColumnWidth, kColumnWidth).trimmed().toString(),
                     problemText(check)});
    }
    return rows;
}
