// The map of the release points around the loft (see mapscene.h).
#include "mapscene.h"

#include "sheetfiles.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <numbers>

namespace {

// Lines are kept within this distance of the loft (the map's 3,000 km and
// the longest edge of the data), in metres on a sphere of the mean radius.
constexpr double kKeepMetres = 3'400'000.0;
constexpr double kSphereRadius = 6'371'008.8;
constexpr double kDegree = std::numbers::pi / 180.0;

const QColor kOutside(0xe4, 0xe4, 0xe0);
const QColor kSea(0xdc, 0xea, 0xf5);
const QColor kLand(0xf7, 0xf3, 0xe6);
const QColor kCircle(0xc4, 0xd0, 0xdc);
const QColor kCircleLabel(0x70, 0x80, 0x90);
const QColor kCoastColour(0x2e, 0x5d, 0x80);
const QColor kBorderColour(0x9a, 0x8e, 0x84);
const QColor kDot(0x1c, 0x2e, 0x63);
const QColor kSeaDot(0xe0, 0x4a, 0x00);
const QColor kChosen(0x0b, 0x7a, 0x2c);
const QColor kRaceLine(0x0b, 0x7a, 0x2c, 150);
const QColor kLoftColour(0xc0, 0x10, 0x10);
const QColor kText(0x20, 0x20, 0x20);

struct Unit3 {
    double x, y, z;
};

Unit3 unitOf(geo::GeoPosition p)
{
    const double lat = p.lat * kDegree, lon = p.lon * kDegree;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

bool isMeridianCut(const geo::GeoPosition &a, const geo::GeoPosition &b)
{
    return a.lon == b.lon && std::fabs(a.lon) >= 179.9999;
}

// The lines within reach of the loft, projected; a line leaving the reach is
// cut there and goes on as a new line when it comes back.
std::vector<QPolygonF> projectLines(const std::vector<geo::GeoRing> &lines,
                                    const geo::LoftProjection &projection)
{
    const Unit3 c = unitOf(projection.loft());
    const double minCos = std::cos(kKeepMetres / kSphereRadius);
    std::vector<QPolygonF> out;
    for (const geo::GeoRing &line : lines) {
        QPolygonF current;
        for (const geo::GeoPosition &p : line) {
            const Unit3 u = unitOf(p);
            if (u.x * c.x + u.y * c.y + u.z * c.z >= minCos) {
                const geo::MapPoint m = projection.forward(p);
                current.append(QPointF(m.x, m.y));
            } else if (!current.isEmpty()) {
                if (current.size() >= 2)
                    out.push_back(current);
                current.clear();
            }
        }
        if (current.size() >= 2)
            out.push_back(current);
    }
    return out;
}

// The land's rings that come within reach of the loft, projected whole: the
// projection is one piece everywhere but at the loft's antipode, so that
// each ring stays a closed outline, and the rings filled odd-even give the
// land, or the sea when the antipode is on land. Rings near the antipode,
// where the projection tears, are left out (they lie half the Earth away).
// Beyond the reach the points are placed on the sphere, much quicker: the
// drawing covers them, only the outline's course matters there. Also gives
// the coasts within reach: the rings cut where they leave it and at the
// edges along the 180th meridian.
void projectRings(const std::vector<geo::GeoRing> &rings, const geo::LoftProjection &projection,
                  std::vector<QPolygonF> &land, std::vector<QPolygonF> &coasts)
{
    const geo::GeoPosition loft = projection.loft();
    const Unit3 c = unitOf(loft);
    const double reachCos = std::cos(kKeepMetres / kSphereRadius);
    const double antipodeCos = std::cos(1'000'000.0 / kSphereRadius);
    // East and north at the loft, for the sphere's azimuths.
    const double lon0 = loft.lon * kDegree, lat0 = loft.lat * kDegree;
    const Unit3 east{-std::sin(lon0), std::cos(lon0), 0};
    const Unit3 north{-std::sin(lat0) * std::cos(lon0), -std::sin(lat0) * std::sin(lon0), std::cos(lat0)};
    std::vector<Unit3> units;
    std::vector<char> within;
    for (const geo::GeoRing &ring : rings) {
        units.resize(ring.size());
        within.resize(ring.size());
        bool near = false, torn = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            units[i] = unitOf(ring[i]);
            const double cosine = units[i].x * c.x + units[i].y * c.y + units[i].z * c.z;
            within[i] = cosine >= reachCos;
            near = near || within[i];
            torn = torn || -cosine >= antipodeCos;
        }
        if (!near || torn)
            continue;
        QPolygonF polygon;
        polygon.reserve(qsizetype(ring.size()));
        QPolygonF coast;
        const auto endCoast = [&] {
            if (coast.size() >= 2)
                coasts.push_back(coast);
            coast.clear();
        };
        for (size_t i = 0; i < ring.size(); ++i) {
            QPointF m;
            if (within[i]) {
                const geo::MapPoint exact = projection.forward(ring[i]);
                m = QPointF(exact.x, exact.y);
            } else {
                const Unit3 &u = units[i];
                const double cosine = u.x * c.x + u.y * c.y + u.z * c.z;
                const double e = u.x * east.x + u.y * east.y + u.z * east.z;
                const double n = u.x * north.x + u.y * north.y + u.z * north.z;
                const double arc = std::atan2(std::hypot(e, n), cosine) * kSphereRadius;
                const double across = std::hypot(e, n);
                m = across > 0 ? QPointF(arc * e / across, arc * n / across) : QPointF(0, -arc);
            }
            polygon.append(m);
            if (i > 0 && isMeridianCut(ring[i - 1], ring[i]))
                endCoast();
            if (within[i])
                coast.append(m);
            else
                endCoast();
        }
        endCoast();
        land.push_back(std::move(polygon));
    }
}

// Whether the map point lies inside an odd number of the polygons.
bool insideOddEven(const std::vector<QPolygonF> &polygons, QPointF p)
{
    bool inside = false;
    for (const QPolygonF &polygon : polygons) {
        for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const QPointF a = polygon[j], b = polygon[i];
            if ((a.y() > p.y()) == (b.y() > p.y()))
                continue;
            if (a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()) > p.x())
                inside = !inside;
        }
    }
    return inside;
}

// A round length for a scale bar of at most `metres`: 1, 2 or 5 times a power of ten.
double roundLength(double metres)
{
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (double f : {5.0, 2.0, 1.0}) {
        if (f * power <= metres)
            return f * power;
    }
    return power;
}

