/*
 * Finds and starts a system-information program for the About box. StartSysInfo asks the registry
 * first, then looks for the desktop programs listed by sysInfoPrograms. Every file check, program
 * lookup and start goes through a SysInfoLauncher, whose virtual methods can be replaced.
 * systemLauncher hands out one shared launcher, made on first use. When nothing starts, the user
 * gets sysInfoUnavailableText in a message box.
 */
#include "sysinfo.h"

#include "toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool SysInfoLauncher::fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString SysInfoLauncher::findExecutable(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

bool SysInfoLauncher::startDetached(const QString &program)
{
    // An empty path, such as a registry value with no text, counts as a failed start and is never
    // passed to QProcess.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, QStringList());
}

SysInfoLauncher &systemLauncher()
{
    static SysInfoLauncher launcher;
    return launcher;
}

QStringList sysInfoPrograms()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"), QStringLiteral("ksysguard"),
            QStringLiteral("plasma-systemmonitor"), QStringLiteral("xfce4-taskmanager")};
}

QString sysInfoUnavailableText()
{
    return QStringLiteral("Les informations système ne sont pas disponibles actuellement");
}

void StartSysInfo(QWidget *parent, registry::Registry &reg, SysInfoLauncher &launcher)
{
    QString sysInfoPath;
    bool started = false;
    // started records success; tried records that a registered tool was attempted, so a registered
    // tool that fails to start skips the desktop programs and goes straight to the message.
    bool tried = false;

    if (GetKeyValue(reg, registry::HKEY_LOCAL_MACHINE,
                    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                    sysInfoPath)) {
        tried = true;
        started = launcher.startDetached(sysInfoPath);
    } else if (GetKeyValue(reg, registry::HKEY_LOCAL_MACHINE,
                           QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), sysInfoPath)) {
        const QString program = sysInfoPath + QDir::separator() + QStringLiteral("MSINFO32.EXE");
        // When the folder holds no MSINFO32.EXE, tried stays false, so the search falls through to
        // the desktop programs.
        if (launcher.fileExists(program)) {
            tried = true;
            started = launcher.startDetached(program);
        }
    }

    // No tool registered: a system-information program of this desktop.
    if (!tried) {
        // Only the first program found is started; if that start fails, the rest of the list is
        // not tried.
        for (const QString &name : sysInfoPrograms()) {
            const QString program = launcher.findExecutable(name);
            if (!program.isEmpty()) {
                started = launcher.startDetached(program);
                break;
            }
        }
    }

    if (!started)
        toolkit::showMessage(parent, sysInfoUnavailableText());
}
