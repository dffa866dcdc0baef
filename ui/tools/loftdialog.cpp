/*
 * Lets the user type the loft's latitude and longitude as DDMMSS numbers with hundredths, and
 * choose east or west. The constructor fills both boxes from the loft shown now: usesWestLongitude
 * picks which stored longitude fills the box and which radio button starts checked. accept passes
 * the raw texts and the west choice to keptloft::readLoft. Only a successful reading is stored in
 * m_loft and closes the dialog, so loft() holds a typed value only after acceptance.
 */
#include "loftdialog.h"

#include "keptloft.h"
#include "toolkit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LoftDialog::LoftDialog(const raceday::Loft &shown, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LoftDialog"));
    setWindowTitle(QStringLiteral("Coordonnées du colombier"));
    setFont(toolkit::sansFont(8.25));

    // This one test decides both which stored longitude, ouest or est, fills the box and which
    // side button starts checked.
    const bool west = raceday::usesWestLongitude(shown);

    auto *hint = new QLabel(
        QStringLiteral("Degrés, minutes et secondes à la suite, avec les centièmes de seconde "
                       "après la virgule : 485000,00 pour 48° 50' 00,00''."),
        this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);

    // Each box starts with the stored angle turned into hundredths of a DDMMSS number and then
    // into text.
    m_latitude = new QLineEdit(keptloft::angleText(raceday::hundredthsOfDdmmss(shown.lat)), this);
    m_latitude->setObjectName(QStringLiteral("latitude"));
    m_longitude = new QLineEdit(
        keptloft::angleText(raceday::hundredthsOfDdmmss(west ? shown.ouest : shown.est)), this);
    m_longitude->setObjectName(QStringLiteral("longitude"));
    for (QLineEdit *box : {m_latitude, m_longitude})
        box->setMaxLength(20);

    m_east = new QRadioButton(QStringLiteral("Est"), this);
    m_east->setObjectName(QStringLiteral("est"));
    m_west = new QRadioButton(QStringLiteral("Ouest"), this);
    m_west->setObjectName(QStringLiteral("ouest"));
    (west ? m_west : m_east)->setChecked(true);
    auto *side = new QHBoxLayout;
    side->addWidget(m_east);
    side->addWidget(m_west);
    side->addStretch();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Latitude (nord) :"), m_latitude);
    form->addRow(QStringLiteral("Longitude :"), m_longitude);
    form->addRow(QString(), side);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LoftDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LoftDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(toolkit::twips(5400));

    // The latitude box starts with the focus and its text selected, so typing replaces the old
    // value.
    toolkit::selectAllAndFocus(m_latitude);
}

void LoftDialog::accept()
{
    // The texts go to readLoft untrimmed, together with whether west is checked at the moment OK
    // is pressed.
    const keptloft::LoftReading reading = keptloft::readLoft(m_latitude->text(), m_longitude->text(),
                                                             m_west->isChecked());
    if (!reading.loft) {
        toolkit::showMessage(this, reading.error, QMessageBox::Warning);
        // Field 0 means the latitude box; any other value sends the focus to the longitude box.
        toolkit::selectAllAndFocus(reading.field == 0 ? m_latitude : m_longitude);
        return;
    }
    // m_loft is written only here, after a successful reading. A refused OK leaves the earlier
    // value and keeps the dialog open.
    m_loft = reading.loft->loft;
    QDialog::accept();
}
