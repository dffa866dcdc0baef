// DDMMSS coordinates and the Andoyer distance on the WGS-84 ellipsoid.
#include "calculation.h"

#include <charconv>
#include <cmath>
#include <string>

namespace calculation {

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

} // namespace

double readDmsText(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return 0;

    // Either a comma or a point may separate the fraction of a second.
    std::string digits(text);
    for (char &ch : digits) {
        if (ch == ',')
            ch = '.';
    }
    double value = 0;
    const char *first = digits.data();
    const char *last = first + digits.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(value) || value == 0)
        return 0; // also turns "-0" into a plain 0
    return value;
}

double dmsToDegrees(double dms)
{
    const double x = dms;
    const double frac = x - intPart(x);                     // fraction of a second
    const double dd = fixPart(x * 0.0001);                  // degrees
    const double mm = fixPart((x - dd * 10000) * 0.01);     // minutes
    const double ss = fixPart((x - dd * 10000) - mm * 100); // whole seconds
    const double sec = (mm * 60 + ss) + frac;
    return dd + sec / 3600;
}

namespace {

// WGS-84 ellipsoid, as the program has always used it: the equatorial
// radius exactly, the polar radius cut to whole metres (6356752, not
// 6356752.314), so the flattening is computed from the two.
const double kPi = 4 * std::atan(1.0);
constexpr double kA = 6378137;        // equatorial radius, metres
constexpr double kB = 6356752;        // polar radius, metres
constexpr double kF = (kA - kB) / kA; // flattening, dimensionless
const double kK = kPi / 360;          // half of a sum of degrees, in radians
// The official race distance: the ellipsoidal distance times 0.999997
// (dimensionless; three metres shorter per thousand kilometres, a scale the
// program's official figures have always carried), then its whole metres,
// rounded up only from a fraction of 0.55: Int(s * 0.999997 + 0.45 m). Every
// distance the program publishes follows this rule, or figures would differ
// by a metre.
constexpr double kScale = 0.999997;
constexpr double kAddend = 0.45;

// Below this, 1 - S has lost most of its digits: C is taken from its own
// formula instead. Only positions a few hundred metres from each other's
// antipode get there.
constexpr double kNearAntipode = 1e-9;

double wholeMetres(double s)
{
    return std::floor(s * kScale + kAddend);
}

// Distance between antipodal positions: half the meridian, as the formula
// gives it from pole to pole (the spherical half circumference shortened by
// half the flattening).
double antipodalDistance()
{
    const double d = kPi * kA;
    return wholeMetres(d - kF * d * 0.5);
}

double sq(double x)
{
    return x * x;
}

} // namespace

double andoyerDistance(double latcol, double loncol, double latlieu, double lonlieu)
{
    if (!std::isfinite(latcol) || !std::isfinite(loncol) || !std::isfinite(latlieu)
        || !std::isfinite(lonlieu))
        return 0;
    // Sums of huge angles could overflow; a whole number of turns changes
    // none of the squared sines and cosines below.
    if (!std::isfinite(latcol + latlieu) || !std::isfinite(latcol - latlieu)
        || !std::isfinite(loncol - lonlieu)) {
        latcol = std::fmod(latcol, 360.0);
        loncol = std::fmod(loncol, 360.0);
        latlieu = std::fmod(latlieu, 360.0);
        lonlieu = std::fmod(lonlieu, 360.0);
    }

    const double F = kK * (latcol + latlieu);
    const double G = kK * (latcol - latlieu);
    const double L = kK * (loncol - lonlieu);

    const double sinF = std::sin(F), cosF = std::cos(F);
    const double sinG = std::sin(G), cosG = std::cos(G);
    const double sinL = std::sin(L), cosL = std::cos(L);

    const double S = sq(sinG) * sq(cosL) + sq(cosF) * sq(sinL);
    double C = 1 - S;
    const double r = std::sqrt(S);

    // Antipodal positions, exactly or through rounding: the formula has no
    // value there, and half the meridian through both is a shortest path.
    if (!(C > 0) || !(1 - r * r > 0))
        return antipodalDistance();

    double omega = 0;
    if (C > kNearAntipode) {
        omega = std::atan(r / std::sqrt(1 - r * r));
    } else {
        // Next to the antipode: C from its own formula, which keeps its digits.
        C = sq(cosG) * sq(cosL) + sq(sinF) * sq(sinL);
        if (!(C > 0))
            return antipodalDistance();
        omega = std::atan2(r, std::sqrt(C));
    }

    const double D = omega * kA * 2;
    if (D == 0)
        return 0;

    const double R = std::sin(omega) * std::cos(omega) / omega;
    const double H1 = (3 * R - 1) / (2 * C);
    const double H2 = (3 * R + 1) / (2 * S);
    const double t1 = kF * D * sq(sinF) * sq(cosG) * H1;
    const double t2 = -kF * D * sq(sinG) * sq(cosF) * H2;
    double s = (D + t1) + t2;
    // For positions a few hundred nanometres apart 1/S overflows; the
    // corrections are then far below a metre.
    if (!std::isfinite(s))
        s = D;
    return wholeMetres(s);
}

} // namespace calculation
