// The velocity and forecast windows, driven through their real widgets on a
// small distgen in a temporary folder. Expected texts worked out by hand
// (night bounds of 24/07/2027 for the built-in loft: 22:09:42 to 05:45:51 the
// next morning, 7h36'09"; of 25/07/2027: 22:08:29 to 05:47:06).
#include "forecastwindow.h"
#include "lieux.h"
#include "pointfile.h"
#include "flightform.h"
#include "toolkit.h"
#include "velocitywindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The three points as written in distgen, coordinates in DDMMSS form: NANTES west (ouest 13300),
// CHIMAY and BARCELONE east.
const QString kNantes = formligne(Lieu{QStringLiteral("NANTES"), 471300, 0, 13300});
const QString kChimay = formligne(Lieu{QStringLiteral("CHIMAY"), 500306, 40000, 0});
const QString kBarcelone = formligne(Lieu{QStringLiteral("BARCELONE"), 412300, 21000, 0});

// The date shown by the main window; the windows start their date boxes on it.
constexpr raceday::CivilDate kShown{2027, 7, 24};

// The main window's chosen point, as the list line shows it.
ReleasePoint chosen(const QString &line)
{
    // Reads the list line back with lireligne, so the preselected point carries exactly the values
    // the file holds.
    const Lieu lieu = lireligne(line);
    return ReleasePoint::fromValues(lieu.nom, lieu.lat, lieu.est, lieu.ouest);
}

// Replaces a box's text through key events, as a user would, rather than with setText.
void setText(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// One distgen with three points is written once for the whole class; each test builds its own
// window on it and reads refusals through the message sink.
class TestVelocityWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsFromTheMainWindow();
    void velocity_data();
    void velocity();
    void boxRefusals_data();
    void boxRefusals();
    void calculationRefusalClearsTheFigures();
    void summerTimeWarning();
    void emptyList();
    void forecastTable();
    void forecastAcrossTheNight();
    void forecastRefusals_data();
    void forecastRefusals();
    void forecastSavesCsv();
    void forecastFailedSave();
    void prints();
    void printoutHeads_data();
    void printoutHeads();

private:
    // Lives as long as the test object, so the distgen written in initTestCase stays for every
    // test; the CSV and PDF tests write there too.
    QTemporaryDir m_dir;
    QString m_path;
    // Filled by the sink installed in init, cleared before each test.
    QStringList m_messages;
};

// The writer's ok flag is checked, so a failed write stops the run before any window reads the
// file.
void TestVelocityWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("distgen"));
    QVERIFY(fixtures::writeLines(m_path, {kNantes, kChimay, kBarcelone}).ok);
}

void TestVelocityWindow::init()
{
    m_messages.clear();
    toolkit::setMessageSink([this](const QString &text) { m_messages << text; });
}

// Swaps in an empty function so a message sent after the test no longer reaches this object's
// list.
void TestVelocityWindow::cleanup()
{
    toolkit::setMessageSink({});
}

