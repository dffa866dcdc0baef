// The season of a club: its championships and each pigeon's and member's
// record, added up from the rankings of its races (race::computeResult), so
// that the window and the command line crown the same champions.
//
// The season of year Y is the club's races released in Y; with a category,
// only the races of that category. Every figure comes from each race's own
// ranking of every pigeon that arrived (race::RaceResult::all): the place,
// ties shared; the race's basketed count; its prizes P; the coefficients in
// ten-thousandths; prized or not. A member's designated pigeons in a race
// are those of designation 1 and 2.
//
// Championship of the designated: for a member and a race, n = how many of
// his designated pigeons are prized, s = the sum of their coefficients. His
// K counted races are his best: most prizes, then smallest s, then the
// earliest release, then the race's name. Members rank by counted prizes
// (most first), then counted coefficients (smallest first).
//
// Championship on points: for a member and a race, his best-placed prized
// pigeon (any designation) earns (P - place + 1) * 100 / P points, rounded
// to the hundredth, a half up. His K counted races are his best-scoring,
// then the earliest, then by name. Members rank by counted points (most
// first), then by the counted races with a prized pigeon (most first).
//
// Ace pigeons: a pigeon (a ring with its member) with at least K prizes in
// the season ranks on the sum of its K smallest coefficients, smallest first;
// K is kDefaultAceBest unless asked, never more than the season's races.
//
// In every ranking, equals share a place and the next places are skipped;
// within a tie, by member number (then ring, as text, for the pigeons).
// K ("best") is every race of the season unless a smaller number is given.
//
// Units: instants in whole seconds of the program's clock (velocity.h);
// coefficients in ten-thousandths; points in hundredths; distances in
// whole metres.
//
// Plain C++: no Qt.
#pragma once

#include "race.h"
#include "racecategory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace season {

// How many prizes of an ace pigeon count when no number is given.
constexpr int kDefaultAceBest = 3;

// The category of a race as entered: from the smallest distance used for a
// basketed pigeon (the member's published distance, else the official one);
// when no pigeon is basketed, over every member of the race. Members whose
// distance cannot be computed are left out; nothing when no distance is left.
std::optional<Category> derivedCategory(const race::RaceEntries &entries);

// One race of the club's record and its ranking.
struct RankedRace {
    std::string name;
    velocity::Instant release = 0; // whole seconds
    std::optional<Category> category;
    int decimals = 3;      // of its velocities
    race::Ranking ranking; // RaceResult::all: every pigeon that arrived, best first
    // Every basketed pigeon, for the records (pigeonRecord, memberRecord);
    // the championships do not need it.
    std::vector<race::Basketed> basketed;
};

// A race of year `year` and, when one is given, of category `wanted`.
bool inSeason(velocity::Instant release, std::optional<Category> category, int year,
              std::optional<Category> wanted);

// The races in the season's order: earliest release first, then name (bytes).
std::vector<std::size_t> seasonOrder(std::span<const RankedRace> races);

// (P - place + 1) * 100 / P in hundredths, a half up; 0 for a place beyond P.
std::int64_t pointsUnits(int place, int prizes);

// What one race gives a member (or a pigeon) in a championship.
struct RaceFigure {
    std::size_t race = 0; // index in the races given
    int prizes = 0;       // designated: n (1 or 2); points and aces: 1
    std::int64_t coefficients =
        0;                   // ten-thousandths: designated: s; points and aces: the pigeon's coefficient
    std::int64_t points = 0; // hundredths (points only)
    int place = 0;           // points and aces: the pigeon's place; designated: the better one
    bool counted = false;    // among the K counted
};

// One line of a championship.
struct Standing {
    int place = 0;
    int member = 0;
    std::string memberName; // as the latest of the races below gives it
    std::string ring;       // aces only
    // Designated: the counted prizes. Points: the counted races with a prized
    // pigeon. Aces: every prize of the pigeon in the season.
    int prizes = 0;
    std::int64_t coefficients = 0; // ten-thousandths: the counted sum (designated, aces)
    std::int64_t points = 0;       // hundredths: the counted sum (points)
    // Every race with a prize, in the season's order, the counted marked: a
    // window shows them beside the line.
    std::vector<RaceFigure> races;
};

// `best`: K, from 1; nothing for every race (aces: kDefaultAceBest).
std::vector<Standing> designatedChampionship(std::span<const RankedRace> races, std::optional<int> best);
std::vector<Standing> pointsChampionship(std::span<const RankedRace> races, std::optional<int> best);
std::vector<Standing> acePigeons(std::span<const RankedRace> races, std::optional<int> best);

// One basketed pigeon of a record, in a race.
struct RecordLine {
    std::size_t race = 0; // index in the races given
    race::Basketed pigeon;
    int memberBasketed = 0;                   // the member's basketed count in that race ("d/n")
    const race::RankedLine *ranked = nullptr; // into that race's ranking; null: basketed, not ranked
};
// Every race of a ring (of any member), in the season's order, then by member.
std::vector<RecordLine> pigeonRecord(std::span<const RankedRace> races, std::string_view ring);
// Every pigeon of a member, race by race in the season's order, by designation.
std::vector<RecordLine> memberRecord(std::span<const RankedRace> races, int member);

} // namespace season
