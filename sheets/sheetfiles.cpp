// The two sheets as tables of texts (see sheetfiles.h).
#include "sheetfiles.h"

#include "lieux.h"
#include "velocity.h"

#include <QCollator>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>

// One rule for every text of the loft: the velocity calculation's.
QString loftText(const raceday::Loft &loft)
{
    // QString::fromStdString reads the std::string as UTF-8, so any accented letter in velocity's
    // text is kept.
    return QString::fromStdString(velocity::loftText(loft));
}

// ---- distance sheet -------------------------------------------------------------------

QList<DistanceSheetRow> distanceSheetRows(const QList<ReleasePoint> &points, const raceday::Loft &loft)
{
    // A loft latitude below one second gives the main window no distance:
    // the sheet has none either.
    const bool withDistance = raceday::hasDistanceLatitude(loft);
    // There is one row per point, in the points' order. Sorting is left to sortDistanceSheet.
    QList<DistanceSheetRow> rows;
    rows.reserve(points.size());
    for (const ReleasePoint &point : points) {
        const Lieu lieu = point.lieu();
        DistanceSheetRow row;
        row.line = pointLine(point);
        // The name is cut to the first kNameLength characters, as the list line holds it, then
        // trimmed.
        row.name = lieu.nom.left(kNameLength).trimmed();
        // The list's own columns, as the list shows them.
        const QString &columns = row.line;
        // The three coordinates are sliced from the list line at fixed offsets: kNameLength,
        // kNameLength + kColumnWidth and kNameLength + 2 * kColumnWidth, each kColumnWidth wide.
        // They are therefore the texts the list shows, not figures recomputed from the lieu.
        row.lat = QStringView(columns).mid(kNameLength, kColumnWidth).trimmed().toString();
        row.est = QStringView(columns).mid(kNameLength + kColumnWidth, kColumnWidth).trimmed().toString();
        row.ouest =
            QStringView(columns).mid(kNameLength + 2 * kColumnWidth, kColumnWidth).trimmed().toString();
        // Without a usable latitude, distance and capTenths stay at -1. distanceText and
        // capDegreesText turn that into empty cells.
        if (withDistance) {
            const sheetrows::DistanceFigures f = sheetrows::distanceFigures(loft, lieu.lat, lieu.est,
                                                                            lieu.ouest);
            row.distance = f.distance;
            // A missing cap gets the same -1 marker as a missing distance.
            row.capTenths = f.capTenths.value_or(-1);
        }
        rows.append(std::move(row));
    }
    return rows;
}

namespace {

// The editor's order of lines, with a quick path for the common lines made
// only of blanks, "-", ".", digits and unaccented letters. For those the
// French collation with case ignored compares character by character with
// blank < "-" < "." < digits < letters (A = a), which is what the quick path
// does; any other line goes to the collator itself.
class NameOrder {
public:
    // Punctuation is not ignored, so "-" and "." count in the order as the quick path's weights
    // say. Numeric mode is off, so digits compare one by one and "10" comes before "9".
    NameOrder()
        : m_collator(QLocale(QLocale::French, QLocale::France))
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(false);
        m_collator.setIgnorePunctuation(false);
    }

    // Only ASCII blank, "-", ".", digits and letters pass; an empty text counts as simple.
    static bool isSimple(QStringView text)
    {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (!(u == u' ' || u == u'-' || u == u'.' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
                  || (u >= u'a' && u <= u'z')))
                return false;
        }
        return true;
    }

    // a before b: the collator's order, then the characters themselves.
    bool less(const QString &a, bool aSimple, const QString &b, bool bSimple) const
    {
        // The quick path is taken only when both texts are simple; a mixed pair always goes to the
        // collator.
        const int c = aSimple && bSimple ? simpleCompare(a, b) : m_collator.compare(a, b);
        if (c != 0)
            return c < 0;
        // Texts equal apart from case are ordered by UTF-16 code units, so "PARIS" comes before
        // "Paris". This keeps the order total and the same from run to run.
        return a < b;
    }

