/*
 * Implements a read-only table model that serves cells either from a stored sheet or from
 * callbacks the caller supplies, and builds the standard view for it. setRows, setSheet and
 * setHeader each reset the whole model, so views reload rows and columns after any of them. text
 * checks bounds before asking the current cell callback, and data adds alignment and the warning
 * colour and tooltip.
 */
#include "celltablemodel.h"

#include "tablepaint.h"

#include <QHeaderView>
#include <QTableView>

namespace toolkit {

CellTableModel::CellTableModel(const QStringList &header, QObject *parent)
    : QAbstractTableModel(parent)
    , m_header(header)
{
}

void CellTableModel::setRows(int rows, Cell cell, Cell warning)
{
    beginResetModel();
    // From now on the callbacks give the cells, so the rows of an earlier sheet are dropped.
    m_sheet.rows.clear();
    // Without a cell callback the row count is forced to zero, so text never calls an empty
    // std::function; clear() relies on this.
    m_rows = cell ? rows : 0;
    m_cell = std::move(cell);
    m_warning = std::move(warning);
    endResetModel();
}

void CellTableModel::setSheet(sheets::Sheet sheet)
{
    beginResetModel();
    m_sheet = std::move(sheet);
    m_header = m_sheet.headings();
    m_alignments.clear();
    for (const sheets::Column &c : std::as_const(m_sheet.columns))
        m_alignments << alignmentOf(c.align);
    m_rows = int(m_sheet.rows.size());
    // The callback reads the sheet stored in this model. QStringList::value gives an empty string
    // for a column a row lacks: a row of 3 cells under 5 headings shows its last two cells empty.
    m_cell = [this](int row, int column) { return m_sheet.rows.at(row).value(column); };
    m_warning = {};
    endResetModel();
}

void CellTableModel::setHeader(const QStringList &header)
{
    beginResetModel();
    m_sheet = {};
    m_alignments.clear();
    m_header = header;
    m_rows = 0;
    m_cell = {};
    m_warning = {};
    endResetModel();
}

QString CellTableModel::text(int row, int column) const
{
    // The bounds come from m_rows and the number of headings, so a callback never sees an index
    // outside the table.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_header.size())
        return {};
    return m_cell(row, column);
}

int CellTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CellTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant CellTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < m_alignments.size())
            return int(m_alignments.at(index.column()) | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
        // Both roles ask the same warning callback: a non-empty reason colours the cell's text and
        // becomes its tooltip.
        if (!m_warning)
            return {};
        const QString why = m_warning(index.row(), index.column());
        if (why.isEmpty())
            return {};
        return role == Qt::ToolTipRole ? QVariant(why) : QVariant(m_warningColour);
    }
    default:
        return {};
    }
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_header.size())
        return m_header.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView *makeView(QWidget *parent, const char *name, CellTableModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    // The model becomes the view's child, so Qt deletes it with the view.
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

} // namespace toolkit
