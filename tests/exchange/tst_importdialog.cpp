// Tests of the import preview and of the editor's export and import actions,
// driving the real widgets.

#include "exchangeactions.h"
#include "importdialog.h"
#include "lieux.h"
#include "pointline.h"
#include "records.h"
#include "releasepoint.h"
#include "toolkit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using fixtures::line;

QStringList linesOf(const QList<ReleasePoint> &points)
{
    QStringList lines;
    for (const ReleasePoint &p : points)
        lines << pointLine(p);
    return lines;
}

const QByteArray kImport = "Lieu;Latitude;Longitude est;Longitude ouest\n"
                           "REIMS;491509;40205;0\n"
                           "NANTES;471300;0;13300.75\n"
                           "ARRAS;501724;24638;0\n"
                           "LYON;;;\n"
                           "SAINT-JEAN-PIED-DE-PORT NORD;431000;0;11400\n";

// Returns the display text of every column of one row in column order, so a whole row can be
// compared in one QCOMPARE.
QStringList rowTexts(const QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// Clicks a button of the import preview as soon as it is shown.
void clickInPreviewWhenShown(const QString &button, bool cutFirst = false)
{
    // The single-shot timer fires only when an event loop runs, so the lambda runs once the import
    // call has put its preview on screen and is waiting on it. It then finds the preview among the
    // top-level widgets.
    QTimer::singleShot(0, [button, cutFirst] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<ImportDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            // With cutFirst the 'cut' box is ticked before the button, so the 28-character name is
            // imported cut to 25 instead of being refused.
            if (cutFirst)
                dialog->findChild<QCheckBox *>(u"cut"_s)->click();
            dialog->findChild<QPushButton *>(button)->click();
            return;
        }
        // No visible ImportDialog means the expected preview never appeared; qFatal stops the
        // whole run at once.
        qFatal("no import preview shown");
    });
}

} // namespace

class TestImportDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewShowsThePlan();
    void cuttingNames();
    void nothingToImport();
    void importConfirmed();
    void importCancelled();
    void refusedFile();
    void exportMessage();
    void exportMessageNamesPointsLeftOut();

private:
    // Recreated in each init, so every test gets a new folder holding its own import.csv;
    // replacing the pointer deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_lines;           // the list as it shows m_current
    // Built from raw records with pointsOfRecords rather than from values, so importConfirmed can
    // check that an untouched point still carries the bytes it was read from.
    QList<ReleasePoint> m_current; // as read from the file, with their bytes
    // Collects every text sent to the toolkit message sink while a test runs; most tests require
    // it to stay empty or to hold one exact message.
    QStringList m_messages;
};

void TestImportDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // NANTES is given 13300.5 here while kImport has 13300.75, which is what makes the preview
    // classify it as modified.
    m_lines = {line(u"ARRAS"_s, 501724, 24638, 0), line(u"NANTES"_s, 471300, 0, 13300.5)};
    m_current = pointsOfRecords(fixtures::record(u"ARRAS"_s, 501724, 24638, 0)
                                + fixtures::record(u"NANTES"_s, 471300, 0, 13300.5));
    m_messages.clear();
    // Routes toolkit messages into m_messages instead of showing them, so the exchange actions run
    // without a message box blocking the test.
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
    // Writes kImport to import.csv for the tests that import from a path through ExchangeActions.
    QFile f(m_dir->filePath(u"import.csv"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kImport);
}

void TestImportDialog::cleanup()
{
    // Clears the sink so that nothing sent after the test reaches this object's list.
    toolkit::setMessageSink({});
}

