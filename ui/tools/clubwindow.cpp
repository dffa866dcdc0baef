#include "clubwindow.h"

#include "checkedsave.h"
#include "csv.h"
#include "keptloft.h"
#include "racefile.h"
#include "seasonpanel.h"
#include "seasonsheets.h"
#include "releasepoint.h"
#include "stdtext.h"
#include "celltablemodel.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using toolkit::KeyPressLineEdit;

// Refusals and the messages that explain them are written in dark red.
const QColor kRefusalColour(0xA0, 0x00, 0x00);

KeyPressLineEdit *makeBox(QWidget *parent, const char *name, const QString &placeholder = QString())
{
    auto *box = new KeyPressLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setPlaceholderText(placeholder);
    return box;
}

QLabel *makeMessage(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    toolkit::setWindowTextColour(label, kRefusalColour);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(true); // Enter on the focused button presses it
    return button;
}

QTableWidget *makeTable(QWidget *parent, const char *name, const QStringList &header)
{
    auto *table = new QTableWidget(0, int(header.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(header);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // A long refusal widens its column: its heading stays in view on the left.
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return table;
}

void fillTable(QTableWidget *table, const QList<QStringList> &rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    table->resizeColumnsToContents();
}

// A view over a model whose cells are made when shown.
QTableView *makeView(QWidget *parent, const char *name, toolkit::CellTableModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    model->setParent(view);
    model->setWarningColour(kRefusalColour);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

// The cells of `column` that are not empty are pointed out, their text as the reason.
toolkit::CellTableModel::Cell warnNonEmpty(const toolkit::CellTableModel *model, int column)
{
    return [model, column](int row, int c) { return c == column ? model->text(row, c) : QString(); };
}

QString refusalKey(club::LineTarget::Kind kind, int member, const QString &ring)
{
    return QStringLiteral("%1/%2/%3").arg(int(kind)).arg(member).arg(ring);
}

// Enter in a box goes on to the next one; Enter in the last one runs `last`.
void chainBoxes(const QList<KeyPressLineEdit *> &boxes, const std::function<void()> &last)
{
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        KeyPressLineEdit *next = i + 1 < boxes.size() ? boxes.at(i + 1) : nullptr;
        boxes.at(i)->onKeyPress = [next, last](int &key) {
            if (key != toolkit::kKeyEnter)
                return;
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
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6 || t.startsWith(u'0'))
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toInt();
}

const QString kNumberRefused = QStringLiteral(
    "Numéro d’amateur : un nombre entier de 1 à 999999, sans zéro devant.");

QString placeText(const club::Place &p)
{
    return club::latitudeText(p) + QStringLiteral(", ") + club::longitudeText(p);
}

QString tenthsText(std::int64_t t)
{
    return fromStd(race::constatText(t));
}

// A clock instant typed "JJ/MM/AAAA HH:MM:SS[,t]".
std::optional<std::int64_t> readInstantBox(const QString &text)
{
    return race::readInstantTenths(text.toStdString());
}

} // namespace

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

    const QString path = club::databasePathFor(m_distgenPath);
    if (!m_db.open(path, club::Database::Mode::Read)) {
        m_loadError = m_db.error();
        m_status->setText(m_loadError);
        m_tabs->setEnabled(false);
    } else {
        m_status->setText(m_db.exists()
                              ? QStringLiteral("Base du club : %1").arg(QDir::toNativeSeparators(path))
                              : QStringLiteral("La base du club sera créée dans %1 au premier ajout.")
                                    .arg(QDir::toNativeSeparators(path)));
        reloadAll();
    }

    // The release points a race can be created from.
    const PointFileRead points = readPointFile(m_distgenPath);
    for (const ReleasePoint &p : points.points) {
        if (hasCoordinates(p)) {
            m_racePoints.append(p);
            m_racePoint->addItem(p.trimmedName());
        }
    }
    if (!points.ok)
        m_raceMessage->setText(points.error);

    resize(1240, 720);
}

// ---- members ---------------------------------------------------------------------------------

QWidget *ClubWindow::makeMembersPage()
{
    auto *page = new QWidget(this);
    m_memberTable = makeTable(page, "memberTable",
                              {QStringLiteral("Numéro"), QStringLiteral("Nom"), QStringLiteral("Latitude"),
                               QStringLiteral("Longitude")});
    connect(m_memberTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showMemberInBoxes(row); });

    m_memberNumber = makeBox(page, "memberNumber", QStringLiteral("1 à 999999"));
    m_memberName = makeBox(page, "memberName");
    m_memberName->setMaxLength(race::kMaxMemberNameLength);
    m_memberLatitude = makeBox(page, "memberLatitude", QStringLiteral("485000,00"));
    m_memberLongitude = makeBox(page, "memberLongitude", QStringLiteral("022011,00"));
    m_memberSide = new QComboBox(page);
    m_memberSide->setObjectName(QStringLiteral("memberSide"));
    m_memberSide->addItems({QStringLiteral("est"), QStringLiteral("ouest")});
    m_memberMessage = makeMessage(page, "memberMessage");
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

    // The club's name, kept in its database, heads every sheet.
    m_clubNameBox = makeBox(page, "clubName", QStringLiteral("par exemple : Société colombophile de Lille"));
    m_clubNameBox->setMaxLength(club::kMaxClubNameLength);
    chainBoxes({m_clubNameBox}, [this] { saveClubName(); });
    auto *saveName = makeButton(page, "saveClubName", QStringLiteral("Enregistrer le nom du club"));
    connect(saveName, &QPushButton::clicked, this, &ClubWindow::saveClubName);
    auto *clubLine = new QHBoxLayout;
    clubLine->addWidget(new QLabel(QStringLiteral("Nom du club (en tête des feuilles) :"), page));
    clubLine->addWidget(m_clubNameBox, 1);
    clubLine->addWidget(saveName);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(clubLine);
    layout->addWidget(m_memberTable, 1);
    layout->addWidget(box);
    return page;
}

