// The season: the championship of the designated, the championship on
// points, the ace pigeons, the records and the race's category.
//
// The worked example is three "vitesse" races built as races and ranked by
// race::computeResult (N = 4, rounded down): R1 200 basketed (P = 50), R2
// 160 (P = 40), R3 240 (P = 60). Member 1's designated A1, A2 and member
// 2's B1, B2 take these places (coefficient = place * 100 / basketed):
//   A1: R1 3rd (1,5000), R2 45th (not prized), R3 10th (4,1667)
//   A2: R1 20th (10,0000), R2 12th (7,5000), R3 70th (not prized)
//   B1: R1 1st (0,5000), R2 30th (18,7500), R3 55th (22,9167)
//   B2: R1 60th (not prized), R2 5th (3,1250), R3 8th (3,3333)
// Every other place goes to one filler member per race (91, 92, 93), whose
// designations 1 and 2 never arrive and whose rings are the race's own.
//   Designated, every race: member 2: R1 1 prize 0,5000; R2 2 prizes
//   21,8750; R3 2 prizes 26,2500 -> 5 prizes, 48,6250. Member 1: R1 2 prizes
//   11,5000; R2 1 prize 7,5000; R3 1 prize 4,1667 -> 4 prizes, 23,1667.
//   Best 2: member 2 R2 + R3 = 4 prizes, 48,1250; member 1 R1 + R3 (1 prize
//   with 4,1667 beats 1 prize with 7,5000) = 3 prizes, 15,6667.
//   Points: member 1 R1 3rd of 50: 48 / 50 -> 96,00; R2 12th of 40: 29 / 40
//   -> 72,50; R3 10th of 60: 51 / 60 -> 85,00: 253,50. Member 2: 100,00 +
//   36 / 40 = 90,00 + 53 / 60 = 88,333 -> 88,33: 278,33. Fillers: 91 best
//   2nd of 50 -> 98,00; 92 and 93 1st -> 100,00 each, one race each.
//   Aces, K = 2: A1 1,5000 + 4,1667 = 5,6667; B2 3,1250 + 3,3333 = 6,4583;
//   A2 10,0000 + 7,5000 = 17,5000; B1's two smallest 0,5000 + 18,7500 =
//   19,2500. K = 3: B1 alone with 42,1667.
#include "season.h"

#include <QtTest>

#include <map>

using season::Category;
using season::RankedRace;
using season::Standing;

