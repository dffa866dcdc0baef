/*
 * Puts file dialogs and messages around the exchange functions that read and write release points.
 * Exporting asks for a path, adds a missing suffix taken from the chosen filter, then lets
 * exportPointsTo write the file and report the result. Importing asks for a path, reads its points
 * with readPointsFile, and lets ImportDialog show the plan and produce the new list. Each ask-step
 * has a twin that takes a path already chosen and runs without a file dialog.
 */
#include "exchangeactions.h"

#include "exchangewrite.h"
#include "importdialog.h"
#include "toolkit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace ExchangeActions {

QString exportPoints(QWidget *parent, const QList<ReleasePoint> &points, const raceday::Loft &loft)
{
    const QString csv = QStringLiteral("Tableur CSV (*.csv)");
    const QString gpx = QStringLiteral("GPS, GPX (*.gpx)");
    const QString kml = QStringLiteral("Carte, KML (*.kml)");
    QString filter = csv;
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Exporter les lieux"), QDir::current().filePath(QStringLiteral("lieux.csv")),
        QStringList{csv, gpx, kml}.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return {};
    // A suffix is added only when the name has none. For example, "lieux" with the GPX filter
    // becomes "lieux.gpx", while a suffix the user typed is kept even if it differs from the
    // filter.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == gpx ? QStringLiteral(".gpx")
            : filter == kml   ? QStringLiteral(".kml")
                              : QStringLiteral(".csv");
    return exportPointsTo(parent, path, points, loft);
}

QString exportPointsTo(QWidget *parent, const QString &path, const QList<ReleasePoint> &points,
                       const raceday::Loft &loft)
{
    const exchange::ExportResult result = exchange::exportPoints(path, points, loft);
    const QString message = result.ok ? result.message : result.error;
    // A failure gives a warning. A success also gives a warning when some points were skipped or
    // were not exchanged exactly, and gives a plain information only when every point went out
    // exactly.
    toolkit::showMessage(parent, message,
                         !result.ok                                                 ? QMessageBox::Warning
                             : result.inexact.isEmpty() && result.skipped.isEmpty() ? QMessageBox::Information
                                                                                    : QMessageBox::Warning);
    return message;
}

std::optional<QList<ReleasePoint>> importPoints(QWidget *parent, const QList<ReleasePoint> &current)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Importer des lieux"), QDir::currentPath(),
        QStringLiteral("Lieux (*.csv *.gpx);;Tableur CSV (*.csv);;"
                       "GPS, GPX (*.gpx)"));
    if (path.isEmpty())
        return std::nullopt;
    return importPointsFrom(parent, path, current);
}

std::optional<QList<ReleasePoint>> importPointsFrom(QWidget *parent, const QString &path,
                                                    const QList<ReleasePoint> &current)
{
    const exchange::SourceFile file = exchange::readPointsFile(path);
    if (!file.ok) {
        toolkit::showMessage(
            parent,
            QStringLiteral("Impossible d’importer le fichier %1 : %2\nLa liste n’a pas changé.")
                .arg(QDir::toNativeSeparators(path), file.error),
            QMessageBox::Warning);
        return std::nullopt;
    }
    ImportDialog dialog(QFileInfo(path).fileName(), file.points, current, parent);
    // A rejected dialog and a plan that changes nothing both return no list, so the caller writes
    // nothing.
    if (dialog.exec() != QDialog::Accepted || !dialog.plan().changesSomething())
        return std::nullopt;
    return dialog.resultPoints();
}

} // namespace ExchangeActions