void ClubWindow::reloadMembers()
{
    const std::optional<QList<club::Member>> members = m_db.members();
    if (!members) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_members = *members;
    QList<QStringList> rows;
    for (const club::Member &m : m_members)
        rows << QStringList{QString::number(m.number), m.name, club::latitudeText(m.loft),
                            club::longitudeText(m.loft)};
    const QSignalBlocker block(m_memberTable);
    fillTable(m_memberTable, rows);
}

void ClubWindow::showMemberInBoxes(int row)
{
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
    const club::Member member{*number,
                              m_memberName->text().trimmed(),
                              {*lat.hundredths, *lon.hundredths, m_memberSide->currentIndex() == 1}};
    const bool known = std::any_of(m_members.cbegin(), m_members.cend(),
                                   [&](const club::Member &m) { return m.number == member.number; });
    if (!(known ? m_db.changeMember(member) : m_db.addMember(member))) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_status->setText(known ? QStringLiteral("Amateur %1 modifié.").arg(member.number)
                            : QStringLiteral("Amateur %1 ajouté.").arg(member.number));
    reloadAll();
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(m_memberNumber), static_cast<QLineEdit *>(m_memberName),
          static_cast<QLineEdit *>(m_memberLatitude), static_cast<QLineEdit *>(m_memberLongitude)})
        box->clear();
    m_memberNumber->setFocus(Qt::OtherFocusReason);
}

void ClubWindow::deleteMember()
{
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
    if (const std::optional<QString> name = m_db.clubName()) {
        m_clubName = *name;
        if (!m_clubNameBox->hasFocus())
            m_clubNameBox->setText(m_clubName);
    }
    reloadMembers();
    reloadRaces(selectedRace());
}

void ClubWindow::saveClubName()
{
    m_memberMessage->clear();
    refreshIfChanged();
    if (!m_db.setClubName(m_clubNameBox->text())) {
        m_memberMessage->setText(m_db.error());
        return;
    }
    m_status->setText(
        m_clubNameBox->text().trimmed().isEmpty()
            ? QStringLiteral("Nom du club effacé.")
            : QStringLiteral("Nom du club enregistré : %1.").arg(m_clubNameBox->text().trimmed()));
    m_clubNameBox->clearFocus();
    reloadAll();
}

void ClubWindow::refreshIfChanged()
{
    if (!m_loadError.isEmpty() || m_db.fileStamp() == m_stamp)
        return;
    reloadAll();
}

void ClubWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshIfChanged();
}

// ---- races -------------------------------------------------------------------------------------

QWidget *ClubWindow::makeRacesPage()
{
    auto *page = new QWidget(this);
    m_raceList = new QListWidget(page);
    m_raceList->setObjectName(QStringLiteral("raceList"));
    connect(m_raceList, &QListWidget::currentRowChanged, this, [this] { refreshRace(); });

    auto *import = makeButton(page, "importRace", QStringLiteral("Importer un fichier de concours…"));
    m_deleteRace = makeButton(page, "deleteRace", QStringLiteral("Supprimer le concours"));
    auto *remove = m_deleteRace;
    connect(import, &QPushButton::clicked, this, &ClubWindow::askImport);
    auto *copy = makeButton(page, "saveCopy", QStringLiteral("Enregistrer une copie de la base…"));
    connect(copy, &QPushButton::clicked, this, &ClubWindow::askSaveCopy);
    connect(remove, &QPushButton::clicked, this, &ClubWindow::deleteRace);
    auto *map = makeButton(page, "raceMap", QStringLiteral("Carte du concours…"));
    connect(map, &QPushButton::clicked, this, &ClubWindow::askRaceMap);

    m_raceName = makeBox(page, "raceName");
    m_racePoint = new QComboBox(page);
    m_racePoint->setObjectName(QStringLiteral("racePoint"));
    m_raceDate = makeBox(page, "raceDate", QStringLiteral("JJ/MM/AAAA"));
    m_raceTime = makeBox(page, "raceTime", QStringLiteral("HH:MM:SS"));
    m_raceRule = new QComboBox(page);
    m_raceRule->setObjectName(QStringLiteral("raceRule"));
    m_raceRule->setEditable(true);
    m_raceRule->addItems({QStringLiteral("colombier"), QStringLiteral("paris"), QStringLiteral("aucune"),
                          QStringLiteral("22:00-05:00")});
    m_racePrizeRatio = new QSpinBox(page);
    m_racePrizeRatio->setObjectName(QStringLiteral("racePrizeRatio"));
    m_racePrizeRatio->setRange(race::kMinPrizeDivisor, race::kMaxPrizeDivisor);
    m_racePrizeRatio->setValue(race::kDefaultPrizeDivisor);
    m_raceRounding = new QComboBox(page);
    m_raceRounding->setObjectName(QStringLiteral("raceRounding"));
    for (const race::PrizeRoundingWords &words : race::kPrizeRoundingWords)
        m_raceRounding->addItem(QString::fromUtf8(words.shown));
    m_raceDecimals = new QComboBox(page);
    m_raceDecimals->setObjectName(QStringLiteral("raceDecimals"));
    m_raceDecimals->addItems(
        {QStringLiteral("3 décimales, tronquées"), QStringLiteral("4 décimales, arrondies")});
    m_raceCategory = new QComboBox(page);
    m_raceCategory->setObjectName(QStringLiteral("raceCategory"));
    for (const season::Category c : season::kCategories)
        m_raceCategory->addItem(seasonsheets::categoryText(c));
    connect(m_racePoint, &QComboBox::currentIndexChanged, this, &ClubWindow::proposeCategory);
    m_raceMessage = makeMessage(page, "raceMessage");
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
    form->addRow(QStringLiteral("1 prix pour :"), m_racePrizeRatio);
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

    auto *left = new QWidget(page);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Concours du club :"), left));
    leftLayout->addWidget(m_raceList, 1);
    leftLayout->addWidget(import);
    leftLayout->addWidget(remove);
    leftLayout->addWidget(map);
    leftLayout->addWidget(copy);
    leftLayout->addWidget(newRace);

    auto *splitter = new QSplitter(page);
    splitter->addWidget(left);
    splitter->addWidget(makeRacePanel());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 1000});
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    return page;
}

