// The cap de vol (see bearing.h).
#include "bearing.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace geo {

// Builds the release point's position the way the official distance does: the DDMMSS latitude
// becomes decimal degrees, and the longitude comes from the east and west values through
// pointLongitude.
GeoPosition releasePointPosition(double lat, double est, double ouest)
{
    GeoPosition p;
    p.lat = calculation::dmsToDegrees(lat);
    p.lon = raceday::pointLongitude(est, ouest);
    return p;
}

GeoPosition loftPosition(const raceday::Loft &loft)
{
    GeoPosition p;
    p.lat = calculation::dmsToDegrees(loft.lat);
    p.lon = raceday::loftLongitude(loft);
    return p;
}

std::optional<double> flightAzimuth(GeoPosition from, GeoPosition to)
{
    if (!std::isfinite(from.lat) || !std::isfinite(from.lon) || !std::isfinite(to.lat)
        || !std::isfinite(to.lon))
        return std::nullopt;
    if (std::fabs(from.lat) > 90 || std::fabs(to.lat) > 90)
        return std::nullopt;
    // Equal latitudes with longitudes a whole number of turns apart (for example -180 and 180) are
    // one place, which has no direction.
    if (from.lat == to.lat && std::remainder(from.lon - to.lon, 360.0) == 0)
        return std::nullopt;
    double azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.lat, from.lon, to.lat, to.lon, azi1, azi2);
    if (!std::isfinite(azi1))
        return std::nullopt;
    // GeographicLib gives (-180, 180]; the compass reads from 0 to 360.
    if (azi1 < 0)
        azi1 += 360;
    // A tiny negative azimuth such as -1e-15 plus 360 rounds to exactly 360 in doubles, so it is
    // folded back to 0.
    if (azi1 >= 360)
        azi1 -= 360;
    return azi1;
}

int azimuthTenths(double degrees)
{
    // For example, 56.84 gives 568.4, which rounds to 568, and 359.96 gives 3600, which becomes 0.
    const long tenths = std::lround(degrees * 10);
    // 359.95 and above rounds to 360.0, which the compass calls 0.0.
    return tenths >= 3600 || tenths < 0 ? 0 : int(tenths);
}

std::optional<int> capDeVol(const raceday::Loft &loft, double lat, double est, double ouest)
{
    // The geodesic runs from the release point to the loft, so the azimuth is the heading taken at
    // release.
    const std::optional<double> azimuth = flightAzimuth(releasePointPosition(lat, est, ouest),
                                                        loftPosition(loft));
    if (!azimuth)
        return std::nullopt;
    return azimuthTenths(*azimuth);
}

} // namespace geo
