/*
 * Writes tables in the program's semicolon dialect and reads them back one record at a time. field
 * quotes a value only when it must, line joins fields, and document stacks header and rows into
 * UTF-8 bytes. readRecord is called once per record with the same pos and lineNo, which it moves
 * on.
 */
#include "csv.h"

namespace csv {

QString field(const QString &text)
{
    // Only these four characters force quotes: a"b becomes "a""b", while a plain value, even with
    // blanks around it, is left as it is.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString line(const QStringList &fields)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += u';';
        out += field(fields.at(i));
    }
    return out;
}

QByteArray document(const QStringList &header, const QList<QStringList> &rows, bool byteOrderMark)
{
    QString text = line(header) + u'\n';
    for (const QStringList &row : rows)
        text += line(row) + u'\n';
    QByteArray bytes = text.toUtf8();
    if (byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QStringList readRecord(QStringView text, qsizetype &pos, QChar separator, int &lineNo, bool &unterminated)
{
    QStringList fields;
    const qsizetype n = text.size();
    const QChar *d = text.data();
    unterminated = false;
    for (;;) {
        QString field;
        if (pos < n && d[pos] == u'"') {
            ++pos;
            bool closed = false;
            while (pos < n) {
                qsizetype run = pos;
                while (run < n && d[run] != u'"') {
                    // Inside quotes a "\r\n" pair counts as one line, on its "\n"; a lone "\r"
                    // counts on its own.
                    if (d[run] == u'\n' || (d[run] == u'\r' && !(run + 1 < n && d[run + 1] == u'\n')))
                        ++lineNo;
                    ++run;
                }
                field.append(d + pos, run - pos);
                pos = run;
                if (pos >= n)
                    break;
                // A doubled quote stands for one and keeps the field open; any other quote closes
                // it.
                if (pos + 1 < n && d[pos + 1] == u'"') {
                    field += u'"';
                    pos += 2;
                    continue;
                }
                ++pos;
                closed = true;
                break;
            }
            if (!closed) {
                unterminated = true;
                fields.append(field);
                return fields;
            }
        }
        // Text after a closing quote, up to the separator, joins the same field: "ab"cd; gives
        // abcd. Called with pos at the end of the text, the reader returns one empty field.
        qsizetype run = pos;
        while (run < n && d[run] != separator && d[run] != u'\n' && d[run] != u'\r')
            ++run;
        field.append(d + pos, run - pos);
        pos = run;
        fields.append(field);
        if (pos >= n)
            return fields;
        if (d[pos] == separator) {
            ++pos;
            continue;
        }
        pos += (d[pos] == u'\r' && pos + 1 < n && d[pos + 1] == u'\n') ? 2 : 1;
        ++lineNo;
        return fields;
    }
}

} // namespace csv
