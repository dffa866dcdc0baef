// Exchanging release points from the command line:
//   pelvaro --exporter FICHIER                       (.csv, .gpx or .kml)
//   pelvaro --importer FICHIER [--appliquer] [--couper]   (.csv or .gpx)
// Without --appliquer the import prints its plan (one line per point, then
// the counts) and changes nothing; with it, the plan is applied to the
// release-point file through its atomic rewrite, under its lock.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addExchangeOptions(QCommandLineParser &parser);
bool isExchangeCommand(const QCommandLineParser &parser);
int runExchangeCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
