// Fuzz target: the one reader and the one writer of the release-point file.
//
// The input is taken as the content of a release-point file, written to a
// temporary file and read by readPointFile. It must give the same points as
// the same bytes read from memory, each keeping its record's 49 bytes and
// every bit of its values; the limit keeps the first points and counts the
// others; and writePointFile must write back exactly the whole records that
// are not blank, in their order. A point given new values is written from
// them and reads back with the same bits.

#include "releasepoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePoint(const ReleasePoint &a, const ReleasePoint &b)
{
    return a.name() == b.name() && sameBits(a.lat, b.lat) && sameBits(a.est, b.est)
        && sameBits(a.ouest, b.ouest) && a.original() == b.original();
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    check(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder().filePath(QStringLiteral("distgen"));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }

    // The whole records that are not blank, as the file holds them.
    QByteArray kept;
    const QByteArray blankName(kNameLength, ' ');
    for (qsizetype at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        if (bytes.mid(at, kNameLength) != blankName)
            kept += bytes.mid(at, kRecordSize);
    }

    const PointFileRead read = readPointFile(path);
    check(read.ok);
    check(read.notKept == 0);
    check(read.stamp.exists && read.stamp.size == bytes.size());
    const QList<ReleasePoint> fromMemory = pointsOfRecords(bytes);
    check(read.points.size() == fromMemory.size());
    check(read.points.size() == kept.size() / kRecordSize);
    for (qsizetype i = 0; i < read.points.size(); ++i) {
        const ReleasePoint &p = read.points.at(i);
        check(samePoint(p, fromMemory.at(i)));
        check(p.original() == kept.mid(i * kRecordSize, kRecordSize));
        check(recordBytes(p) == p.original());
        check(p.name().size() == kNameLength);
        check(findPoint(read.points, p.name()) <= i);
    }

    // A limit keeps the first points and counts the others.
    const qsizetype limit = bytes.isEmpty() ? 0 : qsizetype(std::uint8_t(bytes.front()) % 8);
    const PointFileRead limited = readPointFile(path, limit);
    check(limited.points.size() == qMin(limit, read.points.size()));
    check(limited.notKept == read.points.size() - limited.points.size());

    // Written back untouched: exactly the kept records.
    const SaveResult saved = writePointFile(path, read.points, read.stamp);
    check(saved.ok);
    check(fileBytes(path) == kept);

    // A point given new values (the first one's swapped around) is written
    // from them and reads back bit for bit; the others keep their bytes.
    if (!read.points.isEmpty()) {
        QList<ReleasePoint> changed = read.points;
        ReleasePoint &first = changed.first();
        const double lat = first.lat;
        first.lat = first.ouest;
        first.ouest = first.est;
        first.est = lat;
        const SaveResult again = writePointFile(path, changed, currentStamp(path));
        check(again.ok);
        const PointFileRead back = readPointFile(path);
        check(back.ok && back.points.size() == changed.size());
        check(sameBits(back.points.first().lat, first.lat) && sameBits(back.points.first().est, first.est)
              && sameBits(back.points.first().ouest, first.ouest));
        check(back.points.first().name() == first.name());
        check(fileBytes(path).mid(kRecordSize) == kept.mid(kRecordSize));
    }
    return 0;
}
