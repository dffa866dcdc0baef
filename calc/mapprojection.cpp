// The map around the loft (see mapprojection.h).
#include "mapprojection.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

namespace geo {

// Holds only a projection built on the WGS-84 geodesic; the centre is passed on each call to
// Forward and Reverse, so nothing in it depends on the loft.
struct LoftProjection::Impl {
    GeographicLib::AzimuthalEquidistant projection{GeographicLib::Geodesic::WGS84()};
};

LoftProjection::LoftProjection(GeoPosition loft)
    : m_loft(loft)
    , m_impl(std::make_unique<Impl>())
{
}

LoftProjection::~LoftProjection() = default;

// A copy builds its own projection, which needs nothing from the other object; only the loft is
// copied.
LoftProjection::LoftProjection(const LoftProjection &other)
    : m_loft(other.m_loft)
    , m_impl(std::make_unique<Impl>())
{
}

// Assignment keeps this object's projection, which carries no loft, so the loft is all that
// changes.
LoftProjection &LoftProjection::operator=(const LoftProjection &other)
{
    m_loft = other.m_loft;
    return *this;
}

MapPoint LoftProjection::forward(GeoPosition position) const
{
    MapPoint p;
    double azimuth = 0, scale = 0;
    m_impl->projection.Forward(m_loft.lat, m_loft.lon, position.lat, position.lon, p.x, p.y, azimuth, scale);
    return p;
}

GeoPosition LoftProjection::reverse(MapPoint point) const
{
    GeoPosition p;
    double azimuth = 0, scale = 0;
    m_impl->projection.Reverse(m_loft.lat, m_loft.lon, point.x, point.y, p.lat, p.lon, azimuth, scale);
    return p;
}

double geodesicDistance(GeoPosition a, GeoPosition b)
{
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12);
    return s12;
}

} // namespace geo
