// The check of a release point against the land (see coastcheck.h).
#include "coastcheck.h"

#include "mapprojection.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace geo {

namespace {

constexpr double kSphereRadius = 6'371'008.8; // metres, the mean radius
constexpr double kDegree = std::numbers::pi / 180.0;
// Bands of latitude for the land test.
constexpr double kBandDegrees = 0.1;
constexpr int kBands = int(180.0 / kBandDegrees) + 1;
// Edges in a leaf of the tree.
constexpr int kLeafSize = 8;

using Vec3 = std::array<double, 3>;

Vec3 onSphere(GeoPosition p)
{
    const double lat = p.lat * kDegree, lon = p.lon * kDegree;
    return {kSphereRadius * std::cos(lat) * std::cos(lon), kSphereRadius * std::cos(lat) * std::sin(lon),
            kSphereRadius * std::sin(lat)};
}

double dot(const Vec3 &a, const Vec3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Squared distance from q to the straight segment ab.
double segmentDistance2(const Vec3 &q, const Vec3 &a, const Vec3 &b)
{
    const Vec3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Vec3 aq{q[0] - a[0], q[1] - a[1], q[2] - a[2]};
    const double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(aq, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const Vec3 d{aq[0] - t * ab[0], aq[1] - t * ab[1], aq[2] - t * ab[2]};
    return dot(d, d);
}

// Chord length on the sphere for a distance along it, and back.
double chordOfArc(double arc)
{
    return 2 * kSphereRadius * std::sin(std::min(arc / (2 * kSphereRadius), std::numbers::pi / 2));
}
double arcOfChord(double chord)
{
    return 2 * kSphereRadius * std::asin(std::min(chord / (2 * kSphereRadius), 1.0));
}

struct Edge {
    GeoPosition a, b;
    Vec3 va, vb;
};

struct Node {
    Vec3 lo, hi;
    int first = 0, count = 0; // a leaf: its edges; otherwise count == 0
    int left = -1, right = -1;
};

// Squared distance from q to a box (0 inside).
double boxDistance2(const Vec3 &q, const Node &n)
{
    double d2 = 0;
    for (size_t k = 0; k < 3; ++k) {
        double d = 0;
        if (q[k] < n.lo[k])
            d = n.lo[k] - q[k];
        else if (q[k] > n.hi[k])
            d = q[k] - n.hi[k];
        d2 += d * d;
    }
    return d2;
}

bool isMeridianCut(GeoPosition a, GeoPosition b)
{
    return a.lon == b.lon && std::fabs(a.lon) >= 179.9999;
}

// The latitude where the edge from a to b, whose longitudes lie more than
// 180° apart, crosses the 180th meridian (by the short way round).
double crossingLatitude(GeoPosition a, GeoPosition b)
{
    const double toA = 180.0 - std::fabs(a.lon), toB = 180.0 - std::fabs(b.lon);
    return toA + toB > 0 ? a.lat + (b.lat - a.lat) * toA / (toA + toB) : a.lat;
}

int bandOf(double lat)
{
    const double band = std::floor((lat + 90.0) / kBandDegrees);
    return band >= 0 && band < kBands ? int(band) : band >= kBands ? kBands - 1 : 0;
}

} // namespace

struct CoastIndex::Impl {
    std::vector<Edge> edges; // the coast edges, ring by ring
    std::vector<Node> nodes; // the leaves, then the levels above them
    // The land test: for each band of latitude, the ring edges across it.
    std::vector<std::vector<std::pair<GeoPosition, GeoPosition>>> bands;

    int root = -1;

    void addToBands(GeoPosition a, GeoPosition b)
    {
        if (a.lat == b.lat)
            return;
        const int lo = bandOf(std::min(a.lat, b.lat)), hi = bandOf(std::max(a.lat, b.lat));
        for (int band = lo; band <= hi; ++band)
            bands[size_t(band)].emplace_back(a, b);
    }

    static Node boxOf(const Edge *first, int count)
    {
        Node node;
        node.lo = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
        node.hi = {-node.lo[0], -node.lo[1], -node.lo[2]};
        for (int i = 0; i < count; ++i) {
            for (const Vec3 &v : {first[i].va, first[i].vb}) {
                for (size_t k = 0; k < 3; ++k) {
                    node.lo[k] = std::min(node.lo[k], v[k]);
                    node.hi[k] = std::max(node.hi[k], v[k]);
                }
            }
        }
        return node;
    }

    // The tree, bottom up: the leaves are runs of consecutive edges of a
    // ring (close together already), put in the order of a Morton code of
    // their middles; each level then joins neighbours two by two.
    void build(const std::vector<std::pair<int, int>> &runs)
    {
        std::vector<std::pair<std::uint64_t, int>> leaves;
        leaves.reserve(runs.size());
        for (const auto &[first, count] : runs) {
            Node node = boxOf(edges.data() + first, count);
            node.first = first;
            node.count = count;
            std::uint64_t code = 0;
            for (size_t k = 0; k < 3; ++k) {
                const double middle = (node.lo[k] + node.hi[k]) / 2;
                const auto cell = std::uint64_t(
                    std::clamp((middle / kSphereRadius + 1) / 2 * 2097151.0, 0.0, 2097151.0));
                for (int bit = 0; bit < 21; ++bit)
                    code |= ((cell >> bit) & 1u) << (3 * bit + int(k));
            }
            leaves.emplace_back(code, int(nodes.size()));
            nodes.push_back(node);
        }
        std::sort(leaves.begin(), leaves.end());
        std::vector<int> level;
        level.reserve(leaves.size());
        for (const auto &leaf : leaves)
            level.push_back(leaf.second);
        while (level.size() > 1) {
            std::vector<int> up;
            up.reserve(level.size() / 2 + 1);
            for (size_t i = 0; i + 1 < level.size(); i += 2) {
                const Node &a = nodes[size_t(level[i])], &b = nodes[size_t(level[i + 1])];
                Node parent;
                for (size_t k = 0; k < 3; ++k) {
                    parent.lo[k] = std::min(a.lo[k], b.lo[k]);
                    parent.hi[k] = std::max(a.hi[k], b.hi[k]);
                }
                parent.left = level[i];
                parent.right = level[i + 1];
                up.push_back(int(nodes.size()));
                nodes.push_back(parent);
            }
            if (level.size() % 2)
                up.push_back(level.back());
            level = std::move(up);
        }
        root = level.empty() ? -1 : level.front();
    }

    // Calls visit(edge) for every edge whose box lies within `bound2`
    // (squared chord); visit may lower the bound.
    template <typename Visit>
    void within(const Vec3 &q, double &bound2, Visit visit) const
    {
        if (root < 0)
            return;
        std::vector<int> stack{root};
        while (!stack.empty()) {
            const Node &n = nodes[size_t(stack.back())];
            stack.pop_back();
            if (boxDistance2(q, n) > bound2)
                continue;
            if (n.count > 0) {
                for (int i = n.first; i < n.first + n.count; ++i)
                    visit(edges[size_t(i)], bound2);
                continue;
            }
            // The nearer child last, so that it is searched first.
            const double dl = boxDistance2(q, nodes[size_t(n.left)]);
            const double dr = boxDistance2(q, nodes[size_t(n.right)]);
            if (dl < dr) {
                stack.push_back(n.right);
                stack.push_back(n.left);
            } else {
                stack.push_back(n.left);
                stack.push_back(n.right);
            }
        }
    }
};

CoastIndex::CoastIndex(const std::vector<GeoRing> &rings)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->bands.resize(kBands);
    size_t total = 0;
    for (const GeoRing &ring : rings)
        total += ring.size();
    m_impl->edges.reserve(total);
    std::vector<std::pair<int, int>> runs;
    runs.reserve(total / kLeafSize + rings.size());
    for (const GeoRing &ring : rings) {
        int runStart = int(m_impl->edges.size());
        // The ring's edges for the land test, cut where they cross the 180th
        // meridian; where they do, the ring is closed along the meridian at
        // +180° (see crossingEdges).
        std::vector<double> crossings;
        double latitudes = 0;
        for (size_t i = 1; i < ring.size(); ++i) {
            const GeoPosition a = ring[i - 1], b = ring[i];
            latitudes += a.lat;
            if (std::fabs(b.lon - a.lon) > 180.0) {
                const double across = crossingLatitude(a, b);
                crossings.push_back(across);
                const GeoPosition aSide{across, a.lon > 0 ? 180.0 : -180.0};
                const GeoPosition bSide{across, b.lon > 0 ? 180.0 : -180.0};
                m_impl->addToBands(a, aSide);
                m_impl->addToBands(bSide, b);
            } else {
                m_impl->addToBands(a, b);
            }
            if (!isMeridianCut(a, b))
                m_impl->edges.push_back({a, b, onSphere(a), onSphere(b)});
            const int end = int(m_impl->edges.size());
            if (end - runStart == kLeafSize || (i + 1 == ring.size() && end > runStart)) {
                runs.emplace_back(runStart, end - runStart);
                runStart = end;
            }
        }
        // The ring is closed along the meridian at +180° between its
        // crossings taken two by two, from the south. A ring that crosses an
        // odd number of times goes round a pole (Antarctica round the south
        // one): the meridian from that pole to its nearest crossing closes it.
        std::sort(crossings.begin(), crossings.end());
        size_t first = 0;
        if (crossings.size() % 2 == 1 && latitudes < 0) {
            m_impl->addToBands(GeoPosition{-90.0, 180.0}, GeoPosition{crossings.front(), 180.0});
            first = 1;
        }
        for (size_t k = first; k < crossings.size(); k += 2) {
            const double to = k + 1 < crossings.size() ? crossings[k + 1] : 90.0;
            m_impl->addToBands(GeoPosition{crossings[k], 180.0}, GeoPosition{to, 180.0});
        }
    }
    m_impl->build(runs);
}

CoastIndex::~CoastIndex() = default;

std::size_t CoastIndex::edgeCount() const
{
    return m_impl->edges.size();
}

bool CoastIndex::isOnLand(GeoPosition p) const
{
    // 180° E is 180° W: the meridian's closing edges stand east of it.
    if (p.lon >= 180.0)
        p.lon = -180.0;
    bool inside = false;
    for (const auto &[a, b] : m_impl->bands[size_t(bandOf(p.lat))]) {
        if ((a.lat > p.lat) == (b.lat > p.lat))
            continue;
        const double lon = a.lon + (p.lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat);
        if (lon > p.lon)
            inside = !inside;
    }
    return inside;
}

double CoastIndex::coastDistance(GeoPosition p) const
{
    if (m_impl->edges.empty())
        return std::numeric_limits<double>::infinity();
    const Vec3 q = onSphere(p);

    // The nearest edge on the sphere.
    double best2 = std::numeric_limits<double>::infinity();
    m_impl->within(q, best2, [&q](const Edge &e, double &bound2) {
        bound2 = std::min(bound2, segmentDistance2(q, e.va, e.vb));
    });

    // Every edge that may be the nearest on the ellipsoid, measured exactly.
    double reach = chordOfArc(arcOfChord(std::sqrt(best2)) * 1.01 + 1000.0);
    double reach2 = reach * reach;
    const GeographicLib::AzimuthalEquidistant around(GeographicLib::Geodesic::WGS84());
    double best = std::numeric_limits<double>::infinity();
    m_impl->within(q, reach2, [&](const Edge &e, double &) {
        if (segmentDistance2(q, e.va, e.vb) > reach2)
            return;
        double ax = 0, ay = 0, bx = 0, by = 0, azi = 0, scale = 0;
        around.Forward(p.lat, p.lon, e.a.lat, e.a.lon, ax, ay, azi, scale);
        around.Forward(p.lat, p.lon, e.b.lat, e.b.lon, bx, by, azi, scale);
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    });
    return best;
}

PlaceCheck checkPlace(const CoastIndex &coast, GeoPosition loft, GeoPosition place)
{
    PlaceCheck check;
    check.loftMetres = geodesicDistance(loft, place);
    if (check.loftMetres > kMapRadiusMetres) {
        check.verdict = PlaceVerdict::OffMap;
        return check;
    }
    if (coast.isOnLand(place))
        return check;
    const double toCoast = coast.coastDistance(place);
    if (toCoast > kSeaMarginMetres) {
        check.verdict = PlaceVerdict::AtSea;
        check.coastMetres = toCoast;
    }
    return check;
}

} // namespace geo
