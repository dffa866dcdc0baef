// Printing a table on pages: the title and the column headings on every page,
// "Page n/N" at the foot of every page, an optional picture (a chart) after
// the rows. Used by every tool that prints or saves a table as PDF.
#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

namespace toolkit {

struct PaintedTable {
    QString title;      // first heading line, on every page
    QStringList notes;  // lines under the title, first page only
    QStringList header; // column headings, repeated on every page
    QList<QStringList> rows;
    QList<Qt::Alignment> alignments; // per column (left when missing)
    QImage picture;                  // optional, after the rows, on a page of its own if needed
};

// A sheet as printed: its title, notes, headings, rows and alignments, and
// `picture` after the rows.
PaintedTable paintedTable(const sheets::Sheet &sheet, const QImage &picture = QImage());
Qt::Alignment alignmentOf(sheets::Align align);

// Whether the table's columns fit across the device's page with a body of
// 8 points at least; a table that does not is printed on landscape pages.
bool fitsAcross(QPagedPaintDevice &device, const PaintedTable &table);

// Lays the table out on the device's pages. Returns an empty string, or a
// French reason when the device could not be painted on.
QString paintTable(QPagedPaintDevice &device, const PaintedTable &table);

// The same table as the bytes of a PDF file (A4, portrait unless the columns
// need landscape), to be saved with
// checkedSave. Empty, with a French reason in *error, on failure.
QByteArray tablePdf(const PaintedTable &table, QString *error);

// Prints on the program's printer. A printer with no usable queue or file yet
// takes the system's default queue; one set up to write a PDF file writes it
// through the checked save (printout.h), keeping the old file on a failure.
// Returns an empty string, or a French reason; `notice`, when given, receives
// a French remark on the file written (e.g. its owner could not be kept).
QString printTable(QPrinter &printer, const PaintedTable &table, QString *notice = nullptr);

// Makes `printer` point at something that can print, when it does not yet:
// a printer without a chosen queue or file, or whose queue has gone, takes the
// system's default printer. False when there is nothing to print on at all.
bool ensureUsablePrinter(QPrinter &printer);

} // namespace toolkit
