// The loft as the main window shows it is the loft every tool window names:
// the longitude in use is the one the main window shows, also when it is 0.
#include "depart.h"
#include "frmsplash.h"
#include "lieux.h"
#include "pointfile.h"
#include "shell.h"
#include "toolkit.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class LoftTextsTest : public QObject {
    Q_OBJECT

private:
    // Made the current directory in initTestCase, so relative file names used during the test
    // resolve inside it; it also holds the "distgen" file.
    QTemporaryDir m_dir;
    // Receives INI-format user settings through QSettings::setPath, so any settings written during
    // the test stay out of the real user profile.
    QTemporaryDir m_settingsDir;
    // Working directory from before the test, restored in cleanupTestCase.
    QString m_savedDir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        m_savedDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Writes a one-entry "distgen" file built by formligne; the .ok field must be true or the
        // whole test case stops here.
        QVERIFY(fixtures::writeLines(m_dir.filePath(QStringLiteral("distgen")),
                                     {formligne({QStringLiteral("ARRAS"), 501730, 24650, 0})})
                    .ok);
        // Replaces the message sink with one that drops every message for the run; cleanupTestCase
        // resets it with an empty sink.
        toolkit::setMessageSink([](const QString &) {});
    }
    void cleanupTestCase()
    {
        toolkit::setMessageSink({});
        QVERIFY(QDir::setCurrent(m_savedDir));
    }

    void toolWindowsNameTheLongitudeShown_data()
    {
        QTest::addColumn<QString>("tool");  // the action of the menu "Outils"
        QTest::addColumn<QString>("label"); // the label that names the loft
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("steps"); // west spinner steps after the loft 48:50:00 N, 0 E
        QTest::addColumn<QString>("expected");

        struct Tool {
            const char *action, *label, *prefix;
        };
        const Tool tools[] = {
            {"calculVitesse", "colombier", "Colombier : "},
            {"previsions", "colombier", "Colombier : "},
            {"carnetDistances", "title", "Carnet des distances du colombier "},
            {"calendrierHeures", "title", "Calendrier des heures du colombier "},
        };
        // Each tool gets three rows, so the table holds twelve rows.
        for (const Tool &t : tools) {
            const QString tool = QString::fromLatin1(t.action);
            // Both longitudes 0, the east one shown.
            QTest::newRow(qPrintable(tool + QStringLiteral(", east 0"))) << tool << t.label << t.prefix << ""
                                                                         << "48:50:00,00 N, 00:00:00,00 E";
            // The west one shown, stepped one degree up and back to 0.
            QTest::newRow(qPrintable(tool + QStringLiteral(", west 0")))
                << tool << t.label << t.prefix << "1001,1000"
                << "48:50:00,00 N, 00:00:00,00 O";
            // One step up from the start position 1000 gives one degree west, so the loft reads
            // 01:00:00,00 O.
            QTest::newRow(qPrintable(tool + QStringLiteral(", west 1 degree")))
                << tool << t.label << t.prefix << "1001"
                << "48:50:00,00 N, 01:00:00,00 O";
        }
    }
    void toolWindowsNameTheLongitudeShown()
    {
        QFETCH(QString, tool);
        QFETCH(QString, label);
        QFETCH(QString, prefix);
        QFETCH(QString, steps);
        QFETCH(QString, expected);

        Shell shell;
        shell.start();
        // Clicking the splash's "Label1" moves on to the main window; the posted deferred
        // deletions are then delivered before the window is looked up.
        QTest::mouseClick(shell.splash()->findChild<QWidget *>(QStringLiteral("Label1")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Depart *depart = shell.depart();
        QVERIFY(depart);
        depart->setLoft(raceday::Loft{485000, 0, 0});
        QScrollBar *westDegrees = depart->findChild<QScrollBar *>(QStringLiteral("VScroll3(1)"));
        // Positions are applied in order; SkipEmptyParts turns an empty steps string into no steps
        // at all, leaving the west spinner untouched.
        for (const QString &position : steps.split(u',', Qt::SkipEmptyParts))
            westDegrees->setValue(position.toInt());
        const bool west = !steps.isEmpty();
        const QString shownEast = depart->findChild<QLabel *>(QStringLiteral("Label14"))->text();
        const QString shownWest = depart->findChild<QLabel *>(QStringLiteral("Label15"))->text();
        // Only one longitude label may hold text, the other must be empty. expected.mid(15, 11) is
        // the longitude without its letter: in "48:50:00,00 N, 00:00:00,00 O" it is "00:00:00,00".
        QCOMPARE(west ? shownEast : shownWest, QString());
        QCOMPARE(west ? shownWest : shownEast, expected.mid(15, 11));

        depart->findChild<QAction *>(tool)->trigger();
        // Exactly one label with that object name must exist under the main window, and it must
        // show the prefix followed by the whole loft text.
        const QList<QLabel *> named = depart->findChildren<QLabel *>(label);
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first()->text(), prefix + expected);
        // Quitting and flushing deferred deletions ends this row's windows before the next row
        // starts its own shell.
        shell.quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(LoftTextsTest)
#include "tst_lofttexts.moc"
