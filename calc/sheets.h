// The figures of the two sheets, as pure data: the distance sheet (every
// release point with its official distance and cap de vol) and the calendar
// of closing and opening times (one row per day, with the texts the main
// window writes for that date).
//
// Plain C++: no Qt.
#pragma once

#include "bearing.h"
#include "racetimes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheetrows {

// ---- distance sheet -------------------------------------------------------------
struct DistanceFigures {
    double distance = 0;          // whole metres, the main window's figure
    std::optional<int> capTenths; // cap de vol in tenths of a degree (none at the loft itself)
};
DistanceFigures distanceFigures(const raceday::Loft &loft, double lat, double est, double ouest);

// The cap de vol as the sheets write it: degrees with one decimal after a
// comma, "56,8"; empty when there is none.
std::string capText(std::optional<int> capTenths);

// ---- calendar ---------------------------------------------------------------------
// The longest range of the calendar, in days (a leap year).
inline constexpr int kMaxCalendarDays = 366;

// The number of days from `first` to `last`, both included (0 or less when
// `last` comes before `first`).
std::int64_t calendarLength(raceday::CivilDate first, raceday::CivilDate last);

struct CalendarRow {
    raceday::CivilDate date;
    // The texts, exactly as the main window writes them for the date:
    std::string parisClosing; // FERMETURE à PARIS, "22h09'42\""
    std::string parisOpening; // OUVERTURE à PARIS of the next day, "5h45'51\""
    std::string deadTime;     // "07h36'09''"
    std::string loftClosing;  // personalised FERMETURE, or the French text when the loft has no sunset
    std::string loftOpening;  // personalised OUVERTURE "5h45'51''", or the French text
    // The clock times behind them, seconds since midnight UT + 2 h (for the chart):
    std::int32_t parisFermeture = 0;
    std::int32_t parisOuverture = 0;
    bool hasLoftClosing = false;
    std::int32_t loftFermeture = 0;
    bool hasLoftOpening = false;
    std::int32_t loftOuverture = 0;
};

// One day's row, for a valid date.
CalendarRow calendarRow(raceday::CivilDate date, const raceday::Loft &loft);
// The rows from `first` to `last`, both included; empty when the range is
// empty, longer than kMaxCalendarDays, or holds an invalid date.
std::vector<CalendarRow> calendarRows(raceday::CivilDate first, raceday::CivilDate last,
                                      const raceday::Loft &loft);

// The hours of the calendar chart's vertical axis: whole hours from `low` to
// `high` that hold every time the chart draws (both Paris times, the loft's
// closing where it has one and its opening where it has one), with a tick
// every `step` hours (1, or 2 past 12 hours). A far-north loft's closing
// after midnight (UT + 2 h) lies above 24 h. No row: 0 to 24.
struct HourAxis {
    int low = 0;
    int high = 24;
    int step = 2;
};
HourAxis calendarHourAxis(const std::vector<CalendarRow> &rows);

} // namespace sheetrows
