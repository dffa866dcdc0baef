#include "lieux.h"

#include <QtEndian>

#include <cstring>

namespace {

double readDouble(const char *p)
{
    return qFromLittleEndian<double>(p);
}

// The text of a column of a line, empty when the line is too short.
QStringView columnOf(QStringView ligne, qsizetype from, qsizetype width)
{
    if (ligne.size() <= from)
        return {};
    return ligne.mid(from, width);
}

// Appends the list lines of the `count` whole records at `rec`.
void appendLines(const char *rec, qsizetype count, QStringList &lines)
{
    static constexpr char kBlankName[kNameLength + 1] = "                         ";
    for (qsizetype n = 0; n < count; ++n, rec += kRecordSize) {
        if (std::memcmp(rec, kBlankName, kNameLength) == 0)
            continue;
        QString line(kLineLength, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(line.data());
        cp1252::decode(rec, kNameLength, d);
        writeColumnText(readDouble(rec + kNameLength), d + kNameLength);
        writeColumnText(readDouble(rec + kNameLength + 8), d + kNameLength + kColumnWidth);
        writeColumnText(readDouble(rec + kNameLength + 16), d + kNameLength + 2 * kColumnWidth);
        lines.append(std::move(line));
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

QString formligne(const Lieu &lieu)
{
    QString line(kLineLength, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(line.data());
    const qsizetype n = qMin<qsizetype>(lieu.nom.size(), kNameLength);
    std::memcpy(d, lieu.nom.constData(), size_t(n) * sizeof(char16_t));
    for (qsizetype i = n; i < kNameLength; ++i)
        d[i] = u' ';
    writeColumnText(lieu.lat, d + kNameLength);
    writeColumnText(lieu.est, d + kNameLength + kColumnWidth);
    writeColumnText(lieu.ouest, d + kNameLength + 2 * kColumnWidth);
    return line;
}

Lieu lireligne(QStringView ligne)
{
    Lieu l;
    l.nom = ligne.left(kNameLength).toString();
    if (l.nom.size() < kNameLength)
        l.nom.append(QString(kNameLength - l.nom.size(), u' '));
    l.lat = readNumber(columnOf(ligne, kNameLength, kColumnWidth));
    l.est = readNumber(columnOf(ligne, kNameLength + kColumnWidth, kColumnWidth));
    l.ouest = readNumber(columnOf(ligne, kNameLength + 2 * kColumnWidth, kColumnWidth));
    return l;
}

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

QStringList linesFromRecords(const QByteArray &bytes)
{
    const qsizetype count = bytes.size() / kRecordSize;
    QStringList lines;
    lines.reserve(count);
    appendLines(bytes.constData(), count, lines);
    return lines;
}

bool recordShownExactly(const QByteArray &record49)
{
    if (record49.size() != kRecordSize)
        return false;
    const char *rec = record49.constData();
    return columnShowsExactly(readDouble(rec + kNameLength))
        && columnShowsExactly(readDouble(rec + kNameLength + 8))
        && columnShowsExactly(readDouble(rec + kNameLength + 16));
}
