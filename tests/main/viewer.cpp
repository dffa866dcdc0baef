// Shows the main window over a small list of release points, to look at it
// as a user would (run under Xvfb and take a screenshot).
#include "depart.h"
#include "lieux.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("distgen"));
    ecrirelieux(path, {formligne({QStringLiteral("ARRAS"), 501730, 24650, 0}),
                       formligne({QStringLiteral("BORDEAUX"), 445015, 0, 3415}),
                       formligne({QStringLiteral("LILLE"), 503810, 30400, 0})});
    Depart depart(path);
    depart.show();
    if (argc > 1) // seconds before quitting
        QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt() * 1000, &app, &QApplication::quit);
    return app.exec();
}
