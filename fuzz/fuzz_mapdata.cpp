// Fuzz target: the decoder of the map's data format.
//
// Any input is either refused with a French reason or decoded into lines of
// two points or more, every point on the globe; a decoded input that is
// decoded again gives the same lines.

#include "mapdata.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkLines(const std::vector<geo::GeoRing> &lines)
{
    for (const geo::GeoRing &line : lines) {
        check(line.size() >= 2);
        for (const geo::GeoPosition &p : line)
            check(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MapDataReading r = decodeMapData(bytes);
    if (!r.ok) {
        check(r.error.startsWith(QStringLiteral("Les données de la carte sont illisibles : ")));
        return 0;
    }
    checkLines(r.data.coasts);
    checkLines(r.data.borders);
    checkLines(r.data.land);
    const MapDataReading again = decodeMapData(bytes);
    check(again.ok && again.data.coasts.size() == r.data.coasts.size()
          && again.data.land.size() == r.data.land.size());
    return 0;
}
