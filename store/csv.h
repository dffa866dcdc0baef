// The program's one CSV dialect: UTF-8, ";" between fields, decimal comma in
// numbers, one header line, a field quoted with '"' (inner quotes doubled)
// when it holds ";", '"' or a line break. Lines end with "\n".
// Files saved from a window start with a UTF-8 byte-order mark so that
// spreadsheet programs read the accents; standard output gets none.
// Reading takes the separator the file uses and lines ended by "\n", "\r\n"
// or a lone "\r".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace csv {

// One field, quoted when it must be.
QString field(const QString &text);
// One line of fields joined by ";", without the line end.
QString line(const QStringList &fields);
// A whole table: header then rows, each line ended by "\n", as UTF-8 bytes,
// with a byte-order mark in front when `byteOrderMark` is true.
QByteArray document(const QStringList &header, const QList<QStringList> &rows, bool byteOrderMark);

// One record read from `text` at `pos`: its fields, separated by `separator`,
// a quoted field holding separators, doubled quotes and line ends. `pos` moves
// past the record's line end and `lineNo` (the line `pos` was on, 1 for the
// first) counts every line the record spans. When a quote opens and the text
// ends before it closes, `unclosedQuoteLine` is the line where that quote
// opens, the fields read so far are returned and `pos` is at the end;
// otherwise it is 0.
struct Record {
    QStringList fields;
    int unclosedQuoteLine = 0;
};
Record readRecord(const QString &text, qsizetype &pos, QChar separator, int &lineNo);

} // namespace csv
