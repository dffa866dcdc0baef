/*
 * Converts between the club file's places (hundredths of a second of arc, one longitude flagged
 * west) and the raceday coordinates, and numbers a race's records so that each shown line can be
 * traced back to its member, pigeon or arrival. entriesOf is the only part that builds state: it
 * fills the race's `line` fields and the parallel list of line targets in one pass.
 */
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
    p.lat = raceday::hundredthsOfDdmmss(lat);
    // Only one longitude is kept: pointUsesWestLongitude picks it from both values, and the other
    // is dropped.
    p.west = raceday::pointUsesWestLongitude(est, ouest);
    p.lon = raceday::hundredthsOfDdmmss(p.west ? ouest : est);
    return p;
}

raceday::Loft loftOf(const Place &place)
{
    raceday::Loft loft;
    loft.lat = raceday::ddmmssOfHundredths(place.lat);
    (place.west ? loft.ouest : loft.est) = raceday::ddmmssOfHundredths(place.lon);
    return loft;
}

velocity::PointCoordinates pointOf(const Place &place)
{
    const raceday::Loft loft = loftOf(place);
    return {loft.lat, loft.est, loft.ouest};
}

RaceEntriesOf entriesOf(race::RaceEntries race)
{
    // The line list starts with slot 0 reserved, so `line` stays 0 for anything never numbered.
    RaceEntriesOf out{race::basketingEntries(std::move(race)), {}};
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
        // emplace keeps the first owner when the same ring was basketed twice.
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
        // An arrival whose ring nobody basketed is numbered under member 0.
        a.line = line({LineTarget::Arrival, owner == owners.end() ? 0 : owner->second, fromStd(a.ring)});
    }
    return out;
}

std::optional<season::Category> proposedCategory(const race::Race &header, const QList<Member> &members)
{
    race::RaceEntries e;
    e.race = header;
    // Each member enters with his number and loft only, so the category comes from the settings
    // and the lofts.
    for (const Member &m : members)
        e.members.push_back({m.number, {}, loftOf(m.loft), 0});
    return season::derivedCategory(e);
}

QString latitudeText(const Place &place)
{
    return fromStd(raceday::coordinateText(raceday::ddmmssOfHundredths(place.lat), 'N'));
}

QString longitudeText(const Place &place)
{
    // 'O' marks a west (ouest) longitude.
    return fromStd(raceday::coordinateText(raceday::ddmmssOfHundredths(place.lon), place.west ? 'O' : 'E'));
}

} // namespace club
