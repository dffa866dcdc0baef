// Printing the list through a real CUPS queue whose cups-pdf back end writes
// the printed pages to a PDF file. Run by with-private-cupsd.sh, which starts
// a private cupsd with one such queue as the default printer.
#include "printlist.h"
#include "toolkit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace {

QString listLine(int i)
{
    return QStringLiteral("LIEU%1").arg(i, 5, 10, QLatin1Char('0')).leftJustified(25)
        + QString::number(500000 + i).rightJustified(10) + QString::number(21112).rightJustified(10)
        + QStringLiteral("         0");
}

// Where cups-pdf puts the files of the current user: the "Out" setting of its
// configuration, ${HOME}/PDF unless it says otherwise, ${HOME} being the home
// folder of the user's account.
QString cupsPdfOutputFolder()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QRegularExpression setting(QStringLiteral("^\\s*Out\\s+(\\S.*?)\\s*$"));
        while (!conf.atEnd()) {
            const QRegularExpressionMatch m = setting.match(QString::fromUtf8(conf.readLine()));
            if (m.hasMatch())
                out = m.captured(1);
        }
    }
    // cups-pdf takes the home folder of the user's account, not the HOME
    // the test runs with (a folder of its own).
    const passwd *account = ::getpwuid(::getuid());
    out.replace(QStringLiteral("${HOME}"),
                account ? QString::fromLocal8Bit(account->pw_dir) : QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

QSet<QString> pdfFilesIn(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(names.cbegin(), names.cend());
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printerStartsOnTheDefaultQueue();
    void printsThroughTheQueue_data();
    void printsThroughTheQueue();

private:
    // The program's printer, as the shell hands it to the windows.
    std::unique_ptr<QPrinter> m_printer;
    QString m_queue;
    QStringList m_messages;
};

void TestPrintQueue::initTestCase()
{
    m_queue = qEnvironmentVariable("PELVARO_TEST_QUEUE");
    if (m_queue.isEmpty())
        QSKIP("needs the private CUPS server of with-private-cupsd.sh");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

void TestPrintQueue::printerStartsOnTheDefaultQueue()
{
    QVERIFY(QPrinterInfo::availablePrinterNames().contains(m_queue));
    QCOMPARE(m_printer->outputFormat(), QPrinter::NativeFormat);
    QCOMPARE(m_printer->printerName(), m_queue);
}

void TestPrintQueue::printsThroughTheQueue_data()
{
    QTest::addColumn<bool>("queueChosen");
    QTest::newRow("queue chosen") << true;
    // A printer left without a queue or a file takes the default queue.
    QTest::newRow("nothing chosen yet") << false;
}

void TestPrintQueue::printsThroughTheQueue()
{
    QFETCH(bool, queueChosen);
    m_messages.clear();
    if (queueChosen) {
        m_printer->setPrinterName(m_queue);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(QString());
    }

    const QString folder = cupsPdfOutputFolder();
    const bool folderExisted = QFileInfo(folder).isDir();
    const QSet<QString> before = pdfFilesIn(folder);

    QStringList lines;
    const int count = 120;
    for (int i = 1; i <= count; ++i)
        lines << listLine(i);
    printListCommand(nullptr, *m_printer, lines);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

    // The job passes through the queue's filters and the back end; wait until
    // the queue is empty and the file is there.
    QSet<QString> added;
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        const QString pending = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue});
        added = pdfFilesIn(folder) - before;
        if (pending.trimmed().isEmpty() && !added.isEmpty())
            break;
        QThread::msleep(200);
    }
    QCOMPARE(added.size(), 1);
    const QString path = QDir(folder).filePath(*added.cbegin());

    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                              path, QStringLiteral("-")});
    QFile::remove(path);
    if (!folderExisted)
        QDir().rmdir(folder);

    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY(pages.size() >= 2);
    QVERIFY2(pages.first().contains(QStringLiteral("Liste des LIEUX de LACHER du FICHIER GENERAL")),
             qPrintable(pages.first().left(600)));
    int next = 1;
    const QRegularExpression point(QStringLiteral("^\\s*(\\d+) LIEU(\\d{5})\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        QVERIFY(page.contains(QRegularExpression(QStringLiteral("Latitudes\\s+Longitudes"))));
        QVERIFY(page.contains(pageNumberText(p + 1, int(pages.size()))));
        for (auto it = point.globalMatch(page); it.hasNext(); ++next) {
            const QRegularExpressionMatch m = it.next();
            QCOMPARE(m.captured(1).toInt(), next);
            QCOMPARE(m.captured(2).toInt(), next);
            QCOMPARE(m.captured(3).toInt(), 500000 + next);
        }
    }
    QCOMPARE(next, count + 1);
}

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
