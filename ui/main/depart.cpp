#include "depart.h"

#include "editorrecords.h"
#include "keptloft.h"
#include "lieux.h"
#include "pointlistmodel.h"
#include "racetimes.h"
#include "spinmath.h"
#include "toolkit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <algorithm>

using toolkit::AutoSizeLabel;
using toolkit::OneLineList;
using toolkit::SpinnerSet;
using toolkit::twipsRect;

namespace {

const QString kTitle = QStringLiteral(
                           "Gestion des lieux de lâcher et des heures de coucher et lever du soleil")
    + QString(9, u' ') + QStringLiteral("Pelvaro - 01 99 00 12 34");

const QString kHelp = QStringLiteral(
    "Pour changer de lieu de lâcher utilisez les curseurs en bout de ligne.\n"
    "Méthode plus rapide, taper au clavier la première lettre du lieu souhaité.");

const QString kListTip = QStringLiteral("Pour accéder plus rapidement à un lieu de lâcher, "
                                        "tapez sa première lèttre sur le clavier.");

// The heading over the list columns: once broken after "Longitudes", its
// second line puts "est" and "ouest" at the ends of the list's longitude columns.
const QString kHeading = QString(43, u' ') + QStringLiteral("Longitudes") + QString(4, u' ')
    + QStringLiteral("LIEUX") + QString(23, u' ') + QStringLiteral("Latitude") + QString(6, u' ')
    + QStringLiteral("est") + QString(5, u' ') + QStringLiteral("ouest");

// Frame size in twips.
constexpr double kFrameWidth = 8175;
constexpr double kFrameHeight = 4335;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

} // namespace

Depart::Depart(const QString &distgenPath, QWidget *parent)
    : QMainWindow(parent)
    , m_chemin(distgenPath)
{
    setWindowTitle(kTitle);
    setFont(toolkit::sansFont(8.25));

    buildMenus();
    buildControls();

    // Maximised at start. Where no window manager maximises it, it still
    // covers the screen's available area.
    const QRect client = twipsRect(0, 0, 11145, 6405);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    setGeometry(toolkit::availableScreenGeometry());
    setWindowState(Qt::WindowMaximized);
}

void Depart::buildMenus()
{
    const auto named = [](QAction *action, const char *name) {
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction *gps = named(menuBar()->addAction(QStringLiteral("Fichier des LIEUX")), "GPS");

    QMenu *outils = menuBar()->addMenu(QStringLiteral("Outils"));
    outils->setObjectName(QStringLiteral("Outils"));
    outils->menuAction()->setObjectName(QStringLiteral("OutilsMenu"));
    QAction *enter = named(outils->addAction(QStringLiteral("Saisir les coordonnées du colombier…")),
                           "saisirColombier");
    QAction *keep = named(outils->addAction(QStringLiteral("Mémoriser ce colombier")), "memoriserColombier");
    m_forget = named(outils->addAction(QStringLiteral("Oublier le colombier mémorisé")), "oublierColombier");
    outils->addSeparator();
    QAction *velocity = named(outils->addAction(QStringLiteral("Calcul de vitesse…")), "calculVitesse");
    QAction *forecast = named(outils->addAction(QStringLiteral("Prévisions d’arrivée…")), "previsions");
    outils->addSeparator();
    QAction *sheet = named(outils->addAction(QStringLiteral("Carnet des distances…")), "carnetDistances");
    QAction *calendar = named(outils->addAction(QStringLiteral("Calendrier des heures…")),
                              "calendrierHeures");
    QAction *map = named(outils->addAction(QStringLiteral("Carte des lieux…")), "carteLieux");
    outils->addSeparator();
    QAction *club = named(outils->addAction(QStringLiteral("Concours…")), "concours");

    QAction *quitte = named(menuBar()->addAction(QStringLiteral("Quitter")), "quitte");
    QAction *vers = named(menuBar()->addAction(QStringLiteral("?")), "vers");

    connect(gps, &QAction::triggered, this, &Depart::editorRequested);
    connect(enter, &QAction::triggered, this, &Depart::loftEntryRequested);
    connect(keep, &QAction::triggered, this, &Depart::keepLoft);
    connect(m_forget, &QAction::triggered, this, &Depart::forgetLoft);
    connect(velocity, &QAction::triggered, this, &Depart::velocityRequested);
    connect(forecast, &QAction::triggered, this, &Depart::forecastRequested);
    connect(sheet, &QAction::triggered, this, &Depart::distanceSheetRequested);
    connect(calendar, &QAction::triggered, this, &Depart::calendarRequested);
    connect(club, &QAction::triggered, this, &Depart::clubRequested);
    connect(map, &QAction::triggered, this, &Depart::mapRequested);
    connect(quitte, &QAction::triggered, this, &Depart::quitRequested);
    connect(vers, &QAction::triggered, this, &Depart::aboutRequested);
    updateForgetAction();
}

void Depart::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    m_frame1 = new QGroupBox(QStringLiteral("Aide"), central);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twipsRect(180, 810, kFrameWidth, kFrameHeight));
    m_frame1->installEventFilter(this);

    // In this order, which is the order the controls stack and take the focus.
    buildList(m_frame1);
    buildLoftLabels(m_frame1);
    buildResultLabels(m_frame1);
    buildSpinners(m_frame1);
}

