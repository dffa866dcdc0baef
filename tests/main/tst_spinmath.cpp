// The spinners' date and angle arithmetic, function by function.
#include "spinmath.h"

#include <QtTest>

using namespace spinmath;

namespace {

// Text that does not match dd/MM/yyyy gives an invalid QDate.
QDate dmy(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Packs degrees, minutes, seconds and hundredths into hundredths of a second, widening to
// Hundredths first; angle(48, 50, 0, 0) is ((48*60+50)*60+0)*100 = 17580000.
constexpr Hundredths angle(int d, int m, int s, int cc)
{
    return ((Hundredths(d) * 60 + m) * 60 + s) * 100 + cc;
}

} // namespace

class TestSpinmath : public QObject {
    Q_OBJECT

private slots:
    void dateWindow_data()
    {
        QTest::addColumn<QDate>("datejour");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("latest");
        // The window runs from 1 January seventy years back to 31 December twenty-nine years
        // ahead: 2026 gives 1956 to 2055, 2003 gives 1933 to 2032.
        QTest::newRow("2026") << dmy("17/12/2026") << dmy("01/01/1956") << dmy("31/12/2055");
        QTest::newRow("2003") << dmy("22/10/2003") << dmy("01/01/1933") << dmy("31/12/2032");
        // The first-day and last-day rows show that the window depends only on the year of
        // datejour.
        QTest::newRow("2030, first day") << dmy("01/01/2030") << dmy("01/01/1960") << dmy("31/12/2059");
        QTest::newRow("2041, last day") << dmy("31/12/2041") << dmy("01/01/1971") << dmy("31/12/2070");
    }
    void dateWindow()
    {
        QFETCH(QDate, datejour);
        QFETCH(QDate, earliest);
        QFETCH(QDate, latest);
        QCOMPARE(earliestDate(datejour), earliest);
        QCOMPARE(latestDate(datejour), latest);
        // Both ends are inside the window, one day beyond either end is outside, and an invalid
        // date is never inside.
        QVERIFY(dateInRange(earliest, datejour));
        QVERIFY(dateInRange(latest, datejour));
        QVERIFY(!dateInRange(earliest.addDays(-1), datejour));
        QVERIFY(!dateInRange(latest.addDays(1), datejour));
        QVERIFY(!dateInRange(QDate(), datejour));
        // One hundred years: every two-digit year once.
        QCOMPARE(latest.year() - earliest.year() + 1, 100);
    }

