// The figures and texts of the distance sheet and the calendar, and the two
// command-line forms that print them.
#include "bearing.h"
#include "commandline.h"
#include "csv.h"
#include "lieux.h"
#include "pointline.h"
#include "releasepoint.h"
#include "sheetcommand.h"
#include "sheetfiles.h"
#include "sheets.h"

#include <QCollator>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using fixtures::line;

// The points the lines show.
QList<ReleasePoint> points(const QStringList &lines)
{
    // Reads each line into a Lieu and turns its name and coordinates into a release point, keeping
    // the lines' order.
    QList<ReleasePoint> out;
    for (const QString &l : lines) {
        const Lieu lieu = lireligne(l);
        out << ReleasePoint::fromValues(lieu.nom, lieu.lat, lieu.est, lieu.ouest);
    }
    return out;
}

// Writes one record per line. The result is true only if the file opens and every byte is written,
// that is the line count times kRecordSize; a file that cannot open gives false.
bool writeDistgen(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const ReleasePoint &p : points(lines))
        bytes += recordBytes(p);
    return file.write(bytes) == qint64(lines.size()) * kRecordSize;
}

// A status of -1 means the sheet command never ran, because the parse failed or the arguments
// asked for no sheet.
struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs one command line against the given loft and point file, catching what it prints and its
// status.
CommandRun runCommand(const QStringList &arguments, const cli::Environment &env)
{
    QCommandLineParser parser;
    cli::addSheetOptions(parser);
    CommandRun run;
    // QCommandLineParser takes the first argument as the program name, so one is put in front of
    // the test's arguments.
    if (!parser.parse(QStringList{QStringLiteral("pelvaro")} + arguments)) {
        run.err = parser.errorText();
        return run;
    }
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    if (!cli::isSheetCommand(parser))
        return run;
    run.status = cli::runSheetCommand(parser, env, cli::Streams{out, err});
    // QTextStream buffers its writes, so both streams are flushed before the strings are read.
    out.flush();
    err.flush();
    return run;
}

const QString kCarnetHeader = QStringLiteral(
    "Lieu;Latitude;Longitude est;Longitude ouest;Distance (m);Cap (°)\n");
const QString kCalendarHeader = QStringLiteral(
    "Date;FERMETURE à PARIS;OUVERTURE à PARIS;Temps mort;FERMETURE personnalisée;OUVERTURE personnalisée\n");

} // namespace

class SheetDataTest : public QObject {
    Q_OBJECT

private slots:
    // ---- cap de vol and distance --------------------------------------------------------

    void figures_data()
    {
        // A distance of -1 means the row checks only the cap; the cap text uses a comma for the
        // decimal point.
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("cap");
        // The examples of the sheet, built-in loft.
        QTest::newRow("west point") << 471300.0 << 0.0 << 13300.0 << 341029.0 << QStringLiteral("56,8");
        QTest::newRow("east point north of the loft")
            << 500306.0 << 40000.0 << 0.0 << 181419.0 << QStringLiteral("222,3");
        QTest::newRow("east point far south")
            << 412300.0 << 21000.0 << 0.0 << 828060.0 << QStringLiteral("0,9");
        // On the loft's meridian the line of flight runs along it: due north
        // from the south, due south from the north.
        QTest::newRow("due north") << 400000.0 << 22011.0 << 0.0 << -1.0 << QStringLiteral("0,0");
        QTest::newRow("due south") << 500000.0 << 22011.0 << 0.0 << -1.0 << QStringLiteral("180,0");
        // One second of longitude east of the meridian, 980 km south: the
        // loft lies 22 m west of due north, about 359.9987 degrees, which the
        // compass shows as 0,0 and not 360,0.
        QTest::newRow("just west of north") << 400000.0 << 22012.0 << 0.0 << -1.0 << QStringLiteral("0,0");
        // One second west of the meridian: about 0.0013 degrees.
        QTest::newRow("just east of north") << 400000.0 << 22010.0 << 0.0 << -1.0 << QStringLiteral("0,0");
        // The loft itself has no direction.
        QTest::newRow("at the loft") << 485000.0 << 22011.0 << 0.0 << 0.0 << QString();
        // Both longitudes 0: on the Greenwich meridian, at the loft's latitude,
        // 2.3364 degrees west of it. The line of flight leaves a little north
        // of east, by half the longitude difference times the sine of the
        // latitude: 90 - 1.1682 x 0.7524 = 89.12 degrees.
        QTest::newRow("Greenwich") << 485000.0 << 0.0 << 0.0 << -1.0 << QStringLiteral("89,1");
    }
    void figures()
    {
        // Each row is checked against the built-in loft; the distance is compared exactly, as a
        // whole number of metres.
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(double, distance);
        QFETCH(QString, cap);
        const sheetrows::DistanceFigures f = sheetrows::distanceFigures(raceday::kBuiltInLoft, lat, est,
                                                                        ouest);
        if (distance >= 0)
            QCOMPARE(f.distance, distance);
        QCOMPARE(QString::fromStdString(sheetrows::capText(f.capTenths)), cap);
    }

