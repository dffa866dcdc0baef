// "Calcul de vitesse…": the velocity of a bird from a release point, the
// release and arrival times and a night rule, with every neutralised night
// shown (start, end, the part neutralised), the total, the flight time and
// the velocity. The figures come from calc/velocity.h; the window only reads
// its boxes and writes its labels.
#pragma once

#include "racetimes.h"
#include "racewindow.h"
#include "releasepoint.h"

#include <QString>

#include <optional>

class QLabel;
class QPrinter;

class VelocityWindow : public RaceWindow {
    Q_OBJECT
public:
    // `distgenPath`: the release-point file; `loft`: the main window's current
    // loft; `date`: the date it shows (the default of the date boxes);
    // `chosen`: its chosen point (the default point; none when its list is
    // empty);
    // `printer`: the program's printer (may be null: nothing to print on).
    VelocityWindow(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
                   const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent = nullptr);

    // Reads the boxes and shows the result; false after a refusal (a French
    // message, and no figure shown).
    bool calculate() override;

    QLabel *distanceLabel() const { return m_distance; }
    QLabel *nightsLabel() const { return m_nights; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *flightLabel() const { return m_flight; }
    QLabel *velocityLabel() const { return m_velocity; }

private:
    void clearResult();

    QLabel *m_distance = nullptr, *m_nights = nullptr, *m_total = nullptr, *m_flight = nullptr,
           *m_velocity = nullptr;
};
