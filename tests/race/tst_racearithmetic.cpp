// The arithmetic of a club race: clock correction, flight with the nights,
// velocity, ranking, prizes, coefficients and the first designated.
//
// Every expected figure is worked out by hand below (exact fractions, then
// the rounding the sheet uses). The nights of 24-26/07/2027 under the rule
// colombier come from the same independent sun computation as the velocity's
// tests (tests/calc/tst_velocity.cpp):
//   built-in loft 48:50:00 N, 02:20:11 E
//     evening 24/07: 22:09:42 -> 25/07 05:45:51 (27369 s)
//     evening 25/07: 22:08:29 -> 26/07 05:47:06 (27517 s)
//   eastern loft 48:35:00 N, 07:45:00 E
//     evening 24/07: 21:47:10 -> 25/07 05:23:19
//   western loft 43:30:00 N, 01:30:00 W
//     evening 24/07: 22:06:53 -> 25/07 05:43:02
// A colombier night lasts the Paris dead time of its evening whatever the
// loft (27369 s on the 24th, 27517 s on the 25th), so a pigeon clocked after
// both nights of any of these lofts has 54886 s neutralised. The release
// point NANTES (47:13:00 N, 01:33:00 W) lies 341029 m from the built-in loft.
#include "race.h"

#include <QtTest>

using race::PrizeRounding;
using race::RaceEntries;
using race::RaceResult;
using race::RankedLine;
using race::Tenths;
using namespace Qt::StringLiterals;

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// "24/07/2027 14:30:00" or "24/07/2027 14:30:00,5"
Tenths at(const char *text)
{
    const auto t = race::readInstantTenths(text);
    if (!t)
        qFatal("bad instant in a test: %s", text);
    return *t;
}

const raceday::Loft kEastLoft{483500, 74500, 0};
const raceday::Loft kWestLoft{433000, 0, 13000};
const velocity::PointCoordinates kNantes{471300, 0, 13300};

RaceEntries raceOf(const char *release, const char *rule, int divisor = 4,
                   PrizeRounding rounding = PrizeRounding::Down, int decimals = 3)
{
    RaceEntries e;
    e.race.name = "Essai";
    e.race.pointName = "NANTES";
    e.race.point = kNantes;
    e.race.release = at(release) / race::kTenthsPerSecond;
    e.race.rule = velocity::readNightRule(rule).rule;
    e.race.prizeDivisor = divisor;
    e.race.rounding = rounding;
    e.race.decimals = decimals;
    return e;
}

void addMember(RaceEntries &e, int number, const char *name, raceday::Loft loft, std::int64_t published = 0)
{
    e.members.push_back({number, name, loft, 0});
    if (published > 0)
        e.distances.push_back({number, published, 0});
}

// Basketed pigeons of a member: rings "<prefix>1" .. "<prefix>n", designations 1 .. n.
void basket(RaceEntries &e, int member, const std::string &prefix, int count)
{
    for (int d = 1; d <= count; ++d)
        e.basketed.push_back({member, prefix + std::to_string(d), d, 0});
}

void arrive(RaceEntries &e, const std::string &ring, const char *reading)
{
    e.arrivals.push_back({ring, at(reading), 0});
}

// "ring place" for each line, in order.
QStringList placesOf(const race::Ranking &ranking)
{
    QStringList out;
    for (const RankedLine &l : ranking.lines)
        out << QStringLiteral("%1 %2").arg(q(l.ring)).arg(l.place);
    return out;
}

QStringList prizedOf(const race::Ranking &ranking)
{
    QStringList out;
    for (const RankedLine &l : ranking.lines)
        if (l.prized)
            out << q(l.ring);
    return out;
}

const RankedLine *lineOf(const race::Ranking &ranking, const QString &ring)
{
    for (const RankedLine &l : ranking.lines)
        if (q(l.ring) == ring)
            return &l;
    return nullptr;
}

} // namespace

class TestRaceArithmetic : public QObject {
    Q_OBJECT
private slots:
    void workedExample_data();
    void workedExample();
    void clockCorrection_data();
    void clockCorrection();
    void velocities_data();
    void velocities();
    void coefficients_data();
    void coefficients();
    void ties_data();
    void ties();
    void prizes_data();
    void prizes();
    void nights_data();
    void nights();
    void clubRace_data();
    void clubRace();
    void firstDesignated();
    void velocityLimit_data();
    void velocityLimit();
    void texts_data();
    void texts();
    void publishedDistanceAgainstComputed_data();
    void publishedDistanceAgainstComputed();
    void oneMemberChanged_data();
    void oneMemberChanged();
};

