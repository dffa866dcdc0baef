// The map of the release points around the loft, drawn with QPainter: land
// and sea within 3,000 km of the loft (the land filled), the coasts and the
// borders, circles every 100 km with their labels, the loft, every release
// point as a dot with its name (names that would overlap another name, a
// dot or a label are left out: the chosen point's first, always written,
// then the nearest to the loft's), the chosen point's flight line with its
// distance and cap de vol, a legend, a scale bar and the data's credit.
//
// The coasts drawn are the land's outlines that the check of the release
// points uses (Natural Earth 1:10m) when a pixel covers less than
// kFineCoastMetresPerPixel, the lighter 1:50m coasts beyond; the land is
// always filled from the 1:10m outlines. Everything is cut to the drawing's
// rectangle by the drawing itself, not by the painter's clipping, which an
// SVG file does not keep.
//
// The map is the azimuthal equidistant projection centred on the loft (see
// mapprojection.h): map coordinates are metres east and north of the loft.
//
// The map of a club race (setRace) is centred on the race's release point
// instead: the members' lofts take the points' place, each with the line of
// its flight from the release point (straight on this projection, which
// makes it the geodesic) and, thinned as the points' names are, the
// member's number and distance.
//
// Qt GUI, no widgets: the window, the printout and the command line draw
// through it.
#pragma once

#include "mapdata.h"
#include "maprace.h"
#include "mapprojection.h"
#include "pointcheck.h"
#include "racetimes.h"
#include "releasepoint.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

struct MapEntry {
    ReleasePoint point;
    QString name;        // as the map writes it: blanks trimmed, or a loft's raceLoftLabel
    double offshore = 0; // offshoreMetres of its position
    PointCheck check;    // for the current loft
    geo::MapPoint at;    // on the map, when drawn
    bool drawn() const { return check.problem == PointProblem::None || check.problem == PointProblem::AtSea; }
};

class MapScene {
public:
    // The embedded map and coast index by default.
    MapScene();
    MapScene(const MapData &data, const geo::CoastIndex &coast);

    // Centres the map on the loft: the coasts, borders and points are
    // placed again.
    void setLoft(const raceday::Loft &loft);
    raceday::Loft loft() const { return m_loft; }
    // The release points, in file order; each is checked against the land.
    // The map is a map of release points again.
    void setPoints(const QList<ReleasePoint> &points);
    // The map of a race: centred on its release point (loft() is then the
    // release point), the members' lofts as the entries, in the race's order,
    // each named with raceLoftLabel and checked against the land as a release
    // point is (at sea, impossible, beyond the map from the release point).
    void setRace(const MapRace &race);
    // The race shown, none for a map of release points.
    const std::optional<MapRace> &race() const { return m_race; }
    // The chosen point (an index into entries()), -1 for none.
    void setChosen(qsizetype index);
    qsizetype chosen() const { return m_chosen; }

    const QList<MapEntry> &entries() const { return m_entries; }
    const std::vector<QPolygonF> &coasts() const { return m_coasts; }         // metres, 1:50m
    const std::vector<QPolygonF> &fineCoasts() const { return m_fineCoasts; } // metres, 1:10m
    const std::vector<QPolygonF> &borders() const { return m_borders; }       // metres
    // The land's whole outlines around the loft, metres: filled odd-even,
    // they give the land, or the sea when landInverted().
    const std::vector<QPolygonF> &land() const { return m_land; }
    bool landInverted() const { return m_landInverted; }

    // What is wrong with the loft itself, in French ("le colombier est en
    // mer, à 40 km des côtes…", "le colombier est en 0, 0…"; "le lieu de
    // lâcher est…" on a race's map); empty when nothing is.
    QString loftWarning() const;

    // The entries the check lists (at sea, impossible, beyond the map), in
    // file order.
    QList<qsizetype> listedEntries() const;

private:
    void placeLines();
    void placePoints();
    void takePoints(const QList<ReleasePoint> &points, const QStringList &names);

    const MapData *m_data;
    const geo::CoastIndex *m_coast;
    raceday::Loft m_loft = raceday::kBuiltInLoft;
    geo::GeoPosition m_centre;
    QList<MapEntry> m_entries;
    std::optional<MapRace> m_race;
    qsizetype m_chosen = -1;
    std::vector<QPolygonF> m_coasts, m_fineCoasts, m_borders, m_land;
    bool m_landInverted = false;
};

// Finer than this (metres a pixel), the 1:10m coasts are drawn.
inline constexpr double kFineCoastMetresPerPixel = 2500.0;

// What part of the map is seen: the map point at the middle of the drawing,
// and the metres one pixel covers.
struct MapView {
    QPointF centre; // metres east and north of the loft
    double metresPerPixel = 5000;
};

// The closest and furthest views.
inline constexpr double kMinMetresPerPixel = 20.0;
inline constexpr double kMaxMetresPerPixel = 20000.0;

// "Tout voir": every drawn point and the loft, with a margin that keeps the
// outermost names within the drawing, in a drawing of `size` pixels (`unit`
// as paintMap's). At least 20 km across; 600 km across, around the loft,
// when no point is drawn.
MapView wholeView(const MapScene &scene, QSizeF size, double unit = 1.0);

// The view come closer by `factor` (> 1 closer, < 1 further, within the
// closest and furthest views), the map point under the pixel `around` staying
// under it.
MapView zoomedView(const MapView &view, const QRectF &area, double factor, QPointF around);
// The view after the map was dragged by `pixels` (right and down positive).
MapView pannedView(const MapView &view, QPointF pixels);

// The map point under a pixel of a drawing, and back.
QPointF pixelOf(const MapView &view, const QRectF &area, geo::MapPoint point);
geo::MapPoint mapPointOf(const MapView &view, const QRectF &area, QPointF pixel);

// The names a drawing wrote, in the order they were placed, with their
// rectangles (in the painter's units).
struct PaintedNames {
    QList<qsizetype> entries;
    QList<QRectF> rects;
};

// Draws the map into `area` (in the painter's units, taken as pixels;
// `unit` scales every line width and text size: 1 on a screen).
PaintedNames paintMap(QPainter &painter, const QRectF &area, const MapScene &scene, const MapView &view,
                      double unit = 1.0);

// The drawn entry whose dot lies nearest the pixel within `reach` pixels;
// -1 when none.
qsizetype entryAt(const MapScene &scene, const MapView &view, const QRectF &area, QPointF pixel,
                  double reach = 6.0);

// What a click on a dot shows: "Orléans : 47:54:00 N, 01:54:00 E ; distance
// 547231 m, cap 145,0°" with the distance sheet's figures; the reason of the
// check after it when there is one. On a race's map: "Amateur 12 (Dupont) :
// 50:30:00 N, 03:05:00 E ; distance 412345 m" with the race's distance.
QString entryDetails(const MapScene &scene, qsizetype index);

// The texts of the flight line: "547231 m, cap 145,0°" (empty when the loft
// gives no distance).
QString flightText(const raceday::Loft &loft, const ReleasePoint &point);
