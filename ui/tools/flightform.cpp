// The entries shared by the velocity and forecast windows (see flightform.h).
#include "flightform.h"

#include "lieux.h"
#include "releasepoint.h"
#include "stdtext.h"
#include "toolkit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Every text box is limited to 40 characters. Its width is that of `characters` zeros plus 16
// pixels, so a date box fits "0000000000".
QLineEdit *box(const QString &name, const QString &text, const QString &placeholder, int characters,
               QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setMaxLength(40);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 16);
    return edit;
}

} // namespace

FlightForm::FlightForm(const QString &distgenPath, const raceday::Loft &loft, raceday::CivilDate date,
                       const std::optional<ReleasePoint> &chosen, bool withArrival, QWidget *parent)
    : QWidget(parent)
    , m_loft(loft)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The row counter moves on after each row's last widget, so the optional arrival row pushes
    // every later row down by one.
    int row = 0;

    m_point = new QComboBox(this);
    m_point->setObjectName(QStringLiteral("lieu"));
    m_point->setFont(toolkit::monoFont(9));
    grid->addWidget(new QLabel(QStringLiteral("Lieu de lâcher :"), this), row, 0);
    grid->addWidget(m_point, row++, 1, 1, 5);

    // Both date boxes start with the given date, written in the form that readDate() reads back.
    const QString dateText = fromStd(velocity::longDateText(date));
    m_releaseDate = box(QStringLiteral("dateLacher"), dateText, QStringLiteral("JJ/MM/AAAA"), 10, this);
    m_releaseTime = box(QStringLiteral("heureLacher"), QString(), QStringLiteral("HH:MM:SS"), 8, this);
    grid->addWidget(new QLabel(QStringLiteral("Lâcher le :"), this), row, 0);
    grid->addWidget(m_releaseDate, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("à"), this), row, 2);
    grid->addWidget(m_releaseTime, row++, 3);

    // The arrival boxes exist only when an arrival is asked for. Otherwise their pointers stay
    // null, and every later use checks m_arrivalDate first.
    if (withArrival) {
        m_arrivalDate = box(QStringLiteral("dateConstat"), dateText, QStringLiteral("JJ/MM/AAAA"), 10, this);
        m_arrivalTime = box(QStringLiteral("heureConstat"), QString(), QStringLiteral("HH:MM:SS"), 8, this);
        grid->addWidget(new QLabel(QStringLiteral("Constat le :"), this), row, 0);
        grid->addWidget(m_arrivalDate, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("à"), this), row, 2);
        grid->addWidget(m_arrivalTime, row++, 3);
    }

    grid->addWidget(new QLabel(QStringLiteral("Nuit neutralisée :"), this), row, 0);
    grid->addLayout(makeRuleRow(), row++, 1, 1, 5);

    addNotes(grid, row);
    // Only the last column stretches, so the boxes keep their fixed widths.
    grid->setColumnStretch(5, 1);

    // This covers every label created so far, including those of the rule row and the notes. Names
    // read from the file are therefore never read as rich text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    // Reading the points comes after addNotes(), because it writes to m_fileMessage.
    readPoints(distgenPath, chosen);

    // The connections are made once every box exists. The two updates that follow set the starting
    // state.
    connect(m_releaseDate, &QLineEdit::textChanged, this, &FlightForm::updateSummerWarning);
    if (m_arrivalDate)
        connect(m_arrivalDate, &QLineEdit::textChanged, this, &FlightForm::updateSummerWarning);
    connect(m_rule, &QComboBox::currentIndexChanged, this, &FlightForm::updateRuleBoxes);
    updateSummerWarning();
    updateRuleBoxes();
}

// The night rule's box, and the hours of a fixed night beside it.
QHBoxLayout *FlightForm::makeRuleRow()
{
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("neutralisation"));
    // ruleText() and updateRuleBoxes() compare the current index with Paris, FixedHours and
    // NoNight, so the order of these items is tied to those values. Any other index reads as the
    // loft's rule.
    m_rule->addItems({QStringLiteral("colombier (FERMETURE et OUVERTURE personnalisées)"),
                      QStringLiteral("Paris (FERMETURE et OUVERTURE à PARIS)"),
                      QStringLiteral("heures fixes"), QStringLiteral("aucune")});
    // The night's hours default to 22:00 and 05:00, and they are enabled only for fixed hours.
    m_nightStart = box(QStringLiteral("debutNuit"), QStringLiteral("22:00"), QStringLiteral("HH:MM"), 5,
                       this);
    m_nightEnd = box(QStringLiteral("finNuit"), QStringLiteral("05:00"), QStringLiteral("HH:MM"), 5, this);
    auto *ruleRow = new QHBoxLayout;
    ruleRow->addWidget(m_rule);
    ruleRow->addWidget(new QLabel(QStringLiteral("de"), this));
    ruleRow->addWidget(m_nightStart);
    ruleRow->addWidget(new QLabel(QStringLiteral("à"), this));
    ruleRow->addWidget(m_nightEnd);
    ruleRow->addStretch();
    return ruleRow;
}

