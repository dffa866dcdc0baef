// Printing the list of release points to PDF, the printer set-up and the
// editor's help text.
#include "printlist.h"
#include "toolkit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A list line as the editor holds it: the name in 25 characters, then the
// three coordinates right-aligned in 10 characters each.
QString listLine(const QString &name, double lat, double est, double ouest)
{
    auto column = [](double v) { return QString::number(v, 'g', 15).rightJustified(10); };
    return name.leftJustified(25, QLatin1Char(' '), true) + column(lat) + column(est) + column(ouest);
}

// `count` distinct points, named after their number so that a printed line
// tells which point it is.
QStringList numberedPoints(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << listLine(QStringLiteral("LIEU%1").arg(i, 5, 10, QLatin1Char('0')), 500000 + i,
                          i % 2 ? 21112 : 0, i % 2 ? 0 : 13030);
    return lines;
}

QStringList threePoints()
{
    return {listLine(QStringLiteral("ARRAS"), 501730, 24650, 0),
            listLine(QStringLiteral("BRIVE"), 450930, 13200, 0),
            listLine(QStringLiteral("NANTES"), 471305, 0, 13312)};
}

// The pages of a PDF as pdftotext lays them out (form feeds between pages),
// each page a list of lines with trailing blanks removed.
QList<QStringList> pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                   QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QList<QStringList> pages;
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    if (!pageTexts.isEmpty() && pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    for (const QString &pageText : std::as_const(pageTexts)) {
        QStringList lines;
        for (QString line : pageText.split(QLatin1Char('\n'))) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines << line;
        }
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        pages << lines;
    }
    return pages;
}

// A word of a PDF page with its box, in points from the page's top-left corner,
// as pdftotext -bbox reports it.
struct Word {
    QString text;
    QRectF box;
};
using WordPage = QList<Word>;

QList<WordPage> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<WordPage> pages;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(WordPage());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                                  a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// The box of the first word `text` on the page; an empty box when it is not there.
QRectF boxOf(const WordPage &page, const QString &text)
{
    for (const Word &word : page)
        if (word.text == text)
            return word.box;
    return {};
}

// The printable area of `printer` in points from the page's top-left corner.
QRectF printableArea(const QPrinter &printer)
{
    return printer.pageLayout().paintRect(QPageLayout::Point);
}

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// Compares two positions in points, to a tenth of a point.
#define COMPARE_POINTS(actual, expected)                                                                     \
    QVERIFY2(                                                                                                \
        qAbs((actual) - (expected)) < 0.1,                                                                   \
        qPrintable(                                                                                          \
            QStringLiteral("%1 is %2, expected %3").arg(QStringLiteral(#actual)).arg(actual).arg(expected)))

// The non-empty lines of a page.
QStringList textLines(const QStringList &page)
{
    QStringList out;
    for (const QString &line : page)
        if (!line.trimmed().isEmpty())
            out << line;
    return out;
}

void usePdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
}

const QString kTitle = QStringLiteral("Liste des LIEUX de LACHER du FICHIER GENERAL");

} // namespace

class TestPrintList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesHoldTheirLines_data();
    void pagesHoldTheirLines();
    void numberColumn_data();
    void numberColumn();
    void headingsStandOverTheirColumns_data();
    void headingsStandOverTheirColumns();

    void printsThreePoints();
    void longListContinuesOnNumberedPages();
    void numbersAboveNineHundredNinetyNineStayAligned();
    void emptyListPrintsNothing();
    void refusesWhatCannotBePrinted_data();
    void refusesWhatCannotBePrinted();

    void commandTellsWhenNoPrinterIsAvailable();
    void setUpChoiceIsUsedByTheNextPrint();

private:
    bool havePdfToText() const;
    QTemporaryDir m_dir;
    // The program's printer, as the shell hands it to the windows.
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_messages;
};

void TestPrintList::init()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QVERIFY(m_dir.isValid());
    m_messages.clear();
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
}

void TestPrintList::cleanup()
{
    toolkit::setMessageSink({});
}

bool TestPrintList::havePdfToText() const
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// ---- the text of the pages -------------------------------------------------------

