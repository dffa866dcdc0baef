// Race velocity with the night neutralised, and the arrival forecast.
//
// Every expected figure was worked out by hand from the night bounds below,
// which come from an independent computation of the sun times (checked
// against the main window's 24/07/2027 figures: 22h09'42", 5h45'51",
// 07h36'09''):
//
//   built-in loft (48:50:00 N, 02:20:11 E), the same as Paris on these dates
//     evening 23/07/2027: 22:10:53 -> 24/07 05:44:37 (27224 s)
//     evening 24/07/2027: 22:09:42 -> 25/07 05:45:51 (27369 s, 7h36'09")
//     evening 25/07/2027: 22:08:29 -> 26/07 05:47:06 (27517 s)
//   Paris, evening 21/06/2027: 22:26:48 -> 22/06 05:18:24 (24696 s)
//   western loft 43:30:00 N, 01:30:00 W, rule colombier
//     evening 24/07/2027: 22:06:53 -> 25/07 05:43:02 (Paris dead time 27369 s)
//   eastern loft 48:35:00 N, 07:45:00 E, rule colombier
//     evening 24/07/2027: 21:47:10 -> 25/07 05:23:19
//   far-eastern loft 48:50:00 N, 99:00:00 E, rule colombier: the opening
//   falls before midnight of the same date
//     evening 24/07/2027: 15:44:06 -> 24/07 23:20:15
//     evening 25/07/2027: 15:42:53 -> 25/07 23:21:30
//
// Points: A 471300 N, west 013300 (341029 m); B 500306 N, east 040000
// (181419 m); C 412300 N, east 021000 (828060 m).
#include "velocity.h"

#include <QtTest>

using namespace velocity;

// Registers raceday::Loft so it can serve as a test-table column. PointCoordinates is registered
// on the next line for the same reason.
Q_DECLARE_METATYPE(raceday::Loft)
Q_DECLARE_METATYPE(velocity::PointCoordinates)

namespace {

// Lofts pack degrees, minutes and seconds into digits, in the order latitude, east longitude, west
// longitude, as loftText reads them. 433000 is 43:30:00 N, and 13000 in the third place is
// 01:30:00 west.
constexpr raceday::Loft kWestLoft{433000.0, 0.0, 13000.0};
constexpr raceday::Loft kEastLoft{483500.0, 74500.0, 0.0};
// At 70 N this loft has no sunset near the longest day. The refusal rows rely on this to make the
// colombier rule fail, and one flight row relies on it to show the paris rule still works.
constexpr raceday::Loft kNorthLoft{700000.0, 200000.0, 0.0};
// At 99 E this loft's night is shifted so far that the opening comes before midnight on the same
// date as the closing.
constexpr raceday::Loft kFarEastLoft{485000.0, 990000.0, 0.0};

// Release points use the same digit packing and side order as the lofts. From the built-in loft, A
// is 341029 m away, B 181419 m and C 828060 m.
constexpr PointCoordinates kPointA{471300, 0, 13300};
constexpr PointCoordinates kPointB{500306, 40000, 0};
constexpr PointCoordinates kPointC{412300, 21000, 0};

// Parses an instant from a table. On failure qFatal stops the whole run, so a mistyped entry
// cannot quietly become a wrong input; the unwrap below only runs when a value was read.
Instant at(const char *text)
{
    const auto t = readInstant(text);
    if (!t)
        qFatal("bad instant in a test table: %s", text);
    return *t;
}

// Same policy for night-rule texts: a typo in a table ends the run instead of testing some other
// rule.
NightRule rule(const char *text)
{
    const RuleReading r = readNightRule(text);
    if (!r.ok)
        qFatal("bad rule in a test table: %s", text);
    return r.rule;
}

// Converts std::string results to QString so QCOMPARE can compare them with QString expectations
// and print them on failure.
QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// Tests the velocity module from end to end. It covers reading and writing instants, dates, rule
// and speed texts; placing each rule's night; cutting neutralised parts out of a flight; computing
// the velocity and its refusals; and forecasting arrivals over a range of speeds.
class TestVelocity : public QObject {
    Q_OBJECT
private slots:
    void instants_data();
    void instants();
    void readsTexts_data();
    void readsTexts();
    void texts();
    void summerTime_data();
    void summerTime();
    void rules_data();
    void rules();
    void nights_data();
    void nights();
    void flight_data();
    void flight();
    void refusals_data();
    void refusals();
    void velocities_data();
    void velocities();
    void distanceRefusals();
    void forecast_data();
    void forecast();
    void forecastRange();
    void forecastRefusals_data();
    void forecastRefusals();
    void speedRanges_data();
    void speedRanges();
};

// Instants are whole seconds counted from 01/01/1970 00:00:00, and are negative before that
// moment.
void TestVelocity::instants_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("instant");
    // Both ends of the epoch are covered: the day starting at 0 and the last second before it, at
    // -1.
    QTest::newRow("day 0") << "01/01/1970 00:00:00" << qint64(0);
    QTest::newRow("day -1") << "31/12/1969 23:59:59" << qint64(-1);
    // 21023 days after 1 January 1970, 7 h 15 min.
    QTest::newRow("release") << "24/07/2027 07:15:00" << qint64(21023) * 86400 + 26100;
    // From 1970, 30 years of 365 days plus 7 leap days (1972 to 1996) give 10957 days. January's
    // 31 days and February's 28 bring the leap day to day 11016, and 43200 s is noon.
    QTest::newRow("leap day") << "29/02/2000 12:00:00" << qint64(11016) * 86400 + 43200;
}

