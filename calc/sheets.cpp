// The figures of the distance sheet and of the calendar (see sheets.h).
#include "sheets.h"

DistanceFigures distanceFigures(const Loft &loft, double lat, double est, double ouest)
{
    DistanceFigures f;
    f.distance = officialDistance(loft, lat, est, ouest);
    f.capTenths = capDeVol(loft, lat, est, ouest);
    return f;
}

std::string capText(std::optional<int> capTenths)
{
    if (!capTenths)
        return std::string();
    return std::to_string(*capTenths / 10) + ',' + char('0' + *capTenths % 10);
}

std::int64_t calendarLength(CivilDate first, CivilDate last)
{
    return dayNumber(last) - dayNumber(first) + 1;
}

CalendarRow calendarRow(CivilDate date, const Loft &loft)
{
    CalendarRow row;
    row.date = date;

    const ParisNight paris = parisNight(date);
    row.parisClosing = paris.txtfermeture;
    row.parisOpening = paris.txtouverture;
    row.deadTime = paris.txtDeadTime;
    row.parisFermeture = paris.fermeture;
    row.parisOuverture = paris.ouverture;

    const LoftTimes own = loftTimes(date, loft, paris.jourparis);
    if (own.closingEvent != SunEvent::Found) {
        // No sunset at the loft: neither a closing time nor the opening that follows from it.
        const std::string why = noSunText(true, own.closingEvent, shortDateText(date));
        row.loftClosing = why;
        row.loftOpening = why;
        return row;
    }
    row.hasLoftClosing = true;
    row.loftFermeture = own.fermeture;
    row.loftClosing = own.txtfermeture;

    // The main window names the loft's missing sunrise of the next morning
    // rather than deriving an opening from the closing.
    const SunPlace p = sunPlaceOf(loft);
    const SunTimes sun = sunTimes(date.year, date.month, date.day, p.latd, p.latm, p.lats, p.lond, p.lonm, p.lons);
    if (sun.openingEvent != SunEvent::Found) {
        row.loftOpening = noSunText(false, sun.openingEvent, shortDateText(addDays(date, 1)));
        return row;
    }
    row.hasLoftOpening = own.hasOpening;
    row.loftOuverture = own.ouverture;
    row.loftOpening = own.txtouverture;
    return row;
}

std::vector<CalendarRow> calendarRows(CivilDate first, CivilDate last, const Loft &loft)
{
    std::vector<CalendarRow> rows;
    if (!isValidDate(first) || !isValidDate(last))
        return rows;
    const std::int64_t days = calendarLength(first, last);
    if (days < 1 || days > kMaxCalendarDays)
        return rows;
    rows.reserve(std::size_t(days));
    for (std::int64_t i = 0; i < days; ++i)
        rows.push_back(calendarRow(addDays(first, i), loft));
    return rows;
}