// A new velocity window takes its list from the file, preselects the given point, starts both
// dates on the shown date, uses the loft rule with the night boxes disabled, and keeps printing
// off until a calculation. The forecast window, given no point, selects the first, has no arrival
// date box, shows a west loft with O and starts at speeds 800 to 1800 by 50.
void TestVelocityWindow::startsFromTheMainWindow()
{
    VelocityWindow w(m_path, raceday::kBuiltInLoft, kShown, chosen(kChimay), nullptr);
    QCOMPARE(w.windowTitle(), QStringLiteral("Calcul de vitesse"));
    FlightForm *e = w.entries();
    QCOMPARE(e->pointBox()->count(), 3);
    QCOMPARE(e->pointBox()->currentText(), kChimay);
    QCOMPARE(e->releaseDateBox()->text(), QStringLiteral("24/07/2027"));
    QCOMPARE(e->arrivalDateBox()->text(), QStringLiteral("24/07/2027"));
    QCOMPARE(e->ruleBox()->currentIndex(), int(FlightForm::Colombier));
    QVERIFY(!e->nightStartBox()->isEnabled());
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("colombier"))->text(),
             QStringLiteral("Colombier : 48:50:00,00 N, 02:20:11,00 E"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("heureEte"))->text(),
             QStringLiteral("Les heures sont en heure d’été (UT + 2 h), comme FERMETURE et OUVERTURE."));
    QVERIFY(e->summerWarning()->isHidden());
    QVERIFY(!w.printButton()->isEnabled());

    // A chosen line that is not in the file: the first point.
    ForecastWindow f(m_path, raceday::Loft{433000, 0, 13000}, raceday::CivilDate{2027, 8, 1}, std::nullopt,
                     nullptr);
    QCOMPARE(f.windowTitle(), QStringLiteral("Prévisions d’arrivée"));
    QCOMPARE(f.entries()->pointBox()->currentText(), kNantes);
    QCOMPARE(f.entries()->releaseDateBox()->text(), QStringLiteral("01/08/2027"));
    QVERIFY(!f.entries()->arrivalDateBox());
    QCOMPARE(f.findChild<QLabel *>(QStringLiteral("colombier"))->text(),
             QStringLiteral("Colombier : 43:30:00,00 N, 01:30:00,00 O"));
    QCOMPARE(f.firstSpeedBox()->text(), QStringLiteral("800"));
    QCOMPARE(f.lastSpeedBox()->text(), QStringLiteral("1800"));
    QCOMPARE(f.stepBox()->text(), QStringLiteral("50"));
}

// Each row picks a point and a neutralisation rule, fills release time and arrival, and gives the
// five texts expected after a calculation. Flight time is arrival minus release minus the
// neutralised night; the velocity is metres over flight minutes, cut, not rounded, to three
// decimals: 341029 m over 894,7 min is 381,1657…, shown 381,165.
void TestVelocityWindow::velocity_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("releaseTime");
    QTest::addColumn<QString>("arrivalDate");
    QTest::addColumn<QString>("arrivalTime");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("nights");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("velocity");
    // Release 24/07 07:15:00, arrival 25/07 06:40:12: 23h25'12" elapsed minus the night 7h36'09"
    // leaves 15h49'03" = 949,05 min, and 341029 / 949,05 = 359,337 m/min.
    QTest::newRow("worked example") << kNantes << int(FlightForm::Colombier) << "07:15:00"
                                    << "25/07/2027"
                                    << "06:40:12"
                                    << "Distance de NANTES : 341029 m"
                                    << "Nuit du 24/07/2027 : du 24/07/2027 22:09:42 au 25/07/2027 05:45:51, "
                                       "neutralisé 7h36'09\""
                                    << "Total neutralisé : 7h36'09\""
                                    << "Temps de vol : 15h49'03\""
                                    << "Vitesse : 359,337 m/min";
    // The fixed-hours night runs 22:00 to 05:00, so 23h25'12" - 7h00'00" = 16h25'12" = 985,2 min,
    // and 341029 / 985,2 = 346,152.
    QTest::newRow("fixed hours") << kNantes << int(FlightForm::FixedHours) << "07:15:00"
                                 << "25/07/2027"
                                 << "06:40:12"
                                 << "Distance de NANTES : 341029 m"
                                 << "Nuit du 24/07/2027 : du 24/07/2027 22:00:00 au 25/07/2027 05:00:00, "
                                    "neutralisé 7h00'00\""
                                 << "Total neutralisé : 7h00'00\""
                                 << "Temps de vol : 16h25'12\""
                                 << "Vitesse : 346,152 m/min";
    // Two nights add to 15h14'46"; 47h45'00" elapsed leaves 32h30'14" = 1950,233 min, giving
    // 174,8657…, cut to 174,865.
    QTest::newRow("two nights") << kNantes << int(FlightForm::Colombier) << "07:15:00"
                                << "26/07/2027"
                                << "07:00:00"
                                << "Distance de NANTES : 341029 m"
                                << "Nuit du 24/07/2027 : du 24/07/2027 22:09:42 au 25/07/2027 05:45:51, "
                                   "neutralisé 7h36'09\"\n"
                                   "Nuit du 25/07/2027 : du 25/07/2027 22:08:29 au 26/07/2027 05:47:06, "
                                   "neutralisé 7h38'37\""
                                << "Total neutralisé : 15h14'46\""
                                << "Temps de vol : 32h30'14\""
                                << "Vitesse : 174,865 m/min";
    // Clocked at 23:00 inside the first night: only 22:09:42 to 23:00:00, 0h50'18", is
    // neutralised, so 15h45'00" elapsed gives 14h54'42".
    QTest::newRow("clocked in the night")
        << kNantes << int(FlightForm::Colombier) << "07:15:00"
        << "24/07/2027"
        << "23:00:00"
        << "Distance de NANTES : 341029 m"
        << "Nuit du 24/07/2027 : du 24/07/2027 22:09:42 au 25/07/2027 05:45:51, "
           "neutralisé 0h50'18\""
        << "Total neutralisé : 0h50'18\""
        << "Temps de vol : 14h54'42\""
        << "Vitesse : 381,165 m/min";
    // CHIMAY clocked the same afternoon meets no night: 181419 m in 375 min is 483,784.
    QTest::newRow("same day") << kChimay << int(FlightForm::Colombier) << "07:15:00"
                              << "24/07/2027"
                              << "13:30:00"
                              << "Distance de CHIMAY : 181419 m"
                              << "Aucune nuit entre le lâcher et le constat."
                              << "Total neutralisé : 0h00'00\""
                              << "Temps de vol : 6h15'00\""
                              << "Vitesse : 483,784 m/min";
    // Under the no-night rule the whole 24h47'30" counts: 828060 m / 1487,5 min = 556,6789…, cut
    // to 556,678.
    QTest::newRow("no night rule") << kBarcelone << int(FlightForm::NoNight) << "07:15:00"
                                   << "25/07/2027"
                                   << "08:02:30"
                                   << "Distance de BARCELONE : 828060 m"
                                   << "Aucune nuit neutralisée (règle « aucune »)."
                                   << "Total neutralisé : 0h00'00\""
                                   << "Temps de vol : 24h47'30\""
                                   << "Vitesse : 556,678 m/min";
}

