// Not a test: shows the map window on a release-point file, to look at it as
// a user would. Arguments: the file, then the loft's latitude and east
// longitude as DDMMSS numbers, then (optional) the name of the chosen point
// and the metres a pixel covers, the map then centred 300 km south of the loft.
#include "mapwindow.h"
#include "releasepoint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 4)
        return 2;
    const raceday::Loft loft{QString::fromLocal8Bit(argv[2]).toDouble(),
                             QString::fromLocal8Bit(argv[3]).toDouble(), 0};
    std::optional<ReleasePoint> chosen;
    if (argc > 4)
        chosen = ReleasePoint::fromValues(QString::fromLocal8Bit(argv[4]), 0, 0, 0);
    MapWindow window(QString::fromLocal8Bit(argv[1]), loft, chosen, nullptr);
    window.show();
    if (argc > 5)
        window.canvas()->setView(MapView{QPointF(0, -300'000), QString::fromLocal8Bit(argv[5]).toDouble()});
    return app.exec();
}
