// The two sheets as tables of texts: the distance sheet ("carnet des
// distances") and the calendar of closing and opening times. The same rows
// feed the windows, the printouts, the CSV files and the command line, so a
// figure on a sheet is always the figure the main window shows.
//
// QtCore only.
#pragma once

#include "racetimes.h"
#include "releasepoint.h"
#include "sheet.h"
#include "sheets.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The loft as the main window's labels show it:
// "48:50:00,00 N, 02:20:11,00 E" (or "O" for a west longitude).
QString loftText(const raceday::Loft &loft);

// ---- distance sheet -----------------------------------------------------------------
struct DistanceSheetRow {
    QString line;            // the list line, as the editor orders it
    QString name;            // characters 1-25, blanks trimmed
    QString lat, est, ouest; // the list's columns, blanks trimmed ("471300", "0", "13300")
    double distance = -1;    // whole metres; -1 when the loft has no latitude to measure from
    int capTenths = -1;      // cap de vol in tenths of a degree, -1 when there is none
};

enum class SheetOrder {
    Name,     // the editor's order of lines (names trimmed): French alphabetical, case ignored
    Distance, // nearest first; equal distances in name order
};

// One row per point, in the points' order.
QList<DistanceSheetRow> distanceSheetRows(const QList<ReleasePoint> &points, const raceday::Loft &loft);
void sortDistanceSheet(QList<DistanceSheetRow> &rows, SheetOrder order);

// "Lieu;Latitude;Longitude est;Longitude ouest;Distance (m);Cap (°)" as fields.
QStringList distanceSheetHeader();
// The six texts of a row: name, the three coordinates, "341029", "56,8".
QStringList distanceSheetCells(const DistanceSheetRow &row);
QString distanceText(double metres); // "" for -1
QString capDegreesText(int capTenths);

// ---- calendar ---------------------------------------------------------------------------
// "Date;FERMETURE à PARIS;OUVERTURE à PARIS;Temps mort;FERMETURE personnalisée;
// OUVERTURE personnalisée" as fields.
QStringList calendarHeader();
// The six texts of a row, the date written JJ/MM/AAAA.
QStringList calendarCells(const sheetrows::CalendarRow &row);

// "24/07/2027".
QString longDateText(raceday::CivilDate date);
// Reads "JJ/MM/AAAA" as velocity::readDate does (white space around
// allowed). False when the text is not such a date.
bool readLongDate(QStringView text, raceday::CivilDate *date);

// Why a calendar range cannot be drawn up, in French, or an empty string.
QString calendarRangeProblem(raceday::CivilDate first, raceday::CivilDate last);

namespace sheets {

// The distance sheet's columns: the name left, the coordinates and figures right.
QList<Column> distanceSheetColumns();
// "Carnet des distances": the loft, the date it is edited and the order
// under the title, a row per point (distanceSheetCells) in the rows' order.
Sheet distanceSheet(const QList<DistanceSheetRow> &rows, const raceday::Loft &loft, raceday::CivilDate edited,
                    SheetOrder order);

// "Calendrier des heures": the loft and the range under the title, a row per
// day (calendarCells).
Sheet calendarSheet(const std::vector<sheetrows::CalendarRow> &rows, const raceday::Loft &loft,
                    raceday::CivilDate first, raceday::CivilDate last);

} // namespace sheets