void TestPrintList::pagesHoldTheirLines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QList<int>>("pointsPerPage");

    QTest::newRow("three points, one page") << 3 << 60 << QList<int>{3};
    QTest::newRow("first page exactly full") << 3 << 8 << QList<int>{3};
    QTest::newRow("one point more than the first page") << 4 << 8 << QList<int>{3, 1};
    QTest::newRow("three pages") << 10 << 8 << QList<int>{3, 5, 2};
    QTest::newRow("smallest page") << 3 << kMinimumLinesPerPage << QList<int>{1, 2};
    QTest::newRow("page too small") << 3 << kMinimumLinesPerPage - 1 << QList<int>{};
    QTest::newRow("empty list") << 0 << 60 << QList<int>{};
}

// Every page starts with its headings, and the points follow one another
// across the pages, numbered from 1, none lost or repeated.
void TestPrintList::pagesHoldTheirLines()
{
    QFETCH(int, count);
    QFETCH(int, linesPerPage);
    QFETCH(QList<int>, pointsPerPage);

    const QStringList lines = numberedPoints(count);
    const QList<QStringList> pages = releasePointPages(lines, linesPerPage);
    QCOMPARE(pages.size(), pointsPerPage.size());

    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList &page = pages.at(p);
        QVERIFY(page.size() <= linesPerPage);
        const int head = p == 0 ? 5 : 3;
        QCOMPARE(page.size(), head + pointsPerPage.at(p));
        if (p == 0) {
            QCOMPARE(page.at(0), kTitle);
            QCOMPARE(page.at(1), QString());
        }
        QVERIFY(page.at(head - 3).contains(QStringLiteral("Latitudes   Longitudes")));
        QVERIFY(page.at(head - 2).contains(QStringLiteral("EST    OUEST")));
        QCOMPARE(page.at(head - 1), QString());
        for (int i = head; i < page.size(); ++i, ++next)
            QCOMPARE(page.at(i),
                     QString::number(next).rightJustified(3) + QLatin1Char(' ') + lines.at(next - 1));
    }
    QCOMPARE(next, pages.isEmpty() ? 1 : count + 1);
}

void TestPrintList::numberColumn_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("7 of 12") << 12 << 7 << QStringLiteral("  7 ");
    QTest::newRow("12 of 12") << 12 << 12 << QStringLiteral(" 12 ");
    QTest::newRow("999 of 999") << 999 << 999 << QStringLiteral("999 ");
    QTest::newRow("7 of 1000") << 1000 << 7 << QStringLiteral("   7 ");
    QTest::newRow("1000 of 1000") << 1000 << 1000 << QStringLiteral("1000 ");
    QTest::newRow("7 of 32767") << 32767 << 7 << QStringLiteral("    7 ");
    QTest::newRow("32767 of 32767") << 32767 << 32767 << QStringLiteral("32767 ");
}

// A point line is its number right-aligned in the number column, a blank and
// the list line; the column widens for the whole list above 999 points.
void TestPrintList::numberColumn()
{
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(QString, prefix);

    const QStringList lines = numberedPoints(count);
    const QList<QStringList> pages = releasePointPages(lines, 1 << 20);
    QCOMPARE(pages.size(), 1);
    const QString printed = pages.first().at(4 + number);
    QCOMPARE(printed, prefix + lines.at(number - 1));
}

void TestPrintList::headingsStandOverTheirColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("3 points") << 3;
    QTest::newRow("999 points") << 999;
    QTest::newRow("1000 points") << 1000;
    QTest::newRow("32767 points") << 32767;
}

// "Latitudes" starts where the latitude column starts, "Longitudes" two
// characters into the east column, "EST" one character into it and "OUEST"
// eight, whatever the width of the number column; both heading lines are 52
// characters wide with the standard column.
void TestPrintList::headingsStandOverTheirColumns()
{
    QFETCH(int, count);

    const QList<QStringList> pages = releasePointPages(numberedPoints(count), 1 << 20);
    QCOMPARE(pages.size(), 1);
    const QStringList &page = pages.first();
    const int pointStart = int(page.at(5).indexOf(QStringLiteral("LIEU")));
    const int latColumn = pointStart + 25; // name is 25 characters wide
    const int estColumn = latColumn + 10;

    const QString latitudes = page.at(2);
    const QString eastWest = page.at(3);
    QCOMPARE(latitudes.indexOf(QStringLiteral("Latitudes")), latColumn);
    QCOMPARE(latitudes.indexOf(QStringLiteral("Longitudes")), estColumn + 2);
    QCOMPARE(eastWest.indexOf(QStringLiteral("EST")), estColumn + 1);
    QCOMPARE(eastWest.indexOf(QStringLiteral("OUEST")), estColumn + 8);
    QCOMPARE(latitudes.size(), 52 + pointStart - 4);
    QCOMPARE(eastWest.size(), 52 + pointStart - 4);
    QVERIFY(latitudes.endsWith(QStringLiteral("Longitudes ")));
}