// Reads the text and checks the seconds. It then writes the seconds back and expects the same
// text, so every row in this table must be in the zero-padded form instantText produces.
void TestVelocity::instants()
{
    QFETCH(QString, text);
    QFETCH(qint64, instant);
    const auto t = readInstant(text.toStdString());
    QVERIFY(t.has_value());
    QCOMPARE(qint64(*t), instant);
    QCOMPARE(q(instantText(instant)), text);
}

// readInstant allows blanks around and between the fields, and one-digit day, month and hour. It
// requires a four-digit year, a real calendar day, an hour from 0 to 23, a minute from 0 to 59,
// and the seconds.
void TestVelocity::readsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::newRow("plain") << "24/07/2027 07:15:00" << true;
    QTest::newRow("blanks around and between") << "  24/07/2027   07:15:00 " << true;
    QTest::newRow("one-digit day, month, hour") << "4/7/2027 7:15:00" << true;
    QTest::newRow("two-digit year") << "24/07/27 07:15:00" << false;
    QTest::newRow("31 June") << "31/06/2027 07:15:00" << false;
    QTest::newRow("29 February of a common year") << "29/02/2027 07:15:00" << false;
    QTest::newRow("hour 24") << "24/07/2027 24:00:00" << false;
    QTest::newRow("minute 60") << "24/07/2027 07:60:00" << false;
    QTest::newRow("no seconds") << "24/07/2027 07:15" << false;
    QTest::newRow("no time") << "24/07/2027" << false;
    QTest::newRow("letters") << "24/07/2027 07:15:0a" << false;
    // A sign before the hour is refused, so no negative clock time can be read.
    QTest::newRow("sign") << "24/07/2027 -7:15:00" << false;
    QTest::newRow("empty") << "" << false;
}

void TestVelocity::readsTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QCOMPARE(readInstant(text.toStdString()).has_value(), reads);
}

// Duration texts do not wrap at 24 hours: 117014 s = 32*3600 + 30*60 + 14, written 32h30'14".
// Velocity texts are thousandths after a comma, so 999 prints as 0,999.
void TestVelocity::texts()
{
    QCOMPARE(q(durationText(56943)), QStringLiteral("15h49'03\""));
    QCOMPARE(q(durationText(27369)), QStringLiteral("7h36'09\""));
    QCOMPARE(q(durationText(0)), QStringLiteral("0h00'00\""));
    QCOMPARE(q(durationText(117014)), QStringLiteral("32h30'14\""));
    QCOMPARE(q(velocityText(359337)), QStringLiteral("359,337"));
    QCOMPARE(q(velocityText(802005)), QStringLiteral("802,005"));
    QCOMPARE(q(velocityText(999)), QStringLiteral("0,999"));
    QCOMPARE(q(velocityText(2542146)), QStringLiteral("2542,146"));
    // Day, month and clock fields are padded to two digits. 3723 s is 1 h, 2 min and 3 s.
    QCOMPARE(q(longDateText(raceday::CivilDate{2027, 7, 4})), QStringLiteral("04/07/2027"));
    QCOMPARE(q(clockHmsText(3723)), QStringLiteral("01:02:03"));
    // Loft texts keep hundredths of a second after a comma, and mark the west side with O.
    QCOMPARE(q(loftText(raceday::kBuiltInLoft)), QStringLiteral("48:50:00,00 N, 02:20:11,00 E"));
    QCOMPARE(q(loftText(raceday::Loft{433000.25, 0, 13000.5})),
             QStringLiteral("43:30:00,25 N, 01:30:00,50 O"));
    // No whole second of longitude on either side: shown east, as the main window shows it.
    QCOMPARE(q(loftText(raceday::Loft{485959.99, 0.5, 0})), QStringLiteral("48:59:59,99 N, 00:00:00,50 E"));
    // The side in use decides, even at 0.
    QCOMPARE(q(loftText(raceday::Loft{485000, 0, 0, raceday::LongitudeInUse::West})),
             QStringLiteral("48:50:00,00 N, 00:00:00,00 O"));
}

void TestVelocity::summerTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("summer");
    // 2027: from Sunday 28 March to Sunday 31 October. 2026: 29 March to 25 October.
    QTest::newRow("27/03/2027") << "27/03/2027" << false;
    // Both changeover Sundays count as summer time, while the day before the spring change and the
    // day after the autumn change do not.
    QTest::newRow("28/03/2027") << "28/03/2027" << true;
    QTest::newRow("24/07/2027") << "24/07/2027" << true;
    QTest::newRow("31/10/2027") << "31/10/2027" << true;
    QTest::newRow("01/11/2027") << "01/11/2027" << false;
    QTest::newRow("01/01/2027") << "01/01/2027" << false;
    QTest::newRow("28/03/2026") << "28/03/2026" << false;
    QTest::newRow("29/03/2026") << "29/03/2026" << true;
    QTest::newRow("25/10/2026") << "25/10/2026" << true;
    QTest::newRow("26/10/2026") << "26/10/2026" << false;
}

// The date must parse. inFrenchSummerTime then decides for the whole calendar day, with no time of
// day involved.
void TestVelocity::summerTime()
{
    QFETCH(QString, date);
    QFETCH(bool, summer);
    const auto d = readDate(date.toStdString());
    QVERIFY(d.has_value());
    QCOMPARE(inFrenchSummerTime(*d), summer);
}

