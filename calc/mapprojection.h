// The map around the loft: the azimuthal equidistant projection centred on
// the loft, on the WGS-84 ellipsoid (GeographicLib's AzimuthalEquidistant).
//
// On this projection every straight line through the loft is the geodesic
// from the loft, and the distance of a point from the loft on the map is its
// geodesic distance from the loft: the circles around the loft are true
// distances, and a flight line is drawn straight.
//
// Units: positions in decimal degrees (GeoPosition, north and east
// positive); map coordinates in metres, x towards the east of the loft and
// y towards its north (y grows upwards, unlike a screen).
//
// Plain C++: no Qt.
#pragma once

#include "bearing.h"

#include <memory>

namespace geo {

// A point of the map, in metres from the loft.
struct MapPoint {
    double x = 0; // metres, east of the loft
    double y = 0; // metres, north of the loft
};

// The radius of the map around the loft: 3,000 km, in metres.
inline constexpr double kMapRadiusMetres = 3'000'000.0;

class LoftProjection {
public:
    explicit LoftProjection(GeoPosition loft);
    ~LoftProjection();
    LoftProjection(const LoftProjection &other);
    LoftProjection &operator=(const LoftProjection &other);

    GeoPosition loft() const { return m_loft; }

    // The map point of a position. Its distance from (0, 0) is the geodesic
    // distance from the loft in metres; its direction from (0, 0) is the
    // azimuth of that geodesic at the loft (clockwise from north).
    MapPoint forward(GeoPosition position) const;
    // The position of a map point (the inverse of forward within the map).
    GeoPosition reverse(MapPoint point) const;

private:
    GeoPosition m_loft;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The geodesic distance between two positions on WGS-84, in metres.
double geodesicDistance(GeoPosition a, GeoPosition b);

} // namespace geo