namespace {

race::Tenths at(const char *text)
{
    const auto t = race::readInstantTenths(text);
    if (!t)
        qFatal("bad instant in a test: %s", text);
    return *t;
}

// A pigeon of member 1 or 2 and the place it takes.
struct Placed {
    int member;
    const char *ring;
    int designation;
    int place;
};

// A race of `entrants` pigeons 100 000 m away (every member's published
// distance), rule "aucune": the place p arrives 3600 + 60 p seconds after
// the release, so that a later arrival is a slower pigeon. The places not
// given go to the filler's pigeons from designation 3, up to the last place given.
race::RaceEntries builtRace(const std::string &name, const char *release, int entrants, int filler,
                            const std::vector<Placed> &placed)
{
    race::RaceEntries e;
    e.race.name = name;
    e.race.pointName = "ORLEANS";
    e.race.point = {475410, 15430, 0};
    e.race.release = at(release) / race::kTenthsPerSecond;
    e.race.rule = velocity::readNightRule("aucune").rule;
    for (int number : {1, 2, filler}) {
        e.members.push_back({number,
                             number == 1       ? "Alain"
                                 : number == 2 ? "Bernard"
                                               : "Renfort",
                             raceday::Loft{485000, 22011, 0}, 0});
        e.distances.push_back({number, 100000, 0});
    }
    int last = 0;
    std::map<int, std::string> byPlace;
    for (const Placed &p : placed) {
        e.basketed.push_back({p.member, p.ring, p.designation, 0});
        byPlace[p.place] = p.ring;
        last = std::max(last, p.place);
    }
    const int fillers = entrants - int(placed.size());
    for (int d = 1; d <= fillers; ++d)
        e.basketed.push_back({filler, name + "-F" + std::to_string(d), d, 0});
    int nextFiller = 3;
    for (int place = 1; place <= last; ++place) {
        const auto found = byPlace.find(place);
        const std::string ring = found != byPlace.end() ? found->second
                                                        : name + "-F" + std::to_string(nextFiller++);
        e.arrivals.push_back({ring, at(release) + (3600 + 60 * place) * race::kTenthsPerSecond, 0});
    }
    return e;
}

RankedRace ranked(const race::RaceEntries &entries)
{
    const race::RaceResult result = race::computeResult(entries);
    if (!result.ok)
        qFatal("a test race is refused: %s", race::refusalText(result.refusals.front()).c_str());
    return {entries.race.name, entries.race.release, season::derivedCategory(entries),
            result.decimals,   result.all,           entries.basketed};
}

std::vector<RankedRace> workedSeason()
{
    return {
        ranked(builtRace("R1", "01/05/2027 08:00:00", 200, 91,
                         {{1, "A1", 1, 3}, {1, "A2", 2, 20}, {2, "B1", 1, 1}, {2, "B2", 2, 60}})),
        ranked(builtRace("R2", "08/05/2027 08:00:00", 160, 92,
                         {{1, "A1", 1, 45}, {1, "A2", 2, 12}, {2, "B1", 1, 30}, {2, "B2", 2, 5}})),
        ranked(builtRace("R3", "15/05/2027 08:00:00", 240, 93,
                         {{1, "A1", 1, 10}, {1, "A2", 2, 70}, {2, "B1", 1, 55}, {2, "B2", 2, 8}})),
    };
}

// A ranking given by hand, for the ties: "NAME@DAY P; member:ring:designation:place:coefficient, ..."
// (a pigeon is prized when its place is at most P; the day is in May 2027).
RankedRace handRace(const QString &text)
{
    const QStringList halves = text.split(u';');
    const QStringList head = halves.at(0).trimmed().split(u' ');
    const QStringList nameDay = head.at(0).split(u'@');
    RankedRace r;
    r.name = nameDay.at(0).toStdString();
    r.release = velocity::instantOf({2027, 5, nameDay.at(1).toInt()}, 8 * 3600);
    r.category = Category::Vitesse;
    r.ranking.prizes = head.at(1).toInt();
    for (const QString &item : halves.at(1).split(u',', Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(u':');
        race::RankedLine line;
        line.member = f.at(0).toInt();
        line.memberName = "M" + f.at(0).toStdString();
        line.ring = f.at(1).toStdString();
        line.designation = f.at(2).toInt();
        line.place = f.at(3).toInt();
        line.coefficient = f.at(4).toLongLong();
        line.prized = line.place <= r.ranking.prizes;
        r.ranking.lines.push_back(line);
        r.basketed.push_back({line.member, line.ring, line.designation, 0});
    }
    return r;
}

std::vector<RankedRace> handSeason(const QString &text)
{
    std::vector<RankedRace> races;
    for (const QString &race : text.split(u'|'))
        races.push_back(handRace(race));
    return races;
}

// "place member[ ring] prizes total: counted races"
QStringList standingsText(const std::vector<Standing> &lines, const std::vector<RankedRace> &races,
                          bool points)
{
    QStringList out;
    for (const Standing &s : lines) {
        QString text = QStringLiteral("%1 %2").arg(s.place).arg(s.member);
        if (!s.ring.empty())
            text += u' ' + QString::fromStdString(s.ring);
        text += QStringLiteral(" %1 %2:").arg(s.prizes).arg(points ? s.points : s.coefficients);
        for (const season::RaceFigure &f : s.races) {
            if (f.counted)
                text += u' ' + QString::fromStdString(races[f.race].name);
        }
        out << text;
    }
    return out;
}

std::vector<Standing> championship(const QString &which, const std::vector<RankedRace> &races, int best)
{
    const std::optional<int> k = best > 0 ? std::optional<int>(best) : std::nullopt;
    if (which == u"designes")
        return season::designatedChampionship(races, k);
    if (which == u"points")
        return season::pointsChampionship(races, k);
    return season::acePigeons(races, k);
}

} // namespace

class TestSeason : public QObject {
    Q_OBJECT
private slots:
    void workedExampleRaces();
    void workedExample_data();
    void workedExample();
    void handRankings_data();
    void handRankings();
    void points_data();
    void points();
    void records();
    void seasonOfAYear_data();
    void seasonOfAYear();
    void derivedCategory_data();
    void derivedCategory();
    void categoryTexts_data();
    void categoryTexts();
};

// The built races give the places and coefficients the example states.
void TestSeason::workedExampleRaces()
{
    const std::vector<RankedRace> races = workedSeason();
    const std::map<std::string, std::vector<std::pair<int, std::int64_t>>> expected{
        {"A1", {{3, 15000}, {45, 281250}, {10, 41667}}},
        {"A2", {{20, 100000}, {12, 75000}, {70, 291667}}},
        {"B1", {{1, 5000}, {30, 187500}, {55, 229167}}},
        {"B2", {{60, 300000}, {5, 31250}, {8, 33333}}},
    };
    const int prizes[] = {50, 40, 60};
    for (std::size_t r = 0; r < races.size(); ++r) {
        QCOMPARE(races[r].ranking.prizes, prizes[r]);
        QCOMPARE(races[r].category, std::optional(Category::Vitesse));
        for (const auto &[ring, figures] : expected) {
            const auto line = std::find_if(races[r].ranking.lines.begin(), races[r].ranking.lines.end(),
                                           [&](const race::RankedLine &l) { return l.ring == ring; });
            QVERIFY(line != races[r].ranking.lines.end());
            QCOMPARE(line->place, figures[r].first);
            QCOMPARE(line->coefficient, figures[r].second);
            QCOMPARE(line->prized, line->place <= prizes[r]);
        }
    }
}

void TestSeason::workedExample_data()
{
    QTest::addColumn<QString>("championship");
    QTest::addColumn<int>("best"); // 0: not given
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("designated, every race")
        << "designes" << 0 << QStringList{"1 2 5 486250: R1 R2 R3", "2 1 4 231667: R1 R2 R3"};
    QTest::newRow("designated, best 2")
        << "designes" << 2 << QStringList{"1 2 4 481250: R2 R3", "2 1 3 156667: R1 R3"};
    QTest::newRow("designated, best beyond the races")
        << "designes" << 7 << QStringList{"1 2 5 486250: R1 R2 R3", "2 1 4 231667: R1 R2 R3"};
    // The fillers 92 and 93 tie: one place, then 91 fifth.
    QTest::newRow("points, every race")
        << "points" << 0
        << QStringList{"1 2 3 27833: R1 R2 R3", "2 1 3 25350: R1 R2 R3", "3 92 1 10000: R2",
                       "3 93 1 10000: R3", "5 91 1 9800: R1"};
    QTest::newRow("points, best 2") << "points" << 2
                                    << QStringList{"1 2 2 19000: R1 R2", "2 1 2 18100: R1 R3",
                                                   "3 92 1 10000: R2", "3 93 1 10000: R3", "5 91 1 9800: R1"};
    QTest::newRow("aces, best 2") << "as" << 2
                                  << QStringList{"1 1 A1 2 56667: R1 R3", "2 2 B2 2 64583: R2 R3",
                                                 "3 1 A2 2 175000: R1 R2", "4 2 B1 3 192500: R1 R2"};
    QTest::newRow("aces, three by default") << "as" << 0 << QStringList{"1 2 B1 3 421667: R1 R2 R3"};
    QTest::newRow("aces, best beyond the races is the races")
        << "as" << 9 << QStringList{"1 2 B1 3 421667: R1 R2 R3"};
}

void TestSeason::workedExample()
{
    QFETCH(QString, championship);
    QFETCH(int, best);
    QFETCH(QStringList, expected);
    const std::vector<RankedRace> races = workedSeason();
    QCOMPARE(standingsText(::championship(championship, races, best), races, championship == u"points"),
             expected);
}

void TestSeason::handRankings_data()
{
    QTest::addColumn<QString>("championship");
    QTest::addColumn<int>("best");
    QTest::addColumn<QString>("races");
    QTest::addColumn<QStringList>("expected");

    // Members 2 and 3 equal on prizes and coefficients share the first place
    // (2 before 3), member 1 is third.
    QTest::newRow("designated tie") << "designes" << 0
                                    << "R1@1 4; 3:C1:1:1:25000, 2:B1:2:1:25000, 1:A1:1:3:75000"
                                    << QStringList{"1 2 1 25000: R1", "1 3 1 25000: R1", "3 1 1 75000: R1"};
    // Only designations 1 and 2 count; a pigeon not prized counts nothing,
    // and a member without a counted prize is not listed.
    QTest::newRow("designated: other designations and the unprized")
        << "designes" << 0 << "R1@1 2; 1:A3:3:1:10000, 2:B1:1:2:20000, 1:A1:1:3:30000"
        << QStringList{"1 2 1 20000: R1"};
    // Equal prizes: the smaller coefficients first.
    QTest::newRow("designated: equal prizes")
        << "designes" << 0 << "R1@1 4; 1:A1:1:1:10000, 2:B1:1:2:20000, 1:A2:2:3:30000, 2:B2:2:4:30000"
        << QStringList{"1 1 2 40000: R1", "2 2 2 50000: R1"};
    // Member 1 skipped R1 and R3: his one race, two prizes, against member
    // 2's three races of one prize; best 2: both have 2 prizes, member 1's
    // coefficients are smaller.
    QTest::newRow("designated: a member who skipped races")
        << "designes" << 2
        << "R1@1 4; 2:B1:1:1:10000 | R2@8 4; 1:A1:1:1:5000, 1:A2:2:2:10000, 2:B1:1:3:20000 | R3@15 4; "
           "2:B1:1:1:30000"
        << QStringList{"1 1 2 15000: R2", "2 2 2 30000: R1 R2"};
    // Equal races: the earliest release counts, then the race's name.
    QTest::newRow("designated: equal races, the earliest")
        << "designes" << 1 << "R9@2 4; 1:A1:1:1:10000 | R8@1 4; 1:A1:1:1:10000"
        << QStringList{"1 1 1 10000: R8"};
    QTest::newRow("designated: equal races on a day, by name")
        << "designes" << 1 << "Rb@1 4; 1:A1:1:1:10000 | Ra@1 4; 1:A1:1:1:10000"
        << QStringList{"1 1 1 10000: Ra"};
    // A race without a prize (P = 0) gives nothing to anyone.
    QTest::newRow("designated: a race with no prize")
        << "designes" << 0 << "R1@1 0; 1:A1:1:1:10000" << QStringList{};
    QTest::newRow("points: a race with no prize")
        << "points" << 0 << "R1@1 0; 1:A1:1:1:10000 | R2@2 1; 2:B1:1:1:10000"
        << QStringList{"1 2 1 10000: R2"};
    // Two races: K = 3 is cut to 2; A1 has one prize, B1 two.
    QTest::newRow("aces: a race with no prize")
        << "as" << 0 << "R1@1 0; 1:A1:1:1:10000, 2:B1:1:2:20000 | R2@2 2; 2:B1:1:1:10000, 1:A1:1:2:20000"
        << QStringList{};
    QTest::newRow("aces: K cut to the races")
        << "as" << 0 << "R1@1 2; 1:A1:1:1:10000, 2:B1:1:2:20000 | R2@2 2; 2:B1:1:1:10000, 1:A1:1:2:20000"
        << QStringList{"1 1 A1 2 30000: R1 R2", "1 2 B1 2 30000: R1 R2"};
    // Equal sums: one place, by member then ring as text ("B10" before
    // "B9"); K = 1 takes the smallest coefficient, the earliest of equals.
    QTest::newRow("aces tie")
        << "as" << 1
        << "R1@1 4; 2:B9:1:1:10000, 2:B10:2:1:10000, 1:A1:1:3:30000 | R2@2 4; 1:A1:1:1:10000, 3:C1:1:2:20000"
        << QStringList{"1 1 A1 2 10000: R2", "1 2 B10 1 10000: R1", "1 2 B9 1 10000: R1",
                       "4 3 C1 1 20000: R2"};
    QTest::newRow("aces: equal coefficients, the earliest race counts")
        << "as" << 1 << "R2@2 4; 1:A1:1:1:10000 | R1@1 4; 1:A1:1:1:10000"
        << QStringList{"1 1 A1 2 10000: R1"};
    // Equal points: the member with more prized races first; equal on both,
    // one place (50,00 + 50,00 against 100,00).
    QTest::newRow("points tie")
        << "points" << 0 << "R1@1 2; 3:C1:1:1:5000, 1:A1:1:2:10000 | R2@2 2; 2:B1:1:1:5000, 1:A2:1:2:10000"
        << QStringList{"1 1 2 10000: R1 R2", "2 2 1 10000: R2", "2 3 1 10000: R1"};
    // The best-placed prized pigeon of any designation earns; a tie on a
    // place gives both the points of that place.
    QTest::newRow("points: any designation, shared place")
        << "points" << 0 << "R1@1 3; 2:B5:5:1:2500, 1:A7:7:1:2500, 2:B1:1:3:7500"
        << QStringList{"1 1 1 10000: R1", "1 2 1 10000: R1"};
    // Best 1: the best-scoring race; equal scores, the earliest.
    QTest::newRow("points: best 1") << "points" << 1
                                    << "R1@1 4; 1:A1:1:2:5000 | R2@2 4; 1:A1:1:1:2500 | R3@3 4; 1:A1:1:1:2500"
                                    << QStringList{"1 1 1 10000: R2"};
}

void TestSeason::handRankings()
{
    QFETCH(QString, championship);
    QFETCH(int, best);
    QFETCH(QString, races);
    QFETCH(QStringList, expected);
    const std::vector<RankedRace> season = handSeason(races);
    QCOMPARE(standingsText(::championship(championship, season, best), season, championship == u"points"),
             expected);
}

void TestSeason::points_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<qint64>("hundredths");
    QTest::newRow("first") << 1 << 40 << qint64(10000);
    QTest::newRow("last") << 40 << 40 << qint64(250);                       // 1 / 40 = 2,50
    QTest::newRow("a third, down") << 8 << 60 << qint64(8833);              // 53 / 60 = 88,333
    QTest::newRow("two thirds, up") << 2 << 3 << qint64(6667);              // 2 / 3 = 66,667
    QTest::newRow("a half up") << 8 << 8 << qint64(1250);                   // 1 / 8 = 12,50
    QTest::newRow("an eighth of a hundredth") << 8000 << 8000 << qint64(1); // 0,0125 -> 0,01
    QTest::newRow("half a hundredth, up") << 7999 << 8000 << qint64(3);     // 0,025 -> 0,03
    QTest::newRow("beyond the prizes") << 41 << 40 << qint64(0);
    QTest::newRow("no prize") << 1 << 0 << qint64(0);
}