// Each row gives the text, whether it is accepted, the text nightRuleText writes back, and the
// exact error. The error must be empty when the rule is accepted.
void TestVelocity::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<QString>("error");
    QTest::newRow("colombier") << "colombier" << true << "colombier"
                               << "";
    // Rule words are matched after trimming blanks and regardless of case. The written form is
    // always lower case.
    QTest::newRow("capitals and blanks") << "  Paris " << true << "paris"
                                         << "";
    QTest::newRow("aucune") << "AUCUNE" << true << "aucune"
                            << "";
    QTest::newRow("fixed") << "22:00-05:00" << true << "22:00-05:00"
                           << "";
    // A one-digit hour is accepted and padded to two digits when written back. Minutes must have
    // two digits, as the "one-digit minutes" row shows.
    QTest::newRow("fixed, one-digit hour") << "21:30-5:15" << true << "21:30-05:15"
                                           << "";
    // A fixed night runs from evening to the next morning, so its first hour must be later than
    // its second. An equal pair fails with this same reason.
    const QString backwards = QStringLiteral(
        "Heures de neutralisation refusées : « 05:00-22:00 ». La nuit commence le soir et finit le "
        "lendemain matin : la première heure doit être plus tardive que la seconde.");
    QTest::newRow("first earlier") << "05:00-22:00" << false << "" << backwards;
    QTest::newRow("equal")
        << "22:00-22:00" << false << ""
        << QStringLiteral(
               "Heures de neutralisation refusées : « 22:00-22:00 ». La nuit commence le soir et "
               "finit le lendemain matin : la première heure doit être plus tardive que la seconde.");
    // Ending shared by every unknown-rule error. The rejected text sits between the opening quote
    // of the head and this ending.
    const QString unknown = QStringLiteral(" ». Règles admises : colombier, paris, aucune, ou des heures "
                                           "HH:MM-HH:MM (par exemple 22:00-05:00).");
    QTest::newRow("unknown word") << "nuit" << false << ""
                                  << QStringLiteral("Règle de neutralisation inconnue : « nuit") + unknown;
    // An hour of 25 is not read as a time at all, so it gets the unknown-rule error rather than
    // the order error.
    QTest::newRow("hour 25") << "25:00-05:00" << false << ""
                             << QStringLiteral("Règle de neutralisation inconnue : « 25:00-05:00") + unknown;
    QTest::newRow("one-digit minutes")
        << "22:0-05:00" << false << ""
        << QStringLiteral("Règle de neutralisation inconnue : « 22:0-05:00") + unknown;
    // An empty text leaves nothing between the quote marks.
    QTest::newRow("empty") << "" << false << ""
                           << QStringLiteral("Règle de neutralisation inconnue : « ") + unknown;
}

// The written-back form is compared only for accepted rules. The error text is compared for every
// row.
void TestVelocity::rules()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, canonical);
    QFETCH(QString, error);
    const RuleReading r = readNightRule(text.toStdString());
    QCOMPARE(r.ok, ok);
    QCOMPARE(q(r.error), error);
    if (ok)
        QCOMPARE(q(nightRuleText(r.rule)), canonical);
}

// Each row names the evening whose night is placed, and the instants expected for the start and
// end of that night.
void TestVelocity::nights_data()
{
    QTest::addColumn<raceday::Loft>("loft");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("evening");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("colombier, built-in loft") << raceday::kBuiltInLoft << "colombier"
                                              << "24/07/2027"
                                              << "24/07/2027 22:09:42"
                                              << "25/07/2027 05:45:51";
    // Under the paris rule, the western loft gets the same bounds as the built-in loft, so the
    // loft's own position does not move the night. The colombier row below gives the western loft
    // its own bounds.
    QTest::newRow("paris") << kWestLoft << "paris"
                           << "24/07/2027"
                           << "24/07/2027 22:09:42"
                           << "25/07/2027 05:45:51";
    QTest::newRow("colombier, west") << kWestLoft << "colombier"
                                     << "24/07/2027"
                                     << "24/07/2027 22:06:53"
                                     << "25/07/2027 05:43:02";
    QTest::newRow("colombier, east") << kEastLoft << "colombier"
                                     << "24/07/2027"
                                     << "24/07/2027 21:47:10"
                                     << "25/07/2027 05:23:19";
    // The night for this evening ends before that date's midnight, so its start and end share a
    // date.
    QTest::newRow("colombier, far east: opening before midnight") << kFarEastLoft << "colombier"
                                                                  << "24/07/2027"
                                                                  << "24/07/2027 15:44:06"
                                                                  << "24/07/2027 23:20:15";
    // A fixed night that starts on a month's last day ends on the first day of the next month.
    QTest::newRow("fixed over a month end") << raceday::kBuiltInLoft << "22:00-05:00"
                                            << "31/07/2027"
                                            << "31/07/2027 22:00:00"
                                            << "01/08/2027 05:00:00";
    // Asking for the previous evening gives the previous night, which ends on the morning of the
    // release day used elsewhere.
    QTest::newRow("paris, evening before") << raceday::kBuiltInLoft << "paris"
                                           << "23/07/2027"
                                           << "23/07/2027 22:10:53"
                                           << "24/07/2027 05:44:37";
}

