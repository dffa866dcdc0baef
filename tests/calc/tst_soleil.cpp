// Closing and opening times from sunset and the next day's sunrise.
#include "contexte.h"
#include "racetimes.h"

#include <QtTest>

// Registers calculation::SunEvent with Qt's meta-type system. The addColumn<calculation::SunEvent>
// and QFETCH of that type in sunStaysUpOrDown need this registration to compile.
Q_DECLARE_METATYPE(calculation::SunEvent)

namespace {

// Adds six double columns: degrees, minutes and seconds of latitude, then the same three for
// longitude. Each row must push its six place values in this order, right after the columns added
// before it. The test functions fetch them under these exact names. Three data tables share this
// helper, so their place layout always matches.
void addPlaceColumns()
{
    QTest::addColumn<double>("latd");
    QTest::addColumn<double>("latm");
    QTest::addColumn<double>("lats");
    QTest::addColumn<double>("lond");
    QTest::addColumn<double>("lonm");
    QTest::addColumn<double>("lons");
}

} // namespace

// Drives the sun-time calculation in two ways. One fills the shared Contexte from date texts and
// calls soleil(). The other calls calculation::sunTimes directly with integers. Qt runs each slot
// that has a _data twin once per row of that table.
class TestSoleil : public QObject {
    Q_OBJECT

private slots:
    void closingAndOpening_data();
    void closingAndOpening();
    void nextDay_data();
    void nextDay();
    void sunStaysUpOrDown_data();
    void sunStaysUpOrDown();
    void invalidDate_data();
    void invalidDate();
    void absurdPlace_data();
    void absurdPlace();
};

// Each row gives the date as three texts, then the place. It then gives the expected closing in
// seconds and as text, the next-day text as dd/mm/yy, and the expected opening in seconds and as
// text.
void TestSoleil::closingAndOpening_data()
{
    QTest::addColumn<QByteArray>("jour");
    QTest::addColumn<QByteArray>("mois");
    QTest::addColumn<QByteArray>("annee");
    addPlaceColumns();
    QTest::addColumn<int>("fermeture");
    QTest::addColumn<QByteArray>("txtfermeture");
    QTest::addColumn<QByteArray>("lendemain");
    QTest::addColumn<int>("ouverture");
    QTest::addColumn<QByteArray>("txtouverture");

    // Appends the six kParis place values after the date texts and returns the same row, so the
    // expected values can be chained onto the result. It must come after the date texts and before
    // the expectations to match the column order.
    const auto paris = [](QTestData &row) -> QTestData & {
        return row << raceday::kParis.latd << raceday::kParis.latm << raceday::kParis.lats
                   << raceday::kParis.lond << raceday::kParis.lonm << raceday::kParis.lons;
    };
    // Minutes carry into the hours on both sides.
    paris(QTest::newRow("Paris, autumn") << QByteArray("22") << QByteArray("10") << QByteArray("2003"))
        << 69515 << QByteArray("19h18'35\"") << QByteArray("23/10/03") << 28415 << QByteArray("7h53'35\"");
    // The closing is 80802 s = 22*3600 + 26*60 + 42, written 22h26'42". Seconds and text describe
    // the same time.
    paris(QTest::newRow("Paris, longest day") << QByteArray("21") << QByteArray("6") << QByteArray("2003"))
        << 80802 << QByteArray("22h26'42\"") << QByteArray("22/06/03") << 19098 << QByteArray("5h18'18\"");
    // February for the closing, 29 February for the opening.
    paris(QTest::newRow("Paris, leap day next") << QByteArray("28") << QByteArray("2") << QByteArray("2004"))
        << 72014 << QByteArray("20h00'14\"") << QByteArray("29/02/04") << 29055 << QByteArray("8h04'15\"");
    // The next day crosses into a new year, so lendemain carries the next year's two digits.
    paris(QTest::newRow("Paris, new year next") << QByteArray("31") << QByteArray("12") << QByteArray("2003"))
        << 66755 << QByteArray("18h32'35\"") << QByteArray("01/01/04") << 33267 << QByteArray("9h14'27\"");
    // A place west of Greenwich has both its degrees and its minutes negative (-1 and -9). Its
    // closing of 70610 s is 1095 s later than the Paris autumn row for the same date.
    QTest::newRow("west longitude") << QByteArray("22") << QByteArray("10") << QByteArray("2003") << 46.0
                                    << 10.0 << 0.0 << -1.0 << -9.0 << 0.0 << 70610 << QByteArray("19h36'50\"")
                                    << QByteArray("23/10/03") << 28979 << QByteArray("8h02'59\"");
    // Hours are not reduced modulo 24: far west, the sun sets after midnight UT + 2.
    QTest::newRow("after midnight") << QByteArray("21") << QByteArray("6") << QByteArray("2003") << 48.0
                                    << 0.0 << 0.0 << -60.0 << 0.0 << 0.0 << 95487 << QByteArray("26h31'27\"")
                                    << QByteArray("22/06/03") << 34253 << QByteArray("9h30'53\"");
    // Far east the sunrise falls on the previous day: a negative hour.
    QTest::newRow("before midnight") << QByteArray("21") << QByteArray("6") << QByteArray("2003") << 48.0
                                     << 0.0 << 0.0 << 170.0 << 0.0 << 0.0 << 40437 << QByteArray("11h13'57\"")
                                     << QByteArray("22/06/03") << -20796 << QByteArray("-6h13'24\"");
    // Texts with blanks around the digits, as a label could hold them.
    paris(QTest::newRow("date texts with blanks")
          << QByteArray(" 22 ") << QByteArray("10 ") << QByteArray(" 2003"))
        << 69515 << QByteArray("19h18'35\"") << QByteArray("23/10/03") << 28415 << QByteArray("7h53'35\"");
}