// The list and the heading over its columns.
void Depart::buildList(QWidget *f)
{
    const QFont mono = toolkit::monoFont(9.75, true);

    m_points = new PointListModel(this);
    m_list1 = new OneLineList(f);
    m_list1->setModel(m_points);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setFont(mono);
    m_list1->setToolTip(kListTip);
    m_list1->setGeometry(twipsRect(240, 1200, 7455, 300));
    connect(m_list1, &OneLineList::firstVisibleChanged, this, [this](int) { onListScrolled(); });

    m_heading = new QLabel(f);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setFont(mono);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    m_heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_heading->setText(kHeading);
    m_heading->setGeometry(twipsRect(240, 720, 6735, 495));
    // The list draws its text a few pixels in from its edge; the heading follows.
    m_heading->setIndent(m_list1->frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
}

void Depart::buildLoftLabels(QWidget *f)
{
    toolkit::makeLabel<AutoSizeLabel>(f, "Label2", QStringLiteral("Latitude"),
                                      twipsRect(600, 1680, 570, 195));
    toolkit::makeLabel<AutoSizeLabel>(f, "Label3", QStringLiteral("Longitude EST"),
                                      twipsRect(600, 2520, 1065, 195));
    toolkit::makeLabel<AutoSizeLabel>(f, "Label4", QStringLiteral("Longitude OUEST"),
                                      twipsRect(600, 3360, 1305, 195));

    const QFont loftFont = toolkit::sansFont(9.75, true);
    m_loftLatitude = toolkit::makeLabel(f, "Label13", QString(), twipsRect(2160, 1680, 1215, 255));
    m_loftEast = toolkit::makeLabel(f, "Label14", QString(), twipsRect(2175, 2520, 1215, 255));
    m_loftWest = toolkit::makeLabel(f, "Label15", QString(), twipsRect(2160, 3360, 1215, 255));
    for (QLabel *l : {m_loftLatitude, m_loftEast, m_loftWest}) {
        l->setFont(loftFont);
        toolkit::setWindowTextColour(l, kRed);
    }
}

// The distance, the date and the times.
void Depart::buildResultLabels(QWidget *f)
{
    m_distance = toolkit::makeLabel<AutoSizeLabel>(f, "Label6", QString(), twipsRect(3690, 240, 105, 300),
                                                   {.alignment = Qt::AlignHCenter});
    m_distance->setFont(toolkit::sansFont(12, true));
    toolkit::setWindowTextColour(m_distance, kRed);

    toolkit::makeLabel<AutoSizeLabel>(f, "Label9", QStringLiteral(" DATE "), twipsRect(6240, 1650, 525, 195));
    m_dateText = toolkit::makeLabel(f, "Label12", QString(), twipsRect(6960, 1620, 855, 255));
    m_dateText->setFont(toolkit::sansFont(8.25, true));
    toolkit::setWindowTextColour(m_dateText, kRed);

    m_parisClosing = toolkit::makeLabel<AutoSizeLabel>(
        f, "Label10", QStringLiteral(" "), twipsRect(6675, 1980, 45, 195), {.alignment = Qt::AlignRight});
    m_parisOpening = toolkit::makeLabel<AutoSizeLabel>(
        f, "Label11", QStringLiteral(" "), twipsRect(6675, 2205, 45, 195), {.alignment = Qt::AlignRight});
    toolkit::setWindowTextColour(m_parisClosing, kBlue);
    toolkit::setWindowTextColour(m_parisOpening, kBlue);

    m_deadTime = toolkit::makeLabel<AutoSizeLabel>(f, "Label5", QStringLiteral("iiiii"),
                                                   twipsRect(3840, 2940, 150, 195));
    m_loftClosing = toolkit::makeLabel<AutoSizeLabel>(f, "Label7", QString(), twipsRect(3900, 3210, 45, 195));
    m_loftOpening = toolkit::makeLabel<AutoSizeLabel>(f, "Label8", QString(), twipsRect(3900, 3480, 45, 195));
    for (QLabel *l : {static_cast<QLabel *>(m_deadTime), static_cast<QLabel *>(m_loftClosing),
                      static_cast<QLabel *>(m_loftOpening)})
        toolkit::setWindowTextColour(l, kRed);
}

// Spinners: the date set, then latitude, east and west longitude.
void Depart::buildSpinners(QWidget *f)
{
    static const double coordinateLefts[4] = {2160, 2450, 2750, 3045};
    static const double coordinateTops[4] = {0, 1920, 2760, 3600};
    static const double dateLefts[3] = {6960, 7260, 7560};
    static const char *const setNames[4] = {"VScroll", "VScroll1", "VScroll2", "VScroll3"};
    for (int s = 0; s < 4; ++s) {
        const int count = s == 0 ? 3 : 4;
        auto *set = new SpinnerSet(count, f);
        m_sets[size_t(s)] = set;
        for (int i = 1; i <= count; ++i) {
            QScrollBar *bar = set->bar(i);
            bar->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(setNames[s])).arg(i));
            bar->setGeometry(s == 0 ? twipsRect(dateLefts[i - 1], 1935, 255, 495)
                                    : twipsRect(coordinateLefts[i - 1], coordinateTops[s], 255, 495));
        }
    }
    m_sets[0]->setHandler([this](int index) { onDateChanged(index); });
    m_sets[1]->setHandler([this](int index) { onCoordinateChanged(Latitude, index); });
    m_sets[2]->setHandler([this](int index) { onCoordinateChanged(East, index); });
    m_sets[3]->setHandler([this](int index) { onCoordinateChanged(West, index); });
}