// nightOf must succeed for every row. readDate is unwrapped without a check because every evening
// in the table is a valid date.
void TestVelocity::nights()
{
    QFETCH(raceday::Loft, loft);
    QFETCH(QString, ruleText);
    QFETCH(QString, evening);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const NightReading n = nightOf(*readDate(evening.toStdString()), loft, rule(ruleText.toLatin1()));
    QVERIFY(n.ok);
    QCOMPARE(q(instantText(n.night.start)), start);
    QCOMPARE(q(instantText(n.night.end)), end);
}

// Each row gives a release and an arrival, the neutralised parts between them clipped to the
// flight, the total of those parts, and the flown time left over.
void TestVelocity::flight_data()
{
    QTest::addColumn<raceday::Loft>("loft");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QStringList>("parts"); // "from - to" of each neutralised part
    QTest::addColumn<QString>("neutralised");
    QTest::addColumn<QString>("flight");

    QTest::newRow("same-day race") << raceday::kBuiltInLoft << "colombier"
                                   << "24/07/2027 07:15:00"
                                   << "24/07/2027 13:30:00" << QStringList{} << "0h00'00\""
                                   << "6h15'00\"";
    // From 07:15:00 to 06:40:12 the next day is 84312 s. The whole night from 22:09:42 to 05:45:51
    // is 6618 + 20751 = 27369 s, which leaves 56943 s flown.
    QTest::newRow("one night (worked example)")
        << raceday::kBuiltInLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 06:40:12" << QStringList{"24/07/2027 22:09:42 - 25/07/2027 05:45:51"} << "7h36'09\""
        << "15h49'03\"";
    // The same flight with a fixed seven-hour night: 84312 - 25200 = 59112 s flown.
    QTest::newRow("one night, fixed hours (worked example)")
        << raceday::kBuiltInLoft << "22:00-05:00"
        << "24/07/2027 07:15:00"
        << "25/07/2027 06:40:12" << QStringList{"24/07/2027 22:00:00 - 25/07/2027 05:00:00"} << "7h00'00\""
        << "16h25'12\"";
    // 27369 + 27517 = 54886 s neutralised; 171900 - 54886 = 117014 s flown.
    QTest::newRow("two nights") << raceday::kBuiltInLoft << "colombier"
                                << "24/07/2027 07:15:00"
                                << "26/07/2027 07:00:00"
                                << QStringList{"24/07/2027 22:09:42 - 25/07/2027 05:45:51",
                                               "25/07/2027 22:08:29 - 26/07/2027 05:47:06"}
                                << "15h14'46\""
                                << "32h30'14\"";
    // From 07:15 to 07:00 two days later is 171900 s. Two seven-hour nights leave 171900 - 50400 =
    // 121500 s flown.
    QTest::newRow("two nights, fixed hours") << raceday::kBuiltInLoft << "22:00-05:00"
                                             << "24/07/2027 07:15:00"
                                             << "26/07/2027 07:00:00"
                                             << QStringList{"24/07/2027 22:00:00 - 25/07/2027 05:00:00",
                                                            "25/07/2027 22:00:00 - 26/07/2027 05:00:00"}
                                             << "14h00'00\""
                                             << "33h45'00\"";
    // Clocked at 23:00, 50'18" into the night: flown until its start.
    QTest::newRow("arrival inside a night")
        << raceday::kBuiltInLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "24/07/2027 23:00:00" << QStringList{"24/07/2027 22:09:42 - 24/07/2027 23:00:00"} << "0h50'18\""
        << "14h54'42\"";
    // The night of 23/07 ends at 05:44:37 on the release day.
    QTest::newRow("release before the opening")
        << raceday::kBuiltInLoft << "colombier"
        << "24/07/2027 04:00:00"
        << "24/07/2027 12:00:00" << QStringList{"24/07/2027 04:00:00 - 24/07/2027 05:44:37"} << "1h44'37\""
        << "6h15'23\"";
    // The part starts at the release, not at the night's start, and runs to 05:45:51. That is
    // 24351 s of the 32400 s elapsed, leaving 8049 s flown.
    QTest::newRow("release inside a night")
        << raceday::kBuiltInLoft << "colombier"
        << "24/07/2027 23:00:00"
        << "25/07/2027 08:00:00" << QStringList{"24/07/2027 23:00:00 - 25/07/2027 05:45:51"} << "6h45'51\""
        << "2h14'09\"";
    // An arrival exactly at a night's start adds no part at all, not even an empty one, so all
    // 53682 s count as flight.
    QTest::newRow("arrival at the night's start") << raceday::kBuiltInLoft << "colombier"
                                                  << "24/07/2027 07:15:00"
                                                  << "24/07/2027 22:09:42" << QStringList{} << "0h00'00\""
                                                  << "14h54'42\"";
    // A release exactly at a night's end neutralises nothing, and one second is flown.
    QTest::newRow("release at the night's end") << raceday::kBuiltInLoft << "colombier"
                                                << "25/07/2027 05:45:51"
                                                << "25/07/2027 05:45:52" << QStringList{} << "0h00'00\""
                                                << "0h00'01\"";
    // The fixed night begun the evening before the release still covers 03:00 to 05:00. So 2 h of
    // the 3 h elapsed are neutralised.
    QTest::newRow("fixed hours, release before the opening")
        << raceday::kBuiltInLoft << "22:00-05:00"
        << "24/07/2027 03:00:00"
        << "24/07/2027 06:00:00" << QStringList{"24/07/2027 03:00:00 - 24/07/2027 05:00:00"} << "2h00'00\""
        << "1h00'00\"";
    // The aucune rule places no night, so all 84312 s count as flight.
    QTest::newRow("no night neutralised") << raceday::kBuiltInLoft << "aucune"
                                          << "24/07/2027 07:15:00"
                                          << "25/07/2027 06:40:12" << QStringList{} << "0h00'00\""
                                          << "23h25'12\"";
    // Paris night 22:09:42 -> 05:45:51; the western loft's 22:06:53 -> 05:43:02.
    QTest::newRow("paris rule, clocked before the Paris opening")
        << kWestLoft << "paris"
        << "24/07/2027 07:15:00"
        << "25/07/2027 05:44:00" << QStringList{"24/07/2027 22:09:42 - 25/07/2027 05:44:00"} << "7h34'18\""
        << "14h54'42\"";
    // Same clocking as the row above, but under colombier. The western loft's whole night ends
    // before 05:44:00 and lasts 27369 s like the Paris night, so the flight is 80940 - 27369 =
    // 53571 s.
    QTest::newRow("colombier rule, same clocking, western loft")
        << kWestLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 05:44:00" << QStringList{"24/07/2027 22:06:53 - 25/07/2027 05:43:02"} << "7h36'09\""
        << "14h52'51\"";
    // The clock reads 05:30, after the eastern night ends at 05:23:19. The whole 27369 s night is
    // therefore cut from the 80100 s elapsed.
    QTest::newRow("colombier rule, eastern loft")
        << kEastLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 05:30:00" << QStringList{"24/07/2027 21:47:10 - 25/07/2027 05:23:19"} << "7h36'09\""
        << "14h38'51\"";
    // The far-eastern night falls entirely within the release day, yet it removes the same 27369
    // s.
    QTest::newRow("far east, whole night on the release day")
        << kFarEastLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 06:40:12" << QStringList{"24/07/2027 15:44:06 - 24/07/2027 23:20:15"} << "7h36'09\""
        << "15h49'03\"";
    // The second part starts at 15:42:53 on the next evening and is cut at the 16:00:00 arrival,
    // adding 1027 s. That makes 28396 s neutralised out of 117900 s.
    QTest::newRow("far east, clocked in the next evening's night")
        << kFarEastLoft << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 16:00:00"
        << QStringList{"24/07/2027 15:44:06 - 24/07/2027 23:20:15",
                       "25/07/2027 15:42:53 - 25/07/2027 16:00:00"}
        << "7h53'16\""
        << "24h51'44\"";
    // The north loft has no sunset on this date, but the paris rule places the night from Paris
    // sun times: 24696 s out of 86400 s.
    QTest::newRow("paris rule for a loft with no sunset")
        << kNorthLoft << "paris"
        << "21/06/2027 12:00:00"
        << "22/06/2027 12:00:00" << QStringList{"21/06/2027 22:26:48 - 22/06/2027 05:18:24"} << "6h51'36\""
        << "17h08'24\"";
}

