// Cost of the main window's work: one spinner change with everything it
// recomputes, and the load over a full release-point file. Each is measured
// beside a floor from the same run: a bare window with the same controls that
// does only the widget work (label texts, list lines) without the computation.
// The memory of the main window over a full file is the highest resident size
// of a fresh process that shows it (counter peak_kB), beside a fresh process
// that shows a bare QMainWindow of the same size (floor_kB).
#include "depart.h"
#include "lieux.h"
#include "pointfile.h"
#include "peak.h"
#include "toolkit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>

#include <array>
#include <memory>

#include <cstdio>

namespace {

QTemporaryDir *tempDir = nullptr;

// A distgen with the most points a list can hold.
QString fullFile()
{
    static QString path;
    if (path.isEmpty()) {
        path = tempDir->filePath(QStringLiteral("distgen"));
        QStringList lines;
        lines.reserve(kMaxLines);
        for (int i = 0; i < kMaxLines; ++i)
            lines << formligne({QStringLiteral("LIEU %1").arg(i, 5, 10, QLatin1Char('0')),
                                430000.0 + i % 90000, i % 2 ? 0.0 : 20000.0 + i, i % 2 ? 10000.0 + i : 0.0});
        if (!fixtures::writeLines(path, lines).ok)
            qFatal("cannot write the benchmark file");
    }
    return path;
}

QString smallFile()
{
    const QString path = tempDir->filePath(QStringLiteral("small"));
    fixtures::writeLines(path, {formligne({QStringLiteral("ARRAS"), 501730, 24650, 0})});
    return path;
}

// The bare window: the same frame, list, labels and spinners, whose handler
// only writes precomputed texts into the result labels.
class BareWindow : public QWidget {
public:
    BareWindow()
    {
        frame = new QGroupBox(QStringLiteral("Aide"), this);
        frame->setGeometry(toolkit::twipsRect(180, 810, 8175, 4335));
        list = new toolkit::OneLineList(frame);
        list->setModel(&lines);
        list->setFont(toolkit::monoFont(9.75, true));
        list->setGeometry(toolkit::twipsRect(240, 1200, 7455, 300));
        for (auto &label : labels) {
            label = new toolkit::AutoSizeLabel(frame);
            label->place(toolkit::twipsRect(3900, 3210, 45, 195));
        }
        for (int s = 0; s < 4; ++s) {
            sets[size_t(s)] = new toolkit::SpinnerSet(s == 0 ? 3 : 4, frame);
            sets[size_t(s)]->setHandler([this](int index) { write(index); });
        }
        resize(800, 600);
    }
    void write(int index)
    {
        const bool odd = sets[0]->position(index) % 2;
        labels[0]->setText(odd ? QStringLiteral("23/10/03") : QStringLiteral("22/10/03"));
        labels[1]->setText(QStringLiteral("Temps mort avec pénombre : 12h35'00''"));
        labels[2]->setText(odd ? QStringLiteral("FERMETURE le 23/10/03 à PARIS 19h16'41\"")
                               : QStringLiteral("FERMETURE le 22/10/03 à PARIS 19h18'35\""));
        labels[3]->setText(odd ? QStringLiteral("OUVERTURE le 24/10/03 à PARIS  7h55'02\"")
                               : QStringLiteral("OUVERTURE le 23/10/03 à PARIS  7h53'35\""));
        labels[4]->setText(odd ? QStringLiteral("Distance de : ARRAS =  165349")
                               : QStringLiteral("Distance de : ARRAS =  165350"));
        labels[5]->setText(QStringLiteral("Heure de FERMETURE personnalisée : 19h18'35\""));
        labels[6]->setText(QStringLiteral("  Heure d'OUVERTURE personnalisée :   7h53'35''"));
    }
    QGroupBox *frame;
    QStringListModel lines;
    toolkit::OneLineList *list;
    std::array<toolkit::AutoSizeLabel *, 7> labels{};
    std::array<toolkit::SpinnerSet *, 4> sets{};
};

void BM_SpinnerChange_Floor(benchmark::State &state)
{
    BareWindow w;
    w.show();
    QScrollBar *day = w.sets[0]->bar(1);
    int position = 365;
    for (auto _ : state) {
        position = position == 365 ? 366 : 365;
        day->setValue(position);
    }
}
BENCHMARK(BM_SpinnerChange_Floor)->Unit(benchmark::kMicrosecond);

// One click on the day spinner: date handling, tempsmort, calculer.
void BM_SpinnerChange_Date(benchmark::State &state)
{
    Depart w(smallFile());
    w.show();
    QScrollBar *day = w.spinners(0)->bar(1);
    int position = 365;
    for (auto _ : state) {
        position = position == 365 ? 366 : 365;
        day->setValue(position);
    }
}
BENCHMARK(BM_SpinnerChange_Date)->Unit(benchmark::kMicrosecond);

// One click on the latitude hundredths spinner: coordinate handling, calculer.
void BM_SpinnerChange_Latitude(benchmark::State &state)
{
    Depart w(smallFile());
    w.show();
    QScrollBar *hundredths = w.spinners(1)->bar(4);
    int position = 1000;
    for (auto _ : state) {
        position = position == 1000 ? 1001 : 1000;
        hundredths->setValue(position);
    }
}
BENCHMARK(BM_SpinnerChange_Latitude)->Unit(benchmark::kMicrosecond);

// The floor of the load: a bare window filled with the same 32,767 lines,
// already read, and shown.
void BM_Load_Floor(benchmark::State &state)
{
    const QStringList read = fixtures::readLines(fullFile());
    for (auto _ : state) {
        BareWindow w;
        w.lines.setStringList(read);
        w.list->setFirstVisibleRow(0);
        w.show();
        w.write(1);
    }
}
BENCHMARK(BM_Load_Floor)->Unit(benchmark::kMillisecond);

// The load of the main window over a 32,767-point distgen.
void BM_Load_Full(benchmark::State &state)
{
    for (auto _ : state) {
        Depart w(fullFile());
        w.show();
        if (w.list1()->count() != kMaxLines)
            state.SkipWithError("the list was not filled");
    }
}
BENCHMARK(BM_Load_Full)->Unit(benchmark::kMillisecond);

// The main window over a 32,767-point distgen, shown, against a bare main
// window of the same size.
void BM_Memory_Full(benchmark::State &state)
{
    long peak = 0;
    long floor = 0;
    for (auto _ : state) {
        floor = bench::peakOfChild("bare", fullFile());
        peak = bench::peakOfChild("window", fullFile());
    }
    if (peak <= 0 || floor <= 0) {
        state.SkipWithError("a child failed");
        return;
    }
    state.counters["peak_kB"] = double(peak);
    state.counters["floor_kB"] = double(floor);
    state.counters["ratio"] = double(peak) / double(floor);
}
BENCHMARK(BM_Memory_Full)->Unit(benchmark::kMillisecond)->Iterations(3);

// The child of peakOfChild: shows the main window over `file` ("window") or a
// bare QMainWindow of the same size ("bare"), then ends.
int childMain(const QByteArray &what, const QString &file)
{
    std::unique_ptr<QMainWindow> w;
    if (what == "window") {
        auto depart = std::make_unique<Depart>(file);
        depart->show();
        QApplication::processEvents();
        if (depart->list1()->count() != kMaxLines)
            return 1;
        w = std::move(depart);
    } else {
        w = std::make_unique<QMainWindow>();
        w->setGeometry(toolkit::availableScreenGeometry());
        w->setWindowState(Qt::WindowMaximized);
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
