// The race day's figures as pure functions: calendar days, DDMMSS splitting,
// the official distance, the time texts, the Paris night and the loft's times.
// Every expected value is worked out by hand or taken from the published
// figures of the program, never from the functions under test.
#include "contexte.h"
#include "racetimes.h"

#include <QtTest>

#include <cmath>

// SunEvent has to be registered as a metatype before it can be a QTest data column and go through
// QFETCH.
Q_DECLARE_METATYPE(calculation::SunEvent)

namespace {

// Copies exactly s.size() bytes, so the UTF-8 of the texts is compared byte for byte.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

class TestRaceTimes : public QObject {
    Q_OBJECT

private slots:
    // Gregorian dates, with years from 1 to 9999 only.
    void validDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("valid");
        QTest::newRow("29/02/2004, leap year") << 2004 << 2 << 29 << true;
        QTest::newRow("29/02/2003") << 2003 << 2 << 29 << false;
        // A year divisible by 400 is a leap year, but a century year that is not, such as 2100, is
        // not.
        QTest::newRow("29/02/2000, every 400 years") << 2000 << 2 << 29 << true;
        QTest::newRow("29/02/2100, century") << 2100 << 2 << 29 << false;
        QTest::newRow("31/04") << 2030 << 4 << 31 << false;
        QTest::newRow("month 13") << 2030 << 13 << 1 << false;
        QTest::newRow("day 0") << 2030 << 1 << 0 << false;
        // Year 0 and year 10000 fall outside the accepted range of 1 to 9999.
        QTest::newRow("year 0") << 0 << 1 << 1 << false;
        QTest::newRow("01/01/0001") << 1 << 1 << 1 << true;
        QTest::newRow("31/12/9999") << 9999 << 12 << 31 << true;
        QTest::newRow("year 10000") << 10000 << 1 << 1 << false;
    }
    void validDates()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, valid);
        QCOMPARE(raceday::isValidDate(raceday::CivilDate{year, month, day}), valid);
    }

    // Days are counted from 01/01/1970 as day 0, and earlier dates are negative.
    void dayNumbers_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<qint64>("number");
        QTest::newRow("01/01/1970") << 1970 << 1 << 1 << qint64(0);
        QTest::newRow("31/12/1969") << 1969 << 12 << 31 << qint64(-1);
        // 30 years of 365 days and 7 leap days (1972 ... 1996) plus Jan and Feb 2000 (31 + 29).
        QTest::newRow("01/03/2000") << 2000 << 3 << 1 << qint64(30 * 365 + 7 + 60);
        // 60 years with 15 leap days (1972 ... 2028) and one day.
        QTest::newRow("02/01/2030") << 2030 << 1 << 2 << qint64(60 * 365 + 15 + 1);
        // 86 years with 21 leap days (1972 ... 2052), less one day.
        QTest::newRow("31/12/2055") << 2055 << 12 << 31 << qint64(86 * 365 + 21 - 1);
        // Both ends of the valid range must still convert, and convert back.
        QTest::newRow("01/01/0001") << 1 << 1 << 1 << qint64(-719162);
        QTest::newRow("31/12/9999") << 9999 << 12 << 31 << qint64(2932896);
    }
    void dayNumbers()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(qint64, number);
        const raceday::CivilDate date{year, month, day};
        QCOMPARE(qint64(raceday::dayNumber(date)), number);
        // dateOfDayNumber must undo dayNumber exactly.
        QCOMPARE(raceday::dateOfDayNumber(number), date);
    }

    // The result is printed as a short date, dd/mm/yy, with a two-digit year.
    void addingDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("days");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("into the leap day") << 2004 << 2 << 28 << 1 << QByteArray("29/02/04");
        QTest::newRow("over the leap day") << 2004 << 2 << 29 << 1 << QByteArray("01/03/04");
        QTest::newRow("into 2030") << 2029 << 12 << 31 << 1 << QByteArray("01/01/30");
        // A negative count goes back in time and crosses the year boundary.
        QTest::newRow("two days back from 02/01/2030") << 2030 << 1 << 2 << -2 << QByteArray("31/12/29");
        QTest::newRow("into 2056") << 2055 << 12 << 31 << 1 << QByteArray("01/01/56");
        // 366 days from 22/10/2003 crosses 29/02/2004 and so lands on the same date a year later.
        QTest::newRow("a year of days") << 2003 << 10 << 22 << 366 << QByteArray("22/10/04");
        QTest::newRow("nothing") << 2041 << 3 << 15 << 0 << QByteArray("15/03/41");
    }
    void addingDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, days);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(raceday::shortDateText(raceday::addDays(raceday::CivilDate{year, month, day}, days))),
                 text);
    }

    // DDMMSS is split into degrees, minutes and seconds. The seconds are rounded to whole numbers,
    // with a half going to the even neighbour.
    void splitting_data()
    {
        QTest::addColumn<double>("ddmmss");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("s");
        QTest::newRow("485000") << 485000.0 << 48.0 << 50.0 << 0.0;
        // 59.75 rounds to 60, and the 60 stays in the seconds instead of being carried into the
        // minutes.
        QTest::newRow("hundredths round to 60 seconds") << 485959.75 << 48.0 << 59.0 << 60.0;
        // 0.5 becomes 0 and 1.5 becomes 2: a half always goes to the even number.
        QTest::newRow("a half goes to the even 0") << 485000.5 << 48.0 << 50.0 << 0.0;
        QTest::newRow("a half goes to the even 2") << 485001.5 << 48.0 << 50.0 << 2.0;
        QTest::newRow("three degree digits") << 1203000.0 << 120.0 << 30.0 << 0.0;
        QTest::newRow("minutes only") << 5036.0 << 0.0 << 50.0 << 36.0;
        QTest::newRow("zero") << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void splitting()
    {
        QFETCH(double, ddmmss);
        QFETCH(double, d);
        QFETCH(double, m);
        QFETCH(double, s);
        const raceday::DmsParts p = raceday::splitDdmmss(ddmmss);
        QCOMPARE(p.d, d);
        QCOMPARE(p.m, m);
        QCOMPARE(p.s, s);
    }

    // The latitude and longitude are split for the sun calculation. A west longitude makes all
    // three longitude parts negative.
    void sunPlaces_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<QList<double>>("place");
        QTest::newRow("built-in loft") << raceday::kBuiltInLoft.lat << raceday::kBuiltInLoft.est
                                       << raceday::kBuiltInLoft.ouest << QList<double>{48, 50, 0, 2, 20, 11};
        QTest::newRow("west: all three negative")
            << 461000.0 << 0.0 << 10900.0 << QList<double>{46, 10, 0, -1, -9, 0};
        // An east value below one second counts as no east longitude, so the west one is used.
        QTest::newRow("east below one second uses the west")
            << 461000.0 << 0.5 << 10900.0 << QList<double>{46, 10, 0, -1, -9, 0};
        QTest::newRow("neither: Greenwich") << 461000.0 << 0.0 << 0.0 << QList<double>{46, 10, 0, 0, 0, 0};
        // The rounding of the split applies: 59.75 s becomes 60 and 11.5 s becomes 12.
        QTest::newRow("hundredths rounded")
            << 485959.75 << 22011.5 << 0.0 << QList<double>{48, 59, 60, 2, 20, 12};
    }
    void sunPlaces()
    {
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(QList<double>, place);
        const raceday::SunPlace p = raceday::sunPlaceOf(raceday::Loft{lat, est, ouest});
        QCOMPARE((QList<double>{p.latd, p.latm, p.lats, p.lond, p.lonm, p.lons}), place);
    }

    // The west longitude is used when there is no east value of at least one second and the west
    // value is above zero.
    void westLongitudeInUse_data()
    {
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<bool>("west");
        QTest::newRow("east") << 22011.0 << 0.0 << false;
        QTest::newRow("west") << 0.0 << 13000.0 << true;
        QTest::newRow("neither") << 0.0 << 0.0 << false;
        QTest::newRow("east below a second, west") << 0.5 << 13000.0 << true;
        // Even half a second of west longitude counts as a west longitude.
        QTest::newRow("west of hundredths only") << 0.0 << 0.5 << true;
    }
    void westLongitudeInUse()
    {
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(bool, west);
        QCOMPARE(raceday::usesWestLongitude(raceday::Loft{485000, est, ouest}), west);
    }

    // Paris keeps its hundredths of a second, unlike the rounded split of a loft.
    void parisIsOnePlace()
    {
        QCOMPARE((QList<double>{raceday::kParis.latd, raceday::kParis.latm, raceday::kParis.lats,
                                raceday::kParis.lond, raceday::kParis.lonm, raceday::kParis.lons}),
                 (QList<double>{48, 49, 59.75, 2, 20, 11.22}));
    }

    // A latitude below one second counts as no latitude for the distance.
    void distanceLatitude_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("has");
        QTest::newRow("48:50:00") << 485000.0 << true;
        QTest::newRow("one second") << 1.0 << true;
        QTest::newRow("half a second") << 0.5 << false;
        QTest::newRow("zero") << 0.0 << false;
    }
    void distanceLatitude()
    {
        QFETCH(double, lat);
        QFETCH(bool, has);
        QCOMPARE(raceday::hasDistanceLatitude(raceday::Loft{lat, 22011, 0}), has);
    }

    // The loft at 48° 59' 59.75'' N, 2° 20' 11.22'' E and the published distances.
    void distances_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<double>("metres");
        QTest::newRow("north-east") << 500306.0 << 40000.0 << 0.0 << 167886.0;
        QTest::newRow("west point") << 433700.0 << 0.0 << 13000.0 << 667171.0;
        // 449942.516 is rounded down to 449942, as distlieu does for the same point.
        QTest::newRow("fraction from 0.5 to 0.55 goes down") << 450000.0 << 12600.0 << 0.0 << 449942.0;
        QTest::newRow("both longitudes 0") << 450000.0 << 0.0 << 0.0 << 478807.0;
        QTest::newRow("the loft itself") << 485959.75 << 22011.22 << 0.0 << 0.0;
    }
    void distances()
    {
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(double, metres);
        // The loft is always the built-in east loft. The columns give the release point only, and
        // the distances match distlieu's for the same points.
        QCOMPARE(raceday::officialDistance(raceday::Loft{485959.75, 22011.22, 0}, lat, est, ouest), metres);
    }

    // A west loft: the same distance as the east loft mirrored with the point.
    void westLoftDistance()
    {
        // Mirroring both the loft and the point across Greenwich gives the same distance as the
        // east loft to 50° 03' 06" N, 4° E.
        QCOMPARE(raceday::officialDistance(raceday::Loft{485959.75, 0, 22011.22}, 500306.0, 0.0, 40000.0),
                 167886.0);
    }

    void timeTexts_data()
    {
        QTest::addColumn<int>("kind"); // 0 clock, 1 opening, 2 dead time
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QByteArray>("text");
        // 68315 = 18·3600 + 58·60 + 35. A clock text has unpadded hours, two-digit minutes and
        // seconds, and a closing double quote.
        QTest::newRow("clock 18h58'35") << 0 << qint64(68315) << QByteArray("18h58'35\"");
        QTest::newRow("clock 7h33'55") << 0 << qint64(27235) << QByteArray("7h33'55\"");
        QTest::newRow("clock midnight") << 0 << qint64(0) << QByteArray("0h00'00\"");
        // Hours are not wrapped at 24: 95487 s is 26h31'27".
        QTest::newRow("clock past 24 h") << 0 << qint64(95487) << QByteArray("26h31'27\"");
        // -1800 splits into -1 hour plus 1800 s, which gives -1h30'00".
        QTest::newRow("clock before midnight") << 0 << qint64(-1800) << QByteArray("-1h30'00\"");
        // An opening text ends its seconds with two single quotes instead of a double quote.
        QTest::newRow("opening 7h55'35") << 1 << qint64(28535) << QByteArray("7h55'35''");
        QTest::newRow("opening 10 h") << 1 << qint64(36000) << QByteArray("10h00'00''");
        QTest::newRow("opening 0") << 1 << qint64(0) << QByteArray("0h00'00''");
        QTest::newRow("opening 22h51'22") << 1 << qint64(82282) << QByteArray("22h51'22''");
        QTest::newRow("dead time 12h35'00") << 2 << qint64(45300) << QByteArray("12h35'00''");
        // Only the dead time pads its hours to two digits: 24696 s is 06h51'36''.
        QTest::newRow("dead time, two-digit hours") << 2 << qint64(24696) << QByteArray("06h51'36''");
        QTest::newRow("dead time 14h39'05") << 2 << qint64(52745) << QByteArray("14h39'05''");
    }
    void timeTexts()
    {
        QFETCH(int, kind);
        QFETCH(qint64, seconds);
        QFETCH(QByteArray, text);
        const std::string t = kind == 0 ? raceday::clockText(seconds)
            : kind == 1                 ? raceday::openingText(seconds)
                                        : raceday::deadTimeText(seconds);
        QCOMPARE(bytes(t), text);
    }

    void noSunTexts_data()
    {
        // sunset picks between "coucher" and "lever", and the event picks the words in
        // parentheses.
        QTest::addColumn<bool>("sunset");
        QTest::addColumn<calculation::SunEvent>("event");
        QTest::addColumn<QString>("text");
        QTest::newRow("no sunset, midnight sun")
            << true << calculation::SunEvent::NeverSets
            << "pas de coucher du soleil à cette latitude le 21/06/03 (soleil de minuit)";
        QTest::newRow("no sunset, polar night")
            << true << calculation::SunEvent::NeverRises
            << "pas de coucher du soleil à cette latitude le 21/06/03 (nuit polaire)";
        QTest::newRow("no sunrise, polar night")
            << false << calculation::SunEvent::NeverRises
            << "pas de lever du soleil à cette latitude le 21/06/03 (nuit polaire)";
    }
    void noSunTexts()
    {
        QFETCH(bool, sunset);
        QFETCH(calculation::SunEvent, event);
        QFETCH(QString, text);
        // The text is compared as a QString, so the accented "à" in the UTF-8 text compares as one
        // character.
        QCOMPARE(QString::fromStdString(raceday::noSunText(sunset, event, "21/06/03")), text);
    }

    // Published Paris times, and those of the dates past 2029.
    void parisNights_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("fermeture");
        QTest::addColumn<int>("ouverture");
        QTest::addColumn<QByteArray>("texts"); // closing | next day | opening | dead time
        // 69515 s is 19h18'35" and 28415 s is 7h53'35". The Paris day is their difference, 41100,
        // and the dead time is 86400 - 41100 = 45300, that is 12h35'00''.
        QTest::newRow("22/10/2003") << 2003 << 10 << 22 << 69515 << 28415
                                    << QByteArray("19h18'35\"|23/10/03|7h53'35\"|12h35'00''");
        QTest::newRow("21/06/2003") << 2003 << 6 << 21 << 80802 << 19098
                                    << QByteArray("22h26'42\"|22/06/03|5h18'18\"|06h51'36''");
        QTest::newRow("28/02/2004") << 2004 << 2 << 28 << 72014 << 29055
                                    << QByteArray("20h00'14\"|29/02/04|8h04'15\"|12h04'01''");
        QTest::newRow("31/12/2003") << 2003 << 12 << 31 << 66755 << 33267
                                    << QByteArray("18h32'35\"|01/01/04|9h14'27\"|14h41'52''");
        QTest::newRow("24/07/2027") << 2027 << 7 << 24 << 79782 << 20751
                                    << QByteArray("22h09'42\"|25/07/27|5h45'51\"|07h36'09''");
        QTest::newRow("02/01/2030") << 2030 << 1 << 2 << 66906 << 33251
                                    << QByteArray("18h35'06\"|03/01/30|9h14'11\"|14h39'05''");
    }
    void parisNights()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, fermeture);
        QFETCH(int, ouverture);
        QFETCH(QByteArray, texts);
        const raceday::ParisNight n = raceday::parisNight(raceday::CivilDate{year, month, day});
        QCOMPARE(n.fermeture, fermeture);
        QCOMPARE(n.ouverture, ouverture);
        // jourparis is the time from opening to closing, and the dead time is the rest of the
        // 86400 s of a day.
        QCOMPARE(n.jourparis, fermeture - ouverture);
        QCOMPARE(n.deadTime, 86400 - (fermeture - ouverture));
        QCOMPARE(bytes(n.txtfermeture + '|' + n.lendemain + '|' + n.txtouverture + '|' + n.txtDeadTime),
                 texts);
    }

    void loftNights_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<int>("jourparis");
        QTest::addColumn<calculation::SunEvent>("closingEvent");
        QTest::addColumn<int>("fermeture");
        QTest::addColumn<bool>("hasOpening");
        QTest::addColumn<int>("ouverture");
        QTest::addColumn<QByteArray>("texts"); // closing | opening
        // The loft's opening is its closing less the Paris day: 79782 - 59031 = 20751.
        QTest::newRow("built-in loft, 24/07/2027")
            << 2027 << 7 << 24 << 485000.0 << 22011.0 << 0.0 << 59031 << calculation::SunEvent::Found << 79782
            << true << 20751 << QByteArray("22h09'42\"|5h45'51''");
        // Closing 70610, opening 70610 - 41100 = 29510.
        QTest::newRow("46:10 N 01:09 W, 22/10/2003")
            << 2003 << 10 << 22 << 461000.0 << 0.0 << 10900.0 << 41100 << calculation::SunEvent::Found
            << 70610 << true << 29510 << QByteArray("19h36'50\"|8h11'50''");
        // Closing 57586, less the Paris day 61704, is -4118: 82282 the evening before.
        QTest::newRow("far east: opening before midnight")
            << 2003 << 6 << 21 << 485000.0 << 992011.0 << 0.0 << 61704 << calculation::SunEvent::Found
            << 57586 << true << 82282 << QByteArray("15h59'46\"|22h51'22''");
        // A sunset but no sunrise next morning: the opening still follows the closing.
        QTest::newRow("66 N, 11/06/2003")
            << 2003 << 6 << 11 << 660000.0 << 22011.0 << 0.0 << 61454 << calculation::SunEvent::Found << 93795
            << true << 32341 << QByteArray("26h03'15\"|8h59'01''");
        // With no sunset, the closing time is 0, there is no opening, and both texts are empty.
        QTest::newRow("no sunset, midnight sun")
            << 2003 << 6 << 21 << 885000.0 << 22011.0 << 0.0 << 61704 << calculation::SunEvent::NeverSets << 0
            << false << 0 << QByteArray("|");
        QTest::newRow("no sunset, polar night")
            << 2003 << 12 << 21 << 885000.0 << 22011.0 << 0.0 << 30000 << calculation::SunEvent::NeverRises
            << 0 << false << 0 << QByteArray("|");
    }
    void loftNights()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(int, jourparis);
        QFETCH(calculation::SunEvent, closingEvent);
        QFETCH(int, fermeture);
        QFETCH(bool, hasOpening);
        QFETCH(int, ouverture);
        QFETCH(QByteArray, texts);
        // jourparis comes from the caller, so the loft's times depend on the Paris night computed
        // beforehand.
        const raceday::LoftTimes t = raceday::loftTimes(raceday::CivilDate{year, month, day},
                                                        raceday::Loft{lat, est, ouest}, jourparis);
        QCOMPARE(t.closingEvent, closingEvent);
        QCOMPARE(t.fermeture, fermeture);
        QCOMPARE(t.hasOpening, hasOpening);
        QCOMPARE(t.ouverture, ouverture);
        QCOMPARE(bytes(t.txtfermeture + '|' + t.txtouverture), texts);
    }

    // DDMMSS becomes a count of hundredths of a second of arc: (d·3600 + m·60 + s)·100.
    void hundredths_data()
    {
        QTest::addColumn<double>("ddmmss");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("48:50:00,37") << 485000.37 << qint64((48 * 3600 + 50 * 60) * 100 + 37);
        // One hundredth below 90°, that is 90·360000 - 1.
        QTest::newRow("89:59:59,99") << 895959.99 << qint64(90LL * 360000 - 1);
        QTest::newRow("99:59:59,99") << 995959.99 << qint64(100LL * 360000 - 1);
        QTest::newRow("00:00:00,01") << 0.01 << qint64(1);
        QTest::newRow("02:20:11") << 22011.0 << qint64((2 * 3600 + 20 * 60 + 11) * 100);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void hundredths()
    {
        QFETCH(double, ddmmss);
        QFETCH(qint64, hundredths);
        QCOMPARE(qint64(raceday::hundredthsOfDdmmss(ddmmss)), hundredths);
        // Converting back must give exactly the DDMMSS value that went in.
        QCOMPARE(raceday::ddmmssOfHundredths(hundredths), ddmmss);
    }

    // The coordinate texts of the loft's line and of the club's sheet.
    void coordinateTexts_data()
    {
        QTest::addColumn<double>("ddmmss");
        QTest::addColumn<char>("side");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("the built-in loft's latitude") << 485000.0 << 'N' << QByteArray("48:50:00,00 N");
        QTest::newRow("one degree west, half a second") << 13300.5 << 'O' << QByteArray("01:33:00,50 O");
        QTest::newRow("largest longitude") << 995959.99 << 'E' << QByteArray("99:59:59,99 E");
        QTest::newRow("a hundredth") << 0.01 << 'E' << QByteArray("00:00:00,01 E");
        // Here a half hundredth rounds up to ,38, unlike the half-to-even rounding of splitDdmmss.
        QTest::newRow("half a hundredth rounds up") << 485000.375 << 'N' << QByteArray("48:50:00,38 N");
        // Degrees of 100 or more take three digits.
        QTest::newRow("a hundred degrees") << 1000000.0 << 'E' << QByteArray("100:00:00,00 E");
        QTest::newRow("zero") << 0.0 << 'E' << QByteArray("00:00:00,00 E");
        // A negative value and NaN both print as zero, followed by the side letter given.
        QTest::newRow("negative") << -22011.0 << 'E' << QByteArray("00:00:00,00 E");
        QTest::newRow("not a number") << std::nan("") << 'N' << QByteArray("00:00:00,00 N");
    }
    void coordinateTexts()
    {
        QFETCH(double, ddmmss);
        QFETCH(char, side);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(raceday::coordinateText(ddmmss, side)), text);
    }

    // The shared context as the main window's routines leave it.
    void recordedContext()
    {
        const raceday::CivilDate date{2003, 10, 22};
        const raceday::ParisNight night = raceday::parisNight(date);
        // recordParisNight writes the date texts, the Paris day and the next day into the shared
        // context.
        recordParisNight(date, night);
        Contexte &c = contexte();
        QCOMPARE(QByteArray((c.jour + '/' + c.mois + '/' + c.annee).c_str()), QByteArray("22/10/2003"));
        QCOMPARE(c.jourparis, 41100);
        // These are the seconds of Paris's own coordinates, 59.75 and 11.22.
        QCOMPARE(c.lats, 59.75);
        QCOMPARE(c.lons, 11.22);
        QCOMPARE(bytes(c.lendemain), QByteArray("23/10/03"));

        const raceday::Loft loft{461000.0, 0.0, 10900.0};
        // The sun place is overwritten with the loft's split coordinates, which are negative for a
        // west longitude. jourparis keeps its value from the Paris night.
        recordLoftTimes(loft, raceday::loftTimes(date, loft, c.jourparis));
        QCOMPARE((QList<double>{c.latd, c.latm, c.lats, c.lond, c.lonm, c.lons}),
                 (QList<double>{46, 10, 0, -1, -9, 0}));
        QCOMPARE(c.fermeture, 70610);
        QCOMPARE(bytes(c.txtouverture), QByteArray("8h11'50''"));
        QCOMPARE(c.jourparis, 41100);

        // For a west loft, loncol is stored negative. The distance is stored as given, 1234, and
        // is not recomputed.
        recordDistance(raceday::Loft{485959.75, 0, 22011.22}, 433700.0, 0.0, 13000.0, 1234.0);
        QCOMPARE(c.dmslat, 433700.0);
        QCOMPARE(c.dmsouest, 13000.0);
        QCOMPARE(c.loncol, -2.33645);
        QCOMPARE(c.lonlieu, -1.5);
        QCOMPARE(c.distance, 1234.0);
    }
};

QTEST_APPLESS_MAIN(TestRaceTimes)
#include "tst_racetimes.moc"
