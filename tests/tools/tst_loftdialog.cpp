// The loft dialog driven as a user drives it: what it shows, what OK takes,
// and each refusal with its message and the focus back in the box.
#include "loftdialog.h"
#include "toolkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// Drives a LoftDialog through real key and mouse events. Every message the toolkit emits lands in
// m_messages, so each test can compare the exact French texts and can check that an accepted or
// cancelled dialog reported nothing.
class TestLoftDialog : public QObject {
    Q_OBJECT

private:
    // Filled by the sink installed in initTestCase and emptied by cleanup after each test function
    // and data row, so every comparison sees only its own run's messages.
    QStringList m_messages;

    // Buttons are looked up by object name, "OK" or "Annuler", not by caption; showsTheLoftShown
    // checks that each caption matches its name.
    static QPushButton *button(const LoftDialog &d, const char *name)
    {
        return d.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Waits until the dialog is the active window, so the focus checks that follow mean something.
    // QVERIFY returns from the function it is written in, and this one returns a pointer, hence
    // the lambda: a failed wait is recorded as a failure but the dialog is still returned.
    std::unique_ptr<LoftDialog> open(const raceday::Loft &loft)
    {
        auto dialog = std::make_unique<LoftDialog>(loft);
        dialog->show();
        dialog->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(dialog.get())); }();
        return dialog;
    }

    // Replaces the whole text as a user would: select all, Delete, then one key event per
    // character, so the box receives the same events as from typing rather than a setText.
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

