#include "lieux.h"

#include "checkedsave_p.h"
#include "filereasons.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>

namespace {

double readDouble(const char *p)
{
    return qFromLittleEndian<double>(p);
}

void writeDouble(double v, char *p)
{
    qToLittleEndian<double>(v, p);
}

// The text of a column of a line, empty when the line is too short.
QStringView columnOf(QStringView ligne, qsizetype from, qsizetype width)
{
    if (ligne.size() <= from)
        return {};
    return ligne.mid(from, width);
}

// Fills the 49-byte record at `rec` from a list line.
void recordFromLine(QStringView line, char *rec)
{
    const qsizetype n = cp1252::encode(line.left(kNameLength), rec);
    std::memset(rec + n, ' ', size_t(kNameLength - n));
    writeDouble(readNumber(columnOf(line, kNameLength, kColumnWidth)), rec + kNameLength);
    writeDouble(readNumber(columnOf(line, kNameLength + kColumnWidth, kColumnWidth)), rec + kNameLength + 8);
    writeDouble(readNumber(columnOf(line, kNameLength + 2 * kColumnWidth, kColumnWidth)),
                rec + kNameLength + 16);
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

// Appends the lines of the records of the open file. The records are read a
// block at a time and turned into lines at once, so a large file is never
// held whole in memory beside its lines. False when a read fails (errno
// tells why).
bool appendFileLines(QFile &file, QStringList &lines)
{
    constexpr qsizetype kBlockRecords = 4096;
    lines.reserve(lines.size() + qsizetype(file.size() / kRecordSize));
    QByteArray block(kBlockRecords * kRecordSize, Qt::Uninitialized);
    qsizetype held = 0;   // bytes of `block` not yet turned into lines
    for (;;) {
        const qint64 n = file.read(block.data() + held, block.size() - held);
        if (n < 0)
            return false;
        if (n == 0)
            return true;   // end of the file (which may have become shorter meanwhile)
        held += n;
        const qsizetype whole = held / kRecordSize;
        appendLines(block.constData(), whole, lines);
        const qsizetype rest = held - whole * kRecordSize;
        std::memmove(block.data(), block.constData() + whole * kRecordSize, size_t(rest));
        held = rest;
    }
}

QString readError(const QString &chemin, const QString &reason)
{
    return QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, reason);
}

QString writeError(const QString &chemin, const QString &reason)
{
    return QStringLiteral("Impossible d’écrire le fichier %1 : %2").arg(chemin, reason);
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
// Records and the file
// ---------------------------------------------------------------------------

QStringList linesFromRecords(const QByteArray &bytes)
{
    const qsizetype count = bytes.size() / kRecordSize;
    QStringList lines;
    lines.reserve(count);
    appendLines(bytes.constData(), count, lines);
    return lines;
}

QByteArray recordsFromLines(const QStringList &lines)
{
    QByteArray bytes(lines.size() * kRecordSize, Qt::Uninitialized);
    char *rec = bytes.data();
    for (const QString &line : lines) {
        recordFromLine(line, rec);
        rec += kRecordSize;
    }
    return bytes;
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

ReadResult lirelieux(const QString &chemin)
{
    ReadResult result;
    const QFileInfo info(chemin);
    if (!info.exists() && !info.isSymLink()) {
        // A missing file is created empty; when that is not possible the
        // list is simply empty.
        QFile create(chemin);
        if (create.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            create.close();
        return result;
    }
    if (info.isDir()) {
        result.ok = false;
        result.error = readError(chemin, QStringLiteral("c’est un dossier"));
        return result;
    }
    if (info.exists() && !info.isFile()) {
        // Devices, pipes and sockets: reading them could block or never end.
        result.ok = false;
        result.error = readError(chemin, QStringLiteral("ce n’est pas un fichier ordinaire"));
        return result;
    }

    QFile file(chemin);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int e = errno;
        result.ok = false;
        result.error = readError(chemin, fileErrorReason(e, file.error()));
        return result;
    }

    errno = 0;
    if (!appendFileLines(file, result.lines)) {
        const int e = errno;
        result.ok = false;
        result.lines.clear();
        result.error = readError(chemin, fileErrorReason(e, QFileDevice::ReadError));
    }
    return result;
}

WriteResult ecrirelieux(const QString &chemin, const QStringList &lines)
{
    WriteResult result;
    const QFileInfo info(chemin);
    if (info.isDir()) {
        result.ok = false;
        result.error = writeError(chemin, QStringLiteral("c’est un dossier"));
        return result;
    }

    // A file that nobody may write is read-only: it is not replaced, not even
    // by a user whose rights would let the rename go through.
    constexpr QFileDevice::Permissions kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && !(info.permissions() & kAnyWrite)) {
        result.ok = false;
        result.error = writeError(chemin, QStringLiteral("le fichier est en lecture seule"));
        return result;
    }

    const SaveResult saved = checkedsave_detail::save(chemin, recordsFromLines(lines));
    result.ok = saved.ok;
    if (!saved.ok)
        result.error = writeError(chemin, saved.error);
    result.notice = saved.notice;
    return result;
}
