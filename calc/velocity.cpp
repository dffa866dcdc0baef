// Race velocity with the night neutralised, and the arrival forecast (see
// velocity.h).
#include "velocity.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velocity {

namespace {

// Only space and tab count as blanks; a newline or other whitespace stays in the text and makes
// the readers below fail.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Strips blanks from both ends; an all-blank text gives an empty string.
std::string trimmed(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of `minDigits` to `maxDigits` digits as a number; nothing else.
std::optional<int> readDigits(const std::string &text, std::size_t minDigits, std::size_t maxDigits)
{
    // The length check comes before the loop, so an empty part fails and at most six digits
    // (999999) are read, which keeps the value inside an int. A sign is never accepted.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Empty pieces are kept, so "7::05" gives three parts and a trailing separator gives a trailing
// empty part; the callers rely on this when they count parts to reject extra separators. Text with
// no separator gives one part.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

} // namespace

// Seconds since midnight: "7:05" gives 7 * 3600 + 5 * 60 = 25500. The hour takes one or two
// digits, the minutes exactly two.
std::optional<std::int32_t> readHourMinute(const std::string &text)
{
    const std::vector<std::string> parts = split(trimmed(text), ':');
    if (parts.size() != 2)
        return std::nullopt;
    const auto h = readDigits(parts[0], 1, 2);
    const auto m = readDigits(parts[1], 2, 2);
    if (!h || !m || *h > 23 || *m > 59)
        return std::nullopt;
    return *h * 3600 + *m * 60;
}

namespace {

// Only ASCII letters are lowered, which is enough for the rule names to match "Paris" or
// "COLOMBIER".
std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// NeverSets is named as midnight sun; any other event not found is written as polar night.
std::string noSunsetMessage(raceday::CivilDate date, calculation::SunEvent event)
{
    return "Pas de coucher du soleil au colombier le " + longDateText(date)
        + (event == calculation::SunEvent::NeverSets ? " (soleil de minuit)" : " (nuit polaire)")
        + " : la règle « colombier » ne peut pas placer la nuit. Choisissez une autre règle de "
          "neutralisation.";
}

// Shared by flightTime and arrivalForecast whenever a flight would pass kMaxForecastDays.
const std::string kTooLong = "Le vol dure plus de 366 jours : aucun calcul n’est fait.";

} // namespace

// ---- instants and their texts ---------------------------------------------------------

Instant instantOf(raceday::CivilDate date, std::int64_t clockSeconds)
{
    // The clock is added without wrapping, so a clock beyond one day's seconds lands on the
    // following date.
    return raceday::dayNumber(date) * kSecondsPerDay + clockSeconds;
}

raceday::CivilDate dateOf(Instant t)
{
    // floorDiv keeps instants before day 0 on the earlier day: t = -1 belongs to day -1, not day
    // 0.
    return raceday::dateOfDayNumber(calculation::floorDiv(t, kSecondsPerDay));
}

std::int32_t clockOf(Instant t)
{
    // The remainder stays in 0..86399 even for negative instants: -1 gives 86399.
    return std::int32_t(t - calculation::floorDiv(t, kSecondsPerDay) * kSecondsPerDay);
}

std::string longDateText(raceday::CivilDate date)
{
    // The year is padded to four digits, so 999 is written 0999.
    std::string year = std::to_string(date.year);
    while (year.size() < 4)
        year.insert(0, 1, '0');
    return calculation::twoDigits(date.day) + '/' + calculation::twoDigits(date.month) + '/' + year;
}

std::string clockHmsText(std::int32_t s)
{
    // The hours are not reduced modulo 24, so a clock past midnight of the next day keeps counting
    // up from 24.
    return calculation::twoDigits(s / 3600) + ':' + calculation::twoDigits((s / 60) % 60) + ':'
        + calculation::twoDigits(s % 60);
}

std::string instantText(Instant t)
{
    return longDateText(dateOf(t)) + ' ' + clockHmsText(clockOf(t));
}

std::string durationText(std::int64_t seconds)
{
    // Hours are not capped: 3725 s gives h = 1, m = 2, s = 5.
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = (seconds / 60) % 60;
    const std::int64_t s = seconds % 60;
    return std::to_string(h) + 'h' + calculation::twoDigits(m) + '\'' + calculation::twoDigits(s) + '"';
}

std::string velocityText(std::int64_t thousandths)
{
    // Whole units before the comma and three padded decimals after it: 1234005 gives "1234,005".
    const std::int64_t units = thousandths / 1000;
    const std::int64_t rest = thousandths % 1000;
    std::string decimals = std::to_string(rest);
    while (decimals.size() < 3)
        decimals.insert(0, 1, '0');
    return std::to_string(units) + ',' + decimals;
}

std::string loftText(const raceday::Loft &loft)
{
    // The loft shows whichever longitude it uses, marked O for the west one and E otherwise.
    const bool west = raceday::usesWestLongitude(loft);
    return raceday::coordinateText(loft.lat, 'N') + ", "
        + raceday::coordinateText(west ? loft.ouest : loft.est, west ? 'O' : 'E');
}

std::optional<raceday::CivilDate> readDate(const std::string &text)
{
    // Day and month take one or two digits and the year exactly four, so "5/6/2024" is read as 5
    // June 2024.
    const std::vector<std::string> parts = split(trimmed(text), '/');
    if (parts.size() != 3)
        return std::nullopt;
    const auto d = readDigits(parts[0], 1, 2);
    const auto m = readDigits(parts[1], 1, 2);
    const auto y = readDigits(parts[2], 4, 4);
    if (!d || !m || !y)
        return std::nullopt;
    const raceday::CivilDate date{*y, *m, *d};
    // The night before a date and the day after it must exist too.
    if (!raceday::isValidDate(date) || date.year < 1000 || date.year > 9998)
        return std::nullopt;
    return date;
}

std::optional<std::int32_t> readClock(const std::string &text)
{
    const std::vector<std::string> parts = split(trimmed(text), ':');
    if (parts.size() != 3)
        return std::nullopt;
    const auto h = readDigits(parts[0], 1, 2);
    const auto m = readDigits(parts[1], 2, 2);
    const auto s = readDigits(parts[2], 2, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

// The date runs up to the first blank after trimming, and the rest is the clock (readClock trims
// its leading blanks). A text with no blank fails, as in "01/06/2024 07:30:00" written without its
// space.
std::optional<Instant> readInstant(const std::string &text)
{
    const std::string t = trimmed(text);
    std::size_t gap = 0;
    while (gap < t.size() && !isBlank(t[gap]))
        ++gap;
    if (gap == t.size())
        return std::nullopt;
    const auto date = readDate(t.substr(0, gap));
    const auto clock = readClock(t.substr(gap));
    if (!date || !clock)
        return std::nullopt;
    return instantOf(*date, *clock);
}

raceday::CivilDate lastSunday(int year, int month)
{
    // The day before the first of the next month is the month's last day; December moves to 1
    // January of the following year.
    const raceday::CivilDate nextFirst = month == 12 ? raceday::CivilDate{year + 1, 1, 1}
                                                     : raceday::CivilDate{year, month + 1, 1};
    const std::int64_t last = raceday::dayNumber(nextFirst) - 1;
    // Day 0 (1 January 1970) was a Thursday, so day 3 was a Sunday.
    const std::int64_t sinceSunday = ((last - 3) % 7 + 7) % 7;
    // The +7 keeps the remainder in 0..6 for days before 1970, where % gives a negative result.
    // Subtracting it steps back to that Sunday.
    return raceday::dateOfDayNumber(last - sinceSunday);
}

bool inFrenchSummerTime(raceday::CivilDate date)
{
    // A test by date only: both changeover Sundays count as summer time whole, with no hour of
    // change considered.
    const std::int64_t d = raceday::dayNumber(date);
    return d >= raceday::dayNumber(lastSunday(date.year, 3))
        && d <= raceday::dayNumber(lastSunday(date.year, 10));
}

std::string summerTimeRemark(raceday::CivilDate date)
{
    // Empty inside summer time; outside it, the remark warns that every hour is still counted as
    // UT + 2 h.
    if (inFrenchSummerTime(date))
        return {};
    return "Remarque : le " + longDateText(date)
        + " n’est pas en heure d’été ; les heures sont comptées en heure d’été (UT + 2 h).";
}

// ---- night rules -------------------------------------------------------------------------

RuleReading readNightRule(const std::string &text)
{
    RuleReading reading;
    // The names are matched on the lowered text, but the error messages quote the trimmed text as
    // it was typed.
    const std::string t = lowerAscii(trimmed(text));
    if (t == "colombier" || t == "paris" || t == "aucune") {
        reading.ok = true;
        reading.rule.kind = t == "colombier" ? NightRuleKind::Colombier
            : t == "paris"                   ? NightRuleKind::Paris
                                             : NightRuleKind::None;
        return reading;
    }
    // Fixed hours are "start-end": "22:00-05:00" gives start 79200 and end 18000.
    const std::vector<std::string> parts = split(t, '-');
    if (parts.size() == 2) {
        const auto start = readHourMinute(parts[0]);
        const auto end = readHourMinute(parts[1]);
        if (start && end) {
            // A start at or before the end is refused ("05:00-22:00", or two equal hours), because
            // the end is always placed on the next day.
            if (*start <= *end) {
                reading.error = "Heures de neutralisation refusées : « " + trimmed(text)
                    + " ». La nuit commence le soir et finit le lendemain matin : "
                      "la première heure doit être plus tardive que la seconde.";
                return reading;
            }
            reading.ok = true;
            reading.rule = NightRule{NightRuleKind::FixedHours, *start, *end};
            return reading;
        }
    }
    reading.error = "Règle de neutralisation inconnue : « " + trimmed(text)
        + " ». Règles admises : colombier, paris, aucune, ou des heures HH:MM-HH:MM "
          "(par exemple 22:00-05:00).";
    return reading;
}

// The inverse of readNightRule. FixedHours leaves the switch to be written as HH:MM-HH:MM; any
// seconds within a minute are dropped.
std::string nightRuleText(const NightRule &rule)
{
    switch (rule.kind) {
    case NightRuleKind::Colombier:
        return "colombier";
    case NightRuleKind::Paris:
        return "paris";
    case NightRuleKind::None:
        return "aucune";
    case NightRuleKind::FixedHours:
        break;
    }
    return calculation::twoDigits(rule.start / 3600) + ':' + calculation::twoDigits((rule.start / 60) % 60)
        + '-' + calculation::twoDigits(rule.end / 3600) + ':' + calculation::twoDigits((rule.end / 60) % 60);
}

NightReading nightOf(raceday::CivilDate evening, const raceday::Loft &loft, const NightRule &rule)
{
    NightReading reading;
    reading.night.evening = evening;
    // Every night ends on the following day, so that date must be valid as well.
    if (!raceday::isValidDate(evening) || !raceday::isValidDate(raceday::addDays(evening, 1))) {
        reading.error = "Date hors du calendrier : aucune nuit ne peut être placée.";
        return reading;
    }
    switch (rule.kind) {
    // Only the start is the loft's own, its closing that evening; the length is always the Paris
    // dead time.
    case NightRuleKind::Colombier: {
        const raceday::ParisNight paris = raceday::parisNight(evening);
        const raceday::LoftTimes times = raceday::loftTimes(evening, loft, paris.jourparis);
        if (times.closingEvent != calculation::SunEvent::Found) {
            reading.error = noSunsetMessage(evening, times.closingEvent);
            return reading;
        }
        reading.night.start = instantOf(evening, times.fermeture);
        reading.night.end = reading.night.start + paris.deadTime;
        break;
    }
    // From the Paris closing that evening to the Paris opening the next morning.
    case NightRuleKind::Paris: {
        const raceday::ParisNight paris = raceday::parisNight(evening);
        reading.night.start = instantOf(evening, paris.fermeture);
        reading.night.end = instantOf(raceday::addDays(evening, 1), paris.ouverture);
        break;
    }
    case NightRuleKind::FixedHours:
        reading.night.start = instantOf(evening, rule.start);
        reading.night.end = instantOf(raceday::addDays(evening, 1), rule.end);
        break;
    // neutralisedBetween and arrivalForecast never ask for a night under this rule; a direct call
    // reports it as an error.
    case NightRuleKind::None:
        reading.error = "La règle « aucune » ne neutralise aucune nuit.";
        return reading;
    }
    reading.ok = true;
    return reading;
}

// ---- velocity -------------------------------------------------------------------------------

NightSequence::NightSequence(const raceday::Loft &loft, const NightRule &rule, Instant release)
    : m_loft(loft)
    , m_rule(rule)
    , m_first(raceday::addDays(dateOf(release), -1))
{
}

// Nights are computed only on first demand and then kept. Night 0 is the evening before the
// release's date, so a night already running at the release is found. The returned reference is
// valid only until a later call grows the vector.
const NightReading &NightSequence::at(std::size_t i)
{
    while (m_nights.size() <= i)
        m_nights.push_back(nightOf(raceday::addDays(m_first, std::int64_t(m_nights.size())), m_loft, m_rule));
    return m_nights[i];
}

// Release and arrival are in units of 1/unitsPerSecond s, and the night instants are scaled to
// match. Example with a 22:00–05:00 rule, release 06:00 on day D, arrival 09:00 on D+1: night 0
// ends before the release, night 1 counts 7 h (25200 units at 1 per second), and night 2 starts
// after the arrival and ends the loop.
Neutralisation neutralisedBetween(NightSequence &nights, std::int64_t release, std::int64_t arrival,
                                  std::int64_t unitsPerSecond)
{
    Neutralisation result;
    if (nights.rule().kind != NightRuleKind::None) {
        const std::int64_t lastEvening = calculation::floorDiv(arrival, kSecondsPerDay * unitsPerSecond);
        // Later parts start no earlier than the last counted end, so overlapping nights are never
        // counted twice.
        std::int64_t covered = release; // nothing before this is counted again
        for (std::size_t i = 0;; ++i) {
            const NightReading &reading = nights.at(i);
            // A night that cannot be placed voids the whole result: no partial total is returned.
            if (!reading.ok) {
                result.error = reading.error;
                result.parts.clear();
                result.total = 0;
                return result;
            }
            const Night &night = reading.night;
            const std::int64_t from = std::max({night.start * unitsPerSecond, release, covered});
            const std::int64_t to = std::min(night.end * unitsPerSecond, arrival);
            if (to > from) {
                result.parts.push_back(NeutralisedPart{night, from, to});
                result.total += to - from;
                covered = to;
            }
            // Once the night of the arrival's evening has been seen, every later night starts
            // after the arrival.
            if (raceday::dayNumber(night.evening) >= lastEvening)
                break;
        }
    }
    result.ok = true;
    return result;
}

FlightTime flightTime(const raceday::Loft &loft, const NightRule &rule, Instant release, Instant arrival)
{
    FlightTime result;
    // The arrival must come strictly after the release.
    if (arrival <= release) {
        result.error = "L’heure de constat doit être postérieure à l’heure du lâcher.";
        return result;
    }
    // This bound also limits how many nights the loop below can request.
    if (arrival - release > std::int64_t(kMaxForecastDays) * kSecondsPerDay) {
        result.error = kTooLong;
        return result;
    }
    NightSequence nights(loft, rule, release);
    // Units of 1: instants and the total are in whole seconds.
    Neutralisation neutralised = neutralisedBetween(nights, release, arrival, 1);
    if (!neutralised.ok) {
        result.error = neutralised.error;
        return result;
    }
    result.parts = std::move(neutralised.parts);
    result.neutralised = neutralised.total;
    result.flight = arrival - release - result.neutralised;
    // Release and arrival inside the same night are all neutralised: release 23:00 and arrival
    // 04:00 under 22:00–05:00 leave a flight of 0.
    if (result.flight <= 0) {
        result.parts.clear();
        result.neutralised = 0;
        result.flight = 0;
        result.error =
            "Le temps de vol est nul : le lâcher et le constat tombent dans la même nuit neutralisée.";
        return result;
    }
    result.ok = true;
    return result;
}

DistanceReading pointDistance(const raceday::Loft &loft, const PointCoordinates &point)
{
    DistanceReading reading;
    if (!raceday::hasDistanceLatitude(loft)) {
        reading.error = "Le colombier n’a pas de latitude : la distance ne peut pas être calculée.";
        return reading;
    }
    // A coordinate that is not a number gives the main window no distance
    // either (it shows 0 m); no distance on the Earth comes near a billion metres.
    const bool finite = std::isfinite(point.lat) && std::isfinite(point.est) && std::isfinite(point.ouest);
    const double d = finite ? raceday::officialDistance(loft, point.lat, point.est, point.ouest) : 0.0;
    // Non-finite coordinates never reach officialDistance; the result is refused if it is
    // non-finite, negative, or above 1e9 m.
    if (!finite || !std::isfinite(d) || d < 0 || d > 1e9) {
        reading.error = "Les coordonnées du lieu de lâcher ne donnent pas de distance.";
        return reading;
    }
    reading.ok = true;
    // Truncated to whole metres.
    reading.metres = std::int64_t(d);
    return reading;
}

VelocityResult raceVelocity(const raceday::Loft &loft, const PointCoordinates &point, const NightRule &rule,
                            Instant release, Instant arrival)
{
    VelocityResult result;
    const DistanceReading distance = pointDistance(loft, point);
    if (!distance.ok) {
        result.error = distance.error;
        return result;
    }
    result.distance = distance.metres;
    result.flight = flightTime(loft, rule, release, arrival);
    if (!result.flight.ok) {
        result.error = result.flight.error;
        return result;
    }
    // m/min is 60 * d / flight, times 1000 for thousandths, truncated. For 300000 m in 18000 s:
    // 300000 * 60000 / 18000 = 1000000, that is "1000,000". flightTime has already made the flight
    // positive.
    result.thousandths = result.distance * 60000 / result.flight.flight;
    result.ok = true;
    return result;
}

// ---- forecast -------------------------------------------------------------------------------

bool validSpeedRange(const SpeedRange &range, std::string *error)
{
    // The checks run in order and only the first failing one is reported. The row count is (last -
    // first) / step + 1: 800-1800/50 gives 21 rows.
    std::string why;
    if (range.first < 1 || range.last < 1 || range.first > kMaxSpeed || range.last > kMaxSpeed)
        why = "les vitesses vont de 1 à 100000 m/min";
    else if (range.first > range.last)
        why = "la première vitesse ne doit pas dépasser la dernière";
    else if (range.step < 1)
        why = "le pas doit être d’au moins 1 m/min";
    else if ((range.last - range.first) / range.step + 1 > kMaxForecastRows)
        why = "au plus 1000 lignes";
    if (why.empty())
        return true;
    // `error` may be null when only the verdict is wanted.
    if (error)
        *error = "Vitesses refusées : " + why + ".";
    return false;
}

RangeReading readSpeedRange(const std::string &text)
{
    RangeReading reading;
    const std::string t = trimmed(text);
    const std::size_t slash = t.find('/');
    // The text before '/' holds the two speeds and the text after it the step; without a '/', the
    // step stays 50, so "800-1800" steps by 50.
    const std::string span = slash == std::string::npos ? t : t.substr(0, slash);
    const std::vector<std::string> ends = split(span, '-');
    std::optional<int> first, last, step = 50;
    if (ends.size() == 2) {
        first = readDigits(trimmed(ends[0]), 1, 6);
        last = readDigits(trimmed(ends[1]), 1, 6);
    }
    if (slash != std::string::npos)
        step = readDigits(trimmed(t.substr(slash + 1)), 1, 6);
    if (!first || !last || !step) {
        reading.error = "Vitesses illisibles : « " + t
            + " ». Écrivez la première, la dernière et le pas en m/min, par exemple 800-1800/50.";
        return reading;
    }
    reading.range = SpeedRange{*first, *last, *step};
    if (!validSpeedRange(reading.range, &reading.error))
        return reading;
    reading.ok = true;
    return reading;
}

Forecast arrivalForecast(const raceday::Loft &loft, const PointCoordinates &point, const NightRule &rule,
                         Instant release, const SpeedRange &range)
{
    Forecast result;
    if (!validSpeedRange(range, &result.error))
        return result;
    const DistanceReading distance = pointDistance(loft, point);
    if (!distance.ok) {
        result.error = distance.error;
        return result;
    }
    result.distance = distance.metres;
    // Both the night walk and the final arrival are checked against this limit.
    const Instant limit = release + std::int64_t(kMaxForecastDays) * kSecondsPerDay;

    // A single sequence serves every speed, so each night is computed once for the whole table.
    NightSequence nights(loft, rule, release);
    for (int speed = range.first; speed <= range.last; speed += range.step) {
        // The flight still to go is num / den seconds, exactly.
        std::int64_t num = result.distance * 60;
        const std::int64_t den = speed;
        Instant t = release;
        if (rule.kind != NightRuleKind::None) {
            for (std::size_t i = 0;; ++i) {
                // This stops slow speeds from walking through nights without end.
                if (t > limit) {
                    result.rows.clear();
                    result.error = kTooLong;
                    return result;
                }
                const NightReading &reading = nights.at(i);
                if (!reading.ok) {
                    result.rows.clear();
                    result.error = reading.error;
                    return result;
                }
                const Night &night = reading.night;
                // A night already over by t adds nothing.
                if (night.end <= t)
                    continue;
                // In the daylight gap before this night the pigeon covers gap * den units of num.
                if (night.start > t) {
                    const std::int64_t gap = night.start - t;
                    if (num <= gap * den)
                        break; // arrives before this night (or as it starts)
                    num -= gap * den;
                }
                // When the night has started by t (the release fell inside it), t jumps to its end
                // and no flight is counted.
                t = night.end; // the flight stops for the night and goes on at its end
            }
        }
        // Nearest second, half a second up: floor(num / den + 1/2).
        const Instant arrival = t + (2 * num + den) / (2 * den);
        // A night rule of "aucune" never enters the walk, so this test alone bounds those flights.
        if (arrival > limit) {
            result.rows.clear();
            result.error = kTooLong;
            return result;
        }
        result.rows.push_back(ForecastRow{speed, arrival});
        // The table stops when the next step would pass `last`: for 800-1790/50, the last row is
        // 1750.
        if (range.last - speed < range.step)
            break;
    }
    result.ok = true;
    return result;
}

} // namespace velocity
