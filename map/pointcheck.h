// The check of the release points on the map, shared by the map window and
// the command line: which points lie at sea, which have impossible
// coordinates, which lie beyond the map.
//
// QtCore only.
#pragma once

#include "coastcheck.h"
#include "releasepoint.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class PointProblem {
    None,
    AtSea,      // outside the land and more than 10 km from its coast
    Impossible, // latitude 0 and longitude 0, or a value that is not a coordinate
    OffMap,     // more than 3,000 km from the loft
};

// What the land says of a position, whatever the loft: 0 on land, otherwise
// the geodesic distance to the nearest coast in metres.
double offshoreMetres(const geo::CoastIndex &coast, geo::GeoPosition position);

// The land the check knows, as the window, the check's list and the manual
// page name it.
inline const QString kCheckedCoasts = QStringLiteral("côtes Natural Earth au 1:10 000 000");

// Whether a DDMMSS value's minutes and seconds both stay below 60 (487500,
// 48° 75', does not; 485959.99 does).
bool hasSexagesimalParts(double ddmmss);

// Whether a point's values give a position at all: false for latitude 0 with
// both longitudes 0, for a value that is not a coordinate (isCoordinate) and
// for minutes or seconds of 60 or more, which the loft's dialog refuses too.
bool hasPossiblePosition(const ReleasePoint &point);

struct PointCheck {
    PointProblem problem = PointProblem::None;
    geo::GeoPosition position; // as the distance uses it (when possible)
    double loftMetres = 0;     // geodesic distance from the loft (when possible)
    double coastMetres = 0;    // distance to the coast (AtSea)
};

// Checks one point; `offshore` is offshoreMetres of its position (it does not
// depend on the loft, so a caller may keep it).
PointCheck checkPoint(const ReleasePoint &point, geo::GeoPosition loft, double offshore);
// The same, measuring the offshore distance itself.
PointCheck checkPoint(const ReleasePoint &point, geo::GeoPosition loft, const geo::CoastIndex &coast);

// "en mer, à 23 km des côtes Natural Earth au 1:10 000 000" (kilometres
// rounded to the nearest; to the tenth above when the nearest would be 10 or
// less: "à 10,1 km"), "coordonnées impossibles", "hors de la carte"; empty
// for None. Without `namingTheCoasts`, "en mer, à 23 km de la côte", for a
// list whose title names them.
QString problemText(const PointCheck &check, bool namingTheCoasts = true);

// A DDMMSS value as the check's list writes it: as the list's column shows
// it, blanks trimmed, or whole when the column would cut it (1e300 is not
// "0000000000").
QString valueText(double value);

// ---- the listing -----------------------------------------------------------------
// "Lieu;Latitude;Longitude est;Longitude ouest;Motif" as fields.
QStringList checkListHeader();
// One row per point that the check lists, in file order: the name (blanks
// trimmed), the three values as the list shows them, the reason.
QList<QStringList> checkListRows(const QList<ReleasePoint> &points, const raceday::Loft &loft,
                                 const geo::CoastIndex &coast);
