// A club race and its result sheet (see race.h).
#include "race.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace race {

namespace {

// Products of instants in tenths (up to about 3e12) with durations need more
// than 64 bits.
__extension__ typedef __int128 Wide;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

Wide floorDivWide(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::string twoDigits(std::int64_t n)
{
    return std::string{char('0' + (n / 10) % 10), char('0' + n % 10)};
}

std::string number(std::int64_t n) { return std::to_string(n); }

// « FR-2027-0123 »
std::string ringText(const std::string &ring) { return "« " + ring + " »"; }

void refuse(std::vector<Refusal> &refusals, int line, const char *field, std::string message)
{
    refusals.push_back(Refusal{line, field, std::move(message)});
}

void sortByLine(std::vector<Refusal> &refusals)
{
    std::stable_sort(refusals.begin(), refusals.end(),
                     [](const Refusal &a, const Refusal &b) { return a.line < b.line; });
}

// "Le colombier …" -> "le colombier …" (the messages start with a plain capital).
std::string lowerFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

bool bothLongitudes(double est, double ouest) { return est != 0 && ouest != 0; }

// " (ligne 3)", or nothing for a record that does not come from a file.
std::string lineRef(int line) { return line > 0 ? " (ligne " + number(line) + ")" : std::string(); }

} // namespace

std::string refusalText(const Refusal &refusal)
{
    std::string where;
    if (refusal.line > 0)
        where = "ligne " + number(refusal.line);
    if (!refusal.field.empty())
        where += (where.empty() ? "champ « " : ", champ « ") + refusal.field + " »";
    return where.empty() ? refusal.message : where + " : " + refusal.message;
}

// ---- the rules between records ----------------------------------------------------------------

std::vector<Refusal> checkEntries(const RaceEntries &entries)
{
    std::vector<Refusal> refusals;
    const Race &r = entries.race;
    if (r.name.empty())
        refuse(refusals, r.line, "nom", "Le concours n’a pas de nom.");
    if (bothLongitudes(r.point.est, r.point.ouest))
        refuse(refusals, r.line, "ouest",
               "Le lieu de lâcher a une longitude est et une longitude ouest : celle qui ne sert pas doit valoir 0.");
    if (r.prizeDivisor < kMinPrizeDivisor || r.prizeDivisor > kMaxPrizeDivisor)
        refuse(refusals, r.line, "N",
               "Le nombre d’engagés par prix doit aller de 2 à 10 (ici " + number(r.prizeDivisor) + ").");
    if (r.decimals != 3 && r.decimals != 4)
        refuse(refusals, r.line, "décimales", "Les vitesses ont 3 ou 4 décimales (ici " + number(r.decimals) + ").");

    // Members.
    std::unordered_map<int, const Member *> members;
    for (const Member &m : entries.members) {
        if (m.number < kMinMemberNumber || m.number > kMaxMemberNumber) {
            refuse(refusals, m.line, "numéro",
                   "Le numéro d’amateur doit aller de 1 à 999999 (ici " + number(m.number) + ").");
            continue;
        }
        const auto [it, added] = members.emplace(m.number, &m);
        if (!added)
            refuse(refusals, m.line, "numéro",
                   "Le numéro " + number(m.number) + " est déjà celui d’un autre amateur" + lineRef(it->second->line) + ".");
        if (bothLongitudes(m.loft.est, m.loft.ouest))
            refuse(refusals, m.line, "ouest",
                   "Le colombier a une longitude est et une longitude ouest : celle qui ne sert pas doit valoir 0.");
    }
    const auto unknownMember = [&](int line, int number) {
        refuse(refusals, line, "numéro", "Aucun amateur ne porte le numéro " + race::number(number) + ".");
    };

    // Basketed pigeons: rings once in the race, designations 1..n per member.
    std::unordered_map<std::string, const Basketed *> rings;
    std::map<int, int> basketedCount;
    for (const Basketed &b : entries.basketed)
        if (members.count(b.member))
            ++basketedCount[b.member];
    std::map<std::pair<int, int>, const Basketed *> designations;
    for (const Basketed &b : entries.basketed) {
        if (!members.count(b.member)) {
            unknownMember(b.line, b.member);
            continue;
        }
        if (b.ring.empty()) {
            refuse(refusals, b.line, "bague", "La bague est vide.");
        } else {
            const auto [it, added] = rings.emplace(b.ring, &b);
            if (!added)
                refuse(refusals, b.line, "bague",
                       "La bague " + ringText(b.ring) + " est déjà engagée" + lineRef(it->second->line) + ".");
        }
        const int n = basketedCount[b.member];
        if (b.designation < 1 || b.designation > n) {
            refuse(refusals, b.line, "désignation",
                   "L’amateur " + number(b.member) + " a " + number(n)
                       + (n == 1 ? " pigeon engagé" : " pigeons engagés") + " : ses désignations vont de 1 à "
                       + number(n) + " (ici " + number(b.designation) + ").");
            continue;
        }
        const auto [it, added] = designations.emplace(std::make_pair(b.member, b.designation), &b);
        if (!added)
            refuse(refusals, b.line, "désignation",
                   "L’amateur " + number(b.member) + " a déjà un pigeon de désignation " + number(b.designation)
                       + lineRef(it->second->line) + ".");
    }

    // Clock records.
    std::unordered_map<int, const ClockRecord *> clocks;
    for (const ClockRecord &c : entries.clocks) {
        if (!members.count(c.member)) {
            unknownMember(c.line, c.member);
            continue;
        }
        const auto [it, added] = clocks.emplace(c.member, &c);
        if (!added) {
            refuse(refusals, c.line, "numéro",
                   "L’amateur " + number(c.member) + " a déjà une horloge" + lineRef(it->second->line) + ".");
            continue;
        }
        if (c.clockOpen <= c.clockSet)
            refuse(refusals, c.line, "horloge ouverture",
                   "L’horloge doit être ouverte après avoir été mise en marche (mise " + constatText(c.clockSet)
                       + ", ouverture " + constatText(c.clockOpen) + ").");
    }

    // Published distances.
    std::unordered_map<int, const PublishedDistance *> distances;
    for (const PublishedDistance &d : entries.distances) {
        if (!members.count(d.member)) {
            unknownMember(d.line, d.member);
            continue;
        }
        const auto [it, added] = distances.emplace(d.member, &d);
        if (!added)
            refuse(refusals, d.line, "numéro",
                   "L’amateur " + number(d.member) + " a déjà une distance" + lineRef(it->second->line) + ".");
        if (d.metres < kMinPublishedDistance || d.metres > kMaxPublishedDistance)
            refuse(refusals, d.line, "mètres",
                   "La distance doit aller de 1 à 2000000 mètres (ici " + number(d.metres) + ").");
    }

    // Arrivals: a basketed ring, once, within the clock's run.
    std::unordered_map<std::string, const Arrival *> arrived;
    for (const Arrival &a : entries.arrivals) {
        const auto ring = rings.find(a.ring);
        if (ring == rings.end()) {
            refuse(refusals, a.line, "bague", "La bague " + ringText(a.ring) + " n’est pas engagée.");
            continue;
        }
        const auto [it, added] = arrived.emplace(a.ring, &a);
        if (!added) {
            refuse(refusals, a.line, "bague",
                   "La bague " + ringText(a.ring) + " a déjà un constat" + lineRef(it->second->line) + ".");
            continue;
        }
        const auto clock = clocks.find(ring->second->member);
        if (clock != clocks.end() && clock->second->clockOpen > clock->second->clockSet
            && (a.reading < clock->second->clockSet || a.reading > clock->second->clockOpen))
            refuse(refusals, a.line, "heure",
                   "Le constat " + constatText(a.reading) + " n’est pas entre la mise en marche ("
                       + constatText(clock->second->clockSet) + ") et l’ouverture ("
                       + constatText(clock->second->clockOpen) + ") de l’horloge de l’amateur "
                       + number(ring->second->member) + ".");
    }
    sortByLine(refusals);
    return refusals;
}

// ---- the figures --------------------------------------------------------------------------------

Tenths correctedArrival(const ClockRecord &clock, Tenths reading)
{
    // constat = T - e_s - (e_o - e_s) (T - S) / (O - S), rounded half up:
    // floor((2 X + den) / (2 den)) with X = (T - e_s) den - (e_o - e_s) (T - S).
    const Wide es = clock.clockSet - clock.masterSet;
    const Wide eo = clock.clockOpen - clock.masterOpen;
    const Wide den = clock.clockOpen - clock.clockSet;
    if (den <= 0)
        return reading - Tenths(es);
    const Wide x = (Wide(reading) - es) * den - (eo - es) * (Wide(reading) - clock.clockSet);
    return Tenths(floorDivWide(2 * x + den, 2 * den));
}

std::int64_t velocityUnits(std::int64_t metres, Tenths flight, int decimals)
{
    // metres * 60 / (flight / 10) = metres * 600 / flight m/min.
    if (flight <= 0)
        return 0;
    if (decimals == 4)
        return std::int64_t(floorDivWide(Wide(metres) * 600 * 10000 * 2 + flight, Wide(flight) * 2));
    return std::int64_t(floorDivWide(Wide(metres) * 600 * 1000, flight));
}

std::int64_t coefficientUnits(int place, int entrants)
{
    if (entrants <= 0)
        return 0;
    return floorDiv(std::int64_t(place) * 100 * 10000 * 2 + entrants, std::int64_t(entrants) * 2);
}

int prizeCount(int entrants, int divisor, PrizeRounding rounding)
{
    if (divisor <= 0 || entrants <= 0)
        return 0;
    return rounding == PrizeRounding::Up ? (entrants + divisor - 1) / divisor : entrants / divisor;
}

namespace {

// Places, coefficients and prizes of lines already in their order.
void placeLines(Ranking &ranking, int divisor, PrizeRounding rounding)
{
    ranking.prizes = prizeCount(ranking.entrants, divisor, rounding);
    for (std::size_t i = 0; i < ranking.lines.size(); ++i) {
        RankedLine &line = ranking.lines[i];
        line.place = i > 0 && ranking.lines[i - 1].velocity == line.velocity ? ranking.lines[i - 1].place
                                                                             : int(i) + 1;
        line.coefficient = coefficientUnits(line.place, ranking.entrants);
        line.prized = line.place <= ranking.prizes;
    }
}

bool rankedBefore(const RankedLine &a, const RankedLine &b)
{
    if (a.velocity != b.velocity)
        return a.velocity > b.velocity;
    if (a.member != b.member)
        return a.member < b.member;
    return a.designation < b.designation;
}

struct MemberState {
    const Member *member = nullptr;
    int basketed = 0;
    std::int64_t publishedDistance = 0;   // 0: none
    const ClockRecord *clock = nullptr;
    bool distanceDone = false;
    velocity::DistanceReading distance;
    std::unique_ptr<velocity::NightSequence> nights;   // colombier: the member's own
};

} // namespace

RaceResult computeResult(const RaceEntries &entries)
{
    RaceResult result;
    const Race &r = entries.race;
    result.decimals = r.decimals;
    result.refusals = checkEntries(entries);
    if (!result.refusals.empty())
        return result;

    std::unordered_map<int, MemberState> members;
    members.reserve(entries.members.size());
    for (const Member &m : entries.members)
        members[m.number].member = &m;
    std::unordered_map<std::string, const Basketed *> rings;
    rings.reserve(entries.basketed.size());
    for (const Basketed &b : entries.basketed) {
        ++members[b.member].basketed;
        rings.emplace(b.ring, &b);
    }
    for (const ClockRecord &c : entries.clocks)
        members[c.member].clock = &c;
    for (const PublishedDistance &d : entries.distances)
        members[d.member].publishedDistance = d.metres;

    const bool ownNights = r.rule.kind == velocity::NightRuleKind::Colombier;
    velocity::NightSequence sharedNights(kBuiltInLoft, r.rule, r.release);
    const Tenths release = r.release * kTenthsPerSecond;
    const Tenths longest = Tenths(velocity::kMaxForecastDays) * velocity::kSecondsPerDay * kTenthsPerSecond;

    std::vector<RankedLine> lines;
    lines.reserve(entries.arrivals.size());
    std::set<int> distanceRefused;
    for (const Arrival &a : entries.arrivals) {
        const Basketed &b = *rings.at(a.ring);
        MemberState &m = members.at(b.member);
        RankedLine line;
        line.member = b.member;
        line.memberName = m.member->name;
        line.ring = b.ring;
        line.designation = b.designation;
        line.memberBasketed = m.basketed;
        line.arrivalLine = a.line;

        if (m.publishedDistance > 0) {
            line.distance = m.publishedDistance;
        } else {
            if (!m.distanceDone) {
                m.distance = velocity::pointDistance(m.member->loft, r.point);
                m.distanceDone = true;
            }
            if (!m.distance.ok) {
                if (distanceRefused.insert(b.member).second)
                    refuse(result.refusals, m.member->line, "lat",
                           hasDistanceLatitude(m.member->loft)
                               ? "La distance de l’amateur " + number(b.member) + " ne peut pas être calculée : "
                                     + lowerFirst(m.distance.error)
                               : "Le colombier de l’amateur " + number(b.member)
                                     + " n’a pas de latitude : sa distance ne peut pas être calculée. "
                                       "Donnez-la par une ligne DISTANCE.");
                continue;
            }
            line.distance = m.distance.metres;
        }

        line.constat = m.clock ? correctedArrival(*m.clock, a.reading) : a.reading;
        if (line.constat <= release) {
            refuse(result.refusals, a.line, "heure",
                   "Le constat " + constatText(line.constat) + " ne suit pas le lâcher ("
                       + velocity::instantText(r.release) + ") : vérifiez cette horloge.");
            continue;
        }
        if (line.constat - release > longest) {
            refuse(result.refusals, a.line, "heure",
                   "Le constat " + constatText(line.constat) + " suit le lâcher de plus de 366 jours.");
            continue;
        }
        velocity::NightSequence *nights = &sharedNights;
        if (ownNights) {
            if (!m.nights)
                m.nights = std::make_unique<velocity::NightSequence>(m.member->loft, r.rule, r.release);
            nights = m.nights.get();
        }
        const velocity::Neutralisation n =
            velocity::neutralisedBetween(*nights, release, line.constat, kTenthsPerSecond);
        if (!n.ok) {
            refuse(result.refusals, a.line, "heure",
                   "Colombier de l’amateur " + number(b.member) + " : " + lowerFirst(n.error));
            continue;
        }
        line.neutralised = n.total;
        line.flight = line.constat - release - line.neutralised;
        if (line.flight <= 0) {
            refuse(result.refusals, a.line, "heure",
                   "Le temps de vol de la bague " + ringText(b.ring)
                       + " est nul : le lâcher et le constat tombent dans la même nuit neutralisée ; "
                         "vérifiez cette horloge.");
            continue;
        }
        // Above kMaxVelocity exactly: metres * 600 / flight > kMaxVelocity.
        if (Wide(line.distance) * 600 > Wide(kMaxVelocity) * line.flight) {
            refuse(result.refusals, a.line, "heure",
                   "La vitesse de la bague " + ringText(b.ring) + " dépasse 3000 m/min ("
                       + velocityText(velocityUnits(line.distance, line.flight, r.decimals), r.decimals)
                       + ") : vérifiez cette horloge.");
            continue;
        }
        line.velocity = velocityUnits(line.distance, line.flight, r.decimals);
        lines.push_back(std::move(line));
    }
    if (!result.refusals.empty()) {
        sortByLine(result.refusals);
        return result;
    }

    std::sort(lines.begin(), lines.end(), rankedBefore);
    result.all.entrants = int(entries.basketed.size());
    result.firsts.entrants = 0;
    for (const auto &entry : members)
        if (entry.second.basketed > 0)
            ++result.firsts.entrants;
    for (const RankedLine &line : lines)
        if (line.designation == 1)
            result.firsts.lines.push_back(line);
    result.all.lines = std::move(lines);
    placeLines(result.all, r.prizeDivisor, r.rounding);
    placeLines(result.firsts, r.prizeDivisor, r.rounding);
    result.ok = true;
    return result;
}

// ---- texts --------------------------------------------------------------------------------------

std::string constatText(Tenths t)
{
    const std::int64_t seconds = floorDiv(t, kTenthsPerSecond);
    return velocity::instantText(seconds) + ',' + char('0' + (t - seconds * kTenthsPerSecond));
}

std::string durationText(Tenths duration)
{
    const bool negative = duration < 0;
    const std::int64_t d = negative ? -duration : duration;
    const std::int64_t seconds = d / kTenthsPerSecond;
    return (negative ? "-" : "") + number(seconds / 3600) + ':' + twoDigits((seconds / 60) % 60) + ':'
           + twoDigits(seconds % 60) + ',' + char('0' + d % kTenthsPerSecond);
}

std::string velocityText(std::int64_t units, int decimals)
{
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string rest = number(units % scale);
    while (rest.size() < std::size_t(decimals))
        rest.insert(0, 1, '0');
    return number(units / scale) + ',' + rest;
}

std::string coefficientText(std::int64_t tenThousandths) { return velocityText(tenThousandths, 4); }

std::string designationText(const RankedLine &line)
{
    return number(line.designation) + '/' + number(line.memberBasketed);
}

std::string roundingText(PrizeRounding rounding) { return rounding == PrizeRounding::Up ? "haut" : "bas"; }

namespace {

// ",t" or ".t" at the end of a text: the tenth, and the text before it.
bool splitTenth(const std::string &text, std::string *head, int *tenth)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    *tenth = 0;
    if (end >= 2 && (text[end - 2] == ',' || text[end - 2] == '.')) {
        const char c = text[end - 1];
        if (c < '0' || c > '9')
            return false;
        *tenth = c - '0';
        *head = text.substr(0, end - 2);
        return true;
    }
    if (text.find_first_of(",.") != std::string::npos)
        return false;
    *head = text;
    return true;
}

} // namespace

std::optional<Tenths> readInstantTenths(const std::string &text)
{
    std::string head;
    int tenth = 0;
    if (!splitTenth(text, &head, &tenth))
        return std::nullopt;
    const auto t = velocity::readInstant(head);
    if (!t)
        return std::nullopt;
    return *t * kTenthsPerSecond + tenth;
}

std::optional<Tenths> readClockTenths(const std::string &text)
{
    std::string head;
    int tenth = 0;
    if (!splitTenth(text, &head, &tenth))
        return std::nullopt;
    const auto t = velocity::readClock(head);
    if (!t)
        return std::nullopt;
    return Tenths(*t) * kTenthsPerSecond + tenth;
}

} // namespace race
