/*
 * Builds the club window: a races tab, a members tab and a season tab, all over one club database
 * opened in Read mode when the window is built. Most edits follow one path. The boxes are read,
 * and a refusal is shown in red with the focus put back in the box at fault. Otherwise the change
 * is written through the database, the new file stamp is taken and the lists are reloaded. The
 * chosen race is loaded whole into m_race, split by member into m_byMember and ranked into
 * m_result. The table models read those members through cell functions, so they are cleared before
 * the members are. Arrivals, clocks and distances are first ranked on a copy, and one the ranking
 * would refuse is not written.
 */
#include "clubwindow.h"

#include "keptloft.h"
#include "racefile.h"
#include "racesheets.h"
#include "seasonpanel.h"
#include "seasonsheets.h"
#include "releasepoint.h"
#include "stdtext.h"
#include "celltablemodel.h"
#include "sheetoutput.h"
#include "toolkit.h"

#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using toolkit::KeyPressLineEdit;

// Refusals and the messages that explain them are written in dark red.
const QColor kRefusalColour(0xA0, 0x00, 0x00);

// Every text box of the window comes from here, so each gets an object name, which lets tests and
// lookups find it. The placeholder shows the expected format and stays empty when none is given.
KeyPressLineEdit *makeBox(QWidget *parent, const char *name, const QString &placeholder = QString())
{
    auto *box = new KeyPressLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setPlaceholderText(placeholder);
    return box;
}

// A label for refusals: word-wrapped, plain text so that a typed ring or name is shown as it is,
// and coloured with kRefusalColour.
QLabel *makeMessage(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    toolkit::setWindowTextColour(label, kRefusalColour);
    return label;
}

using toolkit::makeButton;

using toolkit::makeView;

// The cells of `column` that are not empty are pointed out, their text as the reason.
toolkit::CellTableModel::Cell warnNonEmpty(const toolkit::CellTableModel *model, int column)
{
    // The cell function gives the cell's own text for `column` and an empty string for every other
    // column, so only non-empty cells of that column are pointed out. With column 5, a pigeon row
    // whose Refus cell reads "X" is marked with "X" as its reason.
    return [model, column](int row, int c) { return c == column ? model->text(row, c) : QString(); };
}

// Joins the kind's integer value, the member number and the ring with slashes, so that
// showRefusals and refusalsFor build the same key for the same record. Member-level records pass
// an empty ring: member 12 then gives a key ending in "/12/".
QString refusalKey(club::LineTarget::Kind kind, int member, const QString &ring)
{
    return QStringLiteral("%1/%2/%3").arg(int(kind)).arg(member).arg(ring);
}

// Enter in a box goes on to the next one; Enter in the last one runs `last`.
void chainBoxes(const QList<KeyPressLineEdit *> &boxes, const std::function<void()> &last)
{
    // Each box gets its own handler, which captures the following box, or a null pointer for the
    // last box. A single box, as for the club name, therefore runs `last` directly on Enter.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        KeyPressLineEdit *next = i + 1 < boxes.size() ? boxes.at(i + 1) : nullptr;
        boxes.at(i)->onKeyPress = [next, last](int &key) {
            if (key != toolkit::kKeyEnter)
                return;
            // The key is set to 0 through the reference before moving on, so the Enter that was
            // handled here is not passed on as an Enter.
            key = 0;
            if (next)
                toolkit::selectAllAndFocus(next);
            else
                last();
        };
    }
}

// A member's number as typed: 1 to 999999, digits only, no leading zero.
std::optional<int> readMemberNumber(const QString &text)
{
    // Surrounding spaces are dropped first, so " 42 " reads as 42. "042" is refused for its
    // leading zero, "1234567" for having seven characters, and "" for being empty. A six-digit
    // limit keeps the value at most 999999, which fits an int.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6 || t.startsWith(u'0'))
        return std::nullopt;
    // Only ASCII digits pass. This refuses "-5", "+5" and "4 2", which toInt alone would read or
    // treat differently.
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toInt();
}

// The one message for every box that reads a member number through readMemberNumber; it states the
// same rules that function checks.
const QString kNumberRefused = QStringLiteral(
    "Numéro d’amateur : un nombre entier de 1 à 999999, sans zéro devant.");

// Latitude then longitude, joined by a comma and a space, as the club module writes them.
QString placeText(const club::Place &p)
{
    return club::latitudeText(p) + QStringLiteral(", ") + club::longitudeText(p);
}

// A loft or a release point as a race keeps it.
QString placeText(double lat, double est, double ouest)
{
    return placeText(club::placeOf(lat, est, ouest));
}

// Turns a reading in tenths into the race module's text form, and converts it to a QString for the
// widgets.
QString tenthsText(std::int64_t t)
{
    return fromStd(race::constatText(t));
}

// A clock instant typed "JJ/MM/AAAA HH:MM:SS[,t]".
std::optional<std::int64_t> readInstantBox(const QString &text)
{
    // The whole-instant form is tried here; recordArrival falls back on a clock-only reading when
    // this fails.
    return race::readInstantTenths(text.toStdString());
}

} // namespace

