#include "printlist.h"
#include "printout.h"

#include "tablepaint.h"
#include "toolkit.h"

#include <QAbstractPrintDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "printout.h"
#include <QPushButton>

#include <algorithm>

namespace {

// ---- layout of the printed page, in millimetres ------------------------------
// The origin lies 5 mm below the top edge of the printable area and the first
// line is printed at x = 10, y = 5: 10 mm right of the left edge and 10 mm
// below the top edge. Every later line starts at the left edge of the
// printable area, one text line lower. The page number is centred in a band
// as high as the top margin at the bottom of the printable area.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kOriginDown = 5.0;
constexpr double kFirstLineX = 10.0;
constexpr double kFirstLineY = 5.0;
constexpr double kFooterHeight = kOriginDown + kFirstLineY;
constexpr double kPointSize = 12.0;
constexpr double kPageNumberPointSize = 10.0;

// Number column and heading offsets for the standard 3-character column.
constexpr int kNumberWidth = 3;
constexpr int kLatitudesColumn = 30; // "Latitudes" starts in column 30
constexpr int kEastColumn = 41;      // "EST" starts in column 41

QString titleLine()
{
    return QStringLiteral("Liste des LIEUX de LACHER du FICHIER GENERAL");
}

// "Latitudes" in column 30, "Longitudes" in column 42, then one blank; both
// move right by `shift` when the number column is wider than 3 characters.
QString latitudeHeading(int shift)
{
    return QString(kLatitudesColumn - 1 + shift, QLatin1Char(' ')) + QStringLiteral("Latitudes")
        + QString(3, QLatin1Char(' ')) + QStringLiteral("Longitudes ");
}

// "EST" in column 41, "OUEST" in column 48.
QString eastWestHeading(int shift)
{
    return QString(kEastColumn - 1 + shift, QLatin1Char(' ')) + QStringLiteral("EST")
        + QString(4, QLatin1Char(' ')) + QStringLiteral("OUEST");
}

QString pointLine(int number, int width, const QString &ligne)
{
    return QString::number(number).rightJustified(width, QLatin1Char(' ')) + QLatin1Char(' ') + ligne;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString printerLabel(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}

} // namespace

// ---- the printed text ----------------------------------------------------------

int pointNumberWidth(int count)
{
    return std::max<int>(kNumberWidth, int(QString::number(count).size()));
}

QList<QStringList> releasePointPages(const QStringList &lines, int linesPerPage)
{
    QList<QStringList> pages;
    if (lines.isEmpty() || linesPerPage < kMinimumLinesPerPage)
        return pages;

    const int width = pointNumberWidth(int(lines.size()));
    const int shift = width - kNumberWidth;
    const QString latitudes = latitudeHeading(shift);
    const QString eastWest = eastWestHeading(shift);

    QStringList page{titleLine(), QString(), latitudes, eastWest, QString()};
    for (int k = 0; k < lines.size(); ++k) {
        if (page.size() == linesPerPage) {
            pages.append(page);
            page = QStringList{latitudes, eastWest, QString()};
        }
        page.append(pointLine(k + 1, width, lines.at(k)));
    }
    pages.append(page);
    return pages;
}

QString pageNumberText(int page, int pageCount)
{
    return QStringLiteral("Page %1/%2").arg(page).arg(pageCount);
}

QFont releasePointPrinterFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(kPointSize);
    font.setBold(true);
    return font;
}

// ---- printing ------------------------------------------------------------------

namespace {

// Where the lines go on a page, in device pixels from the top-left corner of
// the printable area (a painter's coordinates on a printer).
struct PageLayout {
    double perMillimetre = 0;
    double firstTop = 0;   // the top of the first line
    double bodyBottom = 0; // the bottom of the last line, above the page number
    double lineStep = 0;
    int linesPerPage = 0;
};

PageLayout pageLayout(const QPrinter &printer, const QFontMetricsF &metrics)
{
    PageLayout layout;
    layout.perMillimetre = printer.resolution() / kMillimetresPerInch;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    layout.firstTop = (kOriginDown + kFirstLineY) * layout.perMillimetre;
    layout.bodyBottom = area.height() - kFooterHeight * layout.perMillimetre;
    layout.lineStep = metrics.lineSpacing();
    const double bodyHeight = layout.bodyBottom - layout.firstTop;
    layout.linesPerPage = bodyHeight >= metrics.height()
        ? int((bodyHeight - metrics.height()) / layout.lineStep) + 1
        : 0;
    return layout;
}

// Whether the widest line fits the page's width (fixed-width characters: the
// widest line is the longest one).
bool pagesFitTheWidth(const QList<QStringList> &pages, const QFontMetricsF &metrics, const PageLayout &layout,
                      double width)
{
    const double charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    qsizetype longest = 0;
    for (const QStringList &page : pages)
        for (const QString &text : page)
            longest = std::max(longest, text.size());
    const double neededWidth = std::max(kFirstLineX * layout.perMillimetre + charWidth * titleLine().size(),
                                        charWidth * double(longest));
    return neededWidth <= width;
}

} // namespace

