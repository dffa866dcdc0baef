// Reading DDMMSS texts and converting DDMMSS coordinates to decimal degrees.
#include "contexte.h"

#include <QtTest>

#include <string>

class TestDms : public QObject {
    Q_OBJECT

private slots:
    void readDmsText_data();
    void readDmsText();
    void dmsToDegrees_data();
    void dmsToDegrees();
    void dmsdegReadsNumberOrText_data();
    void dmsdegReadsNumberOrText();
};

void TestDms::readDmsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    // A comma and a point both read as the decimal separator.
    QTest::newRow("comma") << QByteArray("485959,75") << 485959.75;
    QTest::newRow("point") << QByteArray("485959.75") << 485959.75;
    QTest::newRow("whole") << QByteArray("500306") << 500306.0;
    QTest::newRow("blanks around") << QByteArray("  485959,75 \t") << 485959.75;
    // Leading zeros are kept as digits: 005036,00 is 0° 50' 36".
    QTest::newRow("leading zeros") << QByteArray("005036,00") << 5036.0;
    QTest::newRow("fraction only") << QByteArray(",75") << 0.75;
    QTest::newRow("separator without fraction") << QByteArray("485959,") << 485959.0;
    // A leading minus is read, so the sign applies to the whole value.
    QTest::newRow("minus sign") << QByteArray("-500306") << -500306.0;
    // Texts that are not a number read as 0.
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("blanks only") << QByteArray("    ") << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
    // The whole text must be a number. A readable beginning followed by other characters gives 0,
    // not the beginning alone.
    QTest::newRow("trailing letters") << QByteArray("485959,75x") << 0.0;
    QTest::newRow("two separators") << QByteArray("48,59,59") << 0.0;
    QTest::newRow("inner blank") << QByteArray("48 5959") << 0.0;
    QTest::newRow("separator only") << QByteArray(",") << 0.0;
    // Only digits, one separator and a leading minus are accepted. Exponents and the words inf and
    // nan give 0 as well.
    QTest::newRow("exponent") << QByteArray("1e5") << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << 0.0;
    QTest::newRow("not a number") << QByteArray("nan") << 0.0;
    // A 1 followed by 400 zeros exceeds the range of a double and reads as 0, not as infinity.
    QTest::newRow("too large") << QByteArray("1" + QByteArray(400, '0')) << 0.0;
}

void TestDms::readDmsText()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    // The bytes are passed with an explicit length, so readDmsText never looks for a terminating
    // null.
    QCOMPARE(calculation::readDmsText(std::string_view(text.constData(), size_t(text.size()))), expected);
}

void TestDms::dmsToDegrees_data()
{
    QTest::addColumn<double>("dms");
    QTest::addColumn<double>("degrees");

    // 50 + 3/60 + 6/3600 = 50.051666...
    QTest::newRow("50 3 6") << 500306.0 << 50.05166666666667;
    QTest::newRow("48 59 59.75") << 485959.75 << 48.99993055555556;
    QTest::newRow("0 50 36") << 5036.0 << 0.8433333333333334;
    // Seconds above 59 are not carried over but added as they are: 48 + 59/60 + 75/3600 =
    // 49.004166...
    QTest::newRow("75 seconds as they are") << 485975.0 << 49.00416666666667;
    QTest::newRow("half a second") << 0.5 << 0.0001388888888888889;
    QTest::newRow("zero") << 0.0 << 0.0;
    // The degrees are everything above the last four digits: 1203000 is 120° 30', that is 120.5.
    QTest::newRow("three degree digits") << 1203000.0 << 120.5;
    // The sign carries through to the whole result.
    QTest::newRow("negative") << -500306.0 << -50.05166666666667;
}

void TestDms::dmsToDegrees()
{
    QFETCH(double, dms);
    QFETCH(double, degrees);
    // Compared exactly: the release-point distances depend on the last digit.
    QCOMPARE(calculation::dmsToDegrees(dms), degrees);
}

void TestDms::dmsdegReadsNumberOrText_data()
{
    QTest::addColumn<bool>("asText");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("degrees");

    // A number is converted as it is, and a text is read first. A text that cannot be read counts
    // as 0, so its result is 0°.
    QTest::newRow("number") << false << QByteArray() << 500306.0 << 50.05166666666667;
    QTest::newRow("text with comma") << true << QByteArray("485959,75") << 0.0 << 48.99993055555556;
    QTest::newRow("text with point") << true << QByteArray("485959.75") << 0.0 << 48.99993055555556;
    QTest::newRow("unreadable text") << true << QByteArray("48h59") << 0.0 << 0.0;
}

void TestDms::dmsdegReadsNumberOrText()
{
    QFETCH(bool, asText);
    QFETCH(QByteArray, text);
    QFETCH(double, number);
    QFETCH(double, degrees);

    Contexte &c = contexte();
    // The -1 makes an unwritten deg fail, including the unreadable row, whose expected value is 0.
    c.deg = -1;
    // The alternative set here decides which path dmsdeg takes.
    if (asText)
        c.dms = text.toStdString();
    else
        c.dms = number;
    dmsdeg();
    QCOMPARE(c.deg, degrees);
}

QTEST_APPLESS_MAIN(TestDms)
#include "tst_dms.moc"
