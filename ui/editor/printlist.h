// Printing the list of release points and the printer set-up.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// Prints the list lines (list order) on `printer`. An empty list prints
// nothing and starts no document. Returns false with a French reason when
// printing could not be done.
bool printReleasePoints(QPrinter &printer, const QStringList &lines, QString *error);

// Menu "Editer la liste des lieux de lâcher": prints on `printer` (the
// program's printer), telling the user in French when it cannot.
void printListCommand(QWidget *parent, QPrinter &printer, const QStringList &lines);
// Menu "Configuration de l'imprimante...": the system's print dialog, which
// changes `printer` for the next print.
void configurePrinterCommand(QWidget *parent, QPrinter &printer);

// ---- the text of the printed list, page by page ------------------------------
// The first page holds the title, an empty line, the two heading lines and an
// empty line before its points; every further page repeats the two heading
// lines and the empty line. A point line is its number right-aligned in the
// number column, a blank and the list line. The number column is 3 characters
// wide, wider for the whole list when the last number needs more, and the
// heading lines move right with it so that they stay over their columns.

// The fewest text lines a page must hold: the first page's five lines before
// the points and one point.
constexpr int kMinimumLinesPerPage = 6;

// Width of the number column for a list of `count` points: 3, or the number
// of digits of `count` when it has more.
int pointNumberWidth(int count);

// The pages of text lines for `lines`, each page at most `linesPerPage` text
// lines. No pages for an empty list or when `linesPerPage` is below
// kMinimumLinesPerPage.
QList<QStringList> releasePointPages(const QStringList &lines, int linesPerPage);

// The page number printed in the bottom margin: "Page 2/5".
QString pageNumberText(int page, int pageCount);

// The printer font: Liberation Mono (metric-compatible with Courier New),
// 12 points, bold.
QFont releasePointPrinterFont();