bool printReleasePoints(QPrinter &printer, const QStringList &lines, QString *error)
{
    if (lines.isEmpty())
        return true;

    const QFont font = releasePointPrinterFont();
    QFont pageNumberFont = font;
    pageNumberFont.setBold(false);
    pageNumberFont.setPointSizeF(kPageNumberPointSize);

    const QFontMetricsF metrics(font, &printer);
    const PageLayout layout = pageLayout(printer, metrics);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const QList<QStringList> pages = releasePointPages(lines, layout.linesPerPage);
    if (pages.isEmpty() || !pagesFitTheWidth(pages, metrics, layout, area.width())) {
        setError(error,
                 QStringLiteral("La page est trop petite pour la liste des lieux de lâcher : choisissez un "
                                "papier plus grand dans « Configuration de l'imprimante... »."));
        return false;
    }

    printer.setDocName(QStringLiteral("Liste des lieux de lâcher"));
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString label = printerLabel(printer);
    const QString failed =
        QStringLiteral("L’impression de la liste des lieux de lâcher sur « %1 » a échoué.").arg(label);
    const QRectF footer(0, layout.bodyBottom, area.width(), kFooterHeight * layout.perMillimetre);
    // A PDF file is painted in memory first, then written through the checked
    // save: a failed write is reported and the old file is kept.
    const toolkit::PrintResult result = toolkit::printPages(
        printer, [&](QPagedPaintDevice &device) -> QString {
            QPainter painter;
            if (!painter.begin(&device)) {
                return toFile ? QStringLiteral("Le fichier « %1 » ne peut pas être créé : la liste "
                                               "des lieux de lâcher n’est pas imprimée.")
                                    .arg(label)
                              : QStringLiteral("L’imprimante « %1 » ne peut pas imprimer la liste "
                                               "des lieux de lâcher.")
                                    .arg(label);
            }
            for (int p = 0; p < pages.size(); ++p) {
                if (p > 0 && !device.newPage()) {
                    painter.end();
                    return failed;
                }
                painter.setFont(font);
                double baseline = layout.firstTop + metrics.ascent();
                double x = p == 0 ? kFirstLineX * layout.perMillimetre : 0.0;
                for (const QString &text : pages.at(p)) {
                    if (!text.isEmpty())
                        painter.drawText(QPointF(x, baseline), text);
                    x = 0.0;
                    baseline += layout.lineStep;
                }
                painter.setFont(pageNumberFont);
                painter.drawText(footer, Qt::AlignCenter, pageNumberText(p + 1, int(pages.size())));
            }
            return painter.end() ? QString() : failed;
        });
    if (!result.ok()) {
        setError(error, result.error);
        return false;
    }
    return true;
}

void printListCommand(QWidget *parent, QPrinter &printer, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    if (!toolkit::ensureUsablePrinter(printer)) {
        toolkit::showMessage(
            parent,
            QStringLiteral("Aucune imprimante n’est disponible : la liste des lieux de lâcher ne peut "
                           "pas être imprimée. Installez une imprimante, ou choisissez l’impression "
                           "dans un fichier dans « Configuration de l'imprimante... »."));
        return;
    }
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = printReleasePoints(printer, lines, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!printed)
        toolkit::showMessage(parent, error);
}

void configurePrinterCommand(QWidget *parent, QPrinter &printer)
{
    toolkit::installQtFrenchTranslation();
    toolkit::ensureUsablePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Configuration de l'imprimante"));
    // Page ranges and selections mean nothing for the whole list that is
    // printed; the dialog only chooses the printer and its settings, which
    // the next print uses.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    dialog.exec();
}
