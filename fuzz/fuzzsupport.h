// What the fuzz targets share: a check that stops the run where it fails, and
// the test that points survive being stored in the release-point file.
#pragma once

#include "releasepoint.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

inline void failAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

// The points written as records and read back: the same points (names and
// list lines), so the file holds them exactly.
inline bool storedExactly(const QList<ReleasePoint> &points)
{
    QByteArray bytes;
    for (const ReleasePoint &p : points)
        bytes += recordBytes(p);
    const QList<ReleasePoint> back = pointsOfRecords(bytes);
    if (back.size() != points.size())
        return false;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (pointLine(back.at(i)) != pointLine(points.at(i)) || back.at(i).name() != points.at(i).name())
            return false;
    }
    return true;
}

} // namespace fuzzsupport

#define check(condition) fuzzsupport::failAt((condition), __LINE__)