// The loft, the note on summer time, the warning for a date outside it and
// the message of the file, a line each from `row` on.
void FlightForm::addNotes(QGridLayout *grid, int row)
{
    auto *loftLabel = new QLabel(loftLine(), this);
    loftLabel->setObjectName(QStringLiteral("colombier"));
    grid->addWidget(loftLabel, row++, 0, 1, 6);
    auto *note = new QLabel(
        QStringLiteral("Les heures sont en heure d’été (UT + 2 h), comme FERMETURE et OUVERTURE."), this);
    note->setObjectName(QStringLiteral("heureEte"));
    grid->addWidget(note, row++, 0, 1, 6);
    m_summerWarning = new QLabel(this);
    m_summerWarning->setObjectName(QStringLiteral("horsHeureEte"));
    m_summerWarning->setTextFormat(Qt::PlainText);
    m_summerWarning->setStyleSheet(QStringLiteral("color: #a00000"));
    m_summerWarning->setWordWrap(true);
    grid->addWidget(m_summerWarning, row++, 0, 1, 6);
    m_fileMessage = new QLabel(this);
    m_fileMessage->setObjectName(QStringLiteral("messageFichier"));
    m_fileMessage->setTextFormat(Qt::PlainText);
    m_fileMessage->setWordWrap(true);
    grid->addWidget(m_fileMessage, row++, 0, 1, 6);
}

// The release points, each shown as the main window's list shows it, with
// `chosen` (or the first) chosen.
void FlightForm::readPoints(const QString &distgenPath, const std::optional<ReleasePoint> &chosen)
{
    PointFileRead file = readPointFile(distgenPath);
    // A failed read shows its error. A file that was read but holds no point gets its own message
    // instead. The points are taken in both cases.
    if (!file.ok)
        m_fileMessage->setText(file.error);
    else if (file.points.isEmpty())
        m_fileMessage->setText(QStringLiteral("La liste des lieux de lâcher est vide."));
    m_points = std::move(file.points);
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_point->addItem(pointLine(m_points.at(i)), QVariant::fromValue(i));
    // The chosen point is found by name. When it is missing or none is given, the first point is
    // chosen. An empty list gives -1, which read() then refuses.
    const qsizetype index = chosen ? findPoint(m_points, chosen->name()) : -1;
    m_point->setCurrentIndex(index >= 0 ? int(index) : (m_points.isEmpty() ? -1 : 0));
    // The file's message line is hidden when there is nothing to say.
    m_fileMessage->setVisible(!m_fileMessage->text().isEmpty());
}

QString FlightForm::loftLine() const
{
    return QStringLiteral("Colombier : ") + fromStd(velocity::loftText(m_loft));
}

QString FlightForm::ruleText() const
{
    switch (m_rule->currentIndex()) {
    case Paris:
        return QStringLiteral("paris");
    case FixedHours:
        // Fixed hours become, for example, "22:00-05:00", with each box trimmed. readNightRule()
        // checks this text in read().
        return m_nightStart->text().trimmed() + u'-' + m_nightEnd->text().trimmed();
    case NoNight:
        return QStringLiteral("aucune");
    default:
        return QStringLiteral("colombier");
    }
}

void FlightForm::updateRuleBoxes()
{
    const bool fixed = m_rule->currentIndex() == FixedHours;
    m_nightStart->setEnabled(fixed);
    m_nightEnd->setEnabled(fixed);
}

void FlightForm::updateSummerWarning()
{
    QStringList lines;
    // A missing arrival box is skipped. When both boxes hold the same date outside summer time,
    // the warning is shown only once.
    for (QLineEdit *dateBox : {m_releaseDate, m_arrivalDate}) {
        if (!dateBox)
            continue;
        const auto date = velocity::readDate(dateBox->text().toStdString());
        // A date that cannot be read gives no warning here; read() refuses it later.
        if (!date || velocity::inFrenchSummerTime(*date))
            continue;
        const QString line = QStringLiteral(
                                 "Attention : le %1 est hors de l’heure d’été française (du dernier "
                                 "dimanche de mars au dernier dimanche d’octobre) ; les heures restent "
                                 "comptées en UT + 2 h.")
                                 .arg(fromStd(velocity::longDateText(*date)));
        if (!lines.contains(line))
            lines << line;
    }
    m_summerWarning->setText(lines.join(u'\n'));
    m_summerWarning->setVisible(!lines.isEmpty());
}

