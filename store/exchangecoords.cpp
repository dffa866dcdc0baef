/*
 * Reads coordinates written in several forms and turns stored DDMMSS values into decimal degrees,
 * using whole-number arithmetic wherever the value allows it. readCoordinate lets readDirection
 * take off a place letter or sign, hands the rest to readMarkedAngle or readPlainAngle, then
 * checks the file's ranges. The readers work in hundredths of a second of arc and go back to
 * DDMMSS through ddmmssOfArc. inexactReason applies the same ranges and two-decimal rule to a
 * point's stored values.
 */
#include "exchangecoords.h"

#include "lieux.h"
#include "racetimes.h"

#include <QRegularExpression>

#include <cmath>

namespace exchange {

namespace {

bool isPlaceLetter(QChar ch)
{
    // Upper-casing lets n, s, e, o and w count too.
    const char16_t u = ch.toUpper().unicode();
    return u == u'N' || u == u'S' || u == u'E' || u == u'O' || u == u'W';
}

bool isMinus(QChar ch)
{
    return ch == u'-' || ch == QChar(0x2212);
}

// The digits of `digits` as a whole number; false when there are more than
// `maxDigits` after the leading zeros.
bool wholeOf(QStringView digits, int maxDigits, std::int64_t &value)
{
    qsizetype i = 0;
    // Leading zeros are not counted, so "0048" passes a limit of 3, and an empty run gives 0.
    // Callers pass only ASCII digits.
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    if (digits.size() - i > maxDigits)
        return false;
    value = 0;
    for (; i < digits.size(); ++i)
        value = value * 10 + (digits[i].unicode() - u'0');
    return true;
}

// round(0.fraction x factor), half up, for a factor of 360000 or 100; the
// fraction's digits beyond the 17th only decide a near tie.
std::int64_t roundedFraction(QStringView fraction, std::int64_t factor)
{
    // Drop trailing zeros, they change nothing.
    qsizetype len = fraction.size();
    while (len > 0 && fraction[len - 1] == u'0')
        --len;
    // Trailing zeros are gone, so a fraction longer than 15 digits ends in a non-zero digit and
    // sticky is then always set.
    bool sticky = false;
    if (len > 15) {
        for (qsizetype i = 15; i < len; ++i)
            sticky = sticky || fraction[i] != u'0';
        len = 15;
    }
    std::int64_t f = 0;
    for (qsizetype i = 0; i < len; ++i)
        f = f * 10 + (fraction[i].unicode() - u'0');
    // f / 10^len x factor, with factor = 36 x 10^4 or 10^2: keep the
    // numbers below 2^63 by dividing the power of ten first.
    std::int64_t mult = factor;
    std::int64_t den = 1;
    // Each digit that a power of ten in the factor can absorb divides mult; the others multiply
    // den. For 360000 and "5", mult becomes 36000 and den stays 1, giving 180000.
    for (qsizetype i = 0; i < len; ++i) {
        if (mult % 10 == 0)
            mult /= 10;
        else
            den *= 10;
    }
    const std::int64_t num = f * mult; // f < 10^15, mult <= 36: no overflow
    std::int64_t q = num / den;
    const std::int64_t r = num % den;
    // Half up: "125" with factor 100 gives 125 / 10, remainder 5, so 13. When sticky, it also
    // rounds up if the remainder plus mult would pass half of den.
    if (2 * r >= den || (sticky && 2 * (r + mult) > den))
        ++q;
    return q;
}

// 0.fraction as a double, from its first 15 digits (for comparing angles,
// not for rounding them).
double fractionValue(QStringView fraction)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Digits past the 15th are ignored and nothing is rounded: "25" gives 0.25, an empty fraction
    // 0.
    const qsizetype len = qMin<qsizetype>(fraction.size(), 15);
    std::int64_t f = 0;
    for (qsizetype i = 0; i < len; ++i)
        f = f * 10 + (fraction[i].unicode() - u'0');
    return double(f) / kPow10[len];
}

QString shownText(QStringView text)
{
    QString t = text.trimmed().toString();
    if (t.size() > 40)
        t = t.left(40) + QStringLiteral("…");
    return t;
}

} // namespace

std::int64_t arcOfDdmmss(std::int64_t ddmmss)
{
    // Seconds stay in hundredths, 6000 to the minute: 48500025 (48°50'00,25") is 48 x 360000 + 50
    // x 6000 + 25 = 17580025, and ddmmssOfArc gives it back.
    const std::int64_t d = ddmmss / 1000000;
    const std::int64_t m = (ddmmss / 10000) % 100;
    const std::int64_t s = ddmmss % 10000;
    return d * kArcHundredthsPerDegree + m * 6000 + s;
}

