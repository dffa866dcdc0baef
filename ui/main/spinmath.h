// Date and angle arithmetic behind the main window's spinners. No widgets:
// everything here is a pure function of its arguments.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace spinmath {

// ---- dates ---------------------------------------------------------------------
// Dates travel as "dd/mm/yy"; a two-digit year stands for 1930 to 2029, so
// those are the only dates the window can show.
QDate earliestDate();                  // 01/01/1930
QDate latestDate();                    // 31/12/2029
bool dateInRange(QDate date);

// "dd/mm/yy" (blanks around it ignored) as a date; an invalid QDate when the
// text is not such a date.
QDate readShortDate(QStringView text);
// The date as "dd/mm/yy".
QString shortDateText(QDate date);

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

// "hh:mm:ss" (degrees, minutes, seconds) as an angle; 0 when unreadable.
Hundredths readBaseAngle(QStringView text);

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