// Release 24/07/2027 08:00:00, rule aucune, 400000 m. Clock set at 23/07
// 20:00:00 master, 2 s ahead; opened at 24/07 19:00:00 master, 20 s ahead;
// arrival read 24/07 14:30:00.
//   S = 23/07 20:00:02, O = 24/07 19:00:20: O - S = 82818 s;
//   T - S = 66598 s; correction = 2 + 18 * 66598 / 82818 = 75800/4601 s
//   = 16.474679... s; true arrival 14:29:43.525... -> 14:29:43,5;
//   flight 6:29:43,5 = 23383.5 s; 400000 * 60 / 23383.5 = 1026.36474...
//   -> 1026,364 (cut) or 1026,3647 (four decimals).
// Without the clock record: 6:30:00,0 and 24000000 / 23400 = 1025.6410...
void TestRaceArithmetic::workedExample_data()
{
    QTest::addColumn<bool>("clock");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("constat");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("velocity");
    QTest::newRow("corrected") << true << 3 << "24/07/2027 14:29:43,5"
                               << "6:29:43,5"
                               << "1026,364";
    QTest::newRow("corrected, four decimals") << true << 4 << "24/07/2027 14:29:43,5"
                                              << "6:29:43,5"
                                              << "1026,3647";
    QTest::newRow("no clock record") << false << 3 << "24/07/2027 14:30:00,0"
                                     << "6:30:00,0"
                                     << "1025,641";
}

void TestRaceArithmetic::workedExample()
{
    QFETCH(bool, clock);
    QFETCH(int, decimals);
    QFETCH(QString, constat);
    QFETCH(QString, flight);
    QFETCH(QString, velocity);
    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune", 4, PrizeRounding::Down, decimals);
    addMember(e, 12, "Dupont", raceday::kBuiltInLoft, 400000);
    basket(e, 12, "FR-", 1);
    if (clock)
        e.clocks.push_back({12, at("23/07/2027 20:00:00"), at("23/07/2027 20:00:02"),
                            at("24/07/2027 19:00:00"), at("24/07/2027 19:00:20"), 0});
    arrive(e, "FR-1", "24/07/2027 14:30:00");
    const RaceResult r = race::computeResult(e);
    QVERIFY(r.ok);
    QCOMPARE(r.all.lines.size(), std::size_t(1));
    const RankedLine &l = r.all.lines.front();
    QCOMPARE(l.distance, std::int64_t(400000));
    QCOMPARE(q(race::constatText(l.constat)), constat);
    QCOMPARE(q(race::durationText(l.neutralised)), QStringLiteral("0:00:00,0"));
    QCOMPARE(q(race::durationText(l.flight)), flight);
    QCOMPARE(q(race::velocityText(l.velocity, decimals)), velocity);
}

// constat = T - [e_s + (e_o - e_s)(T - S)/(O - S)], then to the tenth, a half up.
void TestRaceArithmetic::clockCorrection_data()
{
    QTest::addColumn<QString>("masterSet");
    QTest::addColumn<QString>("clockSet");
    QTest::addColumn<QString>("masterOpen");
    QTest::addColumn<QString>("clockOpen");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("constat");
    // The worked example (see above).
    QTest::newRow("worked example") << "23/07/2027 20:00:00"
                                    << "23/07/2027 20:00:02"
                                    << "24/07/2027 19:00:00"
                                    << "24/07/2027 19:00:20"
                                    << "24/07/2027 14:30:00"
                                    << "24/07/2027 14:29:43,5";
    // At the setting the correction is e_s, at the opening e_o.
    QTest::newRow("read at the setting") << "23/07/2027 20:00:00"
                                         << "23/07/2027 20:00:02"
                                         << "24/07/2027 19:00:00"
                                         << "24/07/2027 19:00:20"
                                         << "23/07/2027 20:00:02"
                                         << "23/07/2027 20:00:00,0";
    QTest::newRow("read at the opening") << "23/07/2027 20:00:00"
                                         << "23/07/2027 20:00:02"
                                         << "24/07/2027 19:00:00"
                                         << "24/07/2027 19:00:20"
                                         << "24/07/2027 19:00:20"
                                         << "24/07/2027 19:00:00,0";
    // A clock 3 s behind at both ends: 3 s are added, whatever the reading.
    QTest::newRow("steady, behind") << "23/07/2027 20:00:00"
                                    << "23/07/2027 19:59:57"
                                    << "24/07/2027 19:00:00"
                                    << "24/07/2027 18:59:57"
                                    << "24/07/2027 10:11:12,7"
                                    << "24/07/2027 10:11:15,7";
    // e_s = -1.0 s, e_o = +1.0 s, O - S = 11:33:20 - 06:00:00 = 20000 s;
    // T - S = 10000 s: the correction is -1 + 2 * 1/2 = 0 s exactly.
    QTest::newRow("behind, then ahead") << "24/07/2027 06:00:01"
                                        << "24/07/2027 06:00:00"
                                        << "24/07/2027 11:33:19"
                                        << "24/07/2027 11:33:20"
                                        << "24/07/2027 08:46:40"
                                        << "24/07/2027 08:46:40,0";
    // e_s = 0, e_o = 1 s, O - S = 13:33:20 - 08:00:00 = 20000 s; T - S = 1000 s:
    // correction 0.05 s.
    // 08:16:40,0 - 0,05 = 08:16:39,95: the half goes up, to 08:16:40,0.
    QTest::newRow("a half tenth goes up") << "24/07/2027 08:00:00"
                                          << "24/07/2027 08:00:00"
                                          << "24/07/2027 13:33:19"
                                          << "24/07/2027 13:33:20"
                                          << "24/07/2027 08:16:40"
                                          << "24/07/2027 08:16:40,0";
    // T - S = 3000 s: correction 0.15 s; 08:50:00,0 - 0,15 = 08:49:59,85 -> 08:49:59,9.
    QTest::newRow("another half tenth") << "24/07/2027 08:00:00"
                                        << "24/07/2027 08:00:00"
                                        << "24/07/2027 13:33:19"
                                        << "24/07/2027 13:33:20"
                                        << "24/07/2027 08:50:00"
                                        << "24/07/2027 08:49:59,9";
    // T - S = 1200 s: correction 0.06 s; 08:20:00,0 - 0,06 = 08:19:59,94 -> 08:19:59,9.
    QTest::newRow("below the half") << "24/07/2027 08:00:00"
                                    << "24/07/2027 08:00:00"
                                    << "24/07/2027 13:33:19"
                                    << "24/07/2027 13:33:20"
                                    << "24/07/2027 08:20:00"
                                    << "24/07/2027 08:19:59,9";
    // A clock 2 s behind at the setting and 2.4 s behind at the opening:
    // O - S = 15:59:59,6 - 06:00:00 = 35999.6 s; T - S = 18000 s: correction
    // -2 - 0.4 * 18000 / 35999.6 = -2.2000022 s: 11:00:02,2000022 -> 11:00:02,2.
    QTest::newRow("behind, drifting") << "24/07/2027 06:00:02"
                                      << "24/07/2027 06:00:00"
                                      << "24/07/2027 16:00:02"
                                      << "24/07/2027 15:59:59,6"
                                      << "24/07/2027 11:00:00,0"
                                      << "24/07/2027 11:00:02,2";
}

