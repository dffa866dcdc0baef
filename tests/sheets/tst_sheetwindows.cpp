// The distance sheet and the calendar windows, driven through their widgets:
// the rows they show, the orders, printing, the files they save (read back
// with pdftotext) and a failed save.
#include "calendarwindow.h"
#include "csv.h"
#include "distancesheet.h"
#include "lieux.h"
#include "pointfile.h"
#include "pointline.h"
#include "toolkit.h"
#include "../support/permissions.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

namespace {

using fixtures::line;

// Wraps fixtures::writeLines and keeps only its ok flag, so each call can sit inside a QVERIFY;
// every line it writes is built with fixtures::line.
bool writeDistgen(const QString &path, const QStringList &lines)
{
    return fixtures::writeLines(path, lines).ok;
}

// Returns an empty array when the file cannot be opened, so a byte comparison against the expected
// content fails rather than reading from a closed file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of one page (or all pages when page is 0) of a PDF, by pdftotext.
QString pdfText(const QString &path, int page = 0)
{
    // -layout keeps the columns of a row side by side on one text line, which is what lets the
    // regular expressions below match a row with " +" between its fields.
    QStringList arguments{QStringLiteral("-layout")};
    // -f and -l set to the same number restrict the output to that one page; with page 0 they are
    // left out and every page comes back, each ended by a form feed.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // The final "-" sends the text to standard output, which is read back below instead of through
    // a file.
    arguments << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    // If pdftotext cannot start, runs longer than 30 seconds or exits with an error, the result is
    // an empty string, so the contains checks in the callers fail instead of the test hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the display text of every column of one row, so a whole row can be compared with a list
// such as kPoitiers in a single QCOMPARE.
QStringList modelRow(const QAbstractItemModel *model, int row)
{
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(row, c).data().toString();
    return cells;
}

// Collects the horizontal header labels in column order, for comparison with the expected
// headings.
QStringList modelHeader(const QAbstractItemModel *model)
{
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->headerData(c, Qt::Horizontal).toString();
    return cells;
}

// The POITIERS row as the sheet shows it, in heading order: name, latitude, east and west
// longitude as written to the distgen, then the distance in metres and the heading that the sheet
// works out from the built-in loft.
const QStringList kPoitiers{QStringLiteral("POITIERS"), QStringLiteral("471300"), QStringLiteral("0"),
                            QStringLiteral("13300"),    QStringLiteral("341029"), QStringLiteral("56,8")};
// The name holds both a semicolon and double quotes, so sheetCsv can check that the CSV field is
// quoted and its inner quotes doubled.
const QStringList kReims{QStringLiteral("REIMS; \"EST\""), QStringLiteral("500306"),
                         QStringLiteral("40000"),          QStringLiteral("0"),
                         QStringLiteral("181419"),         QStringLiteral("222,3")};
// PERPIGNAN has the longest distance, so it is last by distance but first by name.
const QStringList kPerpignan{QStringLiteral("PERPIGNAN"), QStringLiteral("412300"), QStringLiteral("21000"),
                             QStringLiteral("0"),         QStringLiteral("828060"), QStringLiteral("0,9")};

} // namespace

// Qt Test runs each private slot as a test: initTestCase once, then init and cleanup around every
// test function and every data row.
class SheetWindowsTest : public QObject {
    Q_OBJECT

private:
    // Every file the tests write goes under this temporary folder, which is removed with the test
    // object.
    QTemporaryDir m_dir;
    // The three-place distgen written once in initTestCase and shared by all the distance sheet
    // tests.
    QString m_distgen;
    // Every text passed to the toolkit's message sink during the current test; a success must
    // leave it empty, a failure must add exactly one message.
    QStringList m_messages;