// Passes inputs and results through the object that contexte() returns. The inputs are written
// into c, soleil() reads them and writes its results back into c, so the checks read c rather than
// a return value. Every row reuses the same object.
void TestSoleil::closingAndOpening()
{
    QFETCH(QByteArray, jour);
    QFETCH(QByteArray, mois);
    QFETCH(QByteArray, annee);
    QFETCH(double, latd);
    QFETCH(double, latm);
    QFETCH(double, lats);
    QFETCH(double, lond);
    QFETCH(double, lonm);
    QFETCH(double, lons);
    QFETCH(int, fermeture);
    QFETCH(QByteArray, txtfermeture);
    QFETCH(QByteArray, lendemain);
    QFETCH(int, ouverture);
    QFETCH(QByteArray, txtouverture);

    Contexte &c = contexte();
    c.jour = jour.toStdString();
    c.mois = mois.toStdString();
    c.annee = annee.toStdString();
    c.latd = latd;
    c.latm = latm;
    c.lats = lats;
    c.lond = lond;
    c.lonm = lonm;
    c.lons = lons;
    // Both events are set to a value other than Found before the call. The two Found checks below
    // therefore pass only if soleil() wrote them for this row, not if an earlier row left them
    // set.
    c.closingEvent = c.openingEvent = calculation::SunEvent::NeverRises;
    soleil();

    QCOMPARE(c.fermeture, fermeture);
    QCOMPARE(QByteArray::fromStdString(c.txtfermeture), txtfermeture);
    QCOMPARE(QByteArray::fromStdString(c.lendemain), lendemain);
    // In the "before midnight" row the opening is -20796 s, written -6h13'24". The hour is rounded
    // down to -6 and the minutes and seconds stay positive: -21600 + 13*60 + 24 = -21600 + 804 =
    // -20796.
    QCOMPARE(c.ouverture, ouverture);
    QCOMPARE(QByteArray::fromStdString(c.txtouverture), txtouverture);
    QCOMPARE(c.closingEvent, calculation::SunEvent::Found);
    QCOMPARE(c.openingEvent, calculation::SunEvent::Found);
}

