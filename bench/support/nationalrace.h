// A national race of 20000 pigeons from 2000 lofts, the same at every run,
// for the benchmarks of the ranking, the club's database and its window.
#pragma once

#include "race.h"

#include <random>
#include <string>

namespace bench {

constexpr int kLofts = 2000;
constexpr int kPigeonsPerLoft = 10;

// Lofts spread over northern France and Belgium, released from Barcelona at
// 07:00:00 on 24/07/2027 under the rule colombier; nine pigeons in ten are
// home between the afternoon and the next morning (some across the night),
// every loft with a clock record.
inline race::RaceEntries nationalRace()
{
    std::mt19937 random(20270724);
    std::uniform_int_distribution<int> latitude(460000, 505959);
    std::uniform_int_distribution<int> longitude(0, 55959);
    std::uniform_int_distribution<int> flight(8 * 36000, 26 * 36000); // tenths after the release
    std::uniform_int_distribution<int> deviation(-50, 50);            // tenths
    const auto ddmmss = [](int x) { return x % 100 < 60 && (x / 100) % 100 < 60 ? x : x - x % 10000; };

    race::RaceEntries e;
    e.race.name = "National de Barcelone";
    e.race.pointName = "BARCELONE";
    e.race.point = velocity::PointCoordinates{412300, 21000, 0};
    e.race.release = velocity::instantOf(raceday::CivilDate{2027, 7, 24}, 7 * 3600);
    const race::Tenths release = e.race.release * race::kTenthsPerSecond;
    for (int m = 1; m <= kLofts; ++m) {
        const bool west = m % 5 == 0;
        const double lon = ddmmss(longitude(random));
        e.members.push_back({m, "Amateur " + std::to_string(m),
                             raceday::Loft{double(ddmmss(latitude(random))), west ? 0 : lon, west ? lon : 0},
                             0});
        const race::Tenths set = release - 11 * 36000;
        const race::Tenths open = release + 48 * 36000;
        e.clocks.push_back({m, set, set + deviation(random), open, open + deviation(random) * 4, 0});
        for (int d = 1; d <= kPigeonsPerLoft; ++d) {
            const std::string ring = "BE-" + std::to_string(m * 100 + d);
            e.basketed.push_back({m, ring, d, 0});
            if (d != 7)
                e.arrivals.push_back({ring, release + flight(random), 0});
        }
    }
    return e;
}

} // namespace bench
