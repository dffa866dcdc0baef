#include "clubrace.h"

#include "season.h"
#include "stdtext.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace club {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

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

std::vector<race::MemberDistance> memberDistances(const Race &r)
{
    race::RaceEntries entries;
    entries.race.point = pointOf(r.header.point);
    for (const RaceMember &m : r.members) {
        entries.members.push_back({m.number, {}, loftOf(m.loft), 0});
        if (m.distance)
            entries.distances.push_back({m.number, *m.distance, 0});
    }
    return race::memberDistances(entries);
}

RaceEntriesOf entriesOf(const Race &r)
{
    RaceEntriesOf out;
    out.lines.push_back({}); // line 0: not from a record
    const auto line = [&out](LineTarget target) {
        out.lines.push_back(std::move(target));
        return int(out.lines.size() - 1);
    };

    race::Race &h = out.entries.race;
    h.name = utf8(r.header.name);
    h.pointName = utf8(r.header.pointName);
    h.point = pointOf(r.header.point);
    h.release = r.header.release / race::kTenthsPerSecond;
    const velocity::RuleReading rule = velocity::readNightRule(utf8(r.header.nightRule));
    if (rule.ok)
        h.rule = rule.rule;
    h.prizeDivisor = r.header.prizeDivisor;
    h.rounding = r.header.rounding;
    h.decimals = r.header.decimals;
    h.category = r.header.category;
    h.line = line({LineTarget::Settings, 0, {}});

    for (const RaceMember &m : r.members) {
        if (m.pigeons.isEmpty())
            continue;
        out.entries.members.push_back(
            {m.number, utf8(m.name), loftOf(m.loft), line({LineTarget::Member, m.number, {}})});
        if (m.distance)
            out.entries.distances.push_back(
                {m.number, *m.distance, line({LineTarget::Distance, m.number, {}})});
        if (m.clock) {
            out.entries.clocks.push_back({m.number, m.clock->masterSet, m.clock->clockSet,
                                          m.clock->masterOpen, m.clock->clockOpen,
                                          line({LineTarget::Clock, m.number, {}})});
        }
        for (const Pigeon &p : m.pigeons) {
            out.entries.basketed.push_back(
                {m.number, utf8(p.ring), p.designation, line({LineTarget::Pigeon, m.number, p.ring})});
        }
    }
    for (const RaceMember &m : r.members) {
        for (const Pigeon &p : m.pigeons) {
            if (p.arrival)
                out.entries.arrivals.push_back(
                    {utf8(p.ring), *p.arrival, line({LineTarget::Arrival, m.number, p.ring})});
        }
    }
    return out;
}

Race raceOf(const race::RaceEntries &e)
{
    Race r;
    r.header.name = fromStd(e.race.name);
    r.header.pointName = fromStd(e.race.pointName);
    r.header.point = placeOf(e.race.point.lat, e.race.point.est, e.race.point.ouest);
    r.header.release = e.race.release * race::kTenthsPerSecond;
    r.header.nightRule = fromStd(velocity::nightRuleText(e.race.rule));
    r.header.prizeDivisor = e.race.prizeDivisor;
    r.header.rounding = e.race.rounding;
    r.header.decimals = e.race.decimals;
    r.header.category = e.race.category;

    std::map<int, RaceMember> members;
    for (const race::Member &m : e.members) {
        RaceMember &rm = members[m.number];
        rm.number = m.number;
        rm.name = fromStd(m.name);
        rm.loft = placeOf(m.loft.lat, m.loft.est, m.loft.ouest);
    }
    for (const race::PublishedDistance &d : e.distances)
        members[d.member].distance = d.metres;
    for (const race::ClockRecord &c : e.clocks)
        members[c.member].clock = ClockRecord{c.masterSet, c.clockSet, c.masterOpen, c.clockOpen};
    QHash<QString, std::int64_t> arrivals;
    for (const race::Arrival &a : e.arrivals)
        arrivals.insert(fromStd(a.ring), a.reading);
    for (const race::Basketed &b : e.basketed) {
        Pigeon p;
        p.ring = fromStd(b.ring);
        p.designation = b.designation;
        if (const auto found = arrivals.constFind(p.ring); found != arrivals.constEnd())
            p.arrival = *found;
        members[b.member].pigeons.append(p);
    }
    for (auto &[number, rm] : members) {
        std::sort(rm.pigeons.begin(), rm.pigeons.end(),
                  [](const Pigeon &a, const Pigeon &b) { return a.designation < b.designation; });
        r.members.append(rm);
    }
    return r;
}

