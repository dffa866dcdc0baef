// A club race and its result sheet, as plain values and pure functions: the
// race file's reader, the club's database and window, and the command line
// all build a RaceEntries and ask computeResult for the ranking, so that a
// sheet is the same wherever it is made.
//
// Units:
//  - Instants: whole seconds (velocity::Instant) or tenths of a second
//    (Tenths: instant in seconds * 10 + tenths), on the program's clock,
//    Universal Time + 2 hours, whatever the date (see velocity.h).
//  - Coordinates: DDMMSS numbers as calc's Loft and PointCoordinates.
//  - Distances: whole metres: velocity::pointDistance (exactly the main
//    window's official distance), or the member's published distance.
//  - Velocities: metres per minute, as whole numbers of 10^-decimals m/min
//    (decimals 3: thousandths, cut; decimals 4: ten-thousandths, rounded,
//    a half up).
//  - Coefficients: whole ten-thousandths (place * 100 / entrants, rounded,
//    a half up).
//
// The arithmetic of one pigeon:
//  - Clock correction, in proportion to the time the clock has run: with S
//    and O the clock's readings at setting and at opening, e_s and e_o its
//    deviations (clock - master) then, and T its reading at the arrival,
//      constat = T - [e_s + (e_o - e_s) * (T - S) / (O - S)]
//    exactly, then rounded to the nearest tenth of a second, a half up.
//    A member without a clock record has no correction (constat = T).
//  - Neutralised = every part of a night, by the race's night rule, that lies
//    between the release and the constat (velocity.h, the same nights as the
//    velocity of one pigeon; colombier uses the member's own loft).
//  - Flight = constat - release - neutralised (tenths of a second).
//  - Velocity = distance * 60 / flight seconds.
//
// The ranking: velocities as shown, highest first; equal velocities share a
// place and the next places are skipped (84, 84, 86); within a tie, member
// number, then designation. Prizes P = entrants / N, rounded down or up by
// the race; a pigeon whose place is at most P is prized. The first
// designated (designation 1) are ranked afresh among themselves, their
// entrants being the members who basketed.
//
// Every record carries the line of the file it was read from (1 = first
// line; 0 when it does not come from a file), so that a refusal names it.
// Messages are French, UTF-8. Plain C++: no Qt.
#pragma once

#include "racecategory.h"
#include "racetimes.h"
#include "velocity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace race {

using Tenths = std::int64_t;

constexpr std::int64_t kTenthsPerSecond = 10;

// The largest velocity a race accepts, m/min; above it the clock is suspect.
constexpr std::int64_t kMaxVelocity = 3000;
// Published distances, whole metres.
constexpr std::int64_t kMinPublishedDistance = 1;
constexpr std::int64_t kMaxPublishedDistance = 2000000;
// Members' names: at most this many characters (the window's box takes no more).
constexpr int kMaxMemberNameLength = 80;
// Members' numbers.
constexpr int kMinMemberNumber = 1;
constexpr int kMaxMemberNumber = 999999;
// The prize ratio N ("1 prix pour N engagés").
constexpr int kMinPrizeDivisor = 2;
constexpr int kMaxPrizeDivisor = 10;
constexpr int kDefaultPrizeDivisor = 4;

enum class PrizeRounding { Down, Up };

// The words of each prize rounding, in the order of the enumeration (the
// club's window lists them in this order): the race file's word and the one
// the club's sheet and window show.
struct PrizeRoundingWords {
    PrizeRounding rounding;
    const char *inFile; // "bas", "haut"
    const char *shown;  // "au-dessous", "au-dessus"
};
inline constexpr PrizeRoundingWords kPrizeRoundingWords[] = {
    {PrizeRounding::Down, "bas", "au-dessous"},
    {PrizeRounding::Up, "haut", "au-dessus"},
};

// CONCOURS
struct Race {
    std::string name;
    std::string pointName;            // the release point's name
    velocity::PointCoordinates point; // DDMMSS; the unused longitude 0
    velocity::Instant release = 0;    // whole seconds
    velocity::NightRule rule{velocity::NightRuleKind::Colombier, 0, 0};
    int prizeDivisor = kDefaultPrizeDivisor; // N
    PrizeRounding rounding = PrizeRounding::Down;
    int decimals = 3;                         // of the velocity: 3 (cut) or 4 (rounded)
    std::optional<season::Category> category; // absent: season::derivedCategory gives it
    int line = 0;
    friend bool operator==(const Race &, const Race &) = default;
};

