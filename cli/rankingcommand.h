// The result sheet of a club race on the command line:
//
//   pelvaro --classement FICHIER.csv [--tous] [--premiers]
//
// reads the race file (store/racefile.h) and prints the ranking in the
// program's CSV dialect, without a byte-order mark, header
// "Place;Numéro;Amateur;Bague;Désignation;Distance (m);Constat;Neutralisé;
// Temps de vol;Vitesse (m/min);Coefficient;Prix": the prized pigeons, best
// first; with --tous every pigeon ranked; with --premiers the ranking of the
// first designated (its prized pigeons, or all of them with --tous too).
// A refused race prints its refusals on standard error, each naming its line
// and field, and nothing on standard output (exit 1). Dates outside French
// summer time get the velocity command's remark. See cliapi.h for the exit
// statuses.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

// Adds --classement FICHIER, --tous and --premiers, with French descriptions.
void addRankingOptions(QCommandLineParser &parser);

// The parsed options ask for a ranking (any of the three options).
bool isRankingCommand(const QCommandLineParser &parser);
int runRankingCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
