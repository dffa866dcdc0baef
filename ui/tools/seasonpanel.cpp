#include "seasonpanel.h"

#include "celltablemodel.h"
#include "checkedsave.h"
#include "csv.h"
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

QTableView *makeView(QWidget *parent, const char *name, toolkit::CellTableModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    model->setParent(view);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

void showTable(toolkit::CellTableModel *model, QTableView *view, const seasonsheets::Table &table,
               const QList<QStringList> *rows)
{
    model->setHeader(table.header);
    model->setRows(int(rows->size()), [rows](int r, int c) { return rows->at(r).value(c); });
    view->resizeColumnsToContents();
}

} // namespace

SeasonPanel::SeasonPanel(club::Database *db, std::function<QString()> clubName, QPrinter *printer,
                         QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clubName(std::move(clubName))
    , m_printer(printer)
{
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("seasonYear"));
    m_year->setRange(1000, 9998);
    m_year->setValue(toolkit::today().year());
    m_championship = new QComboBox(this);
    m_championship->setObjectName(QStringLiteral("seasonChampionship"));
    for (const auto c : {seasonsheets::Championship::Designated, seasonsheets::Championship::Points,
                         seasonsheets::Championship::Aces})
        m_championship->addItem(seasonsheets::championshipTitle(c));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("seasonCategory"));
    m_category->addItem(QStringLiteral("toutes"));
    for (const season::Category c : season::kCategories)
        m_category->addItem(seasonsheets::categoryText(c));
    m_best = new QSpinBox(this);
    m_best->setObjectName(QStringLiteral("seasonBest"));
    m_best->setRange(0, 999);
    m_best->setSpecialValueText(QStringLiteral("tous"));
    m_best->setToolTip(
        QStringLiteral("Le nombre de concours comptés (as-pigeons : de prix comptés, 3 si « tous »)."));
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
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showRow(current.row()); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 0 && std::size_t(index.row()) < m_standings.size()
            && !m_standings.at(std::size_t(index.row())).ring.empty())
            openRecord(fromStd(m_standings.at(std::size_t(index.row())).ring));
    });

    auto *printButton = makeButton(this, "printSeason", QStringLiteral("Imprimer"));
    auto *pdfButton = makeButton(this, "saveSeasonPdf", QStringLiteral("Enregistrer en PDF…"));
    auto *csvButton = makeButton(this, "saveSeasonCsv", QStringLiteral("Enregistrer en CSV…"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] {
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
    choices->addWidget(printButton);
    choices->addWidget(pdfButton);
    choices->addWidget(csvButton);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_table);
    splitter->addWidget(m_detail);
    splitter->setSizes({600, 500});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_message);
    layout->addWidget(splitter, 1);
}

seasonsheets::SeasonChoice SeasonPanel::choice() const
{
    seasonsheets::SeasonChoice c;
    c.year = m_year->value();
    c.championship = seasonsheets::Championship(m_championship->currentIndex());
    if (m_category->currentIndex() > 0)
        c.category = season::kCategories[m_category->currentIndex() - 1];
    if (m_best->value() > 0)
        c.best = m_best->value();
    return c;
}

bool SeasonPanel::rank()
{
    m_message->clear();
    m_model->clear();
    m_detailModel->clear();
    m_standings.clear();
    m_sheet = {};
    const seasonsheets::SeasonChoice c = choice();
    QString error;
    std::optional<std::vector<season::RankedRace>> races = seasonsheets::rankedSeason(*m_db, c, true, &error);
    if (!races) {
        m_races.clear();
        m_message->setText(error);
        return false;
    }
    m_races = std::move(*races);
    m_ranked = c;
    m_standings = seasonsheets::standings(m_races, c);
    m_sheet = seasonsheets::championshipTable(m_standings, c.championship);
    showTable(m_model, m_table, m_sheet, &m_sheet.rows);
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
    m_detailRows.clear();
    if (row < 0 || std::size_t(row) >= m_standings.size()) {
        m_detailModel->clear();
        return;
    }
    const bool points = m_ranked.championship == seasonsheets::Championship::Points;
    seasonsheets::Table detail;
    detail.header = {
        QStringLiteral("Concours"), QStringLiteral("Date"),
        QStringLiteral("Prix"),     points ? QStringLiteral("Points") : QStringLiteral("Coefficients"),
        QStringLiteral("Place"),    QStringLiteral("Compté")};
    for (const season::RaceFigure &f : m_standings.at(std::size_t(row)).races) {
        const season::RankedRace &r = m_races.at(f.race);
        m_detailRows << QStringList{
            fromStd(r.name),
            fromStd(velocity::longDateText(velocity::dateOf(r.release))),
            QString::number(f.prizes),
            points ? QStringLiteral("%1,%2").arg(f.points / 100).arg(f.points % 100, 2, 10, QLatin1Char('0'))
                   : fromStd(race::coefficientText(f.coefficients)),
            QString::number(f.place),
            f.counted ? QStringLiteral("oui") : QString()};
    }
    showTable(m_detailModel, m_detail, detail, &m_detailRows);
}

