// Reading release points from other programs' files: CSV (spreadsheets) and
// GPX 1.1 / 1.0 waypoints. Outside input is never trusted: a file that is not
// what its name says, binary, empty, malformed or larger than 50 MB is
// refused as a whole with a French reason; a point that cannot be read is
// refused alone, with its line number.
//
// Uses QtCore at most.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace exchange {

constexpr qint64 kMaxImportBytes = 50LL * 1024 * 1024;

enum class Format { Unknown, Csv, Gpx, Kml };
// The format a file name's extension names (letter case ignored).
Format formatOfPath(const QString &path);
// Whether points can be imported from a file of the format (CSV and GPX).
bool canImport(Format format);
// The extensions, in French, of every format (".csv, .gpx ou .kml") or of
// those that can be imported (".csv ou .gpx"); `lastJoin` joins the last two
// ("ou", "et").
QString extensionsText(bool importable, const QString &lastJoin = QStringLiteral("ou"));
// Why a file of the format cannot be imported, in French; empty when it can.
QString importRefusal(Format format);

// One point of a file, its coordinates read but its name not yet judged.
struct SourcePoint {
    int line = 0;         // line of the file where the point starts (1 = first line)
    QString name;         // as the file gives it
    bool ok = false;      // the coordinates could be read
    QString error;        // French reason when !ok
    std::int64_t lat = 0; // DDMMSS hundredths
    std::int64_t est = 0;
    std::int64_t ouest = 0;
};

struct SourceFile {
    bool ok = false;
    bool readFailure = false;  // the file itself could not be read (missing, rights, ...)
    QString error;             // French reason when !ok
    QList<SourcePoint> points; // in file order
};

// A CSV file: one header line naming the columns, separator ";", "," or tab
// taken from the header. Understood columns (letter case and accents
// ignored): Lieu/Nom; Latitude/Lat; Longitude est/Est; Longitude ouest/Ouest;
// Longitude/Lon (one column with a sign or an E/O/W letter); each of these
// with "(degrés)" holds decimal degrees. Where a file has degree columns as
// well, the other coordinate columns are DDMMSS and count; the degree columns
// are checked against them to the hundredth of a second.
SourceFile readCsv(const QByteArray &bytes);
// A GPX file: the waypoints (<wpt lat lon><name>) under the root <gpx>.
SourceFile readGpx(const QByteArray &bytes);
// Reads the file at `path` by its extension (.csv or .gpx).
SourceFile readPointsFile(const QString &path);

} // namespace exchange
