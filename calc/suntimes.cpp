// Sunset and sunrise from a compact solar ephemeris, and from them the
// closing time (sunset + 30 min) and the next morning's opening time
// (sunrise - 30 min), in Universal Time + 2 h.
#include "calculation.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace calculation {

namespace {

// The ephemeris is the short one of the almanac-style sunrise and sunset
// recipes (mean longitude and mean anomaly advancing linearly from the
// J2000.0 epoch, a one-term equation of centre, a fixed obliquity), with the
// sidereal angle from the same epoch. Angles are in radians, times in days
// and Julian years unless stated otherwise. The coefficients are those of the
// program's first release, kept to the digit so that every time it ever
// showed is shown again.
const double kPi = 4 * std::atan(1.0);
const double kRad = kPi / 180; // radians per degree
// Sine of the sun's altitude when its upper limb touches the horizon:
// sin(-0.877°), a little below the usual -0.833° of refraction (about 34')
// and the sun's half-diameter (about 16'); dimensionless.
constexpr double kS0 = -0.0153;
constexpr double kEpsilon = 0.4091;      // obliquity of the ecliptic, radians (23.44°)
constexpr double kYear = 365.25;         // days per Julian year
constexpr double kMonthFactor = 30.6001; // days per month in the Julian-day count (Meeus' 30.6001)
constexpr double kDayOffset = 1720995;   // Julian-day count offset, days (with the Gregorian B term)
constexpr double kEpoch = 2451545;       // day count of 1 January 2000 at noon (J2000.0), days
constexpr double kL0 = 4.895;            // sun's mean longitude at the epoch, radians (280.46°)
constexpr double kLr = 6.28332;          // mean longitude gained per Julian year, radians; also the
                                         // sidereal angle gained per year beyond whole days
constexpr double kC1 = 0.0334;           // amplitude of the equation of centre, radians (1.915°)
constexpr double kG0 = 6.24;             // sun's mean anomaly at the epoch, radians (357.5°)
constexpr double kGr = 6.28301;          // mean anomaly gained per Julian year, radians
constexpr double kTheta0 = 1.7534;       // sidereal angle at 0 h UT at the epoch, radians (100.46°)
constexpr double kSolarRate = 0.9972696; // solar hours per sidereal hour (1 / 1.0027379)
constexpr double kQuadrantLimit = 0.044; // radians: right ascension within this of the longitude
                                         // means atan already gave the right quadrant

enum class Kind { Closing, Opening };

struct EventTime {
    SunEvent event = SunEvent::Found;
    std::int32_t seconds = 0;
    std::string text;
};

// Quotient of two whole numbers, truncated.
double wholeQuotient(double a, double b)
{
    return std::trunc(a / b);
}

// hh without leading zeros, "h", two-digit minutes, "'", two-digit seconds, '"'.
std::string timeText(double hh, double mn, double sc)
{
    std::string text = std::to_string(static_cast<long long>(hh));
    text += 'h';
    text += twoDigits(static_cast<int>(100 + mn));
    text += '\'';
    text += twoDigits(static_cast<int>(100 + sc));
    text += '"';
    return text;
}

EventTime sunEvent(Kind kind, double Y, double M, double D, double latd, double latm, double lats,
                   double lond, double lonm, double lons)
{
    EventTime out;

    if (M <= 2) {
        Y = Y - 1;
        M = M + 12;
    }
    const double A = wholeQuotient(Y, 100);
    const double B = (2 - A) + wholeQuotient(A, 4);
    const double J = std::floor(kYear * Y) + std::floor(kMonthFactor * (M + 1)) + D + B + kDayOffset;
    const double T = (J - kEpoch) / kYear;

    const double lambda = (kL0 + kLr * T) + kC1 * std::sin(kG0 + kGr * T);
    const double lambdaN = lambda - std::floor(lambda / (2 * kPi)) * 2 * kPi;
    const double lambdaP = lambdaN < 0 ? lambdaN + 2 * kPi : lambdaN;
    const double alpha0 = std::atan((std::cos(kEpsilon) * std::sin(lambdaN)) / std::cos(lambdaN));
    const double alphaP = alpha0 < 0 ? alpha0 + 2 * kPi : alpha0;
    const double q = std::fabs(lambdaP - alphaP) > kQuadrantLimit ? kPi : 0;
    const double alpha = alpha0 + q;

    const double sDelta = std::sin(kEpsilon) * std::sin(lambdaN);
    const double cDelta = std::sqrt(1 - sDelta * sDelta);
    const double delta = std::atan(sDelta / cDelta);

    const double phi = (latd + latm / 60 + lats / 3600) * kRad;
    const double numerator = kS0 - std::sin(phi) * std::sin(delta);
    const double denominator = std::cos(phi) * std::cos(delta);
    const double cH = numerator / denominator;
    // At or beyond |cH| = 1 the sun stays on one side of the horizon all day;
    // at a pole the denominator vanishes and the numerator's sign decides.
    if (std::isnan(cH)) {
        out.event = std::isnan(numerator) || numerator >= 0 ? SunEvent::NeverRises : SunEvent::NeverSets;
        return out;
    }
    if (cH <= -1) {
        out.event = SunEvent::NeverSets;
        return out;
    }
    if (cH >= 1) {
        out.event = SunEvent::NeverRises;
        return out;
    }
    const double sH = std::sqrt(1 - cH * cH);
    const double H = std::atan(-cH / sH) + kPi / 2;

    const double theta = kTheta0 + (kLr * ((J - 0.5) - kEpoch)) / kYear;
    const double x = kind == Kind::Opening ? (alpha - H) - theta : (alpha + H) - theta;
    const double reduced = x - std::floor(x / (2 * kPi)) * kPi * 2;

    const double lambdaG = (lond + lonm / 60 + lons / 3600) * kRad;
    const double t = (reduced - lambdaG) * kSolarRate;
    const double h = (t * 12) / kPi;

    double hh = std::floor(h);
    double mn = std::floor((h - hh) * 60);
    const double sc = std::floor(((h - hh) - mn / 60) * 3600);
    if (kind == Kind::Closing) {
        mn = mn + 30;
        hh = hh + 2;
        if (mn > 59) {
            mn = mn - 60;
            hh = hh + 1;
        }
    } else {
        mn = mn - 30;
        hh = hh + 2;
        if (mn < 0) {
            mn = mn + 60;
            hh = hh - 1;
        }
    }

    // Only an absurd longitude (millions of degrees) or a non-finite one can
    // leave the range of a 32-bit time: no time is produced then.
    const double seconds = hh * 3600 + mn * 60 + sc;
    if (!(seconds >= std::numeric_limits<std::int32_t>::min()
          && seconds <= std::numeric_limits<std::int32_t>::max())) {
        out.event = SunEvent::NeverRises;
        return out;
    }
    out.seconds = static_cast<std::int32_t>(seconds);
    out.text = timeText(hh, mn, sc);
    return out;
}

} // namespace

SunTimes sunTimes(int year, int month, int day, double latd, double latm, double lats, double lond,
                  double lonm, double lons)
{
    SunTimes out;
    if (!isValidDate(year, month, day)) {
        // No date, no sun: both events are reported as not found.
        out.closingEvent = SunEvent::NeverRises;
        out.openingEvent = SunEvent::NeverRises;
        return out;
    }

    const EventTime closing = sunEvent(Kind::Closing, year, month, day, latd, latm, lats, lond, lonm, lons);

    int ny = year, nm = month, nd = day + 1;
    if (nd > daysInMonth(year, month)) {
        nd = 1;
        if (++nm > 12) {
            nm = 1;
            ++ny;
        }
    }
    out.lendemain = twoDigits(nd) + '/' + twoDigits(nm) + '/' + twoDigits(ny);

    const EventTime opening = sunEvent(Kind::Opening, ny, nm, nd, latd, latm, lats, lond, lonm, lons);

    out.fermeture = closing.seconds;
    out.txtfermeture = closing.text;
    out.closingEvent = closing.event;
    out.ouverture = opening.seconds;
    out.txtouverture = opening.text;
    out.openingEvent = opening.event;
    return out;
}

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month);
}

} // namespace calculation