std::optional<season::Category> derivedCategory(const Race &r)
{
    race::RaceEntries e;
    e.race.point = pointOf(r.header.point);
    for (const RaceMember &m : r.members) {
        e.members.push_back({m.number, {}, loftOf(m.loft), 0});
        if (m.distance)
            e.distances.push_back({m.number, *m.distance, 0});
        for (const Pigeon &p : m.pigeons)
            e.basketed.push_back({m.number, utf8(p.ring), p.designation, 0});
    }
    return season::derivedCategory(e);
}

std::optional<season::Category> proposedCategory(const RaceHeader &header, const QList<Member> &members)
{
    Race r;
    r.header = header;
    for (const Member &m : members)
        r.members.append({m.number, m.name, m.loft, std::nullopt, std::nullopt, {}});
    return derivedCategory(r);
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

QList<QStringList> unrankedRows(const Race &r, const race::RaceResult &result)
{
    QList<QStringList> rows;
    if (!result.ok)
        return rows;
    QSet<QString> ranked;
    for (const race::RankedLine &line : result.all.lines)
        ranked.insert(fromStd(line.ring));
    for (const RaceMember &m : r.members) {
        for (const Pigeon &p : m.pigeons) {
            if (!ranked.contains(p.ring))
                rows << QStringList{QString::number(m.number), m.name, p.ring,
                                    QStringLiteral("%1/%2").arg(p.designation).arg(m.pigeons.size())};
        }
    }
    return rows;
}

QStringList sheetNotes(const Race &r, const race::RaceResult &result, SheetLines lines)
{
    const RaceHeader &h = r.header;
    int pigeons = 0;
    int members = 0;
    for (const RaceMember &m : r.members) {
        pigeons += int(m.pigeons.size());
        members += m.pigeons.isEmpty() ? 0 : 1;
    }
    const race::Ranking &shown = lines.firstDesignated ? result.firsts : result.all;
    QStringList notes;
    notes << QStringLiteral("Lâcher : %1 (%2, %3), le %4")
                 .arg(h.pointName.trimmed(), latitudeText(h.point), longitudeText(h.point),
                      fromStd(velocity::instantText(h.release / race::kTenthsPerSecond))
                          .replace(u' ', QStringLiteral(" à ")));
    notes << QStringLiteral(
                 "Engagés : %1 pigeon(s) de %2 amateur(s) ; prix : %3 (1 prix pour %4 engagés, arrondi %5)")
                 .arg(pigeons)
                 .arg(members)
                 .arg(result.all.prizes)
                 .arg(h.prizeDivisor)
                 .arg(fromStd(race::roundingShownText(h.rounding)));
    if (lines.firstDesignated)
        notes << QStringLiteral("Classement des premiers désignés : %1 engagé(s), %2 prix")
                     .arg(shown.entrants)
                     .arg(shown.prizes);
    const QString rule = h.nightRule == u"colombier" ? QStringLiteral("nuit du colombier de chaque amateur")
        : h.nightRule == u"paris"                    ? QStringLiteral("nuit de Paris")
        : h.nightRule == u"aucune"
        ? QStringLiteral("aucune")
        : QStringLiteral("de %1").arg(h.nightRule).replace(u'-', QStringLiteral(" à "));
    notes << QStringLiteral("Neutralisation : %1 ; vitesses en m/min %2")
                 .arg(rule,
                      h.decimals == 4 ? QStringLiteral("à 4 décimales, arrondies au plus près")
                                      : QStringLiteral("à 3 décimales, tronquées"));
    return notes;
}

} // namespace club
