// Printing the list of release points, the printer set-up and the editor's help.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The printer the next print goes to; the printer set-up changes it.
QPrinter &sharedPrinter();

// Prints the list lines (list order) on `printer`. An empty list prints
// nothing and starts no document. Returns false with a French reason when
// printing could not be done.
bool printReleasePoints(QPrinter &printer, const QStringList &lines, QString *error);

// Menu "Editer la liste des lieux de lâcher": prints on sharedPrinter(),
// telling the user in French when it cannot.
void printListCommand(QWidget *parent, const QStringList &lines);
// Menu "Configuration de l'imprimante...": the system's print dialog.
void configurePrinterCommand(QWidget *parent);
// Menu "?": the help message box.
QString editorHelpText();
void showEditorHelp(QWidget *parent);