QWidget *ClubWindow::makeRacePanel()
{
    m_racePanel = new QWidget(this);
    QWidget *panel = m_racePanel;
    m_raceTitle = new QLabel(panel);
    m_raceTitle->setObjectName(QStringLiteral("raceTitle"));
    m_raceTitle->setTextFormat(Qt::PlainText);
    m_raceTitle->setWordWrap(true);
    m_raceRefusal = makeMessage(panel, "raceRefusal");
    auto *tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("raceTabs"));

    // Basketed pigeons and arrivals.
    auto *pigeons = new QWidget(tabs);
    m_basketMember = makeBox(pigeons, "basketMember", QStringLiteral("numéro"));
    m_basketRing = makeBox(pigeons, "basketRing", QStringLiteral("bague"));
    m_arrivalRing = makeBox(pigeons, "arrivalRing", QStringLiteral("bague"));
    m_arrivalTime = makeBox(pigeons, "arrivalTime", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t ou HH:MM:SS,t"));
    m_pigeonMessage = makeMessage(pigeons, "pigeonMessage");
    chainBoxes({m_basketMember, m_basketRing}, [this] { basketPigeon(); });
    chainBoxes({m_arrivalRing, m_arrivalTime}, [this] { recordArrival(); });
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
    tabs->addTab(pigeons, QStringLiteral("Engagés et constats"));

    // Clock records and published distances.
    auto *clocks = new QWidget(tabs);
    m_clockMember = makeBox(clocks, "clockMember", QStringLiteral("numéro"));
    m_masterSet = makeBox(clocks, "masterSet", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_clockSet = makeBox(clocks, "clockSet", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_masterOpen = makeBox(clocks, "masterOpen", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_clockOpen = makeBox(clocks, "clockOpen", QStringLiteral("JJ/MM/AAAA HH:MM:SS,t"));
    m_distance = makeBox(clocks, "publishedDistance", QStringLiteral("mètres, vide : calculée"));
    m_clockMessage = makeMessage(clocks, "clockMessage");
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
                if (!m_race || row < 0 || row >= m_race->members.size())
                    return;
                const club::RaceMember &m = m_race->members.at(row);
                m_clockMember->setText(QString::number(m.number));
                m_distance->setText(m.distance ? QString::number(*m.distance) : QString());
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
    tabs->addTab(clocks, QStringLiteral("Horloges et distances"));

    // The result.
    auto *result = new QWidget(tabs);
    m_sheetChoice = new QComboBox(result);
    m_sheetChoice->setObjectName(QStringLiteral("sheetChoice"));
    m_sheetChoice->addItems({QStringLiteral("Pigeons primés"), QStringLiteral("Tous les pigeons classés"),
                             QStringLiteral("Premiers désignés primés"),
                             QStringLiteral("Tous les premiers désignés")});
    connect(m_sheetChoice, &QComboBox::currentIndexChanged, this, [this] { fillResult(); });
    m_resultMessage = new QLabel(result);
    m_resultMessage->setObjectName(QStringLiteral("resultMessage"));
    m_resultMessage->setTextFormat(Qt::PlainText);
    m_resultMessage->setWordWrap(true);
    m_resultModel = new toolkit::CellTableModel(club::sheetHeader());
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
    m_unrankedModel = new toolkit::CellTableModel(club::unrankedHeader());
    m_unrankedTable = makeView(result, "unrankedTable", m_unrankedModel);
    resultLayout->addWidget(m_unrankedTitle);
    resultLayout->addWidget(m_unrankedTable, 1);
    tabs->addTab(result, QStringLiteral("Résultat"));

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_raceTitle);
    layout->addWidget(m_raceRefusal);
    layout->addWidget(tabs, 1);
    panel->setEnabled(false);
    return panel;
}

void ClubWindow::reloadRaces(const QString &keep)
{
    const std::optional<QList<club::RaceSummary>> races = m_db.races();
    if (!races) {
        m_raceMessage->setText(m_db.error());
        return;
    }
    {
        const QSignalBlocker block(m_raceList);
        m_raceList->clear();
        for (const club::RaceSummary &r : *races)
            m_raceList->addItem(r.header.name);
    }
    const QList<QListWidgetItem *> found = m_raceList->findItems(keep, Qt::MatchExactly);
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
        m_raceList->setCurrentRow(0);
    }
    refreshRace();
}

QString ClubWindow::selectedRace() const
{
    const QListWidgetItem *item = m_raceList->currentItem();
    return item ? item->text() : QString();
}

bool ClubWindow::selectRace(const QString &name)
{
    const QList<QListWidgetItem *> found = m_raceList->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_raceList->setCurrentItem(found.constFirst());
    refreshRace();
    return true;
}

std::optional<club::RaceHeader> ClubWindow::typedRaceHeader()
{
    const QString name = m_raceName->text().trimmed();
    if (name.isEmpty()) {
        m_raceMessage->setText(QStringLiteral("Le concours doit avoir un nom."));
        toolkit::selectAllAndFocus(m_raceName);
        return std::nullopt;
    }
    const int point = m_racePoint->currentIndex();
    if (point < 0 || point >= m_racePoints.size()) {
        m_raceMessage->setText(
            QStringLiteral("Choisissez le lieu de lâcher dans la liste (le fichier des lieux n’en "
                           "a aucun avec des coordonnées)."));
        return std::nullopt;
    }
    const std::optional<CivilDate> date = velocity::readDate(m_raceDate->text().toStdString());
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
    const ReleasePoint &p = m_racePoints.at(point);
    club::RaceHeader header;
    header.name = name;
    header.pointName = p.trimmedName();
    header.point = club::placeOf(p.lat, p.est, p.ouest);
    header.release = velocity::instantOf(*date, *clock) * race::kTenthsPerSecond;
    header.nightRule = fromStd(velocity::nightRuleText(rule.rule));
    header.prizeDivisor = m_racePrizeRatio->value();
    header.rounding = race::roundingOf(m_raceRounding->currentIndex() == 1);
    header.decimals = m_raceDecimals->currentIndex() == 1 ? 4 : 3;
    if (m_raceCategory->currentIndex() >= 0)
        header.category = season::kCategories[m_raceCategory->currentIndex()];
    return header;
}

void ClubWindow::createRace()
{
    m_raceMessage->clear();
    refreshIfChanged();
    const std::optional<club::RaceHeader> header = typedRaceHeader();
    if (!header)
        return;
    if (!m_db.createRace(*header)) {
        m_raceMessage->setText(m_db.error());
        return;
    }
    m_status->setText(QStringLiteral("Concours « %1 » créé.").arg(header->name));
    m_raceName->clear();
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(header->name);
    toolkit::selectAllAndFocus(m_basketMember);
}

void ClubWindow::proposeCategory()
{
    const int point = m_racePoint->currentIndex();
    if (point < 0 || point >= m_racePoints.size())
        return;
    const ReleasePoint &p = m_racePoints.at(point);
    club::RaceHeader header;
    header.point = club::placeOf(p.lat, p.est, p.ouest);
    if (const std::optional<season::Category> proposed = club::proposedCategory(header, m_members))
        m_raceCategory->setCurrentIndex(int(*proposed));
}

void ClubWindow::loadRaceSettings()
{
    m_raceMessage->clear();
    refreshIfChanged();
    if (!m_race) {
        m_raceMessage->setText(QStringLiteral("Choisissez d’abord le concours à modifier dans la liste."));
        return;
    }
    const club::RaceHeader &h = m_race->header;
    m_raceName->setText(h.name);
    // The race's own release point, as the race keeps it, even when the
    // release-point file no longer has it or has moved it.
    const Loft kept = club::loftOf(h.point);
    const ReleasePoint own = ReleasePoint::fromValues(h.pointName.trimmed(), kept.lat, kept.est, kept.ouest);
    int at = -1;
    for (int i = 0; i < m_racePoints.size(); ++i) {
        if (m_racePoints.at(i).trimmedName() == own.trimmedName() && m_racePoints.at(i).lat == own.lat
            && m_racePoints.at(i).est == own.est && m_racePoints.at(i).ouest == own.ouest)
            at = i;
    }
    if (at < 0) {
        m_racePoints.prepend(own);
        m_racePoint->insertItem(0, QStringLiteral("%1 (lieu du concours)").arg(own.trimmedName()));
        at = 0;
    }
    m_racePoint->setCurrentIndex(at);
    const QString release = fromStd(velocity::instantText(h.release / race::kTenthsPerSecond));
    m_raceDate->setText(release.section(u' ', 0, 0));
    m_raceTime->setText(release.section(u' ', 1, 1));
    m_raceRule->setCurrentText(h.nightRule);
    m_racePrizeRatio->setValue(h.prizeDivisor);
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
    const std::optional<club::RaceHeader> header = typedRaceHeader();
    if (!header)
        return;
    const QString before = m_race->header.name;
    if (!m_db.changeRace(m_race->id, before, *header)) {
        const QString why = m_db.error();
        reloadAll();
        m_raceMessage->setText(why);
        return;
    }
    m_status->setText(
        before == header->name
            ? QStringLiteral("Concours « %1 » modifié.").arg(before)
            : QStringLiteral("Concours « %1 » modifié, renommé « %2 ».").arg(before, header->name));
    m_raceName->clear();
    m_stamp = m_db.fileStamp();
    reloadRaces(header->name);
}

// A race goes with all its entries: the first click asks for a second one,
// which must come before another race is chosen.
void ClubWindow::deleteRace()
{
    if (!m_race)
        return;
    const QString name = m_race->header.name;
    if (m_deleteArmedFor != name) {
        m_deleteArmedFor = name;
        m_deleteRace->setText(QStringLiteral("Confirmer la suppression de « %1 »").arg(name));
        m_raceMessage->setText(
            QStringLiteral("Le concours « %1 » et tout ce qui y est saisi seront supprimés : "
                           "cliquez encore pour confirmer.")
                .arg(name));
        return;
    }
    disarmDelete();
    if (!m_db.deleteRace(m_race->id, name)) {
        const QString why = m_db.error();
        reloadAll();
        m_raceMessage->setText(why);
        return;
    }
    m_raceMessage->clear();
    m_status->setText(QStringLiteral("Concours « %1 » supprimé.").arg(name));
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(QString());
}

void ClubWindow::disarmDelete()
{
    m_deleteArmedFor.clear();
    m_deleteRace->setText(QStringLiteral("Supprimer le concours"));
}

bool ClubWindow::importRaceFile(const QString &path)
{
    m_raceMessage->clear();
    refreshIfChanged();
    const racefile::RaceFileReading reading = racefile::readRaceFilePath(path);
    // A race is imported only as the ranking would take it.
    const std::vector<race::Refusal> refusals = reading.ok ? race::computeResult(reading.entries).refusals
                                                           : reading.refusals;
    if (!refusals.empty()) {
        QStringList lines{
            QStringLiteral("Le fichier de concours %1 est refusé :").arg(QDir::toNativeSeparators(path))};
        for (const race::Refusal &r : refusals)
            lines << fromStd(race::refusalText(r));
        m_raceMessage->setText(lines.join(u'\n'));
        return false;
    }
    const club::Race race = club::raceOf(reading.entries);
    if (!m_db.importRace(race)) {
        m_raceMessage->setText(m_db.error());
        return false;
    }
    m_status->setText(QStringLiteral("Concours « %1 » importé.").arg(race.header.name));
    m_stamp = m_db.fileStamp();
    reloadMembers();
    reloadRaces(race.header.name);
    return true;
}

void ClubWindow::askRaceMap()
{
    refreshIfChanged();
    if (!m_race) {
        m_raceMessage->setText(QStringLiteral("Choisissez d’abord le concours dont vous voulez la carte."));
        return;
    }
    emit raceMapRequested(*m_race);
}

void ClubWindow::askImport()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importer un fichier de concours"), QString(),
        QStringLiteral("Fichiers de concours (*.csv);;Tous les fichiers (*)"));
    if (!path.isEmpty())
        importRaceFile(path);
}

