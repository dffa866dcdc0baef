// Date and angle arithmetic behind the main window's spinners. No widgets:
// everything here is a pure function of its arguments.
#pragma once

#include "racetimes.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace spinmath {

// ---- dates ---------------------------------------------------------------------
// Dates are held whole and shown as "dd/mm/yy". So that a two-digit year on
// screen always names one year, the spinners reach a window of one hundred
// years around the day of the load (datejour): from 1 January seventy years
// back to 31 December twenty-nine years ahead (1956 to 2055 for a load in 2026).
QDate earliestDate(QDate datejour);
QDate latestDate(QDate datejour);
bool dateInRange(QDate date, QDate datejour);

// The date as "dd/mm/yy".
QString shortDateText(QDate date);

// The calculation module's form of a date.
raceday::CivilDate civilDate(QDate date);

// The start positions of the date spinners (days, months, years), and the
// offsets their positions stand for.
constexpr int kDateStart[3] = {365, 12, 10};
struct DateOffsets {
    int days = 0, months = 0, years = 0;
};
DateOffsets dateOffsets(int dayPosition, int monthPosition, int yearPosition);

// The base date moved by calendar days, then calendar months, then calendar
// years. A day that does not exist in the month reached is replaced by the
// month's last day (31/01 plus one month is the end of February, 29/02 plus a
// common year is 28/02).
QDate offsetDate(QDate base, int days, int months, int years);

// ---- angles --------------------------------------------------------------------
// Angles are handled whole, in hundredths of a second of arc, so that seconds
// and minutes borrow from and carry into the degrees.
using Hundredths = std::int64_t;

constexpr Hundredths kHundredthsPerSecond = 100;
constexpr Hundredths kHundredthsPerMinute = 60 * kHundredthsPerSecond;
constexpr Hundredths kHundredthsPerDegree = 60 * kHundredthsPerMinute;

// The largest latitude (89:59:59,99) and longitude (99:59:59,99, the most two
// degree digits can show).
constexpr Hundredths kLatitudeMax = 90 * kHundredthsPerDegree - 1;
constexpr Hundredths kLongitudeMax = 100 * kHundredthsPerDegree - 1;

// An angle of a DDMMSS number (485000.37 -> 48:50:00,37), as a base of the spinners.
Hundredths angleOfDdmmss(double ddmmss);

// The start position of every coordinate spinner.
constexpr int kSpinnerStart = 1000;

// The angle that four spinner positions (degrees, minutes, seconds,
// hundredths) give from a base angle.
Hundredths spinnerAngle(Hundredths base, int degrees, int minutes, int seconds, int hundredths);

// Shown text "dd:mm:ss" + decimal separator + "cc" (11 characters for an
// angle within 0 to 99:59:59,99). Negative angles are not shown.
QString shownAngleText(Hundredths angle, const QString &decimalSeparator);

// Number text DDMMSS.cc from a shown text: characters 1-2, 4-5, 7-8, ".",
// and the hundredths, whatever the decimal separator.
QString angleNumberText(const QString &shown);

} // namespace spinmath