void Depart::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (visible && !m_loaded) {
        m_loaded = true;
        load();
    }
}

// The load: list, date, spinner state, then the start positions, whose
// change handling computes every result.
void Depart::load()
{
    m_loading = true;

    placeFrame();
    fillList();

    m_datejour = toolkit::today();
    m_date = m_datejour;
    m_dateText->setText(spinmath::shortDateText(m_date));
    emit dateShown(m_dateText->text());

    // The loft to start from: one given for this run, else the kept one, else
    // the built-in one. A kept loft that cannot be read is passed over.
    std::optional<keptloft::SideLoft> start;
    QString keptError;
    if (m_startLoft) {
        start = keptloft::SideLoft{*m_startLoft, raceday::usesWestLongitude(*m_startLoft)};
    } else {
        const keptloft::KeptReading kept = keptloft::readKept();
        if (kept.status == keptloft::KeptReading::Kept)
            start = kept.loft;
        else if (kept.status == keptloft::KeptReading::Damaged)
            keptError = kept.error;
    }
    setBases(start ? start->loft : raceday::kBuiltInLoft);

    for (int i = 1; i <= 3; ++i)
        m_sets[0]->setPosition(i, spinmath::kDateStart[i - 1]);
    for (int k = 1; k <= 4; ++k) {
        m_sets[Latitude]->setPosition(k, spinmath::kSpinnerStart);
        m_sets[West]->setPosition(k, spinmath::kSpinnerStart);
        m_sets[East]->setPosition(k, spinmath::kSpinnerStart);
    }
    // The spinners end at the loft's angles with the east longitude in use:
    // a west loft is then shown as such.
    if (start && raceday::usesWestLongitude(start->loft))
        showCoordinate(West, m_base[West]);

    m_loading = false;
    updateForgetAction();
    if (!keptError.isEmpty())
        toolkit::showMessage(this, keptError, QMessageBox::Warning);
}

