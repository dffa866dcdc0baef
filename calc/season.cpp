// The season's championships and records (see season.h).
#include "season.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace season {

// ---- the category ------------------------------------------------------------------------

namespace {

// A linear search of the table; a value not in it falls back to the first entry, vitesse.
const CategoryWords &wordsOf(Category category)
{
    for (const CategoryWords &words : kCategoryWords) {
        if (words.category == category)
            return words;
    }
    return kCategoryWords[0];
}

} // namespace

std::string_view categoryToken(Category category)
{
    return wordsOf(category).token;
}

std::string_view categoryName(Category category)
{
    return wordsOf(category).name;
}

std::optional<Category> categoryOfToken(std::string_view text)
{
    // Only spaces and tabs are trimmed, and only at the ends: " Petit-Demi-Fond\t" becomes
    // "petit-demi-fond", but the user name "petit demi-fond" matches no token. An empty or
    // all-blank text leaves lower empty, which no token equals.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (Category c : kCategories) {
        if (categoryToken(c) == lower)
            return c;
    }
    return std::nullopt;
}

std::string categoryTokenList()
{
    std::string list;
    for (std::size_t i = 0; i < std::size(kCategories); ++i) {
        if (i > 0)
            list += i + 1 == std::size(kCategories) ? " ou " : ", ";
        list += categoryToken(kCategories[i]);
    }
    return list;
}

Category categoryOfDistance(std::int64_t metres)
{
    Category band = Category::Vitesse;
    // Keeps the last band whose first metre is reached, so this relies on the table rising: 449999
    // gives petit-demi-fond, 450000 demi-fond; a negative distance stays vitesse.
    for (const CategoryWords &words : kCategoryWords) {
        if (metres >= words.from)
            band = words.category;
    }
    return band;
}

std::optional<Category> derivedCategory(const race::RaceEntries &entries)
{
    std::unordered_set<int> basketed;
    for (const race::Basketed &b : entries.basketed)
        basketed.insert(b.member);
    std::unordered_map<int, std::int64_t> published;
    for (const race::PublishedDistance &d : entries.distances)
        published.emplace(d.member, d.metres);
    std::optional<std::int64_t> smallest;
    for (const race::Member &m : entries.members) {
        // An empty basket list makes every member count.
        if (!basketed.empty() && !basketed.contains(m.number))
            continue;
        std::int64_t metres = 0;
        // A published distance wins over the computed one; a member with neither a published
        // distance nor a readable computed one is left out. Example: 260000 published for one
        // member and 455000 computed for another give smallest 260000, petit-demi-fond.
        if (const auto found = published.find(m.number); found != published.end()) {
            metres = found->second;
        } else {
            const velocity::DistanceReading official = velocity::pointDistance(m.loft, entries.race.point);
            if (!official.ok)
                continue;
            metres = official.metres;
        }
        if (!smallest || metres < *smallest)
            smallest = metres;
    }
    if (!smallest)
        return std::nullopt;
    return categoryOfDistance(*smallest);
}

// ---- the season ----------------------------------------------------------------------------

bool inSeason(velocity::Instant release, std::optional<Category> category, int year,
              std::optional<Category> wanted)
{
    if (velocity::dateOf(release).year != year)
        return false;
    // With no wanted category every race of the year counts; otherwise a race without a category
    // never matches.
    return !wanted || category == wanted;
}