void TestRaceArithmetic::clockCorrection()
{
    QFETCH(QString, masterSet);
    QFETCH(QString, clockSet);
    QFETCH(QString, masterOpen);
    QFETCH(QString, clockOpen);
    QFETCH(QString, reading);
    QFETCH(QString, constat);
    const race::ClockRecord clock{1,
                                  at(masterSet.toLatin1()),
                                  at(clockSet.toLatin1()),
                                  at(masterOpen.toLatin1()),
                                  at(clockOpen.toLatin1()),
                                  0};
    QCOMPARE(q(race::constatText(race::correctedArrival(clock, at(reading.toLatin1())))), constat);
}

void TestRaceArithmetic::velocities_data()
{
    QTest::addColumn<qint64>("metres");
    QTest::addColumn<qint64>("flightTenths");
    QTest::addColumn<QString>("threeDecimals");
    QTest::addColumn<QString>("fourDecimals");
    // 24000000 / 23383.5 = 1026.364744...
    QTest::newRow("worked example") << qint64(400000) << qint64(233835) << "1026,364"
                                    << "1026,3647";
    // 400000 * 600 / 163840 = 1464.84375 exactly: cut to 1464,843; to four
    // decimals the half goes up to 1464,8438.
    QTest::newRow("a half of the fourth decimal") << qint64(400000) << qint64(163840) << "1464,843"
                                                  << "1464,8438";
    // 1800000 * 600 / 1199999 = 900.00075000...: 900,000 and 900,0008.
    QTest::newRow("cut, then rounded up") << qint64(1800000) << qint64(1199999) << "900,000"
                                          << "900,0008";
    // 341029 * 600 / 1170140 = 174.865742...
    QTest::newRow("two nights' flight") << qint64(341029) << qint64(1170140) << "174,865"
                                        << "174,8657";
    // 180000 m in one hour: 3000 m/min.
    QTest::newRow("exact") << qint64(180000) << qint64(36000) << "3000,000"
                           << "3000,0000";
}

void TestRaceArithmetic::velocities()
{
    QFETCH(qint64, metres);
    QFETCH(qint64, flightTenths);
    QFETCH(QString, threeDecimals);
    QFETCH(QString, fourDecimals);
    QCOMPARE(q(race::velocityText(race::velocityUnits(metres, flightTenths, 3), 3)), threeDecimals);
    QCOMPARE(q(race::velocityText(race::velocityUnits(metres, flightTenths, 4), 4)), fourDecimals);
}

void TestRaceArithmetic::coefficients_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("entrants");
    QTest::addColumn<QString>("coefficient");
    QTest::newRow("1 of 11: 9.0909...") << 1 << 11 << "9,0909";
    QTest::newRow("6 of 11: 54.545454... up") << 6 << 11 << "54,5455";
    QTest::newRow("2 of 3: 66.6666... up") << 2 << 3 << "66,6667";
    QTest::newRow("1 of 3200: 0.03125, the half up") << 1 << 3200 << "0,0313";
    QTest::newRow("last of all") << 40 << 40 << "100,0000";
}

void TestRaceArithmetic::coefficients()
{
    QFETCH(int, place);
    QFETCH(int, entrants);
    QFETCH(QString, coefficient);
    QCOMPARE(q(race::coefficientText(race::coefficientUnits(place, entrants))), coefficient);
}

