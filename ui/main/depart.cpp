#include "depart.h"

#include "contexte.h"
#include "editorrecords.h"
#include "fileguard.h"
#include "lieux.h"
#include "spinmath.h"
#include "toolkit.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

using toolkit::AutoSizeLabel;
using toolkit::OneLineList;
using toolkit::SpinnerSet;
using toolkit::twipsRect;

namespace {

const QString kTitle = QStringLiteral("Gestion des lieux de lâcher et des heures de coucher et lever du soleil")
    + QString(9, u' ') + QStringLiteral("Pelvaro - 01 99 00 12 34");

const QString kHelp = QStringLiteral("Pour changer de lieu de lâcher utilisez les curseurs en bout de ligne.\n"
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

// Start positions of the date spinners (days, months, years).
constexpr int kDateStart[3] = {365, 12, 10};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// The last two characters of the plain text of 100 + v: v as two digits.
QString twoDigits(double v)
{
    return plainNumberText(100 + v).right(2);
}

QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// "dd" + "mm" + "ss" + "," + hundredths of a shown coordinate, as calculer reads it.
QString dmsText(const QString &shown, bool hundredthsByPosition)
{
    return shown.mid(0, 2) + shown.mid(3, 2) + shown.mid(6, 2) + u','
        + (hundredthsByPosition ? shown.mid(9, 2) : shown.right(2));
}

// The whole part of a DDMMSS text: the number read up to the comma.
bool wholePartAboveZero(const QString &dms)
{
    return intPart(readNumber(dms)) > 0;
}

QString noSunText(bool sunset, SunEvent event, const QString &date)
{
    QString text = sunset ? QStringLiteral("pas de coucher du soleil à cette latitude le ")
                          : QStringLiteral("pas de lever du soleil à cette latitude le ");
    text += date;
    text += event == SunEvent::NeverSets ? QStringLiteral(" (soleil de minuit)")
                                         : QStringLiteral(" (nuit polaire)");
    return text;
}

} // namespace

Depart::Depart(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(kTitle);
    setFont(toolkit::sansFont(8.25));

    QAction *gps = menuBar()->addAction(QStringLiteral("Fichier des LIEUX"));
    gps->setObjectName(QStringLiteral("GPS"));
    QAction *quitte = menuBar()->addAction(QStringLiteral("Quitter"));
    quitte->setObjectName(QStringLiteral("quitte"));
    QAction *vers = menuBar()->addAction(QStringLiteral("?"));
    vers->setObjectName(QStringLiteral("vers"));
    connect(gps, &QAction::triggered, this, &Depart::editorRequested);
    connect(quitte, &QAction::triggered, this, &Depart::quitRequested);
    connect(vers, &QAction::triggered, this, &Depart::aboutRequested);

    buildControls();

    // Maximised at start. Where no window manager maximises it, it still
    // covers the screen's available area.
    const QRect client = twipsRect(0, 0, 11145, 6405);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void Depart::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    m_frame1 = new QGroupBox(QStringLiteral("Aide"), central);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twipsRect(180, 810, kFrameWidth, kFrameHeight));
    m_frame1->installEventFilter(this);
    QWidget *f = m_frame1;

    const QFont mono = toolkit::monoFont(9.75, true);

    m_list1 = new OneLineList(f);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setFont(mono);
    m_list1->setToolTip(kListTip);
    m_list1->setGeometry(twipsRect(240, 1200, 7455, 300));
    connect(m_list1, &OneLineList::firstVisibleChanged, this, [this](int) { onListScrolled(); });

    m_label1 = new QLabel(f);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(mono);
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setText(kHeading);
    m_label1->setGeometry(twipsRect(240, 720, 6735, 495));
    // The list draws its text a few pixels in from its edge; the heading follows.
    m_label1->setIndent(m_list1->frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);

    const auto autoLabel = [f](const char *name, const QString &text, double l, double t, double w,
                               double h, Qt::Alignment align = Qt::AlignLeft) {
        auto *label = new AutoSizeLabel(text, f);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(align | Qt::AlignTop);
        label->place(twipsRect(l, t, w, h));
        return label;
    };
    const auto plainLabel = [f](const char *name, const QString &text, double l, double t, double w,
                                double h) {
        auto *label = new QLabel(text, f);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(twipsRect(l, t, w, h));
        return label;
    };

    autoLabel("Label2", QStringLiteral("Latitude"), 600, 1680, 570, 195);
    autoLabel("Label3", QStringLiteral("Longitude EST"), 600, 2520, 1065, 195);
    autoLabel("Label4", QStringLiteral("Longitude OUEST"), 600, 3360, 1305, 195);

