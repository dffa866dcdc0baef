/*
 * Converts between Lieu values and the 55-character list lines, and turns 49-byte release-point
 * records into list lines. formligne pads or cuts the name to 25 characters and writes the columns
 * with writeColumnText. lireligne reads them back with readNumber. recordShownExactly reads a
 * record's three doubles in place and asks columnShowsExactly of each.
 */
#include "lieux.h"

#include "releasepoint.h"

#include <QtEndian>

#include <cstring>

namespace {

double readDouble(const char *p)
{
    // qFromLittleEndian reads from any address, which the record's doubles need: they start at
    // byte 25, not on an 8-byte boundary.
    return qFromLittleEndian<double>(p);
}

// The text of a column of a line, empty when the line is too short.
QStringView columnOf(QStringView ligne, qsizetype from, qsizetype width)
{
    if (ligne.size() <= from)
        return {};
    // mid clips the width at the line's end, so a shortened last column gives fewer characters,
    // and a missing column reads as 0.
    return ligne.mid(from, width);
}

} // namespace

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

QString formligne(const Lieu &lieu)
{
    // Every character is written below: 25 by the name and its blanks, 30 by the three columns.
    QString line(kLineLength, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(line.data());
    const qsizetype n = qMin<qsizetype>(lieu.nom.size(), kNameLength);
    std::memcpy(d, lieu.nom.constData(), size_t(n) * sizeof(char16_t));
    for (qsizetype i = n; i < kNameLength; ++i)
        d[i] = u' ';
    writeColumnText(lieu.lat, d + kNameLength);
    writeColumnText(lieu.est, d + kNameLength + kColumnWidth);
    writeColumnText(lieu.ouest, d + kNameLength + 2 * kColumnWidth);
    return line;
}

Lieu lireligne(QStringView ligne)
{
    Lieu l;
    l.nom = ligne.left(kNameLength).toString();
    // A short line still gives a 25-character name, padded as formligne pads it.
    if (l.nom.size() < kNameLength)
        l.nom.append(QString(kNameLength - l.nom.size(), u' '));
    l.lat = readNumber(columnOf(ligne, kNameLength, kColumnWidth));
    l.est = readNumber(columnOf(ligne, kNameLength + kColumnWidth, kColumnWidth));
    l.ouest = readNumber(columnOf(ligne, kNameLength + 2 * kColumnWidth, kColumnWidth));
    return l;
}

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

QStringList linesFromRecords(const QByteArray &bytes)
{
    const QList<ReleasePoint> points = pointsOfRecords(bytes);
    QStringList lines;
    lines.reserve(points.size());
    for (const ReleasePoint &point : points)
        lines.append(pointLine(point));
    return lines;
}

bool recordShownExactly(const QByteArray &record49)
{
    if (record49.size() != kRecordSize)
        return false;
    const char *rec = record49.constData();
    // The doubles follow the name at bytes 25, 33 and 41, ending at byte 49.
    return columnShowsExactly(readDouble(rec + kNameLength))
        && columnShowsExactly(readDouble(rec + kNameLength + 8))
        && columnShowsExactly(readDouble(rec + kNameLength + 16));
}
