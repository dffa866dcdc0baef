/*
 * Turns a Sheet into CSV bytes: either the bare table, or the title as the first row, then one row
 * per note, an empty row, the headings and the rows.
 */
#include "sheet.h"

#include "csv.h"

namespace sheets {

QStringList Sheet::headings() const
{
    QStringList out;
    out.reserve(columns.size());
    for (const Column &c : columns)
        out << c.heading;
    return out;
}

QByteArray csvDocument(const Sheet &sheet, bool byteOrderMark, CsvHead head)
{
    if (head == CsvHead::TableOnly)
        return csv::document(sheet.headings(), sheet.rows, byteOrderMark);
    QList<QStringList> lines;
    lines.reserve(sheet.notes.size() + 2 + sheet.rows.size());
    for (const QString &note : sheet.notes)
        lines << QStringList{note};
    lines << QStringList{} << sheet.headings();
    lines += sheet.rows;
    return csv::document({sheet.title}, lines, byteOrderMark);
}

} // namespace sheets
