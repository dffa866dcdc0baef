// The "cap de vol": the direction of the line of flight at the release point
// towards the loft, in degrees clockwise from true north, on the WGS-84
// ellipsoid (GeographicLib's geodesic, accurate to a few nanometres).
//
// The positions are those the official distance uses (see officialDistance
// in racetimes.h): DDMMSS numbers turned into decimal degrees by
// dmsToDegrees; the longitudes are those pointLongitude and loftLongitude
// take.
//
// Plain C++: no Qt.
#pragma once

#include "racetimes.h"

#include <optional>

namespace geo {

// A position in decimal degrees, north and east positive.
struct GeoPosition {
    double lat = 0;
    double lon = 0;
};

// The release point's position as the distance uses it.
GeoPosition releasePointPosition(double lat, double est, double ouest);
// The loft's position as the distance uses it.
GeoPosition loftPosition(const raceday::Loft &loft);

// The azimuth of the geodesic from `from` to `to`, at `from`, in degrees from
// 0 (inclusive) to 360 (exclusive), clockwise from north. None when the two
// positions coincide (no direction), when a latitude lies beyond the poles or
// when a coordinate is not finite.
std::optional<double> flightAzimuth(GeoPosition from, GeoPosition to);

// The azimuth rounded to the nearest tenth of a degree, as a whole number of
// tenths from 0 to 3599: 56.84 -> 568; 359.95 and above -> 0 (north).
int azimuthTenths(double degrees);

// The cap de vol from a release point (DDMMSS latitude, east and west
// longitude) to the loft, in tenths of a degree; none as for flightAzimuth.
std::optional<int> capDeVol(const raceday::Loft &loft, double lat, double est, double ouest);

} // namespace geo