// Writes each part as a "from - to" text, in the order flightTime returns them. The parts' seconds
// are summed to prove that f.neutralised is exactly their total.
void TestVelocity::flight()
{
    QFETCH(raceday::Loft, loft);
    QFETCH(QString, ruleText);
    QFETCH(QString, release);
    QFETCH(QString, arrival);
    QFETCH(QStringList, parts);
    QFETCH(QString, neutralised);
    QFETCH(QString, flight);
    const FlightTime f = flightTime(loft, rule(ruleText.toLatin1()), at(release.toLatin1()),
                                    at(arrival.toLatin1()));
    QVERIFY2(f.ok, f.error.c_str());
    QStringList got;
    std::int64_t sum = 0;
    for (const NeutralisedPart &p : f.parts) {
        got << q(instantText(p.from)) + " - " + q(instantText(p.to));
        sum += p.seconds();
    }
    QCOMPARE(got, parts);
    QCOMPARE(sum, f.neutralised);
    QCOMPARE(q(durationText(f.neutralised)), neutralised);
    QCOMPARE(q(durationText(f.flight)), flight);
}

// Flights that raceVelocity must refuse, each with its exact error text. Every row uses point A.
void TestVelocity::refusals_data()
{
    QTest::addColumn<raceday::Loft>("loft");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("error");
    const QString notAfter = QStringLiteral("L’heure de constat doit être postérieure à l’heure du lâcher.");
    const QString zero = QStringLiteral(
        "Le temps de vol est nul : le lâcher et le constat tombent dans la même nuit neutralisée.");
    QTest::newRow("arrival at the release") << raceday::kBuiltInLoft << "colombier"
                                            << "24/07/2027 07:15:00"
                                            << "24/07/2027 07:15:00" << notAfter;
    // Under aucune no night can make the flight zero, so this arrival is refused only because it
    // comes before the release.
    QTest::newRow("arrival before the release") << raceday::kBuiltInLoft << "aucune"
                                                << "24/07/2027 07:15:00"
                                                << "23/07/2027 18:00:00" << notAfter;
    // A release and an arrival inside the same colombier night leave zero seconds flown. This gets
    // its own message instead of a velocity.
    QTest::newRow("both in one night") << raceday::kBuiltInLoft << "colombier"
                                       << "24/07/2027 23:00:00"
                                       << "25/07/2027 05:00:00" << zero;
    // The arrival falls at the fixed night's end, 05:00, yet the flown time is still zero.
    QTest::newRow("arrival at the end of the release's night") << raceday::kBuiltInLoft << "22:00-05:00"
                                                               << "24/07/2027 23:00:00"
                                                               << "25/07/2027 05:00:00" << zero;
    // The night before the release day cannot be placed either.
    QTest::newRow("no sunset at the loft")
        << kNorthLoft << "colombier"
        << "21/06/2027 12:00:00"
        << "21/06/2027 18:00:00"
        << QStringLiteral(
               "Pas de coucher du soleil au colombier le 20/06/2027 (soleil de minuit) : la règle "
               "« colombier » ne peut pas placer la nuit. Choisissez une autre règle de neutralisation.");
    // Under aucune this flight lasts 367 days, because the year between the two dates contains a
    // 29 February. That is past the 366-day limit the message names.
    QTest::newRow("longer than a year")
        << raceday::kBuiltInLoft << "aucune"
        << "24/07/2027 07:15:00"
        << "25/07/2028 07:15:00"
        << QStringLiteral("Le vol dure plus de 366 jours : aucun calcul n’est fait.");
}