    void shortDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("02/01/2030") << dmy("02/01/2030") << "02/01/30";
        QTest::newRow("31/12/2055") << dmy("31/12/2055") << "31/12/55";
        // The year 2000 shows as "00", so the short form keeps two digits even for a zero year.
        QTest::newRow("05/01/2000") << dmy("05/01/2000") << "05/01/00";
        QTest::newRow("22/10/1956") << dmy("22/10/1956") << "22/10/56";
    }
    void shortDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(shortDateText(date), text);
        const raceday::CivilDate c = civilDate(date);
        // civilDate must carry the same year, month and day as the QDate it comes from.
        QCOMPARE((QList<int>{c.year, c.month, c.day}), (QList<int>{date.year(), date.month(), date.day()}));
    }

    void offsets_data()
    {
        QTest::addColumn<QDate>("base");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::addColumn<QDate>("result");
        QTest::newRow("nothing") << dmy("22/10/2003") << 0 << 0 << 0 << dmy("22/10/2003");
        // 30/01/2004 plus one day is 31/01, and one month on from that ends at 29/02/2004, the
        // last day of February in a leap year; days therefore come before months.
        QTest::newRow("day, then month to the month's end")
            << dmy("30/01/2004") << 1 << 1 << 0 << dmy("29/02/2004");
        QTest::newRow("31/01 plus one month") << dmy("31/01/2004") << 0 << 1 << 0 << dmy("29/02/2004");
        // No 29/02/2005 exists, so adding a year ends on 28/02.
        QTest::newRow("29/02 plus a common year") << dmy("29/02/2004") << 0 << 0 << 1 << dmy("28/02/2005");
        // Twelve months and ten years back from 29/02/2004 both land on non-leap years, giving
        // 28/02/1993; the same offsets come from positions 365, 0, 0 in dateOffsetsOfPositions.
        QTest::newRow("load's first change") << dmy("29/02/2004") << 0 << -12 << -10 << dmy("28/02/1993");
        QTest::newRow("two days back into 2029") << dmy("02/01/2030") << -2 << 0 << 0 << dmy("31/12/2029");
        QTest::newRow("29 years on") << dmy("31/12/2026") << 0 << 0 << 29 << dmy("31/12/2055");
    }
    void offsets()
    {
        QFETCH(QDate, base);
        QFETCH(int, days);
        QFETCH(int, months);
        QFETCH(int, years);
        QFETCH(QDate, result);
        QCOMPARE(offsetDate(base, days, months, years), result);
    }

    void dateOffsetsOfPositions_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("offsets");
        // Each offset is the position minus its start, 365 for days, 12 for months and 10 for
        // years; 366, 13, 11 gives 1, 1, 1.
        QTest::newRow("start") << QList<int>{365, 12, 10} << QList<int>{0, 0, 0};
        QTest::newRow("load's first change") << QList<int>{365, 0, 0} << QList<int>{0, -12, -10};
        QTest::newRow("one of each on") << QList<int>{366, 13, 11} << QList<int>{1, 1, 1};
        // Positions at 32767 still give position minus start (32767 - 365 = 32402), so no clamping
        // is expected.
        QTest::newRow("tops") << QList<int>{32767, 32767, 32767} << QList<int>{32402, 32755, 32757};
    }
    void dateOffsetsOfPositions()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, offsets);
        const DateOffsets o = dateOffsets(positions[0], positions[1], positions[2]);
        QCOMPARE((QList<int>{o.days, o.months, o.years}), offsets);
    }

    void spinnerAngles_data()
    {
        QTest::addColumn<Hundredths>("base");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<Hundredths>("result");
        const Hundredths lat = angle(48, 50, 0, 0);
        // Each spinner counts from 1000, and its distance from 1000 adds that many degrees,
        // minutes, seconds or hundredths to the base.
        QTest::newRow("start") << lat << QList<int>{1000, 1000, 1000, 1000} << lat;
        QTest::newRow("one second down") << lat << QList<int>{1000, 1000, 999, 1000} << angle(48, 49, 59, 0);
        // One hundredth below 48:50:00,00 borrows through seconds and minutes, giving 48:49:59,99.
        QTest::newRow("hundredth down borrows")
            << lat << QList<int>{1000, 1000, 1000, 999} << angle(48, 49, 59, 99);
        QTest::newRow("hundred hundredths up carry")
            << lat << QList<int>{1000, 1000, 1000, 1100} << angle(48, 50, 1, 0);
        // Ten minutes on from 48:50 carries into the degrees, giving 49:00:00,00.
        QTest::newRow("ten minutes carry a degree")
            << lat << QList<int>{1000, 1010, 1000, 1000} << angle(49, 0, 0, 0);
        QTest::newRow("degrees") << lat << QList<int>{1002, 1000, 1000, 1000} << angle(50, 50, 0, 0);
        QTest::newRow("typed loft, one second down")
            << angle(50, 10, 20, 0) << QList<int>{1000, 1000, 999, 1000} << angle(50, 10, 19, 0);
        // The result is not clamped at zero: one second below a zero base gives -100 hundredths.
        QTest::newRow("below zero") << Hundredths(0) << QList<int>{1000, 1000, 999, 1000} << Hundredths(-100);
    }
    void spinnerAngles()
    {
        QFETCH(Hundredths, base);
        QFETCH(QList<int>, positions);
        QFETCH(Hundredths, result);
        QCOMPARE(spinnerAngle(base, positions[0], positions[1], positions[2], positions[3]), result);
    }

    void angleTexts_data()
    {
        QTest::addColumn<Hundredths>("angle");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("number");
        // The shown text has two digits for each of degrees, minutes and seconds, then the given
        // separator and two digits of hundredths; the number text drops the colons and always uses
        // a point.
        QTest::newRow("start latitude") << angle(48, 50, 0, 0) << ","
                                        << "48:50:00,00"
                                        << "485000.00";
        // Leading zeros stay in both forms, so 2:20:11 becomes "02:20:11,00" and "022011.00".
        QTest::newRow("start east") << angle(2, 20, 11, 0) << ","
                                    << "02:20:11,00"
                                    << "022011.00";
        QTest::newRow("zero") << Hundredths(0) << ","
                              << "00:00:00,00"
                              << "000000.00";
        QTest::newRow("largest longitude") << angle(99, 59, 59, 99) << ","
                                           << "99:59:59,99"
                                           << "995959.99";
        QTest::newRow("point as separator") << angle(48, 59, 59, 75) << "."
                                            << "48:59:59.75"
                                            << "485959.75";
        // A negative angle is shown as all zeros.
        QTest::newRow("negative shows zero") << Hundredths(-5) << ","
                                             << "00:00:00,00"
                                             << "000000.00";
    }
    void angleTexts()
    {
        QFETCH(Hundredths, angle);
        QFETCH(QString, separator);
        QFETCH(QString, shown);
        QFETCH(QString, number);
        QCOMPARE(shownAngleText(angle, separator), shown);
        QCOMPARE(angleNumberText(shown), number);
    }

    void anglesOfNumbers_data()
    {
        QTest::addColumn<double>("ddmmss");
        QTest::addColumn<Hundredths>("result");
        QTest::newRow("built-in latitude") << 485000.0 << angle(48, 50, 0, 0);
        QTest::newRow("hundredths") << 501020.37 << angle(50, 10, 20, 37);
        // The fraction of the ddmmss number holds the hundredths: 13000.5 is 01:30:00 with 50
        // hundredths.
        QTest::newRow("west") << 13000.5 << angle(1, 30, 0, 50);
        QTest::newRow("zero") << 0.0 << Hundredths(0);
    }
    void anglesOfNumbers()
    {
        QFETCH(double, ddmmss);
        QFETCH(Hundredths, result);
        QCOMPARE(angleOfDdmmss(ddmmss), result);
    }

    void limits()
    {
        // Latitude stops one hundredth below 90 degrees; longitude stops at 99:59:59,99, the
        // largest that two degree digits can show, as the "largest longitude" row confirms.
        QCOMPARE(kLatitudeMax, angle(89, 59, 59, 99));
        QCOMPARE(kLongitudeMax, angle(99, 59, 59, 99));
        // 1000 is the neutral position that spinnerAngles treats as no change.
        QCOMPARE(kSpinnerStart, 1000);
    }
};

// Only free functions are tested here, so no application object is created.
QTEST_APPLESS_MAIN(TestSpinmath)
#include "tst_spinmath.moc"