QString kilometresText(double metres)
{
    if (metres < 1000)
        return QStringLiteral("%1 m").arg(qRound(metres));
    return QStringLiteral("%1 km").arg(qRound64(metres / 1000));
}

// Rectangles already given to names, found through a grid of cells.
class Occupancy {
public:
    Occupancy(const QRectF &area, double cell)
        : m_area(area)
        , m_cell(cell)
        , m_columns(std::max(1, int(std::ceil(area.width() / cell))))
        , m_rows(std::max(1, int(std::ceil(area.height() / cell))))
        , m_grid(size_t(m_columns) * size_t(m_rows))
    {
    }

    bool isFree(const QRectF &rect) const
    {
        bool free = true;
        visit(rect, [&](std::vector<int> &cell) {
            for (int i : cell) {
                if (m_rects[size_t(i)].intersects(rect))
                    free = false;
            }
        });
        return free;
    }
    bool contains(QPointF p) const
    {
        const int cx = int((p.x() - m_area.left()) / m_cell), cy = int((p.y() - m_area.top()) / m_cell);
        if (cx < 0 || cy < 0 || cx >= m_columns || cy >= m_rows)
            return false;
        for (int i : m_grid[size_t(cy) * size_t(m_columns) + size_t(cx)]) {
            if (m_rects[size_t(i)].contains(p))
                return true;
        }
        return false;
    }
    void add(const QRectF &rect)
    {
        const int index = int(m_rects.size());
        m_rects.push_back(rect);
        visit(rect, [index](std::vector<int> &cell) { cell.push_back(index); });
    }

private:
    template <typename F>
    void visit(const QRectF &rect, F f) const
    {
        const int x0 = std::max(0, int((rect.left() - m_area.left()) / m_cell));
        const int x1 = std::min(m_columns - 1, int((rect.right() - m_area.left()) / m_cell));
        const int y0 = std::max(0, int((rect.top() - m_area.top()) / m_cell));
        const int y1 = std::min(m_rows - 1, int((rect.bottom() - m_area.top()) / m_cell));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                f(m_grid[size_t(y) * size_t(m_columns) + size_t(x)]);
        }
    }

    QRectF m_area;
    double m_cell;
    int m_columns, m_rows;
    mutable std::vector<std::vector<int>> m_grid;
    std::vector<QRectF> m_rects;
};

// The line in pixels, leaving out the points that fall within `slack`
// pixels of the one kept before them (the last point is always kept).
QPolygonF toPixels(const QPolygonF &metres, const MapView &view, const QRectF &area, double slack = 0.5)
{
    QPolygonF out;
    out.reserve(metres.size());
    const double cx = area.center().x() - view.centre.x() / view.metresPerPixel;
    const double cy = area.center().y() + view.centre.y() / view.metresPerPixel;
    const double k = 1.0 / view.metresPerPixel;
    for (qsizetype i = 0; i < metres.size(); ++i) {
        const QPointF p(cx + metres[i].x() * k, cy - metres[i].y() * k);
        if (!out.isEmpty() && i + 1 < metres.size() && std::fabs(p.x() - out.back().x()) < slack
            && std::fabs(p.y() - out.back().y()) < slack)
            continue;
        out.append(p);
    }
    return out;
}

// The parts of a line within the rectangle (Liang and Barsky's clipping,
// edge by edge), appended to `out`.
void clipLine(const QPolygonF &line, const QRectF &rect, std::vector<QPolygonF> &out)
{
    QPolygonF current;
    const auto flush = [&] {
        if (current.size() >= 2)
            out.push_back(current);
        current.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        double t0 = 0, t1 = 1;
        bool visible = true;
        const double ps[4] = {-dx, dx, -dy, dy};
        const double qs[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                              rect.bottom() - a.y()};
        for (int k = 0; k < 4 && visible; ++k) {
            if (ps[k] == 0) {
                visible = qs[k] >= 0;
            } else {
                const double t = qs[k] / ps[k];
                if (ps[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            flush();
            continue;
        }
        const QPointF from(a.x() + t0 * dx, a.y() + t0 * dy), to(a.x() + t1 * dx, a.y() + t1 * dy);
        if (t0 > 0 || current.isEmpty()) {
            flush();
            current.append(from);
        }
        current.append(to);
        if (t1 < 1)
            flush();
    }
    flush();
}

// A polygon cut to the rectangle (Sutherland and Hodgman's clipping, one
// side after the other); the cut runs along the rectangle's sides.
QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &rect)
{
    QPolygonF in = polygon, out;
    for (int side = 0; side < 4 && !in.isEmpty(); ++side) {
        const auto inside = [&](QPointF p) {
            switch (side) {
            case 0:
                return p.x() >= rect.left();
            case 1:
                return p.x() <= rect.right();
            case 2:
                return p.y() >= rect.top();
            default:
                return p.y() <= rect.bottom();
            }
        };
        const auto crossing = [&](QPointF a, QPointF b) {
            const double edge = side == 0 ? rect.left()
                : side == 1               ? rect.right()
                : side == 2               ? rect.top()
                                          : rect.bottom();
            if (side < 2) {
                const double t = (edge - a.x()) / (b.x() - a.x());
                return QPointF(edge, a.y() + t * (b.y() - a.y()));
            }
            const double t = (edge - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), edge);
        };
        out.clear();
        out.reserve(in.size());
        QPointF previous = in.back();
        bool previousInside = inside(previous);
        for (const QPointF &p : std::as_const(in)) {
            const bool pInside = inside(p);
            if (pInside != previousInside)
                out.append(crossing(previous, p));
            if (pInside)
                out.append(p);
            previous = p;
            previousInside = pInside;
        }
        std::swap(in, out);
    }
    return in;
}

// Draws the lines within the rectangle, their whole width inside it.
void drawLines(QPainter &painter, const std::vector<QPolygonF> &lines, const MapView &view,
               const QRectF &frame, double slack)
{
    const double inset = painter.pen().widthF() / 2;
    const QRectF area = frame.adjusted(inset, inset, -inset, -inset);
    std::vector<QPolygonF> parts;
    for (const QPolygonF &line : lines) {
        const QPolygonF pixels = toPixels(line, view, frame, slack);
        const QRectF box = pixels.boundingRect();
        if (!box.intersects(area))
            continue;
        if (area.contains(box))
            painter.drawPolyline(pixels);
        else {
            parts.clear();
            clipLine(pixels, area, parts);
            for (const QPolygonF &part : parts)
                painter.drawPolyline(part);
        }
    }
}

// A circle as a line of chords, each within a quarter of a pixel of its arc.
QPolygonF circleLine(QPointF centre, double radius)
{
    const double chord = 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(radius, 1.0)));
    const int steps = std::clamp(int(std::ceil(2 * std::numbers::pi / chord)), 16, 20000);
    QPolygonF line;
    line.reserve(steps + 1);
    for (int k = 0; k <= steps; ++k) {
        const double a = 2 * std::numbers::pi * k / steps;
        line.append(QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)));
    }
    return line;
}

