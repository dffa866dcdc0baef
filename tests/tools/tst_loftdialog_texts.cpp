// The typed loft coordinates: what reads, what is refused and with which
// message, and the texts written back.
#include "keptloft.h"

#include <QtTest>

using keptloft::Axis;

// Calls the keptloft reading and writing functions directly with no widget, which is why
// QTEST_APPLESS_MAIN below creates no application object.
class TestLoftTexts : public QObject {
    Q_OBJECT

private slots:
    // Expected values are hundredths of a second of arc; axis 0 is latitude, 1 longitude.
    void readable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("axis");
        QTest::addColumn<qint64>("hundredths");
        // Turns degrees, minutes, seconds and hundredths into hundredths: a(48, 50, 0, 0) =
        // ((48*60+50)*60+0)*100 = 17580000.
        const auto a = [](qint64 d, qint64 m, qint64 s, qint64 cc) {
            return ((d * 60 + m) * 60 + s) * 100 + cc;
        };
        QTest::newRow("comma") << "485000,00" << 0 << a(48, 50, 0, 0);
        QTest::newRow("point") << "485000.37" << 0 << a(48, 50, 0, 37);
        // One decimal digit is tenths, so ",5" gives 50 hundredths, not 5.
        QTest::newRow("one decimal is tenths") << "485000,5" << 0 << a(48, 50, 0, 50);
        QTest::newRow("no decimals") << "485000" << 0 << a(48, 50, 0, 0);
        QTest::newRow("separator without decimals") << "485000," << 0 << a(48, 50, 0, 0);
        QTest::newRow("blanks around") << "  022011,00 \t" << 1 << a(2, 20, 11, 0);
        // Digits count from the right, two for seconds, two for minutes, the rest degrees: "5036"
        // is 0°50'36".
        QTest::newRow("short: minutes and seconds") << "5036" << 1 << a(0, 50, 36, 0);
        // Leading zeros beyond six digits are accepted: this is 2°20'11".
        QTest::newRow("leading zeros") << "00000022011" << 1 << a(2, 20, 11, 0);
        QTest::newRow("zero") << "0" << 1 << qint64(0);
        QTest::newRow("largest latitude") << "895959,99" << 0 << a(89, 59, 59, 99);
        QTest::newRow("largest longitude") << "995959,99" << 1 << a(99, 59, 59, 99);
    }
    // The box name is always "Latitude" here and only enters the message. QVERIFY2 prints the
    // error text if no value comes back, and a success must carry an empty error.
    void readable()
    {
        QFETCH(QString, text);
        QFETCH(int, axis);
        QFETCH(qint64, hundredths);
        const keptloft::AngleReading r = keptloft::readAngle(text, Axis(axis), QStringLiteral("Latitude"));
        QVERIFY2(r.hundredths.has_value(), qPrintable(r.error));
        QCOMPARE(qint64(*r.hundredths), hundredths);
        QVERIFY(r.error.isEmpty());
    }

    // Every message starts with the box name passed in, "Latitude" even on axis 1, while the range
    // message follows the axis. Only unsigned digits with at most one separator count as a number:
    // a second separator, an inner blank, an exponent, a plus sign or a lone separator are each
    // refused as not a number, with the example appended.
    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("message");
        const QString example = QStringLiteral(" Tapez les degrés, les minutes et les secondes à la suite, "
                                               "par exemple 485000,00.");
        QTest::newRow("letters") << "abc" << 0
                                 << QStringLiteral("Case « Latitude » : « abc » n’est pas un nombre.")
                + example;
        QTest::newRow("empty") << "   " << 0
                               << QStringLiteral("Case « Latitude » : la valeur est vide.") + example;
        QTest::newRow("two separators")
            << "48,50.00" << 0
            << QStringLiteral("Case « Latitude » : « 48,50.00 » n’est pas un nombre.") + example;
        QTest::newRow("blank inside")
            << "48 5000" << 0
            << QStringLiteral("Case « Latitude » : « 48 5000 » n’est pas un nombre.") + example;
        QTest::newRow("exponent") << "4.85e5" << 0
                                  << QStringLiteral("Case « Latitude » : « 4.85e5 » n’est pas un nombre.")
                + example;
        QTest::newRow("plus sign") << "+485000" << 0
                                   << QStringLiteral("Case « Latitude » : « +485000 » n’est pas un nombre.")
                + example;
        QTest::newRow("only a separator")
            << "," << 0 << QStringLiteral("Case « Latitude » : « , » n’est pas un nombre.") + example;
        // Sign, decimals, minutes, seconds and range each have their own message, without the
        // example.
        QTest::newRow("negative") << "-485000,00" << 0
                                  << "Case « Latitude » : la valeur ne peut pas être négative.";
        QTest::newRow("three decimals")
            << "485000,001" << 0 << "Case « Latitude » : au plus deux décimales, les centièmes de seconde.";
        QTest::newRow("minutes of 60")
            << "486000" << 0 << "Case « Latitude » : les minutes (60) doivent être inférieures à 60.";
        QTest::newRow("seconds of 75")
            << "485975" << 0 << "Case « Latitude » : les secondes (75) doivent être inférieures à 60.";
        QTest::newRow("latitude 90") << "900000" << 0
                                     << "Case « Latitude » : la latitude ne peut pas dépasser 89:59:59,99.";
        QTest::newRow("longitude 100")
            << "1000000" << 1 << "Case « Latitude » : la longitude ne peut pas dépasser 99:59:59,99.";
        // Twenty-four digits, beyond any qint64, still end in the range message rather than as not
        // a number.
        QTest::newRow("huge") << "123456789012345678901234" << 1
                              << "Case « Latitude » : la longitude ne peut pas dépasser 99:59:59,99.";
    }
    // A refusal carries no value and exactly the expected message.
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(int, axis);
        QFETCH(QString, message);
        const keptloft::AngleReading r = keptloft::readAngle(text, Axis(axis), QStringLiteral("Latitude"));
        QVERIFY(!r.hundredths.has_value());
        QCOMPARE(r.error, message);
    }

    // Written back with six digits before the separator and two after. The last row is
    // 100*360000-1 = 35999999 hundredths, one hundredth below 100 degrees, that is 99:59:59,99.
    void angleTexts_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("point");
        QTest::newRow("built-in latitude") << qint64((48 * 3600 + 50 * 60) * 100) << "485000,00"
                                           << "485000.00";
        QTest::newRow("hundredths") << qint64((2 * 3600 + 20 * 60 + 11) * 100 + 7) << "022011,07"
                                    << "022011.07";
        QTest::newRow("zero") << qint64(0) << "000000,00"
                              << "000000.00";
        QTest::newRow("largest longitude") << qint64(100LL * 360000 - 1) << "995959,99"
                                           << "995959.99";
    }
    void angleTexts()
    {
        QFETCH(qint64, hundredths);
        QFETCH(QString, comma);
        QFETCH(QString, point);
        // The separator defaults to a comma; the second argument replaces it.
        QCOMPARE(keptloft::angleText(hundredths), comma);
        QCOMPARE(keptloft::angleText(hundredths, u'.'), point);
    }

    // field is -1 when both texts read, otherwise 0 or 1 for the refused box, and then lat, est
    // and ouest are not checked. The loft keeps the DDMMSS.cc form: "030400.37" becomes est
    // 30400.37, not hundredths.
    void lofts_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("west");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<int>("field");
        QTest::newRow("east") << "501020,00"
                              << "030400.37" << false << 501020.0 << 30400.37 << 0.0 << -1;
        QTest::newRow("west") << "433700"
                              << "13000,5" << true << 433700.0 << 0.0 << 13000.5 << -1;
        QTest::newRow("bad latitude") << "x"
                                      << "13000" << true << 0.0 << 0.0 << 0.0 << 0;
        QTest::newRow("bad longitude") << "433700"
                                       << "1000000" << false << 0.0 << 0.0 << 0.0 << 1;
    }
    // A loft comes back exactly when no field is refused, and otherwise the error starts with the
    // refused box's name; the west flag sends the longitude to ouest and leaves est 0, or the
    // reverse.
    void lofts()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, west);
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(int, field);
        const keptloft::LoftReading r = keptloft::readLoft(latitude, longitude, west);
        QCOMPARE(r.field, field);
        QCOMPARE(r.loft.has_value(), field < 0);
        if (field >= 0) {
            QVERIFY(r.error.startsWith(field == 0 ? QStringLiteral("Case « Latitude »")
                                                  : QStringLiteral("Case « Longitude »")));
            return;
        }
        QCOMPARE(r.loft->west, west);
        QCOMPARE(r.loft->loft.lat, lat);
        QCOMPARE(r.loft->loft.est, est);
        QCOMPARE(r.loft->loft.ouest, ouest);
    }
};

QTEST_APPLESS_MAIN(TestLoftTexts)
#include "tst_loftdialog_texts.moc"
