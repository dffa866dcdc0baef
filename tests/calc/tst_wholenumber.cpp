// Int, Fix, rounding half to even, and the \ and mod operators.
#include "contexte.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Data-driven Qt test: each *_data slot fills a table of rows, and the slot of the same name
// without the suffix runs once per row, fetching the columns by name and comparing them with the
// calculation functions.
class TestWholeNumber : public QObject {
    Q_OBJECT

private slots:
    void intAndFix_data();
    void intAndFix();
    void roundHalfEven_data();
    void roundHalfEven();
    void divAndMod_data();
    void divAndMod();
    void dmsSplit_data();
    void dmsSplit();
};

void TestWholeNumber::intAndFix_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("intPart");
    QTest::addColumn<double>("fixPart");

    QTest::newRow("positive") << 2.7 << 2.0 << 2.0;
    // intPart floors toward minus infinity while fixPart truncates toward zero, so only negative
    // non-whole inputs tell them apart: -2.7 gives -3 and -2.
    QTest::newRow("negative") << -2.7 << -3.0 << -2.0;
    QTest::newRow("whole negative") << -3.0 << -3.0 << -3.0;
    QTest::newRow("small negative") << -0.25 << -1.0 << 0.0;
    QTest::newRow("huge") << 1e300 << 1e300 << 1e300;
}

void TestWholeNumber::intAndFix()
{
    QFETCH(double, x);
    QFETCH(double, intPart);
    QFETCH(double, fixPart);
    QCOMPARE(calculation::intPart(x), intPart);
    QCOMPARE(calculation::fixPart(x), fixPart);
}

void TestWholeNumber::roundHalfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");

    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    QTest::newRow("1.5 to 2") << 1.5 << 2.0;
    QTest::newRow("2.5 to 2") << 2.5 << 2.0;
    QTest::newRow("-0.5 to 0") << -0.5 << 0.0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2.0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    // These neighbours of 2.5 check that only an exact half goes to the even side; a value one
    // step off rounds to the nearer whole number.
    QTest::newRow("below a half") << 2.4999999999999996 << 2.0;
    QTest::newRow("above a half") << 2.5000000000000004 << 3.0;
    QTest::newRow("485959.75") << 485959.75 << 485960.0;
    QTest::newRow("485000.5") << 485000.5 << 485000.0;
    QTest::newRow("485001.5") << 485001.5 << 485002.0;
    QTest::newRow("largest double below 0.5") << 0.49999999999999994 << 0.0;
    // Above 2^52 every double is already whole, so an odd value must come back unchanged rather
    // than being moved to an even one.
    QTest::newRow("2^52 + 1") << 4503599627370497.0 << 4503599627370497.0;
    QTest::newRow("huge") << 1e300 << 1e300;
}

void TestWholeNumber::roundHalfEven()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(calculation::roundHalfEven(x), rounded);
}

void TestWholeNumber::divAndMod_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("quotient");
    QTest::addColumn<double>("remainder");

    // Both operands are rounded half to even, the quotient is truncated toward zero, and the
    // remainder takes the sign of the dividend.
    QTest::newRow("exact") << 485960.0 << 10000.0 << 48.0 << 5960.0;
    QTest::newRow("operands rounded first") << 7.5 << 2.5 << 4.0 << 0.0;
    QTest::newRow("divisor rounded to even") << 9.0 << 3.5 << 2.0 << 1.0;
    QTest::newRow("negative dividend") << -7.0 << 2.0 << -3.0 << -1.0;
    QTest::newRow("negative divisor") << 7.0 << -2.0 << -3.0 << 1.0;
    QTest::newRow("both negative") << -7.0 << -2.0 << 3.0 << -1.0;
    QTest::newRow("west longitude, whole") << -13000.0 << 10000.0 << -1.0 << -3000.0;
    QTest::newRow("no negative zero") << -4.0 << 2.0 << -2.0 << 0.0;
    // A divisor that is zero after rounding, and any NaN or infinite operand, give 0 for both
    // results rather than an error.
    QTest::newRow("divisor 0") << 5.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("divisor rounds to 0") << 5.0 << 0.5 << 0.0 << 0.0;
    // 1e17 / 3 is 33333333333333333.3; the quotient is stored as the nearest double,
    // 33333333333333332, yet the remainder is still the exact 1.
    QTest::newRow("beyond 2^53") << 1e17 << 3.0 << 33333333333333332.0 << 1.0;
    // 2^70 / (3·2^64) is 64/3, so the quotient is 21 and the remainder is 2^70 − 63·2^64 = 2^64.
    QTest::newRow("beyond 2^63") << std::ldexp(1.0, 70) << std::ldexp(3.0, 64) << 21.0 << std::ldexp(1.0, 64);
    QTest::newRow("not a number") << std::nan("") << 3.0 << 0.0 << 0.0;
    QTest::newRow("infinite dividend") << std::numeric_limits<double>::infinity() << 3.0 << 0.0 << 0.0;
    QTest::newRow("infinite divisor") << 3.0 << -std::numeric_limits<double>::infinity() << 0.0 << 0.0;
}

void TestWholeNumber::divAndMod()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, quotient);
    QFETCH(double, remainder);

    const double q = calculation::wholeDiv(a, b);
    const double m = calculation::wholeMod(a, b);
    QCOMPARE(q, quotient);
    QCOMPARE(m, remainder);
    // A whole result never carries a negative zero into a text.
    QVERIFY(!(q == 0 && std::signbit(q)));
    QVERIFY(!(m == 0 && std::signbit(m)));
}

void TestWholeNumber::dmsSplit_data()
{
    QTest::addColumn<double>("dms");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("seconds");

    // The value is rounded to 485960 before \ and mod.
    QTest::newRow("485959.75") << 485959.75 << 48.0 << 59.0 << 60.0;
    // 485000.5 rounds down to the even 485000, and the minutes step rounds 5000.5 down to 5000,
    // giving 48, 50 and 0.
    QTest::newRow("485000.5, half to even 485000") << 485000.5 << 48.0 << 50.0 << 0.0;
    QTest::newRow("485001.5, half to even 485002") << 485001.5 << 48.0 << 50.0 << 2.0;
    QTest::newRow("three degree digits") << 1203000.0 << 120.0 << 30.0 << 0.0;
}

// The main window splits a DDMMSS number into degrees, minutes and seconds
// for the sun times: d = x \ 10000, m = (x - d * 10000) \ 100, s = x mod 100.
void TestWholeNumber::dmsSplit()
{
    QFETCH(double, dms);
    QFETCH(double, degrees);
    QFETCH(double, minutes);
    QFETCH(double, seconds);

    const double d = calculation::wholeDiv(dms, 10000);
    QCOMPARE(d, degrees);
    QCOMPARE(calculation::wholeDiv(dms - d * 10000, 100), minutes);
    QCOMPARE(calculation::wholeMod(dms, 100), seconds);
}

// Builds a main that runs every private slot of the class without creating a QApplication.
QTEST_APPLESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