QFont mapFont(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// A text on a pale background, so that it reads over lines.
void drawLabel(QPainter &painter, const QRectF &rect, const QString &text, const QColor &colour, double pad)
{
    painter.fillRect(rect.adjusted(-pad, 0, pad, 0), QColor(255, 255, 255, 200));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

// ---- the scene ----------------------------------------------------------------------------

MapScene::MapScene()
    : MapScene(worldMap(), worldCoast())
{
}

MapScene::MapScene(const MapData &data, const geo::CoastIndex &coast)
    : m_data(&data)
    , m_coast(&coast)
{
    placeLines();
}

void MapScene::setLoft(const raceday::Loft &loft)
{
    m_loft = loft;
    placeLines();
    placePoints();
}

void MapScene::setPoints(const QList<ReleasePoint> &points)
{
    m_race.reset();
    QStringList names;
    names.reserve(points.size());
    for (const ReleasePoint &point : points)
        names.append(point.trimmedName());
    takePoints(points, names);
}

void MapScene::setRace(const MapRace &race)
{
    m_race = race;
    m_loft = race.point;
    placeLines();
    QList<ReleasePoint> lofts;
    QStringList names;
    lofts.reserve(race.lofts.size());
    names.reserve(race.lofts.size());
    for (const MapRaceLoft &loft : race.lofts) {
        lofts.append(ReleasePoint::fromValues(loft.name, loft.loft.lat, loft.loft.est, loft.loft.ouest));
        names.append(raceLoftLabel(loft));
    }
    takePoints(lofts, names);
}

void MapScene::takePoints(const QList<ReleasePoint> &points, const QStringList &names)
{
    m_entries.clear();
    m_entries.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const ReleasePoint &point = points.at(i);
        MapEntry entry;
        entry.point = point;
        entry.name = names.at(i);
        if (hasPossiblePosition(point))
            entry.offshore = offshoreMetres(*m_coast,
                                            geo::releasePointPosition(point.lat, point.est, point.ouest));
        m_entries.append(std::move(entry));
    }
    if (m_chosen >= m_entries.size())
        m_chosen = -1;
    placePoints();
}

void MapScene::setChosen(qsizetype index)
{
    m_chosen = index >= 0 && index < m_entries.size() ? index : -1;
}

QList<qsizetype> MapScene::listedEntries() const
{
    QList<qsizetype> listed;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).check.problem != PointProblem::None)
            listed.append(i);
    }
    return listed;
}

QString MapScene::loftWarning() const
{
    const QString centre = m_race ? QStringLiteral("le lieu de lâcher") : QStringLiteral("le colombier");
    if (m_loft.lat == 0 && m_loft.est == 0 && m_loft.ouest == 0)
        return centre + QStringLiteral(" est en 0, 0 : ses coordonnées sont à vérifier");
    const double offshore = offshoreMetres(*m_coast, m_centre);
    if (offshore > geo::kSeaMarginMetres) {
        PointCheck check;
        check.problem = PointProblem::AtSea;
        check.coastMetres = offshore;
        return centre + QStringLiteral(" est ") + problemText(check);
    }
    return QString();
}

void MapScene::placeLines()
{
    m_centre = geo::loftPosition(m_loft);
    const geo::LoftProjection projection(m_centre);
    m_coasts = projectLines(m_data->coasts, projection);
    m_borders = projectLines(m_data->borders, projection);
    m_land.clear();
    m_fineCoasts.clear();
    projectRings(m_data->land, projection, m_land, m_fineCoasts);
    // The rings hold the loft an odd number of times exactly when it is on
    // land, unless the projection turned them inside out.
    m_landInverted = insideOddEven(m_land, QPointF(0, 0)) != m_coast->isOnLand(m_centre);
}

void MapScene::placePoints()
{
    const geo::LoftProjection projection(m_centre);
    for (MapEntry &entry : m_entries) {
        entry.check = checkPoint(entry.point, m_centre, entry.offshore);
        entry.at = entry.drawn() ? projection.forward(entry.check.position) : geo::MapPoint();
    }
}

// ---- views -------------------------------------------------------------------------------------

MapView wholeView(const MapScene &scene, QSizeF size, double unit)
{
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    for (const MapEntry &entry : scene.entries()) {
        if (!entry.drawn())
            continue;
        any = true;
        left = std::min(left, entry.at.x);
        right = std::max(right, entry.at.x);
        bottom = std::min(bottom, entry.at.y);
        top = std::max(top, entry.at.y);
    }
    if (!any) {
        // No point: the loft and 300 km around it.
        left = bottom = -300'000.0;
        right = top = 300'000.0;
    }
    const double minimum = 20'000.0;
    const double width = std::max(right - left, minimum), height = std::max(top - bottom, minimum);
    // Room for the names at either side (a long name goes inwards), for
    // half a name's height and the legend above, the scale bar below.
    const double sides = 160.0 * unit, above = 56.0 * unit, below = 56.0 * unit;
    const double usableWidth = std::max(size.width() - sides, size.width() / 2);
    const double usableHeight = std::max(size.height() - above - below, size.height() / 2);
    MapView view;
    view.metresPerPixel = std::clamp(std::max(width / usableWidth, height / usableHeight), kMinMetresPerPixel,
                                     kMaxMetresPerPixel);
    // The names stand at the right of the dots: the middle moves a little right.
    view.centre = QPointF((left + right) / 2 + 40.0 * unit * view.metresPerPixel,
                          (bottom + top) / 2 + (above - below) / 2 * view.metresPerPixel);
    return view;
}

