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

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exchange {

QByteArray csvContent(const QStringList &lines);
// Points whose coordinates are not numbers within the globe are left out and
// named in *skipped.
QByteArray gpxContent(const QStringList &lines, QStringList *skipped = nullptr);
// The loft comes first, as the placemark "Colombier".
QByteArray kmlContent(const QStringList &lines, const Loft &loft, QStringList *skipped = nullptr);

// The points of the list that an export and an import would not give back
// exactly, each as "NAME : reason" (see inexactReason; also a name given twice).
QStringList inexactPoints(const QStringList &lines);

struct ExportResult {
    bool ok = true;
    QString error;        // French reason when !ok: nothing was written
    QString message;      // French summary when ok, naming the points not exactly exchangeable
    int exported = 0;
    QStringList inexact;  // as inexactPoints
    QStringList skipped;  // points left out of a GPX or KML file
};

// Writes the lines to `path` in the format its extension names (.csv, .gpx, .kml).
ExportResult exportPoints(const QString &path, const QStringList &lines, const Loft &loft);

} // namespace exchange