    // Degrees are rounded to the nearest tenth: 56.84 gives 568 and 56.86 gives 569. 359.95 would
    // round to 3600 tenths, which comes back to 0, so a full turn never shows.
    void azimuthRounding_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("tenths");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("56.84") << 56.84 << 568;
        QTest::newRow("56.86") << 56.86 << 569;
        QTest::newRow("359.94") << 359.94 << 3599;
        QTest::newRow("359.95") << 359.95 << 0;
        QTest::newRow("359.999") << 359.999 << 0;
    }
    void azimuthRounding()
    {
        QFETCH(double, degrees);
        QFETCH(int, tenths);
        QCOMPARE(geo::azimuthTenths(degrees), tenths);
    }

    // A latitude past 90, a NaN, an infinite longitude and 362 degrees each give no azimuth. 362
    // is 2 plus a full turn, so it is the destination itself.
    void noDirection_data()
    {
        QTest::addColumn<double>("fromLat");
        QTest::addColumn<double>("fromLon");
        QTest::newRow("beyond the pole") << 95.0 << 2.0;
        QTest::newRow("not a number") << qQNaN() << 2.0;
        QTest::newRow("infinite longitude") << 45.0 << qInf();
        QTest::newRow("same place a turn away") << 48.0 << 362.0;
    }
    void noDirection()
    {
        QFETCH(double, fromLat);
        QFETCH(double, fromLon);
        QVERIFY(
            !geo::flightAzimuth(geo::GeoPosition{fromLat, fromLon}, geo::GeoPosition{48.0, 2.0}).has_value());
    }

    void positionsAreTheDistancesOnes()
    {
        // The loft's west longitude counts only when the east one is below 1.
        const geo::GeoPosition west = geo::loftPosition(raceday::Loft{485000, 0.5, 13000});
        // Latitude 485000 is 48 degrees 50 minutes, and 13000 is 1 degree 30 minutes; a west
        // longitude comes out negative.
        QCOMPARE(west.lat, 48.0 + 50.0 / 60);
        QCOMPARE(west.lon, -1.5);
        const geo::GeoPosition east = geo::loftPosition(raceday::Loft{485000, 13000, 20000});
        QCOMPARE(east.lon, 1.5);
        // The release point's west longitude counts only when the east one is 0.
        QCOMPARE(geo::releasePointPosition(433700, 0, 13000).lon, -1.5);
        QCOMPARE(geo::releasePointPosition(433700, 13000, 20000).lon, 1.5);
    }

    // ---- distance sheet rows and order --------------------------------------------------

    void rowTexts()
    {
        // The name loses its leading spaces. The cells are name, latitude, east, west, distance
        // and cap.
        const QStringList lines{line(QStringLiteral("  POITIERS"), 471300, 0, 13300)};
        const QList<DistanceSheetRow> rows = distanceSheetRows(points(lines), raceday::kBuiltInLoft);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(distanceSheetCells(rows.first()),
                 (QStringList{QStringLiteral("POITIERS"), QStringLiteral("471300"), QStringLiteral("0"),
                              QStringLiteral("13300"), QStringLiteral("341029"), QStringLiteral("56,8")}));
        // A coordinate with a fraction of a second keeps it, with the list's point.
        const QList<DistanceSheetRow> fraction = distanceSheetRows(
            points({line(QStringLiteral("X"), 471300.25, 0, 13300)}), raceday::kBuiltInLoft);
        // The fraction is written with a point, as in the list, while the cap uses a comma.
        QCOMPARE(fraction.first().lat, QStringLiteral("471300.25"));
    }

    // A loft latitude of 0.5 leaves the distance and cap cells empty, while the point's own cells
    // stay.
    void loftWithoutLatitude()
    {
        // Below one second of latitude the main window shows no distance.
        const QList<DistanceSheetRow> rows = distanceSheetRows(
            points({line(QStringLiteral("POITIERS"), 471300, 0, 13300)}), raceday::Loft{0.5, 22011, 0});
        QCOMPARE(distanceSheetCells(rows.first()),
                 (QStringList{QStringLiteral("POITIERS"), QStringLiteral("471300"), QStringLiteral("0"),
                              QStringLiteral("13300"), QString(), QString()}));
    }

    void order_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // By name the order ignores case and accents: étampes comes before Évreux, and NIORT
        // before NIORT B.
        QTest::newRow("name") << int(SheetOrder::Name)
                              << QStringList{QStringLiteral("ARRAS"),  QStringLiteral("étampes"),
                                             QStringLiteral("Évreux"), QStringLiteral("lyon"),
                                             QStringLiteral("NIORT"),  QStringLiteral("NIORT B"),
                                             QStringLiteral("Zurich")};
        // 0 m, about 181400 m, 181419 m, 341029 m twice (in name order),
        // 828060 m, then latitude 0 the farthest.
        QTest::newRow("distance") << int(SheetOrder::Distance)
                                  << QStringList{QStringLiteral("étampes"), QStringLiteral("ARRAS"),
                                                 QStringLiteral("lyon"),    QStringLiteral("NIORT"),
                                                 QStringLiteral("NIORT B"), QStringLiteral("Zurich"),
                                                 QStringLiteral("Évreux")};
    }
    void order()
    {
        QFETCH(int, order);
        QFETCH(QStringList, names);
        // The lines are given in neither of the expected orders, so a sort that did nothing would
        // fail both rows.
        const QStringList lines{
            line(QStringLiteral("Zurich"), 412300, 21000, 0),  // 828060 m
            line(QStringLiteral("NIORT B"), 471300, 0, 13300), // 341029 m
            line(QStringLiteral("lyon"), 500306, 40000, 0),    // 181419 m, after ARRAS's by 1"
            line(QStringLiteral("Évreux"), 0, 0, 0),           // the farthest: latitude 0
            line(QStringLiteral("ARRAS"), 500306, 35959, 0),
            line(QStringLiteral("NIORT"), 471300, 0, 13300),
            line(QStringLiteral("étampes"), 485000, 22011, 0), // the loft itself: 0 m
        };
        QList<DistanceSheetRow> rows = distanceSheetRows(points(lines), raceday::kBuiltInLoft);
        // The rows are sorted in place. The order comes from an int, since the data column stores
        // the enum as one.
        sortDistanceSheet(rows, SheetOrder(order));
        QStringList got;
        for (const DistanceSheetRow &row : rows)
            got << row.name;
        QCOMPARE(got, names);
    }

    // The quick comparison of plain lines gives the collator's own order.
    void orderMatchesTheCollator()
    {
        // The alphabet holds 67 characters: 3 signs, 10 digits, 52 plain letters from index 13 to
        // 64, then É and é at 65 and 66.
        const QString alphabet = QStringLiteral(
            " -.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÉé");
        QStringList lines;
        // A fixed seed gives the same 3000 names on every run. The shift drops the generator's low
        // bits before the modulo.
        unsigned seed = 7;
        const auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < 3000; ++i) {
            QString name;
            const int length = 1 + int(next(8));
            // Letters first, so that the trimmed name is never blank; then
            // anything, with few accented letters so that most lines are plain.
            name += alphabet.at(13 + qsizetype(next(52)));
            for (int k = 1; k < length; ++k)
                name += alphabet.at(qsizetype(next(next(20) == 0 ? 67 : 65)));
            // The latitude and east values vary, so lines with the same name differ after the name
            // and their order depends on the rest of the line.
            lines << line(name, next(2) ? 471300.5 : 471300, next(3) ? 0 : -5, 13300);
        }
        QList<DistanceSheetRow> rows = distanceSheetRows(points(lines), raceday::kBuiltInLoft);
        sortDistanceSheet(rows, SheetOrder::Name);

        // The expected order sorts each line's trimmed name, padded back to kNameLength, with the
        // rest of the line. It uses a French case-insensitive collator, and plain string order
        // breaks ties so the order is total.
        QCollator collator{QLocale(QLocale::French, QLocale::France)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList expected;
        for (const QString &l : lines)
            expected << lireligne(l).nom.trimmed().leftJustified(kNameLength) + l.mid(kNameLength);
        std::sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
            const int c = collator.compare(a, b);
            return c != 0 ? c < 0 : a < b;
        });
        QStringList got;
        // The sorted rows are turned into the same padded keys so the two lists can be compared
        // whole.
        for (const DistanceSheetRow &row : rows)
            got << row.name.leftJustified(kNameLength) + row.line.mid(kNameLength);
        QCOMPARE(got, expected);
    }

    // ---- calendar --------------------------------------------------------------------------

    void calendar_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("cells");
        // Built-in loft: the dead time is 24 h less the Paris day, 22h09'42" - 5h45'51" =
        // 16h23'51'', which leaves 07h36'09''.
        QTest::newRow("built-in loft")
            << 485000.0 << 22011.0 << 0.0 << 2027 << 7 << 24
            << QStringList{QStringLiteral("24/07/2027"), QStringLiteral("22h09'42\""),
                           QStringLiteral("5h45'51\""),  QStringLiteral("07h36'09''"),
                           QStringLiteral("22h09'42\""), QStringLiteral("5h45'51''")};
        const QString midnightSun = QStringLiteral(
            "pas de coucher du soleil à cette latitude le 21/06/27 (soleil de minuit)");
        // (the Paris times are those of any loft: not looked at here)
        QTest::newRow("far north in June")
            << 700000.0 << 200000.0 << 0.0 << 2027 << 6 << 21
            << QStringList{
                   QStringLiteral("21/06/2027"), QString(), QString(), QString(), midnightSun, midnightSun};
        const QString polarNight = QStringLiteral(
            "pas de coucher du soleil à cette latitude le 21/12/27 (nuit polaire)");
        // Here the loft lies west, at 200000; only the loft's two cells and the date are checked.
        QTest::newRow("far north in December")
            << 700000.0 << 0.0 << 200000.0 << 2027 << 12 << 21
            << QStringList{
                   QStringLiteral("21/12/2027"), QString(), QString(), QString(), polarNight, polarNight};
    }
    void calendar()
    {
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QStringList, cells);
        const sheetrows::CalendarRow row = sheetrows::calendarRow(raceday::CivilDate{year, month, day},
                                                                  raceday::Loft{lat, est, ouest});
        const QStringList got = calendarCells(row);
        // The row must have all six cells even where the loop below skips a null expected cell.
        QCOMPARE(got.size(), cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (!cells.at(i).isNull())
                QCOMPARE(got.at(i), cells.at(i));
        }
    }

    // 2028 is a leap year, so the year gives 366 rows. A range of 367 days gives none, and so does
    // an end before the start.
    void calendarRange()
    {
        const raceday::Loft loft = raceday::kBuiltInLoft;
        QCOMPARE(
            sheetrows::calendarRows(raceday::CivilDate{2028, 1, 1}, raceday::CivilDate{2028, 12, 31}, loft)
                .size(),
            std::size_t(366));
        QCOMPARE(sheetrows::calendarRows(raceday::CivilDate{2027, 1, 1}, raceday::CivilDate{2028, 1, 2}, loft)
                     .size(),
                 std::size_t(0));
        QCOMPARE(
            sheetrows::calendarRows(raceday::CivilDate{2027, 7, 25}, raceday::CivilDate{2027, 7, 24}, loft)
                .size(),
            std::size_t(0));
        const std::vector<sheetrows::CalendarRow> two = sheetrows::calendarRows(
            raceday::CivilDate{2027, 12, 31}, raceday::CivilDate{2028, 1, 1}, loft);
        // A range across the year's end keeps both days.
        QCOMPARE(two.size(), std::size_t(2));
        QCOMPARE(longDateText(two.back().date), QStringLiteral("01/01/2028"));
        // The last day of the calendar still has its row.
        const std::vector<sheetrows::CalendarRow> last = sheetrows::calendarRows(
            raceday::CivilDate{9999, 12, 31}, raceday::CivilDate{9999, 12, 31}, loft);
        QCOMPARE(last.size(), std::size_t(1));
        QCOMPARE(longDateText(last.front().date), QStringLiteral("31/12/9999"));
    }

    // The chart's hours hold every time it draws, worked out from the rows'
    // seconds: 79782 s is 22.16 h, 20751 s is 5.76 h, 93795 s is 26.05 h.
    void hourAxis_data()
    {
        QTest::addColumn<QList<QList<int>>>(
            "rows"); // Paris closing, Paris opening, loft closing, loft opening (-1: none)
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("step");
        // With no row the axis covers the whole day, 0 to 24 by 2.
        QTest::newRow("no row") << QList<QList<int>>{} << 0 << 24 << 2;
        // Worked: the earliest time 20751 s is 5.76 h, floored to 5; the latest, 79782 s, is 22.16
        // h, raised to 23. The span of 18 hours gives a step of 2.
        QTest::newRow("built-in loft in July")
            << QList<QList<int>>{{79782, 20751, 79782, 20751}} << 5 << 23 << 2;
        QTest::newRow("closing after midnight")
            << QList<QList<int>>{{79782, 20751, 93795, 32341}} << 5 << 27 << 2;
        QTest::newRow("latest closing on another day")
            << QList<QList<int>>{{79782, 20751, 80000, 21000}, {79700, 20800, 93795, 32341}} << 5 << 27 << 2;
        QTest::newRow("no loft times: not drawn, not counted")
            << QList<QList<int>>{{79782, 20751, -1, -1}} << 5 << 23 << 2;
        // 79200 s is exactly 22 h, so the top is not raised to 23.
        QTest::newRow("whole hours stay") << QList<QList<int>>{{79200, 18000, 79200, 18000}} << 5 << 22 << 2;
        // 61200 s is exactly 17 h, a span of 12 hours from 5, with a step of 1; one second more
        // raises the top to 18, a span of 13 with a step of 2.
        QTest::newRow("twelve hours, one by one")
            << QList<QList<int>>{{61200, 18000, -1, -1}} << 5 << 17 << 1;
        QTest::newRow("thirteen hours, two by two")
            << QList<QList<int>>{{61201, 18000, -1, -1}} << 5 << 18 << 2;
        QTest::newRow("one time") << QList<QList<int>>{{20751, 20751, -1, -1}} << 5 << 6 << 1;
        // -1800 s is half an hour before midnight, so the bottom drops to -1.
        QTest::newRow("before midnight") << QList<QList<int>>{{79782, 20751, 79782, -1800}} << -1 << 23 << 2;
    }
    void hourAxis()
    {
        QFETCH(QList<QList<int>>, rows);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, step);
        std::vector<sheetrows::CalendarRow> calendar;
        for (const QList<int> &r : rows) {
            sheetrows::CalendarRow row;
            row.parisFermeture = r.at(0);
            row.parisOuverture = r.at(1);
            row.hasLoftClosing = r.at(2) != -1;
            // A time that is not drawn must not count, whatever it holds.
            row.loftFermeture = row.hasLoftClosing ? r.at(2) : 500000;
            row.hasLoftOpening = r.at(3) != -1;
            // The far-off values would move both ends if a time not drawn were counted.
            row.loftOuverture = row.hasLoftOpening ? r.at(3) : -500000;
            calendar.push_back(row);
        }
        const sheetrows::HourAxis axis = sheetrows::calendarHourAxis(calendar);
        QCOMPARE(axis.low, low);
        QCOMPARE(axis.high, high);
        QCOMPARE(axis.step, step);
    }

    void readDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("written");
        // Day and month may have one digit and spaces around them, but the year needs four ASCII
        // digits; dates come back with two-digit day and month.
        QTest::newRow("plain") << QStringLiteral("24/07/2027") << true << QStringLiteral("24/07/2027");
        QTest::newRow("short day and month")
            << QStringLiteral(" 1/4/2027 ") << true << QStringLiteral("01/04/2027");
        QTest::newRow("29 February of a leap year")
            << QStringLiteral("29/02/2028") << true << QStringLiteral("29/02/2028");
        QTest::newRow("29 February otherwise") << QStringLiteral("29/02/2027") << false << QString();
        QTest::newRow("31 April") << QStringLiteral("31/04/2027") << false << QString();
        QTest::newRow("two-digit year") << QStringLiteral("24/07/27") << false << QString();
        QTest::newRow("ISO") << QStringLiteral("2027-07-24") << false << QString();
        QTest::newRow("month 13") << QStringLiteral("01/13/2027") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٤/07/2027") << false << QString();
        // The years whose night before and day after exist in four digits.
        QTest::newRow("first day of year 1000")
            << QStringLiteral("01/01/1000") << true << QStringLiteral("01/01/1000");
        QTest::newRow("last day of year 999") << QStringLiteral("31/12/0999") << false << QString();
        QTest::newRow("last day of year 9998")
            << QStringLiteral("31/12/9998") << true << QStringLiteral("31/12/9998");
        QTest::newRow("first day of year 9999") << QStringLiteral("01/01/9999") << false << QString();
    }
    void readDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, written);
        raceday::CivilDate date;
        // The written form is checked only for accepted dates.
        QCOMPARE(readLongDate(text, &date), ok);
        if (ok)
            QCOMPARE(longDateText(date), written);
    }

    // ---- command line ---------------------------------------------------------------------------

    void carnet_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("csv");
        const QString poitiers = QStringLiteral("POITIERS;471300;0;13300;341029;56,8\n");
        // The name holding ';' is quoted, with its own quotes doubled.
        const QString quoted = QStringLiteral("\"REIMS; \"\"EST\"\"\";500306;40000;0;181419;222,3\n");
        const QString perpignan = QStringLiteral("PERPIGNAN;412300;21000;0;828060;0,9\n");
        // By name PERPIGNAN, POITIERS, REIMS; by distance 181419, 341029, then 828060 m.
        QTest::newRow("by name, the default")
            << QStringList{QStringLiteral("--carnet")} << kCarnetHeader + perpignan + poitiers + quoted;
        QTest::newRow("by name") << QStringList{QStringLiteral("--carnet"), QStringLiteral("--tri"),
                                                QStringLiteral("nom")}
                                 << kCarnetHeader + perpignan + poitiers + quoted;
        QTest::newRow("by distance") << QStringList{QStringLiteral("--carnet"),
                                                    QStringLiteral("--tri=distance")}
                                     << kCarnetHeader + quoted + poitiers + perpignan;
    }
    void carnet()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, csv);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("distgen"));
        QVERIFY(writeDistgen(path,
                             {line(QStringLiteral("REIMS; \"EST\""), 500306, 40000, 0),
                              line(QStringLiteral("  POITIERS  "), 471300, 0, 13300),
                              line(QStringLiteral("PERPIGNAN"), 412300, 21000, 0)}));
        const CommandRun run = runCommand(arguments, cli::Environment{raceday::kBuiltInLoft, path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, cli::kOk);
        QCOMPARE(run.out, csv);
        // Unlike a file saved from a window, the command's output has no byte-order mark.
        QVERIFY(!run.out.startsWith(QChar(0xFEFF)));
    }

    void carnetWithoutFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("distgen"));
        const CommandRun run = runCommand({QStringLiteral("--carnet")},
                                          cli::Environment{raceday::kBuiltInLoft, path});
        // A missing point file is not an error: only the header is printed.
        QCOMPARE(run.status, cli::kOk);
        QCOMPARE(run.out, kCarnetHeader);
        QVERIFY2(!QFile::exists(path), "the command must not create the file");
    }

    void carnetUnreadable()
    {
        QTemporaryDir dir;
        // A folder where the file should be cannot be read as one.
        const QString path = dir.filePath(QStringLiteral("distgen"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("distgen")));
        const CommandRun run = runCommand({QStringLiteral("--carnet")},
                                          cli::Environment{raceday::kBuiltInLoft, path});
        // The status is a failure, not a bad use, and nothing goes to the output.
        QCOMPARE(run.status, cli::kFailed);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("Impossible de lire le fichier %1 : c’est un dossier\n").arg(path));
    }

    void calendrier()
    {
        const CommandRun run = runCommand(
            {QStringLiteral("--calendrier"), QStringLiteral("24/07/2027"), QStringLiteral("25/07/2027")},
            cli::Environment{raceday::kBuiltInLoft, QString()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, cli::kOk);
        const QStringList lines = run.out.split(u'\n');
        // Fields holding a double quote are quoted with the quote doubled; those ending in two
        // single quotes are not.
        QCOMPARE(lines.size(), 4); // header, two days, the empty text after the last line end
        QCOMPARE(lines.at(0) + u'\n', kCalendarHeader);
        QCOMPARE(lines.at(1),
                 QStringLiteral(
                     "24/07/2027;\"22h09'42\"\"\";\"5h45'51\"\"\";07h36'09'';\"22h09'42\"\"\";5h45'51''"));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("25/07/2027;")));
        QCOMPARE(lines.at(3), QString());
    }

    // A far-north loft with a sunset on the date but no sunrise the next
    // morning: the calendar shows the opening the main window shows (the
    // closing less the Paris day), never a missing sunrise. The loft's times
    // are those the main window shows for the same loft and date; the dead
    // time is 24 h less the Paris day, which is the closing less the opening:
    // 11/06/2003: 26h03'15" - 8h59'01'' = 17h04'14'', 24 h less is 06h55'46'';
    // 20/05/2003: 25h45'15" - 9h17'49'' = 16h27'26'', 24 h less is 07h32'34'';
    // 17/12/2003: 14h28'20" - 5h13'49'' = 9h14'31'', 24 h less is 14h45'29''.
    void calendrierFarNorth_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("fields"); // date, dead time, loft closing, loft opening
        const QString c = QStringLiteral("--calendrier");
        const QString lat = QStringLiteral("--latitude");
        const QString est = QStringLiteral("--est");
        // The loft is given on the command line, by latitude and east longitude.
        QTest::newRow("66 N, start of the midnight sun")
            << QStringList{c,
                           QStringLiteral("11/06/2003"),
                           QStringLiteral("11/06/2003"),
                           lat,
                           QStringLiteral("660000"),
                           est,
                           QStringLiteral("022011")}
            << QStringList{QStringLiteral("11/06/2003"), QStringLiteral("06h55'46''"),
                           QStringLiteral("26h03'15\""), QStringLiteral("8h59'01''")};
        QTest::newRow("69 N, start of the midnight sun")
            << QStringList{c,
                           QStringLiteral("20/05/2003"),
                           QStringLiteral("20/05/2003"),
                           lat,
                           QStringLiteral("690000"),
                           est,
                           QStringLiteral("022011")}
            << QStringList{QStringLiteral("20/05/2003"), QStringLiteral("07h32'34''"),
                           QStringLiteral("25h45'15\""), QStringLiteral("9h17'49''")};
        QTest::newRow("67.5 N, start of the polar night")
            << QStringList{c,
                           QStringLiteral("17/12/2003"),
                           QStringLiteral("17/12/2003"),
                           lat,
                           QStringLiteral("673000"),
                           est,
                           QStringLiteral("022011")}
            << QStringList{QStringLiteral("17/12/2003"), QStringLiteral("14h45'29''"),
                           QStringLiteral("14h28'20\""), QStringLiteral("5h13'49''")};
    }
    void calendrierFarNorth()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, fields);
        QString out, err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // This goes through the whole command-line entry point; startWindows being false shows
        // that the command ends without opening a window.
        const cli::Invocation invocation = cli::run(QStringList{QStringLiteral("pelvaro")} + arguments,
                                                    cli::Streams{outStream, errStream});
        outStream.flush();
        errStream.flush();
        QCOMPARE(err, QString());
        QVERIFY(!invocation.startWindows);
        QCOMPARE(invocation.status, cli::kOk);
        QVERIFY2(out.startsWith(kCalendarHeader), qPrintable(out));
        qsizetype pos = kCalendarHeader.size();
        int lineNo = 2;
        // The record is read from just after the header. An unclosed-quote line of 0 means every
        // quote closed, and pos reaching the end means the output held a single day.
        const csv::Record record = csv::readRecord(out, pos, u';', lineNo);
        QCOMPARE(record.unclosedQuoteLine, 0);
        QCOMPARE(pos, out.size()); // one day, one line
        QCOMPARE(record.fields.size(), 6);
        // Only the date and the loft's three fields are set by hand; the Paris fields are checked
        // through the comparison below.
        QCOMPARE(
            (QStringList{record.fields.at(0), record.fields.at(3), record.fields.at(4), record.fields.at(5)}),
            fields);
        // The same texts as the rows of the windows, printouts and files.
        raceday::CivilDate date;
        QVERIFY(readLongDate(fields.at(0), &date));
        // The loft is rebuilt from the argument values at positions 4 and 6, with no west
        // longitude, so it matches the command's own loft.
        const raceday::Loft loft{arguments.at(4).toDouble(), arguments.at(6).toDouble(), 0};
        QCOMPARE(calendarCells(sheetrows::calendarRow(date, loft)), record.fields);
    }

    void refusals_data()
    {
        // Each message ends with a line feed, and every refusal is reported as a bad use.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString c = QStringLiteral("--calendrier");
        QTest::newRow("bad first date")
            << QStringList{c, QStringLiteral("31/02/2027"), QStringLiteral("01/03/2027")}
            << QStringLiteral("« 31/02/2027 » n’est pas une date JJ/MM/AAAA.\n");
        QTest::newRow("bad second date")
            << QStringList{c, QStringLiteral("01/03/2027"), QStringLiteral("demain")}
            << QStringLiteral("« demain » n’est pas une date JJ/MM/AAAA.\n");
        QTest::newRow("empty range")
            << QStringList{c, QStringLiteral("25/07/2027"), QStringLiteral("24/07/2027")}
            << QStringLiteral("La période est vide : le 25/07/2027 vient après le 24/07/2027.\n");
        QTest::newRow("367 days") << QStringList{c, QStringLiteral("01/01/2027"),
                                                 QStringLiteral("02/01/2028")}
                                  << QStringLiteral(
                                         "La période du 01/01/2027 au 02/01/2028 compte 367 jours : "
                                         "elle ne peut pas dépasser 366 jours.\n");
        QTest::newRow("second date missing") << QStringList{c, QStringLiteral("01/01/2027")}
                                             << QStringLiteral("--calendrier attend deux dates JJ/MM/AAAA : "
                                                               "la seconde manque.\n");
        QTest::newRow("third date") << QStringList{c, QStringLiteral("01/01/2027"),
                                                   QStringLiteral("02/01/2027"), QStringLiteral("03/01/2027")}
                                    << QStringLiteral("--calendrier attend deux dates JJ/MM/AAAA : "
                                                      "« 03/01/2027 » est de trop.\n");
        QTest::newRow("bad order") << QStringList{QStringLiteral("--carnet"), QStringLiteral("--tri"),
                                                  QStringLiteral("cap")}
                                   << QStringLiteral("--tri attend « nom » ou « distance », pas « cap ».\n");
        QTest::newRow("order alone") << QStringList{QStringLiteral("--tri"), QStringLiteral("nom")}
                                     << QStringLiteral("--tri ne s’emploie qu’avec --carnet.\n");
        QTest::newRow("order with the calendar")
            << QStringList{c, QStringLiteral("01/01/2027"), QStringLiteral("02/01/2027"),
                           QStringLiteral("--tri"), QStringLiteral("nom")}
            << QStringLiteral("--tri ne s’emploie qu’avec --carnet.\n");
        QTest::newRow("both sheets") << QStringList{QStringLiteral("--carnet"), c,
                                                    QStringLiteral("01/01/2027"),
                                                    QStringLiteral("02/01/2027")}
                                     << QStringLiteral(
                                            "--carnet et --calendrier ne peuvent pas être demandés "
                                            "ensemble.\n");
        QTest::newRow("stray argument")
            << QStringList{QStringLiteral("--carnet"), QStringLiteral("nom")}
            << QStringLiteral("--carnet ne prend pas d’argument : « nom » est de trop.\n");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CommandRun run = runCommand(arguments, cli::Environment{raceday::kBuiltInLoft, QString()});
        QCOMPARE(run.err, message);
        QCOMPARE(run.status, cli::kBadUse);
        // Nothing is printed to the output when the arguments are refused.
        QCOMPARE(run.out, QString());
    }

    void bom()
    {
        // A file saved from a window starts with the byte-order mark; the
        // command line's output does not.
        const QByteArray saved = csv::document(distanceSheetHeader(), {}, true);
        QVERIFY(saved.startsWith("\xEF\xBB\xBF"
                                 "Lieu;"));
    }
};

QTEST_GUILESS_MAIN(SheetDataTest)
#include "tst_sheetdata.moc"
