// "Carnet des distances" (see distancesheet.h).
#include "distancesheet.h"

#include "lieux.h"
#include "sheetoutput.h"
#include "toolkit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Carnet des distances");

// Six columns in a fixed order: the name, the three coordinate texts, the distance and the cap.
// data(), headerData() and the sample texts in makeView all follow this order.
constexpr int kColumns = 6;
constexpr int kDistanceColumn = 4;

// The sheet's alignment of a column.
Qt::Alignment columnAlignment(int column)
{
    // The column list is built once, on the first call, and shared by every later call. at(column)
    // needs a column from 0 to 5, so data() and headerData() check the range before they call
    // this.
    static const QList<sheets::Column> columns = sheets::distanceSheetColumns();
    return toolkit::alignmentOf(columns.at(column).align);
}

} // namespace

// ---- the model ------------------------------------------------------------------------------

DistanceSheetModel::DistanceSheetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Resetting the model makes every view drop its indexes and ask for all rows again. The list is
// taken by value and moved in.
void DistanceSheetModel::setRows(QList<DistanceSheetRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The rows are reordered in place, and the reset tells the view that every row may have moved.
void DistanceSheetModel::sortRows(SheetOrder order)
{
    beginResetModel();
    sortDistanceSheet(m_rows, order);
    endResetModel();
}

int DistanceSheetModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so a valid parent has no children. The list's size is narrowed to
    // the int that Qt expects.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DistanceSheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant DistanceSheetModel::data(const QModelIndex &index, int role) const
{
    // A row past the list or a column past the sixth gives an empty value instead of indexing out
    // of range.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kColumns)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(columnAlignment(index.column()) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    // The texts are made when the view asks for them: only the visible rows.
    const DistanceSheetRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.name;
    case 1:
        return row.lat;
    case 2:
        return row.est;
    case 3:
        return row.ouest;
    case 4:
        // The distance is kept as a figure and turned into text only here. Sorting by distance
        // therefore compares numbers, not strings.
        return distanceText(row.distance);
    default:
        // Any column left over, which is column 5 here, shows the cap in tenths of a degree turned
        // into text.
        return capDegreesText(row.capTenths);
    }
}

QVariant DistanceSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the six columns fall back to Qt's default header.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return distanceSheetHeader().at(section);
    if (role == Qt::TextAlignmentRole)
        return int(columnAlignment(section) | Qt::AlignVCenter);
    return QVariant();
}

// ---- the window -------------------------------------------------------------------------------

