// A national race of 20000 pigeons from 2000 lofts: from the parsed race in
// memory to the ranked list (clock corrections, the night of each loft,
// velocities, both rankings), beside a floor of sorting the 20000 velocities
// alone; and reading the race file of that race. The ranking must stay under
// 50 ms.
//
// "bench_race --ecrire FICHIER.csv" writes that race as a race file (to time
// "pelvaro --classement FICHIER.csv" end to end) and stops.
#include "racefile.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <random>

namespace {

constexpr int kLofts = 2000;
constexpr int kPigeonsPerLoft = 10;

// Lofts spread over northern France and Belgium, released from Barcelona at
// 07:00:00 on 24/07/2027 under the rule colombier; nine pigeons in ten are
// home between the afternoon and the next morning (some across the night),
// every loft with a clock record.
race::RaceEntries nationalRace()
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
    e.race.release = velocity::instantOf(CivilDate{2027, 7, 24}, 7 * 3600);
    const race::Tenths release = e.race.release * race::kTenthsPerSecond;
    for (int m = 1; m <= kLofts; ++m) {
        const bool west = m % 5 == 0;
        const double lon = ddmmss(longitude(random));
        e.members.push_back({m, "Amateur " + std::to_string(m),
                             Loft{double(ddmmss(latitude(random))), west ? 0 : lon, west ? lon : 0}, 0});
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

const race::RaceEntries &theRace()
{
    static const race::RaceEntries race = nationalRace();
    return race;
}

// The floor: sorting the 20000 velocities alone, highest first.
void BM_SortVelocitiesFloor(benchmark::State &state)
{
    const race::RaceResult result = race::computeResult(theRace());
    if (!result.ok) {
        state.SkipWithError("race refused");
        return;
    }
    std::vector<std::int64_t> velocities;
    for (const race::RankedLine &l : result.all.lines)
        velocities.push_back(l.velocity);
    std::shuffle(velocities.begin(), velocities.end(), std::mt19937(1));
    for (auto _ : state) {
        std::vector<std::int64_t> v = velocities;
        std::sort(v.begin(), v.end(), std::greater<>());
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["pigeons"] = double(velocities.size());
}
BENCHMARK(BM_SortVelocitiesFloor)->Unit(benchmark::kMillisecond);

void BM_RankNationalRace(benchmark::State &state)
{
    const race::RaceEntries &entries = theRace();
    for (auto _ : state) {
        const race::RaceResult result = race::computeResult(entries);
        if (!result.ok) {
            state.SkipWithError("race refused");
            return;
        }
        benchmark::DoNotOptimize(result.all.lines.data());
    }
}
BENCHMARK(BM_RankNationalRace)->Unit(benchmark::kMillisecond);

void BM_ReadNationalRaceFile(benchmark::State &state)
{
    const QByteArray text = racefile::raceFileText(theRace());
    for (auto _ : state) {
        const racefile::RaceFileReading reading = racefile::readRaceFile(text);
        if (!reading.ok) {
            state.SkipWithError("file refused");
            return;
        }
        benchmark::DoNotOptimize(reading.entries.arrivals.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadNationalRaceFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--ecrire") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray text = racefile::raceFileText(theRace());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::cerr << "cannot write " << argv[2] << '\n';
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
