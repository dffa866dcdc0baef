// Writing the release points for other programs: CSV for spreadsheets,
// GPX 1.1 waypoints for GPS programs, KML 2.2 placemarks (with the loft) for
// map programs. Every file goes through the checked save.
//
// CSV: the program's CSV dialect with its byte-order mark and the header
//   Lieu;Latitude;Longitude est;Longitude ouest;Latitude (degrés);Longitude (degrés)
//   the name with its blanks trimmed, the three DDMMSS columns as the list
//   shows them without their blanks, decimal degrees with 8 decimals and a
//   decimal comma, west negative.
// GPX and KML: decimal degrees with 8 decimals and a decimal point.
//
// Uses QtCore and the loft of calc.
#pragma once

#include "racetimes.h"
#include "releasepoint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exchange {

// A point that is not a coordinate (hasCoordinates false) is written to CSV
// with its columns as the list shows them and no degrees; GPX and KML leave
// it out and name it in *skipped.
QByteArray csvContent(const QList<ReleasePoint> &points);
QByteArray gpxContent(const QList<ReleasePoint> &points, QStringList *skipped = nullptr);
// The loft comes first, as the placemark "Colombier".
QByteArray kmlContent(const QList<ReleasePoint> &points, const raceday::Loft &loft,
                      QStringList *skipped = nullptr);

// The points that an export and an import would not give back exactly,
// each as "NAME : reason" (see inexactReason; also a name given twice).
QStringList inexactPoints(const QList<ReleasePoint> &points);

struct ExportResult {
    bool ok = true;
    QString error;   // French reason when !ok: nothing was written
    QString message; // French summary when ok, then the notice
    QString summary; // "12 lieux exportés dans …"
    QString notice;  // French notice naming the points left out or not
                     // exactly exchangeable, and the save's notice;
                     // empty when there is nothing to say
    int exported = 0;
    QStringList inexact; // as inexactPoints
    QStringList skipped; // points left out of a GPX or KML file
};

// Writes the points to `path` in the format its extension names (.csv, .gpx, .kml).
ExportResult exportPoints(const QString &path, const QList<ReleasePoint> &points, const raceday::Loft &loft);

} // namespace exchange