// ---- printing to PDF --------------------------------------------------------------

void TestPrintList::printsThreePoints()
{
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = m_dir.filePath(QStringLiteral("trois.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, path);

    QString error;
    QVERIFY2(printReleasePoints(printer, threePoints(), &error), qPrintable(error));
    const QList<QStringList> pages = pdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QStringList text = textLines(pages.first());
    // the title, the two headings, the three points and the page number
    QCOMPARE(text.size(), 7);
    QCOMPARE(text.at(0).trimmed(), kTitle);
    QVERIFY(text.at(1).contains(QRegularExpression(QStringLiteral("^\\s+Latitudes\\s+Longitudes$"))));
    QVERIFY(text.at(2).contains(QRegularExpression(QStringLiteral("^\\s+EST\\s+OUEST$"))));
    QVERIFY(text.at(3).contains(QRegularExpression(QStringLiteral("^\\s*1 ARRAS\\s+501730\\s+24650\\s+0$"))));
    QVERIFY(text.at(4).contains(QRegularExpression(QStringLiteral("^\\s*2 BRIVE\\s+450930\\s+13200\\s+0$"))));
    QVERIFY(
        text.at(5).contains(QRegularExpression(QStringLiteral("^\\s*3 NANTES\\s+471305\\s+0\\s+13312$"))));
    QCOMPARE(text.at(6).trimmed(), QStringLiteral("Page 1/1"));

    // Where the words stand on the page.
    const QList<WordPage> words = pdfWords(path);
    QCOMPARE(words.size(), 1);
    const WordPage &page = words.first();
    const QRectF area = printableArea(printer);
    const QRectF lat = boxOf(page, QStringLiteral("501730"));
    const QRectF est = boxOf(page, QStringLiteral("24650"));
    const QRectF ouest = boxOf(page, QStringLiteral("13312"));
    const double charWidth = lat.width() / 6;
    QVERIFY(charWidth > 0);

    // The title at 10 mm right of and 10 mm below the printable area's
    // top-left corner; the points from its left edge, the number in 3 characters.
    const QRectF title = boxOf(page, QStringLiteral("Liste"));
    COMPARE_POINTS(title.left(), area.left() + 10 * kPointsPerMillimetre);
    QVERIFY(qAbs(title.top() - (area.top() + 10 * kPointsPerMillimetre)) < 1.0);
    COMPARE_POINTS(boxOf(page, QStringLiteral("1")).left(), area.left() + 2 * charWidth);
    COMPARE_POINTS(boxOf(page, QStringLiteral("ARRAS")).left(), area.left() + 4 * charWidth);

    // The headings over their columns: each number column is 10 characters
    // wide and ends where its right-aligned number ends.
    COMPARE_POINTS(boxOf(page, QStringLiteral("Latitudes")).left(), lat.right() - 10 * charWidth);
    COMPARE_POINTS(boxOf(page, QStringLiteral("Longitudes")).left(), est.right() - 8 * charWidth);
    COMPARE_POINTS(boxOf(page, QStringLiteral("EST")).left(), est.right() - 9 * charWidth);
    COMPARE_POINTS(boxOf(page, QStringLiteral("OUEST")).left(), ouest.right() - 12 * charWidth);

    // Lines one below the other at the same spacing.
    const double step = boxOf(page, QStringLiteral("2")).top() - boxOf(page, QStringLiteral("1")).top();
    QVERIFY(step > 0);
    COMPARE_POINTS(boxOf(page, QStringLiteral("3")).top() - boxOf(page, QStringLiteral("2")).top(), step);
    COMPARE_POINTS(boxOf(page, QStringLiteral("Latitudes")).top() - title.top(), 2 * step);
    COMPARE_POINTS(boxOf(page, QStringLiteral("1")).top() - title.top(), 5 * step);

    // The page number in the bottom margin, below the text and inside the page.
    const QRectF number = boxOf(page, QStringLiteral("1/1"));
    QVERIFY(number.top() > area.bottom() - 10 * kPointsPerMillimetre);
    for (const Word &word : page) {
        QVERIFY2(area.contains(word.box), qPrintable(word.text));
        if (word.text != QStringLiteral("Page") && word.text != QStringLiteral("1/1"))
            QVERIFY(word.box.bottom() <= number.top());
    }
}

// Each page starts with the headings, the points follow one another across
// the pages and every page shows its number.
void TestPrintList::longListContinuesOnNumberedPages()
{
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, path);
    const int count = 120;

    QString error;
    QVERIFY2(printReleasePoints(printer, numberedPoints(count), &error), qPrintable(error));
    const QList<QStringList> pages = pdfPages(path);
    QVERIFY(pages.size() >= 2);

    int next = 1;
    const QRegularExpression point(QStringLiteral("^\\s*(\\d+) LIEU(\\d{5})\\s"));
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList text = textLines(pages.at(p));
        int line = 0;
        if (p == 0)
            QCOMPARE(text.at(line++).trimmed(), kTitle);
        QVERIFY2(text.at(line++).contains(QStringLiteral("Latitudes")),
                 qPrintable(QStringLiteral("page %1").arg(p + 1)));
        QVERIFY(text.at(line++).contains(QRegularExpression(QStringLiteral("EST\\s+OUEST"))));
        for (; line < text.size() - 1; ++line, ++next) {
            const QRegularExpressionMatch m = point.match(text.at(line));
            QVERIFY2(m.hasMatch(), qPrintable(text.at(line)));
            QCOMPARE(m.captured(1).toInt(), next);
            QCOMPARE(m.captured(2).toInt(), next);
        }
        QCOMPARE(text.last().trimmed(), pageNumberText(p + 1, int(pages.size())));
    }
    QCOMPARE(next, count + 1);

    // Nothing outside the printable area; the headings of a continuation
    // page stand where they stand on the first page.
    const QList<WordPage> words = pdfWords(path);
    QCOMPARE(words.size(), pages.size());
    const QRectF area = printableArea(printer);
    const QRectF firstHeading = boxOf(words.first(), QStringLiteral("Latitudes"));
    const QRectF title = boxOf(words.first(), QStringLiteral("Liste"));
    for (const WordPage &page : words) {
        for (const Word &word : page)
            QVERIFY2(area.contains(word.box), qPrintable(word.text));
        const QRectF heading = boxOf(page, QStringLiteral("Latitudes"));
        COMPARE_POINTS(heading.left(), firstHeading.left());
        if (&page != &words.first())
            COMPARE_POINTS(heading.top(), title.top());
    }
}

