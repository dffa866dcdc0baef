// Cost of one call of each routine of the calculation context. The main window
// runs them after every click of a spinner: a distance should stay under
// 1 microsecond and a sun-time computation under 3 microseconds.
#include "contexte.h"
#include "racetimes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void setLoft(Contexte &c)
{
    c.latcol = 48.99993055555556;
    c.loncol = 2.33645;
}

void BM_dmsdegNumber(benchmark::State &state)
{
    Contexte &c = contexte();
    double x = 485959.75;
    for (auto _ : state) {
        c.dms = x;
        dmsdeg();
        benchmark::DoNotOptimize(c.deg);
        x = x == 485959.75 ? 500306 : 485959.75;
    }
}
BENCHMARK(BM_dmsdegNumber);

// The main window hands the loft's latitude over as a text.
void BM_dmsdegText(benchmark::State &state)
{
    Contexte &c = contexte();
    const std::string text = "485959,75";
    for (auto _ : state) {
        c.dms = text;
        dmsdeg();
        benchmark::DoNotOptimize(c.deg);
    }
}
BENCHMARK(BM_dmsdegText);

// Three conversions and the distance, as for a release point with a west longitude.
void BM_distlieu(benchmark::State &state)
{
    Contexte &c = contexte();
    setLoft(c);
    c.dmslat = 433700;
    c.dmsest = 0;
    c.dmsouest = 13000;
    for (auto _ : state) {
        distlieu();
        benchmark::DoNotOptimize(c.distance);
        c.dmsouest = c.dmsouest == 13000 ? 13001 : 13000;
    }
}
BENCHMARK(BM_distlieu);

void BM_calcdist(benchmark::State &state)
{
    Contexte &c = contexte();
    setLoft(c);
    c.latlieu = 50.05166666666667;
    c.lonlieu = 4;
    for (auto _ : state) {
        calcdist();
        benchmark::DoNotOptimize(c.distance);
        c.lonlieu = c.lonlieu == 4 ? 4.5 : 4;
    }
}
BENCHMARK(BM_calcdist);

// Closing time of the date and opening time of the next day, with their texts.
void BM_soleil(benchmark::State &state)
{
    Contexte &c = contexte();
    c.jour = "22";
    c.mois = "10";
    c.annee = "2003";
    c.latd = 48;
    c.latm = 49;
    c.lats = 59.75;
    c.lond = 2;
    c.lonm = 20;
    c.lons = 11.22;
    for (auto _ : state) {
        soleil();
        benchmark::DoNotOptimize(c.fermeture);
        benchmark::DoNotOptimize(c.ouverture);
        c.lats = c.lats == 59.75 ? 59.5 : 59.75;
    }
}
BENCHMARK(BM_soleil);

} // namespace

// The pure functions the main window calls now, against the context routines
// above as their floor: the Paris night of a date (one sun-times computation
// and its texts), the loft's times (one more), the official distance.
void BM_parisNight(benchmark::State &state)
{
    raceday::CivilDate date{2030, 1, 2};
    for (auto _ : state) {
        const raceday::ParisNight n = raceday::parisNight(date);
        benchmark::DoNotOptimize(n.jourparis);
        date.day = date.day == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_parisNight);

void BM_loftTimes(benchmark::State &state)
{
    const raceday::Loft loft{461000.0, 0.0, 10900.0};
    raceday::CivilDate date{2003, 10, 22};
    for (auto _ : state) {
        const raceday::LoftTimes t = raceday::loftTimes(date, loft, 41100);
        benchmark::DoNotOptimize(t.ouverture);
        date.day = date.day == 22 ? 23 : 22;
    }
}
BENCHMARK(BM_loftTimes);

void BM_officialDistance(benchmark::State &state)
{
    const raceday::Loft loft{485959.75, 22011.22, 0};
    double lat = 433700;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raceday::officialDistance(loft, lat, 0, 13000));
        lat = lat == 433700 ? 500306 : 433700;
    }
}
BENCHMARK(BM_officialDistance);

BENCHMARK_MAIN();
