#include "clubrace.h"

#include "season.h"
#include "stdtext.h"

#include <QHash>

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

QString latitudeText(const Place &place)
{
    return fromStd(coordinateText(ddmmssOfHundredths(place.lat), 'N'));
}

QString longitudeText(const Place &place)
{
    return fromStd(coordinateText(ddmmssOfHundredths(place.lon), place.west ? 'O' : 'E'));
}

} // namespace club
