// Starting the system-information tool from the About box.
#pragma once

#include "registry.h"

#include <QString>
#include <QStringList>

class QWidget;

// What StartSysInfo needs from the system, so that tests can stand in for it.
class SysInfoLauncher {
public:
    virtual ~SysInfoLauncher() = default;
    virtual bool fileExists(const QString &path);
    // The full path of a program found on the search path, or an empty text.
    virtual QString findExecutable(const QString &name);
    // Starts a program on its own, without a shell and without waiting for it.
    virtual bool startDetached(const QString &program);
};

SysInfoLauncher &systemLauncher();

// Programs tried, in this order, when the registry names no tool.
QStringList sysInfoPrograms();

// The message shown when no tool could be started.
QString sysInfoUnavailableText();

// Starts the tool named by the registry (MSINFO's PATH value, else the
// MSINFO32.EXE in the folder of the "Shared Tools Location" MSINFO value),
// else the first installed program of sysInfoPrograms(); when none can be
// started, shows sysInfoUnavailableText() in a message box over parent.
void StartSysInfo(QWidget *parent, registry::Registry &reg, SysInfoLauncher &launcher);