void SeasonPanel::openRecord(const QString &ring)
{
    const std::vector<season::RecordLine> lines = season::pigeonRecord(m_races, ring.toStdString());
    auto table = std::make_shared<seasonsheets::Table>(seasonsheets::recordTable(m_races, lines));
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("pigeonRecord"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(
        QStringLiteral("Fiche de la bague %1%2").arg(ring, seasonsheets::seasonWords(m_ranked)));
    auto *model = new toolkit::CellTableModel(table->header);
    auto *view = makeView(dialog, "recordTable", model);
    model->setRows(int(table->rows.size()), [table](int r, int c) { return table->rows.at(r).value(c); });
    view->resizeColumnsToContents();
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    dialog->resize(900, 400);
    dialog->show();
}

toolkit::PaintedTable SeasonPanel::paintedTable() const
{
    toolkit::PaintedTable t;
    t.title = seasonsheets::championshipTitle(m_ranked.championship)
        + QStringLiteral(" — saison %1").arg(m_ranked.year.value_or(0));
    const QString club = m_clubName ? m_clubName() : QString();
    if (!club.isEmpty())
        t.title = club + QStringLiteral(" — ") + t.title;
    t.notes = seasonsheets::championshipNotes(m_ranked, int(m_races.size()));
    t.notes << QStringLiteral("%1 classé(s) ; imprimé le %2")
                   .arg(m_standings.size())
                   .arg(toolkit::today().toString(QStringLiteral("dd/MM/yyyy")));
    t.header = m_sheet.header;
    t.rows = m_sheet.rows;
    for (const QString &heading : m_sheet.header)
        t.alignments << (heading == u"Amateur" || heading == u"Bague" ? Qt::AlignLeft : Qt::AlignRight);
    return t;
}

bool SeasonPanel::print()
{
    QString why = m_sheet.header.isEmpty() ? QStringLiteral("la saison n’est pas encore classée") : QString();
    if (why.isEmpty())
        why = m_printer ? toolkit::printTable(*m_printer, paintedTable())
                        : QStringLiteral("aucune imprimante n’est installée");
    if (!why.isEmpty()) {
        toolkit::showMessage(this, QStringLiteral("Le championnat n’a pas pu être imprimé : ") + why + u'.',
                             QMessageBox::Warning);
        return false;
    }
    m_message->setText(QStringLiteral("Championnat envoyé à l’imprimante."));
    return true;
}

bool SeasonPanel::save(const QString &path, const QByteArray &content, const QString &error)
{
    if (content.isEmpty()) {
        toolkit::showMessage(this,
                             QStringLiteral("Le championnat n’a pas pu être enregistré : ") + error + u'.',
                             QMessageBox::Warning);
        return false;
    }
    const SaveResult result = checkedSave(path, content);
    if (!result.ok) {
        toolkit::showMessage(this,
                             QStringLiteral("Le championnat n’a pas pu être enregistré : ") + result.error,
                             QMessageBox::Warning);
        return false;
    }
    m_message->setText(
        QStringLiteral("Championnat enregistré dans « %1 ».").arg(QDir::toNativeSeparators(path)));
    if (!result.notice.isEmpty())
        toolkit::showMessage(this, result.notice, QMessageBox::Information);
    return true;
}

bool SeasonPanel::savePdf(const QString &path)
{
    QString error = m_sheet.header.isEmpty() ? QStringLiteral("la saison n’est pas encore classée")
                                             : QString();
    QByteArray pdf;
    if (error.isEmpty())
        pdf = toolkit::tablePdf(paintedTable(), &error);
    return save(path, pdf, error);
}

bool SeasonPanel::saveCsv(const QString &path)
{
    const QString error = m_sheet.header.isEmpty() ? QStringLiteral("la saison n’est pas encore classée")
                                                   : QString();
    QByteArray content;
    if (error.isEmpty()) {
        // The sheet's head (the club, the season, the rule, K, the date) on
        // its first lines, then a blank line and the table.
        const toolkit::PaintedTable sheet = paintedTable();
        QList<QStringList> lines;
        for (const QString &note : sheet.notes)
            lines << QStringList{note};
        lines << QStringList{} << sheet.header;
        lines += sheet.rows;
        content = csv::document({sheet.title}, lines, true);
    }
    return save(path, content, error);
}
