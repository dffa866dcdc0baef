// The check of a release point against the land: a point more than 10 km
// from the nearest coast and outside the land lies "en mer"; a point more
// than 3,000 km from the loft lies beyond the map.
//
// The land is given as closed rings of positions (first = last), the land's
// outlines; a position is on land when a ray from it towards the east crosses
// the rings an odd number of times (holes, such as lakes, are rings too). The
// coast is every edge of those rings but the straight cuts that close a ring
// along the 180th meridian.
//
// The distance to the coast is geodesic on WGS-84, in metres. It is found in
// two steps: a tree of boxes around the coast edges, on a sphere of the mean
// radius 6,371,008.8 m, picks the edges that may be nearest (every edge
// within 1 % + 1 km of the nearest on the sphere, which covers the
// ellipsoid's difference); then each of those is measured exactly on the
// azimuthal equidistant projection centred on the point, where every
// distance from the point is its geodesic distance. An edge is a few
// kilometres long at most, so its image there is straight to a metre or so.
//
// Plain C++: no Qt.
#pragma once

#include "bearing.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace geo {

using GeoRing = std::vector<GeoPosition>;

class CoastIndex {
public:
    // `rings`: the land's outlines, in decimal degrees.
    explicit CoastIndex(const std::vector<GeoRing> &rings);
    ~CoastIndex();
    CoastIndex(const CoastIndex &) = delete;
    CoastIndex &operator=(const CoastIndex &) = delete;

    // Whether the position lies inside the land (an odd number of crossings).
    bool isOnLand(GeoPosition position) const;
    // The geodesic distance from the position to the nearest coast edge, in
    // metres; infinity when there is no coast at all.
    double coastDistance(GeoPosition position) const;
    // The number of coast edges indexed.
    std::size_t edgeCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A point further than this from every coast, and outside the land, is at
// sea: 10 km, in metres.
inline constexpr double kSeaMarginMetres = 10'000.0;

enum class PlaceVerdict {
    Fine,   // on the map, on land or within 10 km of a coast
    AtSea,  // on the map, outside the land and more than 10 km from a coast
    OffMap, // more than 3,000 km from the loft (kMapRadiusMetres)
};

struct PlaceCheck {
    PlaceVerdict verdict = PlaceVerdict::Fine;
    double loftMetres = 0;  // geodesic distance from the loft
    double coastMetres = 0; // distance to the coast, when AtSea
};

// Checks a release point's position (decimal degrees) against the land and
// the loft's map.
PlaceCheck checkPlace(const CoastIndex &coast, GeoPosition loft, GeoPosition place);

} // namespace geo
