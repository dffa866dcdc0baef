// The floor for the start-up benchmark: a bare Qt window, ended as soon as
// it is on screen. With the argument "text" the window holds one line of
// text, which shows what the font system alone costs at start-up.
#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    QApplication app(argc, argv);
    QWidget window;
    window.resize(492, 291);
    if (argc > 1 && QByteArray(argv[1]) == "text")
        new QLabel(QStringLiteral("Version GPS 2004.0.0"), &window);
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
