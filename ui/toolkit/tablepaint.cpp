#include "tablepaint.h"

#include "printout.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace toolkit {

namespace {

// Layout, in points (1/72 inch) of the printed page.
constexpr double kBodyPoints = 9.0;
constexpr double kTitlePoints = 12.0;
// The body is never smaller than this: a table too wide for it turns the
// page to landscape instead.
constexpr double kMinimumBodyPoints = 8.0;
constexpr double kColumnGapEms = 1.5; // blank between two columns, in body-font ems
constexpr double kNarrowGapEms = 1.0; // the blank of a table that is too wide for the other
constexpr double kFooterLines = 2.0;  // band kept for "Page n/N"

QFont printFont(double points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The rows that fit on each page: the first index of every page's rows.
struct Layout {
    double bodyPoints = kBodyPoints;
    QList<double> columnWidths; // device pixels
    double gap = 0;
    double lineHeight = 0;
    double titleHeight = 0;
    QList<int> pageStarts; // first row of each page
    bool pictureOnNewPage = false;
    int pageCount = 1;
};

double textWidth(const QFontMetricsF &fm, const QString &text)
{
    return fm.horizontalAdvance(text);
}

// The widths of the columns at the full body size: the widest heading
// (bold) or cell of each. Text widths grow in proportion to the font's size,
// so a smaller body scales them.
QList<double> columnWidths(QPagedPaintDevice &device, const PaintedTable &table)
{
    const int columns = int(std::max<qsizetype>(table.header.size(), 0));
    const QFontMetricsF body(printFont(kBodyPoints, false), &device);
    const QFontMetricsF bold(printFont(kBodyPoints, true), &device);
    QList<double> widths(columns, 0.0);
    for (int c = 0; c < columns; ++c)
        widths[c] = textWidth(bold, table.header.at(c));
    for (const QStringList &row : table.rows)
        for (int c = 0; c < columns && c < row.size(); ++c)
            widths[c] = std::max(widths[c], textWidth(body, row.at(c)));
    return widths;
}

// The width the columns take at `points`, gaps of `gapEms` included.
double tableWidth(QPagedPaintDevice &device, const QList<double> &fullWidths, double points, double gapEms,
                  double *gap)
{
    const QFontMetricsF body(printFont(points, false), &device);
    *gap = body.horizontalAdvance(u'M') * gapEms;
    double total = *gap * std::max<qsizetype>(0, fullWidths.size() - 1);
    for (const double w : fullWidths)
        total += w * points / kBodyPoints;
    return total;
}

Layout layOut(QPagedPaintDevice &device, const PaintedTable &table, double width, double height)
{
    Layout l;
    const QList<double> full = columnWidths(device, table);
    // Shrink the body font, then the blanks between the columns, until the
    // columns fit across the page (never below kMinimumBodyPoints).
    const auto take = [&](double points, double gap) {
        l.bodyPoints = points;
        for (const double w : full)
            l.columnWidths.append(w * points / kBodyPoints);
        l.gap = gap;
        l.lineHeight = QFontMetricsF(printFont(points, false), &device).lineSpacing();
    };
    bool fitted = false;
    for (double points = kBodyPoints; points >= kMinimumBodyPoints && !fitted; points -= 0.5) {
        for (const double gapEms : {kColumnGapEms, kNarrowGapEms}) {
            double gap = 0;
            if (tableWidth(device, full, points, gapEms, &gap) <= width) {
                take(points, gap);
                fitted = true;
                break;
            }
        }
    }
    if (!fitted) {
        double gap = 0;
        tableWidth(device, full, kMinimumBodyPoints, kNarrowGapEms, &gap);
        take(kMinimumBodyPoints, gap);
    }
    l.titleHeight = QFontMetricsF(printFont(kTitlePoints, true), &device).lineSpacing();

    const double footer = kFooterLines * l.lineHeight;
    const double firstPageTop = l.titleHeight * 1.5 + l.lineHeight * table.notes.size()
        + (table.notes.isEmpty() ? 0 : l.lineHeight * 0.5);
    const double otherPageTop = l.titleHeight * 1.5;
    double y = firstPageTop + l.lineHeight * 1.5; // under the headings
    l.pageStarts.append(0);
    for (int r = 0; r < table.rows.size(); ++r) {
        if (y + l.lineHeight > height - footer) {
            l.pageStarts.append(r);
            y = otherPageTop + l.lineHeight * 1.5;
        }
        y += l.lineHeight;
    }
    l.pageCount = int(l.pageStarts.size());
    if (!table.picture.isNull()) {
        const double pictureHeight = width * table.picture.height() / std::max(1, table.picture.width());
        if (y + l.lineHeight + pictureHeight > height - footer) {
            l.pictureOnNewPage = true;
            ++l.pageCount;
        }
    }
    return l;
}

} // namespace

Qt::Alignment alignmentOf(sheets::Align align)
{
    switch (align) {
    case sheets::Align::Right:
        return Qt::AlignRight;
    case sheets::Align::Center:
        return Qt::AlignHCenter;
    case sheets::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

PaintedTable paintedTable(const sheets::Sheet &sheet, const QImage &picture)
{
    PaintedTable t;
    t.title = sheet.title;
    t.notes = sheet.notes;
    t.header = sheet.headings();
    t.rows = sheet.rows;
    for (const sheets::Column &c : sheet.columns)
        t.alignments << alignmentOf(c.align);
    t.picture = picture;
    return t;
}

bool fitsAcross(QPagedPaintDevice &device, const PaintedTable &table)
{
    double gap = 0;
    return tableWidth(device, columnWidths(device, table), kMinimumBodyPoints, kNarrowGapEms, &gap)
        <= device.width();
}

namespace {

// One painting of a table on a paged device, laid out beforehand: the rows
// of each page under the title (and the notes on the first page) and the
// headings, a footer with the page's number, then the picture.
class TablePainting {
public:
    TablePainting(QPainter &painter, QPagedPaintDevice &device, const PaintedTable &table)
        : m_painter(painter)
        , m_table(table)
        , m_width(device.width())
        , m_height(device.height())
        , m_layout(layOut(device, table, m_width, m_height))
        , m_body(printFont(m_layout.bodyPoints, false))
        , m_bold(printFont(m_layout.bodyPoints, true))
        , m_title(printFont(kTitlePoints, true))
        , m_bodyMetrics(m_body, &device)
        , m_boldMetrics(m_bold, &device)
    {
    }

    const Layout &layout() const { return m_layout; }

    // The rows of page `page` (0 first), under its headings, with its
    // footer. Returns where the next line would start.
    double paintPage(int page)
    {
        const Layout &l = m_layout;
        double y = paintHeadings(page == 0);
        const int end = page + 1 < l.pageStarts.size() ? l.pageStarts.at(page + 1) : int(m_table.rows.size());
        for (int r = l.pageStarts.at(page); r < end; ++r) {
            paintRow(y, m_table.rows.at(r), m_body);
            y += l.lineHeight;
        }
        paintFooter(page + 1);
        return y;
    }

    // The page the picture has to itself: the headings and the last footer.
    double paintPicturePage()
    {
        const double y = paintHeadings(false);
        paintFooter(m_layout.pageCount);
        return y;
    }

    // The picture a line below `y`, as wide as the page, shrunk to fit
    // above the footer.
    void paintPicture(double y)
    {
        const Layout &l = m_layout;
        y += l.lineHeight;
        const QImage &picture = m_table.picture;
        const double pictureHeight = m_width * picture.height() / std::max(1, picture.width());
        const double scale = std::min(1.0, (m_height - l.lineHeight * kFooterLines - y) / pictureHeight);
        m_painter.drawImage(QRectF(0, y, m_width * scale, pictureHeight * scale), picture);
    }

private:
    void paintRow(double y, const QStringList &cells, const QFont &font)
    {
        const Layout &l = m_layout;
        m_painter.setFont(font);
        const QFontMetricsF &fm = &font == &m_bold ? m_boldMetrics : m_bodyMetrics;
        // The text's baseline, centred in the line as a one-line layout would.
        const double baseline = y + (l.lineHeight - fm.height()) / 2 + fm.ascent();
        double x = 0;
        for (int c = 0; c < l.columnWidths.size(); ++c) {
            const QString text = c < cells.size() ? cells.at(c) : QString();
            const Qt::Alignment align = c < m_table.alignments.size() ? m_table.alignments.at(c)
                                                                      : Qt::AlignLeft;
            const double width = l.columnWidths.at(c);
            if (!text.isEmpty()) {
                // A text drawn at a point is shaped once, without the
                // layout a rectangle would need.
                double left = x;
                if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const double room = width - fm.horizontalAdvance(text);
                    left += align & Qt::AlignRight ? room : room / 2;
                }
                m_painter.drawText(QPointF(left, baseline), text);
            }
            x += width + l.gap;
        }
    }

    void paintFooter(int page)
    {
        const Layout &l = m_layout;
        m_painter.setFont(m_body);
        const QRectF band(0, m_height - l.lineHeight * kFooterLines, m_width, l.lineHeight * kFooterLines);
        m_painter.drawText(band, Qt::AlignHCenter | Qt::AlignBottom,
                           QStringLiteral("Page %1/%2").arg(page).arg(l.pageCount));
    }

    // The title, the notes on the first page, the headings and their rule;
    // returns where the first row starts.
    double paintHeadings(bool first)
    {
        const Layout &l = m_layout;
        m_painter.setFont(m_title);
        m_painter.drawText(QRectF(0, 0, m_width, l.titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           m_table.title);
        double y = l.titleHeight * 1.5;
        if (first && !m_table.notes.isEmpty()) {
            m_painter.setFont(m_body);
            for (const QString &note : m_table.notes) {
                m_painter.drawText(QRectF(0, y, m_width, l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                   note);
                y += l.lineHeight;
            }
            y += l.lineHeight * 0.5;
        }
        paintRow(y, m_table.header, m_bold);
        y += l.lineHeight * 1.2;
        m_painter.drawLine(QPointF(0, y), QPointF(m_width, y));
        return y + l.lineHeight * 0.3;
    }

    QPainter &m_painter;
    const PaintedTable &m_table;
    const double m_width;
    const double m_height;
    const Layout m_layout;
    const QFont m_body;
    const QFont m_bold;
    const QFont m_title;
    const QFontMetricsF m_bodyMetrics;
    const QFontMetricsF m_boldMetrics;
};

} // namespace

QString paintTable(QPagedPaintDevice &device, const PaintedTable &table)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("l’impression n’a pas pu commencer");
    const QString newPageFailed = QStringLiteral("une nouvelle page n’a pas pu commencer");
    TablePainting painting(painter, device, table);
    double y = 0;
    for (int page = 0; page < painting.layout().pageStarts.size(); ++page) {
        if (page > 0 && !device.newPage()) {
            painter.end();
            return newPageFailed;
        }
        y = painting.paintPage(page);
    }
    if (!table.picture.isNull()) {
        if (painting.layout().pictureOnNewPage) {
            if (!device.newPage()) {
                painter.end();
                return newPageFailed;
            }
            y = painting.paintPicturePage();
        }
        painting.paintPicture(y);
    }
    if (!painter.end())
        return QStringLiteral("l’impression n’a pas pu se terminer");
    return QString();
}

QByteArray tablePdf(const PaintedTable &table, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(table.title);
        writer.setCreator(QStringLiteral("Pelvaro"));
        if (!fitsAcross(writer, table))
            writer.setPageOrientation(QPageLayout::Landscape);
        const QString why = paintTable(writer, table);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return QByteArray();
        }
    }
    return buffer.data();
}

QString printTable(QPrinter &printer, const PaintedTable &table, QString *notice)
{
    if (!ensureUsablePrinter(printer))
        return QStringLiteral("aucune imprimante n’est installée");
    printer.setDocName(table.title);
    if (!fitsAcross(printer, table))
        printer.setPageOrientation(QPageLayout::Landscape);
    const PrintResult result = printPages(
        printer, [&table](QPagedPaintDevice &device) { return paintTable(device, table); });
    if (notice)
        *notice = result.notice;
    return result.error;
}

bool ensureUsablePrinter(QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (!printer.outputFileName().isEmpty())
            return true;
    } else if (!printer.printerName().isEmpty()
               && !QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        return true;
    }
    QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    if (fallback.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            return false;
        fallback = printers.constFirst();
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(fallback.printerName());
    return printer.outputFormat() == QPrinter::NativeFormat
        && printer.printerName() == fallback.printerName();
}

} // namespace toolkit
