// The map as a file or a page: "Tout voir" under a title line that names the
// loft (the race and its release point on a race's map), as PNG, PDF (one A4
// landscape page) or SVG bytes to be saved with checkedSave, or on any paint
// device (the printer).
//
// Qt GUI, no widgets.
#pragma once

#include "mapscene.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QPaintDevice;

enum class MapFormat { Png, Pdf, Svg };

// The format a file name asks for by its extension (.png, .pdf, .svg, any
// case); none for another one.
std::optional<MapFormat> mapFormatOf(const QString &path);

// The width of a PNG or SVG map, in pixels.
inline constexpr int kMapMinWidth = 200;
inline constexpr int kMapMaxWidth = 10'000;
inline constexpr int kMapDefaultWidth = 1'600;
// The size of a PNG or SVG map of that width: the proportions of an A4
// landscape page (height = width x 210 / 297, rounded).
QSize mapImageSize(int width);

// A part of the map as a window shows it: the view and the size of the
// drawing it belongs to. A sheet drawn from it shows the same middle and
// the same width of land.
struct SeenPart {
    MapView view;
    QSizeF size;
};

// The whole sheet (title and map) on a device, `scale` device units to a
// pixel of 96 dots per inch: the part seen, or "Tout voir" without one. An
// empty string or a French reason.
QString paintMapSheet(QPaintDevice &device, const MapScene &scene, double scale,
                      const std::optional<SeenPart> &seen = std::nullopt);

// The bytes of the file; empty with a French reason on failure.
QByteArray mapPng(const MapScene &scene, int width, QString *error,
                  const std::optional<SeenPart> &seen = std::nullopt);
QByteArray mapPdf(const MapScene &scene, QString *error, const std::optional<SeenPart> &seen = std::nullopt);
QByteArray mapSvg(const MapScene &scene, int width, QString *error,
                  const std::optional<SeenPart> &seen = std::nullopt);
QByteArray mapFile(MapFormat format, const MapScene &scene, int width, QString *error);

// The sheet's title: "Carte des lieux de lâcher du colombier 50:30:00,00 N, 03:05:00,00 E".
QString mapTitle(const raceday::Loft &loft);
// The title of the scene's sheet: as above, or for a race's map "Concours
// « Orléans vitesse » : lâcher à ORLEANS, 47:54:00,00 N, 01:54:00,00 E".
QString mapTitle(const MapScene &scene);
