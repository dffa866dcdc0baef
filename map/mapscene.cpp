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
#include <cmath>
#include <numbers>

namespace {

// Lines are kept within this distance of the loft (the map's 3,000 km and
// the longest edge of the data), in metres on a sphere of the mean radius.
constexpr double kKeepMetres = 3'400'000.0;
constexpr double kSphereRadius = 6'371'008.8;
constexpr double kDegree = std::numbers::pi / 180.0;

const QColor kOutside(0xe4, 0xe4, 0xe0);
const QColor kInside(0xf4, 0xf8, 0xfb);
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

QPolygonF toPixels(const QPolygonF &metres, const MapView &view, const QRectF &area)
{
    QPolygonF out(metres.size());
    const double cx = area.center().x() - view.centre.x() / view.metresPerPixel;
    const double cy = area.center().y() + view.centre.y() / view.metresPerPixel;
    const double k = 1.0 / view.metresPerPixel;
    for (qsizetype i = 0; i < metres.size(); ++i)
        out[i] = QPointF(cx + metres[i].x() * k, cy - metres[i].y() * k);
    return out;
}

void drawLines(QPainter &painter, const std::vector<QPolygonF> &lines, const MapView &view,
               const QRectF &area, const QRectF &visible)
{
    for (const QPolygonF &line : lines) {
        const QPolygonF pixels = toPixels(line, view, area);
        if (pixels.boundingRect().intersects(visible))
            painter.drawPolyline(pixels);
    }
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
    place();
}

void MapScene::setLoft(const Loft &loft)
{
    m_loft = loft;
    place();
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
    place();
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

void MapScene::place()
{
    m_centre = loftPosition(m_loft);
    const LoftProjection projection(m_centre);
    m_coasts = projectLines(m_data->coasts, projection);
    m_borders = projectLines(m_data->borders, projection);
    for (MapEntry &entry : m_entries) {
        entry.check = checkPoint(entry.point, m_centre, entry.offshore);
        entry.at = entry.drawn() ? projection.forward(entry.check.position) : MapPoint();
    }
}

// ---- views -------------------------------------------------------------------------------------

MapView wholeView(const MapScene &scene, QSizeF size)
{
    double left = 0, right = 0, bottom = 0, top = 0;
    for (const MapEntry &entry : scene.entries()) {
        if (!entry.drawn())
            continue;
        left = std::min(left, entry.at.x);
        right = std::max(right, entry.at.x);
        bottom = std::min(bottom, entry.at.y);
        top = std::max(top, entry.at.y);
    }
    const double minimum = 20'000.0;
    const double width = std::max(right - left, minimum), height = std::max(top - bottom, minimum);
    // A margin of 40 pixels and room for the names at the right.
    const double usableWidth = std::max(size.width() - 160.0, size.width() / 2);
    const double usableHeight = std::max(size.height() - 80.0, size.height() / 2);
    MapView view;
    view.metresPerPixel = std::clamp(std::max(width / usableWidth, height / usableHeight), kMinMetresPerPixel,
                                     kMaxMetresPerPixel);
    // The names stand at the right of the dots: the middle moves a little right.
    view.centre = QPointF((left + right) / 2 + 40.0 * view.metresPerPixel, (bottom + top) / 2);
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
    painter.setClipRect(area);
    painter.fillRect(area, kOutside);

    const QPointF loft = pixelOf(view, area, MapPoint{});
    const double mpp = view.metresPerPixel;
    const double radius = kMapRadiusMetres / mpp;
    QPainterPath disk;
    disk.addEllipse(loft, radius, radius);
    painter.fillPath(disk, kInside);

    // Everything of the map itself stays within 3,000 km.
    painter.save();
    painter.setClipPath(disk, Qt::IntersectClip);
    const QRectF visible = area.adjusted(-2, -2, 2, 2);

    // Circles every 100 km; labelled all when they stand apart, else every 500 km.
    const double step = 100'000.0 / mpp;
    const int labelEvery = step >= 40 * unit ? 1 : step * 5 >= 40 * unit ? 5 : 10;
    const double furthest = std::hypot(
        std::max(std::fabs(area.left() - loft.x()), std::fabs(area.right() - loft.x())),
        std::max(std::fabs(area.top() - loft.y()), std::fabs(area.bottom() - loft.y())));
    painter.setPen(QPen(kCircle, 0.8 * unit));
    painter.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 30; ++k) {
        const double r = k * step;
        if (r > furthest)
            break;
        if (step < 3 * unit && k % 5 != 0)
            continue;
        painter.drawEllipse(loft, r, r);
    }

    painter.setPen(QPen(kBorderColour, 0.8 * unit, Qt::DashLine));
    drawLines(painter, scene.borders(), view, area, visible);
    painter.setPen(QPen(kCoastColour, 1.1 * unit));
    drawLines(painter, scene.coasts(), view, area, visible);

    // The circles' labels, above each circle on the loft's meridian of the map.
    painter.setFont(mapFont(10 * unit));
    const QFontMetricsF small(painter.font(), painter.device());
    for (int k = labelEvery; k <= 30; k += labelEvery) {
        const double r = k * step;
        if (r > furthest)
            break;
        const QString text = kilometresText(k * 100'000.0);
        const double w = small.horizontalAdvance(text);
        drawLabel(painter, QRectF(loft.x() - w / 2, loft.y() - r - small.height() / 2, w, small.height()),
                  text, kCircleLabel, 2 * unit);
    }
    painter.restore();

    // The names: the chosen point's first, then the nearest to the loft's.
    const QList<MapEntry> &entries = scene.entries();
    const qsizetype chosen = scene.chosen();
    const bool chosenDrawn = chosen >= 0 && entries.at(chosen).drawn();
    Occupancy names(area, 48 * unit);

    const QFont nameFont = mapFont(11 * unit);
    const QFont boldFont = mapFont(12 * unit, true);
    const QFontMetricsF nameMetrics(nameFont, painter.device());
    const QFontMetricsF boldMetrics(boldFont, painter.device());

    // The scale bar and the credit keep their corners free of names.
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

    // The loft's own label comes before any name.
    const QString loftLabel = QStringLiteral("Colombier");
    const QRectF loftRect(loft.x() + 8 * unit, loft.y() - boldMetrics.height() / 2,
                          boldMetrics.horizontalAdvance(loftLabel), boldMetrics.height());
    names.add(loftRect.adjusted(-2 * unit, 0, 2 * unit, 0));

    // The dots. On a raster (screen, PNG) each dot is a small picture drawn
    // once and copied, much quicker than an ellipse per point; a vector
    // device (PDF, SVG, printer) gets true circles.
    const double dot = 2.6 * unit;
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
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MapEntry &entry = entries.at(i);
        if (!entry.drawn() || i == chosen)
            continue;
        const QPointF p = pixelOf(view, area, entry.at);
        if (!visible.contains(p))
            continue;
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
    if (chosenDrawn) {
        const MapEntry &entry = entries.at(chosen);
        const QPointF to = pixelOf(view, area, entry.at);
        painter.setPen(QPen(kChosen, 2 * unit));
        painter.drawLine(loft, to);
        flight = flightText(scene.loft(), entry.point);
        if (!flight.isEmpty()) {
            const QPointF middle = (loft + to) / 2;
            const double w = boldMetrics.horizontalAdvance(flight);
            flightRect = QRectF(middle.x() - w / 2, middle.y() - boldMetrics.height() / 2, w,
                                boldMetrics.height());
            names.add(flightRect.adjusted(-3 * unit, 0, 3 * unit, 0));
        }
    }

    // The names, never over each other.
    std::vector<qsizetype> order;
    order.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).drawn() && i != chosen)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&entries](qsizetype a, qsizetype b) {
        return entries.at(a).check.loftMetres < entries.at(b).check.loftMetres;
    });
    if (chosenDrawn)
        order.insert(order.begin(), chosen);
    for (qsizetype i : order) {
        const MapEntry &entry = entries.at(i);
        const QPointF p = pixelOf(view, area, entry.at);
        if (!area.contains(p))
            continue;
        const bool bold = i == chosen;
        const QFontMetricsF &fm = bold ? boldMetrics : nameMetrics;
        // At the right of the dot, or else at its left. The first two
        // letters' room is tried first: most names of a crowded map stop
        // there, before their text is measured.
        const double h = fm.height();
        const bool rightFree = !names.contains(QPointF(p.x() + 5 * unit, p.y()))
            && names.isFree(QRectF(p.x() + 5 * unit, p.y() - h / 2, h, h));
        const bool leftFree = !names.contains(QPointF(p.x() - 5 * unit, p.y()))
            && names.isFree(QRectF(p.x() - 5 * unit - h, p.y() - h / 2, h, h));
        if (!rightFree && !leftFree)
            continue;
        const QString &name = entry.name;
        const double w = fm.horizontalAdvance(name);
        QRectF rect(p.x() + 5 * unit, p.y() - h / 2, w, h);
        if (!rightFree || !area.contains(rect) || !names.isFree(rect)) {
            rect.moveRight(p.x() - 5 * unit);
            if (!leftFree || !area.contains(rect) || !names.isFree(rect))
                continue;
        }
        names.add(rect);
        painted.entries.append(i);
        painted.rects.append(rect);
        // A pale ground under the name, so that it reads over the dots.
        painter.fillRect(rect, QColor(255, 255, 255, 170));
        painter.setFont(bold ? boldFont : nameFont);
        painter.setPen(entry.check.problem == PointProblem::AtSea ? kSeaDot : bold ? kChosen : kText);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    // The chosen point over the others.
    if (chosenDrawn) {
        const MapEntry &entry = entries.at(chosen);
        const QPointF p = pixelOf(view, area, entry.at);
        painter.setPen(QPen(Qt::white, 1.2 * unit));
        painter.setBrush(entry.check.problem == PointProblem::AtSea ? kSeaDot : kChosen);
        painter.drawEllipse(p, 4.5 * unit, 4.5 * unit);
        if (!flight.isEmpty()) {
            painter.setFont(boldFont);
            drawLabel(painter, flightRect, flight, kChosen, 3 * unit);
        }
    }

    // The loft: a red square with its label.
    painter.setPen(QPen(Qt::white, 1.2 * unit));
    painter.setBrush(kLoftColour);
    painter.drawRect(QRectF(loft.x() - 5 * unit, loft.y() - 5 * unit, 10 * unit, 10 * unit));
    painter.setFont(boldFont);
    drawLabel(painter, loftRect, loftLabel, kLoftColour, 2 * unit);

    // The scale bar, bottom left, and the data's credit, bottom right, over all.
    painter.fillRect(barBox, QColor(255, 255, 255, 210));
    painter.setPen(QPen(kText, 1.5 * unit));
    painter.drawLine(barStart, barStart + QPointF(bar, 0));
    painter.drawLine(barStart + QPointF(0, -5 * unit), barStart + QPointF(0, 4 * unit));
    painter.drawLine(barStart + QPointF(bar, -5 * unit), barStart + QPointF(bar, 4 * unit));
    painter.setFont(barFont);
    painter.drawText(QRectF(barStart.x(), barStart.y() - 6 * unit - barMetrics.height(), bar + 100 * unit,
                            barMetrics.height()),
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