void Depart::setStartLoft(std::optional<raceday::Loft> loft)
{
    m_startLoft = loft;
}

// The angles the coordinate spinners step from: the loft's latitude, and its
// longitude on the side in use (the other side from 0).
void Depart::setBases(const raceday::Loft &loft)
{
    const bool west = raceday::usesWestLongitude(loft);
    m_base[Latitude] = spinmath::angleOfDdmmss(loft.lat);
    m_base[East] = west ? 0 : spinmath::angleOfDdmmss(loft.est);
    m_base[West] = west ? spinmath::angleOfDdmmss(loft.ouest) : 0;
}

void Depart::setLoft(const raceday::Loft &loft)
{
    setBases(loft);
    const bool west = m_base[West] > 0;
    for (int set = Latitude; set <= West; ++set) {
        for (int k = 1; k <= 4; ++k)
            m_sets[size_t(set)]->restorePosition(k, spinmath::kSpinnerStart);
        rememberPositions(set);
    }
    // The latitude first, without recomputing; the longitude then empties the
    // other side and recomputes every figure.
    const QString shown = spinmath::shownAngleText(
        std::clamp<spinmath::Hundredths>(m_base[Latitude], 0, spinmath::kLatitudeMax),
        toolkit::appLocale().decimalPoint());
    m_loftLatitude->setText(shown);
    m_loft.lat = raceday::ddmmssOfHundredths(
        std::clamp<spinmath::Hundredths>(m_base[Latitude], 0, spinmath::kLatitudeMax));
    m_latitudeShown = true;
    showCoordinate(west ? West : East, m_base[west ? West : East]);
}

raceday::CivilDate Depart::shownDate() const
{
    return spinmath::civilDate(m_date);
}

void Depart::keepLoft()
{
    const QString error = keptloft::keep(keptloft::SideLoft{m_loft, raceday::usesWestLongitude(m_loft)});
    if (!error.isEmpty())
        toolkit::showMessage(this, error, QMessageBox::Warning);
    updateForgetAction();
}

void Depart::forgetLoft()
{
    const QString error = keptloft::forget();
    if (!error.isEmpty())
        toolkit::showMessage(this, error, QMessageBox::Warning);
    updateForgetAction();
}

void Depart::updateForgetAction()
{
    m_forget->setEnabled(keptloft::readKept().status == keptloft::KeptReading::Kept);
}

// The frame is centred across the screen and stands 250 twips above the
// middle of the client area.
void Depart::placeFrame()
{
    const double screenWidth = toolkit::screenSizeTwips().width();
    const double clientHeight = centralWidget()->height() * toolkit::kTwipsPerPixel;
    const float left = float((screenWidth - kFrameWidth) / 2);
    const float top = float((clientHeight - kFrameHeight - 500) / 2);
    m_frame1->move(toolkit::twips(left), toolkit::twips(top));
}

void Depart::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The window is maximised by the window manager after it is first shown:
    // keep the frame where the load put it relative to the final client area.
    if (m_loaded)
        placeFrame();
}

// Fills the list from the file. A file that exists but cannot be read is
// reported, and the list stays empty. A list holds at most 32,767 lines: the
// points after those are not shown, and the user is told so.
bool Depart::fillList()
{
    // No usable folder (the start said why): an empty list.
    PointFileRead read = m_chemin.isEmpty() ? PointFileRead{} : readPointFile(m_chemin, kMaxLines);
    // A folder without the file gets an empty one, the file the editor fills.
    if (!m_chemin.isEmpty() && read.ok && !read.stamp.exists)
        (void)QFile(m_chemin).open(QIODevice::WriteOnly | QIODevice::NewOnly);

    m_fillingList = true;
    m_points->setPoints(read.ok ? std::move(read.points) : QList<ReleasePoint>());
    if (m_points->rowCount() > 0) {
        m_list1->setFirstVisibleRow(0);
        m_list1->setCurrentRow(0);
    }
    m_fillingList = false;
    choosePoint(m_list1->firstVisibleRow());

    if (m_chemin.isEmpty())
        return false;
    if (!read.ok) {
        toolkit::showMessage(this,
                             QStringLiteral("Le fichier des lieux de lâcher %1 ne peut pas être lu :\n%2\n"
                                            "La liste des lieux de lâcher reste vide.")
                                 .arg(QDir::toNativeSeparators(m_chemin), read.error),
                             QMessageBox::Warning);
        return false;
    }
    if (read.notKept > 0)
        toolkit::showMessage(this,
                             QStringLiteral("Le fichier des lieux de lâcher %1 contient %2 lieux de lâcher. "
                                            "La liste n’en montre que les %3 premiers : les %4 autres ne "
                                            "sont pas affichés.")
                                 .arg(QDir::toNativeSeparators(m_chemin),
                                      frenchCount(kMaxLines + read.notKept), frenchCount(kMaxLines),
                                      frenchCount(read.notKept)),
                             QMessageBox::Warning);
    return true;
}