// AMATEUR
struct Member {
    int number = 0;
    std::string name;
    raceday::Loft loft; // DDMMSS; the unused longitude 0
    int line = 0;
    friend bool operator==(const Member &, const Member &) = default;
};

// ENGAGE: one basketed pigeon.
struct Basketed {
    int member = 0;
    std::string ring;
    int designation = 0; // 1 .. the member's count
    int line = 0;
    friend bool operator==(const Basketed &, const Basketed &) = default;
};

// HORLOGE: the member's clock against the master clock.
struct ClockRecord {
    int member = 0;
    Tenths masterSet = 0;  // master clock at setting
    Tenths clockSet = 0;   // S: the member's clock at setting
    Tenths masterOpen = 0; // master clock at opening
    Tenths clockOpen = 0;  // O: the member's clock at opening
    int line = 0;
    friend bool operator==(const ClockRecord &, const ClockRecord &) = default;
};

// CONSTAT: the clock's reading of one arrival.
struct Arrival {
    std::string ring;
    Tenths reading = 0; // T
    int line = 0;
    friend bool operator==(const Arrival &, const Arrival &) = default;
};

// DISTANCE: the distance a federation publishes for the member and this race.
struct PublishedDistance {
    int member = 0;
    std::int64_t metres = 0;
    int line = 0;
    friend bool operator==(const PublishedDistance &, const PublishedDistance &) = default;
};

// A whole race as entered.
struct RaceEntries {
    Race race;
    std::vector<Member> members;
    std::vector<Basketed> basketed;
    std::vector<ClockRecord> clocks;
    std::vector<Arrival> arrivals;
    std::vector<PublishedDistance> distances;
    friend bool operator==(const RaceEntries &, const RaceEntries &) = default;
};

// One member's records in a race, gathered: what the club's window changes
// at once for him.
struct MemberEntries {
    Member member;                             // his number; his name and loft as the race keeps them
    std::optional<PublishedDistance> distance; // the federation's, when given
    std::optional<ClockRecord> clock;
    std::vector<Basketed> basketed; // by designation
    std::vector<Arrival> arrivals;  // of his basketed pigeons that arrived
    friend bool operator==(const MemberEntries &, const MemberEntries &) = default;
};
// Every member's records, in the order of entries.members.
std::vector<MemberEntries> entriesByMember(const RaceEntries &entries);
// The member's records in `entries` (only his number when he is not in it).
MemberEntries memberEntries(const RaceEntries &entries, int number);
// Replaces the member's records in `entries` by `member`'s; a member not in
// the race yet joins it, in the order of the numbers.
void setMemberEntries(RaceEntries &entries, const MemberEntries &member);
// The race without its members who basketed no pigeon (nor their clock or
// published distance): what the ranking and the race file take.
RaceEntries basketingEntries(RaceEntries entries);

// Why a race cannot be ranked.
struct Refusal {
    int line = 0;        // the line concerned (0: not from a file)
    std::string field;   // the field concerned, as the file names it ("bague"), or empty
    std::string message; // French, a sentence
};
// "ligne 12, champ « bague » : La bague … n’est pas engagée." (the line and
// the field left out when unknown).
std::string refusalText(const Refusal &refusal);

// One ranked pigeon, with every column of the sheet.
struct RankedLine {
    int place = 0;
    int member = 0;
    std::string memberName;
    std::string ring;
    int designation = 0;
    int memberBasketed = 0;       // the member's basketed count: "designation/memberBasketed"
    std::int64_t distance = 0;    // metres
    Tenths constat = 0;           // the corrected arrival
    Tenths neutralised = 0;       // duration
    Tenths flight = 0;            // duration
    std::int64_t velocity = 0;    // 10^-decimals m/min
    std::int64_t coefficient = 0; // ten-thousandths
    bool prized = false;
    int arrivalLine = 0; // the CONSTAT line
};

struct Ranking {
    std::vector<RankedLine> lines; // best first
    int entrants = 0;              // pigeons basketed (first designated: members who basketed)
    int prizes = 0;                // P
};

