// The frame of the velocity and forecast windows (see racewindow.h).
#include "racewindow.h"

#include "stdtext.h"
#include "toolkit.h"
#include "velocity.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

// Builds the entries and the three shared buttons but lays out no buttons: a window adds its
// result to body() and then calls addButtons(), so the row lands below that result. The print
// click only reports errors; with no printer it does nothing.
RaceWindow::RaceWindow(const QString &title, const QString &nothingToPrint, const QString &distgenPath,
                       const raceday::Loft &loft, raceday::CivilDate date,
                       const std::optional<ReleasePoint> &chosen, bool withArrival, QPrinter *printer,
                       QWidget *parent)
    : QDialog(parent)
    , m_nothingToPrint(nothingToPrint)
    , m_printer(printer)
{
    setWindowTitle(title);
    m_body = new QVBoxLayout(this);
    m_entries = new FlightForm(distgenPath, loft, date, chosen, withArrival, this);
    m_body->addWidget(m_entries);

    m_calculate = new QPushButton(QStringLiteral("&Calculer"), this);
    m_print = new QPushButton(QStringLiteral("&Imprimer"), this);
    m_close = new QPushButton(QStringLiteral("&Fermer"), this);
    m_calculate->setDefault(true);
    // Printing stays off until setPrintout() brings a result and a printer exists; clearPrintout()
    // turns it off again.
    m_print->setEnabled(false);

    connect(m_calculate, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (!m_printer)
            return;
        const QString error = print(*m_printer);
        if (!error.isEmpty())
            toolkit::showMessage(this, error, QMessageBox::Warning);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void RaceWindow::addButtons(const QList<QPushButton *> &own)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_calculate);
    buttons->addWidget(m_print);
    for (QPushButton *button : own)
        buttons->addWidget(button);
    buttons->addWidget(m_close);
    m_body->addLayout(buttons);
    // The focus is set here, once every widget of the window exists.
    m_entries->releaseTimeBox()->setFocus();
}

QStringList RaceWindow::printoutHead(const FlightForm::Reading &in, const QString &pointText) const
{
    QStringList head{
        QStringLiteral("Lieu de lâcher : ") + pointText,
        m_entries->loftLine(),
        QStringLiteral("Lâcher : ") + fromStd(velocity::instantText(in.release)),
    };
    // The arrival line depends on whether the arrival box exists (`withArrival`), not on what `in`
    // holds.
    if (m_entries->arrivalTimeBox())
        head << QStringLiteral("Constat : ") + fromStd(velocity::instantText(in.arrival));
    head << QStringLiteral("Neutralisation : ") + m_entries->ruleText()
         << QStringLiteral("Les heures sont en heure d’été (UT + 2 h).");
    return head;
}

void RaceWindow::setPrintout(toolkit::PaintedTable printout)
{
    m_printout = std::move(printout);
    // The title always becomes the window's title, so a non-empty title marks "there is a result";
    // print() relies on this, and clearPrintout() restores the empty default.
    m_printout.title = windowTitle();
    m_print->setEnabled(m_printer != nullptr);
}

void RaceWindow::clearPrintout()
{
    m_printout = toolkit::PaintedTable{};
    m_print->setEnabled(false);
}

QString RaceWindow::print(QPrinter &printer)
{
    // An empty title means no result has been set, or it was cleared: the window's French reason
    // is returned and nothing is sent to the printer.
    if (m_printout.title.isEmpty())
        return m_nothingToPrint;
    return toolkit::printTable(printer, m_printout);
}
