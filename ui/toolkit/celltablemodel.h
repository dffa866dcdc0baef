// A table for a QTableView: either a sheet (sheets/sheet.h) as it is, its
// columns aligned as the sheet says, or cells made only when a view asks for
// them, so that a list of 20,000 pigeons being entered is never turned into
// text all at once (the window keeps its values and says how to show a cell).
#pragma once

#include "sheet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>

class QTableView;
class QWidget;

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
    // Shows the sheet: its headings, its rows, its alignments.
    void setSheet(sheets::Sheet sheet);
    const sheets::Sheet &sheet() const { return m_sheet; }

    QString text(int row, int column) const;
    void setWarningColour(const QColor &colour) { m_warningColour = colour; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    sheets::Sheet m_sheet; // when set with setSheet
    QList<Qt::Alignment> m_alignments;
    QStringList m_header;
    int m_rows = 0;
    Cell m_cell;
    Cell m_warning;
    QColor m_warningColour{0xA0, 0x00, 0x00}; // the dark red of every refusal in the windows
};

// A read-only view of whole rows, one chosen at a time, headings on the left,
// over `model` (which it then owns).
QTableView *makeView(QWidget *parent, const char *name, CellTableModel *model);

} // namespace toolkit
