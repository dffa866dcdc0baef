#include "editorrecords.h"

#include "lieux.h"

namespace {

constexpr int kNamedAtMost = 10;

bool blankName(const char *record)
{
    for (int i = 0; i < kNameLength; ++i)
        if (record[i] != ' ')
            return false;
    return true;
}

// The name part of a line without its blanks around.
QString trimmedName(const QString &line)
{
    QStringView name = QStringView(line).left(kNameLength);
    while (!name.isEmpty() && name.front() == u' ')
        name = name.sliced(1);
    while (!name.isEmpty() && name.back() == u' ')
        name.chop(1);
    return name.toString();
}

} // namespace

QByteArray firstPoints(const QByteArray &fileBytes, qsizetype limit)
{
    const qsizetype count = fileBytes.size() / kRecordSize;
    qsizetype points = 0;
    qsizetype n = 0;
    const char *rec = fileBytes.constData();
    for (; n < count && points < limit; ++n, rec += kRecordSize)
        points += !blankName(rec);
    return fileBytes.left(n * kRecordSize);
}

QList<EditorRecord> editorRecords(const QByteArray &fileBytes, qsizetype limit)
{
    const QByteArray bytes = limit >= 0 ? firstPoints(fileBytes, limit) : fileBytes;
    // The lines are the ones the main window shows for the same records.
    const QStringList lines = linesFromRecords(bytes);
    QList<EditorRecord> records;
    records.reserve(lines.size());
    const qsizetype count = bytes.size() / kRecordSize;
    const char *rec = bytes.constData();
    for (qsizetype n = 0; n < count; ++n, rec += kRecordSize) {
        if (blankName(rec))
            continue;
        records.append({lines.at(records.size()), QByteArray(rec, kRecordSize)});
    }
    return records;
}

qsizetype pointCount(const QByteArray &fileBytes)
{
    const qsizetype count = fileBytes.size() / kRecordSize;
    qsizetype points = 0;
    const char *rec = fileBytes.constData();
    for (qsizetype n = 0; n < count; ++n, rec += kRecordSize)
        points += !blankName(rec);
    return points;
}

QByteArray editorFileBytes(const QList<EditorRecord> &records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * kRecordSize);
    for (const EditorRecord &r : records) {
        if (r.original.size() == kRecordSize)
            bytes.append(r.original);
        else
            bytes.append(recordsFromLines({r.line}));
    }
    return bytes;
}

QStringList namesNotShownAsTheyAre(const QList<EditorRecord> &records)
{
    QStringList names;
    for (const EditorRecord &r : records)
        if (!r.original.isEmpty() && !recordShownExactly(r.original))
            names.append(trimmedName(r.line));
    return names;
}

QString frenchCount(qint64 count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return count < 0 ? QLatin1Char('-') + digits : digits;
}

QString notShownNotice(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    QString text = names.size() == 1
        ? QStringLiteral("Un lieu de lâcher du fichier a des coordonnées que la liste ne peut pas "
                         "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                         "colonne, trop grande, ou qui n’est pas un nombre) :")
        : QStringLiteral("%1 lieux de lâcher du fichier ont des coordonnées que la liste ne peut pas "
                         "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                         "colonne, trop grande, ou qui n’est pas un nombre) :")
              .arg(frenchCount(names.size()));
    for (qsizetype i = 0; i < names.size() && i < kNamedAtMost; ++i)
        text += QStringLiteral("\n\u2022 ") + names.at(i);
    const qsizetype more = names.size() - kNamedAtMost;
    if (more == 1)
        text += QStringLiteral("\net 1 autre.");
    else if (more > 1)
        text += QStringLiteral("\net %1 autres.").arg(frenchCount(more));
    text += names.size() == 1
        ? QStringLiteral("\nTant que vous ne le modifiez pas, il est réécrit tel quel dans le fichier.")
        : QStringLiteral("\nTant que vous ne les modifiez pas, ils sont réécrits tels quels dans le fichier.");
    return text;
}
