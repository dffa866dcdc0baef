// The figures of the distance sheet and of the calendar (see sheets.h).
#include "sheets.h"

#include <algorithm>

namespace sheetrows {

// The official distance and the cap de vol of one release point, both taken from the same loft and
// coordinates, so the sheet's two columns always describe the same point.
DistanceFigures distanceFigures(const raceday::Loft &loft, double lat, double est, double ouest)
{
    DistanceFigures f;
    f.distance = raceday::officialDistance(loft, lat, est, ouest);
    f.capTenths = geo::capDeVol(loft, lat, est, ouest);
    return f;
}

std::string capText(std::optional<int> capTenths)
{
    if (!capTenths)
        return std::string();
    // Whole degrees, a comma, then the tenths digit: 568 tenths gives 56, a comma and '0' + 8,
    // "56,8".
    return std::to_string(*capTenths / 10) + ',' + char('0' + *capTenths % 10);
}

std::int64_t calendarLength(raceday::CivilDate first, raceday::CivilDate last)
{
    // The +1 counts both ends: the same date gives 1, and a `last` one day before `first` gives 0.
    return raceday::dayNumber(last) - raceday::dayNumber(first) + 1;
}

CalendarRow calendarRow(raceday::CivilDate date, const raceday::Loft &loft)
{
    CalendarRow row;
    row.date = date;

    // The Paris night comes first because loftTimes needs its jourparis.
    const raceday::ParisNight paris = raceday::parisNight(date);
    row.parisClosing = paris.txtfermeture;
    row.parisOpening = paris.txtouverture;
    row.deadTime = paris.txtDeadTime;
    row.parisFermeture = paris.fermeture;
    row.parisOuverture = paris.ouverture;

    const raceday::LoftTimes own = raceday::loftTimes(date, loft, paris.jourparis);
    const raceday::LoftTimeTexts texts = raceday::loftTimeTexts(date, own);
    row.loftClosing = texts.closing;
    row.loftOpening = texts.opening;
    // The loft's closing counts only when its sun event is Found; the opening's flag comes
    // ready-made from loftTimes.
    row.hasLoftClosing = own.closingEvent == calculation::SunEvent::Found;
    row.loftFermeture = own.fermeture;
    row.hasLoftOpening = own.hasOpening;
    row.loftOuverture = own.ouverture;
    return row;
}

std::vector<CalendarRow> calendarRows(raceday::CivilDate first, raceday::CivilDate last,
                                      const raceday::Loft &loft)
{
    std::vector<CalendarRow> rows;
    if (!raceday::isValidDate(first) || !raceday::isValidDate(last))
        return rows;
    const std::int64_t days = calendarLength(first, last);
    // A range below one day means `last` precedes `first`; the upper bound caps a calendar at
    // kMaxCalendarDays rows.
    if (days < 1 || days > kMaxCalendarDays)
        return rows;
    rows.reserve(std::size_t(days));
    for (std::int64_t i = 0; i < days; ++i)
        rows.push_back(calendarRow(raceday::addDays(first, i), loft));
    return rows;
}

HourAxis calendarHourAxis(const std::vector<CalendarRow> &rows)
{
    if (rows.empty())
        return HourAxis{};
    // Low and high start from a time every row has, so a missing loft time never drags the bounds
    // to a zero.
    std::int64_t low = rows.front().parisFermeture;
    std::int64_t high = low;
    const auto take = [&](std::int32_t seconds) {
        low = std::min<std::int64_t>(low, seconds);
        high = std::max<std::int64_t>(high, seconds);
    };
    for (const CalendarRow &row : rows) {
        take(row.parisFermeture);
        take(row.parisOuverture);
        // A loft time without an event holds 0 seconds and would stretch the axis down to
        // midnight, so it is taken only when present.
        if (row.hasLoftClosing)
            take(row.loftFermeture);
        if (row.hasLoftOpening)
            take(row.loftOuverture);
    }
    // Whole hours around them: floor and ceiling, in seconds without rounding.
    const auto floorHours = [](std::int64_t s) { return s >= 0 ? s / 3600 : -((-s + 3599) / 3600); };
    HourAxis axis;
    // floorHours rounds toward minus infinity even for negative seconds: -1 s gives hour -1, not
    // 0.
    axis.low = int(floorHours(low));
    // The ceiling is -floor(-high): 90000 s gives 25 and 90001 s gives 26. The max keeps the axis
    // at least one hour tall when every time falls on the same whole hour.
    axis.high = std::max(int(-floorHours(-high)), axis.low + 1);
    // A span over 12 hours gets a tick every 2 hours, so 4 h to 26 h (22 hours) steps by 2.
    axis.step = axis.high - axis.low > 12 ? 2 : 1;
    return axis;
}

} // namespace sheetrows
