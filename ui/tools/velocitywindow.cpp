// "Calcul de vitesse…" (see velocitywindow.h).
#include "velocitywindow.h"

#include "raceentries.h"
#include "stdtext.h"
#include "toolkit.h"
#include "velocity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *resultLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

VelocityWindow::VelocityWindow(const QString &distgenPath, const Loft &loft, CivilDate date,
                               const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
{
    setWindowTitle(QStringLiteral("Calcul de vitesse"));
    auto *layout = new QVBoxLayout(this);
    m_entries = new RaceEntries(distgenPath, loft, date, chosen, true, this);
    layout->addWidget(m_entries);

    m_distance = resultLabel(QStringLiteral("distance"), this);
    m_nights = resultLabel(QStringLiteral("nuits"), this);
    m_total = resultLabel(QStringLiteral("totalNeutralise"), this);
    m_flight = resultLabel(QStringLiteral("tempsDeVol"), this);
    m_velocity = resultLabel(QStringLiteral("vitesse"), this);
    QFont bold = m_velocity->font();
    bold.setBold(true);
    m_velocity->setFont(bold);
    for (QLabel *label : {m_distance, m_nights, m_total, m_flight, m_velocity})
        layout->addWidget(label);

    auto *buttons = new QHBoxLayout;
    m_calculate = new QPushButton(QStringLiteral("&Calculer"), this);
    m_print = new QPushButton(QStringLiteral("&Imprimer"), this);
    m_close = new QPushButton(QStringLiteral("&Fermer"), this);
    m_calculate->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_calculate);
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_calculate, &QPushButton::clicked, this, &VelocityWindow::calculate);
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (!m_printer)
            return;
        const QString error = print(*m_printer);
        if (!error.isEmpty())
            toolkit::showMessage(this, error, QMessageBox::Warning);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    clearResult();
    m_entries->releaseTimeBox()->setFocus();
}

void VelocityWindow::clearResult()
{
    for (QLabel *label : {m_distance, m_nights, m_total, m_flight, m_velocity})
        label->clear();
    m_printout = toolkit::PaintedTable{};
    m_print->setEnabled(false);
}

bool VelocityWindow::calculate()
{
    RaceEntries::Reading in;
    if (!m_entries->read(&in))
        return false;
    const velocity::VelocityResult v =
        velocity::raceVelocity(m_entries->loft(), in.point, in.rule, in.release, in.arrival);
    if (!v.ok) {
        clearResult();
        toolkit::showMessage(this, fromStd(v.error), QMessageBox::Warning);
        return false;
    }

    QStringList nights;
    QList<QStringList> rows;
    for (const velocity::NeutralisedPart &part : v.flight.parts) {
        const QString evening = fromStd(velocity::longDateText(part.night.evening));
        const QString start = fromStd(velocity::instantText(part.night.start));
        const QString end = fromStd(velocity::instantText(part.night.end));
        const QString neutralised = fromStd(velocity::durationText(part.seconds()));
        nights << QStringLiteral("Nuit du %1 : du %2 au %3, neutralisé %4").arg(evening, start, end, neutralised);
        rows << QStringList{evening, start, end, neutralised};
    }
    if (nights.isEmpty())
        nights << (in.rule.kind == velocity::NightRuleKind::None
                       ? QStringLiteral("Aucune nuit neutralisée (règle « aucune »).")
                       : QStringLiteral("Aucune nuit entre le lâcher et le constat."));

    m_distance->setText(QStringLiteral("Distance de %1 : %2 m").arg(in.name).arg(v.distance));
    m_nights->setText(nights.join(u'\n'));
    m_total->setText(QStringLiteral("Total neutralisé : ") + fromStd(velocity::durationText(v.flight.neutralised)));
    m_flight->setText(QStringLiteral("Temps de vol : ") + fromStd(velocity::durationText(v.flight.flight)));
    m_velocity->setText(QStringLiteral("Vitesse : ") + fromStd(velocity::velocityText(v.thousandths))
                        + QStringLiteral(" m/min"));

    m_printout = toolkit::PaintedTable{};
    m_printout.title = QStringLiteral("Calcul de vitesse");
    m_printout.notes = QStringList{
        QStringLiteral("Lieu de lâcher : ") + in.name,
        m_entries->loftLine(),
        QStringLiteral("Lâcher : ") + fromStd(velocity::instantText(in.release)),
        QStringLiteral("Constat : ") + fromStd(velocity::instantText(in.arrival)),
        QStringLiteral("Neutralisation : ") + m_entries->ruleText(),
        QStringLiteral("Les heures sont en heure d'été (UT + 2 h)."),
        m_distance->text(),
        m_total->text(),
        m_flight->text(),
        m_velocity->text(),
    };
    m_printout.header = QStringList{QStringLiteral("Nuit du"), QStringLiteral("Début"), QStringLiteral("Fin"),
                                    QStringLiteral("Neutralisé")};
    m_printout.rows = rows;
    m_printout.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    m_print->setEnabled(m_printer != nullptr);
    return true;
}

QString VelocityWindow::print(QPrinter &printer)
{
    if (m_printout.title.isEmpty())
        return QStringLiteral("Rien à imprimer : calculez d'abord la vitesse.");
    return toolkit::printTable(printer, m_printout);
}
