// A club race and its result sheet (see race.h).
#include "race.h"

#include "calculation.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace race {

namespace {

// Products of instants in tenths (up to about 3e12) with durations need more
// than 64 bits.
__extension__ typedef __int128 Wide;

// The quotient is rounded towards minus infinity. C++ division truncates towards zero, so when
// there is a remainder and the operands differ in sign, the quotient is lowered by one. E.g. -7 /
// 2 truncates to -3 with remainder -1, and the result is -4. The divisor must not be 0.
Wide floorDivWide(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::string number(std::int64_t n)
{
    return std::to_string(n);
}

// « FR-2027-0123 »
std::string ringText(const std::string &ring)
{
    return "« " + ring + " »";
}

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
    // Only an ASCII capital is lowered; a text starting with an accented capital or any other byte
    // comes back unchanged.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

// " (ligne 3)", or nothing for a record that does not come from a file.
std::string lineRef(int line)
{
    return line > 0 ? " (ligne " + number(line) + ")" : std::string();
}

} // namespace

// Prefixes the message with where it applies: "ligne 3, champ « bague » : …", "ligne 3 : …" or
// "champ « bague » : …". With neither a positive line nor a field, the message stands alone.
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

namespace {

// Where each record's member and ring are, found while checking.
struct Index {
    // The value is the member's position in entries.members, and every per-member list below is
    // indexed by that position.
    std::unordered_map<int, std::size_t> member;            // number -> its first Member
    // Counts every basketed record whose member number is indexed, including records later refused
    // for their ring or designation.
    std::vector<int> basketed;                              // per Member: pigeons basketed
    std::vector<const ClockRecord *> clock;                 // per Member
    std::vector<std::int64_t> published;                    // per Member: metres, 0 for none
    // The keys are views into the rings of entries.basketed, so those records must stay alive and
    // unchanged while the index is used.
    std::unordered_map<std::string_view, std::size_t> ring; // ring -> its first Basketed
    // An arrival refused for its ring keeps 0 here, so these values are read only once the checks
    // found nothing to refuse.
    std::vector<std::size_t> arrivalRing;                   // per Arrival: its Basketed
};

// The race's own record: its name, its point, its prize ratio, its decimals.
void checkRace(const Race &r, std::vector<Refusal> &refusals)
{
    if (r.name.empty())
        refuse(refusals, r.line, "nom", "Le concours n’a pas de nom.");
    if (raceday::hasBothLongitudes(r.point.est, r.point.ouest))
        refuse(refusals, r.line, "ouest",
               "Le lieu de lâcher a une longitude est et une longitude ouest : celle qui ne sert pas doit "
               "valoir 0.");
    // The test uses the two constants while the message quotes the range as 2 to 10, so a change
    // to either must be made in both.
    if (r.prizeDivisor < kMinPrizeDivisor || r.prizeDivisor > kMaxPrizeDivisor)
        refuse(refusals, r.line, "N",
               "Le nombre d’engagés par prix doit aller de 2 à 10 (ici " + number(r.prizeDivisor) + ").");
    if (r.decimals != 3 && r.decimals != 4)
        refuse(refusals, r.line, "décimales",
               "Les vitesses ont 3 ou 4 décimales (ici " + number(r.decimals) + ").");
}

// Members: numbers in range and once each, one longitude each. Sizes the
// index's per-member lists.
void checkMembers(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    const std::size_t memberCount = entries.members.size();
    index.member.reserve(memberCount);
    // Sized for every member, refused ones included, so the per-member lists line up with
    // entries.members by position.
    index.basketed.assign(memberCount, 0);
    index.clock.assign(memberCount, nullptr);
    index.published.assign(memberCount, 0);
    for (std::size_t i = 0; i < memberCount; ++i) {
        const Member &m = entries.members[i];
        // A number out of range is not indexed, so every later record carrying it is refused as
        // having no member.
        if (m.number < kMinMemberNumber || m.number > kMaxMemberNumber) {
            refuse(refusals, m.line, "numéro",
                   "Le numéro d’amateur doit aller de 1 à 999999 (ici " + number(m.number) + ").");
            continue;
        }
        // emplace keeps the first member with a number. A repeat is refused with the first one's
        // line, and its longitudes are still checked.
        const auto [it, added] = index.member.emplace(m.number, i);
        if (!added)
            refuse(refusals, m.line, "numéro",
                   "Le numéro " + number(m.number) + " est déjà celui d’un autre amateur"
                       + lineRef(entries.members[it->second].line) + ".");
        if (raceday::hasBothLongitudes(m.loft.est, m.loft.ouest))
            refuse(refusals, m.line, "ouest",
                   "Le colombier a une longitude est et une longitude ouest : celle qui ne sert pas doit "
                   "valoir 0.");
    }
}

// The member of a record's number, or none after a refusal of the record's line.
std::optional<std::size_t> memberOf(const Index &index, std::vector<Refusal> &refusals, int line, int number)
{
    const auto it = index.member.find(number);
    if (it != index.member.end())
        return it->second;
    refuse(refusals, line, "numéro", "Aucun amateur ne porte le numéro " + race::number(number) + ".");
    return std::nullopt;
}

// Basketed pigeons: rings once in the race, designations 1..n per member.
void checkBasketed(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    // Counts all of a member's records before any designation is checked, so each designation is
    // checked against the full total whatever the record order. Unknown numbers are skipped here
    // and refused in the loop below.
    for (const Basketed &b : entries.basketed) {
        const auto it = index.member.find(b.member);
        if (it != index.member.end())
            ++index.basketed[it->second];
    }
    // Per member, slot d points to the first record with designation d; slot 0 stays unused.
    std::vector<std::vector<const Basketed *>> designations(entries.members.size());
    index.ring.reserve(entries.basketed.size());
    for (std::size_t i = 0; i < entries.basketed.size(); ++i) {
        const Basketed &b = entries.basketed[i];
        const auto m = memberOf(index, refusals, b.line, b.member);
        if (!m)
            continue;
        // An empty ring is refused and not indexed, but its designation is still checked.
        if (b.ring.empty()) {
            refuse(refusals, b.line, "bague", "La bague est vide.");
        } else {
            // The first record with a ring owns it in the index. A later one is refused with that
            // record's line, so arrivals of the ring attach to the first.
            const auto [it, added] = index.ring.emplace(b.ring, i);
            if (!added)
                refuse(refusals, b.line, "bague",
                       "La bague " + ringText(b.ring) + " est déjà engagée"
                           + lineRef(entries.basketed[it->second].line) + ".");
        }
        const int n = index.basketed[*m];
        // With n records each in 1..n and none repeated, the designations are exactly 1..n. E.g. a
        // member with 3 records may use 1, 2 and 3; 0 or 4 is refused, and so is a second 2.
        if (b.designation < 1 || b.designation > n) {
            refuse(refusals, b.line, "désignation",
                   "L’amateur " + number(b.member) + " a " + number(n)
                       + (n == 1 ? " pigeon engagé" : " pigeons engagés") + " : ses désignations vont de 1 à "
                       + number(n) + " (ici " + number(b.designation) + ").");
            continue;
        }
        std::vector<const Basketed *> &seen = designations[*m];
        // n is fixed per member, so only the first resize of a member's list changes its size.
        seen.resize(std::size_t(n) + 1, nullptr);
        // A reference to the slot, so the first record with this designation can be stored in
        // place.
        const Basketed *&first = seen[std::size_t(b.designation)];
        if (first)
            refuse(refusals, b.line, "désignation",
                   "L’amateur " + number(b.member) + " a déjà un pigeon de désignation "
                       + number(b.designation) + lineRef(first->line) + ".");
        else
            first = &b;
    }
}

// Clock records: one per member, opened after it was set.
void checkClocks(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    for (const ClockRecord &c : entries.clocks) {
        const auto m = memberOf(index, refusals, c.line, c.member);
        if (!m)
            continue;
        // A second clock is refused and ignored; the first stays the member's clock.
        if (index.clock[*m]) {
            refuse(refusals, c.line, "numéro",
                   "L’amateur " + number(c.member) + " a déjà une horloge" + lineRef(index.clock[*m]->line)
                       + ".");
            continue;
        }
        // Stored even when its times are refused below, so a later clock record of the member is
        // still reported as a repeat.
        index.clock[*m] = &c;
        if (c.clockOpen <= c.clockSet)
            refuse(refusals, c.line, "horloge ouverture",
                   "L’horloge doit être ouverte après avoir été mise en marche (mise "
                       + constatText(c.clockSet) + ", ouverture " + constatText(c.clockOpen) + ").");
    }
}

// Published distances: one per member, in range.
void checkDistances(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    // Local to this check: only the first record per member is kept, and later ones are refused as
    // repeats.
    std::vector<const PublishedDistance *> distances(entries.members.size(), nullptr);
    for (const PublishedDistance &d : entries.distances) {
        const auto m = memberOf(index, refusals, d.line, d.member);
        if (!m)
            continue;
        if (distances[*m])
            refuse(refusals, d.line, "numéro",
                   "L’amateur " + number(d.member) + " a déjà une distance" + lineRef(distances[*m]->line)
                       + ".");
        else
            distances[*m] = &d;
        // The range check applies to repeats too. Only the first record, when in range, becomes
        // the member's published distance.
        if (d.metres < kMinPublishedDistance || d.metres > kMaxPublishedDistance)
            refuse(refusals, d.line, "mètres",
                   "La distance doit aller de 1 à 2000000 mètres (ici " + number(d.metres) + ").");
        else if (distances[*m] == &d)
            index.published[*m] = d.metres;
    }
}

// Arrivals: a basketed ring, once, within the clock's run.
void checkArrivals(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    // Per basketed record, the arrival that first named its ring.
    std::vector<const Arrival *> arrived(entries.basketed.size(), nullptr);
    index.arrivalRing.assign(entries.arrivals.size(), 0);
    for (std::size_t ai = 0; ai < entries.arrivals.size(); ++ai) {
        const Arrival &a = entries.arrivals[ai];
        // A ring refused as a repeat at basketing is found here as its first record.
        const auto ring = index.ring.find(a.ring);
        if (ring == index.ring.end()) {
            refuse(refusals, a.line, "bague", "La bague " + ringText(a.ring) + " n’est pas engagée.");
            continue;
        }
        if (arrived[ring->second]) {
            refuse(refusals, a.line, "bague",
                   "La bague " + ringText(a.ring) + " a déjà un constat"
                       + lineRef(arrived[ring->second]->line) + ".");
            continue;
        }
        arrived[ring->second] = &a;
        index.arrivalRing[ai] = ring->second;
        const Basketed &b = entries.basketed[ring->second];
        // A ring is indexed only after its member number was found, so at() cannot fail here.
        const ClockRecord *clock = index.clock[index.member.at(b.member)];
        // The reading must lie within [set, open]. A clock whose own times were refused is
        // skipped, so its arrivals are not refused a second time because of it.
        if (clock && clock->clockOpen > clock->clockSet
            && (a.reading < clock->clockSet || a.reading > clock->clockOpen))
            refuse(refusals, a.line, "heure",
                   "Le constat " + constatText(a.reading) + " n’est pas entre la mise en marche ("
                       + constatText(clock->clockSet) + ") et l’ouverture (" + constatText(clock->clockOpen)
                       + ") de l’horloge de l’amateur " + number(b.member) + ".");
    }
}

// Checks every record, filling the index as it goes; the refusals end up in
// line order.
void check(const RaceEntries &entries, Index &index, std::vector<Refusal> &refusals)
{
    // The order matters. checkMembers fills the member map every later check looks numbers up in,
    // and checkBasketed and checkClocks fill the ring map and clocks that checkArrivals reads.
    checkRace(entries.race, refusals);
    checkMembers(entries, index, refusals);
    checkBasketed(entries, index, refusals);
    checkClocks(entries, index, refusals);
    checkDistances(entries, index, refusals);
    checkArrivals(entries, index, refusals);
    sortByLine(refusals);
}

} // namespace

// The index is only scaffolding here and is discarded. The caller gets the refusals in line order,
// empty when every record passes.
std::vector<Refusal> checkEntries(const RaceEntries &entries)
{
    Index index;
    std::vector<Refusal> refusals;
    check(entries, index, refusals);
    return refusals;
}

// ---- the figures --------------------------------------------------------------------------------

Tenths correctedArrival(const ClockRecord &clock, Tenths reading)
{
    // constat = T - e_s - (e_o - e_s) (T - S) / (O - S), rounded half up:
    // floor((2 X + den) / (2 den)) with X = (T - e_s) den - (e_o - e_s) (T - S).
    const Wide es = clock.clockSet - clock.masterSet;
    // es is the clock's error when it was set and eo its error at opening, both in tenths. The
    // error in between is taken to grow linearly with the clock's reading.
    const Wide eo = clock.clockOpen - clock.masterOpen;
    const Wide den = clock.clockOpen - clock.clockSet;
    // Without a positive run there is nothing to interpolate over, so only the set error is taken
    // off.
    if (den <= 0)
        return reading - Tenths(es);
    // X / den is the corrected instant, and adding half a den before the floor division rounds it
    // half up. E.g. clock set 0 on master 0 and opened 1000 on master 990 give es = 0, eo = 10 and
    // den = 1000. A reading of 500 gives X = 495000, and floor(991000 / 2000) = 495.
    const Wide x = (Wide(reading) - es) * den - (eo - es) * (Wide(reading) - clock.clockSet);
    return Tenths(floorDivWide(2 * x + den, 2 * den));
}

// The result is m/min times 10 to the power of decimals, as a whole number. With 4 decimals it is
// rounded half up by adding half a flight; otherwise it is cut down. E.g. 100000 m in 36000 tenths
// gives 16666667 (1666,6667) with 4 decimals and 1666666 (1666,666) with 3.
std::int64_t velocityUnits(std::int64_t metres, Tenths flight, int decimals)
{
    // metres * 60 / (flight / 10) = metres * 600 / flight m/min.
    if (flight <= 0)
        return 0;
    if (decimals == 4)
        return std::int64_t(floorDivWide(Wide(metres) * 600 * 10000 * 2 + flight, Wide(flight) * 2));
    return std::int64_t(floorDivWide(Wide(metres) * 600 * 1000, flight));
}

// The place as a percentage of the entrants, in ten-thousandths of a percent. Half an entrant is
// added so the quotient rounds half up. E.g. place 1 of 3 gives (2000000 + 3) / 6 = 333333, shown
// as 33,3333.
std::int64_t coefficientUnits(int place, int entrants)
{
    if (entrants <= 0)
        return 0;
    return calculation::floorDiv(std::int64_t(place) * 100 * 10000 * 2 + entrants,
                                 std::int64_t(entrants) * 2);
}

// Up takes the ceiling of entrants / divisor, and any other rounding the floor. E.g. 25 entrants
// with 4 per prize give 7 prizes up and 6 otherwise.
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
        // A line with the same velocity as the line before shares its place, and the next
        // different line takes its own position: velocities 10, 10, 9 get places 1, 1, 3. Tied
        // lines are therefore all prized or none are.
        line.place = i > 0 && ranking.lines[i - 1].velocity == line.velocity ? ranking.lines[i - 1].place
                                                                             : int(i) + 1;
        line.coefficient = coefficientUnits(line.place, ranking.entrants);
        line.prized = line.place <= ranking.prizes;
    }
}

