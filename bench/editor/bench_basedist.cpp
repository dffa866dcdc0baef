// Opening the editor on a full file (32,767 points), leaving it, and storing
// one point into the full list, each beside a floor measured in the same run:
// opening beside reading the lines and sorting them with the same order,
// leaving beside writing the same bytes to a file.

#include "basedist.h"
#include "lieux.h"
#include "pointfile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The directory is a function-local static, so it is made on first use and removed only when the
// process ends; every benchmark of this program reads and writes inside it.
QTemporaryDir *folder()
{
    static QTemporaryDir dir;
    return &dir;
}

// The one file that all the editor benchmarks load; writeFullFile overwrites it before each
// benchmark, in the order that benchmark asks for.
QString distgenPath()
{
    return QDir(folder()->path()).filePath(QStringLiteral("distgen"));
}

// 32,767 points with varied names in mixed case and accents, in no order.
QStringList fullList()
{
    static const char *const parts[] = {"Abbe", "ville", "Saint", "Mont",  "Bour",  "g",   "Châ", "teau",
                                        "Val",  "lée",   "Pont",  "ecole", "Roche", "sur", "mer", "Nord"};
    // The fixed seed makes every run build the same names and positions, so timings stay
    // comparable between runs; any other seed changes the data being measured.
    QRandomGenerator random(20031108);
    QStringList lines;
    lines.reserve(kMaxLines);
    for (int i = 0; i < kMaxLines; ++i) {
        QString name;
        // Each name joins 2 to 4 of the 16 parts (bounded(3) yields 0, 1 or 2) and is upper-cased
        // half the time; the index appended after it keeps every name distinct.
        const int count = 2 + int(random.bounded(3));
        for (int p = 0; p < count; ++p)
            name += QString::fromUtf8(parts[random.bounded(16)]);
        if (random.bounded(2))
            name = name.toUpper();
        name += QString::number(i);
        // The latitude is 420000 plus 0 to 89999 plus a quarter step, for example 420000 + 12345 +
        // 2 * 0.25 = 432345.5.
        const double lat = 420000 + random.bounded(90000) + random.bounded(4) * 0.25;
        const double lon = random.bounded(80000);
        // Exactly one of the two longitudes is non-zero: the east one when `east` is set,
        // otherwise the west one.
        const bool east = random.bounded(2);
        lines.append(formligne({name, lat, east ? lon : 0, east ? 0 : lon}));
    }
    return lines;
}

// The file in no order (range argument 0), or in the editor's order, as the
// editor writes it (range argument 1).
void writeFullFile(bool sorted = false)
{
    // Both lists are statics, so they are generated and sorted once per process; the benchmarks
    // run later do not time that work, and each call only writes the file.
    static const QStringList lines = fullList();
    static const QStringList sortedLines = [] {
        QStringList l = lines;
        LineOrder().sort(l);
        return l;
    }();
    fixtures::writeLines(distgenPath(), sorted ? sortedLines : lines);
}

void BM_OpenEditor(benchmark::State &state)
{
    // Arg(0) opens the unsorted file and Arg(1) the sorted one.
    writeFullFile(state.range(0) != 0);
    for (auto _ : state) {
        // Each iteration builds, loads and shows a fresh editor. Its destruction runs with timing
        // paused, so only the opening is counted.
        auto editor = std::make_unique<Basedist>(distgenPath(), nullptr);
        QString error;
        if (!editor->load(&error))
            state.SkipWithError("load failed");
        editor->show();
        QApplication::processEvents();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_OpenFloor_ReadAndSort(benchmark::State &state)
{
    writeFullFile(state.range(0) != 0);
    // The floor sorts with the same LineOrder that built the sorted file, so both sides order the
    // lines alike.
    const LineOrder order;
    for (auto _ : state) {
        QStringList lines = fixtures::readLines(distgenPath());
        order.sort(lines);
        benchmark::DoNotOptimize(lines.size());
    }
}

void BM_LeaveEditor(benchmark::State &state)
{
    writeFullFile();
    Basedist editor(distgenPath(), nullptr);
    QString error;
    // The editor is loaded once, outside the loop. Each trigger of the "quitte" action should emit
    // `left` once, so the count must equal the number of iterations.
    editor.load(&error);
    QAction *quitte = editor.findChild<QAction *>(QStringLiteral("quitte"));
    int left = 0;
    QObject::connect(&editor, &Basedist::left, [&left] { ++left; });
    for (auto _ : state)
        quitte->trigger();
    if (left != int(state.iterations()))
        state.SkipWithError("writing failed");
}

void BM_LeaveFloor_WriteBytes(benchmark::State &state)
{
    writeFullFile();
    // The file's bytes are read once, before timing, so the floor times only the writing.
    QByteArray bytes;
    {
        QFile file(distgenPath());
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
    // The floor writes to a separate file, so the distgen that the other benchmarks open is left
    // untouched.
    const QString target = QDir(folder()->path()).filePath(QStringLiteral("floor"));
    for (auto _ : state) {
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(file.write(bytes));
        file.close();
    }
}

// "Mémoriser" with a new point into the full list: the line goes to its
// sorted place. The line is taken out again between iterations.
void BM_StoreIntoFullList(benchmark::State &state)
{
    writeFullFile();
    Basedist editor(distgenPath(), nullptr);
    QString error;
    editor.load(&error);
    // The widgets are found by their object names; findChild gives null if a name changes in the
    // editor.
    QAbstractItemModel *model = editor.findChild<QListView *>(QStringLiteral("List1"))->model();
    auto *memoriser = editor.findChild<QPushButton *>(QStringLiteral("Command1"));
    QLineEdit *boxes[] = {editor.findChild<QLineEdit *>(QStringLiteral("Text6")),
                          editor.findChild<QLineEdit *>(QStringLiteral("Text1")),
                          editor.findChild<QLineEdit *>(QStringLiteral("Text2")),
                          editor.findChild<QLineEdit *>(QStringLiteral("Text7"))};
    const QString name = QStringLiteral("Montsurmer Nouveau");
    for (auto _ : state) {
        // Filling the boxes is not timed, so only the click on "Mémoriser" is measured. The fourth
        // box is cleared, leaving that value empty.
        state.PauseTiming();
        boxes[0]->setText(name);
        boxes[1]->setText(QStringLiteral("501722,5"));
        boxes[2]->setText(QStringLiteral("24655"));
        boxes[3]->clear();
        state.ResumeTiming();
        memoriser->click();
        state.PauseTiming();
        // The stored line is found by its name prefix, with at most one match, and removed, so
        // each iteration stores into a list of the same full size.
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1,
                                                   Qt::MatchStartsWith);
        if (found.size() != 1)
            state.SkipWithError("the point was not stored");
        else
            model->removeRows(found.first().row(), 1);
        state.ResumeTiming();
    }
}

} // namespace

// Each of the two open benchmarks runs twice: unsorted file, then sorted file.
BENCHMARK(BM_OpenEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFloor_ReadAndSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveFloor_WriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreIntoFullList)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    // Without a platform set, the offscreen one is used, so the benchmarks run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication must exist before any benchmark builds a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
