// A window's sheet sent to the printer or saved as PDF or CSV, with the
// window's own words in its messages: a failure is told in a message box
// ("Le résultat n’a pas pu être imprimé : aucune imprimante n’est
// installée."), a success on the window's status line ("Résultat enregistré
// dans « … ».").
#pragma once

#include "sheet.h"
#include "tablepaint.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QPrinter;
class QPushButton;
class QWidget;

namespace toolkit {

// The words of a sheet's messages.
struct SheetWords {
    QString subject; // "Le résultat": "Le résultat n’a pas pu être imprimé : …"
    QString name;    // "Résultat": "Résultat envoyé à l’imprimante."
};

class SheetOutput {
public:
    // `window`: the parent of the message boxes; `printer`: the program's
    // printer (may be null: nothing to print on); `status`: the line told of
    // a success.
    SheetOutput(QWidget *window, QPrinter *printer, SheetWords words, QLabel *status);

    // Each takes `notReady`: why there is no sheet yet (it is then said and
    // nothing is done), empty when there is one.
    bool print(const PaintedTable &table, const QString &notReady = QString()) const;
    bool savePdf(const QString &path, const PaintedTable &table, const QString &notReady = QString()) const;
    bool saveCsv(const QString &path, const sheets::Sheet &sheet, sheets::CsvHead head,
                 const QString &notReady = QString()) const;
    // Saves `content` through the checked save; an empty content is refused
    // with `error` as the reason.
    bool save(const QString &path, const QByteArray &content, const QString &error) const;

private:
    QWidget *m_window;
    QPrinter *m_printer;
    SheetWords m_words;
    QLabel *m_status;
};

// A push button named `name` (for the tests and accessibility) that Enter
// presses when it has the focus.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text);

} // namespace toolkit