// Per member and filled on demand while lines are worked out: the loft distance, computed at most
// once; whether its failure was already refused; and the nights, used only under the Colombier
// rule.
struct MemberState {
    bool distanceDone = false;
    velocity::DistanceReading distance;
    bool distanceRefused = false;
    std::unique_ptr<velocity::NightSequence> nights; // colombier: the member's own
};

// What the lines of a race's arrivals share while they are worked out.
struct LineContext {
    // sharedNights uses the built-in loft with the race's rule and release, and it serves every
    // member unless the rule is Colombier.
    LineContext(const RaceEntries &entries, const Index &index, std::vector<Refusal> &refusals)
        : entries(entries)
        , race(entries.race)
        , index(index)
        , refusals(refusals)
        , members(entries.members.size())
        , sharedNights(raceday::kBuiltInLoft, race.rule, race.release)
    {
    }

    const RaceEntries &entries;
    const Race &race;
    const Index &index;
    std::vector<Refusal> &refusals;
    std::vector<MemberState> members;
    // These initialisers read race, which must stay declared above them.
    const bool ownNights = race.rule.kind == velocity::NightRuleKind::Colombier;
    velocity::NightSequence sharedNights;
    // race.release is in seconds; every time in this context is in tenths.
    const Tenths release = race.release * kTenthsPerSecond;
    // The longest span from release to constat that is accepted: kMaxForecastDays days, in tenths.
    const Tenths longest = Tenths(velocity::kMaxForecastDays) * velocity::kSecondsPerDay * kTenthsPerSecond;
};

