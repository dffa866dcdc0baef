// The map of a full file. "Tout voir" draws 32,767 release points around the
// loft, beside the floor: the same view with the land and sea, coasts,
// borders and circles alone. The check (--controle) of 32,767 points, from
// the embedded bytes to the CSV text (decoding the map, indexing the coast,
// checking every point), beside the floor: reading the 32,767 points from
// their file. And the widest PNG of the command line, 10,000 pixels, of the
// full file (under 10 s). The map of a club race of 200 members, beside the
// floor: the same 200 lofts drawn as release points around the release
// point, at the same size.
#include "csv.h"
#include "lieux.h"
#include "mapdata.h"
#include "mapexport.h"
#include "maprace.h"
#include "mapscene.h"
#include "releasepoint.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The loft: 50° 30' N, 3° 05' E.
const raceday::Loft kLoft{503000, 30500, 0};
const QSize kDrawing(1600, 1000);

// 32,767 points spread over France and around (42° to 51° N, 8° W to 8° E),
// some of them at sea.
const QList<ReleasePoint> &fullFile()
{
    static const QList<ReleasePoint> points = [] {
        QList<ReleasePoint> out;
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
            out << ReleasePoint::fromValues(QStringLiteral("LIEU %1").arg(i, 5, 10, QLatin1Char('0')), lat,
                                            west ? 0 : lon, west ? lon : 0);
        }
        return out;
    }();
    return points;
}

void draw(const MapScene &scene, const MapView &view, QImage &image)
{
    QPainter painter(&image);
    paintMap(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), scene, view);
}

// The floor: the view of every point, drawn without them.
void BM_CoastsAlone(benchmark::State &state)
{
    MapScene full;
    full.setLoft(kLoft);
    full.setPoints(fullFile());
    const MapView view = wholeView(full, kDrawing);
    MapScene empty;
    empty.setLoft(kLoft);
    QImage image(kDrawing, QImage::Format_RGB32);
    for (auto _ : state)
        draw(empty, view, image);
}
BENCHMARK(BM_CoastsAlone)->Unit(benchmark::kMillisecond);

// "Tout voir" with every point: the view fitted, dots and thinned names drawn.
void BM_ShowAllFullFile(benchmark::State &state)
{
    MapScene full;
    full.setLoft(kLoft);
    full.setPoints(fullFile());
    QImage image(kDrawing, QImage::Format_RGB32);
    for (auto _ : state)
        draw(full, wholeView(full, kDrawing), image);
    state.SetItemsProcessed(state.iterations() * kMaxLines);
}
BENCHMARK(BM_ShowAllFullFile)->Unit(benchmark::kMillisecond);

// The widest picture of the command line: --carte carte.png --largeur 10000
// of the full file, from the points to the PNG's bytes (the scene placed,
// every point checked, the sheet drawn, the image compressed).
void BM_WidestPng(benchmark::State &state)
{
    for (auto _ : state) {
        MapScene full;
        full.setLoft(kLoft);
        full.setPoints(fullFile());
        QString error;
        benchmark::DoNotOptimize(mapPng(full, kMapMaxWidth, &error).size());
    }
}
BENCHMARK(BM_WidestPng)->Unit(benchmark::kMillisecond)->Iterations(2);

QString fullFilePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("distgen"));
        QByteArray bytes;
        for (const ReleasePoint &point : fullFile())
            bytes += recordBytes(point);
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark's file");
        return p;
    }();
    return path;
}

// The floor: the 32,767 points read from their file.
void BM_ReadPoints(benchmark::State &state)
{
    const QString path = fullFilePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(readPointFile(path).points.size());
}
BENCHMARK(BM_ReadPoints)->Unit(benchmark::kMillisecond);

// What one --controle run does: the points read, the embedded map decoded,
// the coast indexed, every point checked, the CSV text made.
void BM_Controle(benchmark::State &state)
{
    const QString path = fullFilePath();
    QFile resource(QStringLiteral(":/pelvaro/map.bin"));
    if (!resource.open(QIODevice::ReadOnly))
        qFatal("no embedded map");
    const QByteArray bytes = resource.readAll();
    for (auto _ : state) {
        const PointFileRead read = readPointFile(path);
        const MapDataReading map = decodeMapData(bytes);
        const geo::CoastIndex coast(map.data.land);
        const QList<QStringList> rows = checkListRows(read.points, kLoft, coast);
        benchmark::DoNotOptimize(csv::document(checkListHeader(), rows, false).size());
    }
    state.SetItemsProcessed(state.iterations() * kMaxLines);
}
BENCHMARK(BM_Controle)->Unit(benchmark::kMillisecond);

// A race from ORLEANS (47° 54' 10" N, 1° 54' 30" E) of 200 members whose
// lofts are scattered over 1° 20' of latitude and 3° of longitude north of it.
const MapRace &clubRace()
{
    static const MapRace race = [] {
        MapRace out;
        out.name = QStringLiteral("Orléans vitesse");
        out.pointName = QStringLiteral("ORLEANS");
        out.point = raceday::Loft{475410, 15430, 0};
        for (int k = 0; k < 200; ++k) {
            const int latMinutes = 20 + (37 * k) % 80, lonMinutes = (73 * k) % 180;
            MapRaceLoft loft;
            loft.number = k + 1;
            loft.name = QStringLiteral("Amateur %1").arg(k + 1);
            loft.loft = raceday::Loft{480000.0 + latMinutes / 60 * 10000 + latMinutes % 60 * 100,
                                      10000.0 + lonMinutes / 60 * 10000 + lonMinutes % 60 * 100, 0};
            loft.distance = 100'000 + k;
            out.lofts << loft;
        }
        return out;
    }();
    return race;
}

// The floor: the 200 lofts as release points around a loft at the release
// point, "Tout voir".
void BM_PointMapOf200(benchmark::State &state)
{
    MapScene scene;
    scene.setLoft(clubRace().point);
    QList<ReleasePoint> points;
    for (const MapRaceLoft &loft : clubRace().lofts)
        points << ReleasePoint::fromValues(loft.name, loft.loft.lat, loft.loft.est, loft.loft.ouest);
    scene.setPoints(points);
    QImage image(kDrawing, QImage::Format_RGB32);
    for (auto _ : state)
        draw(scene, wholeView(scene, kDrawing), image);
}
BENCHMARK(BM_PointMapOf200)->Unit(benchmark::kMillisecond);

// The race's map: the same dots, a flight line to each and its label.
void BM_RaceMapOf200(benchmark::State &state)
{
    MapScene scene;
    scene.setRace(clubRace());
    QImage image(kDrawing, QImage::Format_RGB32);
    for (auto _ : state)
        draw(scene, wholeView(scene, kDrawing), image);
}
BENCHMARK(BM_RaceMapOf200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
