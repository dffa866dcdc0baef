// The frame that the velocity and forecast windows share: the entries at the
// top (FlightForm), the window's own result below them, the buttons
// "Calculer", "Imprimer", the window's own, "Fermer" at the bottom, and the
// printout of the last result, whose head names the point, the loft, the
// release, the arrival when there is one and the night rule.
#pragma once

#include "racetimes.h"
#include "flightform.h"
#include "releasepoint.h"
#include "tablepaint.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QPushButton;
class QVBoxLayout;

class RaceWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the boxes and shows the result; false after a refusal (a French
    // message, and no result shown).
    virtual bool calculate() = 0;
    // Prints the last result on `printer`; an empty string or a French reason.
    QString print(QPrinter &printer);
    // The last result as the printout lays it out (no title when there is none).
    const toolkit::PaintedTable &printout() const { return m_printout; }

    FlightForm *entries() const { return m_entries; }
    QPushButton *calculateButton() const { return m_calculate; }
    QPushButton *printButton() const { return m_print; }

protected:
    // `title`: the window's title and its printout's; `nothingToPrint`: the
    // French reason given when there is no result yet. The other arguments
    // are FlightForm' (`withArrival`: the arrival boxes are shown) and the
    // program's printer (may be null: nothing to print on).
    RaceWindow(const QString &title, const QString &nothingToPrint, const QString &distgenPath,
               const raceday::Loft &loft, raceday::CivilDate date, const std::optional<ReleasePoint> &chosen,
               bool withArrival, QPrinter *printer, QWidget *parent);

    // The window's layout, where a window adds its result below the entries.
    QVBoxLayout *body() const { return m_body; }
    // Adds the row of buttons below the window's result: "Calculer",
    // "Imprimer", then `own`, then "Fermer"; the focus goes to the release
    // time. Called once, last.
    void addButtons(const QList<QPushButton *> &own);

    // The head of the printout: "Lieu de lâcher : " and `pointText`, the
    // loft, the release, the arrival when `in` has one, the night rule and
    // the note that times are summer time.
    QStringList printoutHead(const FlightForm::Reading &in, const QString &pointText) const;
    // A new result: its printout, titled as the window; printing is offered
    // when there is a printer.
    void setPrintout(toolkit::PaintedTable printout);
    // No result: nothing to print.
    void clearPrintout();

private:
    QString m_nothingToPrint;
    QPrinter *m_printer = nullptr;
    QVBoxLayout *m_body = nullptr;
    FlightForm *m_entries = nullptr;
    QPushButton *m_calculate = nullptr, *m_print = nullptr, *m_close = nullptr;
    toolkit::PaintedTable m_printout;
};
