// Shows the distance sheet and the calendar over a few release points, and
// writes what they print and save into a folder, to look at them as a user
// would: sheets_viewer FOLDER [seconds].
#include "calendarwindow.h"
#include "distancesheet.h"
#include "lieux.h"
#include "pointfile.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    // QApplication must exist before any widget or printer is made, and it takes the arguments
    // first.
    QApplication app(argc, argv);
    // Fusion is drawn by Qt itself, so the saved images look alike whatever platform makes them.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The first argument names the folder that takes every saved file; without it the current
    // folder is used.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // The temporary folder and the point file in it are removed when dir is destroyed at the end
    // of main, so they outlive both the saves and any event loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("distgen"));
    // The second name holds the CSV separator and double quotes, so the saved CSV must quote it.
    QStringList lines{formligne({QStringLiteral("POITIERS"), 471300, 0, 13300}),
                      formligne({QStringLiteral("REIMS; \"EST\""), 500306, 40000, 0}),
                      formligne({QStringLiteral("PERPIGNAN"), 412300, 21000, 0})};
    // Adds 150 generated points, "LIEU 000" to "LIEU 149". Odd ones lie east and even ones west,
    // e.g. i = 3 gives 431500, east 10300, west 0, and i = 4 gives 432000, east 0, west 10400.
    for (int i = 0; i < 150; ++i)
        lines << formligne({QStringLiteral("LIEU %1").arg(i, 3, 10, QLatin1Char('0')), 430000.0 + i * 500,
                            i % 2 ? 10000.0 + i * 100 : 0, i % 2 ? 0 : 10000.0 + i * 100});
    fixtures::writeLines(path, lines);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer writes a PDF file instead of going to a device, so print() leaves a file in the
    // folder.
    printer.setOutputFileName(out + QStringLiteral("/printed-carnet.pdf"));
    auto *sheet = new DistanceSheet(path, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, &printer);
    sheet->show();
    // The order is set before printing and saving.
    sheet->setOrder(SheetOrder::Distance);
    sheet->print();
    sheet->savePdf(out + QStringLiteral("/carnet.pdf"));
    sheet->saveCsv(out + QStringLiteral("/carnet.csv"));
    sheet->grab().save(out + QStringLiteral("/carnet-window.png"));

    auto *calendar = new CalendarWindow(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, &printer);
    calendar->show();
    // The same printer serves both windows, so its file name changes here or the calendar's
    // printout would overwrite the carnet's.
    printer.setOutputFileName(out + QStringLiteral("/printed-calendrier.pdf"));
    calendar->print();
    calendar->savePdf(out + QStringLiteral("/calendrier.pdf"));
    calendar->saveCsv(out + QStringLiteral("/calendrier.csv"));
    calendar->saveChartPng(out + QStringLiteral("/graphique.png"));
    calendar->saveChartPdf(out + QStringLiteral("/graphique.pdf"));
    // Lets pending events from show() be handled before the window is grabbed into an image.
    QApplication::processEvents();
    calendar->grab().save(out + QStringLiteral("/calendrier-window.png"));

    // This window is never shown; only its chart is saved, over a whole year, before it is
    // deleted.
    auto *north = new CalendarWindow(raceday::Loft{700000, 200000, 0}, raceday::CivilDate{2027, 7, 24},
                                     &printer);
    north->setRange(raceday::CivilDate{2027, 1, 1}, raceday::CivilDate{2027, 12, 31});
    north->saveChartPng(out + QStringLiteral("/graphique-nord.png"));
    delete north;
    // Just inside the polar circle: sunsets after midnight in June, openings
    // without a sunrise the next morning.
    auto *circle = new CalendarWindow(raceday::Loft{660000, 22011, 0}, raceday::CivilDate{2003, 6, 11},
                                      &printer);
    circle->setRange(raceday::CivilDate{2003, 5, 1}, raceday::CivilDate{2003, 7, 31});
    circle->saveChartPng(out + QStringLiteral("/graphique-66n.png"));
    circle->setRange(raceday::CivilDate{2003, 1, 1}, raceday::CivilDate{2003, 12, 31});
    circle->saveChartPng(out + QStringLiteral("/graphique-66n-annee.png"));
    delete circle;

    // With a second argument, the windows stay open that many seconds, e.g. "5" quits after 5000
    // ms; text that is not a number gives 0 and quits at once.
    if (argc > 2) {
        QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    return 0;
}