private:
    // The weights are: blank 0, "-" 1, "." 2, digits 3 to 12, letters 13 to 38 with case folded
    // ("B" and "b" are both 14). The function relies on isSimple having let no other character
    // through.
    static int weight(char16_t u)
    {
        if (u == u' ')
            return 0;
        if (u == u'-')
            return 1;
        if (u == u'.')
            return 2;
        if (u <= u'9')
            return 3 + (u - u'0');
        if (u <= u'Z')
            return 13 + (u - u'A');
        return 13 + (u - u'a');
    }
    static int simpleCompare(const QString &a, const QString &b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            // For example, "ST-LO" against "ST LO" differs at index 2: "-" weighs 1 and the blank
            // 0, so d is 1 and "ST LO" comes first.
            const int d = weight(a.at(i).unicode()) - weight(b.at(i).unicode());
            if (d != 0)
                return d;
        }
        // When one text is the start of the other, the shorter comes first: "PAU" before "PAU-".
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }

    QCollator m_collator;
};

} // namespace

void sortDistanceSheet(QList<DistanceSheetRow> &rows, SheetOrder order)
{
    // The line is taken with its name trimmed, as the editor stores names,
    // so that a name read from elsewhere with blanks in front is ordered by
    // its letters, as the sheet shows it.
    const NameOrder names;
    QStringList lines;
    lines.reserve(rows.size());
    std::vector<char> simple;
    simple.reserve(std::size_t(rows.size()));
    for (const DistanceSheetRow &row : rows) {
        // leftJustified with truncation pads or cuts the trimmed name to exactly kNameLength, so
        // the columns after it stay at their offsets.
        lines.append(row.name.leftJustified(kNameLength, u' ', true) + row.line.mid(kNameLength));
        // Simplicity is worked out once per row rather than at each comparison.
        simple.push_back(NameOrder::isSimple(lines.constLast()));
    }
    // The comparisons work on indexes, so no row is moved until the order is known.
    const auto byName = [&](qsizetype a, qsizetype b) {
        return names.less(lines.at(a), simple[std::size_t(a)], lines.at(b), simple[std::size_t(b)]);
    };
    const auto byDistance = [&](qsizetype a, qsizetype b) {
        // Rows without a distance all carry -1. They come before every measured distance and among
        // themselves follow name order.
        const double da = rows.at(a).distance, db = rows.at(b).distance;
        if (da != db)
            return da < db;
        return byName(a, b);
    };

    std::vector<qsizetype> index(std::size_t(rows.size()));
    std::iota(index.begin(), index.end(), 0);
    if (order == SheetOrder::Name) {
        // A file written by the editor is in this order already: one pass checks it.
        if (std::is_sorted(index.begin(), index.end(), byName))
            return;
        // std::sort is not stable, but byName breaks every tie, so equal keys cannot be swapped in
        // a visible way.
        std::sort(index.begin(), index.end(), byName);
    } else {
        if (std::is_sorted(index.begin(), index.end(), byDistance))
            return;
        std::sort(index.begin(), index.end(), byDistance);
    }

    QList<DistanceSheetRow> sorted;
    sorted.reserve(rows.size());
    // Each row is moved exactly once; the emptied originals are then dropped by the assignment.
    for (qsizetype i : index)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

QStringList distanceSheetHeader()
{
    // A throwaway Sheet is built only so that the header texts come from distanceSheetColumns, the
    // same source as the sheet itself.
    return sheets::Sheet{{}, {}, sheets::distanceSheetColumns(), {}}.headings();
}

QString distanceText(double metres)
{
    // Any negative value, the -1 marker included, gives an empty cell. The qint64 cast drops the
    // fraction, so 341029.9 gives "341029".
    if (metres < 0)
        return QString();
    return QString::number(qint64(metres));
}

QString capDegreesText(int capTenths)
{
    if (capTenths < 0)
        return QString();
    return QString::fromStdString(sheetrows::capText(capTenths));
}

QStringList distanceSheetCells(const DistanceSheetRow &row)
{
    return {row.name, row.lat, row.est, row.ouest, distanceText(row.distance), capDegreesText(row.capTenths)};
}

// ---- calendar ------------------------------------------------------------------------------

QStringList calendarHeader()
{
    return {QStringLiteral("Date"),
            QStringLiteral("FERMETURE à PARIS"),
            QStringLiteral("OUVERTURE à PARIS"),
            QStringLiteral("Temps mort"),
            QStringLiteral("FERMETURE personnalisée"),
            QStringLiteral("OUVERTURE personnalisée")};
}

QStringList calendarCells(const sheetrows::CalendarRow &row)
{
    return {longDateText(row.date),
            QString::fromStdString(row.parisClosing),
            QString::fromStdString(row.parisOpening),
            QString::fromStdString(row.deadTime),
            QString::fromStdString(row.loftClosing),
            QString::fromStdString(row.loftOpening)};
}

QString longDateText(raceday::CivilDate date)
{
    return QString::fromStdString(velocity::longDateText(date));
}

bool readLongDate(QStringView text, raceday::CivilDate *date)
{
    // The text is trimmed before velocity::readDate reads it. A null `date` lets a caller only
    // check the text.
    const std::optional<raceday::CivilDate> d = velocity::readDate(text.trimmed().toString().toStdString());
    if (!d)
        return false;
    if (date)
        *date = *d;
    return true;
}

QString calendarRangeProblem(raceday::CivilDate first, raceday::CivilDate last)
{
    const std::int64_t days = sheetrows::calendarLength(first, last);
    // The empty-range check comes before the length check, so a reversed range is always reported
    // as empty.
    if (days < 1)
        return QStringLiteral("La période est vide : le %1 vient après le %2.")
            .arg(longDateText(first), longDateText(last));
    if (days > sheetrows::kMaxCalendarDays)
        return QStringLiteral("La période du %1 au %2 compte %3 jours : elle ne peut pas dépasser %4 jours.")
            .arg(longDateText(first), longDateText(last))
            .arg(days)
            .arg(sheetrows::kMaxCalendarDays);
    // An empty string means the range can be drawn up.
    return QString();
}

namespace sheets {

QList<Column> distanceSheetColumns()
{
    // The column order must match the cell order of distanceSheetCells: name, the three
    // coordinates, distance, cap.
    return {
        {QStringLiteral("Lieu"), Align::Left},           {QStringLiteral("Latitude"), Align::Right},
        {QStringLiteral("Longitude est"), Align::Right}, {QStringLiteral("Longitude ouest"), Align::Right},
        {QStringLiteral("Distance (m)"), Align::Right},  {QStringLiteral("Cap (°)"), Align::Right}};
}

Sheet distanceSheet(const QList<DistanceSheetRow> &rows, const raceday::Loft &loft, raceday::CivilDate edited,
                    SheetOrder order)
{
    Sheet sheet;
    sheet.title = QStringLiteral("Carnet des distances");
    // The second note names the order, so a printout shows whether rows are by name or by
    // distance.
    sheet.notes << QStringLiteral("Colombier : ") + loftText(loft)
                << QStringLiteral("Édité le ") + longDateText(edited)
            + (order == SheetOrder::Distance ? QStringLiteral(", par distance")
                                             : QStringLiteral(", par nom"));
    sheet.columns = distanceSheetColumns();
    sheet.rows.reserve(rows.size());
    for (const DistanceSheetRow &row : rows)
        sheet.rows.append(distanceSheetCells(row));
    return sheet;
}

Sheet calendarSheet(const std::vector<sheetrows::CalendarRow> &rows, const raceday::Loft &loft,
                    raceday::CivilDate first, raceday::CivilDate last)
{
    Sheet sheet;
    sheet.title = QStringLiteral("Calendrier des heures");
    sheet.notes
        << QStringLiteral("Colombier : ") + loftText(loft)
        << QStringLiteral("Du %1 au %2, heures en TU + 2 h").arg(longDateText(first), longDateText(last));
    // The columns take the headings of calendarHeader, all aligned left.
    for (const QString &heading : calendarHeader())
        sheet.columns << Column{heading, Align::Left};
    // The cast is needed because std::vector's size is unsigned while QList::reserve takes
    // qsizetype.
    sheet.rows.reserve(qsizetype(rows.size()));
    for (const sheetrows::CalendarRow &row : rows)
        sheet.rows.append(calendarCells(row));
    return sheet;
}

} // namespace sheets
