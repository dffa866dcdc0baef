#include "releasepoint.h"

#include "filereasons.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kBlankName[kNameLength + 1] = "                         ";

QString readError(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, reason);
}

// Whether the record's original bytes still hold the exact bits of the
// point's values (its name is read from them).
bool originalHolds(const ReleasePoint &p, const char *rec)
{
    const double values[3] = {p.lat, p.est, p.ouest};
    for (int i = 0; i < 3; ++i) {
        if (qFromLittleEndian<quint64>(rec + kNameLength + 8 * i) != std::bit_cast<quint64>(values[i]))
            return false;
    }
    return true;
}

// Appends the points of the `count` whole records at `rec`, blank names
// skipped, keeping at most `limit` points in all (all when negative) and
// counting the others in `notKept`.
void appendPoints(const char *rec, qsizetype count, qsizetype limit, QList<ReleasePoint> &points,
                  qsizetype &notKept)
{
    for (qsizetype i = 0; i < count; ++i, rec += kRecordSize) {
        if (std::memcmp(rec, kBlankName, kNameLength) == 0)
            continue;
        if (limit >= 0 && points.size() >= limit)
            ++notKept;
        else
            points.append(ReleasePoint::fromRecord(rec));
    }
}

// Opens the file for reading and gives its descriptor and size, or -1 with
// *result saying why (nothing at all, and no error, when the file is
// missing). Non-blocking, so that opening a FIFO never waits for a writer;
// the kind of file is then checked on the open descriptor itself.
int openRegularFile(const QString &path, off_t *size, PointFileRead *result)
{
    const QByteArray native = QFile::encodeName(path);
    errno = 0;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return -1; // no file: no points, and nothing is created
        result->ok = false;
        result->error = readError(path,
                                  e == ENXIO ? QStringLiteral("ce n’est pas un fichier ordinaire")
                                             : fileErrorReason(e, QFileDevice::OpenError));
        return -1;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        result->ok = false;
        result->error = readError(path,
                                  dir ? QStringLiteral("c’est un dossier")
                                      : QStringLiteral("ce n’est pas un fichier ordinaire"));
        return -1;
    }
    *size = st.st_size;
    return fd;
}

// Reads the open file to its end into *result: its points (at most `limit`,
// the others counted) and its stamp. The file is read a block at a time:
// memory holds the points kept and one block, never the whole file. A read
// that fails leaves *result with the French reason and no points.
void readPoints(int fd, const QString &path, qsizetype limit, PointFileRead *result)
{
    constexpr qsizetype kBlockRecords = 4096;
    QByteArray block(kBlockRecords * kRecordSize, Qt::Uninitialized);
    ContentDigest digest;
    qint64 total = 0;
    qsizetype held = 0; // bytes of `block` not yet turned into points
    for (;;) {
        const ssize_t n = ::read(fd, block.data() + held, size_t(block.size() - held));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            *result = PointFileRead{};
            result->ok = false;
            result->error = readError(path, fileErrorReason(e, QFileDevice::ReadError));
            return;
        }
        if (n == 0)
            break; // the end of the file (which may have become shorter meanwhile)
        digest.add(QByteArrayView(block.constData() + held, n));
        total += n;
        held += n;
        const qsizetype whole = held / kRecordSize;
        appendPoints(block.constData(), whole, limit, result->points, result->notKept);
        const qsizetype rest = held - whole * kRecordSize;
        std::memmove(block.data(), block.constData() + whole * kRecordSize, size_t(rest));
        held = rest;
    }
    result->stamp.exists = true;
    result->stamp.size = total;
    result->stamp.modified = QFileInfo(path).lastModified();
    result->stamp.digest = digest.result();
}

QStringView trimmedView(QStringView name)
{
    while (!name.isEmpty() && name.front() == u' ')
        name = name.sliced(1);
    while (!name.isEmpty() && name.back() == u' ')
        name.chop(1);
    return name;
}

} // namespace

QString trimmedName(QStringView name)
{
    return trimmedView(name).toString();
}

QString ReleasePoint::name() const
{
    if (!m_fromRecord)
        return m_name;
    QString name(kNameLength, Qt::Uninitialized);
    cp1252::decode(m_record.data(), kNameLength, reinterpret_cast<char16_t *>(name.data()));
    return name;
}

QStringView ReleasePoint::name(std::array<char16_t, kNameLength> &buffer) const
{
    if (!m_fromRecord)
        return m_name;
    cp1252::decode(m_record.data(), kNameLength, buffer.data());
    return QStringView(buffer.data(), kNameLength);
}

QString ReleasePoint::trimmedName() const
{
    std::array<char16_t, kNameLength> buffer;
    return trimmedView(name(buffer)).toString();
}

QByteArray ReleasePoint::original() const
{
    return m_fromRecord ? QByteArray(m_record.data(), kRecordSize) : QByteArray();
}