// The pages are built before the database is opened, because reloadAll fills their models and
// boxes. The release points are read after reloadAll, so m_members is already loaded when the
// combo gets its first item. That first item makes the current index leave -1, and proposeCategory
// then runs on the loaded members.
ClubWindow::ClubWindow(const QString &distgenPath, QPrinter *printer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_distgenPath(distgenPath)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("clubWindow"));
    setWindowTitle(QStringLiteral("Concours du club"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("clubTabs"));
    m_tabs->addTab(makeRacesPage(), QStringLiteral("Concours"));
    m_tabs->addTab(makeMembersPage(), QStringLiteral("Amateurs"));
    // The season panel gets a function rather than a copy of the name, so it reads m_clubName as
    // it stands whenever it asks, even after the name is saved again.
    m_tabs->addTab(new SeasonPanel(
                       &m_db, [this] { return m_clubName; }, m_printer, this),
                   QStringLiteral("Saison"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    auto *close = makeButton(this, "close", QStringLiteral("Fermer"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_status, 1);
    foot->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(foot);

    // The database path is derived from m_distgenPath. A database that does not exist yet opens
    // without error and is only announced as one to be created.
    const QString path = club::databasePathFor(m_distgenPath);
    if (!m_db.open(path, club::Database::Mode::Read)) {
        // m_loadError is kept as well as shown: refreshIfChanged checks it and does nothing while
        // it is set, and the disabled tabs let no edit reach the database.
        m_loadError = m_db.error();
        m_status->setText(m_loadError);
        m_tabs->setEnabled(false);
    } else {
        m_status->setText(m_db.exists()
                              ? QStringLiteral("Base du club : %1").arg(QDir::toNativeSeparators(path))
                              : QStringLiteral("La base du club sera créée dans %1 au premier ajout.")
                                    .arg(QDir::toNativeSeparators(path)));
        // Loads the club name, the members and the races, and takes the file stamp that later
        // refreshes compare against.
        reloadAll();
    }

    // The release points a race can be created from.
    const PointFileRead points = readPointFile(m_distgenPath);
    for (const ReleasePoint &p : points.points) {
        // Points without coordinates are skipped. m_racePoints and the m_racePoint combo therefore
        // stay parallel, with combo row i showing m_racePoints[i]. typedRaceHeader and
        // proposeCategory depend on this, and loadRaceSettings keeps it when it prepends.
        if (hasCoordinates(p)) {
            m_racePoints.append(p);
            m_racePoint->addItem(p.trimmedName());
        }
    }
    // The points that could be read are still offered; only the file's error is shown under the
    // race form.
    if (!points.ok)
        m_raceMessage->setText(points.error);

    resize(1240, 720);
}

// ---- members ---------------------------------------------------------------------------------

QWidget *ClubWindow::makeMembersPage()
{
    auto *page = new QWidget(this);
    m_memberModel = new toolkit::CellTableModel({QStringLiteral("Numéro"), QStringLiteral("Nom"),
                                                 QStringLiteral("Latitude"), QStringLiteral("Longitude")});
    m_memberTable = makeView(page, "memberTable", m_memberModel);
    // Choosing a row in the members table copies that member into the boxes for editing.
    // reloadMembers blocks this signal while it resets the rows.
    connect(m_memberTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showMemberInBoxes(current.row()); });

    m_memberNumber = makeBox(page, "memberNumber", QStringLiteral("1 à 999999"));
    m_memberName = makeBox(page, "memberName");
    m_memberName->setMaxLength(race::kMaxMemberNameLength);
    m_memberLatitude = makeBox(page, "memberLatitude", QStringLiteral("485000,00"));
    m_memberLongitude = makeBox(page, "memberLongitude", QStringLiteral("022011,00"));
    m_memberSide = new QComboBox(page);
    m_memberSide->setObjectName(QStringLiteral("memberSide"));
    m_memberSide->addItems({QStringLiteral("est"), QStringLiteral("ouest")});
    m_memberMessage = makeMessage(page, "memberMessage");
    // Enter walks number, name, latitude, longitude and saves in the last box. The east/west combo
    // is left out of the chain and keeps its own value.
    chainBoxes({m_memberNumber, m_memberName, m_memberLatitude, m_memberLongitude}, [this] { saveMember(); });

    auto *save = makeButton(page, "saveMember", QStringLiteral("Enregistrer l’amateur"));
    auto *remove = makeButton(page, "deleteMember", QStringLiteral("Supprimer l’amateur"));
    connect(save, &QPushButton::clicked, this, &ClubWindow::saveMember);
    connect(remove, &QPushButton::clicked, this, &ClubWindow::deleteMember);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numéro :"), m_memberNumber);
    form->addRow(QStringLiteral("Nom :"), m_memberName);
    form->addRow(QStringLiteral("Latitude (DDMMSS,cc) :"), m_memberLatitude);
    auto *longitude = new QHBoxLayout;
    longitude->addWidget(m_memberLongitude, 1);
    longitude->addWidget(m_memberSide);
    form->addRow(QStringLiteral("Longitude (DDMMSS,cc) :"), longitude);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addStretch(1);

    auto *box = new QGroupBox(QStringLiteral("Amateur (Entrée passe à la case suivante, puis enregistre)"),
                              page);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(form);
    boxLayout->addLayout(buttons);
    boxLayout->addWidget(m_memberMessage);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(makeClubNameLine(page));
    layout->addWidget(m_memberTable, 1);
    layout->addWidget(box);
    return page;
}

// The club's name, kept in its database, heads every sheet.
QLayout *ClubWindow::makeClubNameLine(QWidget *page)
{
    m_clubNameBox = makeBox(page, "clubName", QStringLiteral("par exemple : Société colombophile de Lille"));
    m_clubNameBox->setMaxLength(club::kMaxClubNameLength);
    // A one-box chain: Enter in the club name box saves it directly.
    chainBoxes({m_clubNameBox}, [this] { saveClubName(); });
    auto *saveName = makeButton(page, "saveClubName", QStringLiteral("Enregistrer le nom du club"));
    connect(saveName, &QPushButton::clicked, this, &ClubWindow::saveClubName);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Nom du club (en tête des feuilles) :"), page));
    line->addWidget(m_clubNameBox, 1);
    line->addWidget(saveName);
    return line;
}

void ClubWindow::reloadMembers()
{
    // When the members cannot be read, m_members keeps its previous list and the table is left as
    // it was; only the error is shown.
    const std::optional<QList<club::Member>> members = m_db.members();
    if (!members) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_members = *members;
    // Resetting the rows would move the current row and refill the boxes through
    // showMemberInBoxes, overwriting what is being typed. Blocking the selection model's signals
    // prevents that.
    const QSignalBlocker block(m_memberTable->selectionModel());
    m_memberModel->setRows(int(m_members.size()), [this](int row, int column) {
        const club::Member &m = m_members.at(row);
        switch (column) {
        case 0:
            return QString::number(m.number);
        case 1:
            return m.name;
        case 2:
            return club::latitudeText(m.loft);
        default:
            return club::longitudeText(m.loft);
        }
    });
    m_memberTable->resizeColumnsToContents();
}

void ClubWindow::showMemberInBoxes(int row)
{
    // A row outside m_members, such as -1 when the selection is cleared, leaves the boxes
    // untouched.
    if (row < 0 || row >= m_members.size())
        return;
    const club::Member &m = m_members.at(row);
    m_memberNumber->setText(QString::number(m.number));
    m_memberName->setText(m.name);
    m_memberLatitude->setText(keptloft::angleText(m.loft.lat));
    m_memberLongitude->setText(keptloft::angleText(m.loft.lon));
    m_memberSide->setCurrentIndex(m.loft.west ? 1 : 0);
}

void ClubWindow::saveMember()
{
    // Refreshing first means m_members is current, so the add-or-change choice below sees members
    // written by another program. The checks run in the order of the boxes, and the first refusal
    // puts the focus back in its box.
    m_memberMessage->clear();
    refreshIfChanged();
    const std::optional<int> number = readMemberNumber(m_memberNumber->text());
    if (!number) {
        m_memberMessage->setText(kNumberRefused);
        toolkit::selectAllAndFocus(m_memberNumber);
        return;
    }
    if (m_memberName->text().trimmed().isEmpty()) {
        m_memberMessage->setText(QStringLiteral("L’amateur doit avoir un nom."));
        toolkit::selectAllAndFocus(m_memberName);
        return;
    }
    const keptloft::AngleReading lat = keptloft::readAngle(m_memberLatitude->text(), keptloft::Axis::Latitude,
                                                           QStringLiteral("Latitude"));
    if (!lat.hundredths) {
        m_memberMessage->setText(lat.error);
        toolkit::selectAllAndFocus(m_memberLatitude);
        return;
    }
    const keptloft::AngleReading lon = keptloft::readAngle(
        m_memberLongitude->text(), keptloft::Axis::Longitude, QStringLiteral("Longitude"));
    if (!lon.hundredths) {
        m_memberMessage->setText(lon.error);
        toolkit::selectAllAndFocus(m_memberLongitude);
        return;
    }
    // The loft is latitude and longitude in hundredths as readAngle gives them, plus a west flag
    // taken from the combo. Row 1 of the combo ("ouest") sets the flag.
    const club::Member member{*number,
                              m_memberName->text().trimmed(),
                              {*lat.hundredths, *lon.hundredths, m_memberSide->currentIndex() == 1}};
    // An existing number means a change and a new number means an add. A number can therefore not
    // be renamed to another; saving under a new number adds a second member.
    const bool known = std::any_of(m_members.cbegin(), m_members.cend(),
                                   [&](const club::Member &m) { return m.number == member.number; });
    if (!(known ? m_db.changeMember(member) : m_db.addMember(member))) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_status->setText(known ? QStringLiteral("Amateur %1 modifié.").arg(member.number)
                            : QStringLiteral("Amateur %1 ajouté.").arg(member.number));
    reloadAll();
    // The four boxes are cleared for the next member. The east/west combo keeps its choice, which
    // suits typing several lofts on the same side.
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(m_memberNumber), static_cast<QLineEdit *>(m_memberName),
          static_cast<QLineEdit *>(m_memberLatitude), static_cast<QLineEdit *>(m_memberLongitude)})
        box->clear();
    m_memberNumber->setFocus(Qt::OtherFocusReason);
}

void ClubWindow::deleteMember()
{
    // The number is read from the box rather than from the table's selection, so any member can be
    // deleted by typing its number.
    m_memberMessage->clear();
    refreshIfChanged();
    const std::optional<int> number = readMemberNumber(m_memberNumber->text());
    if (!number) {
        m_memberMessage->setText(kNumberRefused);
        return;
    }
    const auto known = std::find_if(m_members.cbegin(), m_members.cend(),
                                    [&](const club::Member &m) { return m.number == *number; });
    if (known == m_members.cend()) {
        m_memberMessage->setText(QStringLiteral("L’amateur %1 n’existe pas.").arg(*number));
        return;
    }
    // The question names the member as m_members holds it after the refresh above, so the
    // confirmed name matches the record being deleted.
    if (!toolkit::askYesNo(
            this, QStringLiteral("Supprimer l’amateur %1, %2, du club ?").arg(*number).arg(known->name)))
        return;
    if (!m_db.deleteMember(*number)) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_status->setText(QStringLiteral("Amateur %1 supprimé.").arg(*number));
    reloadAll();
}

void ClubWindow::reloadAll()
{
    // The stamp is taken first: a change made while reading is seen next time.
    m_stamp = m_db.fileStamp();
    // The stamp is taken before anything is read. If clubName fails, m_clubName and the box keep
    // their previous value and the members and races are still reloaded.
    if (const std::optional<QString> name = m_db.clubName()) {
        m_clubName = *name;
        // The box is only overwritten when it does not have the focus, so a refresh triggered
        // while the name is being typed does not wipe the typing. saveClubName drops the focus
        // first so that its own reload does write the box.
        if (!m_clubNameBox->hasFocus())
            m_clubNameBox->setText(m_clubName);
    }
    reloadMembers();
    // The race shown before the reload is kept by name, so reloading does not change the race the
    // user is working on.
    reloadRaces(selectedRace());
}

void ClubWindow::saveClubName()
{
    m_memberMessage->clear();
    refreshIfChanged();
    // The box text goes to the database as typed; the status line uses the trimmed text and
    // reports an empty name as erased.
    if (!m_db.setClubName(m_clubNameBox->text())) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_status->setText(
        m_clubNameBox->text().trimmed().isEmpty()
            ? QStringLiteral("Nom du club effacé.")
            : QStringLiteral("Nom du club enregistré : %1.").arg(m_clubNameBox->text().trimmed()));
    // Without this, reloadAll would skip the box, since it still holds the focus from typing.
    m_clubNameBox->clearFocus();
    reloadAll();
}

void ClubWindow::refreshIfChanged()
{
    // Compares the database file's stamp with the one taken at the last reload or at this window's
    // own last write. Only a change made by another program sets them apart. Nothing is reloaded
    // while the database failed to open.
    if (!m_loadError.isEmpty() || m_db.fileStamp() == m_stamp)
        return;
    reloadAll();
}

void ClubWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Coming back to this window picks up changes another program made to the database meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshIfChanged();
}

// ---- races -------------------------------------------------------------------------------------

QWidget *ClubWindow::makeRacesPage()
{
    auto *page = new QWidget(this);
    m_raceList = new QListWidget(page);
    m_raceList->setObjectName(QStringLiteral("raceList"));
    // Any change of the chosen race reloads the right-hand panel. reloadRaces blocks this signal
    // and calls refreshRace itself once.
    connect(m_raceList, &QListWidget::currentRowChanged, this, [this] { refreshRace(); });

    auto *import = makeButton(page, "importRace", QStringLiteral("Importer un fichier de concours…"));
    // Kept as a member because deleteRace and disarmDelete change its text to show whether a
    // confirmation is pending.
    m_deleteRace = makeButton(page, "deleteRace", QStringLiteral("Supprimer le concours"));
    auto *remove = m_deleteRace;
    connect(import, &QPushButton::clicked, this, &ClubWindow::askImport);
    auto *copy = makeButton(page, "saveCopy", QStringLiteral("Enregistrer une copie de la base…"));
    connect(copy, &QPushButton::clicked, this, &ClubWindow::askSaveCopy);
    connect(remove, &QPushButton::clicked, this, &ClubWindow::deleteRace);
    auto *map = makeButton(page, "raceMap", QStringLiteral("Carte du concours…"));
    connect(map, &QPushButton::clicked, this, &ClubWindow::askRaceMap);

    auto *left = new QWidget(page);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Concours du club :"), left));
    leftLayout->addWidget(m_raceList, 1);
    // Two buttons a row, so that the race form keeps its room in a window
    // of 720 pixels.
    auto *raceButtons = new QGridLayout;
    raceButtons->addWidget(import, 0, 0);
    raceButtons->addWidget(map, 0, 1);
    raceButtons->addWidget(remove, 1, 0);
    raceButtons->addWidget(copy, 1, 1);
    leftLayout->addLayout(raceButtons);
    leftLayout->addWidget(makeRaceForm(left));

    auto *splitter = new QSplitter(page);
    splitter->addWidget(left);
    splitter->addWidget(makeRacePanel());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 1000});
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    return page;
}

