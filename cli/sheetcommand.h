// The two sheets on the command line, as CSV on standard output (no
// byte-order mark):
//   --carnet [--tri nom|distance]        every release point with its distance and cap de vol
//   --calendrier JJ/MM/AAAA JJ/MM/AAAA   the closing and opening times of every day of the range
// The second date of --calendrier is the one argument that follows the option.
#pragma once

#include "cliapi.h"

class QCommandLineParser;

namespace cli {

void addSheetOptions(QCommandLineParser &parser);
bool isSheetCommand(const QCommandLineParser &parser);
// Checks every option of the sheets, touching no file: kOk, or kBadUse after
// a French message on standard error. The run checks them again.
int checkSheetCommand(const QCommandLineParser &parser, Streams streams);
int runSheetCommand(const QCommandLineParser &parser, const Environment &env, Streams streams);

} // namespace cli