// A printer is passed so printing becomes possible once a result exists; the printout's last note
// repeats the velocity label.
void TestVelocityWindow::velocity()
{
    QFETCH(QString, line);
    QFETCH(int, rule);
    QFETCH(QString, releaseTime);
    QFETCH(QString, arrivalDate);
    QFETCH(QString, arrivalTime);
    QFETCH(QString, distance);
    QFETCH(QString, nights);
    QFETCH(QString, total);
    QFETCH(QString, flight);
    QFETCH(QString, velocity);
    QPrinter printer;
    VelocityWindow w(m_path, raceday::kBuiltInLoft, kShown, chosen(line), &printer);
    FlightForm *e = w.entries();
    e->ruleBox()->setCurrentIndex(rule);
    setText(e->releaseTimeBox(), releaseTime);
    setText(e->arrivalDateBox(), arrivalDate);
    setText(e->arrivalTimeBox(), arrivalTime);
    QTest::mouseClick(w.calculateButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{});
    QCOMPARE(w.distanceLabel()->text(), distance);
    QCOMPARE(w.nightsLabel()->text(), nights);
    QCOMPARE(w.totalLabel()->text(), total);
    QCOMPARE(w.flightLabel()->text(), flight);
    QCOMPARE(w.velocityLabel()->text(), velocity);
    QVERIFY(w.printButton()->isEnabled());
    QCOMPARE(w.printout().notes.last(), velocity);
}

