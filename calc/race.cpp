// A club race and its result sheet (see race.h).
#include "race.h"

namespace race {

std::string refusalText(const Refusal &refusal) { return refusal.message; }
std::vector<Refusal> checkEntries(const RaceEntries &) { return {}; }
RaceResult computeResult(const RaceEntries &) { return {}; }
Tenths correctedArrival(const ClockRecord &, Tenths reading) { return reading; }
std::int64_t velocityUnits(std::int64_t, Tenths, int) { return 0; }
std::int64_t coefficientUnits(int, int) { return 0; }
int prizeCount(int, int, PrizeRounding) { return 0; }
std::string constatText(Tenths) { return {}; }
std::string durationText(Tenths) { return {}; }
std::string velocityText(std::int64_t, int) { return {}; }
std::string coefficientText(std::int64_t) { return {}; }
std::string designationText(const RankedLine &) { return {}; }
std::string roundingText(PrizeRounding) { return {}; }
std::optional<Tenths> readInstantTenths(const std::string &) { return {}; }
std::optional<Tenths> readClockTenths(const std::string &) { return {}; }

} // namespace race