bool FlightForm::refuse(QLineEdit *box, const QString &message)
{
    // The message box belongs to the top window. Selecting the box's text lets the next typing
    // replace it, and returning false lets callers end with "return refuse(...)".
    toolkit::showMessage(window(), message, QMessageBox::Warning);
    toolkit::selectAllAndFocus(box);
    return false;
}

bool FlightForm::read(Reading *reading)
{
    // An empty list of points leaves the box at index -1, so there is no point to read.
    if (m_point->currentIndex() < 0) {
        toolkit::showMessage(
            window(),
            QStringLiteral("Aucun lieu de lâcher dans la liste : ajoutez-en par « Fichier des LIEUX »."),
            QMessageBox::Warning);
        m_point->setFocus();
        return false;
    }
    // Each helper fills its optional and, on failure, shows the reason and returns false through
    // refuse().
    const auto dateOf = [this](QLineEdit *box, const QString &what, std::optional<raceday::CivilDate> *date) {
        *date = velocity::readDate(box->text().toStdString());
        if (*date)
            return true;
        return refuse(box,
                      QStringLiteral("La date %1 « %2 » n’est pas une date : écrivez-la JJ/MM/AAAA, "
                                     "par exemple 24/07/2027.")
                          .arg(what, box->text()));
    };
    const auto timeOf = [this](QLineEdit *box, const QString &what, std::optional<std::int32_t> *time) {
        *time = velocity::readClock(box->text().toStdString());
        if (*time)
            return true;
        return refuse(box,
                      QStringLiteral("L’heure %1 « %2 » n’est pas une heure : écrivez-la HH:MM:SS, "
                                     "par exemple 07:15:00.")
                          .arg(what, box->text()));
    };

    std::optional<raceday::CivilDate> releaseDate, arrivalDate;
    std::optional<std::int32_t> releaseTime, arrivalTime;
    // The boxes are checked in order: release date, release time, then the arrival. The first
    // refusal stops the reading, so only one message is shown.
    if (!dateOf(m_releaseDate, QStringLiteral("du lâcher"), &releaseDate)
        || !timeOf(m_releaseTime, QStringLiteral("du lâcher"), &releaseTime))
        return false;
    if (m_arrivalDate
        && (!dateOf(m_arrivalDate, QStringLiteral("du constat"), &arrivalDate)
            || !timeOf(m_arrivalTime, QStringLiteral("du constat"), &arrivalTime)))
        return false;

    velocity::NightRule rule;
    if (m_rule->currentIndex() == FixedHours) {
        // Each hour is checked alone first, so the refusal focuses the wrong box. readNightRule()
        // then checks the rule as a whole, and its error focuses the start box.
        for (QLineEdit *hours : {m_nightStart, m_nightEnd}) {
            if (!velocity::readHourMinute(hours->text().toStdString()))
                return refuse(
                    hours,
                    QStringLiteral("%1 de la nuit « %2 » n’est pas une heure : écrivez-la HH:MM, "
                                   "par exemple %3.")
                        .arg(hours == m_nightStart ? QStringLiteral("Le début") : QStringLiteral("La fin"),
                             hours->text(),
                             hours == m_nightStart ? QStringLiteral("22:00") : QStringLiteral("05:00")));
        }
    }
    const velocity::RuleReading ruleReading = velocity::readNightRule(ruleText().toStdString());
    if (!ruleReading.ok)
        return refuse(m_nightStart, fromStd(ruleReading.error));
    rule = ruleReading.rule;

    // The point is found through the index stored with the chosen item.
    const ReleasePoint &point = m_points.at(m_point->currentData().value<qsizetype>());
    reading->name = point.trimmedName();
    reading->point = velocity::PointCoordinates{point.lat, point.est, point.ouest};
    reading->release = velocity::instantOf(*releaseDate, *releaseTime);
    // A form without arrival boxes returns 0 as the arrival.
    reading->arrival = m_arrivalDate ? velocity::instantOf(*arrivalDate, *arrivalTime) : 0;
    reading->rule = rule;
    return true;
}