bool ClubWindow::saveCopy(const QString &path)
{
    QString notice;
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
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer une copie de la base du club"),
        QStringLiteral("club-copie-%1.sqlite").arg(toolkit::today().toString(QStringLiteral("yyyy-MM-dd"))),
        QStringLiteral("Bases du club (*.sqlite)"));
    if (!path.isEmpty())
        saveCopy(path);
}

// ---- the chosen race ----------------------------------------------------------------------------

const club::RaceMember *ClubWindow::raceMember(int number) const
{
    if (!m_race)
        return nullptr;
    for (const club::RaceMember &m : m_race->members) {
        if (m.number == number)
            return &m;
    }
    return nullptr;
}

QStringList ClubWindow::refusalsFor(club::LineTarget::Kind kind, int member, const QString &ring) const
{
    return m_lineRefusals.value(refusalKey(kind, member, ring));
}

void ClubWindow::refreshRace()
{
    const QString name = selectedRace();
    if (!m_deleteArmedFor.isEmpty() && m_deleteArmedFor != name)
        disarmDelete();
    if (name != m_shownRace) {
        // A message about one race goes when another is chosen.
        m_shownRace = name;
        for (QLabel *message : {m_pigeonMessage, m_clockMessage})
            message->clear();
        if (!name.isEmpty())
            m_raceMessage->clear();
    }
    // The views show the race's values: they let go of them first.
    for (toolkit::CellTableModel *model : {m_pigeonModel, m_raceMemberModel, m_resultModel, m_unrankedModel})
        model->clear();
    m_race.reset();
    m_entries = {};
    m_result = {};
    m_lineRefusals.clear();
    if (!name.isEmpty()) {
        m_race = m_db.race(name);
        if (!m_race && !m_db.error().isEmpty())
            m_raceMessage->setText(m_db.error());
    }
    m_racePanel->setEnabled(m_race.has_value());
    if (!m_race) {
        m_raceTitle->setText(QStringLiteral("Choisissez un concours, ou créez-en un."));
        m_raceRefusal->clear();
        m_resultMessage->clear();
        m_unrankedTitle->clear();
        return;
    }
    m_entries = club::entriesOf(*m_race);
    m_result = race::computeResult(m_entries.entries);
    if (!m_result.ok) {
        for (const race::Refusal &r : m_result.refusals) {
            if (r.line <= 0 || std::size_t(r.line) >= m_entries.lines.size())
                continue;
            const club::LineTarget &t = m_entries.lines.at(std::size_t(r.line));
            m_lineRefusals[refusalKey(t.kind, t.member, t.ring)] << fromStd(r.message);
        }
    }

    const club::RaceHeader &h = m_race->header;
    m_raceTitle->setText(
        QStringLiteral("%1 : lâcher à %2 (%3) le %4 ; neutralisation %5 ; 1 prix pour %6, arrondi %7 ; "
                       "vitesses à %8 décimales")
            .arg(h.name, h.pointName.trimmed(), placeText(h.point),
                 fromStd(velocity::instantText(h.release / race::kTenthsPerSecond)), h.nightRule)
            .arg(h.prizeDivisor)
            .arg(fromStd(race::roundingShownText(h.rounding)))
            .arg(h.decimals)
        + (h.category ? QStringLiteral(" ; catégorie %1").arg(seasonsheets::categoryText(h.category))
                      : QString()));
    QStringList general;
    if (!m_result.ok) {
        for (const race::Refusal &r : m_result.refusals) {
            if (r.line <= 0 || std::size_t(r.line) >= m_entries.lines.size()
                || m_entries.lines.at(std::size_t(r.line)).kind == club::LineTarget::Settings)
                general << fromStd(r.message);
        }
    }
    m_raceRefusal->setText(general.join(u'\n'));
    fillPigeons();
    fillRaceMembers();
    fillResult();
}

