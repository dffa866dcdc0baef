#include "numbertext.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

// Longest plain text: sign, point, 323 zeros and 15 digits for the smallest
// subnormal, or sign and 309 digits for the largest double.
constexpr int kPlainBufferSize = 400;

// The usual values, whole or with up to six decimals, as a whole number n and
// a count of decimals (a = n / 10^decimals, n without trailing zeros in its
// decimals). When a x 10^k is computed exactly as a whole number n below
// 10^15, a lies within half a unit in the last place of n / 10^k, far closer
// than any other 15-digit decimal, so the digits of n are the rounded digits
// of a. False for other values.
bool fixedPoint(double a, std::uint64_t &n, int &decimals)
{
    if (!(a < 1e15)) // also NaN and infinities
        return false;
    if (a == double(static_cast<std::int64_t>(a))) {
        n = static_cast<std::uint64_t>(a);
        decimals = 0;
        return true;
    }
    static constexpr double kScale[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    for (int k = 0; k < 6; ++k) {
        const double scaled = a * kScale[k];
        if (scaled >= 1e15)
            return false;
        if (scaled != double(static_cast<std::int64_t>(scaled)))
            continue;
        n = static_cast<std::uint64_t>(scaled);
        decimals = k + 1;
        while (decimals > 0 && n % 10 == 0) {
            n /= 10;
            --decimals;
        }
        return true;
    }
    return false;
}

// Writes the plain text of `value` into `out` (ASCII) and returns its length.
int writePlain(double value, char *out)
{
    if (std::isnan(value)) {
        std::memcpy(out, " NaN", 4);
        return 4;
    }
    char *p = out;
    *p++ = std::signbit(value) && value != 0 ? '-' : ' ';
    const double a = std::fabs(value);
    if (std::isinf(a)) {
        std::memcpy(p, "Inf", 3);
        return 4;
    }

    std::uint64_t whole = 0;
    int decimals = 0;
    if (fixedPoint(a, whole, decimals)) {
        char digits[24];
        const auto d = std::to_chars(digits, digits + sizeof digits, whole);
        const int len = int(d.ptr - digits);
        const int intLen = len - decimals;
        if (decimals == 0) {
            std::memcpy(p, digits, size_t(len));
            return int(p + len - out);
        }
        if (intLen > 0) {
            std::memcpy(p, digits, size_t(intLen));
            p += intLen;
        }
        *p++ = '.';
        for (int z = len; z < decimals; ++z)
            *p++ = '0'; // leading zeros of a value below 1
        const int from = intLen > 0 ? intLen : 0;
        std::memcpy(p, digits + from, size_t(len - from));
        p += len - from;
        return int(p - out);
    }

    // Everything else: round to 15 significant digits, then lay the digits
    // out in plain notation.
    char sci[32];
    auto r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 14);
    // sci holds d.dddddddddddddde[+-]xx
    char digits[15];
    int nDigits = 0;
    const char *s = sci;
    for (; s < r.ptr && *s != 'e'; ++s)
        if (*s != '.')
            digits[nDigits++] = *s;
    int exponent = 0;
    std::from_chars(s + 1 + (s[1] == '+'), r.ptr, exponent);
    // Just below the largest double, rounding up would give a text that no
    // longer reads as a finite number: keep the digits of the value below.
    if (exponent == 308 && std::memcmp(digits, "179769313486232", 15) >= 0)
        std::memcpy(digits, "179769313486231", 15);
    while (nDigits > 1 && digits[nDigits - 1] == '0')
        --nDigits;

    // The value is 0.d1d2d3... x 10^(exponent + 1).
    const int pointPos = exponent + 1; // digits before the point
    if (pointPos <= 0) {
        *p++ = '.';
        std::memset(p, '0', size_t(-pointPos));
        p += -pointPos;
        std::memcpy(p, digits, size_t(nDigits));
        p += nDigits;
    } else if (pointPos >= nDigits) {
        std::memcpy(p, digits, size_t(nDigits));
        p += nDigits;
        std::memset(p, '0', size_t(pointPos - nDigits));
        p += pointPos - nDigits;
    } else {
        std::memcpy(p, digits, size_t(pointPos));
        p += pointPos;
        *p++ = '.';
        std::memcpy(p, digits + pointPos, size_t(nDigits - pointPos));
        p += nDigits - pointPos;
    }
    return int(p - out);
}

} // namespace

// Writes the 10-character column text of `value` at `dst`.
void writeColumnText(double value, char16_t *dst)
{
    // Usual values are written from the right, which keeps the last 10
    // characters of the plain text by itself.
    std::uint64_t n = 0;
    int decimals = 0;
    if (fixedPoint(std::fabs(value), n, decimals)) {
        int pos = kColumnWidth;
        for (int d = 0; d < decimals && pos > 0; ++d) {
            dst[--pos] = char16_t(u'0' + n % 10);
            n /= 10;
        }
        if (decimals > 0 && pos > 0)
            dst[--pos] = u'.';
        if (decimals == 0 || n > 0) {
            do {
                if (pos == 0)
                    return;
                dst[--pos] = char16_t(u'0' + n % 10);
                n /= 10;
            } while (n > 0);
        }
        if (pos > 0)
            dst[--pos] = std::signbit(value) && value != 0 ? u'-' : u' ';
        while (pos > 0)
            dst[--pos] = u' ';
        return;
    }

    char buf[kPlainBufferSize];
    const int len = writePlain(value, buf);
    const int pad = kColumnWidth - len;
    int i = 0;
    for (; i < pad; ++i)
        dst[i] = u' ';
    const char *src = pad >= 0 ? buf : buf + (len - kColumnWidth);
    for (int j = 0; i < kColumnWidth; ++i, ++j)
        dst[i] = char16_t(src[j]);
}

