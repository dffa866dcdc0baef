// What every command-line form shares: the loft and release-point file it
// works on, and the shape of a command. No widgets: QtCore, calc and store.
//
// Conventions of every command:
//  - exit status 0 on success; 2 for anything decided from the command line
//    alone (an unknown option, an option without its command, a missing or
//    extra value, a value that does not read), checked before any file is
//    touched; 1 for anything that needs a file (a folder that does not
//    exist, a file that cannot be read or written, content that is refused,
//    a point name not in the release-point file);
//  - results on standard output, messages on standard error, in French.
#pragma once

#include "racetimes.h"

#include <QString>
#include <QTextStream>

class QCommandLineParser;

namespace cli {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadUse = 2;

struct Environment {
    raceday::Loft loft =
        raceday::kBuiltInLoft; // from --latitude/--est/--ouest, else the kept loft, else built in
    QString distgenPath;       // the release-point file this run uses
};

struct Streams {
    QTextStream &out;
    QTextStream &err;
};

// Says the French message on standard error and gives kBadUse: for what the
// command line alone decides.
inline int badUse(Streams streams, const QString &message)
{
    streams.err << message << Qt::endl;
    return kBadUse;
}

// Says the French message on standard error and gives kFailed: for what
// depends on a file.
inline int failed(Streams streams, const QString &message)
{
    streams.err << message << Qt::endl;
    return kFailed;
}

} // namespace cli