MapView zoomedView(const MapView &view, const QRectF &area, double factor, QPointF around)
{
    const geo::MapPoint fixed = mapPointOf(view, area, around);
    MapView out;
    out.metresPerPixel = std::clamp(view.metresPerPixel / factor, kMinMetresPerPixel, kMaxMetresPerPixel);
    out.centre = QPointF(fixed.x - (around.x() - area.center().x()) * out.metresPerPixel,
                         fixed.y + (around.y() - area.center().y()) * out.metresPerPixel);
    return out;
}

MapView pannedView(const MapView &view, QPointF pixels)
{
    MapView out = view;
    out.centre = QPointF(view.centre.x() - pixels.x() * view.metresPerPixel,
                         view.centre.y() + pixels.y() * view.metresPerPixel);
    return out;
}

QPointF pixelOf(const MapView &view, const QRectF &area, geo::MapPoint point)
{
    return QPointF(area.center().x() + (point.x - view.centre.x()) / view.metresPerPixel,
                   area.center().y() - (point.y - view.centre.y()) / view.metresPerPixel);
}

geo::MapPoint mapPointOf(const MapView &view, const QRectF &area, QPointF pixel)
{
    return geo::MapPoint{view.centre.x() + (pixel.x() - area.center().x()) * view.metresPerPixel,
                         view.centre.y() - (pixel.y() - area.center().y()) * view.metresPerPixel};
}

// ---- drawing --------------------------------------------------------------------------------------

namespace {

// One drawing of the map: the steps of paintMap and what they share. The
// rectangles that the steps take go into `names`, so that no name is written
// over them; the order of the steps is the order of the layers.
class MapPainting {
public:
    MapPainting(QPainter &painter, const QRectF &area, const MapScene &scene, const MapView &view,
                double unit)
        : m_painter(painter)
        , m_area(area)
        , m_scene(scene)
        , m_view(view)
        , m_unit(unit)
        , m_entries(scene.entries())
        , m_chosen(scene.chosen())
        , m_chosenDrawn(m_chosen >= 0 && m_entries.at(m_chosen).drawn())
        , m_race(scene.race().has_value())
        , m_loft(pixelOf(view, area, geo::MapPoint{}))
        , m_mpp(view.metresPerPixel)
        , m_names(area, 16 * unit)
        , m_nameFont(mapFont(11 * unit))
        , m_boldFont(mapFont(12 * unit, true))
        , m_nameMetrics(m_nameFont, painter.device())
        , m_boldMetrics(m_boldFont, painter.device())
        , m_barFont(mapFont(11 * unit))
        , m_barMetrics(m_barFont, painter.device())
        , m_creditFont(mapFont(10 * unit))
        , m_legendFont(mapFont(10 * unit))
        , m_legendMetrics(m_legendFont, painter.device())
        , m_dot(2.6 * unit)
        , m_chosenDot(4.5 * unit)
    {
        m_frame.addRect(area);
        const double radius = geo::kMapRadiusMetres / m_mpp;
        m_disk.addEllipse(m_loft, radius, radius);
        // Circles every 100 km (every 500 km when they crowd).
        m_step = 100'000.0 / m_mpp;
        m_labelEvery = m_step >= 40 * unit ? 1 : m_step * 5 >= 40 * unit ? 5 : 10;
        m_furthest = std::hypot(
            std::max(std::fabs(area.left() - m_loft.x()), std::fabs(area.right() - m_loft.x())),
            std::max(std::fabs(area.top() - m_loft.y()), std::fabs(area.bottom() - m_loft.y())));
        m_nearest = std::hypot(std::max({area.left() - m_loft.x(), 0.0, m_loft.x() - area.right()}),
                               std::max({area.top() - m_loft.y(), 0.0, m_loft.y() - area.bottom()}));
    }

    PaintedNames painted() const { return m_painted; }

    // The painter's settings for the map; the ground beyond the map.
    void begin()
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        // A raster keeps the drawing within its rectangle by itself; everything
        // below is cut to it anyway, for the devices that do not clip (SVG).
        m_painter.setClipRect(m_area);
        m_painter.fillPath(m_frame, kOutside);
    }
    void end() { m_painter.restore(); }

