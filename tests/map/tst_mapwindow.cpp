// The map window, driven as a user would: the check's list, a click on a
// dot, zoom by the buttons and the wheel, a drag, "Tout voir", saving as PNG
// and PDF, printing without a printer, and following the main window; a
// club race's map in the same window.
#include "clubmap.h"
#include "lieux.h"
#include "maprace.h"
#include "mapwindow.h"
#include "records.h"
#include "sheetfiles.h"
#include "tempdistgen.h"
#include "toolkit.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// The built-in loft, 48° 50' N 2° 20' 11'' E; NANTES at 341029 m, cap de vol 56,8°.
QByteArray fixtureRecords()
{
    // The records cover each case the check list knows. NANTES and CHIMAY are on the map, LE CAIRE
    // is beyond it, and VIDE has impossible coordinates. The order matters: entry 0 is NANTES and
    // entry 1 is CHIMAY.
    return fixtures::record(QStringLiteral("NANTES"), 471300, 0, 13300)
        + fixtures::record(QStringLiteral("CHIMAY"), 500306, 40000, 0)
        + fixtures::record(QStringLiteral("LE CAIRE"), 300300, 311400, 0)
        + fixtures::record(QStringLiteral("VIDE"), 0, 0, 0);
}

// The two columns are joined with a bar, so one QStringList comparison checks the names and the
// reasons together, in row order.
QStringList listTexts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    return out;
}

// Uses the canvas's current view and size, so a click aimed here lands on the dot even after a
// zoom or a pan.
QPointF dotOf(const MapWindow &window, qsizetype index)
{
    return pixelOf(window.canvas()->view(), QRectF(window.canvas()->rect()),
                   window.scene().entries().at(index).at);
}

} // namespace

class TestMapWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each slot, so every test starts from a fresh file, window and
    // message list.
    void init();
    void cleanup();
    void checkList();
    void clickOnADotShowsItsFigures();
    void zoomButtonsAndWheel_data();
    void zoomButtonsAndWheel();
    void dragPans();
    void showAllFitsEveryPoint();
    void savesPngAndPdf();
    void failedSaveLosesNothing();
    void printWithoutPrinter();
    void followsTheMainWindow();
    void raceMap();

private:
    std::unique_ptr<fixtures::TempDistgen> m_file;
    std::unique_ptr<MapWindow> m_window;
    QStringList m_messages;
};

void TestMapWindow::init()
{
    m_file = std::make_unique<fixtures::TempDistgen>();
    QVERIFY(m_file->write(fixtureRecords()));
    m_messages.clear();
    // Every message text goes into m_messages, where the tests compare it; cleanup puts an empty
    // sink back.
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
    m_window = std::make_unique<MapWindow>(m_file->path(), raceday::kBuiltInLoft, std::nullopt, nullptr);
    // The window belongs to m_window; deleting it on close as well would free it a second time.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->resize(1000, 700);
    m_window->show();
    // Waiting for the window to be exposed gives the canvas its real size, which the pixel
    // arithmetic in dotOf and the zoom checks rely on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMapWindow::cleanup()
{
    // The window goes before the file it was opened on, and the sink that captures this is cleared
    // last.
    m_window.reset();
    m_file.reset();
    toolkit::setMessageSink({});
}

void TestMapWindow::checkList()
{
    QCOMPARE(m_window->loadError(), QString());
    // Only the two points needing a look are listed, the one off the map first; NANTES and CHIMAY
    // are absent.
    QCOMPARE(listTexts(m_window->checkList()),
             QStringList({QStringLiteral("LE CAIRE|hors de la carte"),
                          QStringLiteral("VIDE|coordonnées impossibles")}));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("checkTitle"))->text(),
             QStringLiteral("Contrôle : 2 lieux à vérifier. En mer : à plus de 10 km des côtes Natural Earth "
                            "au 1:10 000 000."));
    // The reasons are shown whole.
    const QTreeWidget *list = m_window->checkList();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString reason = list->topLevelItem(row)->text(1);
        // Each reason must fit its column as measured with the list's own font, so no reason is
        // cut off.
        QVERIFY2(list->columnWidth(1) >= list->fontMetrics().horizontalAdvance(reason), qPrintable(reason));
    }
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("status"))->text(),
             QStringLiteral("Colombier 48:50:00,00 N, 02:20:11,00 E"));
}

