// "Calcul de vitesse…" (see velocitywindow.h).
#include "velocitywindow.h"

#include "flightform.h"
#include "stdtext.h"
#include "toolkit.h"
#include "velocity.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Builds a result line: plain text so names and figures are never read as rich text, selectable by
// mouse so they can be copied, and parented to the window so Qt deletes it with it.
QLabel *resultLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

VelocityWindow::VelocityWindow(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
                               const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent)
    : RaceWindow(QStringLiteral("Calcul de vitesse"),
                 QStringLiteral("Rien à imprimer : calculez d’abord la vitesse."), distgenPath, loft, date,
                 chosen, true, printer, parent)
{
    // The object names let each label be found by name; the accessors in the header return the
    // same pointers.
    m_distance = resultLabel(QStringLiteral("distance"), this);
    m_nights = resultLabel(QStringLiteral("nuits"), this);
    m_total = resultLabel(QStringLiteral("totalNeutralise"), this);
    m_flight = resultLabel(QStringLiteral("tempsDeVol"), this);
    m_velocity = resultLabel(QStringLiteral("vitesse"), this);
    // Only the velocity line is bold, taking the label's own font and changing just its weight.
    QFont bold = m_velocity->font();
    bold.setBold(true);
    m_velocity->setFont(bold);
    for (QLabel *label : {m_distance, m_nights, m_total, m_flight, m_velocity})
        body()->addWidget(label);
    addButtons({});
    // Starts with empty labels and no printout, so printing before a first calculation gets the
    // constructor's "nothing to print" message.
    clearResult();
}

void VelocityWindow::clearResult()
{
    for (QLabel *label : {m_distance, m_nights, m_total, m_flight, m_velocity})
        label->clear();
    // Dropping the printout along with the labels keeps a failed calculation from printing an
    // older result.
    clearPrintout();
}

bool VelocityWindow::calculate()
{
    FlightForm::Reading in;
    // When the boxes cannot be read, the labels and printout from the last success are left as
    // they were.
    if (!entries()->read(&in))
        return false;
    const velocity::VelocityResult v = velocity::raceVelocity(entries()->loft(), in.point, in.rule,
                                                              in.release, in.arrival);
    // A refusal from the calculation clears every figure before the warning, so no stale result
    // stays beside it.
    if (!v.ok) {
        clearResult();
        toolkit::showMessage(this, fromStd(v.error), QMessageBox::Warning);
        return false;
    }

    QStringList nights;
    QList<QStringList> rows;
    // Each neutralised part gives one label line and one printout row built from the same four
    // strings.
    for (const velocity::NeutralisedPart &part : v.flight.parts) {
        const QString evening = fromStd(velocity::longDateText(part.night.evening));
        const QString start = fromStd(velocity::instantText(part.night.start));
        const QString end = fromStd(velocity::instantText(part.night.end));
        const QString neutralised = fromStd(velocity::durationText(part.seconds()));
        nights << QStringLiteral("Nuit du %1 : du %2 au %3, neutralisé %4")
                      .arg(evening, start, end, neutralised);
        rows << QStringList{evening, start, end, neutralised};
    }
    // With no parts, the text says why: the "none" rule was chosen, or no night falls between
    // release and arrival.
    if (nights.isEmpty())
        nights << (in.rule.kind == velocity::NightRuleKind::None
                       ? QStringLiteral("Aucune nuit neutralisée (règle « aucune »).")
                       : QStringLiteral("Aucune nuit entre le lâcher et le constat."));

    m_distance->setText(QStringLiteral("Distance de %1 : %2 m").arg(in.name).arg(v.distance));
    m_nights->setText(nights.join(u'\n'));
    m_total->setText(QStringLiteral("Total neutralisé : ")
                     + fromStd(velocity::durationText(v.flight.neutralised)));
    m_flight->setText(QStringLiteral("Temps de vol : ") + fromStd(velocity::durationText(v.flight.flight)));
    m_velocity->setText(QStringLiteral("Vitesse : ") + fromStd(velocity::velocityText(v.thousandths))
                        + QStringLiteral(" m/min"));

    toolkit::PaintedTable printout;
    // The printout notes repeat the label texts except the nights, which go into the table below
    // instead.
    printout.notes = printoutHead(in, in.name)
        << m_distance->text() << m_total->text() << m_flight->text() << m_velocity->text();
    printout.header = QStringList{QStringLiteral("Nuit du"), QStringLiteral("Début"), QStringLiteral("Fin"),
                                  QStringLiteral("Neutralisé")};
    printout.rows = rows;
    // Only the neutralised duration column is right-aligned.
    printout.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    setPrintout(std::move(printout));
    return true;
}