    void drawSeaAndLand()
    {
        const QPainterPath seen = m_frame.intersected(m_disk);
        // Sea, then land: the 1:10m outlines, cut to the rectangle and filled
        // odd-even (the sea instead when the outlines are inside out).
        m_painter.fillPath(seen, m_scene.landInverted() ? kLand : kSea);
        QPainterPath land;
        land.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF &ring : m_scene.land()) {
            const QPolygonF pixels = toPixels(ring, m_view, m_area, slack());
            const QRectF box = pixels.boundingRect();
            if (!box.intersects(m_area) || (box.width() < 0.5 && box.height() < 0.5))
                continue;
            land.addPolygon(m_area.contains(box) ? pixels : clipPolygon(pixels, m_area));
            land.closeSubpath();
        }
        m_painter.fillPath(land, m_scene.landInverted() ? kSea : kLand);
    }

    void drawBordersAndCoasts()
    {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(QPen(kBorderColour, 0.8 * m_unit, Qt::DashLine, Qt::FlatCap));
        drawLines(m_painter, m_scene.borders(), m_view, m_area, slack());
        m_painter.setPen(QPen(kCoastColour, 1.1 * m_unit, Qt::SolidLine, Qt::FlatCap));
        drawLines(m_painter, m_mpp < kFineCoastMetresPerPixel ? m_scene.fineCoasts() : m_scene.coasts(),
                  m_view, m_area, slack());
    }

    // Beyond 3,000 km the map shows nothing: covered, within the rectangle.
    void coverBeyondTheMap() { m_painter.fillPath(m_frame.subtracted(m_disk), kOutside); }

    void drawCircles()
    {
        m_painter.setPen(QPen(kCircle, 0.8 * m_unit, Qt::SolidLine, Qt::FlatCap));
        const QRectF inside = m_area.adjusted(0.4 * m_unit, 0.4 * m_unit, -0.4 * m_unit, -0.4 * m_unit);
        std::vector<QPolygonF> parts;
        for (int k = 1; k <= 30; ++k) {
            const double r = k * m_step;
            if (r > m_furthest)
                break;
            if ((m_step < 3 * m_unit && k % 5 != 0) || r < m_nearest)
                continue;
            parts.clear();
            clipLine(circleLine(m_loft, r), inside, parts);
            for (const QPolygonF &part : parts)
                m_painter.drawPolyline(part);
        }
    }

    // The scale bar and the credit keep their corners.
    void reserveCorners()
    {
        m_barMetres = roundLength(std::min(160 * m_unit, m_area.width() / 3) * m_mpp);
        m_bar = m_barMetres / m_mpp;
        m_barStart = QPointF(m_area.left() + 16 * m_unit, m_area.bottom() - 18 * m_unit);
        m_barText = kilometresText(m_barMetres);
        m_barBox = QRectF(m_barStart.x() - 6 * m_unit, m_barStart.y() - 8 * m_unit - m_barMetrics.height(),
                          std::max(m_bar, m_barMetrics.horizontalAdvance(m_barText)) + 12 * m_unit,
                          m_barMetrics.height() + 16 * m_unit);
        m_names.add(m_barBox);
        const QFontMetricsF creditMetrics(m_creditFont, m_painter.device());
        const double cw = creditMetrics.horizontalAdvance(m_credit);
        m_creditRect = QRectF(m_area.right() - cw - 8 * m_unit,
                              m_area.bottom() - creditMetrics.height() - 4 * m_unit, cw,
                              creditMetrics.height());
        m_names.add(m_creditRect.adjusted(-4 * m_unit, 0, 4 * m_unit, 0));
    }

    // The legend, top left: the loft, a place, a place to check, the chosen
    // one; on a race's map the release point, a loft, a loft to check, the
    // flight lines.
    void reserveLegend()
    {
        if (m_race)
            m_legendTexts = {QStringLiteral("Lieu de lâcher"),
                             QStringLiteral("Colombier : amateur – distance"),
                             QStringLiteral("Colombier à vérifier (en mer)"), QStringLiteral("Ligne de vol")};
        else
            m_legendTexts = {QStringLiteral("Colombier"), QStringLiteral("Lieu de lâcher"),
                             QStringLiteral("Lieu à vérifier (en mer)"), QStringLiteral("Lieu choisi")};
        for (const QString &text : std::as_const(m_legendTexts))
            m_legendWidth = std::max(m_legendWidth, m_legendMetrics.horizontalAdvance(text));
        m_legendLine = std::max(m_legendMetrics.height(), 12 * m_unit);
        m_legendBox = QRectF(m_area.left() + 8 * m_unit, m_area.top() + 8 * m_unit,
                             m_legendWidth + 34 * m_unit, m_legendLine * m_legendTexts.size() + 10 * m_unit);
        m_legendShown = m_legendBox.width() < m_area.width() / 2
            && m_legendBox.height() < m_area.height() / 2;
        if (m_legendShown)
            m_names.add(m_legendBox);
    }

    // The loft's square; its label comes after the chosen point's name,
    // before any other name.
    void reserveLoft()
    {
        if (m_race)
            m_loftLabel = m_scene.race()->pointName.isEmpty() ? QStringLiteral("Lieu de lâcher")
                                                              : m_scene.race()->pointName;
        m_loftSquare = QRectF(m_loft.x() - 5 * m_unit, m_loft.y() - 5 * m_unit, 10 * m_unit, 10 * m_unit);
        m_loftShown = m_area.contains(m_loftSquare);
        if (m_loftShown)
            m_names.add(m_loftSquare);
    }

    // A race's flight lines, under the lofts' dots: from the release point
    // to each loft, straight on the map (the geodesic), cut to the drawing.
    void drawRaceLines()
    {
        if (!m_race)
            return;
        // One unit wide: on a screen the raster's quick way for thin lines
        // (a wider pen is stroked as shapes, ten times slower for 200 lines).
        const QPen pen(kRaceLine, 1.0 * m_unit, Qt::SolidLine, Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        const double inset = pen.widthF() / 2;
        const QRectF inside = m_area.adjusted(inset, inset, -inset, -inset);
        std::vector<QPolygonF> parts;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const MapEntry &entry = m_entries.at(i);
            if (!entry.drawn() || i == m_chosen)
                continue;
            parts.clear();
            clipLine(QPolygonF({m_loft, pixelOf(m_view, m_area, entry.at)}), inside, parts);
            for (const QPolygonF &part : parts)
                m_painter.drawPolyline(part);
        }
    }

    // The dots. On a raster (screen, PNG) each dot is a small picture drawn
    // once and copied, much quicker than an ellipse per point; a vector
    // device (PDF, SVG, printer) gets true circles. A dot is drawn whole
    // within the rectangle or not at all, and takes its room from the names.
    void drawDots()
    {
        const double dot = m_dot;
        const QRectF dotArea = m_area.adjusted(dot, dot, -dot, -dot);
        const bool raster = m_painter.paintEngine()
            && m_painter.paintEngine()->type() == QPaintEngine::Raster;
        const auto sprite = [this, dot](const QColor &colour) {
            const qreal ratio = m_painter.device()->devicePixelRatioF();
            const int side = int(std::ceil(2 * dot + 2));
            QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(side / 2.0, side / 2.0), dot, dot);
            return image;
        };
        const QImage plainDot = raster ? sprite(kDot) : QImage();
        const QImage seaDot = raster ? sprite(kSeaDot) : QImage();
        const double half = std::ceil(2 * dot + 2) / 2.0;
        m_painter.setPen(Qt::NoPen);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const MapEntry &entry = m_entries.at(i);
            if (!entry.drawn() || i == m_chosen)
                continue;
            const QPointF p = pixelOf(m_view, m_area, entry.at);
            if (!dotArea.contains(p))
                continue;
            m_names.add(QRectF(p.x() - dot, p.y() - dot, 2 * dot, 2 * dot));
            const double angle = std::atan2(p.y() - m_loft.y(), p.x() - m_loft.x()) + std::numbers::pi / 2;
            ++m_sides[size_t(int(std::floor(angle / (2 * std::numbers::pi) * kSides + 0.5) + 2 * kSides)
                             % kSides)];
            const bool sea = entry.check.problem == PointProblem::AtSea;
            if (raster) {
                m_painter.drawImage(QPointF(std::round(p.x() - half), std::round(p.y() - half)),
                                    sea ? seaDot : plainDot);
            } else {
                m_painter.setBrush(sea ? kSeaDot : kDot);
                m_painter.drawEllipse(p, dot, dot);
            }
        }
    }

    // The flight line over the dots, and the room of its text.
    void drawFlightLine()
    {
        m_chosenAt = m_chosenDrawn ? pixelOf(m_view, m_area, m_entries.at(m_chosen).at) : QPointF();
        m_chosenShown = m_chosenDrawn
            && m_area.adjusted(m_chosenDot, m_chosenDot, -m_chosenDot, -m_chosenDot).contains(m_chosenAt);
        if (!m_chosenDrawn)
            return;
        const MapEntry &entry = m_entries.at(m_chosen);
        m_painter.setPen(QPen(kChosen, 2 * m_unit, Qt::SolidLine, Qt::FlatCap));
        std::vector<QPolygonF> parts;
        clipLine(QPolygonF({m_loft, m_chosenAt}), m_area.adjusted(m_unit, m_unit, -m_unit, -m_unit), parts);
        for (const QPolygonF &part : parts)
            m_painter.drawPolyline(part);
        if (m_chosenShown)
            m_names.add(QRectF(m_chosenAt.x() - m_chosenDot, m_chosenAt.y() - m_chosenDot, 2 * m_chosenDot,
                               2 * m_chosenDot));
        // A loft of a race is named with its distance already.
        m_flight = m_race ? QString() : flightText(m_scene.loft(), entry.point);
        if (!m_flight.isEmpty()) {
            const QPointF halfway = (m_loft + m_chosenAt) / 2;
            const double w = m_boldMetrics.horizontalAdvance(m_flight);
            m_flightRect = QRectF(halfway.x() - w / 2, halfway.y() - m_boldMetrics.height() / 2, w,
                                  m_boldMetrics.height());
            if (m_area.contains(m_flightRect.adjusted(-3 * m_unit, 0, 3 * m_unit, 0)))
                m_names.add(m_flightRect.adjusted(-3 * m_unit, 0, 3 * m_unit, 0));
            else
                m_flight.clear();
        }
    }

    // The names, never over each other, a dot or a label: the chosen
    // point's first, then the nearest to the loft's.
    void writeNames()
    {
        std::vector<qsizetype> order;
        order.reserve(size_t(m_entries.size()));
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).drawn() && i != m_chosen)
                order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
            return m_entries.at(a).check.loftMetres < m_entries.at(b).check.loftMetres;
        });
        if (m_chosenShown)
            order.insert(order.begin(), m_chosen);
        if (!m_chosenShown)
            placeLoftLabel();
        for (qsizetype i : order) {
            if (i != m_chosen)
                placeLoftLabel();
            writeName(i);
        }
    }

    // The circles' labels, each where it fits, clear of the names and the
    // dots: first on the side of the loft where the fewest dots stand, then
    // turning away from it a little at a time.
    void labelCircles()
    {
        m_painter.setFont(mapFont(10 * m_unit));
        const QFontMetricsF small(m_painter.font(), m_painter.device());
        const double towards = emptiestSide();
        for (int k = m_labelEvery; k <= 30; k += m_labelEvery) {
            const double r = k * m_step;
            if (r > m_furthest)
                break;
            if (r < m_nearest)
                continue;
            const QString text = kilometresText(k * 100'000.0);
            const double w = small.horizontalAdvance(text) + 4 * m_unit, h = small.height();
            // Steps of 5°, or of the label's width on a wide circle.
            const double stepAngle = std::min(std::numbers::pi / 36, w / r);
            const int turns = 2 * int(std::ceil(std::numbers::pi / stepAngle));
            for (int turn = 0; turn <= turns; ++turn) {
                const double angle = towards + (turn % 2 ? 1 : -1) * ((turn + 1) / 2) * stepAngle;
                const QPointF at(m_loft.x() + r * std::cos(angle), m_loft.y() + r * std::sin(angle));
                const QRectF rect(at.x() - w / 2, at.y() - h / 2, w, h);
                if (!m_area.contains(rect) || !m_names.isFree(rect))
                    continue;
                m_names.add(rect);
                drawLabel(m_painter, rect.adjusted(2 * m_unit, 0, -2 * m_unit, 0), text, kCircleLabel,
                          2 * m_unit);
                break;
            }
        }
    }

    // The chosen point over the others, and its flight line's text.
    void drawChosenPoint()
    {
        if (m_chosenShown) {
            const MapEntry &entry = m_entries.at(m_chosen);
            m_painter.setPen(QPen(Qt::white, 1.2 * m_unit));
            m_painter.setBrush(entry.check.problem == PointProblem::AtSea ? kSeaDot : kChosen);
            m_painter.drawEllipse(m_chosenAt, m_chosenDot, m_chosenDot);
        }
        if (!m_flight.isEmpty()) {
            m_painter.setFont(m_boldFont);
            drawLabel(m_painter, m_flightRect, m_flight, kChosen, 3 * m_unit);
        }
    }

    // The loft: a red square with its label.
    void drawLoft()
    {
        if (m_loftShown) {
            m_painter.setPen(QPen(Qt::white, 1.2 * m_unit));
            m_painter.setBrush(kLoftColour);
            m_painter.drawRect(m_loftSquare);
        }
        placeLoftLabel();
        if (!m_loftRect.isNull()) {
            m_painter.setFont(m_boldFont);
            drawLabel(m_painter, m_loftRect, m_loftLabel, kLoftColour, 2 * m_unit);
        }
    }

    // No point at all: said in the middle of the top.
    void sayWhenEmpty()
    {
        if (!m_entries.isEmpty())
            return;
        const QFont font = mapFont(14 * m_unit, true);
        const QFontMetricsF fm(font, m_painter.device());
        const QString text = m_race ? QStringLiteral("aucun amateur dans ce concours")
                                    : QStringLiteral("aucun lieu de lâcher");
        const double w = fm.horizontalAdvance(text);
        const QRectF rect(m_area.center().x() - w / 2, m_area.top() + 12 * m_unit, w, fm.height());
        m_painter.setFont(font);
        drawLabel(m_painter, rect, text, kText, 6 * m_unit);
    }

    void drawLegend()
    {
        if (!m_legendShown)
            return;
        m_painter.setPen(QPen(kCircle, 1.0 * m_unit));
        m_painter.setBrush(QColor(255, 255, 255, 225));
        m_painter.drawRect(m_legendBox);
        m_painter.setFont(m_legendFont);
        for (qsizetype k = 0; k < m_legendTexts.size(); ++k) {
            const QPointF mark(m_legendBox.left() + 14 * m_unit,
                               m_legendBox.top() + 5 * m_unit + m_legendLine * (k + 0.5));
            m_painter.setPen(k == 0 || k == 3 ? QPen(Qt::white, 1.2 * m_unit) : QPen(Qt::NoPen));
            if (k == 3 && m_race) {
                m_painter.setPen(QPen(kChosen, 2 * m_unit, Qt::SolidLine, Qt::FlatCap));
                m_painter.drawLine(mark - QPointF(8 * m_unit, 0), mark + QPointF(8 * m_unit, 0));
            } else if (k == 0) {
                m_painter.setBrush(kLoftColour);
                m_painter.drawRect(
                    QRectF(mark.x() - 5 * m_unit, mark.y() - 5 * m_unit, 10 * m_unit, 10 * m_unit));
            } else {
                m_painter.setBrush(k == 1 ? kDot : k == 2 ? kSeaDot : kChosen);
                const double r = k == 3 ? m_chosenDot : m_dot;
                m_painter.drawEllipse(mark, r, r);
            }
            m_painter.setPen(k == 2 ? kSeaDot : kText);
            m_painter.drawText(
                QRectF(mark.x() + 12 * m_unit, mark.y() - m_legendLine / 2, m_legendWidth, m_legendLine),
                Qt::AlignLeft | Qt::AlignVCenter, m_legendTexts.at(k));
        }
    }

    // The scale bar, bottom left, and the data's credit, bottom right, over all.
    void drawScaleAndCredit()
    {
        m_painter.fillRect(m_barBox, QColor(255, 255, 255, 210));
        m_painter.setPen(QPen(kText, 1.5 * m_unit));
        m_painter.drawLine(m_barStart, m_barStart + QPointF(m_bar, 0));
        m_painter.drawLine(m_barStart + QPointF(0, -5 * m_unit), m_barStart + QPointF(0, 4 * m_unit));
        m_painter.drawLine(m_barStart + QPointF(m_bar, -5 * m_unit), m_barStart + QPointF(m_bar, 4 * m_unit));
        m_painter.setFont(m_barFont);
        m_painter.drawText(QRectF(m_barStart.x(), m_barStart.y() - 6 * m_unit - m_barMetrics.height(),
                                  std::max(m_bar, m_barMetrics.horizontalAdvance(m_barText)),
                                  m_barMetrics.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, m_barText);
        m_painter.setFont(m_creditFont);
        drawLabel(m_painter, m_creditRect, m_credit, kCircleLabel, 4 * m_unit);
    }

private:
    // The sides of the loft on the drawing, for the circles' labels (side 0
    // is north, then clockwise).
    static constexpr int kSides = 24;

    // Points of the lines closer than this are one (a fraction of a line's width).
    double slack() const { return 0.5 * m_unit; }

    // The loft's label, once: beside its square where the room is free.
    void placeLoftLabel()
    {
        if (!m_loftShown || m_loftPlaced)
            return;
        m_loftPlaced = true;
        const QPointF loft = m_loft;
        const double unit = m_unit;
        const double w = m_boldMetrics.horizontalAdvance(m_loftLabel), h = m_boldMetrics.height();
        const double gap = 8 * unit;
        const QList<QRectF> places{QRectF(loft.x() + gap, loft.y() - h / 2, w, h),
                                   QRectF(loft.x() - gap - w, loft.y() - h / 2, w, h),
                                   QRectF(loft.x() - w / 2, loft.y() - gap - h, w, h),
                                   QRectF(loft.x() - w / 2, loft.y() + gap, w, h)};
        for (const QRectF &place : places) {
            if (m_area.contains(place) && m_names.isFree(place.adjusted(-2 * unit, 0, 2 * unit, 0))) {
                m_loftRect = place;
                break;
            }
        }
        // Crowded all round: at its right all the same, where it fits.
        if (m_loftRect.isNull() && m_area.contains(places[0]))
            m_loftRect = places[0];
        if (m_loftRect.isNull() && m_area.contains(places[1]))
            m_loftRect = places[1];
        if (!m_loftRect.isNull())
            m_names.add(m_loftRect.adjusted(-2 * unit, 0, 2 * unit, 0));
    }

    // One entry's name, where it finds room (the chosen point's always).
    void writeName(qsizetype i)
    {
        const MapEntry &entry = m_entries.at(i);
        const QPointF p = pixelOf(m_view, m_area, entry.at);
        if (!m_area.contains(p))
            return;
        const bool bold = i == m_chosen;
        const QFontMetricsF &fm = bold ? m_boldMetrics : m_nameMetrics;
        const double gap = (bold ? 7 : 5) * m_unit;
        // At the right of the dot, or else at its left. The first two
        // letters' room is tried first: most names of a crowded map stop
        // there, before their text is measured.
        const double h = fm.height();
        const bool rightFree = !m_names.contains(QPointF(p.x() + gap, p.y()))
            && m_names.isFree(QRectF(p.x() + gap, p.y() - h / 2, h, h));
        const bool leftFree = !m_names.contains(QPointF(p.x() - gap, p.y()))
            && m_names.isFree(QRectF(p.x() - gap - h, p.y() - h / 2, h, h));
        if (!rightFree && !leftFree && !bold)
            return;
        const QString &name = entry.name;
        const double w = fm.horizontalAdvance(name);
        const QList<QRectF> places{
            QRectF(p.x() + gap, p.y() - h / 2, w, h), QRectF(p.x() - gap - w, p.y() - h / 2, w, h),
            QRectF(p.x() - w / 2, p.y() - gap - h, w, h), QRectF(p.x() - w / 2, p.y() + gap, w, h)};
        QRectF rect;
        for (qsizetype k = 0; k < places.size() && rect.isNull(); ++k) {
            if ((k == 0 && !rightFree) || (k == 1 && !leftFree) || (k >= 2 && !bold))
                continue;
            if (m_area.contains(places[k]) && m_names.isFree(places[k]))
                rect = places[k];
        }
        if (rect.isNull()) {
            if (!bold)
                return;
            // The chosen point is always named: beside its dot, within the drawing.
            rect = places[0];
            if (rect.right() > m_area.right())
                rect = places[1];
            rect.moveLeft(
                std::clamp(rect.left(), m_area.left(), std::max(m_area.left(), m_area.right() - w)));
            rect.moveTop(std::clamp(rect.top(), m_area.top(), std::max(m_area.top(), m_area.bottom() - h)));
        }
        m_names.add(rect);
        m_painted.entries.append(i);
        m_painted.rects.append(rect);
        // A pale ground under the name, so that it reads over the lines.
        m_painter.fillRect(rect, QColor(255, 255, 255, 170));
        m_painter.setFont(bold ? m_boldFont : m_nameFont);
        m_painter.setPen(entry.check.problem == PointProblem::AtSea ? kSeaDot : bold ? kChosen : kText);
        m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    // The direction (radians on the drawing) of the circles' labels: where the
    // fewest dots stand around the loft, north first among the emptiest; when
    // the loft is off the drawing, towards the drawing's middle.
    double emptiestSide() const
    {
        const QPointF middle = m_area.center() - m_loft;
        double towards = std::atan2(middle.y(), middle.x());
        if (m_area.contains(m_loft)) {
            int fewest = std::numeric_limits<int>::max();
            for (int b = 0; b < kSides; ++b) {
                const int crowd = m_sides[size_t(b)] + m_sides[size_t((b + 1) % kSides)]
                    + m_sides[size_t((b + kSides - 1) % kSides)];
                if (crowd < fewest) {
                    fewest = crowd;
                    towards = -std::numbers::pi / 2 + b * 2 * std::numbers::pi / kSides;
                }
            }
        }
        return towards;
    }

    QPainter &m_painter;
    const QRectF m_area;
    const MapScene &m_scene;
    const MapView m_view;
    const double m_unit;
    const QList<MapEntry> &m_entries;
    const qsizetype m_chosen;
    const bool m_chosenDrawn;
    const bool m_race;    // a race's map
    const QPointF m_loft; // the loft's pixel
    const double m_mpp;
    QPainterPath m_frame, m_disk;
    double m_step = 0; // pixels between two circles
    int m_labelEvery = 1;
    double m_furthest = 0, m_nearest = 0; // the drawing's corners from the loft, in pixels
    // Rectangles taken: names go nowhere near them.
    Occupancy m_names;
    PaintedNames m_painted;

    const QFont m_nameFont, m_boldFont;
    const QFontMetricsF m_nameMetrics, m_boldMetrics;

    const QFont m_barFont;
    const QFontMetricsF m_barMetrics;
    double m_barMetres = 0, m_bar = 0;
    QPointF m_barStart;
    QString m_barText;
    QRectF m_barBox;
    const QString m_credit = QStringLiteral("Données : Natural Earth");
    const QFont m_creditFont;
    QRectF m_creditRect;

    const QFont m_legendFont;
    const QFontMetricsF m_legendMetrics;
    QStringList m_legendTexts;
    double m_legendWidth = 0, m_legendLine = 0;
    QRectF m_legendBox;
    bool m_legendShown = false;

    QString m_loftLabel = QStringLiteral("Colombier");
    QRectF m_loftSquare;
    bool m_loftShown = false;
    QRectF m_loftRect;
    bool m_loftPlaced = false;

    const double m_dot, m_chosenDot;
    std::array<int, kSides> m_sides{}; // the dots seen in each direction from the loft

    QRectF m_flightRect;
    QString m_flight;
    QPointF m_chosenAt;
    bool m_chosenShown = false;
};

} // namespace

PaintedNames paintMap(QPainter &painter, const QRectF &area, const MapScene &scene, const MapView &view,
                      double unit)
{
    MapPainting map(painter, area, scene, view, unit);
    map.begin();
    map.drawSeaAndLand();
    map.drawBordersAndCoasts();
    map.coverBeyondTheMap();
    map.drawCircles();
    map.reserveCorners();
    map.reserveLegend();
    map.reserveLoft();
    map.drawRaceLines();
    map.drawDots();
    map.drawFlightLine();
    map.writeNames();
    map.labelCircles();
    map.drawChosenPoint();
    map.drawLoft();
    map.sayWhenEmpty();
    map.drawLegend();
    map.drawScaleAndCredit();
    map.end();
    return map.painted();
}

qsizetype entryAt(const MapScene &scene, const MapView &view, const QRectF &area, QPointF pixel, double reach)
{
    qsizetype best = -1;
    double bestDistance = reach;
    const QList<MapEntry> &entries = scene.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).drawn())
            continue;
        const QPointF p = pixelOf(view, area, entries.at(i).at);
        const double d = std::hypot(p.x() - pixel.x(), p.y() - pixel.y());
        // The chosen point, drawn on top, wins a tie.
        if (d < bestDistance || (d == bestDistance && i == scene.chosen())) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QString flightText(const raceday::Loft &loft, const ReleasePoint &point)
{
    const QList<DistanceSheetRow> rows = distanceSheetRows(QList<ReleasePoint>{point}, loft);
    if (rows.isEmpty() || rows.constFirst().distance < 0)
        return QString();
    const DistanceSheetRow &row = rows.constFirst();
    QString text = distanceText(row.distance) + QStringLiteral(" m");
    if (row.capTenths >= 0)
        text += QStringLiteral(", cap ") + capDegreesText(row.capTenths) + QStringLiteral("°");
    return text;
}

