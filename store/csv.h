// The program's one CSV dialect: UTF-8, ";" between fields, decimal comma in
// numbers, one header line, a field quoted with '"' (inner quotes doubled)
// when it holds ";", '"' or a line break. Lines end with "\n".
// Files saved from a window start with a UTF-8 byte-order mark so that
// spreadsheet programs read the accents; standard output gets none.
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

} // namespace csv
