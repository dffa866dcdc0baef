// Opens the release-point editor on a distgen, as the main window would, to
// look at it and use it by hand. With no argument the editor opens on a small
// sample file in a temporary folder; with a folder as argument it opens (and
// on "Quitter" rewrites) the distgen of that folder.

#include "basedist.h"
#include "lieux.h"
#include "pointfile.h"
#include "toolkit.h"

#include <QApplication>
#include <QTimer>
#include <QPushButton>
#include <QDir>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    QApplication app(argc, argv);

    QTemporaryDir temporary;
    QString folder;
    if (argc > 1) {
        folder = QString::fromLocal8Bit(argv[1]);
    } else {
        folder = temporary.path();
        const QStringList sample = {
            formligne({QStringLiteral("ZELE"), 510400, 40200, 0}),
            formligne({QStringLiteral("ABBEVILLE"), 500642, 15000, 0}),
            formligne({QStringLiteral("Brest"), 482328.5, 0, 42911.25}),
            formligne({QStringLiteral("calais"), 505700, 15100, 0}),
            formligne({QStringLiteral("Écaussinnes"), 503400, 41000, 0}),
            formligne({QStringLiteral("ORLEANS"), 475412, 15430, 0}),
            formligne({QStringLiteral("Bordeaux"), 445028, 0, 3440}),
        };
        const SaveResult written = fixtures::writeLines(QDir(folder).filePath(QStringLiteral("distgen")),
                                                        sample);
        if (!written.ok) {
            QTextStream(stderr) << written.error << '\n';
            return 1;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    Basedist editor(QDir(folder).filePath(QStringLiteral("distgen")), &printer);
    QString error;
    if (!editor.load(&error)) {
        toolkit::showMessage(nullptr, error, QMessageBox::Warning);
        return 1;
    }
    QObject::connect(&editor, &Basedist::left, &app, &QApplication::quit);
    editor.show();
    // With PELVARO_VIEW_LIST set, the list is shown as "Modifier" shows it.
    if (qEnvironmentVariableIsSet("PELVARO_VIEW_LIST"))
        QTimer::singleShot(300, &editor, [&editor] {
            if (auto *modifier = editor.findChild<QPushButton *>(QStringLiteral("Command3")))
                modifier->click();
        });
    return app.exec();
}
