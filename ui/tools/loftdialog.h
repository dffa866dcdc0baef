// "Saisir les coordonnées du colombier…": the loft typed as DDMMSS numbers
// with hundredths of a second, the longitude east or west.
#pragma once

#include "racetimes.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

class LoftDialog : public QDialog {
    Q_OBJECT
public:
    // Opens with the loft shown now in its boxes.
    explicit LoftDialog(const raceday::Loft &shown, QWidget *parent = nullptr);

    // The typed loft, once the dialog was accepted.
    raceday::Loft loft() const { return m_loft; }

    QLineEdit *latitudeBox() const { return m_latitude; }
    QLineEdit *longitudeBox() const { return m_longitude; }
    QRadioButton *eastButton() const { return m_east; }
    QRadioButton *westButton() const { return m_west; }

    // OK: a refused value says why in a message, puts the focus back in its
    // box and changes nothing; otherwise the dialog closes accepted.
    void accept() override;

private:
    QLineEdit *m_latitude = nullptr;
    QLineEdit *m_longitude = nullptr;
    QRadioButton *m_east = nullptr;
    QRadioButton *m_west = nullptr;
    raceday::Loft m_loft;
};
