// The program's one CSV dialect: UTF-8, ";" between fields, decimal comma in
// numbers, one header line, a field quoted with '"' (inner quotes doubled)
// when it holds ";", '"' or a line break. Lines end with "\n".
// Files saved from a window start with a UTF-8 byte-order mark so that
// spreadsheet programs read the accents; standard output gets none.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace csv {

// One field, quoted when it must be.
QString field(const QString &text);
// One line of fields joined by ";", without the line end.
QString line(const QStringList &fields);
// A whole table: header then rows, each line ended by "\n", as UTF-8 bytes,
// with a byte-order mark in front when `byteOrderMark` is true.
QByteArray document(const QStringList &header, const QList<QStringList> &rows, bool byteOrderMark);

// Reading a text in this dialect (with any separator): the record that
// starts at `pos`. A field that starts with '"' runs to the closing quote
// (doubled quotes stand for one; separators and line breaks inside are
// text), then to the separator; other fields run to the separator or the
// line end ("\n", "\r\n" or "\r"). `pos` moves past the record's line end
// and `lineNo` counts every line end passed, those inside quotes included.
// `unterminated` when a quote is never closed (the record then runs to the
// end of the text).
QStringList readRecord(QStringView text, qsizetype &pos, QChar separator, int &lineNo, bool &unterminated);

} // namespace csv