// Release 24/07/2027 08:00:00, rule aucune; flights of 1200000 tenths
// (33 h 20 min) end 25/07 17:20:00,0.
//   member 1 (2000000 m): 1-1 at 17:20:00,0 -> 2000000 * 600 / 1200000 = 1000
//                         1-2 at 26/07 01:40:00,0 (1500000 tenths) -> 800
//   member 2 (1800000 m): 2-1 at 17:20:00,0 -> 900
//   member 3 (1800000 m): 3-1 at 17:19:59,9 -> 1080000000 / 1199999 = 900.00075
//                         3-2 at 17:20:00,0 -> 900
// Shown with three decimals, 2-1, 3-1 and 3-2 all show 900,000: they share
// place 2 in member then designation order, and the next place is 5. With
// four decimals 3-1 shows 900,0008 and comes alone second.
void TestRaceArithmetic::ties_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("three decimals: a tie") << 3 << QStringList{"1-1 1", "2-1 2", "3-1 2", "3-2 2", "1-2 5"};
    QTest::newRow("four decimals: no tie") << 4 << QStringList{"1-1 1", "3-1 2", "2-1 3", "3-2 3", "1-2 5"};
}

void TestRaceArithmetic::ties()
{
    QFETCH(int, decimals);
    QFETCH(QStringList, places);
    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune", 4, PrizeRounding::Down, decimals);
    addMember(e, 3, "Trois", raceday::kBuiltInLoft, 1800000);
    addMember(e, 1, "Un", raceday::kBuiltInLoft, 2000000);
    addMember(e, 2, "Deux", raceday::kBuiltInLoft, 1800000);
    basket(e, 3, "3-", 2);
    basket(e, 1, "1-", 2);
    basket(e, 2, "2-", 1);
    arrive(e, "3-2", "25/07/2027 17:20:00");
    arrive(e, "1-2", "26/07/2027 01:40:00");
    arrive(e, "2-1", "25/07/2027 17:20:00");
    arrive(e, "3-1", "25/07/2027 17:19:59,9");
    arrive(e, "1-1", "25/07/2027 17:20:00");
    const RaceResult r = race::computeResult(e);
    QVERIFY(r.ok);
    QCOMPARE(placesOf(r.all), places);
}

// Five members with two pigeons each (10 basketed), one pigeon each home
// after one hour (rule aucune, published distances): 60000 m -> 1000 m/min,
// 54000 -> 900, 48000 -> 800 twice, 42000 -> 700. Places 1, 2, 3, 3, 5.
// P = 10 / N: N = 3: 3.33 -> 3 (down) or 4 (up); N = 4: 2.5 -> 2 or 3;
// N = 5: 2 either way. Places <= P are prized, so with P = 3 both pigeons
// tied third are. The first designated: 5 members, P = 5 / N.
void TestRaceArithmetic::prizes_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<PrizeRounding>("rounding");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<QStringList>("prized");
    QTest::addColumn<int>("firstPrizes");
    const QStringList two{"1-1", "2-1"};
    const QStringList four{"1-1", "2-1", "3-1", "4-1"};
    QTest::newRow("N 3, down: tie at the last prize") << 3 << PrizeRounding::Down << 3 << four << 1;
    QTest::newRow("N 3, up") << 3 << PrizeRounding::Up << 4 << four << 2;
    QTest::newRow("N 4, down") << 4 << PrizeRounding::Down << 2 << two << 1;
    QTest::newRow("N 4, up: tie at the last prize") << 4 << PrizeRounding::Up << 3 << four << 2;
    QTest::newRow("N 5, down") << 5 << PrizeRounding::Down << 2 << two << 1;
    QTest::newRow("N 5, up") << 5 << PrizeRounding::Up << 2 << two << 1;
}

void TestRaceArithmetic::prizes()
{
    QFETCH(int, divisor);
    QFETCH(PrizeRounding, rounding);
    QFETCH(int, prizes);
    QFETCH(QStringList, prized);
    QFETCH(int, firstPrizes);
    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune", divisor, rounding);
    const std::int64_t metres[] = {60000, 54000, 48000, 48000, 42000};
    for (int m = 1; m <= 5; ++m) {
        addMember(e, m, "Amateur", raceday::kBuiltInLoft, metres[m - 1]);
        basket(e, m, std::to_string(m) + "-", 2);
        arrive(e, std::to_string(m) + "-1", "24/07/2027 09:00:00");
    }
    const RaceResult r = race::computeResult(e);
    QVERIFY(r.ok);
    QCOMPARE(placesOf(r.all), (QStringList{"1-1 1", "2-1 2", "3-1 3", "4-1 3", "5-1 5"}));
    QCOMPARE(r.all.entrants, 10);
    QCOMPARE(r.all.prizes, prizes);
    QCOMPARE(prizedOf(r.all), prized);
    QCOMPARE(r.firsts.entrants, 5);
    QCOMPARE(r.firsts.prizes, firstPrizes);
}