void ClubWindow::fillPigeons()
{
    m_pigeonRows.clear();
    for (int mi = 0; mi < m_race->members.size(); ++mi) {
        for (int pi = 0; pi < m_race->members.at(mi).pigeons.size(); ++pi)
            m_pigeonRows.emplace_back(mi, pi);
    }
    m_pigeonModel->setRows(
        int(m_pigeonRows.size()),
        [this](int row, int column) {
            const auto [mi, pi] = m_pigeonRows.at(std::size_t(row));
            const club::RaceMember &m = m_race->members.at(mi);
            const club::Pigeon &p = m.pigeons.at(pi);
            switch (column) {
            case 0:
                return QString::number(m.number);
            case 1:
                return m.name;
            case 2:
                return p.ring;
            case 3:
                return QString::number(p.designation);
            case 4:
                return p.arrival ? tenthsText(*p.arrival) : QString();
            default:
                return (refusalsFor(club::LineTarget::Pigeon, m.number, p.ring)
                        + refusalsFor(club::LineTarget::Arrival, m.number, p.ring))
                    .join(QStringLiteral(" "));
            }
        },
        warnNonEmpty(m_pigeonModel, 5));
    m_pigeonTable->resizeColumnsToContents();
}

void ClubWindow::fillRaceMembers()
{
    m_distances = club::memberDistances(*m_race);
    m_raceMemberModel->setRows(
        int(m_race->members.size()),
        [this](int row, int column) {
            const club::RaceMember &m = m_race->members.at(row);
            const race::MemberDistance &d = m_distances.at(std::size_t(row));
            switch (column) {
            case 0:
                return QString::number(m.number);
            case 1:
                return m.name;
            case 2:
                return placeText(m.loft);
            case 3:
                return QString::number(m.pigeons.size());
            case 4:
                return m.distance ? QString::number(*m.distance) : QString();
            case 5: {
                QString computed = d.computed ? QString::number(*d.computed) : QString();
                if (d.suspect) {
                    // A published distance far from the computed one is pointed out.
                    const std::int64_t gap = race::distanceGapTenthsOfPercent(d);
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
                return (refusalsFor(club::LineTarget::Member, m.number, QString())
                        + refusalsFor(club::LineTarget::Clock, m.number, QString())
                        + refusalsFor(club::LineTarget::Distance, m.number, QString()))
                    .join(QStringLiteral(" "));
            }
        },
        [this](int row, int column) {
            if (column == 8)
                return m_raceMemberModel->text(row, column);
            const race::MemberDistance &d = m_distances.at(std::size_t(row));
            return column == 5 && d.suspect ? fromStd(race::distanceWarningText(d)) : QString();
        });
    m_raceMemberTable->resizeColumnsToContents();
}

club::SheetLines ClubWindow::sheetLines() const
{
    const int choice = m_sheetChoice->currentIndex();
    return {choice == 1 || choice == 3, choice >= 2};
}

void ClubWindow::fillResult()
{
    m_resultModel->clear();
    m_unrankedModel->clear();
    m_unranked = m_race ? club::unrankedRows(*m_race, m_result) : QList<QStringList>();
    m_unrankedTitle->setText(
        QStringLiteral("Non classés : %1 pigeon(s) engagé(s) sans constat").arg(m_unranked.size()));
    m_unrankedModel->setRows(int(m_unranked.size()),
                             [this](int row, int column) { return m_unranked.at(row).value(column); });
    m_unrankedTable->resizeColumnsToContents();
    if (!m_race)
        return;
    int pigeons = 0;
    for (const club::RaceMember &m : m_race->members)
        pigeons += int(m.pigeons.size());
    if (pigeons == 0) {
        m_resultMessage->setText(QStringLiteral("Aucun pigeon engagé."));
        return;
    }
    // Refusals are written in red, like every refusal of the window.
    toolkit::setWindowTextColour(m_resultMessage,
                                 m_result.ok ? palette().color(QPalette::WindowText) : kRefusalColour);
    if (!m_result.ok) {
        m_resultMessage->setText(
            QStringLiteral("Pas de classement tant que %1 refus reste(nt) : chacun est montré à "
                           "côté de la ligne qu’il concerne.")
                .arg(m_result.refusals.size()));
        return;
    }
    const club::SheetLines lines = sheetLines();
    const race::Ranking &ranking = lines.firstDesignated ? m_result.firsts : m_result.all;
    m_resultMessage->setText(QStringLiteral("%1 pigeon(s) classé(s) sur %2 engagé(s), %3 prix.")
                                 .arg(ranking.lines.size())
                                 .arg(ranking.entrants)
                                 .arg(ranking.prizes));
    m_resultModel->setRows(club::sheetRowCount(m_result, lines), [this, lines](int row, int column) {
        const race::Ranking &shown = lines.firstDesignated ? m_result.firsts : m_result.all;
        return club::sheetCell(shown.lines.at(std::size_t(row)), column, m_result.decimals);
    });
    m_resultTable->resizeColumnsToContents();
}

bool ClubWindow::writeRaceMember(const club::RaceMember &entries, QLabel *message)
{
    if (!m_db.setRaceMember(m_race->id, m_race->header.name, entries)) {
        const QString why = m_db.error();
        reloadAll();
        message->setText(why);
        return false;
    }
    m_stamp = m_db.fileStamp();
    refreshRace();
    return true;
}

QStringList ClubWindow::refusalsIfWritten(const club::RaceMember &entries, club::LineTarget::Kind kind,
                                          const QString &ring) const
{
    club::Race prospective = *m_race;
    for (club::RaceMember &m : prospective.members) {
        if (m.number == entries.number)
            m = entries;
    }
    const club::RaceEntriesOf of = club::entriesOf(prospective);
    const race::RaceResult result = race::computeResult(of.entries);
    QStringList texts;
    for (const race::Refusal &r : result.refusals) {
        if (r.line <= 0 || std::size_t(r.line) >= of.lines.size())
            continue;
        const club::LineTarget &t = of.lines.at(std::size_t(r.line));
        if (t.kind == kind && t.member == entries.number && (ring.isEmpty() || t.ring == ring))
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
    club::RaceMember entries;
    if (const club::RaceMember *known = raceMember(*number)) {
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
        entries.number = *number;
    }
    entries.pigeons.append({ring, int(entries.pigeons.size()) + 1, std::nullopt});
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
    const QString ring = m_arrivalRing->text().trimmed();
    const club::RaceMember *owner = nullptr;
    qsizetype index = -1;
    for (const club::RaceMember &m : m_race->members) {
        for (qsizetype i = 0; i < m.pigeons.size(); ++i) {
            if (m.pigeons.at(i).ring == ring) {
                owner = &m;
                index = i;
            }
        }
    }
    if (!owner) {
        m_pigeonMessage->setText(
            QStringLiteral("La bague « %1 » n’est pas engagée dans ce concours.").arg(ring));
        toolkit::selectAllAndFocus(m_arrivalRing);
        return;
    }
    club::RaceMember entries = *owner;
    const QString typed = m_arrivalTime->text().trimmed();
    if (typed.isEmpty()) {
        entries.pigeons[index].arrival.reset(); // an empty reading takes the arrival back
    } else {
        std::optional<std::int64_t> reading = readInstantBox(typed);
        if (!reading) {
            // A reading of the clock alone is on the day of the release.
            if (const std::optional<race::Tenths> clock = race::readClockTenths(typed.toStdString())) {
                const std::int64_t day = velocity::instantOf(
                    velocity::dateOf(m_race->header.release / race::kTenthsPerSecond), 0);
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
        entries.pigeons[index].arrival = *reading;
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
    const int number = m_pigeonModel->text(row, 0).toInt();
    const QString ring = m_pigeonModel->text(row, 2);
    refreshIfChanged();
    const club::RaceMember *owner = raceMember(number);
    if (!owner
        || std::none_of(owner->pigeons.cbegin(), owner->pigeons.cend(),
                        [&ring](const club::Pigeon &p) { return p.ring == ring; })) {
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
                               .arg(owner->name, m_race->header.name)))
        return;
    // The race may have changed while the question was open.
    refreshIfChanged();
    owner = raceMember(number);
    if (!owner)
        return;
    club::RaceMember entries = *owner;
    entries.pigeons.removeIf([&ring](const club::Pigeon &p) { return p.ring == ring; });
    // The member's other pigeons keep their order and are designated 1..n again.
    for (qsizetype i = 0; i < entries.pigeons.size(); ++i)
        entries.pigeons[i].designation = int(i) + 1;
    if (writeRaceMember(entries, m_pigeonMessage))
        m_status->setText(QStringLiteral("Bague %1 retirée du concours.").arg(ring));
}

void ClubWindow::saveClock()
{
    m_clockMessage->clear();
    refreshIfChanged();
    if (!m_race)
        return;
    const std::optional<int> number = readMemberNumber(m_clockMember->text());
    if (!number) {
        m_clockMessage->setText(kNumberRefused);
        toolkit::selectAllAndFocus(m_clockMember);
        return;
    }
    const club::RaceMember *known = raceMember(*number);
    if (!known || known->pigeons.isEmpty()) {
        m_clockMessage->setText(
            QStringLiteral("L’amateur %1 n’a engagé aucun pigeon dans ce concours.").arg(*number));
        toolkit::selectAllAndFocus(m_clockMember);
        return;
    }
    club::RaceMember entries = *known;
    const QList<KeyPressLineEdit *> boxes{m_masterSet, m_clockSet, m_masterOpen, m_clockOpen};
    const bool noClock = std::all_of(boxes.cbegin(), boxes.cend(),
                                     [](const KeyPressLineEdit *b) { return b->text().trimmed().isEmpty(); });
    if (noClock) {
        entries.clock.reset();
    } else {
        std::int64_t values[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::optional<std::int64_t> v = readInstantBox(boxes.at(i)->text());
            if (!v) {
                m_clockMessage->setText(
                    QStringLiteral("Horloge : chaque case attend JJ/MM/AAAA HH:MM:SS avec ,t "
                                   "facultatif (ou les quatre vides : pas d’horloge)."));
                toolkit::selectAllAndFocus(boxes.at(i));
                return;
            }
            values[i] = *v;
        }
        entries.clock = club::ClockRecord{values[0], values[1], values[2], values[3]};
    }
    const QString distance = m_distance->text().trimmed();
    if (distance.isEmpty()) {
        entries.distance.reset();
    } else {
        bool ok = false;
        const qlonglong metres = distance.toLongLong(&ok);
        if (!ok || metres < race::kMinPublishedDistance || metres > race::kMaxPublishedDistance
            || distance.startsWith(u'+')) {
            m_clockMessage->setText(
                QStringLiteral("Distance publiée : un nombre entier de mètres de 1 à 2000000, ou "
                               "vide pour la distance calculée."));
            toolkit::selectAllAndFocus(m_distance);
            return;
        }
        entries.distance = metres;
    }
    // A clock or a distance the ranking would refuse is said here and not kept.
    QStringList refused = refusalsIfWritten(entries, club::LineTarget::Clock, QString());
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

// ---- the sheet -----------------------------------------------------------------------------------

toolkit::PaintedTable ClubWindow::paintedTable() const
{
    toolkit::PaintedTable table;
    if (!m_race)
        return table;
    const club::SheetLines lines = sheetLines();
    table.title = QStringLiteral("Résultat du concours « %1 »").arg(m_race->header.name);
    if (!m_clubName.isEmpty())
        table.title = m_clubName + QStringLiteral(" — ") + table.title;
    table.notes = club::sheetNotes(*m_race, m_result, lines);
    const race::Ranking &shown = lines.firstDesignated ? m_result.firsts : m_result.all;
    table.notes << QStringLiteral("%1 pigeon(s) classé(s) ; imprimé le %2")
                       .arg(m_result.ok ? shown.lines.size() : 0)
                       .arg(toolkit::today().toString(QStringLiteral("dd/MM/yyyy")));
    table.header = club::sheetHeader();
    if (m_result.ok)
        table.rows = club::sheetRows(m_result, lines);
    // Place, number, name, ring, designation, then figures.
    table.alignments = {Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,  Qt::AlignLeft,
                        Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,  Qt::AlignRight,
                        Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft};
    return table;
}

namespace {

// Why there is no sheet to print yet; empty when there is one.
QString noSheetReason(const std::optional<club::Race> &race, const race::RaceResult &result)
{
    if (!race)
        return QStringLiteral("aucun concours n’est choisi");
    if (!result.ok)
        return QStringLiteral("le concours a encore des refus à corriger");
    return {};
}

} // namespace

bool ClubWindow::print()
{
    QString why = noSheetReason(m_race, m_result);
    if (why.isEmpty())
        why = m_printer ? toolkit::printTable(*m_printer, paintedTable())
                        : QStringLiteral("aucune imprimante n’est installée");
    if (!why.isEmpty()) {
        toolkit::showMessage(this, QStringLiteral("Le résultat n’a pas pu être imprimé : ") + why + u'.',
                             QMessageBox::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Résultat envoyé à l’imprimante."));
    return true;
}

bool ClubWindow::save(const QString &path, const QByteArray &content, const QString &error)
{
    if (content.isEmpty()) {
        toolkit::showMessage(this, QStringLiteral("Le résultat n’a pas pu être enregistré : ") + error + u'.',
                             QMessageBox::Warning);
        return false;
    }
    const SaveResult result = checkedSave(path, content);
    if (!result.ok) {
        toolkit::showMessage(this, QStringLiteral("Le résultat n’a pas pu être enregistré : ") + result.error,
                             QMessageBox::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Résultat enregistré dans « %1 ».").arg(QDir::toNativeSeparators(path)));
    if (!result.notice.isEmpty())
        toolkit::showMessage(this, result.notice, QMessageBox::Information);
    return true;
}

bool ClubWindow::savePdf(const QString &path)
{
    QString error = noSheetReason(m_race, m_result);
    QByteArray pdf;
    if (error.isEmpty())
        pdf = toolkit::tablePdf(paintedTable(), &error);
    return save(path, pdf, error);
}

bool ClubWindow::saveCsv(const QString &path)
{
    const QString error = noSheetReason(m_race, m_result);
    QByteArray content;
    if (error.isEmpty())
        content = csv::document(club::sheetHeader(), club::sheetRows(m_result, sheetLines()), true);
    return save(path, content, error);
}

void ClubWindow::askSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le résultat en PDF"),
                                                      QStringLiteral("resultat.pdf"),
                                                      QStringLiteral("Documents PDF (*.pdf)"));
    if (!path.isEmpty())
        savePdf(path);
}

void ClubWindow::askSaveCsv()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le résultat en CSV"),
                                                      QStringLiteral("resultat.csv"),
                                                      QStringLiteral("Tableaux CSV (*.csv)"));
    if (!path.isEmpty())
        saveCsv(path);
}