// Checks only the next-day text. The rows cover month ends, February in common and leap years,
// century years and the year end, always at the Paris place.
void TestSoleil::nextDay_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QByteArray>("lendemain");

    QTest::newRow("within a month") << 2003 << 10 << 22 << QByteArray("23/10/03");
    QTest::newRow("end of a 30-day month") << 2003 << 4 << 30 << QByteArray("01/05/03");
    QTest::newRow("end of a 31-day month") << 2003 << 1 << 31 << QByteArray("01/02/03");
    QTest::newRow("28 February, common year") << 2003 << 2 << 28 << QByteArray("01/03/03");
    QTest::newRow("28 February, leap year") << 2004 << 2 << 28 << QByteArray("29/02/04");
    QTest::newRow("29 February") << 2004 << 2 << 29 << QByteArray("01/03/04");
    // 1900 is divisible by 100 but not by 400, so its February has 28 days. 2000 is divisible by
    // 400 and has a 29th day.
    QTest::newRow("1900 is not a leap year") << 1900 << 2 << 28 << QByteArray("01/03/00");
    QTest::newRow("2000 is a leap year") << 2000 << 2 << 28 << QByteArray("29/02/00");
    QTest::newRow("end of the year") << 2029 << 12 << 31 << QByteArray("01/01/30");
    // Only the last two digits of the year are written, so the day after the end of 9999 shows 00.
    QTest::newRow("end of the last year") << 9999 << 12 << 31 << QByteArray("01/01/00");
}

void TestSoleil::nextDay()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QByteArray, lendemain);

    // Calls sunTimes with numeric date parts. This skips the text parsing and the shared Contexte,
    // and returns a SunTimes value.
    const calculation::SunTimes t = calculation::sunTimes(
        year, month, day, raceday::kParis.latd, raceday::kParis.latm, raceday::kParis.lats,
        raceday::kParis.lond, raceday::kParis.lonm, raceday::kParis.lons);
    QCOMPARE(QByteArray::fromStdString(t.lendemain), lendemain);
    QCOMPARE(t.closingEvent, calculation::SunEvent::Found);
    QCOMPARE(t.openingEvent, calculation::SunEvent::Found);
}

// Rows where the sun may stay above or below the horizon all day. Each row gives the expected
// closing and opening events, and the next-day text, which is expected even when neither event is
// Found.
void TestSoleil::sunStaysUpOrDown_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    addPlaceColumns();
    QTest::addColumn<calculation::SunEvent>("closing");
    QTest::addColumn<calculation::SunEvent>("opening");
    QTest::addColumn<QByteArray>("lendemain");

    QTest::newRow("80 N, June") << 6 << 21 << 80.0 << 0.0 << 0.0 << 2.0 << 0.0 << 0.0
                                << calculation::SunEvent::NeverSets << calculation::SunEvent::NeverSets
                                << QByteArray("22/06/03");
    QTest::newRow("80 N, December") << 12 << 21 << 80.0 << 0.0 << 0.0 << 2.0 << 0.0 << 0.0
                                    << calculation::SunEvent::NeverRises << calculation::SunEvent::NeverRises
                                    << QByteArray("22/12/03");
    QTest::newRow("north pole, June")
        << 6 << 21 << 90.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::NeverSets
        << calculation::SunEvent::NeverSets << QByteArray("22/06/03");
    QTest::newRow("north pole, March 1")
        << 3 << 1 << 90.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::NeverRises
        << calculation::SunEvent::NeverRises << QByteArray("02/03/03");
    // 89 + 59/60 + 60/3600 is exactly 90, so this row expects NeverRises for both events, as at
    // the pole in December.
    QTest::newRow("pole as 89 59' 60\"")
        << 12 << 21 << 89.0 << 59.0 << 60.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::NeverRises
        << calculation::SunEvent::NeverRises << QByteArray("22/12/03");
    // Between 66 N and 65 N on the same date, both events change from NeverSets to Found.
    QTest::newRow("66 N, longest day")
        << 6 << 21 << 66.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::NeverSets
        << calculation::SunEvent::NeverSets << QByteArray("22/06/03");
    // 65 N still has a short night.
    QTest::newRow("65 N, longest day")
        << 6 << 21 << 65.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::Found
        << calculation::SunEvent::Found << QByteArray("22/06/03");
    // Midsummer of the southern hemisphere.
    QTest::newRow("south of the equator, December")
        << 12 << 21 << -80.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << calculation::SunEvent::NeverSets
        << calculation::SunEvent::NeverSets << QByteArray("22/12/03");
}