void TestImportDialog::previewShowsThePlan()
{
    // Parses the bytes directly; the preview tests need no file on disk.
    const exchange::SourceFile file = exchange::readCsv(kImport);
    // The file name given here is only used in the intro text, as the next comparison shows.
    ImportDialog dialog(u"import.csv"_s, file.points, m_current);
    QCOMPARE(dialog.windowTitle(), u"Importer des lieux"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"intro"_s)->text(),
             u"Voici ce que l’importation de import.csv ferait. Rien n’est changé avant « Importer »."_s);
    const QAbstractItemModel *model = dialog.findChild<QTableView *>(u"plan"_s)->model();
    // Five rows, one per data line; the header line is not a row.
    QCOMPARE(model->rowCount(), 5);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers,
             (QStringList{u"Ligne"_s, u"Lieu"_s, u"Résultat"_s, u"Latitude"_s, u"Longitude est"_s,
                          u"Longitude ouest"_s, u"Motif"_s}));
    QCOMPARE(rowTexts(model, 0),
             (QStringList{u"2"_s, u"REIMS"_s, u"ajouté"_s, u"491509"_s, u"40205"_s, u"0"_s, QString()}));
    // A modified point gives its previous three values in the Motif column.
    QCOMPARE(rowTexts(model, 1),
             (QStringList{u"3"_s, u"NANTES"_s, u"modifié"_s, u"471300"_s, u"0"_s, u"13300.75"_s,
                          u"avant : 471300 0 13300.5"_s}));
    QCOMPARE(rowTexts(model, 2),
             (QStringList{u"4"_s, u"ARRAS"_s, u"identique"_s, u"501724"_s, u"24638"_s, u"0"_s, QString()}));
    QCOMPARE(rowTexts(model, 3),
             (QStringList{u"5"_s, u"LYON"_s, u"refusé"_s, QString(), QString(), QString(),
                          u"latitude manquante"_s}));
    // Only the reason is checked for the long name: 28 characters against the limit of 25.
    QCOMPARE(rowTexts(model, 4).at(6), u"le nom a 28 caractères, plus que les 25 possibles"_s);
    // LYON and the long name are both refused, hence the plural in "2 refusés".
    QCOMPARE(dialog.findChild<QLabel *>(u"summary"_s)->text(),
             u"1 ajouté, 1 modifié, 1 identique, 2 refusés."_s);
    QVERIFY(dialog.findChild<QPushButton *>(u"importer"_s)->isEnabled());
    QCOMPARE(dialog.findChild<QPushButton *>(u"annuler"_s)->text(), u"Annuler"_s);
    // The cut box is shown because at least one name is over the limit.
    QVERIFY(!dialog.findChild<QCheckBox *>(u"cut"_s)->isHidden());
}

void TestImportDialog::cuttingNames()
{
    const exchange::SourceFile file = exchange::readCsv(kImport);
    ImportDialog dialog(u"import.csv"_s, file.points, m_current);
    auto *cut = dialog.findChild<QCheckBox *>(u"cut"_s);
    QCOMPARE(cut->text(), u"Couper à 25 caractères les noms plus longs"_s);
    // Cutting turns the refused long name into an addition, so the summary moves from 1 to 2 added
    // and from 2 to 1 refused.
    cut->click();
    const QAbstractItemModel *model = dialog.findChild<QTableView *>(u"plan"_s)->model();
    QCOMPARE(rowTexts(model, 4),
             (QStringList{u"6"_s, u"SAINT-JEAN-PIED-DE-PORT N"_s, u"ajouté"_s, u"431000"_s, u"0"_s,
                          u"11400"_s, u"nom coupé à 25 caractères"_s}));
    QCOMPARE(dialog.findChild<QLabel *>(u"summary"_s)->text(),
             u"2 ajoutés, 1 modifié, 1 identique, 1 refusé."_s);
    // Still offered, to go back.
    QVERIFY(!cut->isHidden());
    // Unticking restores the earlier plan, whose tooLong count again holds the one long name.
    cut->click();
    QCOMPARE(dialog.plan().tooLong, 1);
}

void TestImportDialog::nothingToImport()
{
    // A file with no west column. ARRAS matches m_current, and X has no latitude, so nothing is
    // added or modified.
    const exchange::SourceFile file = exchange::readCsv(
        "Lieu;Latitude;Longitude est\nARRAS;501724;24638\nX;;\n");
    ImportDialog dialog(u"a.csv"_s, file.points, m_current);
    // With no addition and no modification the summary ends in "Rien à importer." and the import
    // button is disabled.
    QCOMPARE(dialog.findChild<QLabel *>(u"summary"_s)->text(),
             u"0 ajouté, 0 modifié, 1 identique, 1 refusé. Rien à importer."_s);
    QVERIFY(!dialog.findChild<QPushButton *>(u"importer"_s)->isEnabled());
    // The cut box is hidden because no name is over 25 characters.
    QVERIFY(dialog.findChild<QCheckBox *>(u"cut"_s)->isHidden());
}

