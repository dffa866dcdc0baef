// Fuzz target: the CSV reader of the exchange and the import plan.
//
// The input is taken as a CSV file to import. Reading it must give either a
// French reason or points each read or refused with a reason and a line
// number. The plan of those points against an empty list, once applied, must
// give list lines that the release-point file holds exactly; planning the same
// points again against that list must find every accepted point identical;
// and the list exported as CSV and read back must plan as identical too.

#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "releasepoint.h"
#include "lieux.h"

#include "fuzzsupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkPlan(const QList<exchange::SourcePoint> &points, bool cut)
{
    const exchange::Plan plan = exchange::makePlan(points, {}, cut);
    check(plan.entries.size() == points.size());
    check(plan.changed == 0 && plan.same == 0);
    const QList<ReleasePoint> lines = exchange::applyPlan(plan, {});
    check(lines.size() == plan.added);
    // The file holds every accepted line exactly.
    check(fuzzsupport::storedExactly(lines));
    check(exchange::inexactPoints(lines).isEmpty());

    const exchange::Plan again = exchange::makePlan(points, lines, cut);
    check(again.added == 0 && again.changed == 0 && again.same == plan.added);

    const exchange::SourceFile back = exchange::readCsv(exchange::csvContent(lines));
    check(back.ok);
    const exchange::Plan round = exchange::makePlan(back.points, lines, false);
    check(round.same == lines.size() && round.refused == 0 && round.added == 0 && round.changed == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const exchange::SourceFile file = exchange::readCsv(bytes);
    if (!file.ok) {
        check(!file.error.isEmpty());
        return 0;
    }
    int previous = 0;
    for (const exchange::SourcePoint &p : file.points) {
        check(p.line > previous);
        previous = p.line;
        check(p.ok != !p.error.isEmpty() || (p.ok && p.error.isEmpty()));
        if (!p.ok)
            check(!p.error.isEmpty());
    }
    checkPlan(file.points, false);
    checkPlan(file.points, true);
    return 0;
}
