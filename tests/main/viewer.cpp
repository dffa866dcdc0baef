// Shows the main window over a small list of release points, to look at it
// as a user would (run under Xvfb and take a screenshot).
//   depart_viewer [seconds [menu|dialog]]
// "menu" opens the Outils menu, "dialog" the loft dialog over the window.
#include "depart.h"
#include "lieux.h"
#include "pointfile.h"
#include "loftdialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("distgen"));
    fixtures::writeLines(path,
                         {formligne({QStringLiteral("ARRAS"), 501730, 24650, 0}),
                          formligne({QStringLiteral("BORDEAUX"), 445015, 0, 3415}),
                          formligne({QStringLiteral("LILLE"), 503810, 30400, 0})});
    Depart depart(path);
    depart.show();
    QObject::connect(&depart, &Depart::loftEntryRequested, &depart, [&depart] {
        auto *dialog = new LoftDialog(depart.currentLoft(), &depart);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::accepted, &depart,
                         [&depart, dialog] { depart.setLoft(dialog->loft()); });
        dialog->open();
    });
    const QString what = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTimer::singleShot(500, &depart, [&depart, what] {
        QAction *outils = depart.menuBar()->actions().value(1);
        if (what == QStringLiteral("menu") && outils && outils->menu())
            outils->menu()->popup(
                depart.menuBar()->mapToGlobal(depart.menuBar()->actionGeometry(outils).bottomLeft()));
        else if (what == QStringLiteral("dialog"))
            emit depart.loftEntryRequested();
    });
    if (argc > 1) // seconds before quitting
        QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt() * 1000, &app, &QApplication::quit);
    return app.exec();
}
