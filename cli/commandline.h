// Reading Pelvaro's command line before any window exists.
//
// With no option the desktop program starts. Every other use is carried out
// here without a display: --help, --version, and the calculation, sheet and
// exchange commands, which print on standard output and write their messages
// on standard error, in French.
#pragma once

#include "cliapi.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct Invocation {
    bool startWindows = false;              // no command: start the desktop program
    int status = kOk;                       // otherwise the exit status of what was done
    QString distgenPath;                    // the release-point file of this run
    std::optional<raceday::Loft> startLoft; // a loft given on the command line, for this run only
    QString folderProblem;                  // French message when the user's data folder cannot be made
};

// Reads the arguments (the program name first, as in argv) and carries out
// any command.
Invocation run(const QStringList &arguments, Streams streams);

// The release-point file in a folder. A missing folder is created only with
// `create` (the user's data folder); otherwise, as a folder that cannot be
// made or is not a folder, it gives an empty path and a French reason.
QString distgenIn(const QString &folder, QString *problem, bool create = false);

// Why a folder named on the command line cannot be used: it does not exist
// or is not a folder (French, naming its full path); empty when it can.
QString existingFolderProblem(const QString &folder);

// The user's data folder for Pelvaro (~/.local/share/Pelvaro on Linux).
QString userDataFolder();

} // namespace cli