struct RaceResult {
    bool ok = false;
    std::vector<Refusal> refusals; // when !ok, in the order of their lines
    int decimals = 3;
    Ranking all;    // every pigeon that arrived
    Ranking firsts; // the first designated
};

// The rules between records (what each field holds alone is the reader's
// job): unique member numbers, known members and rings, a ring basketed
// once, designations 1..n per member, at most one clock record, one
// published distance and one arrival per member or ring, a clock opened
// after it was set, an arrival within the clock's [S, O]. Every refusal
// found, in the order of their lines.
std::vector<Refusal> checkEntries(const RaceEntries &entries);

// The result, or every refusal: those of checkEntries; a member with an
// arrival whose distance cannot be computed; an arrival whose flight is not
// above zero or whose velocity is above kMaxVelocity (the line of that
// arrival, for the secretary to check that clock).
RaceResult computeResult(const RaceEntries &entries);

// ---- the figures' pieces (exposed for the tests and the sheets) ----------------------------
// The corrected arrival, rounded to the tenth, a half up (see above).
Tenths correctedArrival(const ClockRecord &clock, Tenths reading);
// distance * 60 / flight seconds, in 10^-decimals m/min (3: cut; 4: a half up).
std::int64_t velocityUnits(std::int64_t metres, Tenths flight, int decimals);
// place * 100 / entrants in ten-thousandths, a half up.
std::int64_t coefficientUnits(int place, int entrants);
// entrants / N, rounded down or up.
int prizeCount(int entrants, int divisor, PrizeRounding rounding);

// ---- published distances against the computed ones -----------------------------------------
// A member's distance for the race: the official one computed from his loft
// and the release point (velocity::pointDistance, the main window's), and the
// published one when the federation gives it. A published distance is
// suspect when it differs from the computed one by more than 1 % of the
// computed one: |published - computed| * 100 > computed, in whole metres.
struct MemberDistance {
    int member = 0;
    std::optional<std::int64_t> computed; // none when the loft gives none
    std::optional<std::int64_t> published;
    bool suspect = false;
    int line = 0; // the DISTANCE line, when published
};
// One per member, in the order of entries.members.
std::vector<MemberDistance> memberDistances(const RaceEntries &entries);
// The gap in tenths of a percent of the computed distance, a half up
// (|published - computed| * 1000 / computed); 0 without both distances.
std::int64_t distanceGapTenthsOfPercent(const MemberDistance &distance);
// "L’amateur 12 : la distance publiée (400000 m) s’écarte de 2,5 % de la
// distance calculée (390244 m)."
std::string distanceWarningText(const MemberDistance &distance);
// "Attention : " and the warning of every suspect published distance, by
// member number: the command line says them and ranks the race all the same.
std::vector<std::string> distanceWarnings(const RaceEntries &entries);

// ---- texts -----------------------------------------------------------------------------------
// "24/07/2027 14:29:43,5"
std::string constatText(Tenths t);
// "6:29:43,5" (hours beyond 24 when needed)
std::string durationText(Tenths duration);
// "1026,364" (decimals 3) or "1026,3647" (decimals 4)
std::string velocityText(std::int64_t units, int decimals);
// "2,5000"
std::string coefficientText(std::int64_t tenThousandths);
// "1/3"
std::string designationText(const RankedLine &line);
// "bas" / "haut"
std::string roundingText(PrizeRounding rounding);
// "au-dessous" / "au-dessus"
std::string roundingShownText(PrizeRounding rounding);
// Up when `up`, else Down.
constexpr PrizeRounding roundingOf(bool up)
{
    return up ? PrizeRounding::Up : PrizeRounding::Down;
}
// The rounding a race file's word (in lower case) names; none for another word.
std::optional<PrizeRounding> readRoundingText(const std::string &word);
// "bas ou haut": the words a race file may hold.
std::string roundingChoicesText();

// Reading a field of the race file: "JJ/MM/AAAA HH:MM:SS" with an optional
// ",t" (or ".t"), blanks around allowed; "HH:MM:SS" with an optional ",t".
std::optional<Tenths> readInstantTenths(const std::string &text);
std::optional<Tenths> readClockTenths(const std::string &text);

} // namespace race