// The settings of a new race, or of the chosen one.
QGroupBox *ClubWindow::makeRaceForm(QWidget *page)
{
    // The same form creates a race and changes the chosen one. loadRaceSettings fills it from the
    // chosen race, and typedRaceHeader reads it in both cases.
    m_raceName = makeBox(page, "raceName");
    m_racePoint = new QComboBox(page);
    m_racePoint->setObjectName(QStringLiteral("racePoint"));
    m_raceDate = makeBox(page, "raceDate", QStringLiteral("JJ/MM/AAAA"));
    m_raceTime = makeBox(page, "raceTime", QStringLiteral("HH:MM:SS"));
    m_raceRule = new QComboBox(page);
    m_raceRule->setObjectName(QStringLiteral("raceRule"));
    // The rule combo is editable: besides the listed rules any text may be typed, and
    // readNightRule accepts or refuses it when the race is created or changed.
    m_raceRule->setEditable(true);
    m_raceRule->addItems({QStringLiteral("colombier"), QStringLiteral("paris"), QStringLiteral("aucune"),
                          QStringLiteral("22:00-05:00")});
    m_racePrizeDivisor = new QSpinBox(page);
    m_racePrizeDivisor->setObjectName(QStringLiteral("racePrizeDivisor"));
    // The spin box's range uses the race module's limits, so no divisor outside them can be typed.
    m_racePrizeDivisor->setRange(race::kMinPrizeDivisor, race::kMaxPrizeDivisor);
    m_racePrizeDivisor->setValue(race::kDefaultPrizeDivisor);
    m_raceRounding = new QComboBox(page);
    m_raceRounding->setObjectName(QStringLiteral("raceRounding"));
    // The combo rows follow kPrizeRoundingWords. typedRaceHeader reads row 1 as rounding up and
    // row 0 as the other rounding.
    for (const race::PrizeRoundingWords &words : race::kPrizeRoundingWords)
        m_raceRounding->addItem(QString::fromUtf8(words.shown));
    m_raceDecimals = new QComboBox(page);
    m_raceDecimals->setObjectName(QStringLiteral("raceDecimals"));
    m_raceDecimals->addItems(
        {QStringLiteral("3 décimales, tronquées"), QStringLiteral("4 décimales, arrondies")});
    m_raceCategory = new QComboBox(page);
    m_raceCategory->setObjectName(QStringLiteral("raceCategory"));
    // The rows follow kCategories, so typedRaceHeader maps a row back through that array.
    // proposeCategory and loadRaceSettings go the other way and use a category's integer value as
    // the row.
    for (const season::Category c : season::kCategories)
        m_raceCategory->addItem(seasonsheets::categoryText(c));
    // Each change of release point proposes a category from the point and the club's members. A
    // category chosen by hand is overwritten when the point changes.
    connect(m_racePoint, &QComboBox::currentIndexChanged, this, &ClubWindow::proposeCategory);
    m_raceMessage = makeMessage(page, "raceMessage");
    // Enter runs through name, date and time and then creates the race. The combos and the spin
    // box are outside the chain and keep their current values.
    chainBoxes({m_raceName, m_raceDate, m_raceTime}, [this] { createRace(); });
    auto *create = makeButton(page, "createRace", QStringLiteral("Créer le concours"));
    connect(create, &QPushButton::clicked, this, &ClubWindow::createRace);
    auto *load = makeButton(page, "loadRace", QStringLiteral("Reprendre le concours choisi"));
    connect(load, &QPushButton::clicked, this, &ClubWindow::loadRaceSettings);
    auto *change = makeButton(page, "changeRace", QStringLiteral("Modifier le concours choisi"));
    connect(change, &QPushButton::clicked, this, &ClubWindow::changeRace);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nom :"), m_raceName);
    form->addRow(QStringLiteral("Lieu de lâcher :"), m_racePoint);
    form->addRow(QStringLiteral("Date du lâcher :"), m_raceDate);
    form->addRow(QStringLiteral("Heure du lâcher :"), m_raceTime);
    form->addRow(QStringLiteral("Neutralisation :"), m_raceRule);
    form->addRow(QStringLiteral("1 prix pour :"), m_racePrizeDivisor);
    form->addRow(QStringLiteral("Prix arrondis :"), m_raceRounding);
    form->addRow(QStringLiteral("Vitesses :"), m_raceDecimals);
    form->addRow(QStringLiteral("Catégorie :"), m_raceCategory);
    auto *newRace = new QGroupBox(QStringLiteral("Nouveau concours, ou réglages du concours choisi"), page);
    auto *newLayout = new QVBoxLayout(newRace);
    newLayout->addLayout(form);
    newLayout->addWidget(create);
    auto *changeButtons = new QHBoxLayout;
    changeButtons->addWidget(load);
    changeButtons->addWidget(change);
    newLayout->addLayout(changeButtons);
    newLayout->addWidget(m_raceMessage);
    return newRace;
}

QWidget *ClubWindow::makeRacePanel()
{
    // The panel is kept as a member so that refreshRace can enable it only while a race is loaded.
    m_racePanel = new QWidget(this);
    QWidget *panel = m_racePanel;
    m_raceTitle = new QLabel(panel);
    m_raceTitle->setObjectName(QStringLiteral("raceTitle"));
    m_raceTitle->setTextFormat(Qt::PlainText);
    m_raceTitle->setWordWrap(true);
    m_raceRefusal = makeMessage(panel, "raceRefusal");
    auto *tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("raceTabs"));

    tabs->addTab(makePigeonsTab(tabs), QStringLiteral("Engagés et constats"));
    tabs->addTab(makeClocksTab(tabs), QStringLiteral("Horloges et distances"));
    tabs->addTab(makeResultTab(tabs), QStringLiteral("Résultat"));

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_raceTitle);
    layout->addWidget(m_raceRefusal);
    layout->addWidget(tabs, 1);
    // Disabled until refreshRace loads a race, so no basketing, arrival or clock can be entered
    // without m_race.
    panel->setEnabled(false);
    return panel;
}

// Basketed pigeons and arrivals.
QWidget *ClubWindow::makePigeonsTab(QWidget *tabs)
{
    auto *pigeons = new QWidget(tabs);
    m_basketMember = makeBox(pigeons, "basketMember", QStringLiteral("numéro"));
    m_basketRing = makeBox(pigeons, "basketRing", QStringLiteral("bague"));
    m_arrivalRing = makeBox(pigeons, "arrivalRing", QStringLiteral("bague"));
    m_arrivalTime = makeBox(pigeons, "arrivalTime", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t ou HH:MM:SS,t"));
    m_pigeonMessage = makeMessage(pigeons, "pigeonMessage");
    // Two separate chains. Enter in the ring box baskets the pigeon, and Enter in the reading box
    // records the arrival.
    chainBoxes({m_basketMember, m_basketRing}, [this] { basketPigeon(); });
    chainBoxes({m_arrivalRing, m_arrivalTime}, [this] { recordArrival(); });
    // Column 5 holds refusals, which warnNonEmpty marks in fillPigeons; the other columns come
    // from m_byMember through m_pigeonRows.
    m_pigeonModel = new toolkit::CellTableModel(
        {QStringLiteral("Numéro"), QStringLiteral("Amateur"), QStringLiteral("Bague"),
         QStringLiteral("Désignation"), QStringLiteral("Lecture de l’horloge"), QStringLiteral("Refus")});
    m_pigeonTable = makeView(pigeons, "pigeonTable", m_pigeonModel);
    auto *removePigeon = makeButton(pigeons, "removePigeon", QStringLiteral("Retirer le pigeon choisi"));
    connect(removePigeon, &QPushButton::clicked, this, &ClubWindow::removePigeon);
    auto *entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Engager : amateur"), pigeons), 0, 0);
    entry->addWidget(m_basketMember, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("bague"), pigeons), 0, 2);
    entry->addWidget(m_basketRing, 0, 3);
    entry->addWidget(new QLabel(QStringLiteral("Constat : bague"), pigeons), 1, 0);
    entry->addWidget(m_arrivalRing, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("lecture"), pigeons), 1, 2);
    entry->addWidget(m_arrivalTime, 1, 3);
    entry->setColumnStretch(3, 1);
    auto *pigeonsLayout = new QVBoxLayout(pigeons);
    pigeonsLayout->addLayout(entry);
    pigeonsLayout->addWidget(m_pigeonMessage);
    pigeonsLayout->addWidget(m_pigeonTable, 1);
    pigeonsLayout->addWidget(removePigeon, 0, Qt::AlignLeft);
    return pigeons;
}