// box is the object name of the edited line edit. Dates must be real and written with four-digit
// years, times HH:MM:SS within the day, night bounds HH:MM with two digits each. The last row sets
// a night start of 04:00 before the fixed-hours end of 05:00, refused because a night must start
// in the evening and end the next morning.
void TestVelocityWindow::boxRefusals_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("release date")
        << "dateLacher"
        << "31/06/2027"
        << "La date du lâcher « 31/06/2027 » n’est pas une date : écrivez-la JJ/MM/AAAA, "
           "par exemple 24/07/2027.";
    QTest::newRow("two-digit year")
        << "dateConstat"
        << "25/07/27"
        << "La date du constat « 25/07/27 » n’est pas une date : écrivez-la JJ/MM/AAAA, "
           "par exemple 24/07/2027.";
    QTest::newRow("release time")
        << "heureLacher"
        << "7h15"
        << "L’heure du lâcher « 7h15 » n’est pas une heure : écrivez-la HH:MM:SS, par "
           "exemple 07:15:00.";
    QTest::newRow("arrival time")
        << "heureConstat"
        << "24:00:00"
        << "L’heure du constat « 24:00:00 » n’est pas une heure : écrivez-la HH:MM:SS, par "
           "exemple 07:15:00.";
    QTest::newRow("night start")
        << "debutNuit"
        << "22"
        << "Le début de la nuit « 22 » n’est pas une heure : écrivez-la HH:MM, par exemple "
           "22:00.";
    QTest::newRow("night end")
        << "finNuit"
        << "5:0"
        << "La fin de la nuit « 5:0 » n’est pas une heure : écrivez-la HH:MM, par exemple 05:00.";
    QTest::newRow("night backwards")
        << "debutNuit"
        << "04:00"
        << "Heures de neutralisation refusées : « 04:00-05:00 ». La nuit commence le soir "
           "et finit le lendemain matin : la première heure doit être plus tardive que la "
           "seconde.";
}

// A first calculation under fixed hours must succeed, so the night boxes are enabled and a result
// is on show; then one box is spoiled. The window is shown and active so focus can be checked: the
// refused box must get it with its text selected, and the earlier figures must stay.
void TestVelocityWindow::boxRefusals()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    VelocityWindow w(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    FlightForm *e = w.entries();
    e->ruleBox()->setCurrentIndex(FlightForm::FixedHours);
    setText(e->releaseTimeBox(), QStringLiteral("07:15:00"));
    setText(e->arrivalDateBox(), QStringLiteral("25/07/2027"));
    setText(e->arrivalTimeBox(), QStringLiteral("06:40:12"));
    QTest::mouseClick(w.calculateButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{});
    const QString before = w.velocityLabel()->text();
    QCOMPARE(before, QStringLiteral("Vitesse : 346,152 m/min"));

    auto *edit = w.findChild<QLineEdit *>(box);
    QVERIFY(edit);
    setText(edit, text);
    QTest::mouseClick(w.calculateButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), text);
    // Nothing changed.
    QCOMPARE(w.velocityLabel()->text(), before);
}

// Refusals found while calculating, unlike refusals of a box's text, empty all five result labels
// and make calculate return false.
void TestVelocityWindow::calculationRefusalClearsTheFigures()
{
    VelocityWindow w(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    FlightForm *e = w.entries();
    setText(e->releaseTimeBox(), QStringLiteral("07:15:00"));
    setText(e->arrivalTimeBox(), QStringLiteral("12:00:00"));
    QVERIFY(w.calculate());
    QVERIFY(!w.velocityLabel()->text().isEmpty());

    setText(e->arrivalTimeBox(), QStringLiteral("07:15:00"));
    QVERIFY(!w.calculate());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("L’heure de constat doit être postérieure à l’heure du lâcher.")});
    for (QLabel *label :
         {w.distanceLabel(), w.nightsLabel(), w.totalLabel(), w.flightLabel(), w.velocityLabel()})
        QCOMPARE(label->text(), QString());

    m_messages.clear();
    // Release 23:00 and arrival 05:00 the next day both fall inside the night 22:09:42 to
    // 05:45:51, so the whole flight is neutralised.
    setText(e->releaseTimeBox(), QStringLiteral("23:00:00"));
    setText(e->arrivalDateBox(), QStringLiteral("25/07/2027"));
    setText(e->arrivalTimeBox(), QStringLiteral("05:00:00"));
    QVERIFY(!w.calculate());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("Le temps de vol est nul : le lâcher et le constat tombent dans "
                                        "la même nuit neutralisée.")});

    // A loft with no sunset under the loft rule.
    m_messages.clear();
    // At 70°N, 20°E near midsummer the sun does not set, so the loft rule has no night to place
    // and the calculation is refused, pointing to another rule.
    VelocityWindow north(m_path, raceday::Loft{700000, 200000, 0}, raceday::CivilDate{2027, 6, 21},
                         chosen(kNantes), nullptr);
    setText(north.entries()->releaseTimeBox(), QStringLiteral("12:00:00"));
    setText(north.entries()->arrivalTimeBox(), QStringLiteral("18:00:00"));
    QVERIFY(!north.calculate());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral(
                 "Pas de coucher du soleil au colombier le 20/06/2027 (soleil de minuit) : la règle "
                 "« colombier » ne peut pas placer la nuit. Choisissez une autre règle de neutralisation.")});
}

