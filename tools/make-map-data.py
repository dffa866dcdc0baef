#!/usr/bin/env python3
"""Makes resources/map.bin, the map data the program embeds.

The source is Natural Earth 4.1.0 (public domain) as published in the npm
package world-atlas 2.0.2 (ISC licence, Copyright 2013-2019 Michael Bostock).
The package is fetched once with `npm pack`, checked against its pinned
sha512, and two of its TopoJSON files are converted:

  countries-50m.json  the coasts and the borders between countries, drawn
                      on the map's wider views;
  land-10m.json       the land's outlines: the check of points at sea uses
                      them, and the map fills the land with them and draws
                      them as its coasts on its closer views, so that the map
                      shows every island the check knows.

The land's rings are kept as Natural Earth gives them: some cross the 180th
meridian without being cut there (Eurasia's at 65.07 and 68.98 N, Wrangel
Island's), Antarctica's goes round the south pole; the program's land test
closes such rings along the meridian itself.

Usage: tools/make-map-data.py [--paquet world-atlas-2.0.2.tgz] [--sortie FILE]
Without --paquet the package is fetched with `npm pack` into a temporary
folder. The converted file is committed: building needs neither npm nor a
network. Python 3 standard library only.

The format (every integer little-endian):

  header   8 bytes   "PVMAP\\0\\0\\1"
           u32       number of sections
  section  u8        kind: 1 coast lines, 2 border lines (both drawn; from the
                     1:50m countries), 3 land rings (closed outlines of the
                     1:10m land: first point = last point; the check's land,
                     also filled and drawn)
           4 x f64   scale x, scale y, translate x, translate y: a position's
                     longitude = x * scale x + translate x and latitude =
                     y * scale y + translate y, in degrees (TopoJSON's own
                     quantisation)
           varuint   number of lines in the section
  line     varuint   number of points (2 or more)
           for every point: zigzag varint dx, then zigzag varint dy, the
           change of the quantised x and y from the previous point of the
           line (from 0, 0 for the first point)

A varuint is LEB128: seven bits a byte, lowest first, high bit set on every
byte but the last. A zigzag varint is the varuint of (n << 1) ^ (n >> 63):
0, -1, 1, -2, 2 ... are 0, 1, 2, 3, 4 ...

TopoJSON's arcs are quantised and delta-encoded: an arc's first position is
absolute, every next one the change from the one before; a line here keeps
those integers. A polygon's ring lists arc indices; index ~i is arc i
reversed; consecutive arcs share their end point, which is kept once.
"""

import argparse
import base64
import hashlib
import io
import json
import os
import struct
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "world-atlas@2.0.2"
TARBALL = "world-atlas-2.0.2.tgz"
# npm view world-atlas@2.0.2 dist.integrity
INTEGRITY = "sha512-IXfV0qwlKXpckz1FhwXVwKRjiIhOnWttOskm5CtxMsjgE/MXAYRHWJqgXOpM8IkcPBoXnyTU5lFHcYa5ChG0LQ=="

MAGIC = b"PVMAP\x00\x00\x01"
COAST, BORDER, LAND = 1, 2, 3


def fetch(folder):
    subprocess.run(["npm", "pack", PACKAGE, "--pack-destination", folder], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(folder, TARBALL)


def check(data):
    algorithm, digest = INTEGRITY.split("-", 1)
    if base64.b64encode(hashlib.new(algorithm, data).digest()).decode() != digest:
        sys.exit("make-map-data: the package does not match its pinned sha512")


def member(tar, name):
    return json.load(tar.extractfile("package/" + name))


def decoded_arcs(topology):
    """Every arc as a list of absolute quantised (x, y)."""
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return arcs[index] if index >= 0 else list(reversed(arcs[~index]))


def ring_points(arcs, ring):
    points = []
    for index in ring:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    return points


def polygons(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    return []


def arc_indices(geometries):
    used = set()
    for geometry in geometries:
        for polygon in polygons(geometry):
            for ring in polygon:
                for index in ring:
                    used.add(index if index >= 0 else ~index)
    return used


def varuint(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(n):
    return varuint((n << 1) ^ (n >> 63))


def section(kind, transform, lines):
    out = io.BytesIO()
    out.write(struct.pack("<B4d", kind, *transform["scale"], *transform["translate"]))
    lines = [line for line in lines if len(line) >= 2]
    out.write(varuint(len(lines)))
    for line in lines:
        out.write(varuint(len(line)))
        px = py = 0
        for x, y in line:
            out.write(zigzag(x - px))
            out.write(zigzag(y - py))
            px, py = x, y
    return out.getvalue()


def convert(tarball_bytes):
    with tarfile.open(fileobj=io.BytesIO(tarball_bytes), mode="r:gz") as tar:
        countries = member(tar, "countries-50m.json")
        land = member(tar, "land-10m.json")

    # Coasts: the arcs of the merged land; borders: the countries' other arcs.
    arcs = decoded_arcs(countries)
    coast = arc_indices(countries["objects"]["land"]["geometries"])
    border = arc_indices(countries["objects"]["countries"]["geometries"]) - coast
    sections = [
        section(COAST, countries["transform"], [arcs[i] for i in sorted(coast)]),
        section(BORDER, countries["transform"], [arcs[i] for i in sorted(border)]),
    ]

    land_arcs = decoded_arcs(land)
    rings = []
    for geometry in land["objects"]["land"]["geometries"]:
        for polygon in polygons(geometry):
            for ring in polygon:
                rings.append(ring_points(land_arcs, ring))
    sections.append(section(LAND, land["transform"], rings))
    return MAGIC + struct.pack("<I", len(sections)) + b"".join(sections)


def main():
    parser = argparse.ArgumentParser(description="Makes the program's map data from world-atlas.")
    parser.add_argument("--paquet", help="the package " + TARBALL + " already fetched")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--sortie", default=os.path.join(here, "..", "resources", "map.bin"))
    args = parser.parse_args()

    if args.paquet:
        with open(args.paquet, "rb") as f:
            data = f.read()
    else:
        with tempfile.TemporaryDirectory() as folder:
            with open(fetch(folder), "rb") as f:
                data = f.read()
    check(data)
    out = convert(data)
    with open(args.sortie, "wb") as f:
        f.write(out)
    print("%s: %d bytes" % (os.path.normpath(args.sortie), len(out)))


if __name__ == "__main__":
    main()