void TestImportDialog::importConfirmed()
{
    // Scheduled before the call, because the call waits on the preview and cannot return until a
    // button is clicked.
    clickInPreviewWhenShown(u"importer"_s, true);
    const std::optional<QList<ReleasePoint>> points = ExchangeActions::importPointsFrom(
        nullptr, m_dir->filePath(u"import.csv"_s), m_current);
    QVERIFY(points.has_value());
    // The point left alone keeps the bytes it was read from.
    QCOMPARE(points->at(0).original(), fixtures::record(u"ARRAS"_s, 501724, 24638, 0));
    // Existing points keep their places, with NANTES updated in place. The two additions follow in
    // file order, the long name cut to 25 characters.
    QCOMPARE(
        linesOf(*points),
        (QStringList{m_lines[0], line(u"NANTES"_s, 471300, 0, 13300.75), line(u"REIMS"_s, 491509, 40205, 0),
                     line(u"SAINT-JEAN-PIED-DE-PORT N"_s, 431000, 0, 11400)}));
    QVERIFY(m_messages.isEmpty());
}

void TestImportDialog::importCancelled()
{
    clickInPreviewWhenShown(u"annuler"_s);
    // Cancelling the preview gives no list at all, and it sends no message.
    QVERIFY(
        !ExchangeActions::importPointsFrom(nullptr, m_dir->filePath(u"import.csv"_s), m_current).has_value());
    QVERIFY(m_messages.isEmpty());
}

void TestImportDialog::refusedFile()
{
    const QString path = m_dir->filePath(u"vide.gpx"_s);
    // Opening for writing creates an empty file; the importer refuses it before any preview, so no
    // click is scheduled.
    QFile(path).open(QIODevice::WriteOnly);
    QVERIFY(!ExchangeActions::importPointsFrom(nullptr, path, m_current).has_value());
    // The single message names the file with native separators and says the list is unchanged.
    QCOMPARE(m_messages,
             QStringList{
                 u"Impossible d’importer le fichier %1 : le fichier est vide\nLa liste n’a pas changé."_s.arg(
                     QDir::toNativeSeparators(path))});
}

void TestImportDialog::exportMessage()
{
    const QString path = m_dir->filePath(u"lieux.gpx"_s);
    // MILLIEME's latitude has three decimals, more than the exchange file keeps, which produces
    // the warning expected below.
    const QList<ReleasePoint> points = {m_current[0],
                                        ReleasePoint::fromValues(u"MILLIEME"_s, 500306.125, 1, 0)};
    const QString message = ExchangeActions::exportPointsTo(nullptr, path, points, raceday::kBuiltInLoft);
    const QString expected =
        u"2 lieux exportés dans %1.\n\nCes lieux ne sont pas exactement échangeables : une "
        "importation de ce fichier ne les redonnerait pas à l’identique :\n"
        "  MILLIEME : latitude avec plus de deux décimales"_s.arg(QDir::toNativeSeparators(path));
    // The returned text and the one sent to the sink are the same message.
    QCOMPARE(message, expected);
    QCOMPARE(m_messages, QStringList{expected});
    QVERIFY(QFile::exists(path));
}

void TestImportDialog::exportMessageNamesPointsLeftOut()
{
    // A point whose values are not coordinates is left out of a GPX file and
    // named in the editor's message.
    const QString path = m_dir->filePath(u"carte.gpx"_s);
    const QList<ReleasePoint> points = {
        m_current[0],
        ReleasePoint::fromValues(u"SANS"_s, fixtures::fromBits(0x7FF8000000001234ULL), 40000, 0)};
    const QString message = ExchangeActions::exportPointsTo(nullptr, path, points, raceday::kBuiltInLoft);
    // Only ARRAS is written, hence "1 lieu exporté". SANS is named twice: once as left out of the
    // file, once as not exactly exchangeable.
    const QString expected =
        u"1 lieu exporté dans %1.\n\nCes lieux n’ont pas pu être exportés (leurs valeurs ne "
        "sont pas des coordonnées) :\n  SANS\n\nCes lieux ne sont pas exactement échangeables : "
        "une importation de ce fichier ne les redonnerait pas à l’identique :\n"
        "  SANS : latitude non numérique"_s.arg(QDir::toNativeSeparators(path));
    QCOMPARE(message, expected);
    QCOMPARE(m_messages, QStringList{expected});
}

QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
