#include "lieux.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// Windows-1252 tables
// ---------------------------------------------------------------------------

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Used when the platform's
// converter does not know the code page; the five undefined bytes map to the
// C1 control character of the same code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Highest code point Windows-1252 can hold (U+2122, the trade mark sign).
constexpr char16_t kMaxEncodable = 0x2122;

struct Cp1252 {
    std::array<char16_t, 256> toUnicode{};
    // Byte for each code point up to kMaxEncodable, -1 when there is none.
    std::array<int16_t, kMaxEncodable + 1> fromUnicode{};

    Cp1252()
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);

        // Prefer the platform's own converter; keep the fallback for any byte
        // it does not turn into exactly one real character.
        QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
        if (decoder.isValid()) {
            for (int b = 0; b < 256; ++b) {
                const char byte = char(b);
                const QString s = decoder.decode(QByteArrayView(&byte, 1));
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter && !s.at(0).isSurrogate()
                    && s.at(0).unicode() <= kMaxEncodable)
                    toUnicode[b] = s.at(0).unicode();
            }
        }

        fromUnicode.fill(-1);
        for (int b = 0; b < 256; ++b)
            if (fromUnicode[toUnicode[b]] < 0)
                fromUnicode[toUnicode[b]] = int16_t(b);
        // The mapping must be one to one so that every byte survives a
        // read and a rewrite; fall back to the fixed table if it is not.
        for (int b = 0; b < 256; ++b) {
            if (fromUnicode[toUnicode[b]] != b) {
                fromUnicode.fill(-1);
                for (int c = 0; c < 256; ++c) {
                    toUnicode[c] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
                    fromUnicode[toUnicode[c]] = int16_t(c);
                }
                break;
            }
        }
    }

    int byteFor(char16_t c) const { return c <= kMaxEncodable ? fromUnicode[c] : -1; }
};

const Cp1252 &cp1252()
{
    static const Cp1252 table;
    return table;
}

// ---------------------------------------------------------------------------
// Plain number text
// ---------------------------------------------------------------------------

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
    if (!(a < 1e15))   // also NaN and infinities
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
            *p++ = '0';   // leading zeros of a value below 1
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
    const int pointPos = exponent + 1;   // digits before the point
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

// Writes the 10-character column text of `value` at `dst`.
void writeColumn(double value, char16_t *dst)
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

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

double readDouble(const char *p)
{
    return qFromLittleEndian<double>(p);
}

void writeDouble(double v, char *p)
{
    qToLittleEndian<double>(v, p);
}

// The text of a column of a line, empty when the line is too short.
QStringView columnOf(QStringView ligne, qsizetype from, qsizetype width)
{
    if (ligne.size() <= from)
        return {};
    return ligne.mid(from, width);
}

// Fills the 49-byte record at `rec` from a list line.
void recordFromLine(QStringView line, char *rec)
{
    const Cp1252 &t = cp1252();
    const QStringView nom = line.left(kNameLength);
    int n = 0;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom[i].unicode();
        const int b = t.byteFor(c);
        rec[n++] = b >= 0 ? char(b) : '?';
        // A surrogate pair is one character, written as one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < nom.size() && nom[i + 1].isLowSurrogate())
            ++i;
    }
    std::memset(rec + n, ' ', size_t(kNameLength - n));
    writeDouble(readNumber(columnOf(line, kNameLength, kColumnWidth)), rec + kNameLength);
    writeDouble(readNumber(columnOf(line, kNameLength + kColumnWidth, kColumnWidth)), rec + kNameLength + 8);
    writeDouble(readNumber(columnOf(line, kNameLength + 2 * kColumnWidth, kColumnWidth)),
                rec + kNameLength + 16);
}

// A French reason for a failed file operation; `savedErrno` is the system's
// error code right after the failure, 0 when unknown.
QString reasonFor(int savedErrno, QFileDevice::FileError error)
{
    switch (savedErrno) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission non accordée");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n’est pas un dossier");
    case EISDIR:
        return QStringLiteral("c’est un dossier");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("le disque est plein");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est en cours d’utilisation");
    case EIO:
        return QStringLiteral("erreur d’entrée-sortie");
    case ENAMETOOLONG:
        return QStringLiteral("le nom du fichier est trop long");
    default:
        break;
    }
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("erreur de lecture");
    case QFileDevice::WriteError:
        return QStringLiteral("erreur d’écriture");
    case QFileDevice::ResourceError:
        return QStringLiteral("ressources insuffisantes (disque plein ?)");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Permission non accordée");
    case QFileDevice::RenameError:
        return QStringLiteral("le fichier n’a pas pu être remplacé");
    case QFileDevice::OpenError:
        return QStringLiteral("ouverture impossible");
    default:
        return QStringLiteral("erreur inconnue");
    }
}

