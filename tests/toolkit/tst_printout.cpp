// Printing to a PDF file through the printer set-up: the pages are painted in
// memory, then written whole through the checked save. A folder that cannot
// be written, a missing folder, a read-only file or a full disk is reported in
// French and keeps the old file exactly as it was; nothing is left beside it.
#include "filesizelimit.h"
#include "permissions.h"
#include "printout.h"
#include "tablepaint.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// The output of a poppler tool on a file, or an empty text.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

toolkit::PaintedTable smallTable()
{
    toolkit::PaintedTable table;
    table.title = QStringLiteral("Calendrier des heures");
    table.header = QStringList{QStringLiteral("Date"), QStringLiteral("Temps mort")};
    table.rows = {{QStringLiteral("24/07/2027"), QStringLiteral("07h36'09''")}};
    return table;
}

// Pages as the list's printout paints them: its own painter, a text per page.
QString twoPages(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("pas de début");
    painter.drawText(QPointF(100, 100), QStringLiteral("première page"));
    if (!device.newPage())
        return QStringLiteral("pas de seconde page");
    painter.drawText(QPointF(100, 100), QStringLiteral("seconde page"));
    return painter.end() ? QString() : QStringLiteral("pas de fin");
}

enum class Place { NewFile, OldFile, MissingFolder, ReadOnlyFolder, ReadOnlyFile, FullDisk };

} // namespace

Q_DECLARE_METATYPE(Place)

class TestPrintout : public QObject {
    Q_OBJECT
private slots:
    void pdfThroughTheCheckedSave_data();
    void pdfThroughTheCheckedSave();
    void pdfTakesThePrintersPages();
    void paintFailureWritesNothing();
    void wideTableTurnsLandscape_data();
    void wideTableTurnsLandscape();
};

void TestPrintout::pdfThroughTheCheckedSave_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("printed");
    // The end of the French reason; empty where it ends with the system's
    // own reason (a permission refused, a file too large).
    QTest::addColumn<QString>("reason");
    QTest::newRow("new file") << Place::NewFile << true << QString();
    QTest::newRow("old file replaced") << Place::OldFile << true << QString();
    QTest::newRow("missing folder") << Place::MissingFolder << false
                                    << QStringLiteral("le dossier %1 n’existe pas.");
    QTest::newRow("read-only folder") << Place::ReadOnlyFolder << false << QString();
    QTest::newRow("read-only file") << Place::ReadOnlyFile << false
                                    << QStringLiteral("le fichier est en lecture seule.");
    QTest::newRow("full disk") << Place::FullDisk << false << QString();
}

void TestPrintout::pdfThroughTheCheckedSave()
{
    QFETCH(Place, place);
    QFETCH(bool, printed);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    if (place == Place::MissingFolder)
        folder = dir.filePath(QStringLiteral("absent"));
    const QString path = folder + QStringLiteral("/calendrier.pdf");
    const QByteArray old = "%PDF-1.4 the old printout, kept on a failure\n";
    if (place != Place::NewFile && place != Place::MissingFolder)
        QVERIFY(writeFile(path, old));
    const QStringList before = entriesOf(dir.path());

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    QString error;
    {
        PermissionsApply permissions;
        std::optional<FileSizeLimit> limit;
        if (place == Place::ReadOnlyFolder) {
            if (!permissions.applies())
                QSKIP("file permissions do not apply to this process");
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (place == Place::ReadOnlyFile) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (place == Place::FullDisk) {
            // Room for the old file, not for the new one.
            limit.emplace(old.size() + 100);
            QVERIFY(limit->ok());
        }
        error = toolkit::printTable(printer, smallTable());
        limit.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    if (printed) {
        QCOMPARE(error, QString());
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            const QString text = poppler(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), path, QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Calendrier des heures")), qPrintable(text));
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("24/07/2027 +07h36'09''"))));
            QVERIFY(text.contains(QStringLiteral("Page 1/1")));
        }
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("calendrier.pdf")});
        return;
    }
    const QString start = QStringLiteral("Le fichier %1 n’a pas pu être écrit : ").arg(path);
    QVERIFY2(error.startsWith(start), qPrintable(error));
    if (!reason.isEmpty())
        QCOMPARE(error.mid(start.size()),
                 reason.contains(QStringLiteral("%1")) ? reason.arg(folder) : reason);
    else
        QVERIFY2(error.size() > start.size() + 1 && error.endsWith(u'.'), qPrintable(error));
    // The old file as it was, and nothing left beside it.
    if (place == Place::MissingFolder)
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(readAll(path), old);
    QCOMPARE(entriesOf(dir.path()), before);
}

// The file has the printer's pages: its paper, orientation and name, and as
// many pages as were painted.
void TestPrintout::pdfTakesThePrintersPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Liste des lieux de lâcher"));
    const toolkit::PrintResult result = toolkit::printPages(printer, twoPages);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\n"))), qPrintable(info));
    // A5 is 148 mm x 210 mm: 419.53 x 595.28 points, across in landscape.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY2(qAbs(size.captured(1).toDouble() - 595.28) < 1 && qAbs(size.captured(2).toDouble() - 419.53) < 1,
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Liste des lieux de lâcher")), qPrintable(info));
    const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("première page")));
    QVERIFY(text.contains(QStringLiteral("seconde page")));
}

// Pages that cannot be painted leave the old file alone.
void TestPrintout::paintFailureWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    QVERIFY(writeFile(path, "old"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const toolkit::PrintResult result = toolkit::printPages(
        printer, [](QPagedPaintDevice &) { return QStringLiteral("la page est trop petite"); });
    QCOMPARE(result.error, QStringLiteral("la page est trop petite"));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("liste.pdf")});
}

void TestPrintout::wideTableTurnsLandscape_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("landscape");
    // Each cell holds 20 digits, 11.12 ems of Liberation Sans (a digit is
    // 0.556 em, an M 0.833): 100.1 points at 9 points, 88.96 at 8. An A4 page
    // in portrait has 510 points between its 15 mm margins.
    //  - 4 columns at 9 points with blanks of 1.5 em: 400.3 + 3 x 11.25 = 434.
    //  - 5 columns: 545 at 9 points, 515 at 8.5; at 8.5 with blanks of 1 em:
    //    472.6 + 4 x 7.08 = 501, portrait still.
    //  - 6 columns, even at 8 points with blanks of 1 em: 533.8 + 5 x 6.66 =
    //    567: landscape.
    QTest::newRow("four columns") << 4 << false;
    QTest::newRow("five, smaller and closer") << 5 << false;
    QTest::newRow("six: landscape") << 6 << true;
}

// A table too wide for a portrait page keeps a body of 8 points at least and
// turns the page to landscape.
void TestPrintout::wideTableTurnsLandscape()
{
    QFETCH(int, columns);
    QFETCH(bool, landscape);
    toolkit::PaintedTable table;
    table.title = QStringLiteral("Essai");
    for (int c = 0; c < columns; ++c)
        table.header << QStringLiteral("C%1").arg(c);
    for (int r = 0; r < 3; ++r)
        table.rows << QStringList(columns, QStringLiteral("01234567890123456789"));
    QString error;
    const QByteArray pdf = toolkit::tablePdf(table, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    QVERIFY(box.hasMatch());
    QCOMPARE(box.captured(1).toDouble() > box.captured(2).toDouble(), landscape);
}

QTEST_MAIN(TestPrintout)
#include "tst_printout.moc"
