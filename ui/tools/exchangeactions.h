// "Exporter les lieux…" and "Importer des lieux…" of the editor's menu
// "Edition", as functions the editor calls with its points.
#pragma once

#include "racetimes.h"
#include "releasepoint.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace ExchangeActions {

// Asks for a file (.csv, .gpx or .kml), writes the points to it and shows the
// result. Returns the message shown (it names the points left out and those
// not exactly exchangeable), or an empty string when the user cancelled.
QString exportPoints(QWidget *parent, const QList<ReleasePoint> &points, const raceday::Loft &loft);
// The same for a file already chosen.
QString exportPointsTo(QWidget *parent, const QString &path, const QList<ReleasePoint> &points,
                       const raceday::Loft &loft);

// Asks for a file (.csv or .gpx), shows what importing it would do and, when
// the user confirms, returns the points with those changed and added (every
// other point as it was, with its original bytes; the caller puts them in its
// order and writes them through the one writer, writePointFile). Nothing
// when the user cancels or the file is refused.
std::optional<QList<ReleasePoint>> importPoints(QWidget *parent, const QList<ReleasePoint> &current);
// The same for a file already chosen.
std::optional<QList<ReleasePoint>> importPointsFrom(QWidget *parent, const QString &path,
                                                    const QList<ReleasePoint> &current);

} // namespace ExchangeActions
