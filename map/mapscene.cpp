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
const QColor kLoftColour(0xc0, 0x10, 0x10);
const QColor kText(0x20, 0x20, 0x20);

struct Unit3 {
    double x, y, z;
};

Unit3 unitOf(GeoPosition p)
{
    const double lat = p.lat * kDegree, lon = p.lon * kDegree;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

bool isMeridianCut(const GeoPosition &a, const GeoPosition &b)
{
    return a.lon == b.lon && std::fabs(a.lon) >= 179.9999;
}

// The lines within reach of the loft, projected; a line leaving the reach is
// cut there and goes on as a new line when it comes back.
std::vector<QPolygonF> projectLines(const std::vector<GeoRing> &lines, const LoftProjection &projection)
{
    const Unit3 c = unitOf(projection.loft());
    const double minCos = std::cos(kKeepMetres / kSphereRadius);
    std::vector<QPolygonF> out;
    for (const GeoRing &line : lines) {
        QPolygonF current;
        for (const GeoPosition &p : line) {
            const Unit3 u = unitOf(p);
            if (u.x * c.x + u.y * c.y + u.z * c.z >= minCos) {
                const MapPoint m = projection.forward(p);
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
void projectRings(const std::vector<GeoRing> &rings, const LoftProjection &projection,
                  std::vector<QPolygonF> &land, std::vector<QPolygonF> &coasts)
{
    const GeoPosition loft = projection.loft();
    const Unit3 c = unitOf(loft);
    const double reachCos = std::cos(kKeepMetres / kSphereRadius);
    const double antipodeCos = std::cos(1'000'000.0 / kSphereRadius);
    // East and north at the loft, for the sphere's azimuths.
    const double lon0 = loft.lon * kDegree, lat0 = loft.lat * kDegree;
    const Unit3 east{-std::sin(lon0), std::cos(lon0), 0};
    const Unit3 north{-std::sin(lat0) * std::cos(lon0), -std::sin(lat0) * std::sin(lon0), std::cos(lat0)};
    std::vector<Unit3> units;
    std::vector<char> within;
    for (const GeoRing &ring : rings) {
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
                const MapPoint exact = projection.forward(ring[i]);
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

MapScene::MapScene(const MapData &data, const CoastIndex &coast)
    : m_data(&data)
    , m_coast(&coast)
{
    placeLines();
}

void MapScene::setLoft(const Loft &loft)
{
    m_loft = loft;
    placeLines();
    placePoints();
}

void MapScene::setPoints(const QList<ReleasePoint> &points)
{
    m_entries.clear();
    m_entries.reserve(points.size());
    for (const ReleasePoint &point : points) {
        MapEntry entry;
        entry.point = point;
        entry.name = point.trimmedName();
        if (hasPossiblePosition(point))
            entry.offshore = offshoreMetres(*m_coast,
                                            releasePointPosition(point.lat, point.est, point.ouest));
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
    if (m_loft.lat == 0 && m_loft.est == 0 && m_loft.ouest == 0)
        return QStringLiteral("le colombier est en 0, 0 : ses coordonnées sont à vérifier");
    const double offshore = offshoreMetres(*m_coast, m_centre);
    if (offshore > kSeaMarginMetres) {
        PointCheck check;
        check.problem = PointProblem::AtSea;
        check.coastMetres = offshore;
        return QStringLiteral("le colombier est ") + problemText(check);
    }
    return QString();
}

void MapScene::placeLines()
{
    m_centre = loftPosition(m_loft);
    const LoftProjection projection(m_centre);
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
    const LoftProjection projection(m_centre);
    for (MapEntry &entry : m_entries) {
        entry.check = checkPoint(entry.point, m_centre, entry.offshore);
        entry.at = entry.drawn() ? projection.forward(entry.check.position) : MapPoint();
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
    const MapPoint fixed = mapPointOf(view, area, around);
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

QPointF pixelOf(const MapView &view, const QRectF &area, MapPoint point)
{
    return QPointF(area.center().x() + (point.x - view.centre.x()) / view.metresPerPixel,
                   area.center().y() - (point.y - view.centre.y()) / view.metresPerPixel);
}

MapPoint mapPointOf(const MapView &view, const QRectF &area, QPointF pixel)
{
    return MapPoint{view.centre.x() + (pixel.x() - area.center().x()) * view.metresPerPixel,
                    view.centre.y() - (pixel.y() - area.center().y()) * view.metresPerPixel};
}

// ---- drawing --------------------------------------------------------------------------------------

PaintedNames paintMap(QPainter &painter, const QRectF &area, const MapScene &scene, const MapView &view,
                      double unit)
{
    PaintedNames painted;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A raster keeps the drawing within its rectangle by itself; everything
    // below is cut to it anyway, for the devices that do not clip (SVG).
    painter.setClipRect(area);
    QPainterPath frame;
    frame.addRect(area);
    painter.fillPath(frame, kOutside);

    const QPointF loft = pixelOf(view, area, MapPoint{});
    const double mpp = view.metresPerPixel;
    const double radius = kMapRadiusMetres / mpp;
    QPainterPath disk;
    disk.addEllipse(loft, radius, radius);
    const QPainterPath seen = frame.intersected(disk);

    // Points of the lines closer than this are one (a fraction of a line's width).
    const double slack = 0.5 * unit;
    // Sea, then land: the 1:10m outlines, cut to the rectangle and filled
    // odd-even (the sea instead when the outlines are inside out).
    painter.fillPath(seen, scene.landInverted() ? kLand : kSea);
    QPainterPath land;
    land.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &ring : scene.land()) {
        const QPolygonF pixels = toPixels(ring, view, area, slack);
        const QRectF box = pixels.boundingRect();
        if (!box.intersects(area) || (box.width() < 0.5 && box.height() < 0.5))
            continue;
        land.addPolygon(area.contains(box) ? pixels : clipPolygon(pixels, area));
        land.closeSubpath();
    }
    painter.fillPath(land, scene.landInverted() ? kSea : kLand);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBorderColour, 0.8 * unit, Qt::DashLine, Qt::FlatCap));
    drawLines(painter, scene.borders(), view, area, slack);
    painter.setPen(QPen(kCoastColour, 1.1 * unit, Qt::SolidLine, Qt::FlatCap));
    drawLines(painter, mpp < kFineCoastMetresPerPixel ? scene.fineCoasts() : scene.coasts(), view, area,
              slack);

    // Beyond 3,000 km the map shows nothing: covered, within the rectangle.
    painter.fillPath(frame.subtracted(disk), kOutside);

    // Circles every 100 km (every 500 km when they crowd).
    const double step = 100'000.0 / mpp;
    const int labelEvery = step >= 40 * unit ? 1 : step * 5 >= 40 * unit ? 5 : 10;
    const double furthest = std::hypot(
        std::max(std::fabs(area.left() - loft.x()), std::fabs(area.right() - loft.x())),
        std::max(std::fabs(area.top() - loft.y()), std::fabs(area.bottom() - loft.y())));
    const double nearest = std::hypot(std::max({area.left() - loft.x(), 0.0, loft.x() - area.right()}),
                                      std::max({area.top() - loft.y(), 0.0, loft.y() - area.bottom()}));
    painter.setPen(QPen(kCircle, 0.8 * unit, Qt::SolidLine, Qt::FlatCap));
    const QRectF inside = area.adjusted(0.4 * unit, 0.4 * unit, -0.4 * unit, -0.4 * unit);
    {
        std::vector<QPolygonF> parts;
        for (int k = 1; k <= 30; ++k) {
            const double r = k * step;
            if (r > furthest)
                break;
            if ((step < 3 * unit && k % 5 != 0) || r < nearest)
                continue;
            parts.clear();
            clipLine(circleLine(loft, r), inside, parts);
            for (const QPolygonF &part : parts)
                painter.drawPolyline(part);
        }
    }

    // Rectangles taken: names go nowhere near them.
    const QList<MapEntry> &entries = scene.entries();
    const qsizetype chosen = scene.chosen();
    const bool chosenDrawn = chosen >= 0 && entries.at(chosen).drawn();
    Occupancy names(area, 16 * unit);

    const QFont nameFont = mapFont(11 * unit);
    const QFont boldFont = mapFont(12 * unit, true);
    const QFontMetricsF nameMetrics(nameFont, painter.device());
    const QFontMetricsF boldMetrics(boldFont, painter.device());

    // The scale bar and the credit keep their corners.
    const double barMetres = roundLength(std::min(160 * unit, area.width() / 3) * mpp);
    const double bar = barMetres / mpp;
    const QPointF barStart(area.left() + 16 * unit, area.bottom() - 18 * unit);
    const QFont barFont = mapFont(11 * unit);
    const QFontMetricsF barMetrics(barFont, painter.device());
    const QString barText = kilometresText(barMetres);
    const QRectF barBox(barStart.x() - 6 * unit, barStart.y() - 8 * unit - barMetrics.height(),
                        std::max(bar, barMetrics.horizontalAdvance(barText)) + 12 * unit,
                        barMetrics.height() + 16 * unit);
    names.add(barBox);
    const QString credit = QStringLiteral("Données : Natural Earth");
    const QFont creditFont = mapFont(10 * unit);
    const QFontMetricsF creditMetrics(creditFont, painter.device());
    const double cw = creditMetrics.horizontalAdvance(credit);
    const QRectF creditRect(area.right() - cw - 8 * unit, area.bottom() - creditMetrics.height() - 4 * unit,
                            cw, creditMetrics.height());
    names.add(creditRect.adjusted(-4 * unit, 0, 4 * unit, 0));

    // The legend, top left: the loft, a place, a place to check, the chosen one.
    const QFont legendFont = mapFont(10 * unit);
    const QFontMetricsF legendMetrics(legendFont, painter.device());
    const QStringList legendTexts{QStringLiteral("Colombier"), QStringLiteral("Lieu de lâcher"),
                                  QStringLiteral("Lieu à vérifier (en mer)"), QStringLiteral("Lieu choisi")};
    double legendWidth = 0;
    for (const QString &text : legendTexts)
        legendWidth = std::max(legendWidth, legendMetrics.horizontalAdvance(text));
    const double legendLine = std::max(legendMetrics.height(), 12 * unit);
    const QRectF legendBox(area.left() + 8 * unit, area.top() + 8 * unit, legendWidth + 34 * unit,
                           legendLine * legendTexts.size() + 10 * unit);
    const bool legendShown = legendBox.width() < area.width() / 2 && legendBox.height() < area.height() / 2;
    if (legendShown)
        names.add(legendBox);

    // The loft's square; its label comes after the chosen point's name,
    // before any other name.
    const QString loftLabel = QStringLiteral("Colombier");
    const QRectF loftSquare(loft.x() - 5 * unit, loft.y() - 5 * unit, 10 * unit, 10 * unit);
    const bool loftShown = area.contains(loftSquare);
    QRectF loftRect;
    bool loftPlaced = false;
    if (loftShown)
        names.add(loftSquare);
    const auto placeLoftLabel = [&] {
        if (!loftShown || loftPlaced)
            return;
        loftPlaced = true;
        const double w = boldMetrics.horizontalAdvance(loftLabel), h = boldMetrics.height();
        const double gap = 8 * unit;
        const QList<QRectF> places{QRectF(loft.x() + gap, loft.y() - h / 2, w, h),
                                   QRectF(loft.x() - gap - w, loft.y() - h / 2, w, h),
                                   QRectF(loft.x() - w / 2, loft.y() - gap - h, w, h),
                                   QRectF(loft.x() - w / 2, loft.y() + gap, w, h)};
        for (const QRectF &place : places) {
            if (area.contains(place) && names.isFree(place.adjusted(-2 * unit, 0, 2 * unit, 0))) {
                loftRect = place;
                break;
            }
        }
        // Crowded all round: at its right all the same, where it fits.
        if (loftRect.isNull() && area.contains(places[0]))
            loftRect = places[0];
        if (loftRect.isNull() && area.contains(places[1]))
            loftRect = places[1];
        if (!loftRect.isNull())
            names.add(loftRect.adjusted(-2 * unit, 0, 2 * unit, 0));
    };

    // The dots. On a raster (screen, PNG) each dot is a small picture drawn
    // once and copied, much quicker than an ellipse per point; a vector
    // device (PDF, SVG, printer) gets true circles. A dot is drawn whole
    // within the rectangle or not at all, and takes its room from the names.
    const double dot = 2.6 * unit;
    const QRectF dotArea = area.adjusted(dot, dot, -dot, -dot);
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const auto sprite = [&painter, dot](const QColor &colour) {
        const qreal ratio = painter.device()->devicePixelRatioF();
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
    // The dots seen in each direction from the loft, for the circles' labels
    // (side 0 is north, then clockwise on the drawing).
    constexpr int kSides = 24;
    std::array<int, kSides> sides{};
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MapEntry &entry = entries.at(i);
        if (!entry.drawn() || i == chosen)
            continue;
        const QPointF p = pixelOf(view, area, entry.at);
        if (!dotArea.contains(p))
            continue;
        names.add(QRectF(p.x() - dot, p.y() - dot, 2 * dot, 2 * dot));
        const double angle = std::atan2(p.y() - loft.y(), p.x() - loft.x()) + std::numbers::pi / 2;
        ++sides[size_t(int(std::floor(angle / (2 * std::numbers::pi) * kSides + 0.5) + 2 * kSides) % kSides)];
        const bool sea = entry.check.problem == PointProblem::AtSea;
        if (raster) {
            painter.drawImage(QPointF(std::round(p.x() - half), std::round(p.y() - half)),
                              sea ? seaDot : plainDot);
        } else {
            painter.setBrush(sea ? kSeaDot : kDot);
            painter.drawEllipse(p, dot, dot);
        }
    }

    // The flight line over the dots, and its text.
    QRectF flightRect;
    QString flight;
    const double chosenDot = 4.5 * unit;
    const QPointF chosenAt = chosenDrawn ? pixelOf(view, area, entries.at(chosen).at) : QPointF();
    const bool chosenShown = chosenDrawn
        && area.adjusted(chosenDot, chosenDot, -chosenDot, -chosenDot).contains(chosenAt);
    if (chosenDrawn) {
        const MapEntry &entry = entries.at(chosen);
        painter.setPen(QPen(kChosen, 2 * unit, Qt::SolidLine, Qt::FlatCap));
        std::vector<QPolygonF> parts;
        clipLine(QPolygonF({loft, chosenAt}), area.adjusted(unit, unit, -unit, -unit), parts);
        for (const QPolygonF &part : parts)
            painter.drawPolyline(part);
        if (chosenShown)
            names.add(
                QRectF(chosenAt.x() - chosenDot, chosenAt.y() - chosenDot, 2 * chosenDot, 2 * chosenDot));
        flight = flightText(scene.loft(), entry.point);
        if (!flight.isEmpty()) {
            const QPointF halfway = (loft + chosenAt) / 2;
            const double w = boldMetrics.horizontalAdvance(flight);
            flightRect = QRectF(halfway.x() - w / 2, halfway.y() - boldMetrics.height() / 2, w,
                                boldMetrics.height());
            if (area.contains(flightRect.adjusted(-3 * unit, 0, 3 * unit, 0)))
                names.add(flightRect.adjusted(-3 * unit, 0, 3 * unit, 0));
            else
                flight.clear();
        }
    }

    // The names, never over each other, a dot or a label: the chosen
    // point's first, then the nearest to the loft's.
    std::vector<qsizetype> order;
    order.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).drawn() && i != chosen)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&entries](qsizetype a, qsizetype b) {
        return entries.at(a).check.loftMetres < entries.at(b).check.loftMetres;
    });
    if (chosenShown)
        order.insert(order.begin(), chosen);
    if (!chosenShown)
        placeLoftLabel();
    for (qsizetype i : order) {
        if (i != chosen)
            placeLoftLabel();
        const MapEntry &entry = entries.at(i);
        const QPointF p = pixelOf(view, area, entry.at);
        if (!area.contains(p))
            continue;
        const bool bold = i == chosen;
        const QFontMetricsF &fm = bold ? boldMetrics : nameMetrics;
        const double gap = (bold ? 7 : 5) * unit;
        // At the right of the dot, or else at its left. The first two
        // letters' room is tried first: most names of a crowded map stop
        // there, before their text is measured.
        const double h = fm.height();
        const bool rightFree = !names.contains(QPointF(p.x() + gap, p.y()))
            && names.isFree(QRectF(p.x() + gap, p.y() - h / 2, h, h));
        const bool leftFree = !names.contains(QPointF(p.x() - gap, p.y()))
            && names.isFree(QRectF(p.x() - gap - h, p.y() - h / 2, h, h));
        if (!rightFree && !leftFree && !bold)
            continue;
        const QString &name = entry.name;
        const double w = fm.horizontalAdvance(name);
        const QList<QRectF> places{
            QRectF(p.x() + gap, p.y() - h / 2, w, h), QRectF(p.x() - gap - w, p.y() - h / 2, w, h),
            QRectF(p.x() - w / 2, p.y() - gap - h, w, h), QRectF(p.x() - w / 2, p.y() + gap, w, h)};
        QRectF rect;
        for (qsizetype k = 0; k < places.size() && rect.isNull(); ++k) {
            if ((k == 0 && !rightFree) || (k == 1 && !leftFree) || (k >= 2 && !bold))
                continue;
            if (area.contains(places[k]) && names.isFree(places[k]))
                rect = places[k];
        }
        if (rect.isNull()) {
            if (!bold)
                continue;
            // The chosen point is always named: beside its dot, within the drawing.
            rect = places[0];
            if (rect.right() > area.right())
                rect = places[1];
            rect.moveLeft(std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - w)));
            rect.moveTop(std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - h)));
        }
        names.add(rect);
        painted.entries.append(i);
        painted.rects.append(rect);
        // A pale ground under the name, so that it reads over the lines.
        painter.fillRect(rect, QColor(255, 255, 255, 170));
        painter.setFont(bold ? boldFont : nameFont);
        painter.setPen(entry.check.problem == PointProblem::AtSea ? kSeaDot : bold ? kChosen : kText);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    // The circles' labels, each where it fits, clear of the names and the
    // dots: first on the side of the loft where the fewest dots stand, then
    // turning away from it a little at a time.
    painter.setFont(mapFont(10 * unit));
    const QFontMetricsF small(painter.font(), painter.device());
    // (When the loft is off the drawing, towards the drawing's middle.)
    const QPointF middle = area.center() - loft;
    double towards = std::atan2(middle.y(), middle.x());
    if (area.contains(loft)) {
        int fewest = std::numeric_limits<int>::max();
        for (int b = 0; b < kSides; ++b) {
            const int crowd = sides[size_t(b)] + sides[size_t((b + 1) % kSides)]
                + sides[size_t((b + kSides - 1) % kSides)];
            // North first among the emptiest, as a map's labels usually stand.
            if (crowd < fewest) {
                fewest = crowd;
                towards = -std::numbers::pi / 2 + b * 2 * std::numbers::pi / kSides;
            }
        }
    }
    for (int k = labelEvery; k <= 30; k += labelEvery) {
        const double r = k * step;
        if (r > furthest)
            break;
        if (r < nearest)
            continue;
        const QString text = kilometresText(k * 100'000.0);
        const double w = small.horizontalAdvance(text) + 4 * unit, h = small.height();
        // Steps of 5°, or of the label's width on a wide circle.
        const double stepAngle = std::min(std::numbers::pi / 36, w / r);
        const int turns = 2 * int(std::ceil(std::numbers::pi / stepAngle));
        for (int turn = 0; turn <= turns; ++turn) {
            const double angle = towards + (turn % 2 ? 1 : -1) * ((turn + 1) / 2) * stepAngle;
            const QPointF at(loft.x() + r * std::cos(angle), loft.y() + r * std::sin(angle));
            const QRectF rect(at.x() - w / 2, at.y() - h / 2, w, h);
            if (!area.contains(rect) || !names.isFree(rect))
                continue;
            names.add(rect);
            drawLabel(painter, rect.adjusted(2 * unit, 0, -2 * unit, 0), text, kCircleLabel, 2 * unit);
            break;
        }
    }

    // The chosen point over the others.
    if (chosenShown) {
        const MapEntry &entry = entries.at(chosen);
        painter.setPen(QPen(Qt::white, 1.2 * unit));
        painter.setBrush(entry.check.problem == PointProblem::AtSea ? kSeaDot : kChosen);
        painter.drawEllipse(chosenAt, chosenDot, chosenDot);
    }
    if (!flight.isEmpty()) {
        painter.setFont(boldFont);
        drawLabel(painter, flightRect, flight, kChosen, 3 * unit);
    }

    // The loft: a red square with its label.
    if (loftShown) {
        painter.setPen(QPen(Qt::white, 1.2 * unit));
        painter.setBrush(kLoftColour);
        painter.drawRect(loftSquare);
    }
    placeLoftLabel();
    if (!loftRect.isNull()) {
        painter.setFont(boldFont);
        drawLabel(painter, loftRect, loftLabel, kLoftColour, 2 * unit);
    }

    // No point at all: said in the middle of the top.
    if (entries.isEmpty()) {
        const QFont font = mapFont(14 * unit, true);
        const QFontMetricsF fm(font, painter.device());
        const QString text = QStringLiteral("aucun lieu de lâcher");
        const double w = fm.horizontalAdvance(text);
        const QRectF rect(area.center().x() - w / 2, area.top() + 12 * unit, w, fm.height());
        painter.setFont(font);
        drawLabel(painter, rect, text, kText, 6 * unit);
    }

    // The legend.
    if (legendShown) {
        painter.setPen(QPen(kCircle, 1.0 * unit));
        painter.setBrush(QColor(255, 255, 255, 225));
        painter.drawRect(legendBox);
        painter.setFont(legendFont);
        for (qsizetype k = 0; k < legendTexts.size(); ++k) {
            const QPointF mark(legendBox.left() + 14 * unit,
                               legendBox.top() + 5 * unit + legendLine * (k + 0.5));
            painter.setPen(k == 0 || k == 3 ? QPen(Qt::white, 1.2 * unit) : QPen(Qt::NoPen));
            if (k == 0) {
                painter.setBrush(kLoftColour);
                painter.drawRect(QRectF(mark.x() - 5 * unit, mark.y() - 5 * unit, 10 * unit, 10 * unit));
            } else {
                painter.setBrush(k == 1 ? kDot : k == 2 ? kSeaDot : kChosen);
                const double r = k == 3 ? chosenDot : dot;
                painter.drawEllipse(mark, r, r);
            }
            painter.setPen(k == 2 ? kSeaDot : kText);
            painter.drawText(QRectF(mark.x() + 12 * unit, mark.y() - legendLine / 2, legendWidth, legendLine),
                             Qt::AlignLeft | Qt::AlignVCenter, legendTexts.at(k));
        }
    }

    // The scale bar, bottom left, and the data's credit, bottom right, over all.
    painter.fillRect(barBox, QColor(255, 255, 255, 210));
    painter.setPen(QPen(kText, 1.5 * unit));
    painter.drawLine(barStart, barStart + QPointF(bar, 0));
    painter.drawLine(barStart + QPointF(0, -5 * unit), barStart + QPointF(0, 4 * unit));
    painter.drawLine(barStart + QPointF(bar, -5 * unit), barStart + QPointF(bar, 4 * unit));
    painter.setFont(barFont);
    painter.drawText(QRectF(barStart.x(), barStart.y() - 6 * unit - barMetrics.height(),
                            std::max(bar, barMetrics.horizontalAdvance(barText)), barMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, barText);
    painter.setFont(creditFont);
    drawLabel(painter, creditRect, credit, kCircleLabel, 4 * unit);

    painter.restore();
    return painted;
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

QString flightText(const Loft &loft, const ReleasePoint &point)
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

QString entryDetails(const MapScene &scene, qsizetype index)
{
    if (index < 0 || index >= scene.entries().size())
        return QString();
    const MapEntry &entry = scene.entries().at(index);
    QString text = entry.point.trimmedName();
    if (entry.check.problem != PointProblem::Impossible)
        text += QStringLiteral(" : ") + loftText(Loft{entry.point.lat, entry.point.est, entry.point.ouest});
    const QString flight = flightText(scene.loft(), entry.point);
    if (!flight.isEmpty())
        text += QStringLiteral(" ; distance ") + flight;
    if (entry.check.problem != PointProblem::None)
        text += QStringLiteral(" (") + problemText(entry.check) + u')';
    return text;
}