std::int64_t ddmmssOfArc(std::int64_t arc)
{
    const std::int64_t d = arc / kArcHundredthsPerDegree;
    const std::int64_t rem = arc % kArcHundredthsPerDegree;
    return d * 1000000 + (rem / 6000) * 10000 + rem % 6000;
}

double ddmmssValue(std::int64_t hundredths)
{
    return double(hundredths) / 100.0;
}

std::int64_t exactHundredths(double ddmmss)
{
    // A set sign bit refuses -0.0 as well. Only a value its hundredths give back exactly is kept:
    // 485000.25 gives 48500025, 485000.255 gives -1.
    if (!std::isfinite(ddmmss) || std::signbit(ddmmss) || ddmmss > 1e12)
        return -1;
    const std::int64_t h = std::llround(ddmmss * 100.0);
    return ddmmssValue(h) == ddmmss ? h : -1;
}

double degreesOf(double ddmmss)
{
    if (!std::isfinite(ddmmss))
        return std::nan("");
    const double a = std::fabs(ddmmss);
    const std::int64_t h = exactHundredths(a);
    double deg = 0;
    if (h >= 0) {
        deg = double(arcOfDdmmss(h)) / double(kArcHundredthsPerDegree);
    } else {
        const double d = std::floor(a / 10000);
        const double m = std::floor((a - d * 10000) / 100);
        const double s = a - d * 10000 - m * 100;
        deg = d + m / 60 + s / 3600;
    }
    return std::signbit(ddmmss) ? -deg : deg;
}

