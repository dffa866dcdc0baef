// The season of the club on the command line, from club.sqlite (read only):
//
//   pelvaro --saison AAAA [--championnat designes|points|as]
//           [--categorie C|toutes] [--meilleurs K]
//   pelvaro --pigeon BAGUE [--saison AAAA]
//   pelvaro --amateur NUMERO [--saison AAAA]
//
// Each race of the season is ranked as --classement --tous ranks it
// (race::basketingEntries, race::computeResult); the championships and records are
// calc/season.h's. Output in the program's CSV dialect, decimal comma:
//   designes: Place;Numéro;Amateur;Prix;Coefficients
//   points:   Place;Numéro;Amateur;Prix;Points
//   as:       Place;Numéro;Amateur;Bague;Prix;Coefficients
//   --pigeon, --amateur: Concours;Date;Catégorie;Numéro;Désignation;Place;
//             Engagés;Coefficient;Prix;Vitesse (m/min)
// A season without races prints the header alone and says so on standard
// error (exit 0). An unknown ring or member, a race that cannot be ranked,
// a club file refused: exit 1. See cliapi.h for the exit statuses.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addSeasonOptions(QCommandLineParser &parser);
bool isSeasonCommand(const QCommandLineParser &parser);
// Every option and value, no file touched.
int checkSeasonCommand(const QCommandLineParser &parser, Streams streams);
int runSeasonCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