// The line of an arrival as its records give it: the member, the ring, the
// designation.
RankedLine lineOf(const LineContext &c, const Arrival &a, const Basketed &b, std::size_t mi)
{
    RankedLine line;
    line.member = b.member;
    line.memberName = c.entries.members[mi].name;
    line.ring = b.ring;
    line.designation = b.designation;
    // Kept for the designation text d/n.
    line.memberBasketed = c.index.basketed[mi];
    line.arrivalLine = a.line;
    return line;
}

// The line's distance: the published one, else the one from the member's
// loft, computed once per member. False after a refusal (made once per
// member) when it cannot be computed.
bool setDistance(LineContext &c, const Basketed &b, std::size_t mi, RankedLine &line)
{
    // A published distance, when in range, wins over the computed one.
    if (c.index.published[mi] > 0) {
        line.distance = c.index.published[mi];
        return true;
    }
    const Member &member = c.entries.members[mi];
    MemberState &m = c.members[mi];
    // Computed on the member's first arrival only; the result, failure included, serves all of the
    // member's arrivals.
    if (!m.distanceDone) {
        m.distance = velocity::pointDistance(member.loft, c.race.point);
        m.distanceDone = true;
    }
    if (!m.distance.ok) {
        // Refused once, on the member's line and not the arrival's, however many of its pigeons
        // arrived; each of its arrivals is dropped. A loft with a latitude gets the reason
        // pointDistance gave, and one without is asked for a DISTANCE line.
        if (!m.distanceRefused)
            refuse(c.refusals, member.line, "lat",
                   raceday::hasDistanceLatitude(member.loft) ? "La distance de l’amateur " + number(b.member)
                           + " ne peut pas être calculée : " + lowerFirst(m.distance.error)
                                                             : "Le colombier de l’amateur " + number(b.member)
                           + " n’a pas de latitude : sa distance ne peut pas être calculée. "
                             "Donnez-la par une ligne DISTANCE.");
        m.distanceRefused = true;
        return false;
    }
    line.distance = m.distance.metres;
    return true;
}