void TestMapWindow::clickOnADotShowsItsFigures()
{
    // A click on NANTES's dot chooses entry 0 and fills the details with its coordinates, its
    // distance and its cap.
    QTest::mouseClick(m_window->canvas(), Qt::LeftButton, {}, dotOf(*m_window, 0).toPoint());
    QCOMPARE(m_window->detailsLabel()->text(),
             QStringLiteral("NANTES : 47:13:00,00 N, 01:33:00,00 O ; distance 341029 m, cap 56,8°"));
    QCOMPARE(m_window->scene().chosen(), 0);
    // A click away from every dot changes nothing.
    QTest::mouseClick(m_window->canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_window->scene().chosen(), 0);
    // A row of the list shows its point too.
    m_window->checkList()->setCurrentItem(m_window->checkList()->topLevelItem(0));
    // The distance is the distance sheet's; the cap, from GeodSolve:
    // echo "30.05 31.233333333333334 48.833333 2.336389" | GeodSolve -i -> azi1 -41.33425, so 318,7°.
    const QString sheet = distanceText(distanceSheetRows(QList<ReleasePoint>{ReleasePoint::fromValues(
                                                             QStringLiteral("LE CAIRE"), 300300, 311400, 0)},
                                                         raceday::kBuiltInLoft)
                                           .constFirst()
                                           .distance);
    QCOMPARE(m_window->detailsLabel()->text(),
             QStringLiteral(
                 "LE CAIRE : 30:03:00,00 N, 31:14:00,00 E ; distance %1 m, cap 318,7° (hors de la carte)")
                 .arg(sheet));
}

void TestMapWindow::zoomButtonsAndWheel_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("factor"); // metres per pixel after / before
    // The buttons scale by 1.5 and the wheel by 1.25 a notch; forward divides the metres per
    // pixel, which zooms in.
    QTest::newRow("+") << QStringLiteral("zoomIn") << 1 / 1.5;
    QTest::newRow("−") << QStringLiteral("zoomOut") << 1.5;
    QTest::newRow("wheel forward") << QStringLiteral("wheel+") << 1 / 1.25;
    QTest::newRow("wheel back") << QStringLiteral("wheel-") << 1.25;
}

void TestMapWindow::zoomButtonsAndWheel()
{
    QFETCH(QString, action);
    QFETCH(double, factor);
    MapCanvas *canvas = m_window->canvas();
    const MapView before = canvas->view();
    const QPointF at(200, 150);
    // This is the map point under (200, 150) before the event; the wheel must keep it under the
    // cursor.
    const geo::MapPoint under = mapPointOf(before, QRectF(canvas->rect()), at);
    if (action.startsWith(QStringLiteral("wheel"))) {
        // One notch is 120 units of angle delta, and its sign gives the direction.
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(),
                          QPoint(0, action.endsWith(u'+') ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        // The point under the wheel stays under it.
        const geo::MapPoint still = mapPointOf(canvas->view(), QRectF(canvas->rect()), at);
        // The tolerance is a millionth of a pixel, expressed in metres at the old scale.
        QVERIFY(std::fabs(still.x - under.x) < 1e-6 * before.metresPerPixel);
        QVERIFY(std::fabs(still.y - under.y) < 1e-6 * before.metresPerPixel);
    } else {
        // Each button is found by its object name, the row's action text.
        m_window->findChild<QPushButton *>(action)->click();
        // A button keeps the centre exactly; only the wheel moves it, to hold the point under the
        // cursor.
        QCOMPARE(canvas->view().centre, before.centre);
    }
    // A ratio within 1e-12 rather than QCOMPARE, since the division rounds.
    QVERIFY(std::fabs(canvas->view().metresPerPixel / before.metresPerPixel - factor) < 1e-12);
}

void TestMapWindow::dragPans()
{
    MapCanvas *canvas = m_window->canvas();
    const MapView before = canvas->view();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas, QPoint(130, 120));
    QTest::mouseMove(canvas, QPoint(150, 130));
    // The two moves, (30, 20) and then (20, 10), must add up to the 50 by 30 checked below, so the
    // pan cannot just follow the last step.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(150, 130));
    // 50 pixels right and 30 down: the map moved with the hand.
    QVERIFY(std::fabs(canvas->view().centre.x() - (before.centre.x() - 50 * before.metresPerPixel)) < 1e-6);
    // Screen y grows downwards while map y grows upwards, so a drag down of 30 pixels raises the
    // centre by 30 × metresPerPixel.
    QVERIFY(std::fabs(canvas->view().centre.y() - (before.centre.y() + 30 * before.metresPerPixel)) < 1e-6);
    QCOMPARE(canvas->view().metresPerPixel, before.metresPerPixel);
    // A drag is no click.
    QCOMPARE(m_window->detailsLabel()->text(), QString());
}

void TestMapWindow::showAllFitsEveryPoint()
{
    MapCanvas *canvas = m_window->canvas();
    // Four zoom-ins shrink the metres per pixel by 1.5⁴ ≈ 5.06, so Tout voir has to widen the view
    // again.
    for (int i = 0; i < 4; ++i)
        m_window->findChild<QPushButton *>(QStringLiteral("zoomIn"))->click();
    m_window->findChild<QPushButton *>(QStringLiteral("showAll"))->click();
    const QRectF area(canvas->rect());
    // The loft and the two points on the map stand inside the drawing.
    QVERIFY(area.contains(pixelOf(canvas->view(), area, geo::MapPoint{})));
    // Only entries 0 and 1 are drawn; LE CAIRE lies beyond the map and VIDE cannot be placed, so
    // neither is required to fit.
    for (qsizetype i : {0, 1}) {
        QVERIFY(m_window->scene().entries().at(i).drawn());
        QVERIFY(area.contains(dotOf(*m_window, i)));
    }
}