void TestSeason::points()
{
    QFETCH(int, place);
    QFETCH(int, prizes);
    QFETCH(qint64, hundredths);
    QCOMPARE(season::pointsUnits(place, prizes), hundredths);
}

void TestSeason::records()
{
    const std::vector<RankedRace> races = workedSeason();
    // A ring's races in release order, with its place or nothing.
    QStringList b2;
    for (const season::RecordLine &l : season::pigeonRecord(races, "B2"))
        b2 << QStringLiteral("%1 %2 %3/%4 %5")
                  .arg(QString::fromStdString(races[l.race].name))
                  .arg(l.pigeon.member)
                  .arg(l.pigeon.designation)
                  .arg(l.memberBasketed)
                  .arg(l.ranked ? l.ranked->place : 0);
    QCOMPARE(b2, (QStringList{"R1 2 2/2 60", "R2 2 2/2 5", "R3 2 2/2 8"}));
    QVERIFY(season::pigeonRecord(races, "B").empty());

    // A member's pigeons by designation; his designations 1 and 2 never arrived.
    const std::vector<season::RecordLine> filler = season::memberRecord(races, 92);
    QCOMPARE(filler.size(), std::size_t(156));
    QCOMPARE(filler[0].pigeon.ring, std::string("R2-F1"));
    QVERIFY(!filler[0].ranked && !filler[1].ranked);
    QCOMPARE(filler[2].pigeon.designation, 3);
    QCOMPARE(filler[2].ranked->place, 1);
    QCOMPARE(filler[2].memberBasketed, 156);
    QStringList member1;
    for (const season::RecordLine &l : season::memberRecord(races, 1))
        member1 << QString::fromStdString(races[l.race].name + " " + l.pigeon.ring);
    QCOMPARE(member1, (QStringList{"R1 A1", "R1 A2", "R2 A1", "R2 A2", "R3 A1", "R3 A2"}));
}