// The line's constat (corrected by the member's clock), its neutralised
// nights, its flight and its velocity. False after a refusal of the
// arrival's line when one of them is impossible.
bool setTimes(LineContext &c, const Arrival &a, const Basketed &b, std::size_t mi, RankedLine &line)
{
    const Race &r = c.race;
    // Only a member with a clock record has its reading corrected.
    line.constat = c.index.clock[mi] ? correctedArrival(*c.index.clock[mi], a.reading) : a.reading;
    if (line.constat <= c.release) {
        refuse(c.refusals, a.line, "heure",
               "Le constat " + constatText(line.constat) + " ne suit pas le lâcher ("
                   + velocity::instantText(r.release) + ") : vérifiez cette horloge.");
        return false;
    }
    if (line.constat - c.release > c.longest) {
        refuse(c.refusals, a.line, "heure",
               "Le constat " + constatText(line.constat) + " suit le lâcher de plus de 366 jours.");
        return false;
    }
    // The nights come from the shared sequence, or under the Colombier rule from one sequence per
    // member, built at the member's own loft on its first arrival.
    velocity::NightSequence *nights = &c.sharedNights;
    if (c.ownNights) {
        MemberState &m = c.members[mi];
        if (!m.nights)
            m.nights = std::make_unique<velocity::NightSequence>(c.entries.members[mi].loft, r.rule,
                                                                 r.release);
        nights = m.nights.get();
    }
    // Its total is taken off a span in tenths, so it is counted in tenths. A failure is refused on
    // the arrival's line with the member named.
    const velocity::Neutralisation n = velocity::neutralisedBetween(*nights, c.release, line.constat,
                                                                    kTenthsPerSecond);
    if (!n.ok) {
        refuse(c.refusals, a.line, "heure",
               "Colombier de l’amateur " + number(b.member) + " : " + lowerFirst(n.error));
        return false;
    }
    line.neutralised = n.total;
    line.flight = line.constat - c.release - line.neutralised;
    // A flight of zero or less means the neutralised nights cover the whole span from release to
    // constat.
    if (line.flight <= 0) {
        refuse(c.refusals, a.line, "heure",
               "Le temps de vol de la bague " + ringText(b.ring)
                   + " est nul : le lâcher et le constat tombent dans la même nuit neutralisée ; "
                     "vérifiez cette horloge.");
        return false;
    }
    // Above kMaxVelocity exactly: metres * 600 / flight > kMaxVelocity.
    if (Wide(line.distance) * 600 > Wide(kMaxVelocity) * line.flight) {
        refuse(c.refusals, a.line, "heure",
               "La vitesse de la bague " + ringText(b.ring) + " dépasse 3000 m/min ("
                   + velocityText(velocityUnits(line.distance, line.flight, r.decimals), r.decimals)
                   + ") : vérifiez cette horloge.");
        return false;
    }
    line.velocity = velocityUnits(line.distance, line.flight, r.decimals);
    return true;
}

