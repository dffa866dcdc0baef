#include "cp1252.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Used when the platform's
// converter does not know the code page; the five undefined bytes map to the
// C1 control character of the same code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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

const Cp1252 &table()
{
    static const Cp1252 table;
    return table;
}
} // namespace

namespace cp1252 {

void decode(const char *bytes, qsizetype count, char16_t *out)
{
    const Cp1252 &t = table();
    for (qsizetype i = 0; i < count; ++i)
        out[i] = t.toUnicode[static_cast<unsigned char>(bytes[i])];
}

qsizetype encode(QStringView text, char *out, QString *unencodable)
{
    const Cp1252 &t = table();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int b = t.byteFor(c);
        if (b >= 0) {
            out[n++] = char(b);
            continue;
        }
        // A character outside the code page; a surrogate pair counts as one.
        qsizetype len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            len = 2;
        if (unencodable) {
            const QStringView ch = text.mid(i, len);
            if (!unencodable->contains(ch))
                unencodable->append(ch);
        }
        out[n++] = '?';
        i += len - 1;
    }
    return n;
}

bool holds(char16_t c)
{
    return table().byteFor(c) >= 0;
}

} // namespace cp1252

QString decodeName(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    cp1252::decode(bytes.constData(), bytes.size(), reinterpret_cast<char16_t *>(s.data()));
    return s;
}

QByteArray encodeName(QStringView name, QString *unencodable)
{
    QByteArray out(name.size(), Qt::Uninitialized);
    out.truncate(cp1252::encode(name, out.data(), unencodable));
    return out;
}

QChar firstUnencodableChar(QStringView name)
{
    for (QChar c : name)
        if (!cp1252::holds(c.unicode()))
            return c;
    return {};
}