void TestSeason::seasonOfAYear_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("category"); // -1: none
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("wanted"); // -1: toutes
    QTest::addColumn<bool>("in");
    QTest::newRow("last second of the year") << "31/12/2026 23:59:59" << 0 << 2026 << -1 << true;
    QTest::newRow("first second of the next") << "01/01/2027 00:00:00" << 0 << 2026 << -1 << false;
    QTest::newRow("the category wanted") << "24/07/2027 08:00:00" << 3 << 2027 << 3 << true;
    QTest::newRow("another category") << "24/07/2027 08:00:00" << 2 << 2027 << 3 << false;
    QTest::newRow("no category, one wanted") << "24/07/2027 08:00:00" << -1 << 2027 << 0 << false;
    QTest::newRow("no category, every one") << "24/07/2027 08:00:00" << -1 << 2027 << -1 << true;
}

void TestSeason::seasonOfAYear()
{
    QFETCH(QString, release);
    QFETCH(int, category);
    QFETCH(int, year);
    QFETCH(int, wanted);
    QFETCH(bool, in);
    const auto of = [](int c) { return c < 0 ? std::nullopt : std::optional(season::kCategories[c]); };
    QCOMPARE(season::inSeason(at(release.toLatin1().constData()) / 10, of(category), year, of(wanted)), in);
}