// When an event is not Found, its seconds must be 0 and its text empty. When it is Found, only the
// presence of a text is checked, not its value.
void TestSoleil::sunStaysUpOrDown()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, latd);
    QFETCH(double, latm);
    QFETCH(double, lats);
    QFETCH(double, lond);
    QFETCH(double, lonm);
    QFETCH(double, lons);
    QFETCH(calculation::SunEvent, closing);
    QFETCH(calculation::SunEvent, opening);
    QFETCH(QByteArray, lendemain);

    // The year is 2003 for every row, which is why each lendemain ends in 03.
    const calculation::SunTimes t = calculation::sunTimes(2003, month, day, latd, latm, lats, lond, lonm,
                                                          lons);
    QCOMPARE(t.closingEvent, closing);
    QCOMPARE(t.openingEvent, opening);
    QCOMPARE(QByteArray::fromStdString(t.lendemain), lendemain);
    if (closing != calculation::SunEvent::Found) {
        QCOMPARE(t.fermeture, 0);
        QVERIFY(t.txtfermeture.empty());
    } else {
        QVERIFY(!t.txtfermeture.empty());
    }
    if (opening != calculation::SunEvent::Found) {
        QCOMPARE(t.ouverture, 0);
        QVERIFY(t.txtouverture.empty());
    } else {
        QVERIFY(!t.txtouverture.empty());
    }
}

// Date texts that soleil() must refuse: impossible calendar days, fields out of range, empty
// texts, words, a decimal comma, a sign, a twenty-digit year, and a whole date packed into the day
// text.
void TestSoleil::invalidDate_data()
{
    QTest::addColumn<QByteArray>("jour");
    QTest::addColumn<QByteArray>("mois");
    QTest::addColumn<QByteArray>("annee");

    QTest::newRow("31 April") << QByteArray("31") << QByteArray("4") << QByteArray("2003");
    QTest::newRow("29 February, common year") << QByteArray("29") << QByteArray("2") << QByteArray("2003");
    QTest::newRow("month 13") << QByteArray("1") << QByteArray("13") << QByteArray("2003");
    QTest::newRow("month 0") << QByteArray("1") << QByteArray("0") << QByteArray("2003");
    QTest::newRow("day 0") << QByteArray("0") << QByteArray("5") << QByteArray("2003");
    QTest::newRow("year 0") << QByteArray("1") << QByteArray("5") << QByteArray("0");
    QTest::newRow("empty texts") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("letters") << QByteArray("un") << QByteArray("mai") << QByteArray("deux");
    QTest::newRow("fraction of a day") << QByteArray("1,5") << QByteArray("5") << QByteArray("2003");
    QTest::newRow("negative day") << QByteArray("-1") << QByteArray("5") << QByteArray("2003");
    QTest::newRow("huge year") << QByteArray("1") << QByteArray("5") << QByteArray("99999999999999999999");
    QTest::newRow("a date as one text") << QByteArray("22/10/2003") << QByteArray() << QByteArray();
}

