// A club race as its map shows it: the release point and every member's
// loft as the race keeps them, each loft with the member's number and his
// official distance (the one the club's window shows: computed from his loft
// and the release point, in whole metres).
//
// QtCore, calc and store.
#pragma once

#include "race.h"
#include "racetimes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct MapRaceLoft {
    int number = 0;
    QString name;
    raceday::Loft loft;
    std::optional<std::int64_t> distance; // whole metres; none when the loft gives none
};

struct MapRace {
    QString name;      // the race's
    QString pointName; // the release point's, blanks trimmed
    raceday::Loft point;
    QList<MapRaceLoft> lofts; // in the race's order
};

MapRace mapRaceOf(const race::RaceEntries &race);

// What the map writes beside a loft: "12 – 412345 m", the number alone
// without a distance.
QString raceLoftLabel(const MapRaceLoft &loft);
