// Printing pages on the program's printer, and printing to a PDF file safely.
//
// When the printer set-up writes a PDF file, the pages are first painted into
// memory, then the file is written through the checked save (checkedsave.h):
// a full disk or a folder that cannot be written is reported in French, and
// the old file is kept as it was, never left half written.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace toolkit {

// Paints every page on `device` (QPainter::begin, newPage, end); returns an
// empty string, or a French reason when the pages could not be painted.
using PagePainter = std::function<QString(QPagedPaintDevice &device)>;

struct PrintResult {
    QString error;  // French reason when the pages were not printed (or the file not written)
    QString notice; // French remark when printed to a file and something is worth saying
    bool ok() const { return error.isEmpty(); }
};

// Prints with `paint` on `printer`. A printer set up to write a PDF file
// (PdfFormat with a file name) has its pages painted into memory, on a PDF
// writer with the printer's page layout, resolution, document name, creator
// and PDF version, and the file written with checkedSave; any other printer
// is painted on directly.
PrintResult printPages(QPrinter &printer, const PagePainter &paint);

// The size of the device's printable area in device pixels, placed at the
// painter's origin (the top-left corner of that area): the size
// QPrinter::pageRect gives in device pixels, for a printer and for a PDF
// writer alike.
QRectF printableArea(const QPagedPaintDevice &device);

// The device's resolution in dots per inch (QPrinter::resolution,
// QPdfWriter::resolution).
int deviceResolution(const QPagedPaintDevice &device);

} // namespace toolkit