    // Empties the list and routes the toolkit's messages into it; the lambda captures this, which
    // is why cleanup resets the sink after every test.
    void useMessages()
    {
        m_messages.clear();
        toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
    }

private slots:
    void initTestCase()
    {
        // Stops at once if the temporary folder could not be made, since every path in the tests
        // is built from it.
        QVERIFY(m_dir.isValid());
        m_distgen = m_dir.filePath(QStringLiteral("distgen"));
        // The places are written in neither name nor distance order, so the row order seen later
        // comes from the sheet's own sorting and not from the file.
        QVERIFY(writeDistgen(m_distgen,
                             {line(QStringLiteral("REIMS; \"EST\""), 500306, 40000, 0),
                              line(QStringLiteral("POITIERS"), 471300, 0, 13300),
                              line(QStringLiteral("PERPIGNAN"), 412300, 21000, 0)}));
    }
    // Runs before every test function and every data row, so messages from one test never count in
    // the next.
    void init() { useMessages(); }
    // Gives the toolkit an empty sink after each test, undoing what useMessages installed.
    void cleanup() { toolkit::setMessageSink({}); }

    // ---- distance sheet -----------------------------------------------------------------

    void sheetRowsAndOrders()
    {
        // No printer is passed; the window is shown so its child widgets can be found and used as
        // a user would.
        DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        sheet.show();
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Carnet des distances"));
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("Carnet des distances du colombier 48:50:00,00 N, 02:20:11,00 E"));
        auto *view = sheet.findChild<QTableView *>(QStringLiteral("table"));
        QVERIFY(view);
        // qobject_cast yields null unless the view is a QTableWidget, so this requires a plain
        // table view backed by a separate model.
        QVERIFY(!qobject_cast<QTableWidget *>(view)); // a model behind a view, not items
        const QAbstractItemModel *model = view->model();
        QCOMPARE(modelHeader(model),
                 (QStringList{QStringLiteral("Lieu"), QStringLiteral("Latitude"),
                              QStringLiteral("Longitude est"), QStringLiteral("Longitude ouest"),
                              QStringLiteral("Distance (m)"), QStringLiteral("Cap (°)")}));
        // One row per distgen line, and the status label counts the same three places.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("status"))->text(),
                 QStringLiteral("3 lieux de lâcher"));
        // By name first.
        QCOMPARE(modelRow(model, 0), kPerpignan);
        QCOMPARE(modelRow(model, 1), kPoitiers);
        QCOMPARE(modelRow(model, 2), kReims);
        // The order box, as the user picks "distance".
        auto *sort = sheet.findChild<QComboBox *>(QStringLiteral("sort"));
        // The order box starts on "nom", which is why the rows above came out by name.
        QCOMPARE(sort->currentText(), QStringLiteral("nom"));
        // Changing the index as a user would goes through the box's signal, and sheet.order() then
        // reports the new order: rows follow distance upwards, 181419, 341029, then 828060 m.
        sort->setCurrentIndex(sort->findText(QStringLiteral("distance")));
        QCOMPARE(sheet.order(), SheetOrder::Distance);
        QCOMPARE(modelRow(model, 0), kReims);
        QCOMPARE(modelRow(model, 1), kPoitiers);
        QCOMPARE(modelRow(model, 2), kPerpignan);
        // Going back to "nom" restores the name order, so the change of order works in both
        // directions.
        sort->setCurrentIndex(sort->findText(QStringLiteral("nom")));
        QCOMPARE(modelRow(model, 0), kPerpignan);
        // Numbers right-aligned, the name left.
        QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignLeft));
        // Column 4 is the distance, a number, hence right-aligned.
        QCOMPARE(model->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
        // Showing and reordering the sheet must not send any message.
        QVERIFY(m_messages.isEmpty());
    }

    void sheetCsv()
    {
        // setOrder without the combo box; the CSV rows must then follow distance order.
        DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        sheet.setOrder(SheetOrder::Distance);
        const QString path = m_dir.filePath(QStringLiteral("carnet.csv"));
        QVERIFY(sheet.saveCsv(path));
        // Expected bytes: a UTF-8 byte order mark, a header with the degree sign in UTF-8, ';'
        // between fields, '\n' after every line, the REIMS name quoted with its quotes doubled,
        // and decimal commas such as 222,3 left unquoted since they hold no ';'.
        QCOMPARE(readAll(path),
                 QByteArray("\xEF\xBB\xBF"
                            "Lieu;Latitude;Longitude est;Longitude ouest;Distance (m);Cap (\xC2\xB0)\n"
                            "\"REIMS; \"\"EST\"\"\";500306;40000;0;181419;222,3\n"
                            "POITIERS;471300;0;13300;341029;56,8\n"
                            "PERPIGNAN;412300;21000;0;828060;0,9\n"));
        QVERIFY(m_messages.isEmpty());
        // After a successful save the status label names the file between French guillemets.
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("status"))->text(),
                 QStringLiteral("Carnet des distances enregistré dans « ") + path + QStringLiteral(" »."));
    }

    void sheetPdfPages()
    {
        // Skips rather than fails when pdftotext is missing, since pdfText would then return empty
        // text for every page.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // 150 points: more than two pages of rows at the printout's size.
        QStringList lines;
        // Names are padded to three digits, LIEU 000 to LIEU 149, so they sort in the order
        // written and the pattern "LIEU \d{3} " matches each row exactly once; latitudes step by
        // 100 per row.
        for (int i = 0; i < 150; ++i)
            lines << line(QStringLiteral("LIEU %1").arg(i, 3, 10, QLatin1Char('0')), 450000 + i * 100, 10000,
                          0);
        const QString distgen = m_dir.filePath(QStringLiteral("distgen-long"));
        QVERIFY(writeDistgen(distgen, lines));
        DistanceSheet sheet(distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        const QString path = m_dir.filePath(QStringLiteral("carnet.pdf"));
        QVERIFY(sheet.savePdf(path));
        // A saved PDF must start with the PDF signature before its text is read.
        QVERIFY(readAll(path).startsWith("%PDF-"));

        const QString all = pdfText(path);
        // pdftotext ends each page with a form feed, so counting them gives the page count; 150
        // rows must need at least three pages.
        const int pages = int(all.count(QLatin1Char('\f')));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        int rowsSeen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(path, page);
            // Every page carries a "Page n/N" footer with the total found above, e.g. "Page 2/3".
            QVERIFY2(text.contains(QStringLiteral("Page %1/%2").arg(page).arg(pages)), qPrintable(text));
            // The title and the headings on every page; the notes on the first only.
            QVERIFY(text.contains(QStringLiteral("Carnet des distances")));
            // " +" stands for the variable run of spaces that -layout puts between the heading
            // words.
            QVERIFY(text.contains(QRegularExpression(QStringLiteral(
                "Lieu +Latitude +Longitude est +Longitude ouest +Distance \\(m\\) +Cap \\(°\\)"))));
            // Comparing with page == 1 checks both ways: the loft line is on the first page and
            // missing from all the others.
            QCOMPARE(text.contains(QStringLiteral("Colombier : 48:50:00,00 N, 02:20:11,00 E")), page == 1);
            // Rows counted page by page; reaching exactly 150 shows the page breaks neither drop
            // nor repeat rows in number.
            rowsSeen += int(text.count(QRegularExpression(QStringLiteral("LIEU \\d{3} "))));
        }
        QCOMPARE(rowsSeen, 150);
        // Every row once, in order: the first and the last on their pages.
        QVERIFY(
            pdfText(path, 1).contains(QRegularExpression(QStringLiteral("LIEU 000 +450000 +10000 +0 +"))));
        QVERIFY(pdfText(path, pages).contains(QStringLiteral("LIEU 149")));
    }

    void sheetPrints()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // A PDF printer stands in for a real device: printing writes a file that pdftotext can
        // read back.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(path);
        DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, &printer);
        // Printing is started from the button, as a user would, with the printer given to the
        // constructor.
        sheet.findChild<QPushButton *>(QStringLiteral("print"))->click();
        QVERIFY(m_messages.isEmpty());
        const QString text = pdfText(path);
        // Three rows fit on a single page.
        QVERIFY(text.contains(QStringLiteral("Page 1/1")));
        QVERIFY(
            text.contains(QRegularExpression(QStringLiteral("POITIERS +471300 +0 +13300 +341029 +56,8"))));
        // The footer shows the date given to the constructor and the current order, "nom".
        QVERIFY(text.contains(QStringLiteral("Édité le 24/07/2027, par nom")));
    }

    void sheetWithoutPrinter()
    {
        // With a null printer, print() must return false and report the missing printer in one
        // message.
        DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        QVERIFY(!sheet.print());
        QCOMPARE(m_messages,
                 QStringList{QStringLiteral("Le carnet des distances n’a pas pu être imprimé : "
                                            "aucune imprimante n’est installée.")});
    }

    void sheetFailedSave_data()
    {
        // The same failed save is run once for CSV and once for PDF.
        QTest::addColumn<bool>("pdf");
        QTest::newRow("CSV") << false;
        QTest::newRow("PDF") << true;
    }
    void sheetFailedSave()
    {
        QFETCH(bool, pdf);
        DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        // The folder "pas-de-dossier" is never created, so opening this path fails for both
        // formats; the .csv name is used even for the PDF row.
        const QString path = m_dir.filePath(QStringLiteral("pas-de-dossier/carnet.csv"));
        QVERIFY(!(pdf ? sheet.savePdf(path) : sheet.saveCsv(path)));
        // Exactly one message per failed save, starting with the common prefix.
        QCOMPARE(m_messages.size(), 1);
        const QString prefix = QStringLiteral("Le carnet des distances n’a pas pu être enregistré : ");
        QVERIFY2(m_messages.first().startsWith(prefix), qPrintable(m_messages.first()));
        // The reason names the file.
        QVERIFY(m_messages.first().mid(prefix.size()).contains(path));
        // A failed save must leave no file behind at the requested path.
        QVERIFY(!QFile::exists(path));
        // Nothing lost: the rows are all there, and a save elsewhere works.
        QCOMPARE(sheet.model()->rowCount(), 3);
        // A save to a path that can be written afterwards shows that the failure left the sheet
        // usable.
        const QString good = m_dir.filePath(QStringLiteral("after-failure.csv"));
        QVERIFY(sheet.saveCsv(good));
        QVERIFY(readAll(good).contains("PERPIGNAN;412300"));
    }

    void sheetFailedSaveKeepsTheOldFile()
    {
        // A CSV saved earlier, in a folder that has since become read-only.
        const QString folder = m_dir.filePath(QStringLiteral("lecture-seule"));
        // mkpath also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/carnet.csv");
        {
            // The block closes the file, flushing its 14 bytes, before the folder loses write
            // permission.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("ancien carnet\n"), qint64(14));
        }
        // Only the folder loses write permission; the file itself keeps its own rights, so the
        // expected failure means the save must create something new in the folder rather than
        // write over the file in place.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        bool saved = true;
        {
            PermissionsApply permissions;
            // Write access is given back before QSKIP, because QSKIP returns from the function and
            // the temporary folder must stay removable.
            if (!permissions.applies()) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("file permissions do not apply to this process");
            }
            // The sheet lives inside the block, with the result carried out in saved so the checks
            // can run after the permissions are restored.
            DistanceSheet sheet(m_distgen, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
            saved = sheet.saveCsv(path);
        }
        // Restored before any check, because a failing QVERIFY returns at once and would otherwise
        // leave a read-only folder inside m_dir.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!saved);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(
                     QStringLiteral("Le carnet des distances n’a pas pu être enregistré : ")),
                 qPrintable(m_messages.first()));
        // The old contents must be there byte for byte after the refused save.
        QCOMPARE(readAll(path), QByteArray("ancien carnet\n"));
    }

    void sheetUnreadableFile()
    {
        const QString folder = m_dir.filePath(QStringLiteral("a-folder"));
        QVERIFY(QDir().mkpath(folder));
        // A folder passed as the distgen path: the sheet must report it, show the same text in the
        // status label and have no rows.
        DistanceSheet sheet(folder, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        QCOMPARE(sheet.loadError(),
                 QStringLiteral("Impossible de lire le fichier %1 : c’est un dossier").arg(folder));
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("status"))->text(), sheet.loadError());
        QCOMPARE(sheet.model()->rowCount(), 0);
    }

    void sheetMissingFileIsNotCreated()
    {
        const QString path = m_dir.filePath(QStringLiteral("absent"));
        // A distgen path that does not exist gives an empty sheet with no load error, and opening
        // the sheet must not create the file.
        DistanceSheet sheet(path, raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        QCOMPARE(sheet.model()->rowCount(), 0);
        QVERIFY(sheet.loadError().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // ---- calendar -------------------------------------------------------------------------

    void calendarDefaultRange()
    {
        // The default range runs from 1 April to 30 September of the year of the date given, here
        // 2027.
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Calendrier des heures"));
        QCOMPARE(window.findChild<QDateEdit *>(QStringLiteral("from"))->text(), QStringLiteral("01/04/2027"));
        QCOMPARE(window.findChild<QDateEdit *>(QStringLiteral("to"))->text(), QStringLiteral("30/09/2027"));
        const QAbstractItemModel *model = window.findChild<QTableView *>(QStringLiteral("table"))->model();
        QCOMPARE(modelHeader(model),
                 (QStringList{QStringLiteral("Date"), QStringLiteral("FERMETURE à PARIS"),
                              QStringLiteral("OUVERTURE à PARIS"), QStringLiteral("Temps mort"),
                              QStringLiteral("FERMETURE personnalisée"),
                              QStringLiteral("OUVERTURE personnalisée")}));
        // 30 days of April, 31 of May, 30 of June, 31 of July, 31 of August, 30 of September.
        QCOMPARE(model->rowCount(), 183);
        // The first and last rows are the two ends of the range, at indexes 0 and 182.
        QCOMPARE(modelRow(model, 0).first(), QStringLiteral("01/04/2027"));
        QCOMPARE(modelRow(model, 182).first(), QStringLiteral("30/09/2027"));
        // 24 July is the 30 + 31 + 30 + 24 = 115th day.
        QCOMPARE(modelRow(model, 114),
                 (QStringList{QStringLiteral("24/07/2027"), QStringLiteral("22h09'42\""),
                              QStringLiteral("5h45'51\""), QStringLiteral("07h36'09''"),
                              QStringLiteral("22h09'42\""), QStringLiteral("5h45'51''")}));
        // The status label counts the days of the range.
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("183 jours"));
    }

    void calendarChart()
    {
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        QChart *chart = window.findChild<QChartView *>(QStringLiteral("chart"))->chart();
        // The chart title names the same range as the date fields.
        QCOMPARE(chart->title(),
                 QStringLiteral("Heures de FERMETURE et d’OUVERTURE du 01/04/2027 au 30/09/2027"));
        QStringList names;
        // Every series has one point per day of the range.
        for (QAbstractSeries *series : chart->series()) {
            names << series->name();
            QCOMPARE(static_cast<QLineSeries *>(series)->count(), 183);
        }
        // Four curves, in this order; the Temps mort column has no curve.
        QCOMPARE(names,
                 (QStringList{QStringLiteral("FERMETURE à PARIS"), QStringLiteral("OUVERTURE à PARIS"),
                              QStringLiteral("FERMETURE personnalisée"),
                              QStringLiteral("OUVERTURE personnalisée")}));
        // 24 July on the Paris closing curve: 22h09'42" is 22.1617 hours.
        const QPointF july24 = static_cast<QLineSeries *>(chart->series().first())->at(114);
        // x holds milliseconds since the epoch as a double, so converting it back must give 24
        // July, the point at index 114.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(july24.x())).date(), QDate(2027, 7, 24));
        // y is the time in decimal hours: 22 + 9/60 + 42/3600 = 22.16167.
        QVERIFY(qAbs(july24.y() - (22 + 9 / 60.0 + 42 / 3600.0)) < 1e-9);
    }

    void calendarFarNorth()
    {
        // A loft at 70° N: the sun does not set from late May to late July.
        CalendarWindow window(raceday::Loft{700000, 200000, 0}, raceday::CivilDate{2027, 6, 1}, nullptr);
        // Index 81 is 21 June, and mid(4) keeps the two personalised columns, both filled with the
        // same reason instead of a time.
        const QAbstractItemModel *model = window.model();
        // 21 June is the 30 + 31 + 21 = 82nd day.
        const QString why = QStringLiteral(
            "pas de coucher du soleil à cette latitude le 21/06/27 (soleil de minuit)");
        QCOMPARE(modelRow(model, 81).mid(4), (QStringList{why, why}));
        // The loft's curves break where the sun does not set; one legend entry each.
        QChart *chart = window.chartView()->chart();
        // More than four series means the loft's curves were split into pieces where no sunset
        // exists.
        QVERIFY(chart->series().size() > 4);
        // Only visible markers are counted, so the extra pieces must hide their legend entries and
        // leave one entry per curve.
        QStringList legend;
        for (QLegendMarker *marker : chart->legend()->markers())
            if (marker->isVisible())
                legend << marker->label();
        QCOMPARE(legend.size(), 4);
    }

    // A loft with a sunset but no sunrise the next morning: the window, its
    // printout, its CSV and its chart give the opening the main window shows
    // (see tst_sheetdata for the figures), and the chart's hours hold every
    // point drawn, past 24 h.
    void calendarOpeningWithoutANextSunrise_data()
    {
        // Latitude in the loft's own units, the day to check, and the closing and opening expected
        // in the personalised columns.
        QTest::addColumn<int>("latitude");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("opening");
        QTest::newRow("66 N, 11 June") << 660000 << QDate(2003, 6, 11) << "26h03'15\""
                                       << "8h59'01''";
        QTest::newRow("69 N, 20 May") << 690000 << QDate(2003, 5, 20) << "25h45'15\""
                                      << "9h17'49''";
        QTest::newRow("67.5 N, 17 December") << 673000 << QDate(2003, 12, 17) << "14h28'20\""
                                             << "5h13'49''";
    }
    void calendarOpeningWithoutANextSunrise()
    {
        QFETCH(int, latitude);
        QFETCH(QDate, date);
        QFETCH(QString, closing);
        QFETCH(QString, opening);
        // The window starts on 1 June 2003 at the row's latitude and a fixed longitude; setRange
        // then moves it to the month holding the date under test.
        CalendarWindow window(raceday::Loft{double(latitude), 22011, 0}, raceday::CivilDate{2003, 6, 1},
                              nullptr);
        // The month around the date.
        const raceday::CivilDate first{date.year(), date.month(), 1};
        // daysInMonth gives the last day, so the range is the whole month and the row of the date
        // is its day minus one, e.g. 11 June is row 10.
        const raceday::CivilDate last{date.year(), date.month(), date.daysInMonth()};
        QVERIFY(window.setRange(first, last));
        const int row = date.day() - 1;
        const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));

        const QStringList shown = modelRow(window.model(), row);
        QCOMPARE(shown.first(), day);
        QCOMPARE(shown.mid(4), (QStringList{closing, opening}));
        // The table drawn for printing must hold the same two values as the model.
        QCOMPARE(window.paintedTable().rows.at(row).mid(4), (QStringList{closing, opening}));

        const QString csvPath = m_dir.filePath(QStringLiteral("nord.csv"));
        QVERIFY(window.saveCsv(csvPath));
        const QString csvText = QString::fromUtf8(readAll(csvPath));
        QVERIFY2(csvText.contains(u'\n' + day + u';'), qPrintable(csvText));
        const QString csvLine = csvText.section(u'\n', row + 1, row + 1);
        // csv::field applies the CSV quoting to the expected values, so a closing such as
        // 26h03'15" is compared in its quoted form.
        QVERIFY2(csvLine.endsWith(u';' + csv::field(closing) + u';' + csv::field(opening)),
                 qPrintable(csvLine));

        QChart *chart = window.chartView()->chart();
        // The first vertical axis holds the hours; it must be a value axis so its min and max can
        // be read.
        auto *hours = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
        QVERIFY(hours);
        // The opening curve has the day's point: the opening in hours.
        const QRegularExpressionMatch hms =
            QRegularExpression(QStringLiteral("^(\\d+)h(\\d\\d)'(\\d\\d)''$")).match(opening);
        QVERIFY(hms.hasMatch());
        const double openingHours = hms.captured(1).toInt() + hms.captured(2).toInt() / 60.0
            + hms.captured(3).toInt() / 3600.0;
        bool found = false;
        for (QAbstractSeries *series : chart->series()) {
            for (const QPointF &point : static_cast<QLineSeries *>(series)->points()) {
                // Every point of every series must lie inside the hour axis, including closings
                // past 24 h such as 26h03'15".
                QVERIFY2(point.y() >= hours->min() && point.y() <= hours->max(),
                         qPrintable(QStringLiteral("%1 outside %2..%3")
                                        .arg(point.y())
                                        .arg(hours->min())
                                        .arg(hours->max())));
                // Only the personalised opening curve is searched for the day's point, within 1e-9
                // of the parsed hours.
                if (series->name() == QStringLiteral("OUVERTURE personnalisée")
                    && QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date() == date)
                    found = found || qAbs(point.y() - openingHours) < 1e-9;
            }
        }
        QVERIFY(found);
        QVERIFY(m_messages.isEmpty());
    }

    void calendarRangeRefused_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        // A range that ends before it starts is refused with a message naming both dates.
        QTest::newRow("empty") << QDate(2027, 7, 25) << QDate(2027, 7, 24)
                               << QStringLiteral(
                                      "La période est vide : le 25/07/2027 vient après le 24/07/2027.");
        // 1 January 2027 to 2 January 2028 counts 365 + 2 = 367 days, one over the 366-day limit.
        QTest::newRow("367 days") << QDate(2027, 1, 1) << QDate(2028, 1, 2)
                                  << QStringLiteral(
                                         "La période du 01/01/2027 au 02/01/2028 compte 367 jours : elle "
                                         "ne peut pas dépasser 366 jours.");
    }
    void calendarRangeRefused()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        window.show();
        // As the user types the dates.
        window.findChild<QDateEdit *>(QStringLiteral("to"))->setDate(to);
        window.findChild<QDateEdit *>(QStringLiteral("from"))->setDate(from);
        // A refused range leaves the message visible, the table empty, the PDF button disabled and
        // the chart without series.
        QCOMPARE(window.rangeProblem(), message);
        auto *label = window.findChild<QLabel *>(QStringLiteral("message"));
        QCOMPARE(label->text(), message);
        QVERIFY(label->isVisible());
        QCOMPARE(window.model()->rowCount(), 0);
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("savePdf"))->isEnabled());
        QVERIFY(window.chartView()->chart()->series().isEmpty());
        // 366 days are accepted.
        QVERIFY(window.setRange(raceday::CivilDate{2028, 1, 1}, raceday::CivilDate{2028, 12, 31}));
        QCOMPARE(window.model()->rowCount(), 366);
        QVERIFY(!label->isVisible());
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("savePdf"))->isEnabled());
    }

    void calendarFiles()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        // A two-day range keeps every file small: two rows in the CSV.
        QVERIFY(window.setRange(raceday::CivilDate{2027, 7, 24}, raceday::CivilDate{2027, 7, 25}));

        const QString csvPath = m_dir.filePath(QStringLiteral("calendrier.csv"));
        QVERIFY(window.saveCsv(csvPath));
        const QByteArray csvBytes = readAll(csvPath);
        // The BOM and header, then the first row: fields holding a double quote are quoted with
        // that quote doubled, while those ending in two apostrophes are left bare.
        QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"
                                    "Date;FERMETURE \xC3\xA0 PARIS;OUVERTURE \xC3\xA0 PARIS;Temps mort;"
                                    "FERMETURE personnalis\xC3\xA9"
                                    "e;OUVERTURE personnalis\xC3\xA9"
                                    "e\n"
                                    "24/07/2027;\"22h09'42\"\"\";\"5h45'51\"\"\";07h36'09'';\"22h09'42\"\"\";"
                                    "5h45'51''\n25/07/2027;"));
        // Three line ends: the header plus two rows, each ending in '\n'.
        QCOMPARE(csvBytes.count('\n'), 3);

        const QString pngPath = m_dir.filePath(QStringLiteral("graphique.png"));
        QVERIFY(window.saveChartPng(pngPath));
        const QImage png(pngPath);
        // The PNG is expected at exactly 2400 by 1500 pixels.
        QCOMPARE(png.size(), QSize(2400, 1500));

        const QString chartPdf = m_dir.filePath(QStringLiteral("graphique.pdf"));
        QVERIFY(window.saveChartPdf(chartPdf));
        // The chart PDF carries its title and legend as text that pdftotext can find.
        const QString chartText = pdfText(chartPdf);
        QVERIFY2(chartText.contains(
                     QStringLiteral("Heures de FERMETURE et d’OUVERTURE du 24/07/2027 au 25/07/2027")),
                 qPrintable(chartText));
        QVERIFY(chartText.contains(QStringLiteral("OUVERTURE personnalisée")));

        const QString tablePdf = m_dir.filePath(QStringLiteral("calendrier.pdf"));
        QVERIFY(window.savePdf(tablePdf));
        const QString tableText = pdfText(tablePdf);
        // The table PDF row with its fields in column order.
        QVERIFY(tableText.contains(QRegularExpression(
            QStringLiteral("24/07/2027 +22h09'42\" +5h45'51\" +07h36'09'' +22h09'42\" +5h45'51''"))));
        QVERIFY(tableText.contains(QStringLiteral("Page 1/1")));
        QVERIFY(m_messages.isEmpty());
    }

    void calendarPdfPages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The default range of 183 days must span at least three pages.
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr); // 183 days
        const QString path = m_dir.filePath(QStringLiteral("saison.pdf"));
        QVERIFY(window.savePdf(path));
        const QString all = pdfText(path);
        const int pages = int(all.count(QLatin1Char('\f')));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(path, page);
            QVERIFY(text.contains(QStringLiteral("Page %1/%2").arg(page).arg(pages)));
            // The headings are repeated on every page.
            QVERIFY(text.contains(QStringLiteral("FERMETURE personnalisée")));
        }
        // The first date of the range is on the first page and the last date on the final page.
        QVERIFY(pdfText(path, 1).contains(QStringLiteral("01/04/2027")));
        QVERIFY(pdfText(path, pages).contains(QStringLiteral("30/09/2027")));
    }

    void calendarFailedSave()
    {
        CalendarWindow window(raceday::kBuiltInLoft, raceday::CivilDate{2027, 7, 24}, nullptr);
        // A folder that does not exist makes the PNG save fail with one message naming the path,
        // no file, and the 183 rows still there.
        const QString path = m_dir.filePath(QStringLiteral("pas-de-dossier/graphique.png"));
        QVERIFY(!window.saveChartPng(path));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("Le graphique n’a pas pu être enregistré : ")),
                 qPrintable(m_messages.first()));
        QVERIFY(m_messages.first().contains(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(window.model()->rowCount(), 183);
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SheetWindowsTest)
#include "tst_sheetwindows.moc"