// One pigeon of the built-in loft, published 30000 m, by rule; nights
// 24/07 22:09:42 -> 25/07 05:45:51 (colombier and paris alike here).
// Neutralised and flight to the tenth, by hand:
void TestRaceArithmetic::nights_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("neutralised");
    QTest::addColumn<QString>("flight");
    // 22:09:41,9 - 07:15:00 = 14:54:41,9, a tenth before the night.
    QTest::newRow("just before the night") << "colombier"
                                           << "24/07/2027 07:15:00"
                                           << "24/07/2027 22:09:41,9"
                                           << "0:00:00,0"
                                           << "14:54:41,9";
    // Clocked 0,3 s into the night: it flew until the night began.
    QTest::newRow("a tenth inside the night") << "colombier"
                                              << "24/07/2027 07:15:00"
                                              << "24/07/2027 22:09:42,3"
                                              << "0:00:00,3"
                                              << "14:54:42,0";
    QTest::newRow("deep inside the night") << "paris"
                                           << "24/07/2027 07:15:00"
                                           << "25/07/2027 02:00:00,7"
                                           << "3:50:18,7"
                                           << "14:54:42,0";
    // 22:30:51,4 after the release, 7:36:09 of night.
    QTest::newRow("just after the night") << "colombier"
                                          << "24/07/2027 07:15:00"
                                          << "25/07/2027 05:45:51,4"
                                          << "7:36:09,0"
                                          << "14:54:42,4";
    // Released at 23:00 inside the night: it flies from 05:45:51.
    QTest::newRow("released inside the night") << "colombier"
                                               << "24/07/2027 23:00:00"
                                               << "25/07/2027 06:00:00,5"
                                               << "6:45:51,0"
                                               << "0:14:09,5";
    // 22:00 -> 05:00: 7 h neutralised of 22:45:00,5.
    QTest::newRow("fixed hours") << "22:00-05:00"
                                 << "24/07/2027 07:15:00"
                                 << "25/07/2027 06:00:00,5"
                                 << "7:00:00,0"
                                 << "15:45:00,5";
    QTest::newRow("no night") << "aucune"
                              << "24/07/2027 07:15:00"
                              << "25/07/2027 06:00:00,5"
                              << "0:00:00,0"
                              << "22:45:00,5";
}

void TestRaceArithmetic::nights()
{
    QFETCH(QString, rule);
    QFETCH(QString, release);
    QFETCH(QString, arrival);
    QFETCH(QString, neutralised);
    QFETCH(QString, flight);
    RaceEntries e = raceOf(release.toLatin1(), rule.toLatin1());
    addMember(e, 1, "Un", raceday::kBuiltInLoft, 30000);
    basket(e, 1, "R", 1);
    arrive(e, "R1", arrival.toLatin1());
    const RaceResult r = race::computeResult(e);
    QVERIFY(r.ok);
    QCOMPARE(q(race::durationText(r.all.lines.at(0).neutralised)), neutralised);
    QCOMPARE(q(race::durationText(r.all.lines.at(0).flight)), flight);
}

namespace {

// The club's race: from NANTES, released 24/07/2027 07:15:00, rule
// colombier, N = 4, down, three decimals. 11 pigeons basketed by 4 members.
//   1 Martin, built-in loft, 341029 m computed: A1..A4
//   2 Bernard, eastern loft, 400000 m published: B1, B2
//   3 Petit, western loft, 350000 m published: C1, C2
//   4 Durand, built-in loft, 341029 m computed: D1..D3, with a clock set
//     24/07 06:00:00 (no deviation) and opened at 24/07 18:00:00 master,
//     reading 18:00:03,0 (3 s ahead): O - S = 43203 s.
RaceEntries clubRaceEntries()
{
    RaceEntries e = raceOf("24/07/2027 07:15:00", "colombier");
    addMember(e, 1, "Martin", raceday::kBuiltInLoft);
    addMember(e, 2, "Bernard", kEastLoft, 400000);
    addMember(e, 3, "Petit", kWestLoft, 350000);
    addMember(e, 4, "Durand", raceday::kBuiltInLoft);
    basket(e, 1, "A", 4);
    basket(e, 2, "B", 2);
    basket(e, 3, "C", 2);
    basket(e, 4, "D", 3);
    e.clocks.push_back({4, at("24/07/2027 06:00:00"), at("24/07/2027 06:00:00"), at("24/07/2027 18:00:00"),
                        at("24/07/2027 18:00:03"), 0});
    arrive(e, "A1", "24/07/2027 12:56:40");
    arrive(e, "B1", "24/07/2027 22:00:00");
    arrive(e, "C1", "25/07/2027 06:00:00");
    arrive(e, "A2", "26/07/2027 07:00:00");
    arrive(e, "D1", "24/07/2027 12:56:41,7");
    arrive(e, "D2", "24/07/2027 15:00:00");
    arrive(e, "B2", "25/07/2027 05:30:00");
    return e;
}

} // namespace

