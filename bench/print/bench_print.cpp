// Printing the longest list (32,767 points) to a PDF file, beside a floor
// measured in the same run: the same text lines, page breaks and page numbers
// drawn with the same font into a PDF by a bare loop, the text prepared
// beforehand. The printed list should stay within 1.5 times the floor.
#include "printlist.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kPoints = 32767;

QStringList longestList()
{
    QStringList lines;
    lines.reserve(kPoints);
    for (int i = 1; i <= kPoints; ++i)
        lines << QStringLiteral("LIEU %1").arg(i).leftJustified(25)
                + QString::number(450000 + i % 50000).rightJustified(10)
                + QString::number(i % 2 ? 21112.5 : 0).rightJustified(10)
                + QString::number(i % 2 ? 0 : 13030).rightJustified(10);
    return lines;
}

void usePdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_PrintLongestList(benchmark::State &state)
{
    const QStringList lines = longestList();
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, folder().filePath(QStringLiteral("liste.pdf")));
    for (auto _ : state) {
        QString error;
        if (!printReleasePoints(printer, lines, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["lines"] = kPoints;
}

// The floor: the same pages of text, already laid out, drawn line by line at
// the same places with the same fonts.
void BM_FloorBareLoop(benchmark::State &state)
{
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, folder().filePath(QStringLiteral("plancher.pdf")));
    const QFont font = releasePointPrinterFont();
    QFont small = font;
    small.setBold(false);
    small.setPointSizeF(10);
    const QFontMetricsF metrics(font, &printer);
    const double perMillimetre = printer.resolution() / 25.4;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const double top = 10 * perMillimetre;
    const double bottom = area.height() - 10 * perMillimetre;
    const int perPage = int((bottom - top - metrics.height()) / metrics.lineSpacing()) + 1;
    const QList<QStringList> pages = releasePointPages(longestList(), perPage);
    QStringList numbers;
    for (int p = 0; p < pages.size(); ++p)
        numbers << pageNumberText(p + 1, int(pages.size()));

    for (auto _ : state) {
        QPainter painter(&printer);
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                printer.newPage();
            painter.setFont(font);
            double y = top + metrics.ascent();
            for (const QString &text : pages.at(p)) {
                painter.drawText(QPointF(0, y), text);
                y += metrics.lineSpacing();
            }
            painter.setFont(small);
            painter.drawText(QRectF(0, bottom, area.width(), 10 * perMillimetre), Qt::AlignCenter,
                             numbers.at(p));
        }
    }
    state.counters["lines"] = kPoints;
}

// One print takes seconds: each repetition is one print, and the medians are
// compared.
BENCHMARK(BM_FloorBareLoop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_PrintLongestList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Prints the ratio of the list to the floor (medians, elapsed and processor
// time) after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_real[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const
    {
        printRatio("elapsed", m_real);
        printRatio("processor", m_cpu);
    }

private:
    static void printRatio(const char *kind, const std::map<std::string, double> &times)
    {
        const auto list = times.find("BM_PrintLongestList");
        const auto floor = times.find("BM_FloorBareLoop");
        if (list == times.end() || floor == times.end() || floor->second <= 0)
            return;
        std::printf("Printed list / floor, %s time: %.0f ms / %.0f ms = %.2f (target at most 1.50)\n", kind,
                    list->second, floor->second, list->second / floor->second);
    }

    std::map<std::string, double> m_real;
    std::map<std::string, double> m_cpu;
};

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
