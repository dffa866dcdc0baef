// Start-up and continue timings of the application shell, each beside a
// floor measured in the same run:
//  - the whole process from its start to the splash window on screen, beside
//    a process that shows a bare Qt window;
//  - from the click on "SUITE" to the main window loaded and computed, with
//    the splash and background windows closed, beside showing a bare main
//    window.
#include "depart.h"
#include "frmsplash.h"
#include "lieux.h"
#include "pointfile.h"
#include "shell.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// The release-point file the main window reads, as the shell would name it.
QString &distgenPath()
{
    static QString path;
    return path;
}

void runProcess(benchmark::State &state, const char *program, const char *argument = nullptr)
{
    for (auto _ : state) {
        char *argv[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the probe");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the probe failed");
            return;
        }
    }
}

void BM_StartupFloor(benchmark::State &state)
{
    runProcess(state, PELVARO_FLOOR_PROBE);
}

// Not a floor: the bare window with one line of text, for the font system's share.
void BM_StartupFloorWithText(benchmark::State &state)
{
    runProcess(state, PELVARO_FLOOR_PROBE, "text");
}

void BM_StartupToSplash(benchmark::State &state)
{
    runProcess(state, PELVARO_STARTUP_PROBE);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ContinueFloor(benchmark::State &state)
{
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto *window = new QMainWindow;
        window->resize(800, 600);
        window->show();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        delete window;
        flushDeletes();
    }
}

// Not a floor: the main window's own first show and load, without the shell,
// for the share of the continue that is the shell's.
void BM_MainWindowFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto *depart = new Depart(distgenPath());
        depart->show();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        delete depart;
        flushDeletes();
    }
}

void BM_ContinueToMain(benchmark::State &state)
{
    for (auto _ : state) {
        auto *shell = new Shell;
        shell->start();
        QWidget *suite = shell->splash()->findChild<QWidget *>(QStringLiteral("Label1"));

        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseClick(suite, Qt::LeftButton);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());

        if (!shell->depart() || !shell->depart()->isVisible() || shell->splash()) {
            state.SkipWithError("the main window did not open");
            delete shell;
            return;
        }
        delete shell;
        flushDeletes();
    }
}

BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFloorWithText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupToSplash)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContinueFloor)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_MainWindowFirstShow)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ContinueToMain)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    setUpApplication(app);

    // The main window reads and creates distgen in the current folder: work
    // in a folder of our own, with a few release points in the file.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << formligne(Lieu{QStringLiteral("LIEU %1").arg(i, 2, 10, QLatin1Char('0')),
                                480000.0 + i * 1000, 20000.0 + i * 100, 0});
    if (!fixtures::writeLines(dir.filePath(QStringLiteral("distgen")), lines).ok)
        return 1;
    // The main window alone reads the file that the shell would name at start.
    distgenPath() = dir.filePath(QStringLiteral("distgen"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