private slots:
    // Installed once for the whole run; the lambda captures this, so it relies on the test object
    // living until qExec returns in main.
    void initTestCase()
    {
        toolkit::setMessageSink([this](const QString &t) { m_messages << t; });
    }
    void cleanup() { m_messages.clear(); }

    // Coordinates are held as DDMMSS.cc numbers and shown with six digits before the comma and two
    // after: est 22011 becomes "022011,00". In these rows a nonzero ouest checks the west button,
    // and with both longitudes zero the east button is checked.
    void showsTheLoftShown_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("west");
        QTest::newRow("built-in") << 485000.0 << 22011.0 << 0.0 << "485000,00"
                                  << "022011,00" << false;
        QTest::newRow("west with hundredths") << 433700.25 << 0.0 << 13000.5 << "433700,25"
                                              << "013000,50" << true;
        QTest::newRow("no longitude") << 461000.0 << 0.0 << 0.0 << "461000,00"
                                      << "000000,00" << false;
    }
    // Besides texts and direction, the dialog must open with the focus in the latitude box.
    void showsTheLoftShown()
    {
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, west);
        const auto d = open(raceday::Loft{lat, est, ouest});
        QCOMPARE(d->windowTitle(), QStringLiteral("Coordonnées du colombier"));
        QCOMPARE(d->latitudeBox()->text(), latitude);
        QCOMPARE(d->longitudeBox()->text(), longitude);
        QCOMPARE(d->westButton()->isChecked(), west);
        QCOMPARE(d->eastButton()->isChecked(), !west);
        QVERIFY(d->latitudeBox()->hasFocus());
        QCOMPARE(button(*d, "OK")->text(), QStringLiteral("OK"));
        QCOMPARE(button(*d, "Annuler")->text(), QStringLiteral("Annuler"));
    }

    // Comma and point both serve as decimal separator, surrounding blanks are dropped, and "13000"
    // without decimals reads as 13000. The chosen direction sends the longitude to est or ouest
    // and leaves the other 0; the last row holds the largest values taken.
    void okTakesTheTypedLoft_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("west");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::newRow("east with a comma") << "501020,00"
                                           << "030400,37" << false << 501020.0 << 30400.37 << 0.0;
        QTest::newRow("west with a point and blanks") << " 433700.5 "
                                                      << "13000" << true << 433700.5 << 0.0 << 13000.0;
        QTest::newRow("largest") << "895959,99"
                                 << "995959,99" << true << 895959.99 << 0.0 << 995959.99;
    }
    // Starts from the built-in loft so both boxes are overwritten, then expects the dialog
    // accepted, hidden, holding the typed values and having shown no message.
    void okTakesTheTypedLoft()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, west);
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        const auto d = open(raceday::kBuiltInLoft);
        type(d->latitudeBox(), latitude);
        type(d->longitudeBox(), longitude);
        QTest::mouseClick(west ? d->westButton() : d->eastButton(), Qt::LeftButton);
        QTest::mouseClick(button(*d, "OK"), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
        QCOMPARE(d->loft().lat, lat);
        QCOMPARE(d->loft().est, est);
        QCOMPARE(d->loft().ouest, ouest);
        QVERIFY(m_messages.isEmpty());
    }

    // Return in the latitude box accepts like OK; the longitude, left as shown, keeps the built-in
    // 22011 east.
    void enterIsOk()
    {
        const auto d = open(raceday::kBuiltInLoft);
        type(d->latitudeBox(), QStringLiteral("501020"));
        QTest::keyClick(d->latitudeBox(), Qt::Key_Return);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->loft().lat, 501020.0);
        QCOMPARE(d->loft().est, 22011.0);
    }

    // Annuler rejects even a valid edit and reports nothing.
    void cancelTakesNothing()
    {
        const auto d = open(raceday::kBuiltInLoft);
        type(d->latitudeBox(), QStringLiteral("501020"));
        QTest::mouseClick(button(*d, "Annuler"), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(m_messages.isEmpty());
    }

    // Each refusal: its message, the dialog still open with nothing taken,
    // the focus back in the box, its text selected.
    void refusals_data()
    {
        // box is 0 for latitude, 1 for longitude. Empty or non-numeric texts get the example
        // sentence appended; sign, decimal and range refusals do not. With both boxes wrong only
        // the latitude is reported, since it is checked first.
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        const QString example = QStringLiteral(" Tapez les degrés, les minutes et les secondes à la suite, "
                                               "par exemple 485000,00.");
        QTest::newRow("latitude not a number")
            << "48:50"
            << "022011" << 0
            << QStringLiteral("Case « Latitude » : « 48:50 » n’est pas un nombre.") + example;
        QTest::newRow("longitude empty")
            << "485000"
            << "" << 1 << QStringLiteral("Case « Longitude » : la valeur est vide.") + example;
        QTest::newRow("negative longitude")
            << "485000"
            << "-22011" << 1 << "Case « Longitude » : la valeur ne peut pas être négative.";
        QTest::newRow("three decimals")
            << "485000,123"
            << "022011" << 0 << "Case « Latitude » : au plus deux décimales, les centièmes de seconde.";
        // 486000 splits as 48 degrees, 60 minutes, 00 seconds.
        QTest::newRow("minutes of 60")
            << "486000"
            << "022011" << 0 << "Case « Latitude » : les minutes (60) doivent être inférieures à 60.";
        QTest::newRow("seconds of 60")
            << "485000"
            << "022060" << 1 << "Case « Longitude » : les secondes (60) doivent être inférieures à 60.";
        QTest::newRow("latitude beyond 89:59:59,99")
            << "900000"
            << "022011" << 0 << "Case « Latitude » : la latitude ne peut pas dépasser 89:59:59,99.";
        // 1000000,00 splits as 100 degrees, above the 99 limit for a longitude.
        QTest::newRow("longitude beyond 99:59:59,99")
            << "485000"
            << "1000000,00" << 1 << "Case « Longitude » : la longitude ne peut pas dépasser 99:59:59,99.";
        QTest::newRow("both wrong: the latitude first")
            << "x"
            << "y" << 0 << QStringLiteral("Case « Latitude » : « x » n’est pas un nombre.") + example;
    }
    // One click on OK with a bad value must give exactly one message, leave the dialog visible and
    // not accepted, keep both typed texts, and put the focus back in the refused box with all its
    // text selected so the next keystroke replaces it.
    void refusals()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(int, box);
        QFETCH(QString, message);
        const auto d = open(raceday::kBuiltInLoft);
        type(d->latitudeBox(), latitude);
        type(d->longitudeBox(), longitude);
        QTest::mouseClick(button(*d, "OK"), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{message});
        QVERIFY(d->isVisible());
        // A QDialog's result stays 0, which is Rejected, until it is accepted or rejected, so this
        // shows OK was not taken.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QLineEdit *refused = box == 0 ? d->latitudeBox() : d->longitudeBox();
        QVERIFY(refused->hasFocus());
        QCOMPARE(refused->selectedText(), refused->text());
        QCOMPARE(d->latitudeBox()->text(), latitude);
        QCOMPARE(d->longitudeBox()->text(), longitude);
        // The loft is untouched until a value is taken.
        QCOMPARE(d->loft().lat, 0.0);
    }
};

// Widgets need a QApplication, so main is written out instead of QTEST_MAIN; Fusion sets one style
// whatever the platform.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    TestLoftDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loftdialog.moc"