QString readError(const QString &chemin, const QString &reason)
{
    return QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, reason);
}

QString writeError(const QString &chemin, const QString &reason)
{
    return QStringLiteral("Impossible d’écrire le fichier %1 : %2").arg(chemin, reason);
}

} // namespace

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

double readNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;

    // Usual case: at most 15 digits, an optional point and no exponent. The
    // digits and the power of ten are then exact doubles, and their quotient
    // is the correctly rounded value.
    {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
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
        if (simple && count > 0) {
            const double v = double(digits) / kPow10[decimals];
            return minus ? -v : v;
        }
    }

    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };

    std::string accepted;   // the accepted prefix, ASCII only, without '+'
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (negative)
        accepted += '-';

    // Order of magnitude of the first significant digit, to tell overflow
    // from underflow when the value does not fit in a double.
    long long firstSignificant = 0;
    bool seenSignificant = false;
    bool anyDigit = false;
    long long intDigits = 0;
    while (isDigit(i)) {
        const char c = char(text[i].unicode());
        if (c != '0' || seenSignificant) {
            seenSignificant = true;
            ++intDigits;
        }
        accepted += c;
        anyDigit = true;
        ++i;
    }
    if (seenSignificant)
        firstSignificant = intDigits;
    if (i < n && text[i] == u'.') {
        accepted += '.';
        ++i;
        long long fracPos = 0;
        while (isDigit(i)) {
            const char c = char(text[i].unicode());
            ++fracPos;
            if (c != '0' && !seenSignificant) {
                seenSignificant = true;
                firstSignificant = 1 - fracPos;
            }
            accepted += c;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return 0;

    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        bool expNegative = false;
        if (k < n && (text[k] == u'+' || text[k] == u'-')) {
            expNegative = text[k] == u'-';
            ++k;
        }
        if (isDigit(k)) {
            accepted += 'e';
            if (expNegative)
                accepted += '-';
            while (isDigit(k)) {
                accepted += char(text[k].unicode());
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[k].unicode() - u'0');
                ++k;
            }
            if (expNegative)
                exponent = -exponent;
        }
    }

    double value = 0;
    const auto r = std::from_chars(accepted.data(), accepted.data() + accepted.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        const bool huge = seenSignificant && firstSignificant + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    } else if (r.ec != std::errc()) {
        value = 0;
    }
    return value;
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
    writeColumn(value, reinterpret_cast<char16_t *>(s.data()));
    return s;
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

