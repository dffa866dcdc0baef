// The map's data: the coasts and borders drawn around the loft (1:50m) and
// the land's outlines that the check of release points uses (1:10m; the map
// fills the land with them and draws them as its closer coasts), from
// Natural Earth, embedded in the program in the project's own compact format
// (made by tools/make-map-data.py, where the format is written down).
//
// QtCore only.
#pragma once

#include "coastcheck.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct MapData {
    std::vector<geo::GeoRing> coasts;  // open lines, drawn on the wider views
    std::vector<geo::GeoRing> borders; // open lines between countries, drawn
    std::vector<geo::GeoRing> land;    // closed rings (first = last): the check, the fill, the closer coasts
};

struct MapDataReading {
    bool ok = false;
    QString error; // French reason when !ok
    MapData data;
};

// Decodes the bytes of the format. Refused, with a reason: a wrong header, a
// section of unknown kind, a line of fewer than two points, a number that
// runs past the end, a non-finite or out-of-range position, bytes left over.
MapDataReading decodeMapData(const QByteArray &bytes);

// The embedded map, decoded on first use (empty if the embedded data were
// ever refused, which the tests rule out).
const MapData &worldMap();
// The coast index over the embedded land, built on first use.
const geo::CoastIndex &worldCoast();
