#include "shell.h"

#include "basedist.h"
#include "calendarwindow.h"
#include "checkedsave.h"
#include "clubwindow.h"
#include "depart.h"
#include "distancesheet.h"
#include "forecastwindow.h"
#include "frmabout.h"
#include "frmsplash.h"
#include "loftdialog.h"
#include "maprace.h"
#include "mapwindow.h"
#include "pictures.h"
#include "plein.h"
#include "toolkit.h"
#include "velocitywindow.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>

namespace {

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Closes a window, which deletes itself, and forgets it at once.
template <typename Window>
void closeWindow(QPointer<Window> &pointer)
{
    Window *window = pointer;
    pointer = nullptr;
    if (window)
        window->close();
}

} // namespace

Shell::Shell(QObject *parent)
    : QObject(parent)
{
}

Shell::~Shell()
{
    m_quitting = true;
    // The editor and the About box may be children of nothing or of the main
    // window; delete the loose windows first, the main window last.
    delete m_about.data();
    delete m_editor.data();
    delete m_splash.data();
    delete m_plein.data();
    delete m_depart.data();
    m_printer.reset();
}

FrmSplash *Shell::splash() const
{
    return m_splash;
}
Plein *Shell::plein() const
{
    return m_plein;
}
Depart *Shell::depart() const
{
    return m_depart;
}
Basedist *Shell::editor() const
{
    return m_editor;
}
FrmAbout *Shell::about() const
{
    return m_about;
}

QPrinter *Shell::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

void Shell::setSysInfoServices(registry::Registry *reg, SysInfoLauncher *launcher)
{
    m_registry = reg;
    m_launcher = launcher;
}

void Shell::setStartOptions(const StartOptions &options)
{
    m_options = options;
}

void Shell::start()
{
    m_chemin = m_options ? m_options->distgenPath : QDir::currentPath() + QStringLiteral("/distgen");
    // Temporary files of saves that a crash or a kill interrupted.
    if (!m_chemin.isEmpty())
        removeStaleSaveLeftovers(m_chemin);

    // The background window is built first, so that its picture is stretched
    // to the screen while the splash window is built; both show once complete.
    makePlein();
    m_splash = new FrmSplash;
    connect(m_splash, &FrmSplash::continueRequested, this, &Shell::continueToMain);
    // A splash window closed by the window manager before the user went on
    // would leave the background window alone on screen: end the run then.
    connect(
        m_splash, &QObject::destroyed, this,
        [this] {
            if (!m_depart && !m_about && !m_quitting)
                quit();
        },
        Qt::QueuedConnection);
    showPlein();
    m_splash->show();
}

void Shell::continueToMain()
{
    if (!m_depart) {
        m_depart = new Depart(m_chemin);
        if (m_options)
            m_depart->setStartLoft(m_options->startLoft);
        connect(m_depart, &Depart::editorRequested, this, &Shell::openEditor);
        connect(m_depart, &Depart::velocityRequested, this, &Shell::openVelocity);
        connect(m_depart, &Depart::forecastRequested, this, &Shell::openForecast);
        connect(m_depart, &Depart::distanceSheetRequested, this, &Shell::openDistanceSheet);
        connect(m_depart, &Depart::calendarRequested, this, &Shell::openCalendar);
        connect(m_depart, &Depart::clubRequested, this, &Shell::openClub);
        connect(m_depart, &Depart::mapRequested, this, &Shell::openMap);
        connect(m_depart, &Depart::loftEntryRequested, this, [this] {
            auto *dialog = new LoftDialog(m_depart->currentLoft(), m_depart);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QDialog::accepted, m_depart,
                    [this, dialog] { m_depart->setLoft(dialog->loft()); });
            dialog->open();
        });
        connect(m_depart, &Depart::aboutRequested, this, &Shell::openAbout);
        connect(m_depart, &Depart::quitRequested, this, &Shell::quit);
    }
    // The first show loads the main window before it returns.
    const bool first = !m_depart->isLoaded();
    m_depart->show();
    closeSplashAndPlein();
    if (first && m_options && !m_options->folderProblem.isEmpty())
        toolkit::showMessage(m_depart, m_options->folderProblem, QMessageBox::Warning);
}

// The tools open beside the main window, on its loft, date and chosen point,
// and go when closed.
void Shell::showTool(QWidget *tool)
{
    tool->setAttribute(Qt::WA_DeleteOnClose);
    bringForward(tool);
}

void Shell::openVelocity()
{
    if (m_depart)
        showTool(new VelocityWindow(m_chemin, m_depart->currentLoft(), m_depart->shownDate(),
                                    m_depart->chosenPoint(), printer(), m_depart));
}

void Shell::openForecast()
{
    if (m_depart)
        showTool(new ForecastWindow(m_chemin, m_depart->currentLoft(), m_depart->shownDate(),
                                    m_depart->chosenPoint(), printer(), m_depart));
}