// Checks that a refused date clears every result instead of leaving the values from before.
void TestSoleil::invalidDate()
{
    QFETCH(QByteArray, jour);
    QFETCH(QByteArray, mois);
    QFETCH(QByteArray, annee);

    Contexte &c = contexte();
    c.jour = jour.toStdString();
    c.mois = mois.toStdString();
    c.annee = annee.toStdString();
    // Only the date texts vary between rows. The place passed through setPlace is the same for all
    // of them.
    setPlace(c, raceday::kParis);
    // Seeds every numeric and text result with a non-empty value. The checks below can then prove
    // that soleil() resets them on refusal instead of skipping the write.
    c.fermeture = c.ouverture = 1;
    c.txtfermeture = c.txtouverture = c.lendemain = "old";
    soleil();

    // Neither event may be Found. The test does not fix which other value each one takes.
    QVERIFY(c.closingEvent != calculation::SunEvent::Found);
    QVERIFY(c.openingEvent != calculation::SunEvent::Found);
    QCOMPARE(c.fermeture, 0);
    QCOMPARE(c.ouverture, 0);
    QVERIFY(c.txtfermeture.empty());
    QVERIFY(c.txtouverture.empty());
    QVERIFY(c.lendemain.empty());
}

// Places with NaN, infinite or enormous parts. The test function fixes the date, so the next-day
// text is expected to be correct whatever the place holds.
void TestSoleil::absurdPlace_data()
{
    addPlaceColumns();
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("latitude not a number") << nan << 0.0 << 0.0 << 2.0 << 0.0 << 0.0;
    QTest::newRow("infinite latitude") << inf << 0.0 << 0.0 << 2.0 << 0.0 << 0.0;
    QTest::newRow("longitude not a number") << 48.0 << 0.0 << 0.0 << 2.0 << nan << 0.0;
    QTest::newRow("infinite longitude") << 48.0 << 0.0 << 0.0 << -inf << 0.0 << 0.0;
    QTest::newRow("longitude of ten million degrees") << 48.0 << 0.0 << 0.0 << 1e7 << 0.0 << 0.0;
    QTest::newRow("longitude of 1e300 degrees") << 48.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1e300;
    QTest::newRow("latitude of 1e300 degrees") << 1e300 << 0.0 << 0.0 << 2.0 << 0.0 << 0.0;
}

// Inputs no window produces: no time out of range, no text from garbage.
void TestSoleil::absurdPlace()
{
    QFETCH(double, latd);
    QFETCH(double, latm);
    QFETCH(double, lats);
    QFETCH(double, lond);
    QFETCH(double, lonm);
    QFETCH(double, lons);

    const calculation::SunTimes t = calculation::sunTimes(2003, 10, 22, latd, latm, lats, lond, lonm, lons);
    // The next-day text depends only on the date, so it must come out right even with a garbage
    // place.
    QCOMPARE(QByteArray::fromStdString(t.lendemain), QByteArray("23/10/03"));
    // Accepts an event that is not Found only with zero seconds and an empty text. A Found event
    // is accepted when its text is an optional minus, hour digits, "h", two-digit minutes, an
    // apostrophe, two-digit seconds and a double quote. The seconds are not compared with the text
    // here.
    const auto check = [](calculation::SunEvent event, std::int32_t seconds, const std::string &text) {
        if (event != calculation::SunEvent::Found)
            return seconds == 0 && text.empty();
        const QByteArray re = QByteArray::fromStdString(text);
        return QRegularExpression(QStringLiteral("^-?\\d+h\\d\\d'\\d\\d\"$"))
            .match(QString::fromLatin1(re))
            .hasMatch();
    };
    QVERIFY(check(t.closingEvent, t.fermeture, t.txtfermeture));
    QVERIFY(check(t.openingEvent, t.ouverture, t.txtouverture));
}

// Generates main without creating a QApplication. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestSoleil)
#include "tst_soleil.moc"
