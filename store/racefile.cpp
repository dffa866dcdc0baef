// The race file (see racefile.h).
#include "racefile.h"

namespace racefile {

RaceFileReading readRaceFile(const QByteArray &) { return {}; }
RaceFileReading readRaceFilePath(const QString &) { return {}; }
QByteArray raceFileText(const race::RaceEntries &) { return {}; }
SaveResult saveRaceFile(const QString &path, const race::RaceEntries &entries)
{
    return checkedSave(path, raceFileText(entries));
}

} // namespace racefile
