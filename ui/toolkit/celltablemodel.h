// A table whose cells are made only when a view asks for them, so that a
// list of 20,000 pigeons is never turned into text all at once: the window
// keeps its values (a race, its result) and says how to show a cell.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>

namespace toolkit {

class CellTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The text of a cell; for `warning`, the reason a cell is pointed out
    // (written in the warning colour, the reason as its tooltip), empty when
    // it is not.
    using Cell = std::function<QString(int row, int column)>;

    explicit CellTableModel(const QStringList &header, QObject *parent = nullptr);

    // Shows `rows` rows of the cells `cell` gives (no rows: an empty table).
    void setRows(int rows, Cell cell, Cell warning = {});
    void clear() { setRows(0, {}); }
    // New column headings (the rows go).
    void setHeader(const QStringList &header);

    QString text(int row, int column) const;
    void setWarningColour(const QColor &colour) { m_warningColour = colour; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_header;
    int m_rows = 0;
    Cell m_cell;
    Cell m_warning;
    QColor m_warningColour = Qt::darkRed;
};

} // namespace toolkit