    const QFont loftFont = toolkit::sansFont(9.75, true);
    m_label13 = plainLabel("Label13", QString(), 2160, 1680, 1215, 255);
    m_label14 = plainLabel("Label14", QString(), 2175, 2520, 1215, 255);
    m_label15 = plainLabel("Label15", QString(), 2160, 3360, 1215, 255);
    for (QLabel *l : {m_label13, m_label14, m_label15}) {
        l->setFont(loftFont);
        setTextColour(l, kRed);
    }

    m_label16 = plainLabel("Label16", QString(), 480, 360, 1575, 255);
    m_label17 = plainLabel("Label17", QStringLiteral(" "), 2520, 360, 1695, 255);
    m_label18 = plainLabel("Label18", QStringLiteral(" "), 4560, 360, 1455, 255);
    for (QLabel *l : {m_label16, m_label17, m_label18})
        l->setVisible(false);

    m_label6 = autoLabel("Label6", QString(), 3690, 240, 105, 300, Qt::AlignHCenter);
    m_label6->setFont(toolkit::sansFont(12, true));
    setTextColour(m_label6, kRed);

    autoLabel("Label9", QStringLiteral(" DATE "), 6240, 1650, 525, 195);
    m_label12 = plainLabel("Label12", QString(), 6960, 1620, 855, 255);
    m_label12->setFont(toolkit::sansFont(8.25, true));
    setTextColour(m_label12, kRed);

    m_label10 = autoLabel("Label10", QStringLiteral(" "), 6675, 1980, 45, 195, Qt::AlignRight);
    m_label11 = autoLabel("Label11", QStringLiteral(" "), 6675, 2205, 45, 195, Qt::AlignRight);
    setTextColour(m_label10, kBlue);
    setTextColour(m_label11, kBlue);

    m_label5 = autoLabel("Label5", QStringLiteral("iiiii"), 3840, 2940, 150, 195);
    m_label7 = autoLabel("Label7", QString(), 3900, 3210, 45, 195);
    m_label8 = autoLabel("Label8", QString(), 3900, 3480, 45, 195);
    for (QLabel *l : {static_cast<QLabel *>(m_label5), static_cast<QLabel *>(m_label7),
                      static_cast<QLabel *>(m_label8)})
        setTextColour(l, kRed);

    // Spinners: the date set, then latitude, east and west longitude.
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

    m_label12->setText(spinmath::shortDateText(toolkit::today()));
    emit dateShown(m_label12->text());
    m_datejour = m_label12->text();

    m_baselat = QStringLiteral("00:50:00");
    m_baseest = QStringLiteral("02:20:11");
    m_baseouest = QStringLiteral("00:00:00");

    for (int i = 1; i <= 3; ++i)
        m_sets[0]->setPosition(i, kDateStart[i - 1]);
    for (int k = 1; k <= 4; ++k) {
        m_sets[Latitude]->setPosition(k, spinmath::kSpinnerStart);
        m_sets[West]->setPosition(k, spinmath::kSpinnerStart);
        m_sets[East]->setPosition(k, spinmath::kSpinnerStart);
    }

    m_loading = false;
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
    const QString chemin = QString::fromStdString(contexte().chemin);
    const RecordFileRead read = readRecordFile(chemin);
    const qsizetype points = read.ok ? pointCount(read.bytes) : 0;

    m_fillingList = true;
    m_list1->clear();
    if (read.ok)
        m_list1->addItems(linesFromRecords(firstPoints(read.bytes, kMaxLines)));
    if (m_list1->count() > 0) {
        m_list1->setFirstVisibleRow(0);
        m_list1->setCurrentRow(0);
    }
    m_fillingList = false;

    if (!read.ok) {
        toolkit::showMessage(this,
                             QStringLiteral("Le fichier des lieux de lâcher %1 ne peut pas être lu :\n%2\n"
                                            "La liste des lieux de lâcher reste vide.")
                                 .arg(QDir::toNativeSeparators(chemin), read.error),
                             QMessageBox::Warning);
        return false;
    }
    if (points > kMaxLines)
        toolkit::showMessage(this,
                             QStringLiteral("Le fichier des lieux de lâcher %1 contient %2 lieux de lâcher. "
                                            "La liste n’en montre que les %3 premiers : les %4 autres ne "
                                            "sont pas affichés.")
                                 .arg(QDir::toNativeSeparators(chemin), frenchCount(points),
                                      frenchCount(kMaxLines), frenchCount(points - kMaxLines)),
                             QMessageBox::Warning);
    return true;
}