// The warning follows the date boxes as they change, with no calculation. 28/03/2027 and
// 31/10/2027 count as summer time while 27/03/2027 and 01/11/2027 do not, so both end days are
// inside; with both dates outside, the label holds two warnings, the release date's first.
void TestVelocityWindow::summerTimeWarning()
{
    VelocityWindow w(m_path, raceday::kBuiltInLoft, raceday::CivilDate{2027, 10, 31}, chosen(kNantes),
                     nullptr);
    FlightForm *e = w.entries();
    QVERIFY(e->summerWarning()->isHidden());
    setText(e->arrivalDateBox(), QStringLiteral("01/11/2027"));
    QVERIFY(!e->summerWarning()->isHidden());
    QCOMPARE(e->summerWarning()->text(),
             QStringLiteral(
                 "Attention : le 01/11/2027 est hors de l’heure d’été française (du dernier dimanche de "
                 "mars au dernier dimanche d’octobre) ; les heures restent comptées en UT + 2 h."));
    setText(e->releaseDateBox(), QStringLiteral("27/03/2027"));
    QCOMPARE(e->summerWarning()->text().count(QStringLiteral("Attention")), 2);
    QVERIFY(e->summerWarning()->text().startsWith(QStringLiteral("Attention : le 27/03/2027 ")));
    setText(e->releaseDateBox(), QStringLiteral("28/03/2027"));
    setText(e->arrivalDateBox(), QStringLiteral("31/10/2027"));
    QVERIFY(e->summerWarning()->isHidden());
}

// An empty distgen leaves the list empty with a note in place of points, and calculating then asks
// for points to be added.
void TestVelocityWindow::emptyList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("distgen"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    VelocityWindow w(path, raceday::kBuiltInLoft, kShown, std::nullopt, nullptr);
    QCOMPARE(w.entries()->pointBox()->count(), 0);
    QCOMPARE(w.entries()->fileMessage()->text(), QStringLiteral("La liste des lieux de lâcher est vide."));
    setText(w.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    setText(w.entries()->arrivalTimeBox(), QStringLiteral("12:00:00"));
    QVERIFY(!w.calculate());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral(
                 "Aucun lieu de lâcher dans la liste : ajoutez-en par « Fichier des LIEUX ».")});
}

// Default speeds 800 to 1800 by 50 give (1800 - 800) / 50 + 1 = 21 rows, row 8 being 1200.
// Arrivals are rounded to the second: 341029 m at 1800 m/min is 189,4606 min = 3h09'27,6", so
// 07:15:00 gives 10:24:28.
void TestVelocityWindow::forecastTable()
{
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    QTest::mouseClick(f.calculateButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{});
    QTableWidget *t = f.table();
    QCOMPARE(t->rowCount(), 21);
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Vitesse (m/min)"));
    QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("Arrivée"));
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("800"));
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("24/07/2027 14:21:17"));
    QCOMPARE(t->item(8, 0)->text(), QStringLiteral("1200"));
    QCOMPARE(t->item(8, 1)->text(), QStringLiteral("24/07/2027 11:59:11"));
    QCOMPARE(t->item(20, 0)->text(), QStringLiteral("1800"));
    QCOMPARE(t->item(20, 1)->text(), QStringLiteral("24/07/2027 10:24:28"));
    QVERIFY(f.saveButton()->isEnabled());
    QVERIFY(!f.printButton()->isEnabled()); // no printer given
    QCOMPARE(f.printout().notes.first(), QStringLiteral("Lieu de lâcher : NANTES (341029 m)"));
}

