// "Calendrier des heures": for a range of dates (at most 366 days; by default
// 1 April to 30 September of the shown year), each day's FERMETURE and
// OUVERTURE à PARIS, the dead time and the loft's personalised FERMETURE and
// OUVERTURE, as the main window writes them; and a chart of the four times
// through the range. The table prints (with the chart) and saves as PDF or
// CSV; the chart saves as PNG or PDF.
#pragma once

#include "racetimes.h"
#include "sheets.h"
#include "tablepaint.h"

#include <QImage>
#include <QSize>
#include <QWidget>

#include <vector>

class QAbstractItemModel;
class QChart;
class QChartView;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QSplitter;
class QTableView;

namespace toolkit {
class CellTableModel;
}

class CalendarWindow : public QWidget {
    Q_OBJECT
public:
    // `loft`: the loft of the personalised times. `shownDate`: the main
    // window's date; its year gives the default range. `printer`: the
    // program's one printer (not owned; null when there is none).
    CalendarWindow(const raceday::Loft &loft, raceday::CivilDate shownDate, QPrinter *printer,
                   QWidget *parent = nullptr);

    // Shows the range and returns true; or, for an empty range or one longer
    // than 366 days, shows the French reason, empties the table and the chart
    // and returns false.
    bool setRange(raceday::CivilDate first, raceday::CivilDate last);
    raceday::CivilDate firstDate() const { return m_first; }
    raceday::CivilDate lastDate() const { return m_last; }
    // The French reason the range in the date boxes is refused, or empty.
    QString rangeProblem() const { return m_problem; }

    QAbstractItemModel *model() const;
    QTableView *view() const { return m_view; }
    QChartView *chartView() const { return m_chartView; }
    const std::vector<sheetrows::CalendarRow> &rows() const { return m_rows; }

    // The chart drawn on an image of `size` (logical pixels) at `pixelRatio`.
    QImage chartImage(QSize size = QSize(960, 600), qreal pixelRatio = 3) const;
    // The table with the chart under it, as the printout lays it out.
    toolkit::PaintedTable paintedTable() const;

    // Each returns true on success; a failure is told to the user in French
    // (message box) and nothing is lost.
    bool print();
    bool savePdf(const QString &path);
    bool saveCsv(const QString &path);
    bool saveChartPng(const QString &path);
    bool saveChartPdf(const QString &path);

private:
    // The parts of the window, top to bottom.
    QHBoxLayout *makeDateRow();
    QHBoxLayout *makeButtonRow();
    QSplitter *makeTableAndChart();

    void datesEdited();
    void refresh();
    bool save(const QString &path, const QByteArray &content, const QString &what, const QString &error);
    QString ask(const QString &caption, const QString &name, const QString &filter);

    raceday::Loft m_loft;
    QPrinter *m_printer = nullptr;
    raceday::CivilDate m_first;
    raceday::CivilDate m_last;
    QString m_problem;
    std::vector<sheetrows::CalendarRow> m_rows;

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_status = nullptr;
    toolkit::CellTableModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QChartView *m_chartView = nullptr;
    QList<QPushButton *> m_outputs;
};