void TestSeason::derivedCategory_data()
{
    QTest::addColumn<QList<qint64>>("basketedDistances"); // published, one member each; 0: official
    QTest::addColumn<qint64>("otherDistance");            // a member who basketed nothing; 0: none
    QTest::addColumn<QString>("expected");                // empty: none

    const auto row = [](const char *name, QList<qint64> distances, qint64 other, const char *expected) {
        QTest::newRow(name) << distances << other << QString::fromUtf8(expected);
    };
    row("vitesse", {1}, 0, "vitesse");
    row("just under 250 km", {249999}, 0, "vitesse");
    row("250 km", {250000}, 0, "petit-demi-fond");
    row("just under 450 km", {449999}, 0, "petit-demi-fond");
    row("450 km", {450000}, 0, "demi-fond");
    row("just under 600 km", {599999}, 0, "demi-fond");
    row("600 km", {600000}, 0, "fond");
    row("just under 800 km", {799999}, 0, "fond");
    row("800 km", {800000}, 0, "grand-fond");
    row("the smallest distance", {900000, 450000, 700000}, 0, "demi-fond");
    // A member who basketed nothing does not count...
    row("a member who basketed nothing", {600000}, 100000, "fond");
    // ... unless nobody basketed.
    row("nobody basketed", {}, 100000, "vitesse");
    // The official distance, NANTES to 48:50:00 N 02:20:11 E: 341 029 m.
    row("official distance", {0, 500000}, 0, "petit-demi-fond");
    row("no member", {}, 0, "");
}

