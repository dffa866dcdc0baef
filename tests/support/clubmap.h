// Races of a club for the race's map: the release point ORLEANS
// (47° 54' 10" N, 1° 54' 30" E) and members 1 to N (at most 200) whose lofts
// are scattered over the Beauce, Normandy and Picardy, every one on land and
// no two at the same place: member k + 1 at 48° 20' N plus (37 k mod 80)
// minutes, 1° 00' E plus (73 k mod 180) minutes.
//
// Official distances from the release point (Andoyer's formula on WGS-84,
// worked in a few lines of Python, whole metres cut; GeodSolve -i gives the
// geodesic within a metre of it):
//   member 1 (48° 20' N, 1° 00' E) 82859 m, 2 (48° 57' N, 2° 13' E) 118665 m,
//   3 (49° 34' N, 3° 26' E) 216371 m, 4 (48° 51' N, 1° 39' E) 107054 m,
//   5 (49° 28' N, 2° 52' E) 187677 m; the nearest of all is member 14
//   (48° 21' N, 1° 49' E), 50194 m.
// The loft at sea (48° N, 8° W, in the Atlantic west of Brittany, more than
// 200 km from any coast): 739675 m by Andoyer's formula, 739676 m geodesic.
#pragma once

#include "clubrace.h"

#include <QString>

#include <cstdint>

namespace fixtures {

// A DDMMSS angle in hundredths of a second of arc.
constexpr std::int64_t arcHundredths(int degrees, int minutes, int seconds = 0)
{
    return (std::int64_t(degrees) * 3600 + minutes * 60 + seconds) * 100;
}

// The race `name` with members 1 to `members`, nothing basketed.
inline race::RaceEntries clubMapRace(const QString &name, int members)
{
    race::RaceEntries race;
    race.race.name = name.toStdString();
    race.race.pointName = "ORLEANS";
    race.race.point = club::pointOf({arcHundredths(47, 54, 10), arcHundredths(1, 54, 30), false});
    race.race.release = 20658LL * 86400 + 8 * 3600; // 24/07/2026 08:00:00
    race.race.rule = {velocity::NightRuleKind::None, 0, 0};
    for (int k = 0; k < members; ++k) {
        race.members.push_back(
            {k + 1, QStringLiteral("Amateur %1").arg(k + 1).toStdString(),
             club::loftOf({arcHundredths(48, 20 + (37 * k) % 80), arcHundredths(1, (73 * k) % 180), false}),
             0});
    }
    return race;
}

// Member 99, whose loft lies at sea: 48° N, 8° W.
inline race::Member memberAtSea()
{
    return {99, "Au large", club::loftOf({arcHundredths(48, 0), arcHundredths(8, 0), true}), 0};
}

} // namespace fixtures
