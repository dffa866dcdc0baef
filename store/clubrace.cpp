#include "clubrace.h"

#include "season.h"
#include "stdtext.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace club {

Place placeOf(double lat, double est, double ouest)
{
    Place p;
    p.lat = hundredthsOfDdmmss(lat);
    p.west = pointUsesWestLongitude(est, ouest);
    p.lon = hundredthsOfDdmmss(p.west ? ouest : est);
    return p;
}

Loft loftOf(const Place &place)
{
    Loft loft;
    loft.lat = ddmmssOfHundredths(place.lat);
    (place.west ? loft.ouest : loft.est) = ddmmssOfHundredths(place.lon);
    return loft;
}

velocity::PointCoordinates pointOf(const Place &place)
{
    const Loft loft = loftOf(place);
    return {loft.lat, loft.est, loft.ouest};
}

RaceEntriesOf entriesOf(const race::RaceEntries &race)
{
    RaceEntriesOf out{race::basketingEntries(race), {}};
    race::RaceEntries &e = out.entries;
    out.lines.reserve(1 + e.members.size() * 3 + e.basketed.size() + e.arrivals.size());
    out.lines.push_back({}); // line 0: not from a record
    const auto line = [&out](LineTarget target) {
        out.lines.push_back(std::move(target));
        return int(out.lines.size() - 1);
    };
    e.race.line = line({LineTarget::Settings, 0, {}});
    // Each member, then his distance, his clock and his pigeons; then every arrival.
    std::unordered_map<int, std::vector<race::PublishedDistance *>> distances;
    std::unordered_map<int, std::vector<race::ClockRecord *>> clocks;
    std::unordered_map<int, std::vector<race::Basketed *>> pigeons;
    std::unordered_map<std::string_view, int> owners;
    for (race::PublishedDistance &d : e.distances)
        distances[d.member].push_back(&d);
    for (race::ClockRecord &c : e.clocks)
        clocks[c.member].push_back(&c);
    for (race::Basketed &b : e.basketed) {
        pigeons[b.member].push_back(&b);
        owners.emplace(b.ring, b.member);
    }
    for (race::Member &m : e.members) {
        m.line = line({LineTarget::Member, m.number, {}});
        for (race::PublishedDistance *d : distances[m.number])
            d->line = line({LineTarget::Distance, m.number, {}});
        for (race::ClockRecord *c : clocks[m.number])
            c->line = line({LineTarget::Clock, m.number, {}});
        for (race::Basketed *b : pigeons[m.number])
            b->line = line({LineTarget::Pigeon, m.number, fromStd(b->ring)});
    }
    for (race::Arrival &a : e.arrivals) {
        const auto owner = owners.find(a.ring);
        a.line = line({LineTarget::Arrival, owner == owners.end() ? 0 : owner->second, fromStd(a.ring)});
    }
    return out;
}

std::optional<season::Category> proposedCategory(const race::Race &header, const QList<Member> &members)
{
    race::RaceEntries e;
    e.race = header;
    for (const Member &m : members)
        e.members.push_back({m.number, {}, loftOf(m.loft), 0});
    return season::derivedCategory(e);
}

QStringList sheetHeader()
{
    return {QStringLiteral("Place"),           QStringLiteral("Numéro"),      QStringLiteral("Amateur"),
            QStringLiteral("Bague"),           QStringLiteral("Désignation"), QStringLiteral("Distance (m)"),
            QStringLiteral("Constat"),         QStringLiteral("Neutralisé"),  QStringLiteral("Temps de vol"),
            QStringLiteral("Vitesse (m/min)"), QStringLiteral("Coefficient"), QStringLiteral("Prix")};
}

int sheetRowCount(const race::RaceResult &result, SheetLines lines)
{
    const race::Ranking &ranking = lines.firstDesignated ? result.firsts : result.all;
    if (lines.everyPigeon)
        return int(ranking.lines.size());
    // The prized come first.
    const auto end = std::find_if(ranking.lines.cbegin(), ranking.lines.cend(),
                                  [](const race::RankedLine &line) { return !line.prized; });
    return int(end - ranking.lines.cbegin());
}

