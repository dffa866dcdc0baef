/*
 * Converts the positions of the date and coordinate spinners into dates and angles, and angles
 * into the text shown and the number text read back. Dates move from a base by the offsets of
 * three spinner positions from their starts. Angles add each position's offset, scaled to
 * hundredths of a second, to a base angle. The shown text is then cut back into DDMMSS.cc form.
 */
#include "spinmath.h"

namespace spinmath {

QDate earliestDate(QDate datejour)
{
    return QDate(datejour.year() - 70, 1, 1);
}

QDate latestDate(QDate datejour)
{
    return QDate(datejour.year() + 29, 12, 31);
}

bool dateInRange(QDate date, QDate datejour)
{
    return date.isValid() && date >= earliestDate(datejour) && date <= latestDate(datejour);
}

raceday::CivilDate civilDate(QDate date)
{
    return raceday::CivilDate{date.year(), date.month(), date.day()};
}

QString shortDateText(QDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(((date.year() % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

DateOffsets dateOffsets(int dayPosition, int monthPosition, int yearPosition)
{
    // A position counts from its start, so a day spinner at 367 gives +2 days and one at 364 gives
    // -1 day.
    return DateOffsets{dayPosition - kDateStart[0], monthPosition - kDateStart[1],
                       yearPosition - kDateStart[2]};
}

QDate offsetDate(QDate base, int days, int months, int years)
{
    // Days go first, so 31/01 plus one day and one month reaches 01/02 and then 01/03, not the end
    // of February plus one day.
    return base.addDays(days).addMonths(months).addYears(years);
}

Hundredths angleOfDdmmss(double ddmmss)
{
    return raceday::hundredthsOfDdmmss(ddmmss);
}

Hundredths spinnerAngle(Hundredths base, int degrees, int minutes, int seconds, int hundredths)
{
    // Offsets are summed whole, so they borrow across units: 48:50:00,00 with the seconds position
    // at 999 gives 48:49:59,00.
    return base + Hundredths(degrees - kSpinnerStart) * kHundredthsPerDegree
        + Hundredths(minutes - kSpinnerStart) * kHundredthsPerMinute
        + Hundredths(seconds - kSpinnerStart) * kHundredthsPerSecond + Hundredths(hundredths - kSpinnerStart);
}

QString shownAngleText(Hundredths angle, const QString &decimalSeparator)
{
    // Clamped so the text never carries a minus sign.
    if (angle < 0)
        angle = 0;
    const auto two = [](Hundredths v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const Hundredths degrees = angle / kHundredthsPerDegree;
    // For 17580037 (48:50:00,37): 17580037 / 360000 gives 48 degrees, the rest 300037 / 6000 gives
    // 50 minutes, 37 / 100 gives 0 seconds, and 37 is left as hundredths.
    const Hundredths minutes = angle % kHundredthsPerDegree / kHundredthsPerMinute;
    const Hundredths seconds = angle % kHundredthsPerMinute / kHundredthsPerSecond;
    const Hundredths cc = angle % kHundredthsPerSecond;
    return two(degrees) + u':' + two(minutes) + u':' + two(seconds) + decimalSeparator + two(cc);
}

QString angleNumberText(const QString &shown)
{
    // Offsets 0, 3 and 6 skip the colons, and right(2) takes the hundredths whatever the
    // separator's length: "48:50:00,37" gives "485000.37".
    return shown.mid(0, 2) + shown.mid(3, 2) + shown.mid(6, 2) + u'.' + shown.right(2);
}

} // namespace spinmath
