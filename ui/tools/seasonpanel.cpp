/*
 * Builds the season tab: choice boxes, a ranking button, a message line, and two tables side by
 * side. rank() reads the chosen season through seasonsheets and stores the races, the choice
 * actually used, the standings and the sheet shown. showRow() and openRecord() work only from
 * those stored results, so changing the boxes has no effect until the next ranking. Printing and
 * the PDF and CSV saves go through sheetOutput(), which rebuilds the sheet with the club's name
 * and today's date. Whether the shown sheet has columns decides whether there is anything to
 * output.
 */
#include "seasonpanel.h"

#include "celltablemodel.h"
#include "sheetoutput.h"
#include "stdtext.h"
#include "toolkit.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using toolkit::makeButton;
using toolkit::makeView;

// The model is filled before the columns are resized, so the widths follow the new contents rather
// than the old ones.
void showSheet(toolkit::CellTableModel *model, QTableView *view, sheets::Sheet sheet)
{
    model->setSheet(std::move(sheet));
    view->resizeColumnsToContents();
}

// Why there is no championship to print yet; empty when there is one.
QString notRankedReason(const sheets::Sheet &shown)
{
    // rank() resets m_sheet to an empty sheet first and refills it only on success, so a refused
    // ranking also leaves nothing to print or save.
    return shown.columns.isEmpty() ? QStringLiteral("la saison n’est pas encore classée") : QString();
}

} // namespace

SeasonPanel::SeasonPanel(club::Database *db, std::function<QString()> clubName, QPrinter *printer,
                         QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clubName(std::move(clubName))
    , m_printer(printer)
{
    makeChoiceBoxes();
    auto *rankButton = makeButton(this, "rankSeason", QStringLiteral("Classer la saison"));
    connect(rankButton, &QPushButton::clicked, this, [this] { rank(); });

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("seasonMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);

    m_model = new toolkit::CellTableModel({});
    m_table = makeView(this, "seasonTable", m_model);
    m_detailModel = new toolkit::CellTableModel({});
    m_detail = makeView(this, "seasonDetail", m_detailModel);
    // When the current row goes away, the row is -1; showRow() then clears the detail table.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showRow(current.row()); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The row is checked against the stored standings. A standing with an empty ring opens no
        // record.
        if (index.row() >= 0 && std::size_t(index.row()) < m_standings.size()
            && !m_standings.at(std::size_t(index.row())).ring.empty())
            openRecord(fromStd(m_standings.at(std::size_t(index.row())).ring));
    });

    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Saison :"), this));
    choices->addWidget(m_year);
    choices->addWidget(m_championship);
    choices->addWidget(new QLabel(QStringLiteral("Catégorie :"), this));
    choices->addWidget(m_category);
    choices->addWidget(new QLabel(QStringLiteral("Meilleurs :"), this));
    choices->addWidget(m_best);
    choices->addWidget(rankButton);
    choices->addStretch(1);
    addOutputButtons(choices);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_table);
    splitter->addWidget(m_detail);
    splitter->setSizes({600, 500});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_message);
    layout->addWidget(splitter, 1);
}

// The season's choices: the year, the championship, the category and how
// many races (or prizes) count.
void SeasonPanel::makeChoiceBoxes()
{
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("seasonYear"));
    // The year starts at today's year and stays within 1000–9998.
    m_year->setRange(1000, 9998);
    m_year->setValue(toolkit::today().year());
    m_championship = new QComboBox(this);
    m_championship->setObjectName(QStringLiteral("seasonChampionship"));
    // The order must match the Championship values, because choice() converts the combo index
    // straight into a Championship.
    for (const auto c : {seasonsheets::Championship::Designated, seasonsheets::Championship::Points,
                         seasonsheets::Championship::Aces})
        m_championship->addItem(seasonsheets::championshipTitle(c));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("seasonCategory"));
    // "toutes" sits at index 0, so every category is one row below its place in kCategories.
    m_category->addItem(QStringLiteral("toutes"));
    for (const season::Category c : season::kCategories)
        m_category->addItem(seasonsheets::categoryText(c));
    m_best = new QSpinBox(this);
    m_best->setObjectName(QStringLiteral("seasonBest"));
    // 0 is shown as "tous"; choice() then leaves `best` unset.
    m_best->setRange(0, 999);
    m_best->setSpecialValueText(QStringLiteral("tous"));
    m_best->setToolTip(
        QStringLiteral("Le nombre de concours comptés (as-pigeons : de prix comptés, 3 si « tous »)."));
}

// Print, PDF and CSV of the sheet shown, at the end of `row`.
void SeasonPanel::addOutputButtons(QHBoxLayout *row)
{
    auto *printButton = makeButton(this, "printSeason", QStringLiteral("Imprimer"));
    auto *pdfButton = makeButton(this, "saveSeasonPdf", QStringLiteral("Enregistrer en PDF…"));
    auto *csvButton = makeButton(this, "saveSeasonCsv", QStringLiteral("Enregistrer en CSV…"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] {
        // An empty path means the dialog was cancelled, and nothing is written.
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Enregistrer le championnat en PDF"), QStringLiteral("championnat.pdf"),
            QStringLiteral("Documents PDF (*.pdf)"));
        if (!path.isEmpty())
            savePdf(path);
    });
    connect(csvButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Enregistrer le championnat en CSV"), QStringLiteral("championnat.csv"),
            QStringLiteral("Tableaux CSV (*.csv)"));
        if (!path.isEmpty())
            saveCsv(path);
    });
    row->addWidget(printButton);
    row->addWidget(pdfButton);
    row->addWidget(csvButton);
}