// The point at the top of the list is the one the figures are computed for.
void Depart::choosePoint(int row)
{
    if (row >= 0 && row < m_points->rowCount())
        m_chosen = m_points->point(row);
    else
        m_chosen.reset();
}

// The row to choose after the list was read again: the same line is
// preferred, then the same name, then the name in other letter case; -1 when
// the name is gone.
int Depart::rowAfterReload(const QString &line, const QString &name) const
{
    int sameName = -1;
    int otherCase = -1;
    for (int i = 0; i < m_points->rowCount(); ++i) {
        if (m_points->line(i) == line)
            return i;
        const QString listed = m_points->point(i).trimmedName();
        if (sameName < 0 && listed == name)
            sameName = i;
        else if (otherCase < 0 && listed.toUpper() == name.toUpper())
            otherCase = i;
    }
    return sameName >= 0 ? sameName : otherCase;
}

// After the editor: the chosen point stays chosen by its name, blanks around
// it taken off, even when its coordinates or the case of its letters were
// changed. When the name is gone, the first line is chosen.
void Depart::reloadList()
{
    const std::optional<ReleasePoint> chosen = m_chosen;

    fillList();

    if (m_points->rowCount() > 0) {
        const int found = chosen ? rowAfterReload(formligne(chosen->lieu()), chosen->trimmedName()) : -1;
        const int row = found < 0 ? 0 : found;
        m_fillingList = true;
        m_list1->setFirstVisibleRow(row);
        m_list1->setCurrentRow(row);
        m_fillingList = false;
        choosePoint(row);
    }
    calculer();
}

void Depart::onListScrolled()
{
    if (m_fillingList)
        return;
    const int row = m_list1->firstVisibleRow();
    if (row >= 0 && m_list1->currentRow() != row)
        m_list1->setCurrentRow(row);
    choosePoint(row);
    calculer();
}

