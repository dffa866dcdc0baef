// The club's window over a national race of 20000 pigeons kept in the club's
// database: opening it on the race (reading the race, ranking it, showing its
// lists), writing the sheet of every ranked pigeon as PDF, and the highest
// resident size of a fresh process that shows it. The floor of the times is
// the command-line ranking of the same race from its race file ("pelvaro
// --classement FICHIER.csv --tous", in this process); the floor of the memory
// is a fresh process that shows a bare window of the same size.
#include "clubdb.h"
#include "clubrace.h"
#include "clubwindow.h"
#include "commandline.h"
#include "nationalrace.h"
#include "peak.h"
#include "racefile.h"
#include "toolkit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QTemporaryDir *tempDir = nullptr;

// The folder's release-point file, beside which the club's database holds
// the national race; made once.
QString distgenPath()
{
    static QString path;
    if (path.isEmpty()) {
        path = tempDir->filePath(QStringLiteral("distgen"));
        QFile(path).open(QIODevice::WriteOnly);
        club::Database db;
        if (!db.open(club::databasePathFor(path), club::Database::Mode::Write)
            || !db.importRace(bench::nationalRace()))
            qFatal("cannot make the club: %s", qPrintable(db.error()));
    }
    return path;
}

QString raceFilePath()
{
    static QString path;
    if (path.isEmpty()) {
        path = tempDir->filePath(QStringLiteral("national.csv"));
        QFile file(path);
        const QByteArray text = racefile::raceFileText(bench::nationalRace());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the race file");
    }
    return path;
}

void BM_Floor_CommandLineRanking(benchmark::State &state)
{
    const QString file = raceFilePath();
    for (auto _ : state) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const cli::Invocation run = cli::run({QStringLiteral("pelvaro"), QStringLiteral("--dossier"),
                                              tempDir->path(), QStringLiteral("--classement"), file,
                                              QStringLiteral("--tous")},
                                             cli::Streams{outStream, errStream});
        outStream.flush();
        if (run.status != 0) {
            state.SkipWithError("the ranking failed");
            return;
        }
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_Floor_CommandLineRanking)->Unit(benchmark::kMillisecond);

void BM_ClubWindow_Open(benchmark::State &state)
{
    const QString distgen = distgenPath();
    for (auto _ : state) {
        ClubWindow window(distgen, nullptr);
        window.show();
        QApplication::processEvents();
        if (!window.result().ok || window.result().all.lines.size() < 15000)
            state.SkipWithError("the race was not ranked");
    }
}
BENCHMARK(BM_ClubWindow_Open)->Unit(benchmark::kMillisecond);

void BM_ClubWindow_PdfOfEveryPigeon(benchmark::State &state)
{
    ClubWindow window(distgenPath(), nullptr);
    window.show();
    window.findChild<QComboBox *>(QStringLiteral("sheetChoice"))->setCurrentIndex(1);
    const QString pdf = tempDir->filePath(QStringLiteral("resultat.pdf"));
    for (auto _ : state) {
        if (!window.savePdf(pdf)) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.counters["bytes"] = double(QFile(pdf).size());
}
BENCHMARK(BM_ClubWindow_PdfOfEveryPigeon)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ClubWindow_Memory(benchmark::State &state)
{
    long peak = 0;
    long floor = 0;
    for (auto _ : state) {
        floor = bench::peakOfChild("bare", distgenPath());
        peak = bench::peakOfChild("window", distgenPath());
    }
    if (peak <= 0 || floor <= 0) {
        state.SkipWithError("a child failed");
        return;
    }
    state.counters["peak_kB"] = double(peak);
    state.counters["floor_kB"] = double(floor);
    state.counters["ratio"] = double(peak) / double(floor);
}
BENCHMARK(BM_ClubWindow_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child of peakOfChild: shows the club's window over the folder of
// `distgen` ("window") or a bare window of the same size ("bare").
int childMain(const QByteArray &what, const QString &distgen)
{
    std::unique_ptr<QWidget> w;
    if (what == "window") {
        auto window = std::make_unique<ClubWindow>(distgen, nullptr);
        window->show();
        QApplication::processEvents();
        if (!window->result().ok)
            return 1;
        w = std::move(window);
    } else {
        w = std::make_unique<QWidget>(nullptr, Qt::Window);
        w->resize(1240, 720);
        w->show();
        QApplication::processEvents();
    }
    const long peak = bench::ownPeak();
    if (peak <= 0)
        return 1;
    std::printf("%ld\n", peak);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir dir;
    tempDir = &dir;
    toolkit::setMessageSink([](const QString &) {});
    if (argc == 4 && QByteArray(argv[1]) == "--peak-child")
        return childMain(argv[2], QFile::decodeName(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
