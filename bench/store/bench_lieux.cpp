// Reading and writing a full release-point file (32,767 records), each beside
// a floor measured in the same run: the same bytes read plainly into memory,
// and the same bytes written through Qt's atomic replace and through the
// checked save. The one reader (readPointFile) and the one writer
// (writePointFile, every point untouched) are measured beside the same
// floors. The highest memory use of reading is measured in a child process
// (counter peak_kB), beside a child that only reads the bytes and one that
// does nothing.

#include "checkedsave.h"
#include "lieux.h"
#include "pointfile.h"
#include "releasepoint.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir *workDir = nullptr;

QString filePath()
{
    return workDir->filePath(QStringLiteral("distgen"));
}

// Lines as the editor keeps them: accented names, whole and fractional
// DDMMSS values, east and west longitudes.
QStringList sampleLines()
{
    static const char16_t *const names[] = {u"Liège",       u"Orléans",     u"Besançon", u"Cœuvres",
                                            u"L’Isle-Adam", u"Châteauroux", u"Épernay",  u"Noyon"};
    QStringList lines;
    lines.reserve(kMaxLines);
    for (int i = 0; i < kMaxLines; ++i) {
        Lieu l;
        l.nom = QString::fromUtf16(names[i % 8]) + QLatin1Char(' ') + QString::number(i);
        l.lat = 430000 + (i % 80000) + ((i % 4) * 0.25);
        if (i % 3 == 0)
            l.ouest = 10000 + (i % 40000) + 0.5;
        else
            l.est = 20000 + (i % 60000);
        lines.append(formligne(l));
    }
    return lines;
}

const QStringList &lines()
{
    static const QStringList l = sampleLines();
    return l;
}

const QByteArray &fileBytes()
{
    static const QByteArray b = fixtures::recordsOfLines(lines());
    return b;
}

void prepareFile()
{
    QFile f(filePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(fileBytes()) != fileBytes().size())
        std::fprintf(stderr, "cannot write the sample file\n");
}

void readFloor(benchmark::State &state)
{
    prepareFile();
    for (auto _ : state) {
        QFile f(filePath());
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("open");
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}

void readPointFileBench(benchmark::State &state)
{
    prepareFile();
    for (auto _ : state) {
        PointFileRead r = readPointFile(filePath());
        if (r.points.size() != kMaxLines)
            state.SkipWithError("wrong point count");
        benchmark::DoNotOptimize(r.points.data());
    }
}

void writePointFileBench(benchmark::State &state)
{
    prepareFile();
    PointFileRead read = readPointFile(filePath());
    for (auto _ : state) {
        const SaveResult saved = writePointFile(filePath(), read.points, read.stamp);
        if (!saved.ok)
            state.SkipWithError("writePointFile");
        // The file rewritten is a new one: the next write checks against it.
        state.PauseTiming();
        read.stamp = currentStamp(filePath());
        state.ResumeTiming();
    }
}

void parseOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QStringList l = linesFromRecords(fileBytes());
        benchmark::DoNotOptimize(l.data());
    }
}

void writeFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QSaveFile f(filePath());
        if (!f.open(QIODevice::WriteOnly) || f.write(fileBytes()) != fileBytes().size() || !f.commit())
            state.SkipWithError("save");
    }
}

void writeCheckedSave(benchmark::State &state)
{
    for (auto _ : state) {
        if (!checkedSave(filePath(), fileBytes()).ok)
            state.SkipWithError("checkedSave");
    }
}

// Runs `work` in a child process and gives the child's highest resident size
// in kB, or -1.
template <typename Work>
long peakOfChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return usage.ru_maxrss;
}

void reportPeak(benchmark::State &state, long peak)
{
    if (peak < 0)
        state.SkipWithError("child failed");
    state.counters["peak_kB"] = double(peak);
}

void peakIdle(benchmark::State &state)
{
    prepareFile();
    long peak = 0;
    for (auto _ : state)
        peak = peakOfChild([] {});
    reportPeak(state, peak);
}

void peakReadFloor(benchmark::State &state)
{
    prepareFile();
    long peak = 0;
    for (auto _ : state)
        peak = peakOfChild([] {
            QFile f(filePath());
            if (!f.open(QIODevice::ReadOnly))
                ::_exit(1);
            QByteArray bytes = f.readAll();
            benchmark::DoNotOptimize(bytes.data());
        });
    reportPeak(state, peak);
}

void peakReadPointFile(benchmark::State &state)
{
    prepareFile();
    long peak = 0;
    for (auto _ : state)
        peak = peakOfChild([] {
            PointFileRead r = readPointFile(filePath());
            if (r.points.size() != kMaxLines)
                ::_exit(1);
            benchmark::DoNotOptimize(r.points.data());
        });
    reportPeak(state, peak);
}

void encodeOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray b = fixtures::recordsOfLines(lines());
        benchmark::DoNotOptimize(b.data());
    }
}

} // namespace

BENCHMARK(readFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(readPointFileBench)->Name("readPointFile")->Unit(benchmark::kMicrosecond);
BENCHMARK(parseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeCheckedSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(writePointFileBench)->Name("writePointFile")->Unit(benchmark::kMicrosecond);
BENCHMARK(encodeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(peakIdle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(peakReadFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(peakReadPointFile)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    workDir = &dir;
    lines();
    fileBytes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
