// Not a test: shows the velocity and forecast windows with the worked example
// filled in and computed, to look at them as a user would. With a folder as
// argument, saves both windows as PNG pictures there and quits. A third
// window shows what the velocity window says when distgen is a FIFO.
#include "forecastwindow.h"
#include "lieux.h"
#include "pointfile.h"
#include "flightform.h"
#include "velocitywindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("distgen"));
    const ReleasePoint nantesPoint = ReleasePoint::fromValues(QStringLiteral("NANTES"), 471300, 0, 13300);
    const QString nantes = pointLine(nantesPoint);
    fixtures::writeLines(path,
                         {nantes, formligne({QStringLiteral("CHIMAY"), 500306, 40000, 0}),
                          formligne({QStringLiteral("BARCELONE"), 412300, 21000, 0})});
    const raceday::CivilDate shown{2027, 7, 24};

    VelocityWindow velocityWindow(path, raceday::kBuiltInLoft, shown, nantesPoint, nullptr);
    velocityWindow.entries()->releaseTimeBox()->setText(QStringLiteral("07:15:00"));
    velocityWindow.entries()->arrivalDateBox()->setText(QStringLiteral("26/07/2027"));
    velocityWindow.entries()->arrivalTimeBox()->setText(QStringLiteral("07:00:00"));
    velocityWindow.calculate();
    velocityWindow.show();

    ForecastWindow forecastWindow(path, raceday::kBuiltInLoft, shown, nantesPoint, nullptr);
    forecastWindow.entries()->pointBox()->setCurrentIndex(2);
    forecastWindow.entries()->releaseTimeBox()->setText(QStringLiteral("07:15:00"));
    forecastWindow.entries()->releaseDateBox()->setText(QStringLiteral("01/11/2027"));
    forecastWindow.calculate();
    forecastWindow.show();

    QTemporaryDir fifoDir;
    const QString fifo = fifoDir.filePath(QStringLiteral("distgen"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0644);
    VelocityWindow fifoWindow(fifo, raceday::kBuiltInLoft, shown, nantesPoint, nullptr);
    fifoWindow.show();

    if (argc > 1) {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        velocityWindow.grab().save(folder + QStringLiteral("/vitesse.png"));
        forecastWindow.grab().save(folder + QStringLiteral("/previsions.png"));
        fifoWindow.grab().save(folder + QStringLiteral("/vitesse-fifo.png"));
        return 0;
    }
    return app.exec();
}