QString degreesText(double ddmmss, bool negative, QChar decimalSeparator)
{
    if (!std::isfinite(ddmmss))
        return {};
    // The flag and the value's own sign cancel: a negative stored value marked negative is written
    // positive.
    const bool minus = negative != (std::signbit(ddmmss) && ddmmss != 0);
    const double a = std::fabs(ddmmss);
    const std::int64_t h = exactHundredths(a);
    QString text;
    // The bound keeps arc x 5000 far below 2^63; larger or inexact values go through degreesOf and
    // QString::number.
    if (h >= 0 && h < 100'000'000'000) {
        // degrees x 10^8 = arc x 10^8 / 360000 = arc x 2500 / 9, rounded half up
        const std::int64_t arc = arcOfDdmmss(h);
        // Adding 9, half of 18, makes the division round half up: arc 17580025 gives 4883340278,
        // written 48.83340278.
        const std::int64_t scaled = (arc * 5000 + 9) / 18;
        char buf[32];
        char *end = buf + sizeof buf;
        char *p = end;
        std::int64_t v = scaled;
        // Exactly eight decimals are written from the right, then the point, then at least one
        // integer digit, so a value under one degree starts with 0.
        for (int i = 0; i < 8; ++i) {
            *--p = char('0' + v % 10);
            v /= 10;
        }
        *--p = '.';
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        text = QString::fromLatin1(p, end - p);
    } else {
        text = QString::number(std::fabs(degreesOf(a)), 'f', 8);
    }
    // A text made only of zeros takes no minus sign, so a tiny negative value never shows as
    // -0.00000000.
    bool zero = true;
    for (QChar c : text)
        zero = zero && (c == u'0' || c == u'.');
    if (minus && !zero)
        text.prepend(u'-');
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

namespace {

// Why the text of a coordinate is refused, before the message names it.
struct Refusal {
    enum Kind { None, Unreadable, OutOfRange } kind = None;
    QString detail; // said after an unreadable text, when there is more to say
};

Refusal unreadableBecause(const QString &detail = QString())
{
    return {Refusal::Unreadable, detail};
}

// Takes off the place letter (N, S, E, O, W at either end) and the sign in
// front of the number, and tells from them whether the value is negative.
Refusal readDirection(QStringView &t, bool latitude, QChar *letter, bool *minus, bool *sign)
{
    // A letter stands apart from the word before or after it: "quarante"
    // does not end with the letter E.
    if (isPlaceLetter(t.back()) && (t.size() == 1 || !t.at(t.size() - 2).isLetter())) {
        *letter = t.back().toUpper();
        t.chop(1);
    } else if (isPlaceLetter(t.front()) && (t.size() == 1 || !t.at(1).isLetter())) {
        *letter = t.front().toUpper();
        t = t.sliced(1);
    }
    t = t.trimmed();
    // A lone letter such as "N" leaves nothing and is refused. The caller has already refused an
    // empty text, so t.back() above has a character to read.
    if (t.isEmpty())
        return unreadableBecause();
    if (isMinus(t.front()) || t.front() == u'+') {
        *minus = isMinus(t.front());
        *sign = true;
        t = t.sliced(1).trimmed();
    }
    if (*sign && !letter->isNull())
        return unreadableBecause(QStringLiteral("un signe et une lettre à la fois"));
    if (!letter->isNull()) {
        const bool latLetter = *letter == u'N' || *letter == u'S';
        // N and S go only with a latitude, E, O and W only with a longitude: "48,5 E" read as a
        // latitude is refused.
        if (latLetter != latitude)
            return unreadableBecause(
                QStringLiteral("la lettre %1 ne convient pas à une %2")
                    .arg(*letter, latitude ? QStringLiteral("latitude") : QStringLiteral("longitude")));
        *minus = *letter == u'S' || *letter == u'O' || *letter == u'W';
    }
    return {};
}

// Degrees, minutes and seconds with their marks: 50° 3' 6,25".
Refusal readMarkedAngle(QStringView t, std::int64_t *hundredths, double *arc)
{
    // Degrees take one to three digits and ° or º; minutes, then seconds, are optional, each one
    // or two digits with any listed mark, and only seconds take decimals. The whole text must
    // match.
    static const QRegularExpression dms(
        QStringLiteral("^(\\d{1,3})\\s*[°º]\\s*(?:(\\d{1,2})\\s*['’′]\\s*(?:(\\d{1,2})(?:[.,](\\d+))?\\s*(?:"
                       "\"|''|’’|″|”|′′)?)?)?$"));
    const QRegularExpressionMatch m = dms.match(t.toString());
    if (!m.hasMatch())
        return unreadableBecause();
    const std::int64_t deg = m.captured(1).toLongLong();
    const std::int64_t min = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    const std::int64_t sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toLongLong();
    if (min >= 60 || sec >= 60)
        return unreadableBecause(QStringLiteral("minutes ou secondes de 60 ou plus"));
    // The rounded fraction joins the arc before going back to DDMMSS, so a carry reaches the
    // minutes: 0°0'59,999" gives 5900 + 100 = 6000, stored as 10000; arc keeps 5999.9.
    const std::int64_t whole = deg * kArcHundredthsPerDegree + min * 6000 + sec * 100;
    *hundredths = ddmmssOfArc(whole + roundedFraction(m.captured(4), 100));
    *arc = double(whole) + fractionValue(m.capturedView(4)) * 100;
    return {};
}

// Digits with at most one separator, as decimal degrees or as DDMMSS with
// hundredths (the list writes 0.03 as ".03").
Refusal readPlainAngle(QStringView t, CellKind kind, std::int64_t *hundredths, double *arc)
{
    qsizetype separator = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch == u'.' || ch == u',') {
            if (separator >= 0)
                return unreadableBecause();
            separator = i;
        } else if (ch < u'0' || ch > u'9') {
            return unreadableBecause();
        }
    }
    const QStringView whole = t.left(separator >= 0 ? separator : t.size());
    const QStringView fraction = separator >= 0 ? t.mid(separator + 1) : QStringView();
    if (whole.isEmpty() && fraction.isEmpty())
        return unreadableBecause();
    // Guess counts the whole part's characters as typed, leading zeros included: "48,5" is
    // degrees, "0048,5" and "483000" are DDMMSS.
    const bool degrees = kind == CellKind::Degrees || (kind == CellKind::Guess && whole.size() <= 3);
    std::int64_t w = 0;
    if (degrees) {
        // "48,5" gives 48 x 360000 + 180000 arc hundredths, stored as 48300000 (48°30'00,00").
        if (!wholeOf(whole, 3, w))
            return {Refusal::OutOfRange, QString()};
        *hundredths = ddmmssOfArc(w * kArcHundredthsPerDegree
                                  + roundedFraction(fraction, kArcHundredthsPerDegree));
        *arc = double(w * kArcHundredthsPerDegree)
            + fractionValue(fraction) * double(kArcHundredthsPerDegree);
        return {};
    }
    if (!wholeOf(whole, 9, w))
        return {Refusal::OutOfRange, QString()};
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction[i] != u'0')
            return unreadableBecause(QStringLiteral("plus de deux décimales"));
    std::int64_t cents = 0;
    for (qsizetype i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    *hundredths = w * 100 + cents;
    // The two digits above the four of the seconds hold the minutes: 50030625 has minutes 3 and
    // seconds 625 hundredths, both under the limits.
    if ((*hundredths / 10000) % 100 >= 60 || *hundredths % 10000 >= 6000)
        return unreadableBecause(QStringLiteral("minutes ou secondes de 60 ou plus"));
    *arc = double(arcOfDdmmss(*hundredths));
    return {};
}

} // namespace