void TestSeason::derivedCategory()
{
    QFETCH(QList<qint64>, basketedDistances);
    QFETCH(qint64, otherDistance);
    QFETCH(QString, expected);
    race::RaceEntries e;
    e.race.point = {471300, 0, 13300};
    int number = 0;
    for (qint64 d : basketedDistances) {
        ++number;
        e.members.push_back({number, "M", raceday::Loft{485000, 22011, 0}, 0});
        if (d > 0)
            e.distances.push_back({number, d, 0});
        e.basketed.push_back({number, "R" + std::to_string(number), 1, 0});
    }
    if (otherDistance > 0) {
        e.members.push_back({99, "Autre", raceday::Loft{485000, 22011, 0}, 0});
        e.distances.push_back({99, otherDistance, 0});
    }
    const std::optional<Category> c = season::derivedCategory(e);
    QCOMPARE(
        c ? QString::fromUtf8(season::categoryToken(*c).data(), qsizetype(season::categoryToken(*c).size()))
          : QString(),
        expected);
}

void TestSeason::categoryTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token"); // empty: refused
    QTest::addColumn<QString>("shown");
    QTest::newRow("vitesse") << "vitesse"
                             << "vitesse"
                             << "vitesse";
    QTest::newRow("capitals") << "Petit-Demi-Fond"
                              << "petit-demi-fond"
                              << "petit demi-fond";
    QTest::newRow("blanks around") << " DEMI-FOND "
                                   << "demi-fond"
                                   << "demi-fond";
    QTest::newRow("fond") << "fond"
                          << "fond"
                          << "fond";
    QTest::newRow("grand-fond") << "grand-fond"
                                << "grand-fond"
                                << "grand fond";
    QTest::newRow("the shown name is no token") << "grand fond"
                                                << ""
                                                << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("unknown") << "sprint"
                             << ""
                             << "";
}

void TestSeason::categoryTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(QString, shown);
    const std::optional<Category> c = season::categoryOfToken(text.toStdString());
    QCOMPARE(c.has_value(), !token.isEmpty());
    if (c) {
        QCOMPARE(QString::fromStdString(std::string(season::categoryToken(*c))), token);
        QCOMPARE(QString::fromStdString(std::string(season::categoryName(*c))), shown);
    }
    QCOMPARE(QString::fromStdString(season::categoryTokenList()),
             QStringLiteral("vitesse, petit-demi-fond, demi-fond, fond ou grand-fond"));
}

QTEST_APPLESS_MAIN(TestSeason)
#include "tst_season.moc"