// Each pigeon, by hand (release R = 24/07 07:15:00):
//  A1: 12:56:40,0, no night: flight 5:41:40 = 20500 s;
//      341029 * 60 / 20500 = 998.1336... -> 998,133
//  D1: T - S = 25001.7 s, correction 3 * 25001.7 / 43203 = 1.73611 s,
//      12:56:41,7 - 1,736 = 12:56:39,964 -> 12:56:40,0: the same flight
//      and velocity as A1, tied first (member 1 before member 4)
//  D2: T - S = 32400 s, correction 97200 / 43203 = 2.24984 s, 14:59:57,750
//      -> 14:59:57,8; flight 7:44:57,8 = 27897.8 s;
//      341029 * 600 / 278978 = 733.4535... -> 733,453
//  B1: eastern loft, clocked inside its night (from 21:47:10): 12:50 = 770 s
//      neutralised, flight 21:47:10 - 07:15:00 = 14:32:10 = 52330 s;
//      24000000 / 52330 = 458.6279... -> 458,627
//  B2: 25/07 05:30:00, after the eastern night (to 05:23:19): 27369 s
//      neutralised, 80100 - 27369 = 52731 s; 24000000 / 52731 = 455.1402...
//  C1: 25/07 06:00:00, the western night 22:06:53 -> 05:43:02 = 27369 s;
//      81900 - 27369 = 54531 s; 21000000 / 54531 = 385.1020... -> 385,102
//  A2: 26/07 07:00:00, two nights: 54886 s; 171900 - 54886 = 117014 s;
//      20461740 / 117014 = 174.8657... -> 174,865
// Places 1, 1, 3, 4, 5, 6, 7 of 11: coefficients 100 p / 11. P = 11 / 4 = 2:
// the two tied first are prized.
void TestRaceArithmetic::clubRace_data()
{
    QTest::addColumn<QString>("ring");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<qint64>("distance");
    QTest::addColumn<QString>("constat");
    QTest::addColumn<QString>("neutralised");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("coefficient");
    QTest::addColumn<bool>("prized");
    QTest::newRow("A1") << "A1" << 1 << "1/4" << qint64(341029) << "24/07/2027 12:56:40,0"
                        << "0:00:00,0"
                        << "5:41:40,0"
                        << "998,133"
                        << "9,0909" << true;
    QTest::newRow("D1, corrected to a tie") << "D1" << 1 << "1/3" << qint64(341029) << "24/07/2027 12:56:40,0"
                                            << "0:00:00,0"
                                            << "5:41:40,0"
                                            << "998,133"
                                            << "9,0909" << true;
    QTest::newRow("D2, corrected") << "D2" << 3 << "2/3" << qint64(341029) << "24/07/2027 14:59:57,8"
                                   << "0:00:00,0"
                                   << "7:44:57,8"
                                   << "733,453"
                                   << "27,2727" << false;
    QTest::newRow("B1, east, clocked inside the night")
        << "B1" << 4 << "1/2" << qint64(400000) << "24/07/2027 22:00:00,0"
        << "0:12:50,0"
        << "14:32:10,0"
        << "458,627"
        << "36,3636" << false;
    QTest::newRow("B2, east, after the night")
        << "B2" << 5 << "2/2" << qint64(400000) << "25/07/2027 05:30:00,0"
        << "7:36:09,0"
        << "14:38:51,0"
        << "455,140"
        << "45,4545" << false;
    QTest::newRow("C1, west, after the night")
        << "C1" << 6 << "1/2" << qint64(350000) << "25/07/2027 06:00:00,0"
        << "7:36:09,0"
        << "15:08:51,0"
        << "385,102"
        << "54,5455" << false;
    QTest::newRow("A2, two nights") << "A2" << 7 << "2/4" << qint64(341029) << "26/07/2027 07:00:00,0"
                                    << "15:14:46,0"
                                    << "32:30:14,0"
                                    << "174,865"
                                    << "63,6364" << false;
}

void TestRaceArithmetic::clubRace()
{
    QFETCH(QString, ring);
    QFETCH(int, place);
    QFETCH(QString, designation);
    QFETCH(qint64, distance);
    QFETCH(QString, constat);
    QFETCH(QString, neutralised);
    QFETCH(QString, flight);
    QFETCH(QString, velocity);
    QFETCH(QString, coefficient);
    QFETCH(bool, prized);
    const RaceResult r = race::computeResult(clubRaceEntries());
    QVERIFY(r.ok);
    QCOMPARE(r.all.entrants, 11);
    QCOMPARE(r.all.prizes, 2);
    QCOMPARE(placesOf(r.all), (QStringList{"A1 1", "D1 1", "D2 3", "B1 4", "B2 5", "C1 6", "A2 7"}));
    const RankedLine *l = lineOf(r.all, ring);
    QVERIFY(l);
    QCOMPARE(l->place, place);
    QCOMPARE(q(race::designationText(*l)), designation);
    QCOMPARE(l->distance, distance);
    QCOMPARE(q(race::constatText(l->constat)), constat);
    QCOMPARE(q(race::durationText(l->neutralised)), neutralised);
    QCOMPARE(q(race::durationText(l->flight)), flight);
    // Constat - release - neutralised = flight, on every line.
    QCOMPARE(l->constat - at("24/07/2027 07:15:00") - l->neutralised, l->flight);
    QCOMPARE(q(race::velocityText(l->velocity, 3)), velocity);
    QCOMPARE(q(race::coefficientText(l->coefficient)), coefficient);
    QCOMPARE(l->prized, prized);
}

