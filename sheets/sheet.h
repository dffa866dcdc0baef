// A sheet as the program prints, shows and saves it: a title, the lines
// under it, the columns (heading and alignment) and the rows of texts. Each
// sheet has one builder (racesheets.h, sheetfiles.h, seasonsheets.h); the
// command line writes it as CSV (csvDocument), the windows show, print and
// save it through ui/toolkit's adapter, so a column added in a builder shows
// everywhere at once.
//
// QtCore only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sheets {

enum class Align { Left, Right, Center };

struct Column {
    QString heading;
    Align align = Align::Left;
};

struct Sheet {
    QString title;           // the first heading line of a printout
    QStringList notes;       // the lines under the title
    QList<Column> columns;   // headings, repeated on every printed page
    QList<QStringList> rows; // one text per column

    QStringList headings() const;
};

// What a CSV file of a sheet holds: the table alone (the command line's
// output), or the sheet's head first: the title and each note on a line of
// its own, a blank line, then the table.
enum class CsvHead { TableOnly, WithHead };

// The sheet in the program's CSV dialect (store/csv.h), with a byte-order
// mark in front when `byteOrderMark` is true (files saved from a window).
QByteArray csvDocument(const Sheet &sheet, bool byteOrderMark, CsvHead head = CsvHead::TableOnly);

} // namespace sheets
