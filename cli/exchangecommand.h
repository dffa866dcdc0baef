// Exchanging release points from the command line:
//   pelvaro --exporter FICHIER                       (.csv, .gpx or .kml)
//   pelvaro --importer FICHIER [--appliquer] [--couper]   (.csv or .gpx)
// Without --appliquer the import prints its plan (one line per point, then
// the counts) and changes nothing; with it, the plan is applied to the
// release-point file through its one writer, under the editor's lock: every
// point the plan leaves alone keeps its bytes.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addExchangeOptions(QCommandLineParser &parser);
bool isExchangeCommand(const QCommandLineParser &parser);
// Checks every option of the exchange, touching no file: kOk, or kBadUse
// after a French message on standard error. The run checks them again.
int checkExchangeCommand(const QCommandLineParser &parser, Streams streams);
int runExchangeCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
