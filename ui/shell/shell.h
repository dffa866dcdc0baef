// The coordinator of Pelvaro's windows: it owns them, starts the application
// through the splash window and carries out the flow between the windows.
// The windows never reach into each other; only this class knows them all.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "racetimes.h"

#include <optional>

#include <memory>

class Basedist;
class Depart;
class FrmAbout;
class FrmSplash;
class Plein;
class QApplication;
class QPrinter;
class QWidget;
class SysInfoLauncher;
namespace club {
struct Race;
} // namespace club
namespace registry {
class Registry;
}

class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(QObject *parent = nullptr);
    ~Shell() override;

    // What the command line chose for this run, before start(): the
    // release-point file (empty when the chosen folder cannot be used, with
    // the French reason in folderProblem) and a loft for this run only.
    // Without it the file is distgen in the current folder.
    struct StartOptions {
        QString distgenPath;
        std::optional<raceday::Loft> startLoft;
        QString folderProblem;
    };
    void setStartOptions(const StartOptions &options);

    // Start-up: sets the file path to distgen in the current directory, shows
    // the background window and the splash window over it.
    void start();

    // The registry and launcher of the About box's system-information button
    // (this system's by default).
    void setSysInfoServices(registry::Registry *reg, SysInfoLauncher *launcher);

    // The release-point file of this run, once started ("" when the chosen
    // folder cannot be used).
    QString distgenPath() const { return m_chemin; }

    // The windows that are open now (null when not).
    FrmSplash *splash() const;
    Plein *plein() const;
    Depart *depart() const;
    Basedist *editor() const;
    FrmAbout *about() const;

    // The program's one printer: every window prints on it, and the printer
    // set-up changes it for the next print. Made on first use.
    QPrinter *printer();

public slots:
    void continueToMain(); // the splash window's picture or "SUITE"
    void openEditor();     // "Fichier des LIEUX"
    void openAbout();      // "?"
    void quit();           // "Quitter": every window closes
    void backgroundClicked();

signals:
    // The application is to end.
    void finished();

private:
    void openVelocity();
    void openForecast();
    void openDistanceSheet();
    void openCalendar();
    void openClub();
    void openMap();
    void openRaceMap(const club::Race &race);
    bool hasFolder();
    void showTool(QWidget *tool);
    void editorLeft();
    void editorGone();
    void makePlein();
    void showPlein();
    void closeSplashAndPlein();

    QPointer<FrmSplash> m_splash;
    QPointer<Plein> m_plein;
    QPointer<Depart> m_depart;
    QPointer<Basedist> m_editor;
    QPointer<FrmAbout> m_about;
    registry::Registry *m_registry = nullptr;
    SysInfoLauncher *m_launcher = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    std::optional<StartOptions> m_options;
    QString m_chemin;
    bool m_quitting = false;
};

// Application-wide settings made before the first window: name, style, Qt's
// French translation, the French locale and the window icon.
void setUpApplication(QApplication &app);