// The first designated of the club's race: A1, D1, B1, C1, ranked afresh
// among 4 members: places 1, 1, 3, 4; coefficients 100 p / 4; P = 4 / 4 = 1,
// and both tied first are prized.
void TestRaceArithmetic::firstDesignated()
{
    const RaceResult r = race::computeResult(clubRaceEntries());
    QVERIFY(r.ok);
    QCOMPARE(r.firsts.entrants, 4);
    QCOMPARE(r.firsts.prizes, 1);
    QCOMPARE(placesOf(r.firsts), (QStringList{"A1 1", "D1 1", "B1 3", "C1 4"}));
    QStringList coefficients;
    for (const RankedLine &l : r.firsts.lines)
        coefficients << q(race::coefficientText(l.coefficient));
    QCOMPARE(coefficients, (QStringList{"25,0000", "25,0000", "75,0000", "100,0000"}));
    QCOMPARE(prizedOf(r.firsts), (QStringList{"A1", "D1"}));
    QCOMPARE(q(race::velocityText(r.firsts.lines[2].velocity, 3)), QStringLiteral("458,627"));
}

// 180000 m flown in one hour is 3000 m/min exactly, the fastest a race
// accepts; a tenth of a second less is faster than that and refused.
void TestRaceArithmetic::velocityLimit_data()
{
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("3000 m/min") << "24/07/2027 09:00:00,0" << true;
    QTest::newRow("just above") << "24/07/2027 08:59:59,9" << false;
}

void TestRaceArithmetic::velocityLimit()
{
    QFETCH(QString, arrival);
    QFETCH(bool, accepted);
    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune");
    addMember(e, 1, "Un", raceday::kBuiltInLoft, 180000);
    basket(e, 1, "R", 1);
    e.arrivals.push_back({"R1", at(arrival.toLatin1()), 14});
    const RaceResult r = race::computeResult(e);
    QCOMPARE(r.ok, accepted);
    if (accepted) {
        QCOMPARE(q(race::velocityText(r.all.lines.at(0).velocity, 3)), QStringLiteral("3000,000"));
    } else {
        QCOMPARE(r.refusals.size(), std::size_t(1));
        QCOMPARE(r.refusals[0].line, 14);
        QCOMPARE(q(r.refusals[0].field), QStringLiteral("heure"));
    }
}

void TestRaceArithmetic::texts_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00:00,0";
    QTest::newRow("a tenth") << qint64(1) << "0:00:00,1";
    QTest::newRow("hours beyond a day") << qint64((25 * 3600 + 3 * 60 + 4) * 10 + 9) << "25:03:04,9";
}

void TestRaceArithmetic::texts()
{
    QFETCH(qint64, duration);
    QFETCH(QString, text);
    QCOMPARE(q(race::durationText(duration)), text);
}

// Strasbourg's loft from Nantes: 711278.517 m by Andoyer-Lambert's formula
// (Meeus, Astronomical Algorithms, ch. 11, computed apart), 711276 official
// metres (* 0.999997 + 0.45, cut); 1 % of it is 7112.76 m, so a gap of 7112 m
// is within, 7113 m beyond.
void TestRaceArithmetic::publishedDistanceAgainstComputed_data()
{
    QTest::addColumn<qint64>("published");
    QTest::addColumn<bool>("suspect");
    QTest::addColumn<QString>("warning");

    QTest::newRow("none published") << qint64(0) << false << QString();
    QTest::newRow("equal") << qint64(711276) << false << QString();
    QTest::newRow("7112 m longer") << qint64(718388) << false << QString();
    QTest::newRow("7113 m longer") << qint64(718389) << true
                                   << QStringLiteral("L’amateur 2 : la distance publiée (718389 m) s’écarte "
                                                     "de 1,0 % de la distance calculée (711276 m).");
    QTest::newRow("7112 m shorter") << qint64(704164) << false << QString();
    QTest::newRow("7113 m shorter")
        << qint64(704163) << true
        << QStringLiteral("L’amateur 2 : la distance publiée (704163 m) s’écarte de 1,0 % de la "
                          "distance calculée (711276 m).");
    QTest::newRow("a tenth of it") << qint64(71128) << true
                                   << QStringLiteral("L’amateur 2 : la distance publiée (71128 m) s’écarte "
                                                     "de 90,0 % de la distance calculée (711276 m).");
}

void TestRaceArithmetic::publishedDistanceAgainstComputed()
{
    QFETCH(qint64, published);
    QFETCH(bool, suspect);
    QFETCH(QString, warning);
    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune");
    addMember(e, 2, "Bernard", kEastLoft, published);
    addMember(e, 3, "Sans latitude", raceday::Loft{0, 0, 0}, 500000);
    const std::vector<race::MemberDistance> distances = race::memberDistances(e);
    QCOMPARE(distances.size(), std::size_t(2));
    QCOMPARE(distances.at(0).member, 2);
    QCOMPARE(distances.at(0).computed.value_or(-1), std::int64_t(711276));
    QCOMPARE(distances.at(0).published.has_value(), published > 0);
    QCOMPARE(distances.at(0).suspect, suspect);
    if (suspect)
        QCOMPARE(q(race::distanceWarningText(distances.at(0))), warning);
    // Without a computed distance nothing can be said of the published one.
    QVERIFY(!distances.at(1).computed);
    QVERIFY(!distances.at(1).suspect);
}

