// Release-point records and list lines written out by hand for tests: a
// record is 25 bytes of name and three little-endian doubles, a line the name
// in 25 characters and three right-aligned 10-character columns.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace fixtures {

// One 49-byte record: the name in Latin-1 (a subset of Windows-1252),
// blank-padded or cut to 25 bytes, then lat, est and ouest.
inline QByteArray record(const QString &name, double lat, double est, double ouest)
{
    QByteArray bytes = name.toLatin1().leftJustified(25, ' ', true);
    for (double value : {lat, est, ouest}) {
        char raw[8];
        qToLittleEndian(value, raw);
        bytes.append(raw, 8);
    }
    return bytes;
}

// A double from its IEEE 754 bits (for NaN payloads, -0, subnormals and
// values one bit away from another).
inline double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A list line from its name and the texts of its three columns.
inline QString line(const QString &name, const char *lat, const char *est, const char *ouest)
{
    return name.leftJustified(25, QLatin1Char(' '), true) + QString::fromLatin1(lat).rightJustified(10)
        + QString::fromLatin1(est).rightJustified(10) + QString::fromLatin1(ouest).rightJustified(10);
}

// The standard file of the editor's tests, in file order (not sorted).
inline QByteArray standardFile()
{
    return record(QStringLiteral("Zele"), 510400, 40200, 0)
        + record(QStringLiteral("calais"), 505700, 15100, 0)
        + record(QStringLiteral("ABBEVILLE"), 500642, 15000, 0)
        + record(QStringLiteral("Brest"), 482328.5, 0, 42911.25)
        + record(QStringLiteral("CALAIS"), 505700, 15100, 0)
        + record(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), 1, 2, 0);
}

inline const QString kAbbeville = line(QStringLiteral("ABBEVILLE"), "500642", "15000", "0");
inline const QString kAbc = line(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), "1", "2", "0");
inline const QString kBrest = line(QStringLiteral("Brest"), "482328.5", "0", "42911.25");
inline const QString kCalaisUpper = line(QStringLiteral("CALAIS"), "505700", "15100", "0");
inline const QString kCalais = line(QStringLiteral("calais"), "505700", "15100", "0");
inline const QString kZele = line(QStringLiteral("Zele"), "510400", "40200", "0");

// The lines of the standard file in the editor's order.
inline QStringList standardLines()
{
    return {kAbbeville, kAbc, kBrest, kCalaisUpper, kCalais, kZele};
}

// `count` records named P00001, P00002... with whole coordinates, in order.
inline QByteArray numberedRecords(int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * 49);
    for (int i = 1; i <= count; ++i)
        bytes += record(QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), 500000 + i % 1000, 10000, 0);
    return bytes;
}

} // namespace fixtures
