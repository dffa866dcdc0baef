// "Exporter les lieux…" and "Importer des lieux…" of the editor's menu
// "Edition", as functions the editor calls with its list.
#pragma once

#include "racetimes.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace ExchangeActions {

// Asks for a file (.csv, .gpx or .kml), writes the lines to it and shows the
// result. Returns the message shown (it names the points that are not
// exactly exchangeable), or an empty string when the user cancelled.
QString exportPoints(QWidget *parent, const QStringList &lines, const Loft &loft);
// The same for a file already chosen.
QString exportPointsTo(QWidget *parent, const QString &path, const QStringList &lines, const Loft &loft);

// Asks for a file (.csv or .gpx), shows what importing it would do and, when
// the user confirms, returns the list with the points changed and added (the
// caller puts the lines in its order and writes them as it writes every
// change). Nothing when the user cancels or the file is refused.
std::optional<QStringList> importPoints(QWidget *parent, const QStringList &currentLines);
// The same for a file already chosen.
std::optional<QStringList> importPointsFrom(QWidget *parent, const QString &path, const QStringList &currentLines);

} // namespace ExchangeActions
