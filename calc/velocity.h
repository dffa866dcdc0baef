// Race velocity with the night neutralised, and the arrival forecast, as pure
// functions on the main window's own figures (racetimes.h): the official
// distance, the Paris night and the loft's personalised closing time. The
// window, the command line and the tests all go through these, so that they
// can never disagree with the main window.
//
// Units:
//  - Clock times: whole seconds since midnight, the program's own time,
//    Universal Time + 2 hours (French summer time), whatever the date.
//  - Instants: whole seconds on one running count of that clock,
//    dayNumber(date) * 86400 + clock seconds (day 0 is 1 January 1970).
//    Instants make a night that runs over midnight one plain interval.
//  - Durations: whole seconds.
//  - Distances: whole metres, officialDistance (the main window's figure).
//  - Speeds: whole metres per minute.
//  - Velocities: thousandths of a metre per minute, cut (never rounded up):
//    floor(distance * 60000 / flight seconds), in whole numbers.
//
// The night that starts on the evening of date d, by rule:
//  - colombier: from the loft's personalised closing time (FERMETURE) of d,
//    for the Paris dead time of d (86400 - jourparis seconds); it ends at the
//    personalised opening the main window shows for d, which for a loft far
//    in the east can fall before midnight of d;
//  - paris: from FERMETURE à PARIS of d to OUVERTURE à PARIS of d + 1;
//  - fixed hours HH:MM-HH:MM: from the first time on d to the second on d + 1
//    (the first must be later than the second);
//  - aucune: no night is neutralised.
//
// Flight time = arrival - release - every part of a night between them,
// the night before the release day (which ends in its morning) included.
// A bird clocked during a night thus counts as clocked at that night's end;
// a release during a night starts at its end.
//
// Messages of refusal are French, UTF-8. Plain C++: no Qt.
#pragma once

#include "racetimes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velocity {

using Instant = std::int64_t;

constexpr std::int64_t kSecondsPerDay = 86400;

// ---- instants and their texts ---------------------------------------------------
Instant instantOf(raceday::CivilDate date, std::int64_t clockSeconds);
raceday::CivilDate dateOf(Instant t);
std::int32_t clockOf(Instant t); // 0 .. 86399
// "24/07/2027 14:21:17"
std::string instantText(Instant t);
// "24/07/2027"
std::string longDateText(raceday::CivilDate date);
// "14:21:17" for a clock time 0 .. 86399
std::string clockHmsText(std::int32_t clockSeconds);
// A duration as hours (no leading zero, beyond 24 when needed), two-digit
// minutes and seconds and a double quote: 56943 -> 15h49'03".
std::string durationText(std::int64_t seconds);
// Thousandths of a metre per minute as the figure shown: 359337 -> "359,337".
std::string velocityText(std::int64_t thousandths);

// The loft as the main window shows it, to the hundredth of a second:
// "48:50:00,00 N, 02:20:11,00 E" (west "O"): the longitude in use, as
// usesWestLongitude decides (a loft with both longitudes 0 is shown east).
std::string loftText(const raceday::Loft &loft);

// Reading the texts typed by a user (blanks around allowed), strict otherwise:
// "JJ/MM/AAAA" (one or two digits of day and month; a real date of the
// years 1000 to 9998, so that the night before it and the day after it exist
// too), "HH:MM:SS" (hours 0 to 23), and both separated by blanks. No value
// when the text does not read. Every date the program reads from a user or a
// file is read by readDate.
std::optional<raceday::CivilDate> readDate(const std::string &text);
std::optional<std::int32_t> readClock(const std::string &text);
std::optional<Instant> readInstant(const std::string &text);
// "HH:MM" (hours 0 to 23), as the fixed hours of a night are written.
std::optional<std::int32_t> readHourMinute(const std::string &text);

// Whether a date lies in French summer time (UT + 2 h), from the last Sunday
// of March to the last Sunday of October, both days included (the clocks
// change on them at 1 h UT).
bool inFrenchSummerTime(raceday::CivilDate date);
// The last Sunday of a month.
raceday::CivilDate lastSunday(int year, int month);
// The remark given for a date outside French summer time, whose times are
// still counted in summer time; empty for a date inside it.
std::string summerTimeRemark(raceday::CivilDate date);

// ---- night rules -----------------------------------------------------------------
enum class NightRuleKind { Colombier, Paris, FixedHours, None };

struct NightRule {
    NightRuleKind kind = NightRuleKind::Colombier;
    std::int32_t start = 0; // fixed hours: clock time of the evening, seconds
    std::int32_t end = 0;   // fixed hours: clock time of the next morning, seconds
    friend bool operator==(const NightRule &, const NightRule &) = default;
};

struct RuleReading {
    bool ok = false;
    NightRule rule;
    std::string error; // French, when !ok
};
// "colombier", "paris", "aucune" (capitals allowed) or "HH:MM-HH:MM".
RuleReading readNightRule(const std::string &text);
// The rule as it is typed: "colombier", "paris", "aucune", "22:00-05:00".
std::string nightRuleText(const NightRule &rule);

// One night, as an interval [start, end) of instants.
struct Night {
    raceday::CivilDate evening; // the date on whose evening it starts
    Instant start = 0;
    Instant end = 0;
};