void TestPrintList::numbersAboveNineHundredNinetyNineStayAligned()
{
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = m_dir.filePath(QStringLiteral("mille.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, path);
    const int count = 1001;

    QString error;
    QVERIFY2(printReleasePoints(printer, numberedPoints(count), &error), qPrintable(error));
    const QList<WordPage> words = pdfWords(path);
    QVERIFY(words.size() > 1);

    // On the first page (numbers of one to three digits) and the last (four
    // digits), the numbers end in one column, the names start in one column
    // and "Latitudes" stands 25 characters (the name's width) right of them.
    const QRectF area = printableArea(printer);
    const QRectF lat = boxOf(words.first(), QStringLiteral("500001"));
    const double charWidth = lat.width() / 6;
    const QRegularExpression pointName(QStringLiteral("^LIEU\\d{5}$"));
    for (const WordPage &page : {words.first(), words.last()}) {
        const QRectF heading = boxOf(page, QStringLiteral("Latitudes"));
        int names = 0;
        for (qsizetype i = 0; i < page.size(); ++i) {
            const Word &word = page.at(i);
            if (!word.text.contains(pointName))
                continue;
            ++names;
            const int number = word.text.mid(4).toInt();
            const QRectF numberBox = boxOf(page, QString::number(number));
            COMPARE_POINTS(word.box.left(), area.left() + 5 * charWidth);
            COMPARE_POINTS(numberBox.right(), area.left() + 4 * charWidth);
            COMPARE_POINTS(heading.left(), word.box.left() + 25 * charWidth);
        }
        QVERIFY(names > 0);
    }
    QVERIFY(boxOf(words.last(), QStringLiteral("LIEU01001")).isValid());
}

void TestPrintList::emptyListPrintsNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("vide.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, path);
    QString error;
    QVERIFY(printReleasePoints(printer, {}, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!QFile::exists(path));

    usePdf(*m_printer, path);
    printListCommand(nullptr, *m_printer, {});
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_messages.isEmpty());
}

void TestPrintList::refusesWhatCannotBePrinted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("paper"); // millimetres
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing folder") << QStringLiteral("absent/liste.pdf") << QSizeF(210, 297)
                                    << QStringLiteral("n’a pas pu être écrit : le dossier");
    QTest::newRow("page too narrow") << QStringLiteral("etroit.pdf") << QSizeF(100, 297)
                                     << QStringLiteral("trop petite");
    QTest::newRow("page too short") << QStringLiteral("court.pdf") << QSizeF(210, 40)
                                    << QStringLiteral("trop petite");
}

// A print that cannot be done says why in French and leaves no document.
void TestPrintList::refusesWhatCannotBePrinted()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, paper);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(file);
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, path);
    printer.setPageSize(QPageSize(paper, QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

    QString error;
    QVERIFY(!printReleasePoints(printer, threePoints(), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!QFile::exists(path));

    usePdf(*m_printer, path);
    m_printer->setPageSize(QPageSize(paper, QPageSize::Millimeter));
    printListCommand(nullptr, *m_printer, threePoints());
    QCOMPARE(m_messages, QStringList{error});
    QVERIFY(!QFile::exists(path));
}

// ---- the menu commands ----------------------------------------------------------------

// main() hides every CUPS printer from this test, so the program's printer
// starts with nothing to print on.
void TestPrintList::commandTellsWhenNoPrinterIsAvailable()
{
    QPrinter &printer = *m_printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    printListCommand(nullptr, printer, threePoints());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(QStringLiteral("Aucune imprimante n’est disponible")),
             qPrintable(m_messages.first()));

    m_messages.clear();
    const QString path = m_dir.filePath(QStringLiteral("commande.pdf"));
    usePdf(printer, path);
    printListCommand(nullptr, printer, threePoints());
    QVERIFY(m_messages.isEmpty());
    QVERIFY(QFile::exists(path));
}

// The set-up dialog works on the program's printer: a file chosen there is where
// the next print goes.
void TestPrintList::setUpChoiceIsUsedByTheNextPrint()
{
    const QString before = m_dir.filePath(QStringLiteral("avant.pdf"));
    const QString chosen = m_dir.filePath(QStringLiteral("choisi.pdf"));
    usePdf(*m_printer, before);

    QString title;
    QString okText;
    QString cancelText;
    bool edited = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                okText = ok->text();
            if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
                cancelText = cancel->text();
        }
        if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))) {
            file->setText(chosen);
            edited = true;
        }
        dialog->accept();
    });
    configurePrinterCommand(nullptr, *m_printer);

    QCOMPARE(title, QStringLiteral("Configuration de l'imprimante"));
    QCOMPARE(okText, QStringLiteral("OK"));
    // The dialog speaks French wherever Qt's French translation is installed.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")))
        QCOMPARE(cancelText, QStringLiteral("Annuler"));
    QVERIFY(edited);
    QCOMPARE(m_printer->outputFileName(), chosen);

    printListCommand(nullptr, *m_printer, threePoints());
    QVERIFY(m_messages.isEmpty());
    QVERIFY(QFile::exists(chosen));
    QVERIFY(!QFile::exists(before));
}

int main(int argc, char *argv[])
{
    // No CUPS printer may leak into these tests: point the CUPS client at a
    // server that does not exist.
    QTemporaryDir nowhere;
    qputenv("CUPS_SERVER", QFile::encodeName(nowhere.filePath(QStringLiteral("no-cupsd.sock"))));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPrintList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printlist.moc"