// Every refusal must also leave thousandths at zero, so a refused result carries no velocity.
void TestVelocity::refusals()
{
    QFETCH(raceday::Loft, loft);
    QFETCH(QString, ruleText);
    QFETCH(QString, release);
    QFETCH(QString, arrival);
    QFETCH(QString, error);
    const VelocityResult v = raceVelocity(loft, kPointA, rule(ruleText.toLatin1()), at(release.toLatin1()),
                                          at(arrival.toLatin1()));
    QVERIFY(!v.ok);
    QCOMPARE(q(v.error), error);
    QCOMPARE(v.thousandths, std::int64_t(0));
}

// Velocities from the built-in loft are in thousandths of a metre per minute: distance times 60000
// divided by the flown seconds, with the fraction cut off.
void TestVelocity::velocities_data()
{
    QTest::addColumn<PointCoordinates>("point");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<qint64>("distance");
    QTest::addColumn<QString>("neutralised");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("velocity");
    // 341029 m over 56943 s is 359.337 m/min.
    QTest::newRow("worked example, colombier") << kPointA << "colombier"
                                               << "24/07/2027 07:15:00"
                                               << "25/07/2027 06:40:12" << qint64(341029) << "7h36'09\""
                                               << "15h49'03\""
                                               << "359,337";
    QTest::newRow("worked example, 22:00-05:00") << kPointA << "22:00-05:00"
                                                 << "24/07/2027 07:15:00"
                                                 << "25/07/2027 06:40:12" << qint64(341029) << "7h00'00\""
                                                 << "16h25'12\""
                                                 << "346,152";
    // From 07:15:00 to 08:02:30 the next day is 89250 s. Removing the whole 27369 s night leaves
    // 61881 s.
    QTest::newRow("far point, clocked after the night")
        << kPointC << "colombier"
        << "24/07/2027 07:15:00"
        << "25/07/2027 08:02:30" << qint64(828060) << "7h36'09\""
        << "17h11'21\""
        << "802,889";
    // 181419 m in 22500 s: exactly 483,784 m/min.
    QTest::newRow("same day, exact") << kPointB << "colombier"
                                     << "24/07/2027 07:15:00"
                                     << "24/07/2027 13:30:00" << qint64(181419) << "0h00'00\""
                                     << "6h15'00\""
                                     << "483,784";
    // 341029 * 60000 / 117014 = 174865.4... : cut.
    QTest::newRow("two nights, cut") << kPointA << "colombier"
                                     << "24/07/2027 07:15:00"
                                     << "26/07/2027 07:00:00" << qint64(341029) << "15h14'46\""
                                     << "32h30'14\""
                                     << "174,865";
    // 341029 * 60000 / 8049 = 2542146.85..., which is cut to 2542146 and written 2542,146.
    QTest::newRow("release inside a night") << kPointA << "colombier"
                                            << "24/07/2027 23:00:00"
                                            << "25/07/2027 08:00:00" << qint64(341029) << "6h45'51\""
                                            << "2h14'09\""
                                            << "2542,146";
    // Only the 22523 s after the previous night ends count. 181419 * 60000 / 22523 gives 483289.
    QTest::newRow("release before the opening") << kPointB << "colombier"
                                                << "24/07/2027 04:00:00"
                                                << "24/07/2027 12:00:00" << qint64(181419) << "1h44'37\""
                                                << "6h15'23\""
                                                << "483,289";
}

// Every row uses the built-in loft. The distance, both durations and the velocity text are all
// checked, so a misplaced night shows up in the durations and not only in the speed.
void TestVelocity::velocities()
{
    QFETCH(PointCoordinates, point);
    QFETCH(QString, ruleText);
    QFETCH(QString, release);
    QFETCH(QString, arrival);
    QFETCH(qint64, distance);
    QFETCH(QString, neutralised);
    QFETCH(QString, flight);
    QFETCH(QString, velocity);
    const VelocityResult v = raceVelocity(raceday::kBuiltInLoft, point, rule(ruleText.toLatin1()),
                                          at(release.toLatin1()), at(arrival.toLatin1()));
    QVERIFY2(v.ok, v.error.c_str());
    QCOMPARE(qint64(v.distance), distance);
    QCOMPARE(q(durationText(v.flight.neutralised)), neutralised);
    QCOMPARE(q(durationText(v.flight.flight)), flight);
    QCOMPARE(q(velocityText(v.thousandths)), velocity);
}

