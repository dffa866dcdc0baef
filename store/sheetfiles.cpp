// The two sheets as tables of texts (see sheetfiles.h).
#include "sheetfiles.h"

#include "lieux.h"

#include <QCollator>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

// A missing file returns the default result with no error set. Opening and reading are checked
// separately, and both failures give the same message, naming the file by its base name only.
ReleasePointsRead readReleasePoints(const QString &chemin)
{
    ReleasePointsRead result;
    QFile file(chemin);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.ok = false;
        result.error = QStringLiteral("Le fichier des lieux « %1 » n’a pas pu être lu : %2")
                           .arg(QFileInfo(chemin).fileName(), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    // The bytes are checked after readAll, so a failure after a successful open is still reported
    // rather than treated as a short file.
    if (file.error() != QFileDevice::NoError) {
        result.ok = false;
        result.error = QStringLiteral("Le fichier des lieux « %1 » n’a pas pu être lu : %2")
                           .arg(QFileInfo(chemin).fileName(), file.errorString());
        return result;
    }
    // The bytes become list lines only when both the open and the read succeeded.
    result.lines = linesFromRecords(bytes);
    return result;
}

namespace {

// dd:mm:ss,cc of a DDMMSS number to the hundredth of a second.
QString ddmmssText(double value)
{
    // Rounding to whole hundredths first carries a near-whole second over. 453012.5 gives 45301250
    // cents, shown as "45:30:12,50". 12.999 gives 1300 cents, shown as "00:00:13,00".
    const qint64 cents = qRound64(value * 100);
    return QStringLiteral("%1:%2:%3,%4")
        .arg(cents / 1000000, 2, 10, QLatin1Char('0'))
        .arg(cents / 10000 % 100, 2, 10, QLatin1Char('0'))
        .arg(cents / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString loftText(const Loft &loft)
{
    QString text = ddmmssText(loft.lat) + QStringLiteral(" N, ");
    // The east value is shown unless only the west one is at least 1. When both are below 1 the
    // point is shown as east. With est 0 and ouest 23000 it shows the west value with " O".
    if (loft.est >= 1 || loft.ouest < 1)
        text += ddmmssText(loft.est) + QStringLiteral(" E");
    else
        text += ddmmssText(loft.ouest) + QStringLiteral(" O");
    return text;
}

// ---- distance sheet -------------------------------------------------------------------

QList<DistanceSheetRow> distanceSheetRows(const QStringList &lines, const Loft &loft)
{
    QList<DistanceSheetRow> rows;
    rows.reserve(lines.size());
    for (const QString &line : lines) {
        const Lieu lieu = lireligne(line);
        DistanceSheetRow row;
        row.line = line;
        // The name is cut to the stored length before trimming, so a longer name never reaches the
        // sheet.
        row.name = lieu.nom.left(kNameLength).trimmed();
        row.lat = columnNumberText(lieu.lat).trimmed();
        row.est = columnNumberText(lieu.est).trimmed();
        row.ouest = columnNumberText(lieu.ouest).trimmed();
        const DistanceFigures f = distanceFigures(loft, lieu.lat, lieu.est, lieu.ouest);
        row.distance = f.distance;
        // A missing heading is kept as -1, which capDegreesText turns into an empty cell.
        row.capTenths = f.capTenths.value_or(-1);
        rows.append(std::move(row));
    }
    return rows;
}

void sortDistanceSheet(QList<DistanceSheetRow> &rows, SheetOrder order)
{
    // The editor's order of whole lines: French collation with case ignored,
    // then the characters themselves for lines the collator finds equal.
    // Sort keys compare exactly as the collator does, and far faster.
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);

    // The line is taken with its name trimmed, as the editor stores names,
    // so that a name read from elsewhere with blanks in front is ordered by
    // its letters, as the sheet shows it.
    QStringList lines;
    lines.reserve(rows.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(rows.size()));
    for (const DistanceSheetRow &row : rows) {
        // The compared line is the trimmed name padded or cut to the stored length, followed by
        // the rest of the original line. Keys and lines stay at the same index as their row.
        lines.append(row.name.leftJustified(kNameLength, u' ', true) + row.line.mid(kNameLength));
        keys.push_back(collator.sortKey(lines.constLast()));
    }

    std::vector<qsizetype> index(std::size_t(rows.size()));
    std::iota(index.begin(), index.end(), 0);
    const auto byName = [&](qsizetype a, qsizetype b) {
        const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        if (c != 0)
            return c < 0;
        // Lines the collator finds equal, such as ones differing only in case, are ordered by
        // their characters. This makes the order total and the same from run to run.
        return lines.at(a) < lines.at(b);
    };
    // An already ordered list skips the sort.
    if (!std::is_sorted(index.begin(), index.end(), byName))
        std::sort(index.begin(), index.end(), byName);
    if (order == SheetOrder::Distance) {
        // The distance order is stable, so it must follow the name sort. Points at the same
        // distance then keep their name order.
        std::stable_sort(index.begin(), index.end(), [&](qsizetype a, qsizetype b) {
            return rows.at(a).distance < rows.at(b).distance;
        });
    }

    QList<DistanceSheetRow> sorted;
    sorted.reserve(rows.size());
    // Each row is moved out exactly once, because the index is a permutation of all rows; the
    // moved-from list is then replaced.
    for (qsizetype i : index)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

QStringList distanceSheetHeader()
{
    return {QStringLiteral("Lieu"), QStringLiteral("Latitude"), QStringLiteral("Longitude est"),
            QStringLiteral("Longitude ouest"), QStringLiteral("Distance (m)"), QStringLiteral("Cap (°)")};
}

QString distanceText(double metres)
{
    // Distances are cut toward zero, not rounded: 1234.9 m shows as "1234".
    return QString::number(qint64(metres));
}

QString capDegreesText(int capTenths)
{
    // A negative value means there is no heading and gives an empty text.
    if (capTenths < 0)
        return QString();
    return QString::fromStdString(capText(capTenths));
}

QStringList distanceSheetCells(const DistanceSheetRow &row)
{
    return {row.name, row.lat, row.est, row.ouest, distanceText(row.distance), capDegreesText(row.capTenths)};
}

QList<QStringList> distanceSheetTable(const QList<DistanceSheetRow> &rows)
{
    QList<QStringList> table;
    table.reserve(rows.size());
    for (const DistanceSheetRow &row : rows)
        table.append(distanceSheetCells(row));
    return table;
}

// ---- calendar ------------------------------------------------------------------------------

QStringList calendarHeader()
{
    return {QStringLiteral("Date"), QStringLiteral("FERMETURE à PARIS"), QStringLiteral("OUVERTURE à PARIS"),
            QStringLiteral("Temps mort"), QStringLiteral("FERMETURE personnalisée"),
            QStringLiteral("OUVERTURE personnalisée")};
}

QStringList calendarCells(const CalendarRow &row)
{
    return {longDateText(row.date),
            QString::fromStdString(row.parisClosing),
            QString::fromStdString(row.parisOpening),
            QString::fromStdString(row.deadTime),
            QString::fromStdString(row.loftClosing),
            QString::fromStdString(row.loftOpening)};
}

QList<QStringList> calendarTable(const std::vector<CalendarRow> &rows)
{
    QList<QStringList> table;
    table.reserve(qsizetype(rows.size()));
    for (const CalendarRow &row : rows)
        table.append(calendarCells(row));
    return table;
}

QString longDateText(CivilDate date)
{
    // The day and month take two digits and the year four, so 5 March 2024 reads "05/03/2024".
    // This is the same form readLongDate accepts.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.year, 4, 10, QLatin1Char('0'));
}

bool readLongDate(QStringView text, CivilDate *date)
{
    // The day and month may have one or two digits and the year exactly four. The text is trimmed
    // before matching.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed().toString());
    if (!m.hasMatch())
        return false;
    // The captures are reordered into year, month, day. isValidDate then refuses impossible days
    // such as 31/02.
    const CivilDate d{m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    if (!isValidDate(d))
        return false;
    // A null pointer only checks the text. On failure *date is left untouched.
    if (date)
        *date = d;
    return true;
}

QString calendarRangeProblem(CivilDate first, CivilDate last)
{
    // Fewer than one day or more than kMaxCalendarDays is refused with a French reason. An empty
    // string means the range is accepted.
    const std::int64_t days = calendarLength(first, last);
    if (days < 1)
        return QStringLiteral("La période est vide : le %1 vient après le %2.")
            .arg(longDateText(first), longDateText(last));
    if (days > kMaxCalendarDays)
        return QStringLiteral("La période du %1 au %2 compte %3 jours : elle ne peut pas dépasser %4 jours.")
            .arg(longDateText(first), longDateText(last))
            .arg(days)
            .arg(kMaxCalendarDays);
    return QString();
}
