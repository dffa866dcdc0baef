// Pelvaro: the application starts through its splash window.
#include "shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);

    Shell shell;
    QObject::connect(&shell, &Shell::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    shell.start();
    return app.exec();
}
