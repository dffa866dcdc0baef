// Whole-number arithmetic of the main window: Int, Fix, and the \ and mod
// operators, which round both operands to whole numbers (an exact half to the
// even neighbour) before dividing.
#include "calculation.h"

#include <cmath>
#include <cstdint>

namespace calculation {

namespace {

// Whole doubles below this magnitude convert to std::int64_t without overflow.
constexpr double kInt64Safe = 4611686018427387904.0; // 2^62

bool fitsInt64(double x)
{
    return std::fabs(x) < kInt64Safe;
}

} // namespace

double intPart(double x)
{
    return std::floor(x);
}

double fixPart(double x)
{
    return std::trunc(x);
}

double roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    // x - trunc(x) is exact for every double, so the half test is exact too.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x * 0.5);
    return std::round(x);
}

double wholeDiv(double a, double b)
{
    const double ra = roundHalfEven(a);
    const double rb = roundHalfEven(b);
    if (rb == 0 || !std::isfinite(ra) || !std::isfinite(rb))
        return 0;
    if (fitsInt64(ra) && fitsInt64(rb))
        return static_cast<double>(static_cast<std::int64_t>(ra) / static_cast<std::int64_t>(rb));
    // Beyond 2^62 the quotient is whole up to the precision of a double.
    const double q = std::trunc(ra / rb);
    return q == 0 ? 0.0 : q; // no negative zero
}

double wholeMod(double a, double b)
{
    const double ra = roundHalfEven(a);
    const double rb = roundHalfEven(b);
    if (rb == 0 || !std::isfinite(ra) || !std::isfinite(rb))
        return 0;
    // fmod is exact and keeps the sign of the dividend.
    const double m = std::fmod(ra, rb);
    return m == 0 ? 0.0 : m; // no negative zero
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::string twoDigits(std::int64_t n)
{
    const std::int64_t v = ((n % 100) + 100) % 100;
    return std::string{char('0' + v / 10), char('0' + v % 10)};
}

} // namespace calculation
