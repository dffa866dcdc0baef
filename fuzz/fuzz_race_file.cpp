// Fuzz target: the race file's reader and the race's arithmetic.
//
// The input is taken as a race file. Reading it must give either a race or
// refusals, each with a French message and in the order of their lines. A
// race read must give a result or refusals; a result must hold, on every
// line, constat - release - neutralised = flight, places that never go
// down, and prizes given exactly to the places up to P. Written back as a
// race file, the race must read again and give the same sheet.

#include "racefile.h"

#include "fuzzsupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkRefusals(const std::vector<race::Refusal> &refusals)
{
    int previous = 0;
    for (const race::Refusal &r : refusals) {
        check(!r.message.empty());
        check(r.line >= previous);
        previous = r.line;
    }
}

void checkRanking(const race::Ranking &ranking, race::Tenths release)
{
    int previousPlace = 0;
    std::int64_t previousVelocity = 0;
    for (std::size_t i = 0; i < ranking.lines.size(); ++i) {
        const race::RankedLine &l = ranking.lines[i];
        check(l.flight > 0);
        check(l.neutralised >= 0);
        check(l.constat - release - l.neutralised == l.flight);
        check(l.velocity >= 0);
        if (i > 0) {
            check(l.velocity <= previousVelocity);
            check(l.place >= previousPlace);
            check(l.place == (l.velocity == previousVelocity ? previousPlace : int(i) + 1));
        } else {
            check(l.place == 1);
        }
        check(l.prized == (l.place <= ranking.prizes));
        check(l.designation >= 1 && l.designation <= l.memberBasketed);
        previousPlace = l.place;
        previousVelocity = l.velocity;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const racefile::RaceFileReading reading = racefile::readRaceFile(bytes);
    check(reading.ok == reading.refusals.empty());
    checkRefusals(reading.refusals);
    if (!reading.ok)
        return 0;

    const race::RaceResult result = race::computeResult(reading.entries);
    check(result.ok == result.refusals.empty());
    checkRefusals(result.refusals);
    if (result.ok) {
        const race::Tenths release = reading.entries.race.release * race::kTenthsPerSecond;
        checkRanking(result.all, release);
        checkRanking(result.firsts, release);
        check(result.all.lines.size() <= reading.entries.basketed.size());
    }

    const racefile::RaceFileReading again = racefile::readRaceFile(racefile::raceFileText(reading.entries));
    check(again.ok);
    const race::RaceResult second = race::computeResult(again.entries);
    check(second.ok == result.ok);
    check(second.all.lines.size() == result.all.lines.size());
    for (std::size_t i = 0; i < result.all.lines.size(); ++i) {
        check(second.all.lines[i].ring == result.all.lines[i].ring);
        check(second.all.lines[i].place == result.all.lines[i].place);
        check(second.all.lines[i].velocity == result.all.lines[i].velocity);
        check(second.all.lines[i].constat == result.all.lines[i].constat);
    }
    return 0;
}