// What one member's records look like, written by hand: his clock and
// distance, then "ring/designation" for each pigeon, "@" when it arrived.
QString memberText(const RaceEntries &e, int number)
{
    const race::MemberEntries m = race::memberEntries(e, number);
    QStringList parts;
    parts << (m.clock ? u"horloge"_s : u"-"_s) << (m.distance ? QString::number(m.distance->metres) : u"-"_s);
    for (const race::Basketed &b : m.basketed) {
        const bool arrived = std::any_of(m.arrivals.cbegin(), m.arrivals.cend(),
                                         [&b](const race::Arrival &a) { return a.ring == b.ring; });
        parts << QString::fromStdString(b.ring) + u'/' + QString::number(b.designation)
                + (arrived ? u"@"_s : u""_s);
    }
    return parts.join(u' ');
}

QString membersText(const RaceEntries &e)
{
    QStringList numbers;
    for (const race::Member &m : e.members)
        numbers << QString::number(m.number);
    return numbers.join(u',');
}

void TestRaceArithmetic::oneMemberChanged_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QStringList>("rings"); // his pigeons after the change, by designation
    QTest::addColumn<QStringList>("arrived");
    QTest::addColumn<QString>("members");          // the race's members afterwards
    QTest::addColumn<QString>("basketingMembers"); // those the ranking takes
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("other"); // member 30, never changed

    // Before: 10 basketed A1 (arrived) and A2, with a clock and a published
    // distance; 30 basketed B1 (arrived); 40 is in the race with nothing.
    QTest::newRow("a pigeon taken back, its arrival with it")
        << 10 << QStringList{u"A2"_s} << QStringList{} << u"10,30,40"_s << u"10,30"_s << u"- - A2/1"_s
        << u"- - B1/1@"_s;
    QTest::newRow("an arrival recorded")
        << 10 << QStringList{u"A1"_s, u"A2"_s} << QStringList{u"A1"_s, u"A2"_s} << u"10,30,40"_s << u"10,30"_s
        << u"- - A1/1@ A2/2@"_s << u"- - B1/1@"_s;
    QTest::newRow("a member new to the race joins in the order of the numbers")
        << 20 << QStringList{u"C1"_s} << QStringList{} << u"10,20,30,40"_s << u"10,20,30"_s << u"- - C1/1"_s
        << u"- - B1/1@"_s;
    QTest::newRow("a member without pigeons stays in the race, out of the ranking")
        << 10 << QStringList{} << QStringList{} << u"10,30,40"_s << u"30"_s << u"- -"_s << u"- - B1/1@"_s;
}

void TestRaceArithmetic::oneMemberChanged()
{
    QFETCH(int, member);
    QFETCH(QStringList, rings);
    QFETCH(QStringList, arrived);
    QFETCH(QString, members);
    QFETCH(QString, basketingMembers);
    QFETCH(QString, changed);
    QFETCH(QString, other);

    RaceEntries e = raceOf("24/07/2027 08:00:00", "aucune");
    addMember(e, 10, "Alain", kEastLoft, 500000);
    addMember(e, 30, "Bernard", kWestLoft);
    addMember(e, 40, "Claude", kWestLoft, 400000);
    basket(e, 10, "A", 2);
    basket(e, 30, "B", 1);
    e.clocks.push_back({10, at("24/07/2027 06:00:00"), at("24/07/2027 06:00:00"), at("24/07/2027 20:00:00"),
                        at("24/07/2027 20:00:00"), 0});
    e.arrivals.push_back({"B1", at("24/07/2027 12:00:00"), 0});
    e.arrivals.push_back({"A1", at("24/07/2027 12:30:00"), 0});
    QCOMPARE(memberText(e, 10), u"horloge 500000 A1/1@ A2/2"_s);

    race::MemberEntries m;
    m.member = {member, "Nouveau", kEastLoft, 0};
    for (const QString &ring : rings)
        m.basketed.push_back({member, ring.toStdString(), int(m.basketed.size()) + 1, 0});
    for (const QString &ring : arrived)
        m.arrivals.push_back({ring.toStdString(), at("24/07/2027 13:00:00"), 0});
    race::setMemberEntries(e, m);

    QCOMPARE(membersText(e), members);
    QCOMPARE(membersText(race::basketingEntries(e)), basketingMembers);
    QCOMPARE(memberText(e, member), changed);
    QCOMPARE(memberText(e, 30), other);
    // The ranking takes what is left as it would take it from a file.
    QVERIFY(race::computeResult(race::basketingEntries(e)).ok);
    // Gathered by member, the records are those of memberEntries, in the
    // race's order.
    const std::vector<race::MemberEntries> byMember = race::entriesByMember(e);
    QCOMPARE(int(byMember.size()), int(e.members.size()));
    for (const race::MemberEntries &each : byMember)
        QCOMPARE(each, race::memberEntries(e, each.member.number));
}

QTEST_APPLESS_MAIN(TestRaceArithmetic)
#include "tst_racearithmetic.moc"
