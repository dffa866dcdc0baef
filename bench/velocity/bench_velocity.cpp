// Cost of one velocity (the worked example: one night neutralised) and of one
// forecast of 21 rows (800 to 1800 m/min by 50, a far point whose slower rows
// cross the night), beside a floor of one Paris night (one sun-time
// computation for two events). Each must stay well under a millisecond.
#include "velocity.h"

#include <benchmark/benchmark.h>

namespace {

constexpr raceday::CivilDate kDate{2027, 7, 24};
constexpr velocity::PointCoordinates kNantes{471300, 0, 13300};
constexpr velocity::PointCoordinates kBarcelone{412300, 21000, 0};

velocity::Instant at(raceday::CivilDate date, int h, int m, int s)
{
    return velocity::instantOf(date, h * 3600 + m * 60 + s);
}

// The floor: the Paris night of one date, as the main window computes it.
void BM_ParisNightFloor(benchmark::State &state)
{
    for (auto _ : state) {
        const raceday::ParisNight night = raceday::parisNight(kDate);
        benchmark::DoNotOptimize(night.deadTime);
    }
}
BENCHMARK(BM_ParisNightFloor);

void BM_Velocity(benchmark::State &state)
{
    const velocity::Instant release = at(kDate, 7, 15, 0);
    const velocity::Instant arrival = at(raceday::CivilDate{2027, 7, 25}, 6, 40, 12);
    for (auto _ : state) {
        const velocity::VelocityResult v = velocity::raceVelocity(raceday::kBuiltInLoft, kNantes,
                                                                  velocity::NightRule{}, release, arrival);
        benchmark::DoNotOptimize(v.thousandths);
    }
}
BENCHMARK(BM_Velocity);

void BM_Forecast21Rows(benchmark::State &state)
{
    const velocity::Instant release = at(kDate, 7, 15, 0);
    for (auto _ : state) {
        const velocity::Forecast f = velocity::arrivalForecast(
            raceday::kBuiltInLoft, kBarcelone, velocity::NightRule{}, release, velocity::SpeedRange{});
        benchmark::DoNotOptimize(f.rows.data());
    }
}
BENCHMARK(BM_Forecast21Rows);

} // namespace

BENCHMARK_MAIN();