namespace {

bool isDigitAt(QStringView text, qsizetype k)
{
    return k < text.size() && text[k] >= u'0' && text[k] <= u'9';
}

// The usual case, read from `i` (after the leading blanks): at most 15
// digits, an optional point and no exponent. The digits and the power of ten
// are then exact doubles, and their quotient is the correctly rounded value.
// No value when the text is not of that form.
std::optional<double> readShortDecimal(QStringView text, qsizetype i)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const qsizetype n = text.size();
    qsizetype k = i;
    const bool minus = k < n && text[k] == u'-';
    if (k < n && (text[k] == u'+' || text[k] == u'-'))
        ++k;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    bool simple = true;
    for (; k < n; ++k) {
        const char16_t c = text[k].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15) {
                simple = false;
                break;
            }
            digits = digits * 10 + unsigned(c - u'0');
            decimals += point;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            simple = c != u'e' && c != u'E';
            break;
        }
    }
    if (!simple || count == 0)
        return std::nullopt;
    const double v = double(digits) / kPow10[decimals];
    return minus ? -v : v;
}

// The sign, digits and decimal part of a number as read so far.
struct Mantissa {
    std::string accepted; // the accepted prefix, ASCII only, without '+'
    bool negative = false;
    bool anyDigit = false;
    // Order of magnitude of the first significant digit, to tell overflow
    // from underflow when the value does not fit in a double.
    bool seenSignificant = false;
    long long firstSignificant = 0;
};

// Reads the sign, the integer digits and the decimal part from `*i`, which
// is left after them.
Mantissa readMantissa(QStringView text, qsizetype *i)
{
    const qsizetype n = text.size();
    Mantissa m;
    if (*i < n && (text[*i] == u'+' || text[*i] == u'-')) {
        m.negative = text[*i] == u'-';
        ++*i;
    }
    if (m.negative)
        m.accepted += '-';

    long long intDigits = 0;
    while (isDigitAt(text, *i)) {
        const char c = char(text[*i].unicode());
        if (c != '0' || m.seenSignificant) {
            m.seenSignificant = true;
            ++intDigits;
        }
        m.accepted += c;
        m.anyDigit = true;
        ++*i;
    }
    if (m.seenSignificant)
        m.firstSignificant = intDigits;
    if (*i < n && text[*i] == u'.') {
        m.accepted += '.';
        ++*i;
        long long fracPos = 0;
        while (isDigitAt(text, *i)) {
            const char c = char(text[*i].unicode());
            ++fracPos;
            if (c != '0' && !m.seenSignificant) {
                m.seenSignificant = true;
                m.firstSignificant = 1 - fracPos;
            }
            m.accepted += c;
            m.anyDigit = true;
            ++*i;
        }
    }
    return m;
}

// The exponent ("e", an optional sign and digits) at `i`, appended to
// `accepted`; 0 when there is none. Its size is capped, which keeps the
// overflow test meaningful.
long long readExponent(QStringView text, qsizetype i, std::string &accepted)
{
    const qsizetype n = text.size();
    long long exponent = 0;
    if (i >= n || (text[i] != u'e' && text[i] != u'E'))
        return 0;
    qsizetype k = i + 1;
    bool expNegative = false;
    if (k < n && (text[k] == u'+' || text[k] == u'-')) {
        expNegative = text[k] == u'-';
        ++k;
    }
    if (!isDigitAt(text, k))
        return 0;
    accepted += 'e';
    if (expNegative)
        accepted += '-';
    while (isDigitAt(text, k)) {
        accepted += char(text[k].unicode());
        if (exponent < 1'000'000'000)
            exponent = exponent * 10 + (text[k].unicode() - u'0');
        ++k;
    }
    return expNegative ? -exponent : exponent;
}

// The double nearest the accepted text; out of range, an infinity or zero
// of the number's sign, as the first significant digit's order tells.
double nearestDouble(const Mantissa &m, long long exponent)
{
    double value = 0;
    const auto r = std::from_chars(m.accepted.data(), m.accepted.data() + m.accepted.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        const bool huge = m.seenSignificant && m.firstSignificant + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (m.negative)
            value = -value;
    } else if (r.ec != std::errc()) {
        value = 0;
    }
    return value;
}

} // namespace

double readNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (const std::optional<double> value = readShortDecimal(text, i))
        return *value;
    Mantissa m = readMantissa(text, &i);
    if (!m.anyDigit)
        return 0;
    const long long exponent = readExponent(text, i, m.accepted);
    return nearestDouble(m, exponent);
}

QString plainNumberText(double value)
{
    char buf[kPlainBufferSize];
    const int n = writePlain(value, buf);
    return QString::fromLatin1(buf, n);
}

QString columnNumberText(double value)
{
    QString s(kColumnWidth, Qt::Uninitialized);
    writeColumnText(value, reinterpret_cast<char16_t *>(s.data()));
    return s;
}

bool columnShowsExactly(double value)
{
    char16_t column[kColumnWidth];
    writeColumnText(value, column);
    const double back = readNumber(QStringView(column, kColumnWidth));
    return std::memcmp(&back, &value, sizeof value) == 0;
}
