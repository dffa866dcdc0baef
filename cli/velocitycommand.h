// The race velocity and the arrival forecast on the command line:
//
//   pelvaro --vitesse --lieu NOM --lacher "JJ/MM/AAAA HH:MM:SS"
//           --constat "JJ/MM/AAAA HH:MM:SS" [--neutralisation REGLE]
//   pelvaro --previsions --lieu NOM --lacher "JJ/MM/AAAA HH:MM:SS"
//           [--vitesses 800-1800/50] [--neutralisation REGLE]
//
// REGLE is colombier (the default), paris, aucune or HH:MM-HH:MM. Times are
// the program's summer time, UT + 2 h. The point is found in the release-point
// file by its name, blanks at both ends and capitals aside; a name that is
// not there, or is there more than once, fails the run (status 1). The velocity
// prints five lines; the forecast prints CSV (header "Vitesse (m/min);Arrivée",
// no byte-order mark). See cliapi.h for the exit statuses.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

// Adds the options of both commands (--vitesse, --previsions, --lieu,
// --lacher, --constat, --neutralisation, --vitesses), with French
// descriptions. Call it once: the two commands share their options.
void addVelocityOptions(QCommandLineParser &parser);

// The parsed options ask for the velocity (--vitesse).
bool isVelocityCommand(const QCommandLineParser &parser);
// Checks every option of the velocity, touching no file: kOk, or kBadUse
// after a French message on standard error. The run checks them again.
int checkVelocityCommand(const QCommandLineParser &parser, Streams streams);
int runVelocityCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

// The parsed options ask for the forecast (--previsions).
bool isForecastCommand(const QCommandLineParser &parser);
int checkForecastCommand(const QCommandLineParser &parser, Streams streams);
int runForecastCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