// The lines of every arrival, in the arrivals' order; the refusals of those
// that have none.
std::vector<RankedLine> arrivalLines(const RaceEntries &entries, const Index &index,
                                     std::vector<Refusal> &refusals)
{
    LineContext c(entries, index, refusals);
    std::vector<RankedLine> lines;
    lines.reserve(entries.arrivals.size());
    // Every arrival is worked out even after a refusal, so one pass reports them all.
    for (std::size_t ai = 0; ai < entries.arrivals.size(); ++ai) {
        const Arrival &a = entries.arrivals[ai];
        // arrivalRing is valid here because the caller found no refusal in the checks.
        const Basketed &b = entries.basketed[index.arrivalRing[ai]];
        const std::size_t mi = index.member.at(b.member);
        RankedLine line = lineOf(c, a, b, mi);
        // setTimes is skipped when the distance fails, so no arrival is refused on both counts.
        if (setDistance(c, b, mi, line) && setTimes(c, a, b, mi, line))
            lines.push_back(std::move(line));
    }
    return lines;
}

// Ranks the lines by velocity (then member, then designation) into the
// result's two rankings, every pigeon and the first designated, with their
// places, coefficients and prizes.
void rank(std::vector<RankedLine> lines, const RaceEntries &entries, const Index &index, RaceResult &result)
{
    const Race &r = entries.race;
    // Fastest first. Equal velocities are ordered by member number, then by designation, so the
    // order is the same from run to run; tied lines still share a place.
    std::sort(lines.begin(), lines.end(), [](const RankedLine &a, const RankedLine &b) {
        if (a.velocity != b.velocity)
            return a.velocity > b.velocity;
        if (a.member != b.member)
            return a.member < b.member;
        return a.designation < b.designation;
    });
    // Every basketed pigeon enters the full ranking. The firsts ranking has one entrant per member
    // with at least one pigeon basketed.
    result.all.entrants = int(entries.basketed.size());
    result.firsts.entrants = int(
        std::count_if(index.basketed.begin(), index.basketed.end(), [](int n) { return n > 0; }));
    // Taken from the sorted list before it is moved, so the firsts come out already in order.
    for (const RankedLine &line : lines)
        if (line.designation == 1)
            result.firsts.lines.push_back(line);
    result.all.lines = std::move(lines);
    // Places and prizes are counted within each ranking, so a pigeon's place among the firsts can
    // differ from its place among all.
    placeLines(result.all, r.prizeDivisor, r.rounding);
    placeLines(result.firsts, r.prizeDivisor, r.rounding);
}

} // namespace