Coordinate readCoordinate(QStringView text, Axis axis, CellKind kind, const QString &label)
{
    Coordinate c;
    const bool latitude = axis == Axis::Latitude;
    const auto fail = [&](const QString &why) {
        c.ok = false;
        c.error = why;
        return c;
    };
    const auto refuse = [&](const Refusal &refusal) {
        if (refusal.kind == Refusal::OutOfRange)
            return fail(QStringLiteral("%1 hors limites : « %2 » (au-delà de %3)")
                            .arg(label, shownText(text),
                                 latitude ? QStringLiteral("89:59:59,99") : QStringLiteral("99:59:59,99")));
        QString why = QStringLiteral("%1 illisible : « %2 »").arg(label, shownText(text));
        if (!refusal.detail.isEmpty())
            why += QStringLiteral(" (%1)").arg(refusal.detail);
        return fail(why);
    };

    QStringView t = text.trimmed();
    if (t.isEmpty())
        return fail(QStringLiteral("%1 manquante").arg(label));
    QChar letter;
    bool minus = false;
    bool sign = false;
    if (const Refusal r = readDirection(t, latitude, &letter, &minus, &sign); r.kind != Refusal::None)
        return refuse(r);
    std::int64_t hundredths = 0;
    // A degree sign or º anywhere in what is left chooses the marked reader, whatever kind says.
    const Refusal r = t.contains(u'°') || t.contains(QChar(0x00BA))
        ? readMarkedAngle(t, &hundredths, &c.arc)
        : readPlainAngle(t, kind, &hundredths, &c.arc);
    if (r.kind != Refusal::None)
        return refuse(r);
    // The readers accept three-digit degrees and nine-digit DDMMSS, so the file's limit is checked
    // here: "90" read as degrees gives 90000000, above 89595999.
    if (hundredths > (latitude ? kMaxLatitudeHundredths : kMaxLongitudeHundredths))
        return refuse({Refusal::OutOfRange, QString()});
    // A zero with a minus sign or an S is kept and stored as not negative; only a non-zero south
    // latitude is refused.
    if (minus && hundredths != 0 && latitude)
        return fail(QStringLiteral("%1 hors limites : « %2 » (une latitude sud ne peut pas être enregistrée)")
                        .arg(label, shownText(text)));
    c.ok = true;
    c.minusSign = sign && minus;
    c.letter = letter;
    c.ddmmss = hundredths;
    c.negative = minus && hundredths != 0;
    return c;
}

QString inexactReason(const ReleasePoint &point)
{
    const Lieu l = point.lieu();
    if (l.nom.startsWith(u' '))
        return QStringLiteral("blancs au début du nom");
    for (QChar ch : l.nom)
        if (ch.unicode() < 0x20)
            return QStringLiteral("caractère de contrôle dans le nom");
    struct Value {
        double v;
        QStringView label;
        std::int64_t max;
    };
    const Value values[] = {{l.lat, u"latitude", kMaxLatitudeHundredths},
                            {l.est, u"longitude est", kMaxLongitudeHundredths},
                            {l.ouest, u"longitude ouest", kMaxLongitudeHundredths}};
    // The first failure is returned. Non-finite and negative values are caught before
    // exactHundredths, which returns -1 for them too and would call them values with more than two
    // decimals.
    for (const Value &v : values) {
        const QStringView label = v.label;
        if (!std::isfinite(v.v))
            return QStringLiteral("%1 non numérique").arg(label);
        if (std::signbit(v.v))
            return QStringLiteral("%1 négative").arg(label);
        if (!isCoordinate(v.v, v.max == kMaxLatitudeHundredths ? Axis::Latitude : Axis::Longitude))
            return QStringLiteral("%1 hors limites").arg(label);
        const std::int64_t h = exactHundredths(v.v);
        if (h < 0)
            return QStringLiteral("%1 avec plus de deux décimales").arg(label);
        // A value with two exact decimals can still hold 60 minutes or seconds, such as 486000.00.
        if ((h / 10000) % 100 >= 60 || h % 10000 >= 6000)
            return QStringLiteral("%1 avec des minutes ou des secondes de 60 ou plus").arg(label);
        if (h > v.max)
            return QStringLiteral("%1 hors limites").arg(label);
    }
    if (raceday::hasBothLongitudes(l.est, l.ouest))
        return QStringLiteral("une longitude est et une longitude ouest à la fois");
    return {};
}

} // namespace exchange
