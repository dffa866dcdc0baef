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

} // namespace csv