// A loft whose latitude is 0 and a release point whose latitude is NaN are each refused with their
// own message. The release and arrival times in both calls are valid.
void TestVelocity::distanceRefusals()
{
    const Instant release = at("24/07/2027 07:15:00");
    const Instant arrival = at("24/07/2027 12:00:00");
    const VelocityResult noLatitude = raceVelocity(raceday::Loft{0, 22011, 0}, kPointA, NightRule{}, release,
                                                   arrival);
    QVERIFY(!noLatitude.ok);
    QCOMPARE(q(noLatitude.error),
             QStringLiteral("Le colombier n’a pas de latitude : la distance ne peut pas être calculée."));
    const VelocityResult badPoint = raceVelocity(raceday::kBuiltInLoft, PointCoordinates{std::nan(""), 0, 0},
                                                 NightRule{}, release, arrival);
    QVERIFY(!badPoint.ok);
    QCOMPARE(q(badPoint.error),
             QStringLiteral("Les coordonnées du lieu de lâcher ne donnent pas de distance."));
}

// Arrival forecasts. The flight needs distance * 60 / speed seconds, rounded to the nearest second
// with halves going up, and that time is laid out from the release, skipping the nights.
void TestVelocity::forecast_data()
{
    QTest::addColumn<PointCoordinates>("point");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("arrival");
    // 341029 * 60 / 800 = 25577.175 s
    QTest::newRow("A 800") << kPointA << "colombier"
                           << "24/07/2027 07:15:00" << 800 << "24/07/2027 14:21:17";
    // 17051.45 s
    QTest::newRow("A 1200") << kPointA << "colombier"
                            << "24/07/2027 07:15:00" << 1200 << "24/07/2027 11:59:11";
    // 11367.633 s
    QTest::newRow("A 1800") << kPointA << "colombier"
                            << "24/07/2027 07:15:00" << 1800 << "24/07/2027 10:24:28";
    // 49683.6 s: arrives before the night.
    QTest::newRow("C 1000, before the night") << kPointC << "colombier"
                                              << "24/07/2027 07:15:00" << 1000 << "24/07/2027 21:03:04";
    // 62104.5 s: 53682 s until 22:09:42, 8422.5 s after 05:45:51, the half up.
    QTest::newRow("C 800, after the night") << kPointC << "colombier"
                                            << "24/07/2027 07:15:00" << 800 << "25/07/2027 08:06:14";
    // Under aucune the same 62104.5 s are added straight through and rounded up to 62105 s. That
    // is 17h15'05" after 07:15:00, so the arrival is 00:30:05 the next day.
    QTest::newRow("C 800, no night") << kPointC << "aucune"
                                     << "24/07/2027 07:15:00" << 800 << "25/07/2027 00:30:05";
    // 165612 s: 53682 s until 22:09:42 on the 24th, 58958 s from 05:45:51 to
    // 22:08:29 on the 25th, the last 52972 s from 05:47:06 on the 26th.
    QTest::newRow("C 300, two nights") << kPointC << "colombier"
                                       << "24/07/2027 07:15:00" << 300 << "26/07/2027 20:29:58";
    // Released in the night: 17051.45 s from 05:45:51.
    QTest::newRow("A 1200, released in the night") << kPointA << "colombier"
                                                   << "24/07/2027 23:00:00" << 1200 << "25/07/2027 10:30:02";
    // 181419 * 60 / 1000 = 10885.14 s
    QTest::newRow("B 1000, just before 22:00") << kPointB << "22:00-05:00"
                                               << "24/07/2027 18:58:00" << 1000 << "24/07/2027 21:59:25";
    // Released at 19:00, the 10885 s would end 85 s after 22:00. Those 85 s are carried past the
    // night, ending at 05:01:25.
    QTest::newRow("B 1000, 85 s after 05:00") << kPointB << "22:00-05:00"
                                              << "24/07/2027 19:00:00" << 1000 << "25/07/2027 05:01:25";
    // Released inside the fixed night, the flight starts counting at 05:00 and ends 3h01'25"
    // later.
    QTest::newRow("B 1000, released before 05:00") << kPointB << "22:00-05:00"
                                                   << "24/07/2027 04:00:00" << 1000 << "24/07/2027 08:01:25";
    // 10885.14 s from 20:00: 7782 s before 22:09:42, 3103.14 s after 05:45:51.
    QTest::newRow("B 1000, paris rule") << kPointB << "paris"
                                        << "24/07/2027 20:00:00" << 1000 << "25/07/2027 06:37:34";
}

// Each row asks for a single speed by making the first and last speeds equal. The result must have
// exactly one row, at that speed.
void TestVelocity::forecast()
{
    QFETCH(PointCoordinates, point);
    QFETCH(QString, ruleText);
    QFETCH(QString, release);
    QFETCH(int, speed);
    QFETCH(QString, arrival);
    const Forecast f = arrivalForecast(raceday::kBuiltInLoft, point, rule(ruleText.toLatin1()),
                                       at(release.toLatin1()), SpeedRange{speed, speed, 50});
    QVERIFY2(f.ok, f.error.c_str());
    QCOMPARE(f.rows.size(), std::size_t(1));
    QCOMPARE(f.rows[0].speed, speed);
    QCOMPARE(q(instantText(f.rows[0].arrival)), arrival);
}

