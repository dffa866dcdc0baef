// Exporting and importing a full list (32,767 points) as CSV and GPX, each
// beside a floor measured in the same run: the same bytes written through
// the checked save (export), or read plainly from the file (import).
//
// Import = reading the file, its points and the plan against an empty list
// and applying it.

#include "checkedsave.h"
#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "lieux.h"
#include "releasepoint.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Set by main to a directory that lives for the whole run; pathOf may only be called after that.
QTemporaryDir *workDir = nullptr;

// Points as the editor stores them: accented names, whole and fractional
// seconds, east and west longitudes.
const QStringList &lines()
{
    // Built once, on first call; points() and both exporters reuse the same list.
    static const QStringList all = [] {
        static const char16_t *const names[] = {u"Liège",       u"Orléans",     u"Besançon", u"Cœuvres",
                                                u"L’Isle-Adam", u"Châteauroux", u"Épernay",  u"Noyon"};
        QStringList out;
        out.reserve(kMaxLines);
        for (int i = 0; i < kMaxLines; ++i) {
            Lieu l;
            // The names cycle through 8 bases, and the index keeps each one distinct.
            l.nom = QString::fromUtf16(names[i % 8]) + QLatin1Char(' ') + QString::number(i);
            // The value is built in hundredths of a second. For i = 61: 42000000 + 7 * 10000 + 1 *
            // 100 + 1 * 25 = 42070125, and dividing by 100 gives 420701.25.
            l.lat = double(42000000 + (i % 9) * 10000 + (i % 60) * 100 * 100 / 100 + (i % 4) * 25) / 100.0;
            // For i = 61: 5 * 1000000 + 2 * 10000 + 4 * 100 + 1 * 50 = 5020450, and dividing by
            // 100 gives 50204.5. Since 61 % 3 is 1, it becomes an east longitude.
            const double lon = double((i % 7) * 1000000 + (i % 59) * 10000 + (i % 57) * 100 + (i % 2) * 50)
                / 100.0;
            // Every third point (i % 3 == 0) takes a west longitude; the others take an east one.
            if (i % 3 == 0)
                l.ouest = lon;
            else
                l.est = lon;
            out.append(formligne(l));
        }
        return out;
    }();
    return all;
}

// The same points as values, as the reader gives them.
const QList<ReleasePoint> &points()
{
    // Each value comes from reading its stored line back with lireligne, so the points match what
    // the text holds.
    static const QList<ReleasePoint> all = [] {
        QList<ReleasePoint> out;
        out.reserve(kMaxLines);
        for (const QString &line : lines()) {
            const Lieu l = lireligne(line);
            out.append(ReleasePoint::fromValues(l.nom, l.lat, l.est, l.ouest));
        }
        return out;
    }();
    return all;
}

QString pathOf(const char *name)
{
    return workDir->filePath(QString::fromLatin1(name));
}

QByteArray contentOf(bool gpx)
{
    // The floor's bytes are produced by the two content writers. exportFloor builds them once,
    // outside its timed loop.
    return gpx ? exchange::gpxContent(points()) : exchange::csvContent(points());
}

void exportFile(benchmark::State &state, bool gpx)
{
    const QString path = pathOf(gpx ? "export.gpx" : "export.csv");
    for (auto _ : state) {
        // Every iteration exports all points against the built-in loft, and the result must report
        // all kMaxLines as exported.
        const exchange::ExportResult r = exchange::exportPoints(path, points(), raceday::kBuiltInLoft);
        if (!r.ok || r.exported != kMaxLines)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(r);
    }
}

void exportFloor(benchmark::State &state, bool gpx)
{
    const QString path = pathOf(gpx ? "floor.gpx" : "floor.csv");
    const QByteArray bytes = contentOf(gpx);
    for (auto _ : state) {
        // The floor saves the prepared bytes through checkedSave under its own file name, so it
        // never touches the export file.
        const SaveResult r = checkedSave(path, bytes);
        if (!r.ok)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(r);
    }
}

QString prepareImport(bool gpx)
{
    // The import file is written before timing starts, and the result of that write is not
    // checked.
    const QString path = pathOf(gpx ? "import.gpx" : "import.csv");
    checkedSave(path, contentOf(gpx));
    return path;
}

void importFile(benchmark::State &state, bool gpx)
{
    const QString path = prepareImport(gpx);
    for (auto _ : state) {
        const exchange::SourceFile file = exchange::readPointsFile(path);
        // The plan is made against an empty list and applied to an empty list, so every point read
        // must come out.
        const exchange::Plan plan = exchange::makePlan(file.points, {}, false);
        const QList<ReleasePoint> result = exchange::applyPlan(plan, {});
        if (result.size() != kMaxLines)
            state.SkipWithError("import refused points");
        benchmark::DoNotOptimize(result);
    }
}

void importFloor(benchmark::State &state, bool gpx)
{
    const QString path = prepareImport(gpx);
    // The floor only reads the bytes: nothing is parsed, planned or applied.
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ExportCsv(benchmark::State &s)
{
    exportFile(s, false);
}
void BM_ExportCsvFloor(benchmark::State &s)
{
    exportFloor(s, false);
}
void BM_ExportGpx(benchmark::State &s)
{
    exportFile(s, true);
}
void BM_ExportGpxFloor(benchmark::State &s)
{
    exportFloor(s, true);
}
void BM_ImportCsv(benchmark::State &s)
{
    importFile(s, false);
}
void BM_ImportCsvFloor(benchmark::State &s)
{
    importFloor(s, false);
}
void BM_ImportGpx(benchmark::State &s)
{
    importFile(s, true);
}
void BM_ImportGpxFloor(benchmark::State &s)
{
    importFloor(s, true);
}

} // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsvFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGpx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGpxFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGpx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGpxFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The directory lives on main's stack until every benchmark has finished.
    QTemporaryDir dir;
    workDir = &dir;
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
