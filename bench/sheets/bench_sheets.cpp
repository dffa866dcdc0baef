// The distance sheet of a full file: 32,767 release points computed (distance
// and cap de vol) and put in the table model behind the window's view must
// take under 100 ms. Beside it, the floor: the 32,767 distances alone.
#include "distancesheet.h"
#include "lieux.h"
#include "sheetfiles.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 32,767 points spread over France and around, east and west, named so that
// they come in the editor's order, as a file written by the editor does.
QList<ReleasePoint> pointsOf(const QStringList &lines)
{
    QList<ReleasePoint> out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        const Lieu l = lireligne(line);
        out.append(ReleasePoint::fromValues(l.nom, l.lat, l.est, l.ouest));
    }
    return out;
}

const QStringList &fullFile()
{
    static const QStringList lines = [] {
        QStringList out;
        out.reserve(kMaxLines);
        unsigned seed = 12345;
        const auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < kMaxLines; ++i) {
            const double lat = 420000 + next(9) * 10000 + next(60) * 100 + next(60);
            const double lon = next(8) * 10000 + next(60) * 100 + next(60);
            const bool west = next(3) == 0;
            out << formligne(Lieu{QStringLiteral("LIEU %1").arg(i, 5, 10, QLatin1Char('0')), lat,
                                  west ? 0 : lon, west ? lon : 0});
        }
        QList<DistanceSheetRow> rows = distanceSheetRows(pointsOf(out), raceday::kBuiltInLoft);
        sortDistanceSheet(rows, SheetOrder::Name);
        out.clear();
        for (const DistanceSheetRow &row : rows)
            out << row.line;
        return out;
    }();
    return lines;
}

struct Point {
    double lat, est, ouest;
};

// The floor: the official distances alone, from coordinates already read.
void BM_DistancesAlone(benchmark::State &state)
{
    std::vector<Point> points;
    for (const QString &line : fullFile()) {
        const Lieu lieu = lireligne(line);
        points.push_back(Point{lieu.lat, lieu.est, lieu.ouest});
    }
    for (auto _ : state) {
        double sum = 0;
        for (const Point &p : points)
            sum += raceday::officialDistance(raceday::kBuiltInLoft, p.lat, p.est, p.ouest);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(points.size()));
}
BENCHMARK(BM_DistancesAlone)->Unit(benchmark::kMillisecond);

// Distances and caps alone, from coordinates already read.
void BM_FiguresAlone(benchmark::State &state)
{
    std::vector<Point> points;
    for (const QString &line : fullFile()) {
        const Lieu lieu = lireligne(line);
        points.push_back(Point{lieu.lat, lieu.est, lieu.ouest});
    }
    for (auto _ : state) {
        double sum = 0;
        for (const Point &p : points)
            sum += sheetrows::distanceFigures(raceday::kBuiltInLoft, p.lat, p.est, p.ouest)
                       .capTenths.value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(points.size()));
}
BENCHMARK(BM_FiguresAlone)->Unit(benchmark::kMillisecond);

// What the window does when it opens: every row computed from its point,
// put in the editor's order and handed to the model behind the view.
void BM_SheetFilled(benchmark::State &state)
{
    const QStringList &lines = fullFile();
    const QList<ReleasePoint> points = pointsOf(lines);
    DistanceSheetModel model;
    QTableView view;
    view.setModel(&model);
    for (auto _ : state) {
        QList<DistanceSheetRow> rows = distanceSheetRows(points, raceday::kBuiltInLoft);
        sortDistanceSheet(rows, SheetOrder::Name);
        model.setRows(std::move(rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * qint64(lines.size()));
}
BENCHMARK(BM_SheetFilled)->Unit(benchmark::kMillisecond);

// The user picks "distance": the rows put in order again, nothing recomputed.
void BM_SortByDistance(benchmark::State &state)
{
    DistanceSheetModel model;
    QTableView view;
    view.setModel(&model);
    const QList<DistanceSheetRow> rows = distanceSheetRows(pointsOf(fullFile()), raceday::kBuiltInLoft);
    for (auto _ : state) {
        state.PauseTiming();
        model.setRows(rows);
        state.ResumeTiming();
        model.sortRows(SheetOrder::Distance);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SortByDistance)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
