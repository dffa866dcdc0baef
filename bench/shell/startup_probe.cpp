// The application's start-up as main() runs it, ended as soon as the splash
// window is on screen. Started by bench_shell, which times the whole process.
#include "frmsplash.h"
#include "shell.h"

#include <QApplication>
#include <QStandardPaths>
#include <QWindow>

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    QApplication app(argc, argv);
    setUpApplication(app);

    Shell shell;
    shell.start();
    while (!shell.splash() || !shell.splash()->windowHandle() || !shell.splash()->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
