// "Carnet des distances": every release point of the file with its official
// distance to the loft and its cap de vol, sorted by name or by distance,
// printed on the program's printer or saved as PDF or CSV.
//
// The rows live in a table model behind a view, so that a full file (32,767
// points) is shown at once without one widget per cell.
#pragma once

#include "racetimes.h"
#include "sheetfiles.h"
#include "sheetoutput.h"
#include "tablepaint.h"

#include <QAbstractTableModel>
#include <QWidget>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTableView;

// The rows of the sheet, six columns: the texts of distanceSheetCells.
class DistanceSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DistanceSheetModel(QObject *parent = nullptr);

    void setRows(QList<DistanceSheetRow> rows);
    const QList<DistanceSheetRow> &rows() const { return m_rows; }
    // Puts the rows in the given order (the figures are not computed again).
    void sortRows(SheetOrder order);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DistanceSheetRow> m_rows;
};

class DistanceSheet : public QWidget {
    Q_OBJECT
public:
    // `chemin`: the release-point file, read once here (never created).
    // `loft`: the loft the distances are measured to. `shownDate`: the date of
    // the main window, written under the title of the printout. `printer`: the
    // program's one printer (not owned; null when there is none).
    DistanceSheet(const QString &chemin, const raceday::Loft &loft, raceday::CivilDate shownDate,
                  QPrinter *printer, QWidget *parent = nullptr);

    // The French reason when the file could not be read (the sheet is then empty).
    QString loadError() const { return m_loadError; }

    SheetOrder order() const { return m_order; }
    void setOrder(SheetOrder order);

    DistanceSheetModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

    // The sheet, and as the printout lays it out.
    sheets::Sheet sheet() const;
    toolkit::PaintedTable paintedTable() const;

    // Each returns true on success; a failure is told to the user in French
    // (message box) and nothing is lost: the window keeps its rows and a file
    // that was there stays as it was.
    bool print();
    bool savePdf(const QString &path);
    bool saveCsv(const QString &path);

private:
    void makeView();
    void readPoints(const QString &chemin);
    void askSavePdf();
    void askSaveCsv();
    toolkit::SheetOutput sheetOutput();

    raceday::Loft m_loft;
    raceday::CivilDate m_date;
    QPrinter *m_printer = nullptr;
    QString m_loadError;
    SheetOrder m_order = SheetOrder::Name;

    DistanceSheetModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QComboBox *m_sort = nullptr;
    QLabel *m_status = nullptr;
};