// SpeedRange{} is expected to run from 800 to 1800 by 50, which is 21 rows. Row 8 is 800 + 8*50 =
// 1200 m/min, matching the single-speed rows for point A.
void TestVelocity::forecastRange()
{
    const Forecast f = arrivalForecast(raceday::kBuiltInLoft, kPointA, NightRule{}, at("24/07/2027 07:15:00"),
                                       SpeedRange{});
    QVERIFY(f.ok);
    QCOMPARE(f.distance, std::int64_t(341029));
    // Speeds rise by one step per row, starting at the first speed.
    QCOMPARE(f.rows.size(), std::size_t(21));
    for (std::size_t i = 0; i < f.rows.size(); ++i)
        QCOMPARE(f.rows[i].speed, 800 + 50 * int(i));
    QCOMPARE(q(instantText(f.rows.front().arrival)), QStringLiteral("24/07/2027 14:21:17"));
    QCOMPARE(q(instantText(f.rows[8].arrival)), QStringLiteral("24/07/2027 11:59:11"));
    QCOMPARE(q(instantText(f.rows.back().arrival)), QStringLiteral("24/07/2027 10:24:28"));

    // A last speed that the steps do not reach is left out.
    const Forecast g = arrivalForecast(raceday::kBuiltInLoft, kPointA, NightRule{}, at("24/07/2027 07:15:00"),
                                       SpeedRange{800, 1790, 50});
    // 800 + 19*50 = 1750 is the last step within 1790, so there are 20 rows.
    QVERIFY(g.ok);
    QCOMPARE(g.rows.size(), std::size_t(20));
    QCOMPARE(g.rows.back().speed, 1750);
}

// Refusals from arrivalForecast. Every call releases from point A at the same instant, and each
// must return ok false, the exact text and no rows.
void TestVelocity::forecastRefusals_data()
{
    QTest::addColumn<raceday::Loft>("loft");
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("error");
    // The message names the evening before the release, whose night the colombier rule cannot
    // place for the north loft.
    QTest::newRow("no sunset")
        << kNorthLoft << "colombier" << 800 << 1800 << 50
        << QStringLiteral("Pas de coucher du soleil au colombier le 20/06/2027 (soleil de minuit) : la "
                          "règle « colombier » ne peut pas placer la nuit. Choisissez une autre règle de "
                          "neutralisation.");
    // Speeds must lie between 1 and 100000 m/min, so 0 is refused.
    QTest::newRow("speed 0") << raceday::kBuiltInLoft << "colombier" << 0 << 1800 << 50
                             << QStringLiteral("Vitesses refusées : les vitesses vont de 1 à 100000 m/min.");
    QTest::newRow("first above last")
        << raceday::kBuiltInLoft << "colombier" << 1800 << 800 << 50
        << QStringLiteral("Vitesses refusées : la première vitesse ne doit pas dépasser la dernière.");
    QTest::newRow("step 0") << raceday::kBuiltInLoft << "colombier" << 800 << 1800 << 0
                            << QStringLiteral("Vitesses refusées : le pas doit être d’au moins 1 m/min.");
    // 1 to 1001 by 1 is 1001 rows, one over the limit.
    QTest::newRow("too many rows") << raceday::kBuiltInLoft << "colombier" << 1 << 1001 << 1
                                   << QStringLiteral("Vitesses refusées : au plus 1000 lignes.");
    // 341029 m at 1 m/min: 236 days of flight, with the nights more than a year.
    QTest::newRow("more than a year")
        << raceday::kBuiltInLoft << "colombier" << 1 << 1 << 1
        << QStringLiteral("Le vol dure plus de 366 jours : aucun calcul n’est fait.");
}

void TestVelocity::forecastRefusals()
{
    QFETCH(raceday::Loft, loft);
    QFETCH(QString, ruleText);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, step);
    QFETCH(QString, error);
    const Forecast f = arrivalForecast(loft, kPointA, rule(ruleText.toLatin1()), at("21/06/2027 07:15:00"),
                                       SpeedRange{first, last, step});
    QVERIFY(!f.ok);
    QCOMPARE(q(f.error), error);
    QVERIFY(f.rows.empty());
}

// Reads "first-last/step" texts. Blanks around the parts are allowed, the step is 50 when missing,
// and the range must not run backwards.
void TestVelocity::speedRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("step");
    QTest::newRow("default") << "800-1800/50" << true << 800 << 1800 << 50;
    QTest::newRow("blanks") << " 900 - 1500 / 100 " << true << 900 << 1500 << 100;
    QTest::newRow("no step") << "1000-1200" << true << 1000 << 1200 << 50;
    QTest::newRow("one speed") << "1000-1000/1" << true << 1000 << 1000 << 1;
    QTest::newRow("letters") << "800-x/50" << false << 0 << 0 << 0;
    // A leading minus is refused, so no negative speed can be read.
    QTest::newRow("negative") << "-800-1800/50" << false << 0 << 0 << 0;
    QTest::newRow("decimal") << "800,5-1800/50" << false << 0 << 0 << 0;
    QTest::newRow("no range") << "800" << false << 0 << 0 << 0;
    QTest::newRow("backwards") << "1800-800/50" << false << 0 << 0 << 0;
}

// The error text must be empty exactly when the reading succeeds. The three numbers are compared
// only on success.
void TestVelocity::speedRanges()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, step);
    const RangeReading r = readSpeedRange(text.toStdString());
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.error.empty(), ok);
    if (ok) {
        QCOMPARE(r.range.first, first);
        QCOMPARE(r.range.last, last);
        QCOMPARE(r.range.step, step);
    }
}

// Generates main without a QApplication. The moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestVelocity)
#include "tst_velocity.moc"