const std::array<char, kRecordSize> *ReleasePoint::record() const
{
    return m_fromRecord ? &m_record : nullptr;
}

ReleasePoint ReleasePoint::fromValues(const QString &name, double lat, double est, double ouest)
{
    ReleasePoint p;
    p.m_name = name.left(kNameLength);
    if (p.m_name.size() < kNameLength)
        p.m_name.append(QString(kNameLength - p.m_name.size(), u' '));
    p.lat = lat;
    p.est = est;
    p.ouest = ouest;
    return p;
}

ReleasePoint ReleasePoint::fromRecord(const char *record)
{
    ReleasePoint p;
    p.lat = qFromLittleEndian<double>(record + kNameLength);
    p.est = qFromLittleEndian<double>(record + kNameLength + 8);
    p.ouest = qFromLittleEndian<double>(record + kNameLength + 16);
    std::memcpy(p.m_record.data(), record, kRecordSize);
    p.m_fromRecord = true;
    return p;
}

namespace {

// Writes the 49 bytes of the point at `out` (see recordBytes).
void writeRecord(const ReleasePoint &point, char *out)
{
    if (const auto *record = point.record(); record && originalHolds(point, record->data())) {
        std::memcpy(out, record->data(), kRecordSize);
        return;
    }
    std::array<char16_t, kNameLength> buffer;
    const qsizetype n = cp1252::encode(point.name(buffer).left(kNameLength), out);
    std::memset(out + n, ' ', size_t(kNameLength - n));
    qToLittleEndian<double>(point.lat, out + kNameLength);
    qToLittleEndian<double>(point.est, out + kNameLength + 8);
    qToLittleEndian<double>(point.ouest, out + kNameLength + 16);
}

} // namespace

QByteArray recordBytes(const ReleasePoint &point)
{
    QByteArray rec(kRecordSize, Qt::Uninitialized);
    writeRecord(point, rec.data());
    return rec;
}

QList<ReleasePoint> pointsOfRecords(const QByteArray &bytes, qsizetype limit, qsizetype *notKept)
{
    QList<ReleasePoint> points;
    qsizetype beyond = 0;
    appendPoints(bytes.constData(), bytes.size() / kRecordSize, limit, points, beyond);
    if (notKept)
        *notKept = beyond;
    return points;
}

QString pointLine(const ReleasePoint &point)
{
    return formligne(point.lieu());
}

bool isCoordinate(double value, Axis axis)
{
    const double most = axis == Axis::Latitude ? 895959.99 : 995959.99;
    return std::isfinite(value) && value >= 0 && value <= most;
}

bool hasCoordinates(const ReleasePoint &point)
{
    return isCoordinate(point.lat, Axis::Latitude) && isCoordinate(point.est, Axis::Longitude)
        && isCoordinate(point.ouest, Axis::Longitude);
}

PointFileRead readPointFile(const QString &path, qsizetype limit)
{
    PointFileRead result;
    off_t size = 0;
    const int fd = openRegularFile(path, &size, &result);
    if (fd < 0)
        return result;
    // Room for the points the file's size announces, up to the most a list
    // holds: the list then never holds two copies of itself while it grows.
    // (A file's size is only a hint: it may change while it is read.)
    const qsizetype announced = qsizetype(std::min<off_t>(size / kRecordSize, kMaxLines));
    result.points.reserve(limit >= 0 ? std::min(announced, limit) : announced);
    readPoints(fd, path, limit, &result);
    ::close(fd);
    return result;
}

SaveResult writePointFile(const QString &path, const QList<ReleasePoint> &points, const FileStamp &asRead)
{
    if (!sameFile(asRead, currentStamp(path))) {
        SaveResult changed;
        changed.ok = false;
        changed.error = QStringLiteral("Le fichier %1 a été modifié par ailleurs depuis sa lecture : "
                                       "il n’est pas remplacé.")
                            .arg(path);
        return changed;
    }
    QByteArray bytes(points.size() * kRecordSize, Qt::Uninitialized);
    char *out = bytes.data();
    for (const ReleasePoint &p : points) {
        writeRecord(p, out);
        out += kRecordSize;
    }
    return saveRecordFile(path, bytes);
}

QList<qsizetype> findPoints(const QList<ReleasePoint> &points, QStringView name, Qt::CaseSensitivity cs)
{
    const QStringView wanted = trimmedView(name);
    std::array<char16_t, kNameLength> buffer;
    QList<qsizetype> found;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (trimmedView(points.at(i).name(buffer)).compare(wanted, cs) == 0)
            found.append(i);
    }
    return found;
}

qsizetype findPoint(const QList<ReleasePoint> &points, QStringView name)
{
    const QStringView wanted = trimmedView(name);
    std::array<char16_t, kNameLength> buffer;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (trimmedView(points.at(i).name(buffer)) == wanted)
            return i;
    }
    return -1;
}