// BARCELONE at 1000 m/min lands at 21:03:04, before the night. At 800 m/min the 894,7 min flown
// until 22:09:42 cover 715760 m; the remaining 112300 m take 2h20'22,5" from 05:45:51, arriving
// 08:06:14 the next day.
void TestVelocityWindow::forecastAcrossTheNight()
{
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kBarcelone), nullptr);
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    setText(f.lastSpeedBox(), QStringLiteral("1000"));
    setText(f.stepBox(), QStringLiteral("200"));
    QVERIFY(f.calculate());
    QTableWidget *t = f.table();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("25/07/2027 08:06:14"));
    QCOMPARE(t->item(1, 1)->text(), QStringLiteral("24/07/2027 21:03:04"));
}

// "8OO" holds letters O, a decimal or a sign is refused as not a whole number, and a last speed
// below the first, 800, is refused as backwards.
void TestVelocityWindow::forecastRefusals_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("first") << "premiereVitesse"
                           << "8OO"
                           << "La première vitesse « 8OO » n’est pas un nombre entier de m/min.";
    QTest::newRow("last") << "derniereVitesse"
                          << "1800,5"
                          << "La dernière vitesse « 1800,5 » n’est pas un nombre entier de m/min.";
    QTest::newRow("step") << "pas"
                          << "-50"
                          << "Le pas « -50 » n’est pas un nombre entier de m/min.";
    QTest::newRow("backwards") << "derniereVitesse"
                               << "700"
                               << "Vitesses refusées : la première vitesse ne doit pas dépasser la dernière.";
    QTest::newRow("release time")
        << "heureLacher"
        << ""
        << "L’heure du lâcher «  » n’est pas une heure : écrivez-la HH:MM:SS, par exemple "
           "07:15:00.";
}

// A good calculation with 21 rows comes first; the spoiled box must then make calculate return
// false with exactly one message.
void TestVelocityWindow::forecastRefusals()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    QVERIFY(f.calculate());
    QCOMPARE(f.table()->rowCount(), 21);
    auto *edit = f.findChild<QLineEdit *>(box);
    QVERIFY(edit);
    setText(edit, text);
    QVERIFY(!f.calculate());
    QCOMPARE(m_messages, QStringList{message});
}

// Speeds 800 and 1200 give two rows. The file starts with the UTF-8 byte-order mark, separates
// columns with semicolons, ends lines with \n and repeats the table's header and texts.
void TestVelocityWindow::forecastSavesCsv()
{
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    setText(f.lastSpeedBox(), QStringLiteral("1200"));
    setText(f.stepBox(), QStringLiteral("400"));
    QVERIFY(f.calculate());
    const QString path = m_dir.filePath(QStringLiteral("previsions.csv"));
    QVERIFY(f.saveCsv(path).ok);
    QCOMPARE(m_messages, QStringList{});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("\xEF\xBB\xBF"
                        "Vitesse (m/min);Arriv\xC3\xA9"
                        "e\n"
                        "800;24/07/2027 14:21:17\n"
                        "1200;24/07/2027 11:59:11\n"));
}

// Saving is off until a calculation. Writing into a folder that does not exist must fail, return
// an error that is also the one message shown, and leave no file.
void TestVelocityWindow::forecastFailedSave()
{
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), nullptr);
    QVERIFY(!f.saveButton()->isEnabled());
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    QVERIFY(f.calculate());
    const QString path = m_dir.filePath(QStringLiteral("pas-de-dossier/previsions.csv"));
    const SaveResult r = f.saveCsv(path);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(m_messages, QStringList{r.error});
    QVERIFY(!QFile::exists(path));
}

