// Fuzz target: the number-reading rule and the plain number text.
//
// readNumber is compared with strtod under the C locale on the prefix the
// rule accepts; plainNumberText and the column texts with the digits printf
// gives for 15 significant digits. A plain text, once read, is written again
// the same. The column-fit rule is checked against the plain text.

#include "lieux.h"

#include <QtEndian>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// The prefix the rule accepts, as ASCII, read by strtod in the C locale.
double referenceRead(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digit = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    while (i < n && s[i] == u' ')
        ++i;
    std::string prefix;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        prefix += char(s[i++].unicode());
    bool any = false;
    while (digit(i)) {
        prefix += char(s[i++].unicode());
        any = true;
    }
    if (i < n && s[i] == u'.') {
        prefix += '.';
        ++i;
        while (digit(i)) {
            prefix += char(s[i++].unicode());
            any = true;
        }
    }
    if (!any)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype k = i + 1;
        std::string e = "e";
        if (k < n && (s[k] == u'+' || s[k] == u'-'))
            e += char(s[k++].unicode());
        if (digit(k)) {
            while (digit(k))
                e += char(s[k++].unicode());
            prefix += e;
        }
    }
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(prefix.c_str(), nullptr, c);
}

// Plain text from printf's 15 significant digits.
std::string referencePlain(double v)
{
    if (std::isnan(v))
        return " NaN";
    std::string t = (v < 0) ? "-" : " ";
    const double a = std::fabs(v);
    if (std::isinf(a))
        return t + "Inf";
    if (a == 0)
        return t + "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", a);
    std::string digits;
    const char *p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = std::atoi(p + 1);
    if (exponent == 308 && digits >= "179769313486232")
        digits = "179769313486231";
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int pointPos = exponent + 1;
    const int nd = int(digits.size());
    if (pointPos <= 0)
        return t + "." + std::string(size_t(-pointPos), '0') + digits;
    if (pointPos >= nd)
        return t + digits + std::string(size_t(pointPos - nd), '0');
    return t + digits.substr(0, size_t(pointPos)) + "." + digits.substr(size_t(pointPos));
}

void checkValue(double v)
{
    const std::string reference = referencePlain(v);
    const QString plain = plainNumberText(v);
    check(plain.toStdString() == reference);
    const std::string padded = std::string(10, ' ') + reference;
    check(columnNumberText(v).toStdString() == padded.substr(padded.size() - 10));
    Lieu l{QStringLiteral("x"), v, -v, v};
    const QString line = formligne(l);
    check(line.size() == kLineLength);
    check(line.mid(kNameLength, kColumnWidth).toStdString() == padded.substr(padded.size() - 10));
    // The column shows the value exactly when the plain text fits in it
    // (its leading blank may go) and reads back as the same bits.
    const qsizetype fitting = reference[0] == ' ' ? 11 : 10;
    const double fromPlain = readNumber(plain);
    check(columnShowsExactly(v)
          == (qsizetype(reference.size()) <= fitting && std::memcmp(&fromPlain, &v, sizeof v) == 0));
    if (std::isfinite(v)) {
        const double back = readNumber(plain);
        check(std::isfinite(back));
        check(plainNumberText(back) == plain);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Any 8 bytes are also a double, as in a record.
    if (size >= 8)
        checkValue(qFromLittleEndian<double>(data));

    const QString latin = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const double v = readNumber(latin);
    check(sameDouble(v, referenceRead(latin)));
    checkValue(v);

    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    check(sameDouble(readNumber(wide), referenceRead(wide)));
    return 0;
}
