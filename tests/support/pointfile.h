// Release-point files made from list lines for tests and benchmarks: a line
// gives its point as the list shows it (its first 25 characters are the name,
// its three columns the values), and the file is written by the program's own
// writer and read by its own reader.
#pragma once

#include "fileguard.h"
#include "releasepoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace fixtures {

// The point a list line shows.
inline ReleasePoint pointOfLine(const QString &line)
{
    const Lieu lieu = lireligne(line);
    return ReleasePoint::fromValues(lieu.nom, lieu.lat, lieu.est, lieu.ouest);
}

inline QList<ReleasePoint> pointsOfLines(const QStringList &lines)
{
    QList<ReleasePoint> points;
    points.reserve(lines.size());
    for (const QString &line : lines)
        points.append(pointOfLine(line));
    return points;
}

// The list lines of the points, in their order.
inline QStringList linesOfPoints(const QList<ReleasePoint> &points)
{
    QStringList lines;
    lines.reserve(points.size());
    for (const ReleasePoint &point : points)
        lines.append(pointLine(point));
    return lines;
}

// The records of the lines, record i from line i, as the writer lays them out.
inline QByteArray recordsOfLines(const QStringList &lines)
{
    QByteArray bytes;
    bytes.reserve(lines.size() * kRecordSize);
    for (const QString &line : lines)
        bytes += recordBytes(pointOfLine(line));
    return bytes;
}

// Writes the file anew with the points of the lines, over whatever is there.
inline SaveResult writeLines(const QString &path, const QStringList &lines)
{
    return writePointFile(path, pointsOfLines(lines), currentStamp(path));
}

// The list lines of the file's points (none when it is missing or unreadable).
inline QStringList readLines(const QString &path)
{
    return linesOfPoints(readPointFile(path).points);
}

} // namespace fixtures
