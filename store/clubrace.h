// A race of the club's database as the ranking and the race file take it,
// and its result sheet.
//
// The records given to the ranking carry made-up line numbers: each one
// names a record of the race (its settings, a member, a basketed pigeon, a
// clock record, an arrival or a published distance), so that a refusal of
// the arithmetic can be shown beside what the user typed.
//
// QtCore at most.
#pragma once

#include "clubdb.h"
#include "race.h"

#include <vector>

namespace club {

// What a line number of entriesOf stands for.
struct LineTarget {
    enum Kind { Settings, Member, Pigeon, Clock, Arrival, Distance } kind = Settings;
    int member = 0; // the member's number (every kind but Settings)
    QString ring;   // Pigeon and Arrival
};

struct RaceEntriesOf {
    race::RaceEntries entries;
    std::vector<LineTarget> lines; // lines[n] is what line n stands for (line 0 unused)
};

// The race as entered, ready for race::computeResult and the race file:
// members who basketed no pigeon are left out (race::basketingEntries), and
// every record is numbered as lines[] says.
RaceEntriesOf entriesOf(race::RaceEntries race);

// The category proposed for a new race from `header`'s point: the club's
// members, who all join it, none having basketed yet.
std::optional<season::Category> proposedCategory(const race::Race &header, const QList<Member> &members);

// "48:50:00,00 N", "02:20:11,00 E" / "O": a place's two coordinates as shown.
QString latitudeText(const Place &place);
QString longitudeText(const Place &place);

// Conversions of places and names.
Place placeOf(double lat, double est, double ouest);
raceday::Loft loftOf(const Place &place);
velocity::PointCoordinates pointOf(const Place &place);

} // namespace club