void Shell::openDistanceSheet()
{
    if (m_depart)
        showTool(
            new DistanceSheet(m_chemin, m_depart->currentLoft(), m_depart->shownDate(), printer(), m_depart));
}

void Shell::openCalendar()
{
    if (m_depart)
        showTool(new CalendarWindow(m_depart->currentLoft(), m_depart->shownDate(), printer(), m_depart));
}

// Whether the release points' folder can be used; otherwise says why.
bool Shell::hasFolder()
{
    if (!m_chemin.isEmpty())
        return true;
    toolkit::showMessage(m_depart, m_options ? m_options->folderProblem : QString(), QMessageBox::Warning);
    return false;
}

void Shell::openClub()
{
    if (!m_depart)
        return;
    // The club's database lives beside the release-point file.
    if (!hasFolder())
        return;
    auto *club = new ClubWindow(m_chemin, printer(), m_depart);
    connect(club, &ClubWindow::raceMapRequested, this, &Shell::openRaceMap);
    showTool(club);
}

// A race's map, from the club's window; it stays as the race was read.
void Shell::openRaceMap(const club::Race &race)
{
    if (m_depart)
        showTool(new MapWindow(mapRaceOf(race.entries), printer(), m_depart));
}

// The map follows the main window's loft and chosen point while it is open.
void Shell::openMap()
{
    if (!m_depart)
        return;
    auto *map = new MapWindow(m_chemin, m_depart->currentLoft(), m_depart->chosenPoint(), printer(),
                              m_depart);
    connect(m_depart, &Depart::figuresShown, map,
            [this, map] { map->follow(m_depart->currentLoft(), m_depart->chosenPoint()); });
    showTool(map);
}

void Shell::openEditor()
{
    if (!m_depart)
        return;

    // Without a usable folder there is no file to edit.
    if (!hasFolder())
        return;
    // A fresh editor every time; one that cannot read the file does not open
    // and the main window stays as it was.
    auto *editor = new Basedist(m_chemin, printer());
    editor->setLoft(m_depart->currentLoft());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QString error;
    if (!editor->load(&error)) {
        delete editor;
        toolkit::showMessage(m_depart, error, QMessageBox::Warning);
        return;
    }

    m_depart->hide();
    showPlein();
    closeWindow(m_editor);
    m_editor = editor;
    connect(editor, &Basedist::left, this, &Shell::editorLeft);
    // Queued: a widget reports its end before its tracking pointers clear.
    connect(editor, &QObject::destroyed, this, &Shell::editorGone, Qt::QueuedConnection);
    editor->show();
}

void Shell::editorLeft()
{
    // The main window comes back before the editor and the background window
    // go, so that the application never runs without a window in between.
    if (m_depart) {
        m_depart->reloadList();
        m_depart->show();
    }
    closeWindow(m_editor);
    closeWindow(m_plein);
}

void Shell::editorGone()
{
    // An editor closed by other means than its "Quitter" (by the window
    // manager) must not leave the user before the background window alone.
    if (m_quitting || m_editor || !m_depart || m_depart->isVisible())
        return;
    m_depart->show();
    closeWindow(m_plein);
}

void Shell::openAbout()
{
    if (m_about) {
        bringForward(m_about);
        return;
    }
    m_about = new FrmAbout(m_depart, m_registry, m_launcher);
    m_about->show();
    closeSplashAndPlein();
}

void Shell::quit()
{
    if (m_quitting)
        return;
    m_quitting = true;
    closeWindow(m_about);
    closeWindow(m_editor);
    closeWindow(m_splash);
    closeWindow(m_plein);
    if (m_depart)
        m_depart->close();
    emit finished();
}

void Shell::backgroundClicked()
{
    if (m_editor && m_editor->isVisible())
        bringForward(m_editor);
    else if (m_splash)
        bringForward(m_splash);
}

void Shell::makePlein()
{
    if (!m_plein) {
        m_plein = new Plein;
        connect(m_plein, &Plein::pictureClicked, this, &Shell::backgroundClicked);
    }
}

void Shell::showPlein()
{
    makePlein();
    m_plein->show();
}

void Shell::closeSplashAndPlein()
{
    closeWindow(m_splash);
    closeWindow(m_plein);
}

void setUpApplication(QApplication &)
{
    QApplication::setApplicationName(versionInfo().title);
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(versionInfo().major)
                                            .arg(versionInfo().minor)
                                            .arg(versionInfo().revision));
    QApplication::setOrganizationName(versionInfo().companyName);
    QApplication::setStyle(QStringLiteral("Fusion"));

    // Qt's own buttons and dialogs in French.
    toolkit::installQtFrenchTranslation();

    QLocale::setDefault(toolkit::appLocale());
    QApplication::setWindowIcon(applicationIcon());
}
