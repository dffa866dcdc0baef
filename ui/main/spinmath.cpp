#include "spinmath.h"

#include <QStringList>

namespace spinmath {

QDate earliestDate()
{
    return QDate(1930, 1, 1);
}

QDate latestDate()
{
    return QDate(2029, 12, 31);
}

bool dateInRange(QDate date)
{
    return date.isValid() && date >= earliestDate() && date <= latestDate();
}

QDate readShortDate(QStringView text)
{
    const QStringView t = text.trimmed();
    const QList<QStringView> parts = t.split(u'/');
    if (parts.size() != 3)
        return {};
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    const int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear || parts[2].size() != 2 || year < 0)
        return {};
    const int fullYear = year >= 30 ? 1900 + year : 2000 + year;
    return QDate(fullYear, month, day); // invalid for a day the month has not
}

QString shortDateText(QDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(((date.year() % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QDate offsetDate(QDate base, int days, int months, int years)
{
    return base.addDays(days).addMonths(months).addYears(years);
}

Hundredths readBaseAngle(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u':');
    if (parts.size() != 3)
        return 0;
    return parts[0].toLongLong() * kHundredthsPerDegree + parts[1].toLongLong() * kHundredthsPerMinute
        + parts[2].toLongLong() * kHundredthsPerSecond;
}

Hundredths spinnerAngle(Hundredths base, int degrees, int minutes, int seconds, int hundredths)
{
    return base + Hundredths(degrees - kSpinnerStart) * kHundredthsPerDegree
        + Hundredths(minutes - kSpinnerStart) * kHundredthsPerMinute
        + Hundredths(seconds - kSpinnerStart) * kHundredthsPerSecond
        + Hundredths(hundredths - kSpinnerStart);
}

QString shownAngleText(Hundredths angle, const QString &decimalSeparator)
{
    if (angle < 0)
        angle = 0;
    const auto two = [](Hundredths v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const Hundredths degrees = angle / kHundredthsPerDegree;
    const Hundredths minutes = angle % kHundredthsPerDegree / kHundredthsPerMinute;
    const Hundredths seconds = angle % kHundredthsPerMinute / kHundredthsPerSecond;
    const Hundredths cc = angle % kHundredthsPerSecond;
    return two(degrees) + u':' + two(minutes) + u':' + two(seconds) + decimalSeparator + two(cc);
}

QString angleNumberText(const QString &shown)
{
    return shown.mid(0, 2) + shown.mid(3, 2) + shown.mid(6, 2) + u'.' + shown.right(2);
}

} // namespace spinmath