namespace {

QString raceEntryDetails(const MapScene &scene, qsizetype index)
{
    const MapEntry &entry = scene.entries().at(index);
    const MapRaceLoft &loft = scene.race()->lofts.at(index);
    QString text = QStringLiteral("Amateur %1").arg(loft.number);
    if (!loft.name.trimmed().isEmpty())
        text += QStringLiteral(" (%1)").arg(loft.name.trimmed());
    if (entry.check.problem != PointProblem::Impossible)
        text += QStringLiteral(" : ") + loftText(loft.loft);
    if (loft.distance)
        text += QStringLiteral(" ; distance %1 m").arg(*loft.distance);
    if (entry.check.problem != PointProblem::None)
        text += QStringLiteral(" (") + problemText(entry.check) + u')';
    return text;
}

} // namespace

QString entryDetails(const MapScene &scene, qsizetype index)
{
    if (index < 0 || index >= scene.entries().size())
        return QString();
    const MapEntry &entry = scene.entries().at(index);
    if (scene.race())
        return raceEntryDetails(scene, index);
    QString text = entry.point.trimmedName();
    if (entry.check.problem != PointProblem::Impossible)
        text += QStringLiteral(" : ")
            + loftText(raceday::Loft{entry.point.lat, entry.point.est, entry.point.ouest});
    const QString flight = flightText(scene.loft(), entry.point);
    if (!flight.isEmpty())
        text += QStringLiteral(" ; distance ") + flight;
    if (entry.check.problem != PointProblem::None)
        text += QStringLiteral(" (") + problemText(entry.check) + u')';
    return text;
}
