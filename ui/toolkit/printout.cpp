/*
 * Paints pages either straight on the printer or, for PDF output to a file, into an in-memory PDF
 * that is then written in one checked save. It also gives the printable area and resolution that
 * both kinds of device share.
 */
#include "printout.h"

#include "checkedsave.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>

namespace toolkit {

PrintResult printPages(QPrinter &printer, const PagePainter &paint)
{
    PrintResult result;
    // Real printers, and PDF printers without a file name, are painted on directly; an error from
    // the painter takes precedence over the printer's error state.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        result.error = paint(printer);
        if (result.error.isEmpty() && printer.printerState() == QPrinter::Error)
            result.error = QStringLiteral("l’imprimante a signalé une erreur");
        return result;
    }

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setPdfVersion(printer.pdfVersion());
        result.error = paint(writer);
    }
    if (!result.error.isEmpty())
        return result;
    if (buffer.data().isEmpty()) {
        result.error = QStringLiteral("le document PDF est vide");
        return result;
    }
    // The whole file or nothing: the old one stays until the new one is complete.
    const SaveResult saved = checkedSave(printer.outputFileName(), buffer.data());
    result.error = saved.error;
    result.notice = saved.notice;
    return result;
}

QRectF printableArea(const QPagedPaintDevice &device)
{
    // Only the paint rectangle's size is kept, placed at (0,0), because a painter on a paged
    // device starts at the printable area's corner.
    const QRect paint = device.pageLayout().paintRectPixels(deviceResolution(device));
    return QRectF(0, 0, paint.width(), paint.height());
}

int deviceResolution(const QPagedPaintDevice &device)
{
    // The vertical logical DPI serves as the resolution for both axes.
    return device.logicalDpiY();
}

} // namespace toolkit