void TestMapWindow::savesPngAndPdf()
{
    const QString png = m_file->filePath(QStringLiteral("carte.png"));
    QVERIFY(m_window->savePng(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    // The PNG size does not follow the window's 1000 × 700. 1131 is 1600 / √2 ≈ 1131.4, rounded
    // down.
    QCOMPARE(image.size(), QSize(1600, 1131));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("status"))->text(),
             QStringLiteral("Carte enregistrée dans « %1 ».").arg(png));

    const QString pdf = m_file->filePath(QStringLiteral("carte.pdf"));
    QVERIFY(m_window->savePdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // The negative lookahead skips /Pages, the page tree, so this counts page objects: the map
    // takes exactly one page.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
    // A successful save sends no message; the status line carries the confirmation.
    QVERIFY(m_messages.isEmpty());
}

void TestMapWindow::failedSaveLosesNothing()
{
    // A file nobody may write is never replaced.
    const QString png = m_file->filePath(QStringLiteral("carte.png"));
    QFile existing(png);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("ancienne carte");
    existing.close();
    // The owner may now only read, so the save must fail. The old bytes are read back below to
    // show the file was left untouched.
    QVERIFY(QFile::setPermissions(png, QFile::ReadOwner));
    QVERIFY(!m_window->savePng(png));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).startsWith(QStringLiteral("La carte n’a pas pu être enregistrée : ")),
             qPrintable(m_messages.at(0)));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("ancienne carte"));
}

void TestMapWindow::printWithoutPrinter()
{
    // print returns false and says why once, through the sink.
    QVERIFY(!m_window->print());
    QCOMPARE(m_messages,
             QStringList(
                 {QStringLiteral("La carte n’a pas pu être imprimée : aucune imprimante n’est installée.")}));
}

void TestMapWindow::followsTheMainWindow()
{
    // The main window now shows a loft in Cairo and CHIMAY as its point.
    const raceday::Loft cairo{300300, 311400, 0};
    // follow replaces both the loft and the chosen point; CHIMAY matches entry 1 of the file.
    m_window->follow(cairo, ReleasePoint::fromValues(QStringLiteral("CHIMAY"), 500306, 40000, 0));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("status"))->text(),
             QStringLiteral("Colombier 30:03:00,00 N, 31:14:00,00 E"));
    QCOMPARE(m_window->scene().chosen(), 1);
    QVERIFY(m_window->detailsLabel()->text().startsWith(
        QStringLiteral("CHIMAY : 50:03:06,00 N, 04:00:00,00 E ; distance ")));
    // From Cairo, NANTES and CHIMAY lie beyond 3,000 km; the loft's own place is on the map.
    QCOMPARE(
        listTexts(m_window->checkList()),
        QStringList({QStringLiteral("NANTES|hors de la carte"), QStringLiteral("CHIMAY|hors de la carte"),
                     QStringLiteral("VIDE|coordonnées impossibles")}));
}

void TestMapWindow::raceMap()
{
    race::RaceEntries race = fixtures::clubMapRace(QStringLiteral("Orléans vitesse"), 5);
    // The member at sea is added after the five built ones, and he alone is expected in the check
    // list.
    race.members.push_back(fixtures::memberAtSea());
    // This window is built from the race, not from a file, so the window made in init plays no
    // part in this test.
    MapWindow window(mapRaceOf(race), nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Carte du concours « Orléans vitesse »"));
    // The loft at sea is listed by its member, 219 km out.
    QVERIFY2(QRegularExpression(QStringLiteral("^99 Au large\\|en mer, à 2[0-9][0-9] km de la côte$"))
                 .match(listTexts(window.checkList()).join(u'/'))
                 .hasMatch(),
             qPrintable(listTexts(window.checkList()).join(u'/')));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("checkTitle"))->text(),
             QStringLiteral("Contrôle : 1 colombier à vérifier. En mer : à plus de 10 km des côtes Natural "
                            "Earth au 1:10 000 000."));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("status"))->text(),
             QStringLiteral("Lâcher à ORLEANS, 47:54:10,00 N, 01:54:30,00 E"));
    // A click on a loft: its member, his loft and his distance.
    QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, dotOf(window, 0).toPoint());
    QCOMPARE(window.detailsLabel()->text(),
             QStringLiteral("Amateur 1 (Amateur 1) : 48:20:00,00 N, 01:00:00,00 E ; distance 82859 m"));
    // Saved with its title.
    const QString png = m_file->filePath(QStringLiteral("course.png"));
    // Only m_file's directory is used, as a place to write to.
    QVERIFY(window.savePng(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QVERIFY(m_messages.isEmpty());
}

// QTEST_MAIN builds a QApplication, which the widgets, the mouse and the wheel events need.
QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