seasonsheets::SeasonChoice SeasonPanel::choice() const
{
    seasonsheets::SeasonChoice c;
    c.year = m_year->value();
    c.championship = seasonsheets::Championship(m_championship->currentIndex());
    // Index 0 ("toutes") leaves the category unset; index 2, for example, picks kCategories[1].
    if (m_category->currentIndex() > 0)
        c.category = season::kCategories[m_category->currentIndex() - 1];
    if (m_best->value() > 0)
        c.best = m_best->value();
    return c;
}

bool SeasonPanel::rank()
{
    // Everything shown is cleared before reading, so a refusal never leaves a stale ranking on
    // screen or ready for output.
    m_message->clear();
    m_model->clear();
    m_detailModel->clear();
    m_standings.clear();
    m_sheet = {};
    const seasonsheets::SeasonChoice c = choice();
    QString error;
    std::optional<std::vector<season::RankedRace>> races = seasonsheets::rankedSeason(*m_db, c, true, &error);
    if (!races) {
        // On a refusal, m_ranked keeps the previous choice. The standings are already empty,
        // though, so nothing uses it.
        m_races.clear();
        m_message->setText(error);
        return false;
    }
    m_races = std::move(*races);
    m_ranked = c;
    m_standings = seasonsheets::standings(m_races, c);
    // The on-screen sheet is built without the club's name and the date; sheet() adds them for
    // output.
    m_sheet = seasonsheets::championshipSheet(m_standings, c, int(m_races.size()));
    showSheet(m_model, m_table, m_sheet);
    m_message->setText(
        m_races.empty()
            ? QStringLiteral("Aucun concours%1 dans la base du club.").arg(seasonsheets::seasonWords(c))
            : QStringLiteral("%1 : %2 concours%3, %4 classé(s).")
                  .arg(seasonsheets::championshipTitle(c.championship))
                  .arg(m_races.size())
                  .arg(seasonsheets::seasonWords(c))
                  .arg(m_standings.size()));
    return true;
}

void SeasonPanel::showRow(int row)
{
    // Out-of-range rows, -1 included, empty the detail table.
    if (row < 0 || std::size_t(row) >= m_standings.size()) {
        m_detailModel->clear();
        return;
    }
    // The detail uses the championship that was ranked, not the current box, so it matches the
    // table shown.
    showSheet(
        m_detailModel, m_detail,
        seasonsheets::standingRacesSheet(m_races, m_standings.at(std::size_t(row)), m_ranked.championship));
}

void SeasonPanel::openRecord(const QString &ring)
{
    // The record is built from the races of the last ranking, not from the database.
    const std::vector<season::RecordLine> lines = season::pigeonRecord(m_races, ring.toStdString());
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("pigeonRecord"));
    // Each double click opens its own window, which is deleted when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(
        QStringLiteral("Fiche de la bague %1%2").arg(ring, seasonsheets::seasonWords(m_ranked)));
    auto *model = new toolkit::CellTableModel({});
    auto *view = makeView(dialog, "recordTable", model);
    showSheet(model, view, seasonsheets::recordSheet(m_races, lines));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    dialog->resize(900, 400);
    dialog->show();
}

sheets::Sheet SeasonPanel::sheet() const
{
    // Rebuilt on every call. The club's name is empty when no callback was given, and the date is
    // the day of output.
    return seasonsheets::championshipSheet(m_standings, m_ranked, int(m_races.size()),
                                           m_clubName ? m_clubName() : QString(), toolkit::today());
}

toolkit::PaintedTable SeasonPanel::paintedTable() const
{
    return toolkit::paintedTable(sheet());
}

toolkit::SheetOutput SeasonPanel::sheetOutput()
{
    // Built fresh for each output. Its two labels name the championship in French, and failures
    // are reported in m_message.
    return {this, m_printer, {QStringLiteral("Le championnat"), QStringLiteral("Championnat")}, m_message};
}

bool SeasonPanel::print()
{
    // An empty reason lets the printing go ahead; otherwise the reason stops it.
    return sheetOutput().print(paintedTable(), notRankedReason(m_sheet));
}

bool SeasonPanel::savePdf(const QString &path)
{
    return sheetOutput().savePdf(path, paintedTable(), notRankedReason(m_sheet));
}

bool SeasonPanel::saveCsv(const QString &path)
{
    // The sheet's head (the club, the season, the rule, K, the date) on its
    // first lines, then a blank line and the table.
    return sheetOutput().saveCsv(path, sheet(), sheets::CsvHead::WithHead, notRankedReason(m_sheet));
}