RaceResult computeResult(const RaceEntries &entries)
{
    RaceResult result;
    result.decimals = entries.race.decimals;
    Index index;
    // A refusal from the checks stops the run before any figure is computed, and result.ok is not
    // set.
    check(entries, index, result.refusals);
    if (!result.refusals.empty())
        return result;

    std::vector<RankedLine> lines = arrivalLines(entries, index, result.refusals);
    if (!result.refusals.empty()) {
        // Refusals from the lines come in arrival order, so they are sorted again.
        sortByLine(result.refusals);
        return result;
    }
    rank(std::move(lines), entries, index, result);
    result.ok = true;
    return result;
}

// ---- texts --------------------------------------------------------------------------------------

std::string constatText(Tenths t)
{
    // Whole seconds go to instantText, and the remaining tenth follows as one digit after a comma.
    const std::int64_t seconds = calculation::floorDiv(t, kTenthsPerSecond);
    return velocity::instantText(seconds) + ',' + char('0' + (t - seconds * kTenthsPerSecond));
}

std::string durationText(Tenths duration)
{
    // The sign is written separately and the figures come from the magnitude; hours do not wrap.
    // E.g. 3723 seconds and 4 tenths read "1:02:03,4".
    const bool negative = duration < 0;
    const std::int64_t d = negative ? -duration : duration;
    const std::int64_t seconds = d / kTenthsPerSecond;
    return (negative ? "-" : "") + number(seconds / 3600) + ':' + calculation::twoDigits((seconds / 60) % 60)
        + ':' + calculation::twoDigits(seconds % 60) + ',' + char('0' + d % kTenthsPerSecond);
}

std::string velocityText(std::int64_t units, int decimals)
{
    // scale is 10 to the power of decimals, and the fraction is zero-padded to that many digits.
    // E.g. 1666066 with 3 decimals reads "1666,066".
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string rest = number(units % scale);
    while (rest.size() < std::size_t(decimals))
        rest.insert(0, 1, '0');
    return number(units / scale) + ',' + rest;
}

std::string coefficientText(std::int64_t tenThousandths)
{
    // Coefficients are in ten-thousandths, so they show with four decimals: 333333 reads
    // "33,3333".
    return velocityText(tenThousandths, 4);
}

std::string designationText(const RankedLine &line)
{
    // The designation over the member's number of basketed pigeons, e.g. "2/5".
    return number(line.designation) + '/' + number(line.memberBasketed);
}

std::string roundingText(PrizeRounding rounding)
{
    // The table is indexed by the enumerator's value.
    return kPrizeRoundingWords[int(rounding)].inFile;
}

