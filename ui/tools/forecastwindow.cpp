// "Prévisions d'arrivée…" (see forecastwindow.h).
#include "forecastwindow.h"

#include "csv.h"
#include "flightform.h"
#include "stdtext.h"
#include "toolkit.h"
#include "velocity.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both the on-screen table and the printout take their column titles from this list, and csvBytes
// writes it as the CSV header, so all three name the columns alike.
const QStringList kHeader{QStringLiteral("Vitesse (m/min)"), QStringLiteral("Arrivée")};

// The box holds up to 12 characters but is only wide enough for seven digits plus 16 pixels of
// margin, so a longer entry scrolls inside it.
QLineEdit *speedBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(12);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    return box;
}

} // namespace

ForecastWindow::ForecastWindow(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
                               const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent)
    : RaceWindow(QStringLiteral("Prévisions d’arrivée"),
                 QStringLiteral("Rien à imprimer : calculez d’abord les prévisions."), distgenPath, loft,
                 date, chosen, false, printer, parent)
{
    QVBoxLayout *layout = body();

    // A default-constructed range gives the three boxes their starting text, so the window opens
    // with the range that velocity itself holds as default.
    const velocity::SpeedRange defaults;
    m_first = speedBox(QStringLiteral("premiereVitesse"), QString::number(defaults.first), this);
    m_last = speedBox(QStringLiteral("derniereVitesse"), QString::number(defaults.last), this);
    m_step = speedBox(QStringLiteral("pas"), QString::number(defaults.step), this);
    auto *speeds = new QHBoxLayout;
    speeds->addWidget(new QLabel(QStringLiteral("Vitesses de"), this));
    speeds->addWidget(m_first);
    speeds->addWidget(new QLabel(QStringLiteral("à"), this));
    speeds->addWidget(m_last);
    speeds->addWidget(new QLabel(QStringLiteral("m/min, par pas de"), this));
    speeds->addWidget(m_step);
    speeds->addWidget(new QLabel(QStringLiteral("m/min"), this));
    speeds->addStretch();
    layout->addLayout(speeds);

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("previsions"));
    m_table->setHorizontalHeaderLabels(kHeader);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumHeight(240);
    layout->addWidget(m_table);

    m_save = new QPushButton(QStringLiteral("&Enregistrer en CSV…"), this);
    addButtons({m_save});

    // Only direct-child labels are switched to plain text, so their text is never taken as markup;
    // labels nested deeper, such as those of the entry form, are not touched here.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->setTextFormat(Qt::PlainText);

    connect(m_save, &QPushButton::clicked, this, &ForecastWindow::chooseFileAndSave);
    // The window opens in the same state that a failed calculation leaves: no rows, no printout
    // and saving disabled.
    clearTable();
}

// The table, the printout and the save button are cleared together, so nothing stale can be
// printed or saved once a calculation has failed.
void ForecastWindow::clearTable()
{
    m_table->setRowCount(0);
    clearPrintout();
    m_save->setEnabled(false);
}

bool ForecastWindow::calculate()
{
    FlightForm::Reading in;
    // FlightForm::read has already shown its message and put the focus back in the box it refused,
    // so this returns without a second message.
    if (!entries()->read(&in))
        return false;

    velocity::SpeedRange range;
    // Each field ties a box to its French subject and to the member of range it fills, so one loop
    // checks first, last and step in that order and stops at the first bad one.
    struct SpeedField {
        QLineEdit *box;
        QString what;
        int *value;
    };
    for (const SpeedField &field : {SpeedField{m_first, QStringLiteral("La première vitesse"), &range.first},
                                    SpeedField{m_last, QStringLiteral("La dernière vitesse"), &range.last},
                                    SpeedField{m_step, QStringLiteral("Le pas"), &range.step}}) {
        bool ok = false;
        const QString text = field.box->text().trimmed();
        const int value = text.toInt(&ok);
        // QString::toInt accepts a leading sign, so signs are refused here: "+900" and "-50" are
        // both rejected, while " 900 " passes because it was trimmed. The message quotes the text
        // as typed.
        if (!ok || text.startsWith(u'+') || text.startsWith(u'-')) {
            toolkit::showMessage(this,
                                 QStringLiteral("%1 « %2 » n’est pas un nombre entier de m/min.")
                                     .arg(field.what, field.box->text()),
                                 QMessageBox::Warning);
            toolkit::selectAllAndFocus(field.box);
            return false;
        }
        *field.value = value;
    }

    const velocity::Forecast f = velocity::arrivalForecast(entries()->loft(), in.point, in.rule, in.release,
                                                           range);
    if (!f.ok) {
        clearTable();
        toolkit::showMessage(this, fromStd(f.error), QMessageBox::Warning);
        // The focus moves to the first-speed box only when validSpeedRange rejects the range; for
        // other failures it stays where it was.
        if (!velocity::validSpeedRange(range, nullptr))
            toolkit::selectAllAndFocus(m_first);
        return false;
    }

    // Each row's texts are built once and reused for the table cells and for the printout, so the
    // screen, the paper and the CSV show the same strings.
    QList<QStringList> rows;
    for (const velocity::ForecastRow &row : f.rows)
        rows << QStringList{QString::number(row.speed), fromStd(velocity::instantText(row.arrival))};
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }

    toolkit::PaintedTable printout;
    // The head line names the point and its distance in metres; a point called Orléans at 112340 m
    // gives "Orléans (112340 m)".
    printout.notes = printoutHead(in, QStringLiteral("%1 (%2 m)").arg(in.name).arg(f.distance));
    printout.header = kHeader;
    printout.rows = rows;
    printout.alignments = {Qt::AlignRight, Qt::AlignLeft};
    setPrintout(std::move(printout));
    m_save->setEnabled(true);
    return true;
}

QByteArray ForecastWindow::csvBytes() const
{
    // The CSV is built from the printout's rows, not from the table widget, with kHeader as its
    // header.
    return csv::document(kHeader, printout().rows, true);
}

SaveResult ForecastWindow::saveCsv(const QString &path)
{
    SaveResult result;
    // An empty row list means there is nothing to save (no calculation yet, or a later one
    // failed), so a message is shown instead of writing a file.
    if (printout().rows.isEmpty()) {
        result.ok = false;
        result.error = QStringLiteral("Rien à enregistrer : calculez d’abord les prévisions.");
    } else {
        result = checkedSave(path, csvBytes());
    }
    // Both this refusal and a failure of checkedSave are shown here, so a caller need not show
    // anything itself. A notice returned with a successful save is shown as information.
    if (!result.ok)
        toolkit::showMessage(this, result.error, QMessageBox::Warning);
    else if (!result.notice.isEmpty())
        toolkit::showMessage(this, result.notice, QMessageBox::Information);
    return result;
}

void ForecastWindow::chooseFileAndSave()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer les prévisions"),
                                                      QStringLiteral("previsions.csv"),
                                                      QStringLiteral("Fichiers CSV (*.csv)"));
    // An empty path means the file dialog was cancelled: nothing is saved and no message appears.
    if (!path.isEmpty())
        saveCsv(path);
}