// The printer writes a PDF into the temporary folder. Before any calculation print returns the
// refusal text itself; after one, a click on the print button writes a file starting with %PDF and
// builds a printout with the table's header and its 21 rows.
void TestVelocityWindow::prints()
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath(QStringLiteral("previsions.pdf"));
    printer.setOutputFileName(pdf);
    ForecastWindow f(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes), &printer);
    QCOMPARE(f.print(printer), QStringLiteral("Rien à imprimer : calculez d’abord les prévisions."));
    setText(f.entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    QVERIFY(f.calculate());
    QVERIFY(f.printButton()->isEnabled());
    QTest::mouseClick(f.printButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QCOMPARE(f.printout().title, QStringLiteral("Prévisions d’arrivée"));
    QCOMPARE(f.printout().header,
             (QStringList{QStringLiteral("Vitesse (m/min)"), QStringLiteral("Arrivée")}));
    QCOMPARE(f.printout().rows.size(), 21);
    QCOMPARE(f.printout().rows.first(),
             (QStringList{QStringLiteral("800"), QStringLiteral("24/07/2027 14:21:17")}));
}

// Defines main; the test functions defined below are members already declared in the class, so
// their place after it does not matter.
QTEST_MAIN(TestVelocityWindow)
// Both windows open their printout the same way; the velocity window adds the
// arrival, and its figures after the head.
void TestVelocityWindow::printoutHeads_data()
{
    // The forecast head is the point with its distance in brackets, loft, release, rule and summer
    // time. The velocity head names the point alone, adds the arrival after the release, then the
    // distance, total neutralised, flight time and velocity, with no line for the nights.
    QTest::addColumn<bool>("forecast");
    QTest::addColumn<QStringList>("notes");
    const QString loft = QStringLiteral("Colombier : 48:50:00,00 N, 02:20:11,00 E");
    const QString release = QStringLiteral("Lâcher : 24/07/2027 07:15:00");
    const QString rule = QStringLiteral("Neutralisation : colombier");
    const QString summer = QStringLiteral("Les heures sont en heure d’été (UT + 2 h).");
    QTest::newRow("velocity") << false
                              << QStringList{QStringLiteral("Lieu de lâcher : NANTES"),
                                             loft,
                                             release,
                                             QStringLiteral("Constat : 25/07/2027 06:40:12"),
                                             rule,
                                             summer,
                                             QStringLiteral("Distance de NANTES : 341029 m"),
                                             QStringLiteral("Total neutralisé : 7h36'09\""),
                                             QStringLiteral("Temps de vol : 15h49'03\""),
                                             QStringLiteral("Vitesse : 359,337 m/min")};
    QTest::newRow("forecast") << true
                              << QStringList{QStringLiteral("Lieu de lâcher : NANTES (341029 m)"), loft,
                                             release, rule, summer};
}

// Both windows are held through their common RaceWindow base. A printer is passed, so printing is
// off before the calculation and on after it, and the printout title equals the window title.
void TestVelocityWindow::printoutHeads()
{
    QFETCH(bool, forecast);
    QFETCH(QStringList, notes);
    QPrinter printer;
    std::unique_ptr<RaceWindow> w;
    if (forecast)
        w = std::make_unique<ForecastWindow>(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes),
                                             &printer);
    else
        w = std::make_unique<VelocityWindow>(m_path, raceday::kBuiltInLoft, kShown, chosen(kNantes),
                                             &printer);
    setText(w->entries()->releaseTimeBox(), QStringLiteral("07:15:00"));
    if (!forecast) {
        setText(w->entries()->arrivalDateBox(), QStringLiteral("25/07/2027"));
        setText(w->entries()->arrivalTimeBox(), QStringLiteral("06:40:12"));
    }
    QVERIFY(!w->printButton()->isEnabled());
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{});
    QCOMPARE(w->printout().title, w->windowTitle());
    QCOMPARE(w->printout().notes, notes);
    QVERIFY(w->printButton()->isEnabled());
}

#include "tst_velocitywindow.moc"
