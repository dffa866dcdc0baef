// Fuzz target: the GPX reader of the exchange and the import plan.
//
// The input is taken as a GPX file to import. Reading it must give either a
// French reason or points each read or refused with a reason. The accepted
// points, once applied to an empty list, must be held exactly by the
// release-point file, and the list exported as GPX and read back must plan
// as identical.

#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "releasepoint.h"
#include "lieux.h"

#include "fuzzsupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const exchange::SourceFile file = exchange::readGpx(bytes);
    if (!file.ok) {
        check(!file.error.isEmpty());
        return 0;
    }
    for (const exchange::SourcePoint &p : file.points)
        check(p.ok || !p.error.isEmpty());

    for (bool cut : {false, true}) {
        const exchange::Plan plan = exchange::makePlan(file.points, {}, cut);
        check(plan.entries.size() == file.points.size());
        const QList<ReleasePoint> lines = exchange::applyPlan(plan, {});
        check(lines.size() == plan.added);
        check(fuzzsupport::storedExactly(lines));
        check(exchange::inexactPoints(lines).isEmpty());

        QStringList skipped;
        const exchange::SourceFile back = exchange::readGpx(exchange::gpxContent(lines, &skipped));
        check(back.ok && skipped.isEmpty());
        const exchange::Plan round = exchange::makePlan(back.points, lines, false);
        check(round.same == lines.size() && round.refused == 0 && round.added == 0 && round.changed == 0);
    }
    return 0;
}