std::vector<std::size_t> seasonOrder(std::span<const RankedRace> races)
{
    std::vector<std::size_t> order(races.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Release, then name, then index make a total order, so equal races keep the order of the span
    // whatever the sort does.
    std::sort(order.begin(), order.end(), [&races](std::size_t a, std::size_t b) {
        if (races[a].release != races[b].release)
            return races[a].release < races[b].release;
        if (races[a].name != races[b].name)
            return races[a].name < races[b].name;
        return a < b;
    });
    return order;
}

std::int64_t pointsUnits(int place, int prizes)
{
    if (prizes <= 0 || place < 1 || place > prizes)
        return 0;
    // Units of 1/10000 point: (2e + p) / (2p) rounds e / p half up. With 3 prizes, places 1, 2 and
    // 3 give 10000, 6667 and 3333; place 0 or past the prizes gives 0.
    const std::int64_t earned = std::int64_t(prizes - place + 1) * 10000;
    return (2 * earned + prizes) / (2 * std::int64_t(prizes));
}

namespace {

// What the season gathers for a member or a pigeon before ranking.
struct Gathered {
    int member = 0;
    std::string name;
    std::string ring;
    std::vector<RaceFigure> races; // in the season's order
};

// Each race's rank in the season's order.
std::vector<std::size_t> positions(std::span<const RankedRace> races)
{
    // at[r] is race r's rank in seasonOrder, the last tie-break when choosing counted races, so of
    // two equal figures the earlier race counts.
    const std::vector<std::size_t> order = seasonOrder(races);
    std::vector<std::size_t> at(races.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        at[order[i]] = i;
    return at;
}

// Marks the first `best` figures in the order `better` gives as counted.
template <typename Better>
void markCounted(std::vector<RaceFigure> &figures, std::size_t best, Better better)
{
    std::vector<std::size_t> order(figures.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return better(figures[a], figures[b]); });
    for (std::size_t i = 0; i < order.size() && i < best; ++i)
        figures[order[i]].counted = true;
}

// Sorts the standings by `before` (equal ones by `tie`), then gives places:
// equals by `same` share one, the next ones skipped.
template <typename Before, typename Same>
void givePlaces(std::vector<Standing> &lines, Before before, Same same)
{
    std::sort(lines.begin(), lines.end(), before);
    // A line equal to the one before takes its place, the next different one its own position: 1,
    // 1, 3. `same` must compare only keys that `before` sorts first, or equal lines would not sit
    // together.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].place = i > 0 && same(lines[i - 1], lines[i]) ? lines[i - 1].place : int(i + 1);
}

// The members in the order of their first appearance, with their gathered figures.
class MemberTable {
public:
    Gathered &at(int member)
    {
        // try_emplace stores the next list index only for a new member. The returned reference
        // holds until the next call that adds a member, since emplace_back may move the list.
        const auto [it, added] = m_index.try_emplace(member, m_list.size());
        if (added) {
            m_list.emplace_back();
            m_list.back().member = member;
        }
        return m_list[it->second];
    }
    std::vector<Gathered> &list() { return m_list; }

private:
    std::unordered_map<int, std::size_t> m_index;
    std::vector<Gathered> m_list;
};

std::size_t countOf(std::optional<int> best, std::size_t races)
{
    // No limit counts every race; a limit of 0 or below still counts one.
    if (!best)
        return races;
    return std::size_t(std::max(*best, 1));
}

} // namespace

std::vector<Standing> designatedChampionship(std::span<const RankedRace> races, std::optional<int> best)
{
    const std::vector<std::size_t> order = seasonOrder(races);
    const std::vector<std::size_t> at = positions(races);
    MemberTable table;
    for (std::size_t r : order) {
        for (const race::RankedLine &line : races[r].ranking.lines) {
            // Only prized lines of designated pigeons, designation 1 or 2, count.
            if (!line.prized || line.designation < 1 || line.designation > 2)
                continue;
            Gathered &g = table.at(line.member);
            g.name = line.memberName;
            // Races are visited one at a time in season order, so a member's lines of the current
            // race can only add to his last figure: several prized designated pigeons in one race
            // make one figure with their prizes counted, coefficients summed and the best place
            // kept.
            if (g.races.empty() || g.races.back().race != r) {
                g.races.push_back({r, 0, 0, 0, line.place, false});
            }
            RaceFigure &f = g.races.back();
            f.prizes += 1;
            f.coefficients += line.coefficient;
            f.place = std::min(f.place, line.place);
        }
    }
    const std::size_t k = countOf(best, races.size());
    std::vector<Standing> lines;
    for (Gathered &g : table.list()) {
        // The counted races are those with most prizes, then the smallest coefficient sum, then
        // the earliest.
        markCounted(g.races, k, [&at](const RaceFigure &a, const RaceFigure &b) {
            if (a.prizes != b.prizes)
                return a.prizes > b.prizes;
            if (a.coefficients != b.coefficients)
                return a.coefficients < b.coefficients;
            return at[a.race] < at[b.race];
        });
        Standing s;
        s.member = g.member;
        s.memberName = std::move(g.name);
        // Only counted figures make the totals; s.races keeps them all with their flags.
        for (const RaceFigure &f : g.races) {
            if (f.counted) {
                s.prizes += f.prizes;
                s.coefficients += f.coefficients;
            }
        }
        s.races = std::move(g.races);
        if (s.prizes > 0)
            lines.push_back(std::move(s));
    }
    // More prizes rank first, then the smaller coefficient sum; the member number orders full
    // ties, which share a place.
    givePlaces(
        lines,
        [](const Standing &a, const Standing &b) {
            if (a.prizes != b.prizes)
                return a.prizes > b.prizes;
            if (a.coefficients != b.coefficients)
                return a.coefficients < b.coefficients;
            return a.member < b.member;
        },
        [](const Standing &a, const Standing &b) {
            return a.prizes == b.prizes && a.coefficients == b.coefficients;
        });
    return lines;
}

std::vector<Standing> pointsChampionship(std::span<const RankedRace> races, std::optional<int> best)
{
    const std::vector<std::size_t> order = seasonOrder(races);
    const std::vector<std::size_t> at = positions(races);
    MemberTable table;
    for (std::size_t r : order) {
        const race::Ranking &ranking = races[r].ranking;
        for (const race::RankedLine &line : ranking.lines) {
            if (!line.prized)
                continue;
            Gathered &g = table.at(line.member);
            // The lines come best first: a member's first prized line is his best.
            if (!g.races.empty() && g.races.back().race == r)
                continue;
            g.name = line.memberName;
            // Each race gives a member one prize at most, with the points of his place among the
            // race's prizes.
            g.races.push_back(
                {r, 1, line.coefficient, pointsUnits(line.place, ranking.prizes), line.place, false});
        }
    }
    const std::size_t k = countOf(best, races.size());
    std::vector<Standing> lines;
    for (Gathered &g : table.list()) {
        // The counted races are those with most points, the earlier of two equal ones first.
        // Example, best = 2 and points 10000, 6667 and 3333: 16667 units and 2 prizes.
        markCounted(g.races, k, [&at](const RaceFigure &a, const RaceFigure &b) {
            if (a.points != b.points)
                return a.points > b.points;
            return at[a.race] < at[b.race];
        });
        Standing s;
        s.member = g.member;
        s.memberName = std::move(g.name);
        for (const RaceFigure &f : g.races) {
            if (f.counted) {
                s.prizes += 1;
                s.points += f.points;
            }
        }
        s.races = std::move(g.races);
        if (s.prizes > 0)
            lines.push_back(std::move(s));
    }
    // Points first, then counted prizes; the member number orders full ties, which share a place.
    givePlaces(
        lines,
        [](const Standing &a, const Standing &b) {
            if (a.points != b.points)
                return a.points > b.points;
            if (a.prizes != b.prizes)
                return a.prizes > b.prizes;
            return a.member < b.member;
        },
        [](const Standing &a, const Standing &b) { return a.points == b.points && a.prizes == b.prizes; });
    return lines;
}

std::vector<Standing> acePigeons(std::span<const RankedRace> races, std::optional<int> best)
{
    // Without a limit kDefaultAceBest races count; k never exceeds the number of races, so it is 0
    // only for an empty span.
    const std::size_t k = std::min(countOf(best ? best : std::optional<int>(kDefaultAceBest), races.size()),
                                   races.size());
    if (k == 0)
        return {};
    const std::vector<std::size_t> order = seasonOrder(races);
    const std::vector<std::size_t> at = positions(races);
    // A pigeon is its member and its ring.
    struct Key {
        int member;
        // A view into the ranking lines of `races`, which outlive the map inside this call.
        std::string_view ring;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const
        {
            // Mixes the ring's hash with the member number times an odd constant, so the member
            // changes the hash too.
            return std::hash<std::string_view>()(key.ring)
                ^ (std::size_t(key.member) * 0x9E3779B97F4A7C15ULL);
        }
    };
    std::unordered_map<Key, std::size_t, KeyHash> index;
    std::vector<Gathered> pigeons;
    for (std::size_t r : order) {
        for (const race::RankedLine &line : races[r].ranking.lines) {
            if (!line.prized)
                continue;
            // Each prized line adds one figure to its pigeon, the pigeon being its member and ring
            // together.
            const auto [it, added] = index.try_emplace(Key{line.member, line.ring}, pigeons.size());
            if (added) {
                pigeons.emplace_back();
                pigeons.back().member = line.member;
                pigeons.back().ring = line.ring;
            }
            Gathered &g = pigeons[it->second];
            g.name = line.memberName;
            g.races.push_back({r, 1, line.coefficient, 0, line.place, false});
        }
    }
    std::vector<Standing> lines;
    for (Gathered &g : pigeons) {
        // Only pigeons with at least k prized lines are ranked.
        if (g.races.size() < k)
            continue;
        // The k smallest coefficients count, the earlier race first among equals. Example, k = 3
        // and coefficients 12, 4, 30, 7: 4, 7 and 12 count, sum 23.
        markCounted(g.races, k, [&at](const RaceFigure &a, const RaceFigure &b) {
            if (a.coefficients != b.coefficients)
                return a.coefficients < b.coefficients;
            return at[a.race] < at[b.race];
        });
        Standing s;
        s.member = g.member;
        s.memberName = std::move(g.name);
        s.ring = std::move(g.ring);
        // prizes is every prized line of the pigeon, not only the counted ones.
        s.prizes = int(g.races.size());
        for (const RaceFigure &f : g.races) {
            if (f.counted)
                s.coefficients += f.coefficients;
        }
        s.races = std::move(g.races);
        lines.push_back(std::move(s));
    }
    // The smallest coefficient sum ranks first; pigeons with the same sum share a place whatever
    // their member and ring, which only order the lines.
    givePlaces(
        lines,
        [](const Standing &a, const Standing &b) {
            if (a.coefficients != b.coefficients)
                return a.coefficients < b.coefficients;
            if (a.member != b.member)
                return a.member < b.member;
            return a.ring < b.ring;
        },
        [](const Standing &a, const Standing &b) { return a.coefficients == b.coefficients; });
    return lines;
}

// ---- the records -------------------------------------------------------------------------

namespace {

// The record lines of one race whose basketed pigeons `wanted` takes.
template <typename Wanted>
void recordOf(const RankedRace &race, std::size_t r, Wanted wanted, std::vector<RecordLine> &out)
{
    // Lines are appended to out; only this race's new range is sorted and filled, so the lines of
    // earlier races keep their order.
    const std::size_t first = out.size();
    for (const race::Basketed &b : race.basketed) {
        if (wanted(b))
            out.push_back({r, b, 0, nullptr});
    }
    if (out.size() == first)
        return;
    // Within the race, by member number, then designation.
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(), [](const RecordLine &a, const RecordLine &b) {
        if (a.pigeon.member != b.pigeon.member)
            return a.pigeon.member < b.pigeon.member;
        return a.pigeon.designation < b.pigeon.designation;
    });
    for (auto line = out.begin() + std::ptrdiff_t(first); line != out.end(); ++line) {
        const int member = line->pigeon.member;
        // Counts all of the member's basketed pigeons in the race, not only the wanted ones.
        line->memberBasketed = int(
            std::count_if(race.basketed.begin(), race.basketed.end(),
                          [member](const race::Basketed &b) { return b.member == member; }));
        for (const race::RankedLine &ranked : race.ranking.lines) {
            // Matched by ring alone; the first ranking line with the ring is kept, nullptr when
            // none. The pointer points into race.ranking.lines and holds only while that vector
            // lives unchanged.
            if (ranked.ring == line->pigeon.ring) {
                line->ranked = &ranked;
                break;
            }
        }
    }
}

} // namespace

std::vector<RecordLine> pigeonRecord(std::span<const RankedRace> races, std::string_view ring)
{
    std::vector<RecordLine> out;
    for (std::size_t r : seasonOrder(races))
        recordOf(
            races[r], r, [ring](const race::Basketed &b) { return b.ring == ring; }, out);
    return out;
}

std::vector<RecordLine> memberRecord(std::span<const RankedRace> races, int member)
{
    std::vector<RecordLine> out;
    // Every basketed pigeon of the member, race by race in season order.
    for (std::size_t r : seasonOrder(races))
        recordOf(
            races[r], r, [member](const race::Basketed &b) { return b.member == member; }, out);
    return out;
}

} // namespace season
