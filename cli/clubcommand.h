// The club's database on the command line:
//   pelvaro --concours-importer FICHIER.csv      adds the race of a race file (and its new members)
//   pelvaro --concours-exporter NOM FICHIER.csv  writes the race NOM back as a race file
//   pelvaro --concours-liste                     prints the races, as CSV
// The database is the club.sqlite beside the release-point file of the run.
// A race file that is refused, a race name that exists already, a database
// file that is refused or busy: exit 1, the reason on standard error,
// nothing changed.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addClubOptions(QCommandLineParser &parser);
bool isClubCommand(const QCommandLineParser &parser);
int runClubCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
