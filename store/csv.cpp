#include "csv.h"

namespace csv {

QString field(const QString &text)
{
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

Record readRecord(const QString &text, qsizetype &pos, QChar separator, int &lineNo)
{
    Record record;
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    // A line ends at "\n", at "\r\n" (counted once, at its "\n") or at a lone "\r".
    const auto endsLine = [&](qsizetype i) {
        return d[i] == u'\n' || (d[i] == u'\r' && !(i + 1 < n && d[i + 1] == u'\n'));
    };
    while (true) {
        QString field;
        if (pos < n && d[pos] == u'"') {
            // Quoted: up to the closing quote, doubled quotes stand for one.
            const int openedOn = lineNo;
            ++pos;
            bool closed = false;
            while (pos < n) {
                qsizetype run = pos;
                while (run < n && d[run] != u'"') {
                    if (endsLine(run))
                        ++lineNo;
                    ++run;
                }
                field.append(d + pos, run - pos);
                pos = run;
                if (pos >= n)
                    break;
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
                record.unclosedQuoteLine = openedOn;
                record.fields.append(field);
                return record;
            }
        }
        // Unquoted text (or what follows a closing quote) up to the separator
        // or the line end.
        qsizetype run = pos;
        while (run < n && d[run] != separator && d[run] != u'\n' && d[run] != u'\r')
            ++run;
        if (field.isNull())
            field = QString(d + pos, run - pos);
        else
            field.append(d + pos, run - pos);
        pos = run;
        record.fields.append(field);
        if (pos >= n)
            return record;
        if (d[pos] == separator) {
            ++pos;
            continue;
        }
        pos += (d[pos] == u'\r' && pos + 1 < n && d[pos + 1] == u'\n') ? 2 : 1;
        ++lineNo;
        return record;
    }
}

} // namespace csv