DistanceSheet::DistanceSheet(const QString &chemin, const raceday::Loft &loft, raceday::CivilDate shownDate,
                             QPrinter *printer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_loft(loft)
    , m_date(shownDate)
    , m_printer(printer)
{
    setWindowTitle(kTitle);
    // The window frees itself when it is closed, so no caller may use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *title = new QLabel(QStringLiteral("Carnet des distances du colombier ") + loftText(loft), this);
    title->setObjectName(QStringLiteral("title"));

    // The "&" makes T the shortcut, and the buddy sends it to the sort box.
    auto *sortLabel = new QLabel(QStringLiteral("&Trier par :"), this);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("sort"));
    // Item 0 means name and item 1 means distance. The connection below and setOrder() both map
    // the indexes this way.
    m_sort->addItem(QStringLiteral("nom"));
    m_sort->addItem(QStringLiteral("distance"));
    sortLabel->setBuddy(m_sort);

    auto *printButton = new QPushButton(QStringLiteral("&Imprimer"), this);
    printButton->setObjectName(QStringLiteral("print"));
    auto *pdfButton = new QPushButton(QStringLiteral("Enregistrer en &PDF…"), this);
    pdfButton->setObjectName(QStringLiteral("savePdf"));
    auto *csvButton = new QPushButton(QStringLiteral("Enregistrer en &CSV…"), this);
    csvButton->setObjectName(QStringLiteral("saveCsv"));
    auto *closeButton = new QPushButton(QStringLiteral("&Fermer"), this);
    closeButton->setObjectName(QStringLiteral("close"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sortLabel);
    buttons->addWidget(m_sort);
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(closeButton);

    // The view has to exist before the layout adds it.
    makeView();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    // Reading needs the model and the status label, so it comes after both are made.
    readPoints(chemin);

    // This is connected only after the rows are filled. Index 1 selects the distance order and any
    // other index selects the name order.
    connect(m_sort, &QComboBox::currentIndexChanged, this,
            [this](int index) { setOrder(index == 1 ? SheetOrder::Distance : SheetOrder::Name); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, &DistanceSheet::askSavePdf);
    connect(csvButton, &QPushButton::clicked, this, &DistanceSheet::askSaveCsv);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The header's length is the sum of the column widths set in makeView(). For example, 820
    // pixels gives a window 880 pixels wide, and the width never goes past 1000.
    resize(std::min(1000, m_view->horizontalHeader()->length() + 60), 700);
}

// The table of the points, its columns as wide as their widest possible text.
void DistanceSheet::makeView()
{
    m_model = new DistanceSheetModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("table"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same height, the font's height plus 6, so the view never has to measure a
    // row.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // Widths from the font, not from the 32,767 rows' contents.
    const QFontMetrics fm = m_view->fontMetrics();
    // Each column gets the width of "MM" as padding.
    const int pad = fm.horizontalAdvance(QStringLiteral("MM"));
    // These are sample texts as wide as the widest possible value of each column: the longest
    // name, the three coordinates, the distance and the cap, in the column order.
    const QStringList widest{QString(kNameLength, u'N'),   QStringLiteral("8888888.88"),
                             QStringLiteral("8888888.88"), QStringLiteral("8888888.88"),
                             QStringLiteral("88888888"),   QStringLiteral("888,8")};
    const QStringList header = distanceSheetHeader();
    // Each column is as wide as the larger of its sample text and its header, plus the padding.
    for (int c = 0; c < kColumns; ++c)
        m_view->setColumnWidth(
            c, std::max(fm.horizontalAdvance(widest.at(c)), fm.horizontalAdvance(header.at(c))) + pad);
    m_view->horizontalHeader()->setStretchLastSection(true);
}

// The sheet of the file's points, and how many there are (or why the file
// could not be read).
void DistanceSheet::readPoints(const QString &chemin)
{
    // The rows are still built from read.points when the read fails, so the model is reset in
    // either case.
    const PointFileRead read = readPointFile(chemin);
    if (!read.ok)
        m_loadError = read.error;
    QList<DistanceSheetRow> rows = distanceSheetRows(read.points, m_loft);
    // The rows are sorted in the current order, which is by name until setOrder() changes it.
    sortDistanceSheet(rows, m_order);
    m_model->setRows(std::move(rows));
    // An error takes the place of the count. Exactly one point gives the singular, and zero gives
    // "0 lieux de lâcher".
    if (!m_loadError.isEmpty())
        m_status->setText(m_loadError);
    else if (m_model->rowCount() == 1)
        m_status->setText(QStringLiteral("1 lieu de lâcher"));
    else
        m_status->setText(QStringLiteral("%1 lieux de lâcher").arg(m_model->rowCount()));
}

void DistanceSheet::setOrder(SheetOrder order)
{
    // Returning early here also ends the round trip when the sort box's signal calls back into
    // this method.
    if (order == m_order)
        return;
    m_order = order;
    m_model->sortRows(order);
    // The sort box is updated when the order is set from code. Its currentIndexChanged signal then
    // calls setOrder() again, which stops at the early return.
    const int index = order == SheetOrder::Distance ? 1 : 0;
    if (m_sort->currentIndex() != index)
        m_sort->setCurrentIndex(index);
}

sheets::Sheet DistanceSheet::sheet() const
{
    // The sheet takes the model's rows in their current order, so the printout matches the view.
    return sheets::distanceSheet(m_model->rows(), m_loft, m_date, m_order);
}

toolkit::PaintedTable DistanceSheet::paintedTable() const
{
    return toolkit::paintedTable(sheet());
}

toolkit::SheetOutput DistanceSheet::sheetOutput()
{
    // The output gets this window as the parent of its message boxes, the printer (which may be
    // null), the sheet's two names and the status label.
    return {this,
            m_printer,
            {QStringLiteral("Le carnet des distances"), QStringLiteral("Carnet des distances")},
            m_status};
}

bool DistanceSheet::print()
{
    return sheetOutput().print(paintedTable());
}

bool DistanceSheet::savePdf(const QString &path)
{
    return sheetOutput().savePdf(path, paintedTable());
}

bool DistanceSheet::saveCsv(const QString &path)
{
    // The CSV file is written from the sheet itself rather than from the painted layout, with only
    // the table as its head.
    return sheetOutput().saveCsv(path, sheet(), sheets::CsvHead::TableOnly);
}

void DistanceSheet::askSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le carnet en PDF"),
                                                      QStringLiteral("carnet-des-distances.pdf"),
                                                      QStringLiteral("Documents PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, and then nothing is written.
    if (!path.isEmpty())
        savePdf(path);
}

void DistanceSheet::askSaveCsv()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le carnet en CSV"),
                                                      QStringLiteral("carnet-des-distances.csv"),
                                                      QStringLiteral("Tableaux CSV (*.csv)"));
    if (!path.isEmpty())
        saveCsv(path);
}