// Clock records and published distances.
QWidget *ClubWindow::makeClocksTab(QWidget *tabs)
{
    auto *clocks = new QWidget(tabs);
    m_clockMember = makeBox(clocks, "clockMember", QStringLiteral("numéro"));
    m_masterSet = makeBox(clocks, "masterSet", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_clockSet = makeBox(clocks, "clockSet", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_masterOpen = makeBox(clocks, "masterOpen", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_clockOpen = makeBox(clocks, "clockOpen", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_distance = makeBox(clocks, "publishedDistance", QStringLiteral("mètres, vide : calculée"));
    m_clockMessage = makeMessage(clocks, "clockMessage");
    // All six boxes, distance included, lead to saveClock, which reads the four clock instants and
    // the distance together.
    chainBoxes({m_clockMember, m_masterSet, m_clockSet, m_masterOpen, m_clockOpen, m_distance},
               [this] { saveClock(); });
    auto *clockForm = new QGridLayout;
    clockForm->addWidget(new QLabel(QStringLiteral("Amateur :"), clocks), 0, 0);
    clockForm->addWidget(m_clockMember, 0, 1);
    clockForm->addWidget(new QLabel(QStringLiteral("Distance publiée :"), clocks), 0, 2);
    clockForm->addWidget(m_distance, 0, 3);
    clockForm->addWidget(new QLabel(QStringLiteral("Mise en marche : maître"), clocks), 1, 0);
    clockForm->addWidget(m_masterSet, 1, 1);
    clockForm->addWidget(new QLabel(QStringLiteral("horloge"), clocks), 1, 2);
    clockForm->addWidget(m_clockSet, 1, 3);
    clockForm->addWidget(new QLabel(QStringLiteral("Ouverture : maître"), clocks), 2, 0);
    clockForm->addWidget(m_masterOpen, 2, 1);
    clockForm->addWidget(new QLabel(QStringLiteral("horloge"), clocks), 2, 2);
    clockForm->addWidget(m_clockOpen, 2, 3);
    m_raceMemberModel = new toolkit::CellTableModel(
        {QStringLiteral("Numéro"), QStringLiteral("Amateur"), QStringLiteral("Colombier"),
         QStringLiteral("Engagés"), QStringLiteral("Distance publiée"), QStringLiteral("Distance calculée"),
         QStringLiteral("Horloge mise (maître / horloge)"), QStringLiteral("Ouverture (maître / horloge)"),
         QStringLiteral("Refus")});
    m_raceMemberTable = makeView(clocks, "raceMemberTable", m_raceMemberModel);
    connect(m_raceMemberTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const int row = current.row();
                // m_byMember is indexed by the same row as the table, since fillRaceMembers builds
                // one row per element. The check guards against a row left over from before a
                // refresh.
                if (!m_race || row < 0 || std::size_t(row) >= m_byMember.size())
                    return;
                const race::MemberEntries &m = m_byMember.at(std::size_t(row));
                m_clockMember->setText(QString::number(m.member.number));
                // A missing published distance or clock shows as empty boxes, which saveClock
                // reads back as "computed distance" and "no clock".
                m_distance->setText(m.distance ? QString::number(m.distance->metres) : QString());
                m_masterSet->setText(m.clock ? tenthsText(m.clock->masterSet) : QString());
                m_clockSet->setText(m.clock ? tenthsText(m.clock->clockSet) : QString());
                m_masterOpen->setText(m.clock ? tenthsText(m.clock->masterOpen) : QString());
                m_clockOpen->setText(m.clock ? tenthsText(m.clock->clockOpen) : QString());
            });
    auto *clocksLayout = new QVBoxLayout(clocks);
    clocksLayout->addWidget(
        new QLabel(QStringLiteral("Sans horloge : les quatre cases vides. Entrée passe à la case "
                                  "suivante ; dans la dernière, enregistre."),
                   clocks));
    clocksLayout->addLayout(clockForm);
    clocksLayout->addWidget(m_clockMessage);
    clocksLayout->addWidget(m_raceMemberTable, 1);
    return clocks;
}

// The result.
QWidget *ClubWindow::makeResultTab(QWidget *tabs)
{
    auto *result = new QWidget(tabs);
    m_sheetChoice = new QComboBox(result);
    m_sheetChoice->setObjectName(QStringLiteral("sheetChoice"));
    m_sheetChoice->addItems({QStringLiteral("Pigeons primés"), QStringLiteral("Tous les pigeons classés"),
                             QStringLiteral("Premiers désignés primés"),
                             QStringLiteral("Tous les premiers désignés")});
    // Changing the sheet choice rebuilds the result table with the other lines; the ranking itself
    // is not recomputed.
    connect(m_sheetChoice, &QComboBox::currentIndexChanged, this, [this] { fillResult(); });
    m_resultMessage = new QLabel(result);
    m_resultMessage->setObjectName(QStringLiteral("resultMessage"));
    m_resultMessage->setTextFormat(Qt::PlainText);
    m_resultMessage->setWordWrap(true);
    // Sheets built from empty data give the column headings, so the models have their columns
    // before any race is loaded.
    m_resultModel = new toolkit::CellTableModel(sheets::resultSheet({}, {}, {}).headings());
    m_resultTable = makeView(result, "resultTable", m_resultModel);
    auto *print = makeButton(result, "print", QStringLiteral("Imprimer"));
    auto *pdf = makeButton(result, "savePdf", QStringLiteral("Enregistrer en PDF…"));
    auto *csvButton = makeButton(result, "saveCsv", QStringLiteral("Enregistrer en CSV…"));
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    connect(pdf, &QPushButton::clicked, this, &ClubWindow::askSavePdf);
    connect(csvButton, &QPushButton::clicked, this, &ClubWindow::askSaveCsv);
    auto *resultButtons = new QHBoxLayout;
    resultButtons->addWidget(m_sheetChoice);
    resultButtons->addStretch(1);
    resultButtons->addWidget(print);
    resultButtons->addWidget(pdf);
    resultButtons->addWidget(csvButton);
    auto *resultLayout = new QVBoxLayout(result);
    resultLayout->addLayout(resultButtons);
    resultLayout->addWidget(m_resultMessage);
    resultLayout->addWidget(m_resultTable, 3);
    m_unrankedTitle = new QLabel(result);
    m_unrankedTitle->setObjectName(QStringLiteral("unrankedTitle"));
    m_unrankedModel = new toolkit::CellTableModel(sheets::unrankedSheet({}, {}).headings());
    m_unrankedTable = makeView(result, "unrankedTable", m_unrankedModel);
    resultLayout->addWidget(m_unrankedTitle);
    resultLayout->addWidget(m_unrankedTable, 1);
    return result;
}

void ClubWindow::reloadRaces(const QString &keep)
{
    // When the races cannot be read, the list is left as it was and refreshRace is not called.
    const std::optional<QList<club::RaceSummary>> races = m_db.races();
    if (!races) {
        m_raceMessage->setText(m_db.error());
        return;
    }
    {
        // Signals are blocked while the list is rebuilt, so clearing and refilling it does not
        // reload the panel once per item.
        const QSignalBlocker block(m_raceList);
        m_raceList->clear();
        for (const club::RaceSummary &r : *races)
            m_raceList->addItem(fromStd(r.header.name));
    }
    const QList<QListWidgetItem *> found = m_raceList->findItems(keep, Qt::MatchExactly);
    // The race to keep is found by exact name. It stays chosen without a second refresh;
    // refreshRace runs once below.
    if (!keep.isEmpty() && !found.isEmpty()) {
        const QSignalBlocker block(m_raceList);
        m_raceList->setCurrentItem(found.constFirst());
    } else if (!keep.isEmpty()) {
        // The race was deleted or renamed by another program: no other race
        // takes its place under the secretary's hands.
        const QSignalBlocker block(m_raceList);
        m_raceList->setCurrentRow(-1);
        m_raceList->clearSelection();
        m_raceMessage->setText(
            QStringLiteral("Le concours « %1 » n’existe plus dans la base du club (un autre "
                           "programme l’a supprimé ou renommé).")
                .arg(keep));
    } else if (m_raceList->count() > 0) {
        const QSignalBlocker block(m_raceList);
        // With nothing to keep, the first race is chosen by default, as after a delete, where
        // reloadRaces receives an empty name.
        m_raceList->setCurrentRow(0);
    }
    // Runs in every case, even when the kept race is gone. refreshRace then sees an empty name and
    // leaves m_raceMessage alone, so the message set just above stays on screen.
    refreshRace();
}

QString ClubWindow::selectedRace() const
{
    // The empty string stands for "no race", and reloadRaces and refreshRace treat it that way.
    const QListWidgetItem *item = m_raceList->currentItem();
    return item ? item->text() : QString();
}

bool ClubWindow::selectRace(const QString &name)
{
    // Returns false and changes nothing when no race has this exact name.
    const QList<QListWidgetItem *> found = m_raceList->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_raceList->setCurrentItem(found.constFirst());
    // setCurrentItem does not signal when the race was already current, so the panel is refreshed
    // here as well.
    refreshRace();
    return true;
}

std::optional<race::Race> ClubWindow::typedRaceHeader()
{
    // The boxes are read in form order, and the first refusal stops with its message. Date and
    // time are combined into one release instant by instantOf.
    const QString name = m_raceName->text().trimmed();
    if (name.isEmpty()) {
        m_raceMessage->setText(QStringLiteral("Le concours doit avoir un nom."));
        toolkit::selectAllAndFocus(m_raceName);
        return std::nullopt;
    }
    const int point = m_racePoint->currentIndex();
    // An index out of range happens when the point file gave no point with coordinates and the
    // combo is empty.
    if (point < 0 || point >= m_racePoints.size()) {
        m_raceMessage->setText(
            QStringLiteral("Choisissez le lieu de lâcher dans la liste (le fichier des lieux n’en "
                           "a aucun avec des coordonnées)."));
        return std::nullopt;
    }
    const std::optional<raceday::CivilDate> date = velocity::readDate(m_raceDate->text().toStdString());
    if (!date) {
        m_raceMessage->setText(
            QStringLiteral("Date du lâcher : une date JJ/MM/AAAA, par exemple 24/07/2027."));
        toolkit::selectAllAndFocus(m_raceDate);
        return std::nullopt;
    }
    const std::optional<std::int32_t> clock = velocity::readClock(m_raceTime->text().toStdString());
    if (!clock) {
        m_raceMessage->setText(QStringLiteral("Heure du lâcher : une heure HH:MM:SS, par exemple 08:00:00."));
        toolkit::selectAllAndFocus(m_raceTime);
        return std::nullopt;
    }
    const velocity::RuleReading rule = velocity::readNightRule(m_raceRule->currentText().toStdString());
    if (!rule.ok) {
        m_raceMessage->setText(QStringLiteral("Neutralisation : ") + fromStd(rule.error));
        return std::nullopt;
    }
    // The index is valid here, since m_racePoints and the combo are kept parallel. The point's
    // latitude and its est and ouest values are copied into the header as they are.
    const ReleasePoint &p = m_racePoints.at(point);
    race::Race header;
    header.name = name.toStdString();
    header.pointName = p.trimmedName().toStdString();
    header.point = {p.lat, p.est, p.ouest};
    header.release = velocity::instantOf(*date, *clock);
    header.rule = rule.rule;
    header.prizeDivisor = m_racePrizeDivisor->value();
    // Row 1 of the rounding combo means rounding up; loadRaceSettings uses the same mapping when
    // it fills the form.
    header.rounding = race::roundingOf(m_raceRounding->currentIndex() == 1);
    // Row 1 gives 4 decimals and any other row gives 3, matching the two items "3 décimales,
    // tronquées" and "4 décimales, arrondies".
    header.decimals = m_raceDecimals->currentIndex() == 1 ? 4 : 3;
    // When no category row is chosen, the header's category is left unset and raceTitle shows
    // none.
    if (m_raceCategory->currentIndex() >= 0)
        header.category = season::kCategories[m_raceCategory->currentIndex()];
    return header;
}

void ClubWindow::createRace()
{
    m_raceMessage->clear();
    // After a successful create, the stamp is taken here instead of through reloadAll. This
    // window's own write then does not count as an outside change, and the club name is not
    // reloaded.
    refreshIfChanged();
    const std::optional<race::Race> header = typedRaceHeader();
    if (!header)
        return;
    if (!m_db.createRace(*header)) {
        m_raceMessage->setText(m_db.error());
        return;
    }
    const QString name = fromStd(header->name);
    m_status->setText(QStringLiteral("Concours « %1 » créé.").arg(name));
    m_raceName->clear();
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(name);
    // The new race is chosen by reloadRaces(name), and the focus goes to basketing, usually the
    // next thing to enter.
    toolkit::selectAllAndFocus(m_basketMember);
}

void ClubWindow::proposeCategory()
{
    // A header with only the release point set is enough for proposedCategory, which also takes
    // the current member list.
    const int point = m_racePoint->currentIndex();
    if (point < 0 || point >= m_racePoints.size())
        return;
    const ReleasePoint &p = m_racePoints.at(point);
    race::Race header;
    header.point = {p.lat, p.est, p.ouest};
    // When no category is proposed, the category combo keeps its current choice.
    if (const std::optional<season::Category> proposed = club::proposedCategory(header, m_members))
        m_raceCategory->setCurrentIndex(int(*proposed));
}

void ClubWindow::loadRaceSettings()
{
    m_raceMessage->clear();
    refreshIfChanged();
    // Fills the form from the loaded race so that it can be edited and saved with changeRace.
    if (!m_race) {
        m_raceMessage->setText(QStringLiteral("Choisissez d’abord le concours à modifier dans la liste."));
        return;
    }
    const race::Race &h = m_race->entries.race;
    m_raceName->setText(fromStd(h.name));
    // The race's own release point, as the race keeps it, even when the
    // release-point file no longer has it or has moved it.
    const ReleasePoint own = ReleasePoint::fromValues(fromStd(h.pointName).trimmed(), h.point.lat,
                                                      h.point.est, h.point.ouest);
    // The race's point is looked for in the file's points by name and all three coordinates. When
    // several match, the last match is used.
    int at = -1;
    for (int i = 0; i < m_racePoints.size(); ++i) {
        if (m_racePoints.at(i).trimmedName() == own.trimmedName() && m_racePoints.at(i).lat == own.lat
            && m_racePoints.at(i).est == own.est && m_racePoints.at(i).ouest == own.ouest)
            at = i;
    }
    // The race's own point is put first in both the list and the combo, keeping them parallel.
    // Every later index moves by one in both.
    if (at < 0) {
        m_racePoints.prepend(own);
        m_racePoint->insertItem(0, QStringLiteral("%1 (lieu du concours)").arg(own.trimmedName()));
        at = 0;
    }
    m_racePoint->setCurrentIndex(at);
    const QString release = fromStd(velocity::instantText(h.release));
    // instantText gives the date and the time separated by a space. The first part goes to the
    // date box and the second to the time box, the formats typedRaceHeader reads back.
    m_raceDate->setText(release.section(u' ', 0, 0));
    m_raceTime->setText(release.section(u' ', 1, 1));
    m_raceRule->setCurrentText(fromStd(velocity::nightRuleText(h.rule)));
    m_racePrizeDivisor->setValue(h.prizeDivisor);
    // The inverse of the mapping in typedRaceHeader: rounding up selects row 1, and anything else
    // selects row 0.
    m_raceRounding->setCurrentIndex(h.rounding == race::PrizeRounding::Up ? 1 : 0);
    m_raceDecimals->setCurrentIndex(h.decimals == 4 ? 1 : 0);
    if (h.category)
        m_raceCategory->setCurrentIndex(int(*h.category));
    toolkit::selectAllAndFocus(m_raceName);
}

void ClubWindow::changeRace()
{
    m_raceMessage->clear();
    refreshIfChanged();
    if (!m_race) {
        m_raceMessage->setText(QStringLiteral("Choisissez d’abord le concours à modifier dans la liste."));
        return;
    }
    const std::optional<race::Race> header = typedRaceHeader();
    if (!header)
        return;
    // The old name goes to changeRace with the id, and the new one is used to choose the race
    // again after the reload. A rename therefore keeps the same race chosen.
    const QString before = fromStd(m_race->entries.race.name);
    const QString after = fromStd(header->name);
    if (!m_db.changeRace(m_race->id, before, *header)) {
        // The error is kept before reloadAll, whose own database calls may replace it. The message
        // is set after the reload, which may clear the label when the chosen race changes.
        const QString why = m_db.error();
        reloadAll();
        m_raceMessage->setText(why);
        return;
    }
    m_status->setText(before == after
                          ? QStringLiteral("Concours « %1 » modifié.").arg(before)
                          : QStringLiteral("Concours « %1 » modifié, renommé « %2 ».").arg(before, after));
    m_raceName->clear();
    m_stamp = m_db.fileStamp();
    reloadRaces(after);
}

// A race goes with all its entries: the first click asks for a second one,
// which must come before another race is chosen.
void ClubWindow::deleteRace()
{
    if (!m_race)
        return;
    const QString name = fromStd(m_race->entries.race.name);
    // The first click arms the button for this race only. refreshRace disarms it as soon as
    // another race is chosen, so a second click confirms only the race that was named.
    if (m_deleteArmedFor != name) {
        m_deleteArmedFor = name;
        m_deleteRace->setText(QStringLiteral("Confirmer la suppression de « %1 »").arg(name));
        m_raceMessage->setText(
            QStringLiteral("Le concours « %1 » et tout ce qui y est saisi seront supprimés : "
                           "cliquez encore pour confirmer.")
                .arg(name));
        return;
    }
    // Disarmed before the delete, so a failed delete also needs two new clicks.
    disarmDelete();
    if (!m_db.deleteRace(m_race->id, name)) {
        const QString why = m_db.error();
        reloadAll();
        m_raceMessage->setText(why);
        return;
    }
    m_raceMessage->clear();
    m_status->setText(QStringLiteral("Concours « %1 » supprimé.").arg(name));
    // After the delete, the stamp is taken directly. Passing an empty name lets reloadRaces choose
    // the first remaining race.
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(QString());
}

void ClubWindow::disarmDelete()
{
    // Restores the button's normal text and empties m_deleteArmedFor, which refreshRace and
    // deleteRace test.
    m_deleteArmedFor.clear();
    m_deleteRace->setText(QStringLiteral("Supprimer le concours"));
}

bool ClubWindow::importRaceFile(const QString &path)
{
    m_raceMessage->clear();
    refreshIfChanged();
    // A file that reads cleanly is still ranked, and any refusal of that ranking rejects it. A
    // file that does not read contributes its reading refusals instead.
    const racefile::RaceFileReading reading = racefile::readRaceFilePath(path);
    // A race is imported only as the ranking would take it.
    const std::vector<race::Refusal> refusals = reading.ok ? race::computeResult(reading.entries).refusals
                                                           : reading.refusals;
    // All refusals are listed in one message, one per line, under the file's path. Nothing is
    // written to the database in that case.
    if (!refusals.empty()) {
        QStringList lines{
            QStringLiteral("Le fichier de concours %1 est refusé :").arg(QDir::toNativeSeparators(path))};
        for (const race::Refusal &r : refusals)
            lines << fromStd(race::refusalText(r));
        m_raceMessage->setText(lines.join(u'\n'));
        return false;
    }
    if (!m_db.importRace(reading.entries)) {
        m_raceMessage->setText(m_db.error());
        return false;
    }
    const QString name = fromStd(reading.entries.race.name);
    m_status->setText(QStringLiteral("Concours « %1 » importé.").arg(name));
    // Same after-write steps as createRace: own stamp, members and races reloaded, and the
    // imported race chosen by name.
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(name);
    return true;
}

void ClubWindow::askRaceMap()
{
    refreshIfChanged();
    if (!m_race) {
        m_raceMessage->setText(QStringLiteral("Choisissez d’abord le concours dont vous voulez la carte."));
        return;
    }
    // The race as loaded by refreshRace goes out with the signal; what is done with it is left to
    // the receiver.
    emit raceMapRequested(*m_race);
}

void ClubWindow::askImport()
{
    // Cancelling the dialog gives an empty path, and nothing is imported then.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importer un fichier de concours"), QString(),
        QStringLiteral("Fichiers de concours (*.csv);;Tous les fichiers (*)"));
    if (!path.isEmpty())
        importRaceFile(path);
}

bool ClubWindow::saveCopy(const QString &path)
{
    QString notice;
    // A failure is shown as a warning box, not in a red label. A notice from the copy is shown
    // separately, as information, only after success.
    if (!m_db.saveCopy(path, &notice)) {
        toolkit::showMessage(
            this, QStringLiteral("La copie de la base du club n’a pas été enregistrée : ") + m_db.error(),
            QMessageBox::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Copie de la base du club enregistrée dans « %1 ».")
                          .arg(QDir::toNativeSeparators(path)));
    if (!notice.isEmpty())
        toolkit::showMessage(this, notice, QMessageBox::Information);
    return true;
}

void ClubWindow::askSaveCopy()
{
    // The proposed file name carries today's date in yyyy-MM-dd form. An empty path from a
    // cancelled dialog saves nothing.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer une copie de la base du club"),
        QStringLiteral("club-copie-%1.sqlite").arg(toolkit::today().toString(QStringLiteral("yyyy-MM-dd"))),
        QStringLiteral("Bases du club (*.sqlite)"));
    if (!path.isEmpty())
        saveCopy(path);
}

// ---- the chosen race ----------------------------------------------------------------------------

const race::MemberEntries *ClubWindow::raceMember(int number) const
{
    // A linear search by member number. The pointer points into m_byMember and is only valid until
    // refreshRace or refreshIfChanged rebuilds that vector, so callers copy the entries before
    // writing.
    for (const race::MemberEntries &m : m_byMember) {
        if (m.member.number == number)
            return &m;
    }
    return nullptr;
}

QStringList ClubWindow::refusalsFor(club::LineTarget::Kind kind, int member, const QString &ring) const
{
    // Returns an empty list for a record without refusals. value() does not insert the key into
    // m_lineRefusals.
    return m_lineRefusals.value(refusalKey(kind, member, ring));
}

namespace {

// "Orléans : lâcher à ORLEANS (…) le 24/07/2027 08:00:00 ; neutralisation …":
// the race's settings in one line, above its tabs.
QString raceTitle(const race::Race &h)
{
    // The multi-string arg fills %1 to %5 in one pass, so a name containing "%6" is not replaced
    // by the later calls. The three single arg calls then fill %6, %7 and %8 in order.
    return QStringLiteral("%1 : lâcher à %2 (%3) le %4 ; neutralisation %5 ; 1 prix pour %6, arrondi %7 ; "
                          "vitesses à %8 décimales")
               .arg(fromStd(h.name), fromStd(h.pointName).trimmed(),
                    placeText(h.point.lat, h.point.est, h.point.ouest),
                    fromStd(velocity::instantText(h.release)), fromStd(velocity::nightRuleText(h.rule)))
               .arg(h.prizeDivisor)
               .arg(fromStd(race::roundingShownText(h.rounding)))
               .arg(h.decimals)
        + (h.category ? QStringLiteral(" ; catégorie %1").arg(seasonsheets::categoryText(h.category))
                      : QString());
}

} // namespace

void ClubWindow::refreshRace()
{
    // Everything derived from the previous race is dropped before the chosen race is loaded again
    // by name, so the panel never mixes two races.
    const QString name = selectedRace();
    // A pending delete confirmation belongs to the race that was named; choosing another race
    // cancels it.
    if (!m_deleteArmedFor.isEmpty() && m_deleteArmedFor != name)
        disarmDelete();
    if (name != m_shownRace) {
        // A message about one race goes when another is chosen.
        m_shownRace = name;
        for (QLabel *message : {m_pigeonMessage, m_clockMessage})
            message->clear();
        // With no race chosen, m_raceMessage is kept. It may hold the reason the race is gone, or
        // a database error shown just before.
        if (!name.isEmpty())
            m_raceMessage->clear();
    }
    // The views show the race's values: they let go of them first.
    for (toolkit::CellTableModel *model : {m_pigeonModel, m_raceMemberModel, m_resultModel, m_unrankedModel})
        model->clear();
    m_race.reset();
    m_byMember.clear();
    m_entries = {};
    m_result = {};
    m_lineRefusals.clear();
    if (!name.isEmpty()) {
        // A missing race with an empty database error leaves no message, only the "choose a race"
        // title below.
        m_race = m_db.race(name);
        if (!m_race && !m_db.error().isEmpty())
            m_raceMessage->setText(m_db.error());
    }
    // The panel is enabled only with a loaded race, so every panel action can rely on m_race,
    // apart from the checks they repeat.
    m_racePanel->setEnabled(m_race.has_value());
    if (!m_race) {
        m_raceTitle->setText(QStringLiteral("Choisissez un concours, ou créez-en un."));
        m_raceRefusal->clear();
        m_resultMessage->clear();
        m_unrankedTitle->clear();
        return;
    }
    // m_byMember drives the pigeons and clocks tables. m_entries carries both the entries and the
    // line-to-record map that showRefusals uses, and m_result is ranked from those same entries.
    m_byMember = race::entriesByMember(m_race->entries);
    m_entries = club::entriesOf(m_race->entries);
    m_result = race::computeResult(m_entries.entries);

    m_raceTitle->setText(raceTitle(m_race->entries.race));
    showRefusals();
    fillPigeons();
    fillRaceMembers();
    fillResult();
}

// What the ranking refused: beside the record it names (a member, a pigeon,
// a clock, an arrival, a distance), or under the race's settings when it
// names none of them.
void ClubWindow::showRefusals()
{
    // m_lineRefusals was emptied by refreshRace just before, so each record's refusals here are
    // from this ranking only.
    m_raceRefusal->clear();
    if (m_result.ok)
        return;
    QStringList general;
    for (const race::Refusal &r : m_result.refusals) {
        // A refusal whose line number is 0, negative or beyond the map names no record, so it goes
        // to the list shown under the race's title.
        if (r.line <= 0 || std::size_t(r.line) >= m_entries.lines.size()) {
            general << fromStd(r.message);
            continue;
        }
        const club::LineTarget &t = m_entries.lines.at(std::size_t(r.line));
        // Refusals about the settings line also go under the title. All others are filed by record
        // key, where fillPigeons and fillRaceMembers read them.
        if (t.kind == club::LineTarget::Settings)
            general << fromStd(r.message);
        else
            m_lineRefusals[refusalKey(t.kind, t.member, t.ring)] << fromStd(r.message);
    }
    m_raceRefusal->setText(general.join(u'\n'));
}

void ClubWindow::fillPigeons()
{
    // One row per basketed pigeon, in member order and then basketing order. Two members with 3
    // and 1 pigeons give the rows (0,0), (0,1), (0,2) and (1,0).
    m_pigeonRows.clear();
    for (std::size_t mi = 0; mi < m_byMember.size(); ++mi) {
        for (std::size_t pi = 0; pi < m_byMember[mi].basketed.size(); ++pi)
            m_pigeonRows.emplace_back(int(mi), int(pi));
    }
    m_pigeonModel->setRows(
        int(m_pigeonRows.size()),
        [this](int row, int column) {
            const auto [mi, pi] = m_pigeonRows.at(std::size_t(row));
            const race::MemberEntries &m = m_byMember.at(std::size_t(mi));
            const race::Basketed &p = m.basketed.at(std::size_t(pi));
            switch (column) {
            case 0:
                return QString::number(m.member.number);
            case 1:
                return fromStd(m.member.name);
            case 2:
                return fromStd(p.ring);
            case 3:
                return QString::number(p.designation);
            case 4: {
                // The reading is the member's arrival with the same ring. A pigeon without an
                // arrival shows an empty cell.
                const auto arrival = std::find_if(m.arrivals.cbegin(), m.arrivals.cend(),
                                                  [&p](const race::Arrival &a) { return a.ring == p.ring; });
                return arrival == m.arrivals.cend() ? QString() : tenthsText(arrival->reading);
            }
            default:
                // The pigeon's basketing refusals and its arrival refusals are shown together,
                // separated by spaces.
                return (refusalsFor(club::LineTarget::Pigeon, m.member.number, fromStd(p.ring))
                        + refusalsFor(club::LineTarget::Arrival, m.member.number, fromStd(p.ring)))
                    .join(QStringLiteral(" "));
            }
        },
        warnNonEmpty(m_pigeonModel, 5));
    m_pigeonTable->resizeColumnsToContents();
}

void ClubWindow::fillRaceMembers()
{
    // m_distances is read by the same row as m_byMember in both cell functions, so it is rebuilt
    // here before setRows reads it.
    m_distances = race::memberDistances(m_race->entries);
    m_raceMemberModel->setRows(
        int(m_byMember.size()),
        [this](int row, int column) {
            const race::MemberEntries &m = m_byMember.at(std::size_t(row));
            const race::MemberDistance &d = m_distances.at(std::size_t(row));
            const int number = m.member.number;
            switch (column) {
            case 0:
                return QString::number(number);
            case 1:
                return fromStd(m.member.name);
            case 2:
                return placeText(m.member.loft.lat, m.member.loft.est, m.member.loft.ouest);
            case 3:
                return QString::number(m.basketed.size());
            case 4:
                return m.distance ? QString::number(m.distance->metres) : QString();
            case 5: {
                QString computed = d.computed ? QString::number(*d.computed) : QString();
                if (d.suspect) {
                    // A published distance far from the computed one is pointed out.
                    const std::int64_t gap = race::distanceGapTenthsOfPercent(d);
                    // The gap comes in tenths of a percent and is split into its whole and tenths
                    // parts: a gap of 137 is shown as "écart de 13,7 %".
                    computed += QStringLiteral(" (écart de %1,%2 %)").arg(gap / 10).arg(gap % 10);
                }
                return computed;
            }
            case 6:
                return m.clock
                    ? tenthsText(m.clock->masterSet) + QStringLiteral(" / ") + tenthsText(m.clock->clockSet)
                    : QString();
            case 7:
                return m.clock
                    ? tenthsText(m.clock->masterOpen) + QStringLiteral(" / ") + tenthsText(m.clock->clockOpen)
                    : QString();
            default:
                return (refusalsFor(club::LineTarget::Member, number, QString())
                        + refusalsFor(club::LineTarget::Clock, number, QString())
                        + refusalsFor(club::LineTarget::Distance, number, QString()))
                    .join(QStringLiteral(" "));
            }
        },
        [this](int row, int column) {
            // The refusal column warns with its own text, and the computed-distance column warns
            // only when the distance is flagged suspect.
            if (column == 8)
                return m_raceMemberModel->text(row, column);
            const race::MemberDistance &d = m_distances.at(std::size_t(row));
            return column == 5 && d.suspect ? fromStd(race::distanceWarningText(d)) : QString();
        });
    m_raceMemberTable->resizeColumnsToContents();
}

sheets::Lines ClubWindow::sheetLines() const
{
    const int choice = m_sheetChoice->currentIndex();
    // Choices 1 and 3 (the two "Tous" items) set the first flag. Choices 2 and 3 (the two
    // first-designated items) set firstDesignated. Choice 0 sets neither.
    return {choice == 1 || choice == 3, choice >= 2};
}

void ClubWindow::fillResult()
{
    m_resultModel->clear();
    // The unranked sheet is filled before the checks below, so it is rebuilt even when there is no
    // race or no pigeon; in that case it comes from the empty entries and result left by
    // refreshRace.
    const sheets::Sheet unranked = sheets::unrankedSheet(m_entries.entries, m_result);
    m_unrankedTitle->setText(unranked.title);
    m_unrankedModel->setSheet(unranked);
    m_unrankedTable->resizeColumnsToContents();
    if (!m_race)
        return;
    if (m_race->entries.basketed.empty()) {
        m_resultMessage->setText(QStringLiteral("Aucun pigeon engagé."));
        return;
    }
    // Refusals are written in red, like every refusal of the window.
    toolkit::setWindowTextColour(m_resultMessage,
                                 m_result.ok ? palette().color(QPalette::WindowText) : kRefusalColour);
    // The colour is set before the text in both branches. A message shown red earlier does not
    // stay red once the race ranks.
    if (!m_result.ok) {
        m_resultMessage->setText(
            QStringLiteral("Pas de classement tant que %1 refus reste(nt) : chacun est montré à "
                           "côté de la ligne qu’il concerne.")
                .arg(m_result.refusals.size()));
        return;
    }
    const sheets::Lines lines = sheetLines();
    // The count line uses the ranking that matches the chosen sheet: first-designated pigeons for
    // choices 2 and 3, all pigeons for choices 0 and 1.
    const race::Ranking &ranking = lines.firstDesignated ? m_result.firsts : m_result.all;
    m_resultMessage->setText(QStringLiteral("%1 pigeon(s) classé(s) sur %2 engagé(s), %3 prix.")
                                 .arg(ranking.lines.size())
                                 .arg(ranking.entrants)
                                 .arg(ranking.prizes));
    m_resultModel->setSheet(sheets::resultSheet(m_entries.entries, m_result, lines));
    m_resultTable->resizeColumnsToContents();
}

bool ClubWindow::writeRaceMember(const race::MemberEntries &entries, QLabel *message)
{
    // Writes one member's entries for the loaded race, identified by both id and name. On failure
    // the error is kept before reloadAll may replace it and shown in the caller's label
    // afterwards.
    if (!m_db.setRaceMember(m_race->id, fromStd(m_race->entries.race.name), entries)) {
        const QString why = m_db.error();
        reloadAll();
        message->setText(why);
        return false;
    }
    // The window's own write is taken as the new stamp, so refreshIfChanged does not reload again.
    // refreshRace then re-ranks the race from the database.
    m_stamp = m_db.fileStamp();
    refreshRace();
    return true;
}

QStringList ClubWindow::refusalsIfWritten(const race::MemberEntries &entries, club::LineTarget::Kind kind,
                                          const QString &ring) const
{
    // The member's entries are put into a copy of the race and the copy is ranked. Nothing is
    // written, and m_race, m_result and the views stay as they are.
    race::RaceEntries prospective = m_race->entries;
    race::setMemberEntries(prospective, entries);
    const club::RaceEntriesOf of = club::entriesOf(std::move(prospective));
    const race::RaceResult result = race::computeResult(of.entries);
    QStringList texts;
    for (const race::Refusal &r : result.refusals) {
        // Refusals that name no record line cannot be attributed to these entries and are left
        // out.
        if (r.line <= 0 || std::size_t(r.line) >= of.lines.size())
            continue;
        const club::LineTarget &t = of.lines.at(std::size_t(r.line));
        // Only refusals about this member and this kind of record are kept. An empty ring matches
        // every ring, which saveClock uses for clocks and distances.
        if (t.kind == kind && t.member == entries.member.number && (ring.isEmpty() || t.ring == ring))
            texts << fromStd(r.message);
    }
    return texts;
}

void ClubWindow::basketPigeon()
{
    m_pigeonMessage->clear();
    refreshIfChanged();
    if (!m_race)
        return;
    // The member number is read again for each pigeon, so Enter in the member box keeps the same
    // member for the next ring.
    const std::optional<int> number = readMemberNumber(m_basketMember->text());
    if (!number) {
        m_pigeonMessage->setText(kNumberRefused);
        toolkit::selectAllAndFocus(m_basketMember);
        return;
    }
    const QString ring = m_basketRing->text().trimmed();
    if (ring.isEmpty()) {
        // An empty ring ends this member's basketing.
        toolkit::selectAllAndFocus(m_basketMember);
        return;
    }
    race::MemberEntries entries;
    // A member already in the race keeps their pigeons; a club member new to the race starts with
    // none. A number outside the club is refused.
    if (const race::MemberEntries *known = raceMember(*number)) {
        entries = *known;
    } else if (std::none_of(m_members.cbegin(), m_members.cend(),
                            [&](const club::Member &m) { return m.number == *number; })) {
        m_pigeonMessage->setText(
            QStringLiteral("L’amateur %1 n’est pas membre du club : ajoutez-le d’abord dans "
                           "l’onglet Amateurs.")
                .arg(*number));
        toolkit::selectAllAndFocus(m_basketMember);
        return;
    } else {
        entries.member.number = *number;
    }
    // The new pigeon is designated after the member's last one: a member with 2 basketed pigeons
    // gets designation 3.
    entries.basketed.push_back({*number, ring.toStdString(), int(entries.basketed.size()) + 1, 0});
    if (!writeRaceMember(entries, m_pigeonMessage)) {
        toolkit::selectAllAndFocus(m_basketRing);
        return;
    }
    m_status->setText(QStringLiteral("Bague %1 engagée pour l’amateur %2.").arg(ring).arg(*number));
    m_basketRing->clear();
    // Back to the member: Enter keeps him for his next ring, or another
    // number is typed over his.
    toolkit::selectAllAndFocus(m_basketMember);
}

void ClubWindow::recordArrival()
{
    m_pigeonMessage->clear();
    refreshIfChanged();
    if (!m_race)
        return;
    // The ring is looked up among all members' basketed pigeons; if several members have it, the
    // last one in m_byMember is used.
    const QString ring = m_arrivalRing->text().trimmed();
    const std::string ringText = ring.toStdString();
    const race::MemberEntries *owner = nullptr;
    for (const race::MemberEntries &m : m_byMember) {
        if (std::any_of(m.basketed.cbegin(), m.basketed.cend(),
                        [&](const race::Basketed &b) { return b.ring == ringText; }))
            owner = &m;
    }
    if (!owner) {
        m_pigeonMessage->setText(
            QStringLiteral("La bague « %1 » n’est pas engagée dans ce concours.").arg(ring));
        toolkit::selectAllAndFocus(m_arrivalRing);
        return;
    }
    race::MemberEntries entries = *owner;
    // An empty reading takes the arrival back.
    std::erase_if(entries.arrivals, [&](const race::Arrival &a) { return a.ring == ringText; });
    const QString typed = m_arrivalTime->text().trimmed();
    if (!typed.isEmpty()) {
        // A full "JJ/MM/AAAA HH:MM:SS[,t]" reading is tried first, and a clock-only reading only
        // when that fails.
        std::optional<std::int64_t> reading = readInstantBox(typed);
        if (!reading) {
            // A reading of the clock alone is on the day of the release.
            if (const std::optional<race::Tenths> clock = race::readClockTenths(typed.toStdString())) {
                // instantOf at clock 0 gives the release day's first second. It is scaled to
                // tenths and the clock reading is added, so "HH:MM:SS,t" lands on the release
                // date.
                const std::int64_t day = velocity::instantOf(velocity::dateOf(m_race->entries.race.release),
                                                             0);
                reading = day * race::kTenthsPerSecond + *clock;
            }
        }
        if (!reading) {
            m_pigeonMessage->setText(
                QStringLiteral("Lecture de l’horloge : JJ/MM/AAAA HH:MM:SS avec ,t facultatif, ou "
                               "HH:MM:SS,t le jour du lâcher."));
            toolkit::selectAllAndFocus(m_arrivalTime);
            return;
        }
        // The reading is added after any earlier arrival for this ring was removed, so a ring has
        // at most one arrival in what is written.
        entries.arrivals.push_back({ringText, *reading, 0});
        // A reading the ranking would refuse is said here and not kept.
        const QStringList refused = refusalsIfWritten(entries, club::LineTarget::Arrival, ring);
        if (!refused.isEmpty()) {
            m_pigeonMessage->setText(
                QStringLiteral("Constat de la bague %1 refusé : %2").arg(ring, refused.join(u' ')));
            toolkit::selectAllAndFocus(m_arrivalTime);
            return;
        }
    }
    if (!writeRaceMember(entries, m_pigeonMessage))
        return;
    m_status->setText(typed.isEmpty() ? QStringLiteral("Constat de la bague %1 effacé.").arg(ring)
                                      : QStringLiteral("Constat de la bague %1 enregistré.").arg(ring));
    m_arrivalRing->clear();
    m_arrivalTime->clear();
    m_arrivalRing->setFocus(Qt::OtherFocusReason);
}

void ClubWindow::removePigeon()
{
    m_pigeonMessage->clear();
    const int row = m_pigeonTable->currentIndex().row();
    if (!m_race || row < 0)
        return;
    // Number and ring are read from the row before the refresh, because refreshIfChanged may
    // rebuild the model and move the rows.
    const int number = m_pigeonModel->text(row, 0).toInt();
    const QString ring = m_pigeonModel->text(row, 2);
    refreshIfChanged();
    const std::string ringText = ring.toStdString();
    const auto hasRing = [&ringText](const race::Basketed &p) { return p.ring == ringText; };
    const race::MemberEntries *owner = raceMember(number);
    if (!owner || std::none_of(owner->basketed.cbegin(), owner->basketed.cend(), hasRing)) {
        m_pigeonMessage->setText(
            QStringLiteral("La bague %1 n’est plus engagée dans ce concours : rien n’a été "
                           "retiré.")
                .arg(ring));
        return;
    }
    if (!toolkit::askYesNo(this,
                           QStringLiteral("Retirer la bague %1 de l’amateur %2, %3, du concours « %4 » ?")
                               .arg(ring)
                               .arg(number)
                               .arg(fromStd(owner->member.name), fromStd(m_race->entries.race.name))))
        return;
    // The race may have changed while the question was open.
    refreshIfChanged();
    // The owner is looked up again because the refresh may have rebuilt m_byMember, which would
    // leave the earlier pointer dangling. A member gone meanwhile ends the removal silently.
    owner = raceMember(number);
    if (!owner)
        return;
    race::MemberEntries entries = *owner;
    // The pigeon's arrival goes with it, so no arrival remains for a ring that is no longer
    // basketed.
    std::erase_if(entries.basketed, hasRing);
    std::erase_if(entries.arrivals, [&ringText](const race::Arrival &a) { return a.ring == ringText; });
    // The member's other pigeons keep their order and are designated 1..n again.
    for (std::size_t i = 0; i < entries.basketed.size(); ++i)
        entries.basketed[i].designation = int(i) + 1;
    if (writeRaceMember(entries, m_pigeonMessage))
        m_status->setText(QStringLiteral("Bague %1 retirée du concours.").arg(ring));
}

void ClubWindow::saveClock()
{
    m_clockMessage->clear();
    refreshIfChanged();
    if (!m_race)
        return;
    // The member typed in the box is used, whatever row is chosen in the table.
    const std::optional<int> number = readMemberNumber(m_clockMember->text());
    if (!number) {
        m_clockMessage->setText(kNumberRefused);
        toolkit::selectAllAndFocus(m_clockMember);
        return;
    }
    const race::MemberEntries *known = raceMember(*number);
    // A clock or distance is only kept for a member who has basketed pigeons in this race.
    if (!known || known->basketed.empty()) {
        m_clockMessage->setText(
            QStringLiteral("L’amateur %1 n’a engagé aucun pigeon dans ce concours.").arg(*number));
        toolkit::selectAllAndFocus(m_clockMember);
        return;
    }
    race::MemberEntries entries = *known;
    // Both readers write into the copy, and each stops with its own message and focus. The
    // distance is not read when a clock box is refused.
    if (!readClockBoxes(*number, &entries) || !readDistanceBox(*number, &entries))
        return;
    // A clock or a distance the ranking would refuse is said here and not kept.
    QStringList refused = refusalsIfWritten(entries, club::LineTarget::Clock, QString());
    // Clock and distance refusals are gathered together and shown in one message.
    refused << refusalsIfWritten(entries, club::LineTarget::Distance, QString());
    if (!refused.isEmpty()) {
        m_clockMessage->setText(
            QStringLiteral("Horloge de l’amateur %1 refusée : %2").arg(*number).arg(refused.join(u' ')));
        toolkit::selectAllAndFocus(m_masterSet);
        return;
    }
    if (!writeRaceMember(entries, m_clockMessage))
        return;
    m_status->setText(QStringLiteral("Horloge et distance de l’amateur %1 enregistrées.").arg(*number));
    for (KeyPressLineEdit *b :
         {m_clockMember, m_masterSet, m_clockSet, m_masterOpen, m_clockOpen, m_distance})
        b->clear();
    m_clockMember->setFocus(Qt::OtherFocusReason);
}

// The four clock boxes into the member's records: all empty for no clock.
// False, with the message and the focus in the box, when one is refused.
bool ClubWindow::readClockBoxes(int number, race::MemberEntries *entries)
{
    const QList<KeyPressLineEdit *> boxes{m_masterSet, m_clockSet, m_masterOpen, m_clockOpen};
    // Boxes holding only spaces count as empty.
    const bool noClock = std::all_of(boxes.cbegin(), boxes.cend(),
                                     [](const KeyPressLineEdit *b) { return b->text().trimmed().isEmpty(); });
    if (noClock) {
        entries->clock.reset();
    } else {
        std::int64_t values[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::optional<std::int64_t> v = readInstantBox(boxes.at(i)->text());
            if (!v) {
                m_clockMessage->setText(
                    QStringLiteral("Horloge : chaque case attend JJ/MM/AAAA HH:MM:SS avec ,t "
                                   "facultatif (ou les quatre vides : pas d’horloge)."));
                toolkit::selectAllAndFocus(boxes.at(i));
                return false;
            }
            values[i] = *v;
        }
        // The values go in box order: master set, clock set, master open, clock open. The filled
        // boxes of the clocks tab show them in that same order.
        entries->clock = race::ClockRecord{number, values[0], values[1], values[2], values[3], 0};
    }
    return true;
}

// The published distance into the member's records: empty for the computed
// one. False, with the message and the focus in the box, when it is refused.
bool ClubWindow::readDistanceBox(int number, race::MemberEntries *entries)
{
    const QString distance = m_distance->text().trimmed();
    if (distance.isEmpty()) {
        entries->distance.reset();
    } else {
        bool ok = false;
        const qlonglong metres = distance.toLongLong(&ok);
        // toLongLong accepts a leading '+', so that is refused here to keep the box to digits.
        // Out-of-range values and text that is not a number are refused by the other tests.
        if (!ok || metres < race::kMinPublishedDistance || metres > race::kMaxPublishedDistance
            || distance.startsWith(u'+')) {
            m_clockMessage->setText(
                QStringLiteral("Distance publiée : un nombre entier de mètres de 1 à 2000000, ou "
                               "vide pour la distance calculée."));
            toolkit::selectAllAndFocus(m_distance);
            return false;
        }
        entries->distance = race::PublishedDistance{number, metres, 0};
    }
    return true;
}

// ---- the sheet -----------------------------------------------------------------------------------

sheets::Sheet ClubWindow::sheet() const
{
    // Without a race the sheet is empty. The printed sheet, unlike the table, carries the club
    // name and today's date.
    if (!m_race)
        return {};
    return sheets::resultSheet(m_entries.entries, m_result, sheetLines(), m_clubName, toolkit::today());
}

toolkit::PaintedTable ClubWindow::paintedTable() const
{
    // The PDF and print paths paint this table, and the CSV path writes sheet() directly.
    return toolkit::paintedTable(sheet());
}

namespace {

// Why there is no sheet to print yet; empty when there is one.
QString noSheetReason(const std::optional<club::Race> &race, const race::RaceResult &result)
{
    // The empty string means a sheet can be output. Otherwise the reason is passed to SheetOutput
    // with the request.
    if (!race)
        return QStringLiteral("aucun concours n’est choisi");
    if (!result.ok)
        return QStringLiteral("le concours a encore des refus à corriger");
    return {};
}

} // namespace

toolkit::SheetOutput ClubWindow::sheetOutput()
{
    // Built fresh for each output, with this window as parent, the shared printer, the names of
    // the result, and the status label for the outcome.
    return {this, m_printer, {QStringLiteral("Le résultat"), QStringLiteral("Résultat")}, m_status};
}

bool ClubWindow::print()
{
    // The reason is given with the table each time, and an empty reason means the sheet is ready
    // to output.
    return sheetOutput().print(paintedTable(), noSheetReason(m_race, m_result));
}

bool ClubWindow::savePdf(const QString &path)
{
    // Same table as printing, written to the given path.
    return sheetOutput().savePdf(path, paintedTable(), noSheetReason(m_race, m_result));
}

bool ClubWindow::saveCsv(const QString &path)
{
    // Only the table goes into the CSV, as CsvHead::TableOnly asks; the reason rule is the same as
    // for print.
    return sheetOutput().saveCsv(path, sheet(), sheets::CsvHead::TableOnly, noSheetReason(m_race, m_result));
}

void ClubWindow::askSavePdf()
{
    // A cancelled dialog gives an empty path and writes nothing.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le résultat en PDF"),
                                                      QStringLiteral("resultat.pdf"),
                                                      QStringLiteral("Documents PDF (*.pdf)"));
    if (!path.isEmpty())
        savePdf(path);
}

void ClubWindow::askSaveCsv()
{
    // A cancelled dialog gives an empty path and writes nothing.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le résultat en CSV"),
                                                      QStringLiteral("resultat.csv"),
                                                      QStringLiteral("Tableaux CSV (*.csv)"));
    if (!path.isEmpty())
        saveCsv(path);
}