QString formligne(const Lieu &lieu)
{
    QString line(kLineLength, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(line.data());
    const qsizetype n = qMin<qsizetype>(lieu.nom.size(), kNameLength);
    std::memcpy(d, lieu.nom.constData(), size_t(n) * sizeof(char16_t));
    for (qsizetype i = n; i < kNameLength; ++i)
        d[i] = u' ';
    writeColumn(lieu.lat, d + kNameLength);
    writeColumn(lieu.est, d + kNameLength + kColumnWidth);
    writeColumn(lieu.ouest, d + kNameLength + 2 * kColumnWidth);
    return line;
}

Lieu lireligne(QStringView ligne)
{
    Lieu l;
    l.nom = ligne.left(kNameLength).toString();
    if (l.nom.size() < kNameLength)
        l.nom.append(QString(kNameLength - l.nom.size(), u' '));
    l.lat = readNumber(columnOf(ligne, kNameLength, kColumnWidth));
    l.est = readNumber(columnOf(ligne, kNameLength + kColumnWidth, kColumnWidth));
    l.ouest = readNumber(columnOf(ligne, kNameLength + 2 * kColumnWidth, kColumnWidth));
    return l;
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

QString decodeName(const QByteArray &bytes)
{
    const Cp1252 &t = cp1252();
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = t.toUnicode[static_cast<unsigned char>(bytes[i])];
    return s;
}

QByteArray encodeName(QStringView name, QString *unencodable)
{
    const Cp1252 &t = cp1252();
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const int b = t.byteFor(c);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        // A character outside the code page; a surrogate pair counts as one.
        qsizetype len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            len = 2;
        if (unencodable) {
            const QStringView ch = name.mid(i, len);
            if (!unencodable->contains(ch))
                unencodable->append(ch);
        }
        out.append('?');
        i += len - 1;
    }
    return out;
}

QChar firstUnencodableChar(QStringView name)
{
    const Cp1252 &t = cp1252();
    for (QChar c : name)
        if (t.byteFor(c.unicode()) < 0)
            return c;
    return {};
}

// ---------------------------------------------------------------------------
// Records and the file
// ---------------------------------------------------------------------------

QStringList linesFromRecords(const QByteArray &bytes)
{
    static constexpr char kBlankName[kNameLength + 1] = "                         ";
    const Cp1252 &t = cp1252();
    const qsizetype count = bytes.size() / kRecordSize;
    QStringList lines;
    lines.reserve(count);
    const char *rec = bytes.constData();
    for (qsizetype n = 0; n < count; ++n, rec += kRecordSize) {
        if (std::memcmp(rec, kBlankName, kNameLength) == 0)
            continue;
        QString line(kLineLength, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(line.data());
        for (int i = 0; i < kNameLength; ++i)
            d[i] = t.toUnicode[static_cast<unsigned char>(rec[i])];
        writeColumn(readDouble(rec + kNameLength), d + kNameLength);
        writeColumn(readDouble(rec + kNameLength + 8), d + kNameLength + kColumnWidth);
        writeColumn(readDouble(rec + kNameLength + 16), d + kNameLength + 2 * kColumnWidth);
        lines.append(std::move(line));
    }
    return lines;
}

QByteArray recordsFromLines(const QStringList &lines)
{
    QByteArray bytes(lines.size() * kRecordSize, Qt::Uninitialized);
    char *rec = bytes.data();
    for (const QString &line : lines) {
        recordFromLine(line, rec);
        rec += kRecordSize;
    }
    return bytes;
}

ReadResult lirelieux(const QString &chemin)
{
    ReadResult result;
    const QFileInfo info(chemin);
    if (!info.exists() && !info.isSymLink()) {
        // A missing file is created empty; when that is not possible the
        // list is simply empty.
        QFile create(chemin);
        if (create.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            create.close();
        return result;
    }
    if (info.isDir()) {
        result.ok = false;
        result.error = readError(chemin, QStringLiteral("c’est un dossier"));
        return result;
    }
    if (info.exists() && !info.isFile()) {
        // Devices, pipes and sockets: reading them could block or never end.
        result.ok = false;
        result.error = readError(chemin, QStringLiteral("ce n’est pas un fichier ordinaire"));
        return result;
    }

    QFile file(chemin);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int e = errno;
        result.ok = false;
        result.error = readError(chemin, reasonFor(e, file.error()));
        return result;
    }
    const qint64 size = file.size();
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        errno = 0;
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n < 0) {
            const int e = errno;
            result.ok = false;
            result.error = readError(chemin, reasonFor(e, QFileDevice::ReadError));
            return result;
        }
        if (n == 0)
            break;   // the file became shorter while being read
        got += n;
    }
    bytes.truncate(got);
    result.lines = linesFromRecords(bytes);
    return result;
}

WriteResult ecrirelieux(const QString &chemin, const QStringList &lines)
{
    WriteResult result;
    const QFileInfo info(chemin);
    if (info.isDir()) {
        result.ok = false;
        result.error = writeError(chemin, QStringLiteral("c’est un dossier"));
        return result;
    }

    // A file that nobody may write is read-only: it is not replaced, not even
    // by a user whose rights would let the rename go through.
    constexpr QFileDevice::Permissions kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && !(info.permissions() & kAnyWrite)) {
        result.ok = false;
        result.error = writeError(chemin, QStringLiteral("le fichier est en lecture seule"));
        return result;
    }

    const QByteArray bytes = recordsFromLines(lines);

    // The new content goes to a temporary file beside the old one and then
    // replaces it in one rename, so a failure leaves the old file untouched.
    QSaveFile file(chemin);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int e = errno;
        result.ok = false;
        const QFileInfo dir(info.absolutePath());
        QString reason;
        if (!dir.exists())
            reason = QStringLiteral("le dossier %1 n’existe pas").arg(info.absolutePath());
        else if (!dir.isDir())
            reason = QStringLiteral("%1 n’est pas un dossier").arg(info.absolutePath());
        else if (info.exists() && !info.isWritable())
            reason = QStringLiteral("le fichier est en lecture seule");
        else
            reason = reasonFor(e, file.error());
        result.error = writeError(chemin, reason);
        return result;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int e = errno;
        result.ok = false;
        result.error = writeError(chemin, reasonFor(e, file.error()));
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        const int e = errno;
        result.ok = false;
        result.error = writeError(chemin, reasonFor(e, file.error()));
        return result;
    }
    return result;
}
