// The "Saison" tab of the club's window: the year, the championship, the
// category and K chosen, the season's ranking; a row chosen shows that
// member's or pigeon's races beside it, the counted ones marked; a double
// click on a ring opens that pigeon's record. The ranking is printed, or
// saved as PDF or CSV, headed by the club, the season, the category, the
// championship's rule and K, and the date printed (in the CSV, on its first
// lines, before a blank line and the table).
//
// It reads the club's database through the window's Database, which holds no
// connection between two actions.
#pragma once

#include "clubdb.h"
#include "season.h"
#include "seasonsheets.h"
#include "sheetoutput.h"
#include "tablepaint.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QSpinBox;
class QTableView;

namespace toolkit {
class CellTableModel;
}

class SeasonPanel : public QWidget {
    Q_OBJECT
public:
    // `db`: the club's database (not owned); `clubName` gives the club's
    // name as last read; `printer`: the program's printer (may be null).
    SeasonPanel(club::Database *db, std::function<QString()> clubName, QPrinter *printer,
                QWidget *parent = nullptr);

    // Ranks the season of the boxes; false, with the reason shown, when the
    // club or a race is refused.
    bool rank();
    // Shows the races of the ranking's row `row` beside it.
    void showRow(int row);
    // Opens the record of a ring (a window of its own).
    void openRecord(const QString &ring);

    const std::vector<season::Standing> &standings() const { return m_standings; }
    // The championship as printed.
    sheets::Sheet sheet() const;
    toolkit::PaintedTable paintedTable() const;
    bool print();
    bool savePdf(const QString &path);
    bool saveCsv(const QString &path);

private:
    void makeChoiceBoxes();
    void addOutputButtons(QHBoxLayout *row);
    seasonsheets::SeasonChoice choice() const;
    toolkit::SheetOutput sheetOutput();

    club::Database *m_db = nullptr;
    std::function<QString()> m_clubName;
    QPrinter *m_printer = nullptr;

    QSpinBox *m_year = nullptr;
    QComboBox *m_championship = nullptr;
    QComboBox *m_category = nullptr;
    QSpinBox *m_best = nullptr;
    QLabel *m_message = nullptr;
    QTableView *m_table = nullptr;
    toolkit::CellTableModel *m_model = nullptr;
    QTableView *m_detail = nullptr;
    toolkit::CellTableModel *m_detailModel = nullptr;

    seasonsheets::SeasonChoice m_ranked; // the season shown
    std::vector<season::RankedRace> m_races;
    std::vector<season::Standing> m_standings;
    sheets::Sheet m_sheet; // the ranking as shown
};
