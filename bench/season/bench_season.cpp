// A federation's season: 30 races of 20000 pigeons each (the same 2000
// lofts of 10 pigeons, released on 30 Saturdays), 600000 results. The
// floor is ranking the 30 races alone (race::computeResult); beside it each
// championship from the 30 rankings, and the whole season (the 30 races
// ranked, then the three championships), which must stay under 1 s.
//
// "bench_season --ecrire-base DOSSIER" writes that season into
// DOSSIER/club.sqlite (to time "pelvaro --saison 2027" end to end) and stops.
#include "clubdb.h"
#include "clubrace.h"
#include "season.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>

namespace {

constexpr int kRaces = 30;
constexpr int kLofts = 2000;
constexpr int kPigeonsPerLoft = 10;

// Race `index`: released from Orléans at 07:00:00 on the index-th Saturday
// from 03/04/2027, no night neutralised; nine pigeons in ten home within
// 90 to 200 minutes, every loft with a clock record and a published distance.
race::RaceEntries seasonRace(int index)
{
    std::mt19937 random(20270403 + unsigned(index));
    std::uniform_int_distribution<int> distance(120000, 160000);
    std::uniform_int_distribution<int> flight(90 * 600, 200 * 600); // tenths after the release
    std::uniform_int_distribution<int> deviation(-50, 50);          // tenths

    race::RaceEntries e;
    e.race.name = "Orléans " + std::to_string(index + 1);
    e.race.pointName = "ORLEANS";
    e.race.point = velocity::PointCoordinates{475410, 15430, 0};
    e.race.release = velocity::instantOf(raceday::addDays(raceday::CivilDate{2027, 4, 3}, 7 * index),
                                         7 * 3600);
    e.race.rule = velocity::readNightRule("aucune").rule;
    const race::Tenths release = e.race.release * race::kTenthsPerSecond;
    for (int m = 1; m <= kLofts; ++m) {
        e.members.push_back({m, "Amateur " + std::to_string(m), raceday::Loft{485000, 22011, 0}, 0});
        e.distances.push_back({m, distance(random), 0});
        const race::Tenths set = release - 11 * 36000;
        const race::Tenths open = release + 48 * 36000;
        e.clocks.push_back({m, set, set + deviation(random), open, open + deviation(random) * 4, 0});
        for (int d = 1; d <= kPigeonsPerLoft; ++d) {
            const std::string ring = "FR-" + std::to_string(m * 100 + d);
            e.basketed.push_back({m, ring, d, 0});
            if ((d + index) % 10 != 7)
                e.arrivals.push_back({ring, release + flight(random), 0});
        }
    }
    return e;
}

const std::vector<race::RaceEntries> &theRaces()
{
    static const std::vector<race::RaceEntries> races = [] {
        std::vector<race::RaceEntries> all;
        for (int i = 0; i < kRaces; ++i)
            all.push_back(seasonRace(i));
        return all;
    }();
    return races;
}

std::vector<season::RankedRace> rankAll(bool *ok)
{
    std::vector<season::RankedRace> ranked;
    ranked.reserve(theRaces().size());
    for (const race::RaceEntries &e : theRaces()) {
        race::RaceResult result = race::computeResult(e);
        *ok = *ok && result.ok;
        ranked.push_back({e.race.name,
                          e.race.release,
                          season::Category::Vitesse,
                          result.decimals,
                          std::move(result.all),
                          {}});
    }
    return ranked;
}

const std::vector<season::RankedRace> &theRankings()
{
    static const std::vector<season::RankedRace> ranked = [] {
        bool ok = true;
        return rankAll(&ok);
    }();
    return ranked;
}

// The floor: the 30 races ranked, and nothing else.
void BM_RankThirtyRacesFloor(benchmark::State &state)
{
    theRaces(); // built before the timing
    for (auto _ : state) {
        bool ok = true;
        const std::vector<season::RankedRace> ranked = rankAll(&ok);
        if (!ok) {
            state.SkipWithError("race refused");
            return;
        }
        benchmark::DoNotOptimize(ranked.data());
    }
    state.counters["results"] = double(kRaces * kLofts * kPigeonsPerLoft);
}
BENCHMARK(BM_RankThirtyRacesFloor)->Unit(benchmark::kMillisecond);

void BM_DesignatedChampionship(benchmark::State &state)
{
    const std::vector<season::RankedRace> &ranked = theRankings();
    for (auto _ : state)
        benchmark::DoNotOptimize(season::designatedChampionship(ranked, std::nullopt).data());
}
BENCHMARK(BM_DesignatedChampionship)->Unit(benchmark::kMillisecond);

void BM_PointsChampionship(benchmark::State &state)
{
    const std::vector<season::RankedRace> &ranked = theRankings();
    for (auto _ : state)
        benchmark::DoNotOptimize(season::pointsChampionship(ranked, 10).data());
}
BENCHMARK(BM_PointsChampionship)->Unit(benchmark::kMillisecond);

void BM_AcePigeons(benchmark::State &state)
{
    const std::vector<season::RankedRace> &ranked = theRankings();
    for (auto _ : state)
        benchmark::DoNotOptimize(season::acePigeons(ranked, std::nullopt).data());
}
BENCHMARK(BM_AcePigeons)->Unit(benchmark::kMillisecond);

// The whole season in memory: the races ranked, then every championship.
// Each iteration also times its two halves, so that the season's share is
// measured against the ranking of the same iteration ("to_floor": whole
// season / ranking alone).
void BM_WholeSeason(benchmark::State &state)
{
    theRaces();
    using Clock = std::chrono::steady_clock;
    Clock::duration ranking{};
    Clock::duration championships{};
    for (auto _ : state) {
        bool ok = true;
        const Clock::time_point start = Clock::now();
        const std::vector<season::RankedRace> ranked = rankAll(&ok);
        const Clock::time_point middle = Clock::now();
        if (!ok) {
            state.SkipWithError("race refused");
            return;
        }
        benchmark::DoNotOptimize(season::designatedChampionship(ranked, std::nullopt).data());
        benchmark::DoNotOptimize(season::pointsChampionship(ranked, std::nullopt).data());
        benchmark::DoNotOptimize(season::acePigeons(ranked, std::nullopt).data());
        championships += Clock::now() - middle;
        ranking += middle - start;
    }
    const double floor = std::chrono::duration<double>(ranking).count();
    const double added = std::chrono::duration<double>(championships).count();
    state.counters["to_floor"] = floor > 0 ? (floor + added) / floor : 0;
    state.counters["championships_ms"] = added * 1000 / double(state.iterations());
}
BENCHMARK(BM_WholeSeason)->Unit(benchmark::kMillisecond);

int writeDatabase(const char *folder)
{
    club::Database db;
    if (!db.open(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("club.sqlite")),
                 club::Database::Mode::Write)) {
        std::cerr << db.error().toStdString() << '\n';
        return 1;
    }
    for (const race::RaceEntries &e : theRaces()) {
        if (!db.importRace(e)) {
            std::cerr << db.error().toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--ecrire-base") == 0)
        return writeDatabase(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