bool Depart::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the frame itself, not one that a label inside it passed on.
    if (watched == m_frame1 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_framePressed = mouse->button() == Qt::LeftButton
            && m_frame1->childAt(mouse->position().toPoint()) == nullptr;
    }
    if (watched == m_frame1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click = m_framePressed && mouse->button() == Qt::LeftButton
            && m_frame1->rect().contains(mouse->position().toPoint());
        m_framePressed = false;
        if (click) {
            showHelp();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Depart::showHelp()
{
    toolkit::showMessage(this, kHelp);
}

// ---- spinners ------------------------------------------------------------------

void Depart::rememberPositions(int set)
{
    for (int i = 1; i <= m_sets[size_t(set)]->count(); ++i)
        m_accepted[size_t(set)][size_t(i - 1)] = m_sets[size_t(set)]->position(i);
}

void Depart::refuseStep(int set, int index)
{
    m_sets[size_t(set)]->restorePosition(index, m_accepted[size_t(set)][size_t(index - 1)]);
}

// Date handling: datejour moved by days, then months, then years.
void Depart::onDateChanged(int index)
{
    SpinnerSet *set = m_sets[0];
    const spinmath::DateOffsets offsets = spinmath::dateOffsets(set->position(1), set->position(2),
                                                                set->position(3));

    QDate date = spinmath::offsetDate(m_datejour, offsets.days, offsets.months, offsets.years);
    if (!spinmath::dateInRange(date, m_datejour)) {
        if (!m_loading) {
            refuseStep(0, index);
            return;
        }
        // The load's first changes run while later spinners are still at 0.
        date = date.isValid() && date > spinmath::latestDate(m_datejour) ? spinmath::latestDate(m_datejour)
                                                                         : spinmath::earliestDate(m_datejour);
    }
    rememberPositions(0);
    m_decalage = {std::int16_t(offsets.days), std::int16_t(offsets.months), std::int16_t(offsets.years)};

    m_date = date;
    m_dateText->setText(spinmath::shortDateText(date));
    emit dateShown(m_dateText->text());
    tempsmort();
}

// Coordinate handling: the base angle moved by the four spinners together.
void Depart::onCoordinateChanged(Coordinate which, int index)
{
    SpinnerSet *set = m_sets[size_t(which)];
    const spinmath::Hundredths max = which == Latitude ? spinmath::kLatitudeMax : spinmath::kLongitudeMax;
    spinmath::Hundredths angle = spinmath::spinnerAngle(m_base[size_t(which)], set->position(1),
                                                        set->position(2), set->position(3), set->position(4));
    if (angle < 0 || angle > max) {
        if (!m_loading) {
            refuseStep(which, index);
            return;
        }
        angle = std::clamp<spinmath::Hundredths>(angle, 0, max);
    }
    rememberPositions(which);
    showCoordinate(which, angle);
}

// Shows a coordinate and holds it in the loft, then recomputes: a longitude
// empties the other one; a latitude recomputes once a longitude is shown.
void Depart::showCoordinate(Coordinate which, std::int64_t angle)
{
    const QString shown = spinmath::shownAngleText(angle, toolkit::appLocale().decimalPoint());
    const double value = raceday::ddmmssOfHundredths(angle);

    switch (which) {
    case Latitude:
        m_loftLatitude->setText(shown);
        m_loft.lat = value;
        m_latitudeShown = true;
        if (m_loft.inUse != raceday::LongitudeInUse::ByValues)
            calculer();
        break;
    case East:
        m_loftEast->setText(shown);
        m_loftWest->clear();
        m_loft.est = value;
        m_loft.ouest = 0;
        m_loft.inUse = raceday::LongitudeInUse::East;
        calculer();
        break;
    case West:
        m_loftWest->setText(shown);
        m_loftEast->clear();
        m_loft.ouest = value;
        m_loft.est = 0;
        m_loft.inUse = raceday::LongitudeInUse::West;
        calculer();
        break;
    }
}

// ---- the results ---------------------------------------------------------------

// The official Paris times of the date shown and the dead time between them.
void Depart::tempsmort()
{
    const raceday::CivilDate date = shownDate();
    m_night = raceday::parisNight(date);

    m_deadTime->setText(QStringLiteral("Temps mort avec pénombre : ")
                        + QString::fromStdString(m_night.txtDeadTime));
    m_parisClosing->setText(QStringLiteral("FERMETURE le ") + m_dateText->text() + QStringLiteral(" à PARIS ")
                            + QString::fromStdString(m_night.txtfermeture));
    m_parisOpening->setText(QStringLiteral("OUVERTURE le ") + QString::fromStdString(m_night.lendemain)
                            + QStringLiteral(" à PARIS  ") + QString::fromStdString(m_night.txtouverture));

    calculer();
    m_list1->setFocus();
}

// The distance from the chosen point to the loft and the loft's own times.
void Depart::calculer()
{
    if (m_loaded && !isVisible())
        show();

    if (!m_latitudeShown) {
        m_list1->setFocus();
        return;
    }

    // Without a release point there is no distance to show.
    if (!m_chosen) {
        m_distance->clear();
    } else if (raceday::hasDistanceLatitude(m_loft)) {
        const ReleasePoint &point = *m_chosen;
        const double distance = raceday::officialDistance(m_loft, point.lat, point.est, point.ouest);
        m_distance->setText(QStringLiteral("Distance de : ") + point.trimmedName() + QStringLiteral(" = ")
                            + plainNumberText(distance));
    }

    const raceday::CivilDate date = shownDate();
    const raceday::LoftTimes times = raceday::loftTimes(date, m_loft, m_night.jourparis);

    const raceday::LoftTimeTexts texts = raceday::loftTimeTexts(date, times);
    m_loftClosing->setText(QStringLiteral("Heure de FERMETURE personnalisée : ")
                           + QString::fromStdString(texts.closing));
    m_loftOpening->setText(QStringLiteral("  Heure d'OUVERTURE personnalisée :   ")
                           + QString::fromStdString(texts.opening));

    m_list1->setFocus();
    emit figuresShown();
}