// After the editor: the chosen point stays chosen by its name, blanks around
// it taken off, even when its coordinates or the case of its letters were
// changed. The same line is preferred, then the same name, then the name in
// other letter case; when the name is gone, the first line is chosen.
void Depart::reloadList()
{
    const QString chosen = m_list1->firstVisibleText();
    const bool hadChoice = m_list1->count() > 0;
    const auto nameOf = [](const QString &line) {
        QStringView name = QStringView(line).left(kNameLength);
        while (!name.isEmpty() && name.front() == u' ')
            name = name.sliced(1);
        while (!name.isEmpty() && name.back() == u' ')
            name.chop(1);
        return name.toString();
    };
    const QString chosenName = nameOf(chosen);

    fillList();

    if (m_list1->count() > 0) {
        int row = -1;
        if (hadChoice) {
            int sameName = -1;
            int otherCase = -1;
            for (int i = 0; i < m_list1->count() && row < 0; ++i) {
                const QString text = m_list1->item(i)->text();
                if (text == chosen) {
                    row = i;
                    break;
                }
                const QString name = nameOf(text);
                if (sameName < 0 && name == chosenName)
                    sameName = i;
                else if (otherCase < 0 && name.toUpper() == chosenName.toUpper())
                    otherCase = i;
            }
            if (row < 0)
                row = sameName >= 0 ? sameName : otherCase;
        }
        if (row < 0)
            row = 0;
        m_fillingList = true;
        m_list1->setFirstVisibleRow(row);
        m_list1->setCurrentRow(row);
        m_fillingList = false;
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
    const int days = set->position(1) - kDateStart[0];
    const int months = set->position(2) - kDateStart[1];
    const int years = set->position(3) - kDateStart[2];

    QDate date = spinmath::offsetDate(spinmath::readShortDate(m_datejour), days, months, years);
    if (!spinmath::dateInRange(date)) {
        if (!m_loading) {
            refuseStep(0, index);
            return;
        }
        // The load's first changes run while later spinners are still at 0.
        date = date.isValid() && date > spinmath::latestDate() ? spinmath::latestDate()
                                                                : spinmath::earliestDate();
    }
    rememberPositions(0);
    m_decalage = {std::int16_t(days), std::int16_t(months), std::int16_t(years)};

    m_label12->setText(spinmath::shortDateText(date));
    emit dateShown(m_label12->text());
    tempsmort();
}

// Coordinate handling: the base angle moved by the four spinners together.
void Depart::onCoordinateChanged(Coordinate which, int index)
{
    SpinnerSet *set = m_sets[size_t(which)];
    spinmath::Hundredths base = 0;
    spinmath::Hundredths max = spinmath::kLongitudeMax;
    switch (which) {
    case Latitude:
        base = 48 * spinmath::kHundredthsPerDegree + spinmath::readBaseAngle(m_baselat);
        max = spinmath::kLatitudeMax;
        break;
    case East:
        base = spinmath::readBaseAngle(m_baseest);
        break;
    case West:
        base = spinmath::readBaseAngle(m_baseouest);
        break;
    }

    spinmath::Hundredths angle =
        spinmath::spinnerAngle(base, set->position(1), set->position(2), set->position(3), set->position(4));
    if (angle < 0 || angle > max) {
        if (!m_loading) {
            refuseStep(which, index);
            return;
        }
        angle = std::clamp<spinmath::Hundredths>(angle, 0, max);
    }
    rememberPositions(which);

    const QString shown = spinmath::shownAngleText(angle, toolkit::appLocale().decimalPoint());
    const QString number = spinmath::angleNumberText(shown);

    switch (which) {
    case Latitude:
        m_label13->setText(shown);
        m_label16->setText(number);
        if (!m_label14->text().trimmed().isEmpty() || !m_label15->text().trimmed().isEmpty())
            calculer();
        break;
    case East:
        m_label14->setText(shown);
        m_label17->setText(number);
        m_label15->clear();
        m_label18->clear();
        calculer();
        break;
    case West:
        m_label15->setText(shown);
        m_label18->setText(number);
        m_label14->clear();
        m_label17->clear();
        calculer();
        break;
    }
}

// ---- the results ---------------------------------------------------------------

void Depart::tempsmort()
{
    const QDate date = spinmath::readShortDate(m_label12->text());
    if (!date.isValid())
        return;

    Contexte &c = contexte();
    c.jour = std::to_string(date.day());
    c.mois = std::to_string(date.month());
    c.annee = std::to_string(date.year());
    // Paris
    c.latd = 48;
    c.latm = 49;
    c.lats = 59.75;
    c.lond = 2;
    c.lonm = 20;
    c.lons = 11.22;
    soleil();

    c.jourparis = c.fermeture - c.ouverture;
    const double dead = 86400.0 - c.jourparis;
    const double h = wholeDiv(dead, 3600);
    const double m = wholeDiv(dead - 3600 * h, 60);
    const double s = wholeMod(dead, 60);
    m_label5->setText(QStringLiteral("Temps mort avec pénombre : ") + twoDigits(h) + u'h' + twoDigits(m) + u'\''
                      + twoDigits(s) + QStringLiteral("''"));
    m_label10->setText(QStringLiteral("FERMETURE le ") + m_label12->text() + QStringLiteral(" à PARIS ")
                       + fromStd(c.txtfermeture));
    m_label11->setText(QStringLiteral("OUVERTURE le ") + fromStd(c.lendemain) + QStringLiteral(" à PARIS  ")
                       + fromStd(c.txtouverture));

    calculer();
    m_list1->setFocus();
}

void Depart::calculer()
{
    if (m_loaded && !isVisible())
        show();

    const QString lat = m_label13->text();
    if (lat.trimmed().isEmpty()) {
        m_list1->setFocus();
        return;
    }

    Contexte &c = contexte();

    const Lieu lieu = lireligne(m_list1->firstVisibleText());
    const QString name = lieu.nom.left(kNameLength).trimmed();
    c.dmslat = lieu.lat;
    c.dmsest = lieu.est;
    c.dmsouest = lieu.ouest;

    const QString latDms = dmsText(lat, true);
    c.dms = latDms.toStdString();
    if (wholePartAboveZero(latDms)) {
        dmsdeg();
        c.latcol = c.deg;

        const QString east = dmsText(m_label14->text(), false);
        const QString west = dmsText(m_label15->text(), false);
        c.dms = east.toStdString();
        if (wholePartAboveZero(east)) {
            dmsdeg();
            c.loncol = c.deg;
        } else {
            c.dms = west.toStdString();
            if (wholePartAboveZero(west)) {
                dmsdeg();
                c.loncol = -c.deg;
            } else {
                c.loncol = 0;
            }
        }

        distlieu();
        m_label6->setText(QStringLiteral("Distance de : ") + name + QStringLiteral(" = ")
                          + plainNumberText(c.distance));
    }

    // The loft for the sun times.
    const double la = readNumber(m_label16->text());
    const double e = readNumber(m_label17->text());
    const double w = readNumber(m_label18->text());
    c.latd = wholeDiv(la, 10000);
    c.latm = wholeDiv(la - c.latd * 10000, 100);
    c.lats = wholeMod(la, 100);
    if (e >= 1) {
        c.lond = wholeDiv(e, 10000);
        c.lonm = wholeDiv(e - c.lond * 10000, 100);
        c.lons = wholeMod(e, 100);
    } else {
        const double d = wholeDiv(w, 10000);
        c.lond = -d;
        c.lonm = -wholeDiv(w - d * 10000, 100);
        c.lons = -wholeMod(w, 100);
    }
    soleil();

    const QString closingPrefix = QStringLiteral("Heure de FERMETURE personnalisée : ");
    const QString openingPrefix = QStringLiteral("  Heure d'OUVERTURE personnalisée :   ");
    const QString dateText = m_label12->text().trimmed();

    if (c.closingEvent != SunEvent::Found) {
        // No sunset at the loft: neither a closing time nor the opening that follows from it.
        const QString why = noSunText(true, c.closingEvent, dateText);
        m_label7->setText(closingPrefix + why);
        m_label8->setText(openingPrefix + why);
    } else {
        m_label7->setText(closingPrefix + fromStd(c.txtfermeture));
        if (c.openingEvent != SunEvent::Found) {
            const QDate next = spinmath::readShortDate(dateText).addDays(1);
            const QString why = noSunText(false, c.openingEvent, spinmath::shortDateText(next));
            m_label8->setText(openingPrefix + why);
        } else {
            // The loft's night lasts exactly as long as the Paris dead time.
            // Far in the east the opening falls before midnight of the race
            // day: it is then shown as that clock time, not as a negative one.
            double x = double(c.fermeture) - c.jourparis;
            if (x < 0)
                x += 86400;
            const double h = wholeDiv(x, 3600);
            const double m = wholeDiv(x - 3600 * h, 60);
            const double s = x - 3600 * h - 60 * m;
            QString hours = plainNumberText(h);
            if (hours.startsWith(u' '))
                hours.remove(0, 1);
            const QString text = hours + u'h' + twoDigits(m) + u'\'' + twoDigits(s) + QStringLiteral("''");
            c.txtouverture = text.toStdString();
            m_label8->setText(openingPrefix + text);
        }
    }

    m_list1->setFocus();
}
