// A national race of 20000 pigeons from 2000 lofts: from the parsed race in
// memory to the ranked list (clock corrections, the night of each loft,
// velocities, both rankings), beside a floor of sorting the 20000 velocities
// alone; and reading the race file of that race. The ranking must stay under
// 50 ms.
//
// "bench_race --ecrire FICHIER.csv" writes that race as a race file (to time
// "pelvaro --classement FICHIER.csv" end to end) and stops.
#include "nationalrace.h"
#include "racefile.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <random>

namespace {

const race::RaceEntries &theRace()
{
    static const race::RaceEntries race = bench::nationalRace();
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
