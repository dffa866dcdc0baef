#include "printlist.h"

#include <QPrinter>

// Placeholder bodies; printing is being written.
QPrinter &sharedPrinter() { static QPrinter printer(QPrinter::HighResolution); return printer; }
bool printReleasePoints(QPrinter &, const QStringList &, QString *) { return true; }
void printListCommand(QWidget *, const QStringList &) {}
void configurePrinterCommand(QWidget *) {}
QString editorHelpText() { return {}; }
void showEditorHelp(QWidget *) {}
