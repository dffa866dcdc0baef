// The entries that the velocity and forecast windows share: the release point
// (chosen from the release-point file), the release date and time, the
// arrival date and time (velocity only) and the night rule, with the note
// that times are summer time and a warning for dates outside it.
//
// Reading refuses, as every entry box of the program: a French message naming
// the box, the focus back in it with its text selected, nothing computed.
#pragma once

#include "racetimes.h"
#include "releasepoint.h"
#include "velocity.h"

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class FlightForm : public QWidget {
    Q_OBJECT
public:
    // `chosen`: the point chosen first (the file's point of the same name);
    // the first point when there is none or no point has its name. `withArrival`: the arrival boxes are shown (the velocity
    // window).
    FlightForm(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
               const std::optional<ReleasePoint> &chosen, bool withArrival, QWidget *parent = nullptr);

    struct Reading {
        QString name; // the point's name, blanks trimmed
        velocity::PointCoordinates point;
        velocity::Instant release = 0;
        velocity::Instant arrival = 0; // with the arrival boxes only
        velocity::NightRule rule;
    };
    // Reads every box; false after a refusal (message shown, focus in the box).
    bool read(Reading *reading);

    const raceday::Loft &loft() const { return m_loft; }
    // The loft line shown: "Colombier : 48:50:00,00 N, 02:20:11,00 E".
    QString loftLine() const;
    // "colombier", "paris", "aucune" or "22:00-05:00", as read last.
    QString ruleText() const;

    // The boxes, for the windows' layouts and for tests.
    QComboBox *pointBox() const { return m_point; }
    QLineEdit *releaseDateBox() const { return m_releaseDate; }
    QLineEdit *releaseTimeBox() const { return m_releaseTime; }
    QLineEdit *arrivalDateBox() const { return m_arrivalDate; }
    QLineEdit *arrivalTimeBox() const { return m_arrivalTime; }
    QComboBox *ruleBox() const { return m_rule; }
    QLineEdit *nightStartBox() const { return m_nightStart; }
    QLineEdit *nightEndBox() const { return m_nightEnd; }
    QLabel *summerWarning() const { return m_summerWarning; }
    QLabel *fileMessage() const { return m_fileMessage; }

    // Rule choices, in the order of the rule box.
    enum RuleChoice { Colombier = 0, Paris = 1, FixedHours = 2, NoNight = 3 };

private:
    QHBoxLayout *makeRuleRow();
    void addNotes(QGridLayout *grid, int row);
    void readPoints(const QString &distgenPath, const std::optional<ReleasePoint> &chosen);
    void updateSummerWarning();
    void updateRuleBoxes();
    bool refuse(QLineEdit *box, const QString &message);

    raceday::Loft m_loft;
    QList<ReleasePoint> m_points; // the file's points, in the point box's order
    QComboBox *m_point = nullptr;
    QLineEdit *m_releaseDate = nullptr, *m_releaseTime = nullptr;
    QLineEdit *m_arrivalDate = nullptr, *m_arrivalTime = nullptr;
    QComboBox *m_rule = nullptr;
    QLineEdit *m_nightStart = nullptr, *m_nightEnd = nullptr;
    QLabel *m_summerWarning = nullptr;
    QLabel *m_fileMessage = nullptr;
};
