// A release point as a value, the one reader of the release-point file and
// its one writer.
//
// A point keeps its name as stored (25 characters, blank-padded), its three
// binary64 values exactly as the record holds them (NaN payloads, -0 and all),
// and the record's original 49 bytes, so that a point nobody changed goes back
// to the file byte for byte. A point read holds its name only in those bytes,
// inside the value: a full file of 32,767 points is one block of memory with
// nothing beside it on the heap. The 55-character list line is only how a
// list shows a point: see formligne in lieux.h.
//
// Uses QtCore at most.
#pragma once

#include "checkedsave.h"
#include "fileguard.h"
#include "lieux.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

struct ReleasePoint {
    double lat = 0;   // DDMMSS
    double est = 0;   // DDMMSS, 0 when the point lies west
    double ouest = 0; // DDMMSS, 0 when the point lies east

    // The name as stored: 25 characters, blank-padded. A point read from the
    // file holds it only in its record's bytes and decodes it when asked.
    QString name() const;
    // The name as stored, decoded into `buffer` when it has to be: a view
    // that makes nothing on the heap, valid while `buffer` and the point are.
    QStringView name(std::array<char16_t, kNameLength> &buffer) const;
    // The name without the blanks around it, as lists and messages show it.
    QString trimmedName() const;
    // The point as the list-line operations see it.
    Lieu lieu() const { return {name(), lat, est, ouest}; }

    // Whether the point was read from the file and still has its record's
    // bytes; a point added or changed since has none.
    bool hasRecord() const { return m_fromRecord; }
    // The record's 49 bytes as read, empty when there are none.
    QByteArray original() const;
    // The same bytes where the point holds them, null when there are none.
    const std::array<char, kRecordSize> *record() const;

    // A point added or changed by the user: no record bytes; the name is cut
    // or blank-padded to 25 characters.
    static ReleasePoint fromValues(const QString &name, double lat, double est, double ouest);
    // The point of one record of the file (49 bytes at `record`).
    static ReleasePoint fromRecord(const char *record);

private:
    QString m_name;                           // made from values: its name
    std::array<char, kRecordSize> m_record{}; // read: the record as it was
    bool m_fromRecord = false;
};
// A point moves in memory as its bytes: lists grow without copying names.
Q_DECLARE_TYPEINFO(ReleasePoint, Q_RELOCATABLE_TYPE);

// A name without the blanks (U+0020) at either end. Only blanks go: other
// characters that look like space (a no-break space, a tab) are part of the
// name, so that a point stored unchanged keeps its bytes.
QString trimmedName(QStringView name);

// The 49 bytes a point is written as: its original bytes when it has them
// and they still hold the exact bits of its three values (its name is read
// from them),
// otherwise its name (cut or blank-padded to 25 characters, Windows-1252) and
// its three values as little-endian binary64.
QByteArray recordBytes(const ReleasePoint &point);

// The points of the records in `bytes` (the content of a release-point file):
// file order, blank names skipped, a trailing partial record ignored. At most
// `limit` points are kept (all when negative); the others are counted in
// *notKept when it is given.
QList<ReleasePoint> pointsOfRecords(const QByteArray &bytes, qsizetype limit = -1,
                                    qsizetype *notKept = nullptr);

// The 55-character list line that shows the point (formligne).
QString pointLine(const ReleasePoint &point);

// ---- what is a coordinate ------------------------------------------------------
// A DDMMSS value is a coordinate when it is finite, not negative, and at most
// 895959.99 for a latitude or 995959.99 for a longitude. Exports, the map and
// its check use this one rule.
enum class Axis { Latitude, Longitude };
bool isCoordinate(double value, Axis axis);
// All three values of the point are coordinates.
bool hasCoordinates(const ReleasePoint &point);

// ---- the one reader ----------------------------------------------------------------
struct PointFileRead {
    bool ok = true;             // false: the file exists but cannot be read
    QString error;              // French reason naming the full path when !ok
    QList<ReleasePoint> points; // file order, blank names skipped, at most `limit`
    qsizetype notKept = 0;      // points of the file beyond `limit`
    FileStamp stamp;            // the file as it was read (exists false when missing)
};

// Reads the release-point file. Never creates anything: a missing file gives
// no points. Only a regular file is read (a folder, a FIFO, a device or a
// socket is refused before any read); it is read in blocks, keeping at most
// `limit` points (all when negative) and counting the others.
PointFileRead readPointFile(const QString &path, qsizetype limit = -1);

// ---- the one writer ----------------------------------------------------------------
// Writes the points, each by recordBytes, through the checked save, after
// checking that the file is still the one stamped when it was read (refused
// with a French reason otherwise). A file that nobody may write is never
// replaced. The caller holds the edit lock (EditLock) beside the file.
SaveResult writePointFile(const QString &path, const QList<ReleasePoint> &points, const FileStamp &asRead);

// ---- finding a point ---------------------------------------------------------------
// The index of the first point whose name, blanks around trimmed, equals
// `name` with its blanks trimmed (exact case); -1 when there is none.
qsizetype findPoint(const QList<ReleasePoint> &points, QStringView name);
// The indexes, in list order, of every point whose name matches `name` as
// findPoint compares them, letter case as `cs` says.
QList<qsizetype> findPoints(const QList<ReleasePoint> &points, QStringView name,
                            Qt::CaseSensitivity cs = Qt::CaseSensitive);
