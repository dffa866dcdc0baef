// The map on the command line:
//   --carte FICHIER.png|pdf|svg [--largeur PIXELS]   the map of every release
//       point around the loft, as the map window's "Tout voir" (PNG and SVG
//       200 to 10,000 pixels wide, 1,600 by default; PDF one A4 landscape page)
//   --carte FICHIER --concours NOM [--largeur PIXELS]   the map of the race
//       NOM of the club beside the release-point file (its name in any case):
//       its release point, every member's loft with its flight line, number
//       and official distance; the lofts the check lists are named on
//       standard error. An unknown race or no club file: exit 1.
//   --controle   the release points at sea, with impossible coordinates or
//       beyond the map, as CSV on standard output (exit 0 whether or not any
//       is listed)
// The drawing runs on Qt's offscreen platform, whatever the display.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addMapOptions(QCommandLineParser &parser);
bool isMapCommand(const QCommandLineParser &parser);
int runMapCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
