// The tool windows that read the release-point file (velocity, forecast,
// distance sheet) meet what is not a regular file: each says why in French,
// naming the full path, shows no point, and creates nothing. A FIFO or
// /dev/zero must not keep a window from opening (the test's own time limit).

#include "distancesheet.h"
#include "forecastwindow.h"
#include "flightform.h"
#include "nonregularfiles.h"
#include "velocitywindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Builds each window directly on a special file named distgen and checks what it shows; no event
// loop runs.
class TestToolWindowFiles : public QObject {
    Q_OBJECT
private slots:
    // Test mode points the standard locations at test folders, so nothing looked up there touches
    // the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void refusedFile_data();
    void refusedFile();
};

// One row per special-file kind from the fixtures and per window, vitesse, previsions or carnet,
// named "kind, window".
void TestToolWindowFiles::refusedFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("window");
    for (const QString &kind : fixtures::specialFileKinds()) {
        for (const char *window : {"vitesse", "previsions", "carnet"})
            QTest::addRow("%s, %s", qPrintable(kind), window) << kind << QString::fromLatin1(window);
    }
}

void TestToolWindowFiles::refusedFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, window);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(fixtures::makeSpecialFile(kind, path));
    // System is needed for a FIFO or other special entry to appear in the listing compared at the
    // end.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    const QString expected = u"Impossible de lire le fichier %1 : %2"_s.arg(
        path, fixtures::specialFileReason(kind));
    const raceday::CivilDate date{2027, 7, 24};
    if (window == u"carnet") {
        DistanceSheet sheet(path, raceday::kBuiltInLoft, date, nullptr);
        QCOMPARE(sheet.loadError(), expected);
        QCOMPARE(sheet.model()->rowCount(), 0);
    } else {
        // w owns the window and destroys it at the end of the branch; entries is taken from the
        // concrete type first, since w is a plain QWidget pointer.
        std::unique_ptr<QWidget> w;
        FlightForm *entries = nullptr;
        if (window == u"vitesse") {
            auto *v = new VelocityWindow(path, raceday::kBuiltInLoft, date,
                                         ReleasePoint::fromValues(u"ARRAS"_s, 501700, 24700, 0), nullptr);
            entries = v->entries();
            w.reset(v);
        } else {
            auto *f = new ForecastWindow(path, raceday::kBuiltInLoft, date,
                                         ReleasePoint::fromValues(u"ARRAS"_s, 501700, 24700, 0), nullptr);
            entries = f->entries();
            w.reset(f);
        }
        QCOMPARE(entries->fileMessage()->text(), expected);
        QCOMPARE(entries->pointBox()->count(), 0);
    }
    // The same listing as before shows that no window created, renamed or removed anything in the
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System), before);
}

QTEST_MAIN(TestToolWindowFiles)
#include "tst_toolwindowfiles.moc"
