// "Prévisions d'arrivée…": for a release point, a release time and a night
// rule, the arrival date and time at each speed of a range (800 to 1800 m/min
// by 50 unless changed). The table prints on the program's printer and saves
// as CSV (the program's dialect, with a byte-order mark) through the checked
// save. The figures come from calc/velocity.h.
#pragma once

#include "checkedsave.h"
#include "racetimes.h"
#include "racewindow.h"
#include "releasepoint.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;

class ForecastWindow : public RaceWindow {
    Q_OBJECT
public:
    // As VelocityWindow: the release-point file, the main window's current
    // loft, shown date and chosen point (none when its list is empty), and the
    // program's printer (may be null: nothing to print on).
    ForecastWindow(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
                   const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent = nullptr);

    // Reads the boxes and fills the table; false after a refusal (a French
    // message, the table emptied).
    bool calculate() override;
    // Saves the table as CSV at `path` through the checked save; a failure or
    // a notice is also shown in a message.
    SaveResult saveCsv(const QString &path);
    // The CSV bytes that saveCsv writes.
    QByteArray csvBytes() const;

    QLineEdit *firstSpeedBox() const { return m_first; }
    QLineEdit *lastSpeedBox() const { return m_last; }
    QLineEdit *stepBox() const { return m_step; }
    QTableWidget *table() const { return m_table; }
    QPushButton *saveButton() const { return m_save; }

private:
    void clearTable();
    void chooseFileAndSave();

    QLineEdit *m_first = nullptr, *m_last = nullptr, *m_step = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_save = nullptr;
};