std::string roundingShownText(PrizeRounding rounding)
{
    return kPrizeRoundingWords[int(rounding)].shown;
}

std::optional<PrizeRounding> readRoundingText(const std::string &word)
{
    // Only an exact match on a file word gives a rounding; anything else gives none.
    for (const PrizeRoundingWords &words : kPrizeRoundingWords) {
        if (word == words.inFile)
            return words.rounding;
    }
    return std::nullopt;
}

std::string roundingChoicesText()
{
    // Names only the first two entries of the table.
    return std::string(kPrizeRoundingWords[0].inFile) + " ou " + kPrizeRoundingWords[1].inFile;
}

namespace {

// ",t" or ".t" at the end of a text: the tenth, and the text before it.
bool splitTenth(const std::string &text, std::string *head, int *tenth)
{
    // Trailing blanks and tabs are ignored. "12:30:05,7" gives head "12:30:05" and tenth 7, while
    // "12:30:05,75" fails because its separator is not second to last.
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
    // Without a final tenth, no separator may appear at all. The head is then the whole text,
    // trailing blanks included, and the tenth is 0.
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
    // readInstant gives seconds, and the tenth is added after scaling.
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
    // readClock's result is made a Tenths before it is scaled.
    return Tenths(*t) * kTenthsPerSecond + tenth;
}

std::vector<MemberEntries> entriesByMember(const RaceEntries &entries)
{
    std::vector<MemberEntries> out;
    out.reserve(entries.members.size());
    std::unordered_map<int, std::size_t> at;
    for (const Member &m : entries.members) {
        // emplace keeps the first member with a number, so records of a repeated number all go to
        // the first, and the repeat's entry stays empty.
        at.emplace(m.number, out.size());
        out.push_back({m, std::nullopt, std::nullopt, {}, {}});
    }
    // Pointers into out are taken only after out is filled, so they stay valid.
    const auto of = [&](int number) -> MemberEntries * {
        const auto found = at.find(number);
        return found == at.end() ? nullptr : &out[found->second];
    };
    // A later distance or clock record replaces an earlier one, so each member keeps its last.
    for (const PublishedDistance &d : entries.distances)
        if (MemberEntries *m = of(d.member))
            m->distance = d;
    for (const ClockRecord &c : entries.clocks)
        if (MemberEntries *m = of(c.member))
            m->clock = c;
    // A ring belongs to the first member that basketed it, and arrivals follow their ring to that
    // member.
    std::unordered_map<std::string_view, MemberEntries *> owners;
    for (const Basketed &b : entries.basketed) {
        if (MemberEntries *m = of(b.member)) {
            m->basketed.push_back(b);
            owners.emplace(b.ring, m);
        }
    }
    // Stable, so records with equal designations keep their file order.
    for (MemberEntries &m : out)
        std::stable_sort(m.basketed.begin(), m.basketed.end(),
                         [](const Basketed &a, const Basketed &b) { return a.designation < b.designation; });
    // An arrival whose ring nobody basketed is left out of every member.
    for (const Arrival &a : entries.arrivals)
        if (const auto found = owners.find(a.ring); found != owners.end())
            found->second->arrivals.push_back(a);
    return out;
}

MemberEntries memberEntries(const RaceEntries &entries, int number)
{
    // Builds the whole grouping and returns the entry of the first member with the number.
    for (MemberEntries &m : entriesByMember(entries)) {
        if (m.member.number == number)
            return std::move(m);
    }
    // An unknown number gives empty entries carrying only that number.
    MemberEntries none;
    none.member.number = number;
    return none;
}

void setMemberEntries(RaceEntries &entries, const MemberEntries &member)
{
    const int number = member.member.number;
    // Collected before the basketed records are erased, since arrivals are tied to a member only
    // through their rings.
    std::unordered_map<std::string, bool> ownRings;
    for (const Basketed &b : entries.basketed)
        if (b.member == number)
            ownRings.emplace(b.ring, true);
    std::erase_if(entries.arrivals, [&](const Arrival &a) { return ownRings.contains(a.ring); });
    // Every record of the member is removed first, so what the member brings replaces those
    // records rather than adding to them.
    std::erase_if(entries.basketed, [&](const Basketed &b) { return b.member == number; });
    std::erase_if(entries.clocks, [&](const ClockRecord &c) { return c.member == number; });
    std::erase_if(entries.distances, [&](const PublishedDistance &d) { return d.member == number; });

    // The member is inserted only when no member has its number, before the first one with a
    // larger number, so an ascending list stays ascending. An existing member record is left as it
    // is.
    const auto at = std::find_if(entries.members.begin(), entries.members.end(),
                                 [&](const Member &m) { return m.number >= number; });
    if (at == entries.members.end() || at->number != number)
        entries.members.insert(at, member.member);
    // Each record taken over is stamped with the member's number, whatever it carried.
    if (member.distance) {
        PublishedDistance d = *member.distance;
        d.member = number;
        entries.distances.push_back(d);
    }
    if (member.clock) {
        ClockRecord c = *member.clock;
        c.member = number;
        entries.clocks.push_back(c);
    }
    for (Basketed b : member.basketed) {
        b.member = number;
        entries.basketed.push_back(std::move(b));
    }
    // Arrivals are appended as given; they attach to the member through their rings.
    entries.arrivals.insert(entries.arrivals.end(), member.arrivals.begin(), member.arrivals.end());
}

// Taken by value. The copy drops members with no basketed pigeon, along with their clocks and
// distances; basketed and arrival records are kept as they are.
RaceEntries basketingEntries(RaceEntries entries)
{
    std::unordered_map<int, bool> basketing;
    for (const Basketed &b : entries.basketed)
        basketing.emplace(b.member, true);
    const auto idle = [&basketing](int member) { return !basketing.contains(member); };
    std::erase_if(entries.members, [&](const Member &m) { return idle(m.number); });
    std::erase_if(entries.clocks, [&](const ClockRecord &c) { return idle(c.member); });
    std::erase_if(entries.distances, [&](const PublishedDistance &d) { return idle(d.member); });
    return entries;
}

std::vector<MemberDistance> memberDistances(const RaceEntries &entries)
{
    std::unordered_map<int, const PublishedDistance *> published;
    // emplace keeps each member's first published distance.
    for (const PublishedDistance &d : entries.distances)
        published.emplace(d.member, &d);
    std::vector<MemberDistance> distances;
    distances.reserve(entries.members.size());
    for (const Member &m : entries.members) {
        MemberDistance d;
        d.member = m.number;
        // A computation that fails leaves computed empty, so the two distances are not compared.
        const velocity::DistanceReading computed = velocity::pointDistance(m.loft, entries.race.point);
        if (computed.ok)
            d.computed = computed.metres;
        if (const auto found = published.find(m.number); found != published.end()) {
            d.published = found->second->metres;
            d.line = found->second->line;
        }
        // Suspect when the gap exceeds 1 % of the computed distance, tested as gap * 100 >
        // computed. E.g. with 200000 m computed, a published 202001 m is suspect and 202000 m is
        // not.
        if (d.computed && d.published && *d.computed > 0) {
            const std::int64_t gap = *d.published > *d.computed ? *d.published - *d.computed
                                                                : *d.computed - *d.published;
            d.suspect = gap * 100 > *d.computed;
        }
        distances.push_back(d);
    }
    return distances;
}

std::int64_t distanceGapTenthsOfPercent(const MemberDistance &distance)
{
    // Returns 0 when either distance is missing or the computed one is not positive.
    if (!distance.computed || !distance.published || *distance.computed <= 0)
        return 0;
    const std::int64_t c = *distance.computed;
    const std::int64_t gap = *distance.published > c ? *distance.published - c : c - *distance.published;
    // The gap in tenths of a percent, rounded half up by adding half of c. E.g. a gap of 2001 on
    // 200000 gives (2001000 + 100000) / 200000 = 10, which the warning shows as 1,0 %.
    return (gap * 1000 + c / 2) / c;
}

std::string distanceWarningText(const MemberDistance &distance)
{
    const std::int64_t tenths = distanceGapTenthsOfPercent(distance);
    return "L’amateur " + std::to_string(distance.member) + " : la distance publiée ("
        + std::to_string(distance.published.value_or(0)) + " m) s’écarte de " + std::to_string(tenths / 10)
        + ',' + std::to_string(tenths % 10) + " % de la distance calculée ("
        + std::to_string(distance.computed.value_or(0)) + " m).";
}

std::vector<std::string> distanceWarnings(const RaceEntries &entries)
{
    std::vector<MemberDistance> suspect;
    for (const MemberDistance &d : memberDistances(entries)) {
        if (d.suspect)
            suspect.push_back(d);
    }
    // Warnings are ordered by member number, whatever the order of the members.
    std::sort(suspect.begin(), suspect.end(),
              [](const MemberDistance &a, const MemberDistance &b) { return a.member < b.member; });
    std::vector<std::string> warnings;
    for (const MemberDistance &d : suspect)
        warnings.push_back("Attention : " + distanceWarningText(d));
    return warnings;
}

} // namespace race