QString sheetCell(const race::RankedLine &line, int column, int decimals)
{
    switch (column) {
    case 0:
        return QString::number(line.place);
    case 1:
        return QString::number(line.member);
    case 2:
        return fromStd(line.memberName);
    case 3:
        return fromStd(line.ring);
    case 4:
        return fromStd(race::designationText(line));
    case 5:
        return QString::number(line.distance);
    case 6:
        return fromStd(race::constatText(line.constat));
    case 7:
        return fromStd(race::durationText(line.neutralised));
    case 8:
        return fromStd(race::durationText(line.flight));
    case 9:
        return fromStd(race::velocityText(line.velocity, decimals));
    case 10:
        return fromStd(race::coefficientText(line.coefficient));
    case 11:
        return line.prized ? QStringLiteral("oui") : QString();
    default:
        return {};
    }
}

QList<QStringList> sheetRows(const race::RaceResult &result, SheetLines lines)
{
    const race::Ranking &ranking = lines.firstDesignated ? result.firsts : result.all;
    const int count = sheetRowCount(result, lines);
    const int columns = int(sheetHeader().size());
    QList<QStringList> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << sheetCell(ranking.lines.at(std::size_t(r)), c, result.decimals);
        rows << row;
    }
    return rows;
}

QString latitudeText(const Place &place)
{
    return fromStd(coordinateText(ddmmssOfHundredths(place.lat), 'N'));
}

QString longitudeText(const Place &place)
{
    return fromStd(coordinateText(ddmmssOfHundredths(place.lon), place.west ? 'O' : 'E'));
}

QStringList unrankedHeader()
{
    return {QStringLiteral("Numéro"), QStringLiteral("Amateur"), QStringLiteral("Bague"),
            QStringLiteral("Désignation")};
}

QList<QStringList> unrankedRows(const race::RaceEntries &race, const race::RaceResult &result)
{
    QList<QStringList> rows;
    if (!result.ok)
        return rows;
    std::unordered_set<std::string_view> ranked;
    for (const race::RankedLine &line : result.all.lines)
        ranked.insert(line.ring);
    for (const race::MemberEntries &m : race::entriesByMember(race)) {
        for (const race::Basketed &p : m.basketed) {
            if (!ranked.contains(p.ring))
                rows << QStringList{QString::number(m.member.number), fromStd(m.member.name), fromStd(p.ring),
                                    QStringLiteral("%1/%2").arg(p.designation).arg(m.basketed.size())};
        }
    }
    return rows;
}

QStringList sheetNotes(const race::RaceEntries &race, const race::RaceResult &result, SheetLines lines)
{
    const race::Race &h = race.race;
    std::unordered_set<int> members;
    for (const race::Basketed &b : race.basketed)
        members.insert(b.member);
    const race::Ranking &shown = lines.firstDesignated ? result.firsts : result.all;
    const Place point = placeOf(h.point.lat, h.point.est, h.point.ouest);
    QStringList notes;
    notes << QStringLiteral("Lâcher : %1 (%2, %3), le %4")
                 .arg(fromStd(h.pointName).trimmed(), latitudeText(point), longitudeText(point),
                      fromStd(velocity::instantText(h.release)).replace(u' ', QStringLiteral(" à ")));
    notes << QStringLiteral(
                 "Engagés : %1 pigeon(s) de %2 amateur(s) ; prix : %3 (1 prix pour %4 engagés, arrondi %5)")
                 .arg(race.basketed.size())
                 .arg(members.size())
                 .arg(result.all.prizes)
                 .arg(h.prizeDivisor)
                 .arg(fromStd(race::roundingShownText(h.rounding)));
    if (lines.firstDesignated)
        notes << QStringLiteral("Classement des premiers désignés : %1 engagé(s), %2 prix")
                     .arg(shown.entrants)
                     .arg(shown.prizes);
    const QString ruleText = fromStd(velocity::nightRuleText(h.rule));
    const QString rule = h.rule.kind == velocity::NightRuleKind::Colombier
        ? QStringLiteral("nuit du colombier de chaque amateur")
        : h.rule.kind == velocity::NightRuleKind::Paris ? QStringLiteral("nuit de Paris")
        : h.rule.kind == velocity::NightRuleKind::None
        ? QStringLiteral("aucune")
        : QStringLiteral("de %1").arg(ruleText).replace(u'-', QStringLiteral(" à "));
    notes << QStringLiteral("Neutralisation : %1 ; vitesses en m/min %2")
                 .arg(rule,
                      h.decimals == 4 ? QStringLiteral("à 4 décimales, arrondies au plus près")
                                      : QStringLiteral("à 3 décimales, tronquées"));
    return notes;
}

} // namespace club