struct NightReading {
    bool ok = false;
    Night night;
    std::string error; // French, when !ok (colombier: the loft has no sunset)
};
// The night of the evening of `evening` by `rule` (not for the rule aucune).
NightReading nightOf(raceday::CivilDate evening, const raceday::Loft &loft, const NightRule &rule);

// The nights of one loft by one rule from the evening before the release day
// onwards (night 0), each computed when it is first needed and then kept.
class NightSequence {
public:
    NightSequence(const raceday::Loft &loft, const NightRule &rule, Instant release);
    const NightRule &rule() const { return m_rule; }
    // Night number i (0: the evening before the release day), or an error.
    const NightReading &at(std::size_t i);

private:
    raceday::Loft m_loft;
    NightRule m_rule;
    raceday::CivilDate m_first;
    std::vector<NightReading> m_nights;
};

// ---- velocity --------------------------------------------------------------------
// A night and the part of it that lies between the release and the arrival.
struct NeutralisedPart {
    Night night;
    Instant from = 0; // in the units the parts were asked in (see neutralisedBetween)
    Instant to = 0;
    std::int64_t seconds() const { return to - from; }
};

struct Neutralisation {
    bool ok = false;
    std::string error;                  // French, when !ok (a night that cannot be placed)
    std::vector<NeutralisedPart> parts; // in time order, each of at least one unit
    std::int64_t total = 0;             // the sum of the parts
};
// Every part of a night of `nights` that lies between `release` and
// `arrival` (release < arrival), the night before the release day included.
// Both are counted in units of 1/unitsPerSecond of a second on the running
// count of instants (1: instants; 10: tenths of a second), and so are the
// parts; nights start and end on whole seconds. The rule aucune gives none.
Neutralisation neutralisedBetween(NightSequence &nights, std::int64_t release, std::int64_t arrival,
                                  std::int64_t unitsPerSecond);

struct FlightTime {
    bool ok = false;
    std::string error;                  // French, when !ok
    std::vector<NeutralisedPart> parts; // in time order, each of at least one second
    std::int64_t neutralised = 0;       // seconds, the sum of the parts
    std::int64_t flight = 0;            // seconds
};
// Refused: an arrival at or before the release; with the rule colombier, a
// date whose loft has no sunset (from the evening before the release day to
// the evening of the arrival day); a flight time of zero.
FlightTime flightTime(const raceday::Loft &loft, const NightRule &rule, Instant release, Instant arrival);

// A release point's coordinates, DDMMSS (west used when east is 0).
struct PointCoordinates {
    double lat = 0;
    double est = 0;
    double ouest = 0;
    friend bool operator==(const PointCoordinates &, const PointCoordinates &) = default;
};

struct DistanceReading {
    bool ok = false;
    std::int64_t metres = 0;
    std::string error; // French, when !ok
};
// The official distance in whole metres. Refused when the loft has no
// latitude to compute from (as the main window, which then shows none) or a
// coordinate of the point is not a finite number.
DistanceReading pointDistance(const raceday::Loft &loft, const PointCoordinates &point);

struct VelocityResult {
    bool ok = false;
    std::string error; // French, when !ok
    std::int64_t distance = 0;
    FlightTime flight;
    std::int64_t thousandths = 0; // floor(distance * 60000 / flight seconds)
};
VelocityResult raceVelocity(const raceday::Loft &loft, const PointCoordinates &point, const NightRule &rule,
                            Instant release, Instant arrival);

// ---- forecast --------------------------------------------------------------------
struct SpeedRange {
    int first = 800; // m/min
    int last = 1800; // m/min, included when the steps reach it
    int step = 50;   // m/min
};
// Speeds from 1 to 100000 m/min, the first not above the last, a step of at
// least 1, and at most kMaxForecastRows rows.
constexpr int kMaxForecastRows = 1000;
constexpr int kMaxSpeed = 100000;
struct RangeReading {
    bool ok = false;
    SpeedRange range;
    std::string error; // French, when !ok
};
// "800-1800/50" (blanks allowed around each number); "/50" may be left out
// and then means 50.
RangeReading readSpeedRange(const std::string &text);
bool validSpeedRange(const SpeedRange &range, std::string *error);

struct ForecastRow {
    int speed = 0;       // m/min
    Instant arrival = 0; // to the nearest second, half a second up
};

struct Forecast {
    bool ok = false;
    std::string error; // French, when !ok
    std::int64_t distance = 0;
    std::vector<ForecastRow> rows;
};
// The flight needs distance * 60 / speed seconds, an exact fraction. It starts
// at the release (or at the end of the night that holds the release), stops at
// the start of every night it reaches and goes on at its end. The arrival is
// rounded to the nearest second, half a second up. Refused: a bad range; with
// the rule colombier, a date whose loft has no sunset; an arrival more than
// kMaxForecastDays days after the release.
constexpr int kMaxForecastDays = 366;
Forecast arrivalForecast(const raceday::Loft &loft, const PointCoordinates &point, const NightRule &rule,
                         Instant release, const SpeedRange &range);

} // namespace velocity
