// Tests of the release-point file, the list lines and their number texts.

#include "lieux.h"
#include "filebytes.h"
#include "permissions.h"
#include "pointfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <clocale>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One 49-byte record spelled out byte by byte: a 25-byte name and three
// little-endian binary64 values.
#define REC(name, lat, est, ouest)                                                                           \
    ([] {                                                                                                    \
        static_assert(sizeof(name) - 1 == 25, "name must be 25 bytes");                                      \
        static_assert(sizeof(lat) - 1 == 8 && sizeof(est) - 1 == 8 && sizeof(ouest) - 1 == 8,                \
                      "numbers must be 8 bytes");                                                            \
        return QByteArray(name, 25) + QByteArray(lat, 8) + QByteArray(est, 8) + QByteArray(ouest, 8);        \
    }())

// Eight zero bytes, which is the binary64 encoding of +0.0 in either byte order.
#define ZERO8 "\x00\x00\x00\x00\x00\x00\x00\x00"

// Six release points whose names use é, è, ç, œ, ’ and € (E9, E8, E7, 9C, 92
// and 80 in Windows-1252). The doubles were packed with another tool.
QByteArray goldenFile()
{
    // Each name literal is split after its escape because a hex escape swallows every hex digit
    // that follows it, so "\xE9ans" would not compile as meant; REC's static_assert checks that
    // each name still adds up to 25 bytes. The six records make 6 × 49 = 294 bytes.
    return REC("Li\xE8"
               "ge                    ",
               "\x00\x00\x00\x00\xE0\xBF\x1E\x41", "\x00\x00\x00\x00\x00\x13\xEA\x40", ZERO8)
        + REC("Orl\xE9"
              "ans                  ",
              "\x00\x00\x00\x00\x44\x04\x1D\x41", "\x00\x00\x00\x00\x40\x24\xCE\x40", ZERO8)
        + REC("Besan\xE7"
              "on                 ",
              "\x00\x00\x00\x00\xE9\xC5\x1C\x41", "\x00\x00\x00\x00\xC0\x5A\xED\x40", ZERO8)
        + REC("C\x9C"
              "uvres                  ",
              "\x00\x00\x00\x00\x6C\x06\x1E\x41", "\x00\x00\x00\x00\x40\x9B\xDE\x40", ZERO8)
        + REC("L\x92"
              "Isle-Adam              ",
              "\x00\x00\x00\x00\x1C\xF2\x1D\x41", "\x00\x00\x00\x40\x47\x5B\x32\x41", ZERO8)
        + REC("Prix 5 \x80"
              "                 ",
              "\x00\x00\x00\x00\x48\x89\x1E\x41", ZERO8, "\x00\x00\x00\x00\x20\x9E\xD4\x40");
}

// The lines the golden file must read as, in the same order: 25 characters of name, then lat, est
// and ouest right-aligned in 10 characters each, so 55 characters in all. A column of exactly ten
// characters touches its neighbour, as in "4906311203015.25", which is 490631 followed by
// 1203015.25.
QStringList goldenLines()
{
    return {
        u"Liège                        503800     53400         0"_s,
        u"Orléans                      475409   15432.5         0"_s,
        u"Besançon                  471418.25     60118         0"_s,
        u"Cœuvres                      491931     31341         0"_s,
        u"L’Isle-Adam                  4906311203015.25         0"_s,
        u"Prix 5 €                     500306         0   21112.5"_s,
    };
}

QByteArray blankName()
{
    // Reading skips any record whose name is this: all 25 bytes are blanks (0x20).
    return QByteArray(25, ' ');
}

// Builds the same 49-byte layout as REC from values instead of spelled-out bytes. leftJustified
// with truncate set pads a short name with blanks and cuts a longer one, so the name always takes
// exactly 25 bytes.
QByteArray record(const QByteArray &name, double lat, double est, double ouest)
{
    QByteArray r = name.leftJustified(25, ' ', true);
    // Same order as in REC: lat, then est, then ouest.
    for (double v : {lat, est, ouest}) {
        char b[8];
        // Stores the double's bytes least significant first whatever the host's byte order, so the
        // file layout is the same on every machine.
        qToLittleEndian(v, b);
        r.append(b, 8);
    }
    return r;
}

} // namespace

// QTest runs initTestCase first, then each slot in the order declared; each _data slot feeds the
// slot of the same name one row at a time.
class TestLieux : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void numberTexts_data();
    void numberTexts();
    void readNumberRule_data();
    void readNumberRule();
    void numberTextReadsBack_data();
    void numberTextReadsBack();

    void columnFit_data();
    void columnFit();
    void recordShownExactly_data();
    void recordShownExactly();

    void lineFormat_data();
    void lineFormat();
    void lineFromShortText();

    void unencodableNames_data();
    void unencodableNames();

    void goldenFileReadsToLines();
    void goldenFileRewrittenByteForByte();
    void everyNameByteSurvivesRewrite();
    void recordSkippingAndCounting_data();
    void recordSkippingAndCounting();
    void specialValuesShowDeterministically();
    void writeThenReadKeepsOrder();
    void emptyListGivesEmptyFile();
    void largeFileReadWhole();
    void readingHoldsNoCopyOfTheFile();
    void missingFileGivesNoPoints();
    void missingFileInMissingFolder();

    void readOnlyFileIsStillRead();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

void TestLieux::initTestCase()
{
    // Numbers in lines never follow the regional settings: run everything
    // under French ones, where the decimal separator is a comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Both the Qt default and the C library locale are switched. A number text that followed
    // either one would then show a comma and fail the comparisons below.
    std::setlocale(LC_ALL, "fr_FR.UTF-8");
}

// ----------------------------------------------------------------------------
// Numbers

void TestLieux::numberTexts_data()
{
    // The plain text starts with a blank or a minus sign, has no zero before the point, keeps at
    // most 15 significant digits and never uses an exponent. The column text is the plain text
    // right-aligned in 10 characters; when the plain text is longer, only its last 10 characters
    // are kept.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("column");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("whole") << 500306.0 << u" 500306"_s << u"    500306"_s;
    QTest::newRow("zero") << 0.0 << u" 0"_s << u"         0"_s;
    QTest::newRow("negative zero") << -0.0 << u" 0"_s << u"         0"_s;
    QTest::newRow("half") << 21112.5 << u" 21112.5"_s << u"   21112.5"_s;
    QTest::newRow("negative") << -5.0 << u"-5"_s << u"        -5"_s;
    // " 1203015.25" is 11 characters, and keeping its last 10 drops only the leading blank.
    QTest::newRow("ten characters, blank dropped") << 1203015.25 << u" 1203015.25"_s << u"1203015.25"_s;
    QTest::newRow("below one") << 0.5 << u" .5"_s << u"        .5"_s;
    QTest::newRow("negative below one") << -0.25 << u"-.25"_s << u"      -.25"_s;
    QTest::newRow("no trailing zeros") << 485959.75 << u" 485959.75"_s << u" 485959.75"_s;
    // 0.1 + 0.2 is 0.30000000000000004; cut to 15 significant digits, it shows as .3.
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << u" .3"_s << u"        .3"_s;
    // Rounding to 15 digits carries up into a sixteenth digit, giving "1000000000000000"; its last
    // ten characters are all zeros.
    QTest::newRow("rounded up to a power of ten")
        << 999999999999999.9 << u" 1000000000000000"_s << u"0000000000"_s;
    QTest::newRow("point and zeros") << 0.05 << u" .05"_s << u"       .05"_s;
    // " 1234567.123456" is 15 characters, so the column keeps "567.123456" and loses the leading
    // digits without any mark.
    QTest::newRow("six decimals") << 1234567.123456 << u" 1234567.123456"_s << u"567.123456"_s;
    QTest::newRow("just below a whole number") << 2.9999999999999996 << u" 3"_s << u"         3"_s;
    QTest::newRow("seventeen digits rounded")
        << 0.12345678901234568 << u" .123456789012346"_s << u"6789012346"_s;
    QTest::newRow("small, no exponent") << 1.5e-7 << u" .00000015"_s << u" .00000015"_s;
    // Without an exponent, 1e20 is written out as 21 digits, so its column is the last ten zeros.
    QTest::newRow("large, no exponent") << 1e20 << u" 100000000000000000000"_s << u"0000000000"_s;
    QTest::newRow("large, rounded") << 123456789012345678.0 << u" 123456789012346000"_s << u"9012346000"_s;
    QTest::newRow("leading digits cut") << 4853021.1234 << u" 4853021.1234"_s << u"53021.1234"_s;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << u" NaN"_s << u"       NaN"_s;
    QTest::newRow("infinity") << inf << u" Inf"_s << u"       Inf"_s;
    QTest::newRow("minus infinity") << -inf << u"-Inf"_s << u"      -Inf"_s;
    // 1e300 written out in full is a 1 followed by 300 zeros, a plain text of 302 characters.
    QTest::newRow("1e300") << 1e300 << u" 1"_s + QString(300, u'0') << u"0000000000"_s;
    QTest::newRow("max") << std::numeric_limits<double>::max() << u" 179769313486231"_s + QString(294, u'0')
                         << u"0000000000"_s;
    // denorm_min is about 4.94065645841247e-324, so its plain text has 323 zeros after the point
    // before those 15 digits.
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << u" ."_s + QString(323, u'0') + u"494065645841247"_s
        << u"5645841247"_s;
}

void TestLieux::numberTexts()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, column);
    // Both texts come from the same value; the column text does not round again.
    QCOMPARE(plainNumberText(value), plain);
    QCOMPARE(columnNumberText(value), column);
}

void TestLieux::readNumberRule_data()
{
    // Reading rules shown by these rows: it skips leading spaces but not tabs, then takes an
    // optional sign that must touch the digits, then digits with at most one point, then an
    // optional e or E exponent. Reading stops at the first character that does not fit. If it
    // reads no digits, the result is 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("column of a half") << u"   21112.5"_s << 21112.5;
    QTest::newRow("column of zero") << u"         0"_s << 0.0;
    QTest::newRow("leading blanks") << u"    500306"_s << 500306.0;
    QTest::newRow("minus") << u"        -5"_s << -5.0;
    QTest::newRow("plus") << u"+7"_s << 7.0;
    QTest::newRow("point first") << u" .5"_s << 0.5;
    QTest::newRow("point last") << u"5."_s << 5.0;
    QTest::newRow("exponent") << u"-3.5e2"_s << -350.0;
    QTest::newRow("exponent capital, signed") << u"25E-1"_s << 2.5;
    QTest::newRow("exponent after the point") << u"1.e5"_s << 100000.0;
    // With no digit in the mantissa there is no number, so the exponent is never looked at and the
    // result is 0.
    QTest::newRow("exponent without mantissa digits") << u".e5"_s << 0.0;
    // An e that no digit follows is left unread, and 12 stands.
    QTest::newRow("exponent without digits") << u"12e"_s << 12.0;
    QTest::newRow("exponent sign without digits") << u"12e+x"_s << 12.0;
    QTest::newRow("letters after") << u"12abc"_s << 12.0;
    QTest::newRow("second point stops") << u"1.2.3"_s << 1.2;
    QTest::newRow("blank inside stops") << u"12 34"_s << 12.0;
    // Even under the French locale set in initTestCase, the comma ends the number rather than
    // acting as a decimal point.
    QTest::newRow("comma is not a point") << u"21112,5"_s << 21112.0;
    QTest::newRow("comma alone") << u","_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("blanks only") << u"          "_s << 0.0;
    QTest::newRow("sign only") << u"-"_s << 0.0;
    QTest::newRow("point only") << u"."_s << 0.0;
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("tab is not a blank") << u"\t5"_s << 0.0;
    QTest::newRow("sign after blank only") << u"- 5"_s << 0.0;
    QTest::newRow("non-ASCII digits") << u"\u0665"_s << 0.0;
    QTest::newRow("overflow") << u"1e999"_s << inf;
    QTest::newRow("negative overflow") << u"-1e999"_s << -inf;
    // A 1 followed by 400 zeros is 1e400, above the largest double, so it reads as infinity just
    // as "1e999" does.
    QTest::newRow("long mantissa overflow") << u"1"_s + QString(400, u'0') << inf;
    QTest::newRow("underflow") << u"1e-999"_s << 0.0;
    QTest::newRow("underflow after many zeros") << u"."_s + QString(400, u'0') + u"1"_s << 0.0;
    // An exponent text far too long for any integer type must still give infinity, not wrap round
    // to some other value.
    QTest::newRow("huge exponent text") << u"1e99999999999999999999999"_s << inf;
    QTest::newRow("huge negative exponent text") << u"1e-99999999999999999999999"_s << 0.0;
    QTest::newRow("zero with huge exponent") << u"0e99999"_s << 0.0;
    QTest::newRow("subnormal") << u"4e-320"_s << 4e-320;
    QTest::newRow("rounds to the smallest subnormal")
        << u"3e-324"_s << std::numeric_limits<double>::denorm_min();
    QTest::newRow("15 digits") << u"123456789012345"_s << 123456789012345.0;
    QTest::newRow("15 digits after the point") << u".000000000000001"_s << 1e-15;
    // 9007199254740993 is 2^53 + 1, exactly halfway between the doubles 2^53 and 2^53 + 2; ties go
    // to the even one, 2^53.
    QTest::newRow("16 digits, correctly rounded") << u"9007199254740993"_s << 9007199254740992.0;
    QTest::newRow("many digits, correctly rounded") << u"0.1000000000000000055511151231257827"_s << 0.1;
    // The sign is kept on a zero result.
    QTest::newRow("negative zero") << u"-0"_s << -0.0;
}

void TestLieux::readNumberRule()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(readNumber(text), value);
}

void TestLieux::numberTextReadsBack_data()
{
    QTest::addColumn<double>("value");
    // exact is true only for values that 15 significant digits can hold. For 0.12345678901234568
    // (17 digits) and for the largest double, the text reads back as a nearby double, not the same
    // one.
    QTest::addColumn<bool>("exact");
    QTest::newRow("whole DDMMSS") << 485959.0 << true;
    QTest::newRow("three decimals on six digits") << 485959.125 << true;
    QTest::newRow("two decimals on seven digits") << 1203015.25 << true;
    QTest::newRow("below one") << 0.75 << true;
    QTest::newRow("negative") << -12.5 << true;
    QTest::newRow("awkward binary fraction") << 0.1 << true;
    QTest::newRow("tiny") << 1.2345e-300 << true;
    QTest::newRow("seventeen digits") << 0.12345678901234568 << false;
    QTest::newRow("max") << std::numeric_limits<double>::max() << false;
}

void TestLieux::numberTextReadsBack()
{
    // The plain text holds 15 significant digits: a value with no more digits
    // than that reads back exactly, and any text, once read, is written again
    // the same.
    QFETCH(double, value);
    QFETCH(bool, exact);
    const QString text = plainNumberText(value);
    if (exact)
        QCOMPARE(readNumber(text), value);
    // This holds even when exact is false: the first read rounds once, and writing that double
    // gives the text it came from.
    QCOMPARE(plainNumberText(readNumber(text)), text);
}

void TestLieux::columnFit_data()
{
    QTest::addColumn<double>("value");
    // shown is true when the 10-character column text reads back to the same double, bit for bit.
    // It fails when the column drops a sign, leading digits or decimals, when it shows a text
    // whose nearest double is another value, or when the value is NaN or infinite.
    QTest::addColumn<bool>("shown");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("whole DDMMSS") << 500306.0 << true;
    QTest::newRow("zero") << 0.0 << true;
    // -0.0 shows as "0", which reads back as +0.0, so the sign bit is lost.
    QTest::newRow("negative zero, shown as 0") << -0.0 << false;
    QTest::newRow("half") << 21112.5 << true;
    QTest::newRow("negative") << -5.0 << true;
    QTest::newRow("ten characters, blank dropped") << 1203015.25 << true;
    QTest::newRow("ten digits, blank dropped") << 9999999999.0 << true;
    // "-1203015.25" is 11 characters, so the column keeps "1203015.25" and the minus sign is lost.
    QTest::newRow("sign dropped") << -1203015.25 << false;
    QTest::newRow("eleven digits") << 99999999999.0 << false;
    // " 500306.1234" is 12 characters, so the column keeps "00306.1234" and the leading 5 is lost.
    QTest::newRow("four decimals on six digits") << 500306.1234 << false;
    QTest::newRow("leading digits cut") << 4853021.1234 << false;
    QTest::newRow("below one") << 0.1 << true;
    QTest::newRow("small, ten characters") << 1.5e-7 << true;
    // The column shows ".3", but that reads back as 0.3, not 0.30000000000000004.
    QTest::newRow("not the nearest double to its text") << 0.1 + 0.2 << false;
    QTest::newRow("seventeen digits") << 0.12345678901234568 << false;
    // 1e15 needs 16 digits, one more than the column holds.
    QTest::newRow("1e15") << 1e15 << false;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("infinity") << inf << false;
    QTest::newRow("minus infinity") << -inf << false;
}

void TestLieux::columnFit()
{
    QFETCH(double, value);
    QFETCH(bool, shown);
    // Checks the single value first, then the same value in each of a record's three places.
    QCOMPARE(columnShowsExactly(value), shown);

    // A record with the value in any of its three places.
    for (int place = 0; place < 3; ++place) {
        // The other two values are each shown exactly, so whether the record counts as shown
        // depends only on the value under test.
        double v[3] = {500306.0, 21112.5, 0.0};
        v[place] = value;
        const QByteArray rec = record("Essai", v[0], v[1], v[2]);
        // The leading :: is needed because the slot recordShownExactly hides the free function of
        // the same name inside member functions.
        QCOMPARE(::recordShownExactly(rec), shown);
        // Shown exactly: the record written back from its line is the same.
        QCOMPARE(fixtures::recordsOfLines(linesFromRecords(rec)) == rec, shown);
    }
}

void TestLieux::recordShownExactly_data()
{
    QTest::addColumn<QByteArray>("rec");
    QTest::addColumn<bool>("shown");

    // The first 49 bytes of the golden file, that is, its first record alone.
    QTest::newRow("golden records") << goldenFile().left(49) << true;
    QTest::newRow("every name byte") << record(QByteArray("\x00\x81\x9D\xFF\t\n"), 1, 2, 3) << true;
    // A blank name is skipped on reading, yet the record still counts as shown exactly.
    QTest::newRow("blank name") << record(blankName(), 500306, 0, 21112.5) << true;
    QTest::newRow("50 03' with decimals cut") << record("Liege", 500306.1234, 53400, 0) << false;
    QTest::newRow("NaN in ouest") << record("N", 1, 2, std::numeric_limits<double>::quiet_NaN()) << false;
    QTest::newRow("negative zero in est") << record("Z", 1, -0.0, 0) << false;
    // Only a buffer of exactly 49 bytes is a record: one byte short, one byte over and empty all
    // give false.
    QTest::newRow("48 bytes") << record("A", 1, 2, 3).left(48) << false;
    QTest::newRow("50 bytes") << record("A", 1, 2, 3) + ' ' << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestLieux::recordShownExactly()
{
    QFETCH(QByteArray, rec);
    QFETCH(bool, shown);
    QCOMPARE(::recordShownExactly(rec), shown);
}

// ----------------------------------------------------------------------------
// Lines

void TestLieux::lineFormat_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<QString>("line");
    // nomBack is the name as read back from the line: always its first 25 characters, blanks kept.
    // A short name comes back padded, and a long one comes back cut.
    QTest::addColumn<QString>("nomBack");

    QTest::newRow("short name padded")
        << u"Abc"_s << 500306.0 << 0.0 << 21112.5
        << u"Abc                          500306         0   21112.5"_s << u"Abc                      "_s;
    // The name is cut at 25 characters, so " environs" is lost when the line is formed.
    QTest::newRow("long name cut") << u"Saint-Pierre-des-Corps et environs"_s << 472318.0 << 4312.0 << 0.0
                                   << u"Saint-Pierre-des-Corps et    472318      4312         0"_s
                                   << u"Saint-Pierre-des-Corps et"_s;
    QTest::newRow("blanks kept around the name")
        << u"  Reims  "_s << 491531.0 << 40200.0 << 0.0
        << u"  Reims                      491531     40200         0"_s << u"  Reims                  "_s;
    // "-5" is right-aligned in its 10 characters. "1203015.25" fills its column with no blank
    // before it, and ".5" follows in the third column.
    QTest::newRow("negative and ten-character columns")
        << u"Xé"_s << -5.0 << 1203015.25 << 0.5
        << u"Xé                               -51203015.25        .5"_s << u"Xé                       "_s;
}

void TestLieux::lineFormat()
{
    QFETCH(QString, nom);
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(QString, line);
    QFETCH(QString, nomBack);

    // The expected lines are each 55 characters, which is what kLineLength must equal for the size
    // check to pass.
    const QString formed = formligne(Lieu{nom, lat, est, ouest});
    QCOMPARE(formed.size(), kLineLength);
    QCOMPARE(formed, line);

    // Reading back the expected line gives the same numbers here, because every column in these
    // rows shows its value exactly.
    const Lieu back = lireligne(line);
    QCOMPARE(back.nom, nomBack);
    QCOMPARE(back.lat, lat);
    QCOMPARE(back.est, est);
    QCOMPARE(back.ouest, ouest);
}

void TestLieux::lineFromShortText()
{
    // A text shorter than a line must not be read past its end.
    const Lieu l = lireligne(u"Ab                           500306");
    // The name is padded to 25 characters even when the text runs out within the numbers. Columns
    // the text does not reach read as 0.
    QCOMPARE(l.nom, u"Ab                       "_s);
    QCOMPARE(l.lat, 500306.0);
    QCOMPARE(l.est, 0.0);
    QCOMPARE(l.ouest, 0.0);

    const Lieu e = lireligne(u"");
    QCOMPARE(e.nom, QString(25, u' '));
    QCOMPARE(e.lat, 0.0);
}

// ----------------------------------------------------------------------------
// Names

void TestLieux::unencodableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // unencodable lists each character that has no Windows-1252 byte, once each, in the order they
    // first appear: the repeated ő appears only once. encodeName writes '?' for each such
    // character.
    QTest::addColumn<QString>("unencodable");

    QTest::newRow("French letters") << u"Lâcher à Évry œ’€"_s
                                    << QByteArray("L\xE2"
                                                  "cher \xE0"
                                                  " \xC9"
                                                  "vry \x9C\x92\x80")
                                    << QString();
    QTest::newRow("Polish L") << u"Łódź"_s
                              << QByteArray("?\xF3"
                                            "d?")
                              << u"Łź"_s;
    QTest::newRow("Hungarian o, repeated") << u"Győr őr"_s << QByteArray("Gy?r ?r") << u"ő"_s;
    // In Windows-1252, byte 0x80 is €, so the code point U+0080 itself has no byte and becomes
    // '?'.
    QTest::newRow("C1 code of a defined byte") << u"a\u0080b"_s << QByteArray("a?b") << u"\u0080"_s;
    // Bytes 81, 8D, 8F, 90 and 9D have no Windows-1252 character. They map to the code points of
    // the same number in both directions, so they survive encoding and decoding.
    QTest::newRow("undefined bytes kept")
        << u"\u0081\u008D\u008F\u0090\u009D"_s << QByteArray("\x81\x8D\x8F\x90\x9D") << QString();
    // A character outside the BMP takes two UTF-16 units but becomes a single '?'.
    QTest::newRow("outside the BMP") << u"a\U0001F54Ab"_s << QByteArray("a?b") << u"\U0001F54A"_s;
}

void TestLieux::unencodableNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, unencodable);

    QString found;
    QCOMPARE(encodeName(name, &found), bytes);
    QCOMPARE(found, unencodable);
    // firstUnencodableChar gives a single UTF-16 unit, so for a character outside the BMP the
    // expected value is its high surrogate.
    QCOMPARE(firstUnencodableChar(name), unencodable.isEmpty() ? QChar() : unencodable.at(0));
    // The decoding is checked only when nothing was replaced, since a '?' cannot give back the
    // character it stands for.
    if (unencodable.isEmpty())
        QCOMPARE(decodeName(bytes), name);
}

// ----------------------------------------------------------------------------
// The file

void TestLieux::goldenFileReadsToLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, goldenFile()));

    const PointFileRead r = readPointFile(path);
    QVERIFY(r.ok);
    QCOMPARE(fixtures::linesOfPoints(r.points), goldenLines());
    // Converting the bytes in memory must agree with reading them from the file.
    QCOMPARE(linesFromRecords(goldenFile()), goldenLines());
}

void TestLieux::goldenFileRewrittenByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    // Writing must replace the earlier content completely, with nothing left over from it.
    QVERIFY(writeBytes(path, "old content to be replaced"));

    const SaveResult w = fixtures::writeLines(path, goldenLines());
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(readBytes(path), goldenFile());
    QCOMPARE(fixtures::recordsOfLines(goldenLines()), goldenFile());
}

void TestLieux::everyNameByteSurvivesRewrite()
{
    // 256 byte values in 11 names; no name is all blanks.
    QByteArray file;
    // Eleven names cover the starts 0, 24, ..., 240. The last name holds only the 16 bytes from
    // 240 to 255, and the rest of its 25 bytes stay 'x'.
    for (int first = 0; first < 256; first += 24) {
        // Byte 24 of every name stays 'x', so no name is all blanks and none is skipped, even the
        // one that holds the byte 0x20.
        QByteArray name(25, 'x');
        for (int i = 0; i < 24 && first + i < 256; ++i)
            name[i] = char(first + i);
        file += record(name, 500306, 0, 21112.5);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, file));
    const QStringList lines = fixtures::readLines(path);
    QCOMPARE(lines.size(), 11);
    // Each decoded line can be encoded again without a '?', so the rewrite below can reproduce
    // every byte.
    for (const QString &line : lines)
        QCOMPARE(firstUnencodableChar(line), QChar());

    QVERIFY(fixtures::writeLines(path, lines).ok);
    QCOMPARE(readBytes(path), file);
}

void TestLieux::recordSkippingAndCounting_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    // rewritten is what the file holds after its read lines are written back. Skipped records and
    // trailing bytes shorter than a record are not in it.
    QTest::addColumn<QByteArray>("rewritten");

    const QByteArray a = record("A", 1, 2, 0);
    const QByteArray b = record("B", 3, 0, 4);
    const QByteArray c = record("C", 5, 6, 0);
    const QString la = u"A                                 1         2         0"_s;
    const QString lb = u"B                                 3         0         4"_s;
    const QString lc = u"C                                 5         6         0"_s;

    QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
    // 100 bytes are two full 49-byte records plus 2 bytes. The two bytes are ignored on reading,
    // so they disappear on rewrite.
    QTest::newRow("100 bytes: two records, two bytes dropped")
        << a + b + "zz" << QStringList{la, lb} << a + b;
    QTest::newRow("partial record only") << QByteArray(48, 'q') << QStringList() << QByteArray();
    // The blank record is skipped even though its numbers are not zero, and reading carries on
    // past it.
    QTest::newRow("blank record skipped, later ones read")
        << a + record(blankName(), 9, 9, 9) + b + c << QStringList{la, lb, lc} << a + b + c;
    // Only the byte 0x20 counts as a blank. A tab, or 0xA0 (which decodes to U+00A0), makes the
    // name non-blank, so the record is kept.
    QTest::newRow("name of other blank bytes is not blank")
        << record(QByteArray("\t") + QByteArray(24, ' '), 1, 2, 0) + record(QByteArray(25, '\xA0'), 1, 2, 0)
        << QStringList{u"\t                                 1         2         0"_s,
                       QString(25, QChar(0xA0)) + u"         1         2         0"_s}
        << record(QByteArray("\t") + QByteArray(24, ' '), 1, 2, 0) + record(QByteArray(25, '\xA0'), 1, 2, 0);
    QTest::newRow("file order kept") << c + a + b << QStringList{lc, la, lb} << c + a + b;
}

void TestLieux::recordSkippingAndCounting()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, rewritten);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, file));
    const PointFileRead r = readPointFile(path);
    QVERIFY(r.ok);
    QCOMPARE(fixtures::linesOfPoints(r.points), lines);
    // Reading leaves the file alone: the dropped tail and the skipped records are still there
    // until the rewrite below.
    QCOMPARE(readBytes(path), file); // reading changes nothing

    QVERIFY(fixtures::writeLines(path, fixtures::linesOfPoints(r.points)).ok);
    QCOMPARE(readBytes(path), rewritten);
}

void TestLieux::specialValuesShowDeterministically()
{
    const double inf = std::numeric_limits<double>::infinity();
    QByteArray file = record("N", std::numeric_limits<double>::quiet_NaN(), inf, -inf)
        + record("H", 1e300, -1e300, std::numeric_limits<double>::denorm_min());
    // A NaN with a sign and a payload.
    file += QByteArray("S", 1) + QByteArray(24, ' ') + QByteArray("\x01\x00\x00\x00\x00\x00\xF8\xFF", 8)
        + QByteArray(16, '\0');

    const QStringList expected{
        u"N                               NaN       Inf      -Inf"_s,
        u"H"_s + QString(24, u' ') + u"0000000000"_s + u"0000000000"_s + u"5645841247"_s,
        u"S                               NaN         0         0"_s,
    };
    QCOMPARE(linesFromRecords(file), expected);
}

void TestLieux::writeThenReadKeepsOrder()
{
    const QStringList lines{
        u"Zurich                       472200     83300         0"_s,
        u"                             100000    100000         0"_s,
        u"Agen                         441200         0     03700"_s,
        u"Blois                     473509.25     12000         0"_s,
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(fixtures::writeLines(path, lines).ok);
    // The blank-named line is still written as a record: four lines give 4 × 49 = 196 bytes.
    QCOMPARE(QFileInfo(path).size(), 4 * 49);

    const PointFileRead r = readPointFile(path);
    QVERIFY(r.ok);
    // Reading drops the blank-named record. "03700" reads as 3700 and comes back right-aligned
    // without its leading zero.
    QCOMPARE(fixtures::linesOfPoints(r.points),
             (QStringList{lines[0], u"Agen                         441200         0      3700"_s, lines[3]}));
}

void TestLieux::emptyListGivesEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, goldenFile()));
    // An empty list leaves an existing file of size zero rather than removing it.
    QVERIFY(fixtures::writeLines(path, {}).ok);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestLieux::largeFileReadWhole()
{
    // 10,000 records and a partial one: more than one block of reading.
    // Every 1,000th record has a blank name.
    QByteArray file;
    // Records 999, 1999, ..., 9999 have blank names: ten are skipped, which leaves 9990 lines. The
    // 14-byte tail "partial record" is ignored.
    for (int i = 0; i < 10000; ++i)
        file += record(i % 1000 == 999 ? blankName() : QByteArray("P") + QByteArray::number(i), 400000 + i, 0,
                       21112.5);
    file += "partial record";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, file));

    const PointFileRead r = readPointFile(path);
    QVERIFY(r.ok);
    const QStringList lines = fixtures::linesOfPoints(r.points);
    QCOMPARE(lines.size(), 9990);
    const auto line = [](int i) {
        // "P" and the index, left-aligned to make a 25-character name, then lat in 10 characters,
        // est 0 and ouest 21112.5.
        return QString::asprintf("P%-24d%10d         0   21112.5", i, 400000 + i);
    };
    // Line n of record i: the blank records before i are not shown.
    for (int i : {0, 998, 1000, 4094, 4095, 4096, 4097, 8191, 8192, 9998})
        QCOMPARE(lines.at(i - i / 1000), line(i));
}

void TestLieux::readingHoldsNoCopyOfTheFile()
{
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory that the sanitizer keeps counts toward the peak and would make the check below
    // fail.
    QSKIP("the address sanitizer keeps freed memory");
#endif
    // 400,000 records (19.6 MB): reading them must not hold the file's bytes
    // in memory beside the points, so the highest memory use while reading
    // stays within the points' own memory and 2 MB.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    {
        // The block frees the 19.6 MB buffer before the baseline is taken, so it does not count
        // toward either reading.
        QByteArray file;
        file.reserve(400000 * 49);
        const QByteArray one = record("Point de lacher", 500306, 21112.5, 0);
        for (int i = 0; i < 400000; ++i)
            file += one;
        QVERIFY(writeBytes(path, file));
    }
    // Takes the number after the field name in a /proc/self/status line such as "VmRSS:  1234 kB",
    // in kilobytes, or gives -1 if the file or field is missing.
    const auto statusKilobytes = [](const char *field) {
        QFile status(u"/proc/self/status"_s);
        if (!status.open(QIODevice::ReadOnly))
            return -1LL;
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith(field))
                return l.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
        return -1LL;
    };
    // Resets the highest resident size to the present one.
    QFile clear(u"/proc/self/clear_refs"_s);
    // Writing "5" to clear_refs resets the process's peak resident size (VmHWM) to its current
    // size, so the peak below covers only the read.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        QSKIP("the highest resident size cannot be reset here");
    clear.close();
    const long long before = statusKilobytes("VmRSS:");

    const PointFileRead r = readPointFile(path);
    const long long peak = statusKilobytes("VmHWM:");
    // Taken while r still holds the points, so after - before is the memory the points take.
    const long long after = statusKilobytes("VmRSS:");
    QVERIFY(r.ok);
    QCOMPARE(r.points.size(), 400000);
    QVERIFY(before > 0 && peak > 0 && after > 0);
    // The peak's rise may exceed the points' own size by at most 2048 kB. A full copy of the 19.6
    // MB file held during the read would go far over that.
    QVERIFY2(peak - before <= after - before + 2048,
             qPrintable(u"points %1 kB, highest %2 kB"_s.arg(after - before).arg(peak - before)));
}

void TestLieux::missingFileGivesNoPoints()
{
    // Reading never creates the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const PointFileRead r = readPointFile(path);
    // A missing file is not an error: it reads as an empty list.
    QVERIFY(r.ok);
    QVERIFY(r.points.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
}

void TestLieux::missingFileInMissingFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nowhere/distgen"_s);
    // A missing folder is treated the same as a missing file.
    const PointFileRead r = readPointFile(path);
    QVERIFY(r.ok);
    QVERIFY(r.points.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
}

// ----------------------------------------------------------------------------
// Failures

void TestLieux::readOnlyFileIsStillRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, goldenFile()));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The folder loses its write permission as well, so the read must not need to create or change
    // anything in it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    const PointFileRead r = readPointFile(path);
    // Write permission on the folder comes back before any check, because a failing check returns
    // at once, and QTemporaryDir must still be able to delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(fixtures::linesOfPoints(r.points), goldenLines());
}

void TestLieux::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory named distgen") << u"directory"_s;
    QTest::newRow("no read permission") << u"mode 000"_s;
}

void TestLieux::unreadableFileIsReported()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    std::optional<PermissionsApply> permissions;
    if (kind == u"directory") {
        QVERIFY(QDir(dir.path()).mkdir(u"distgen"_s));
    } else {
        permissions.emplace();
        if (!permissions->applies())
            QSKIP("permission bits do not apply to this process");
        QVERIFY(writeBytes(path, goldenFile()));
        // An empty permission set leaves the file with mode 000.
        QVERIFY(QFile::setPermissions(path, {}));
    }

    const PointFileRead r = readPointFile(path);
    QVERIFY(!r.ok);
    QVERIFY(r.points.isEmpty());
    // The message is the French text, then the path, then " : ", then a reason.
    QVERIFY2(r.error.startsWith(u"Impossible de lire le fichier "_s + path + u" : "_s), qPrintable(r.error));
    // The fixed parts take 30 + 3 = 33 characters, so a longer message means the reason is not
    // empty.
    QVERIFY(r.error.size() > path.size() + 33);
}

void TestLieux::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder does not exist") << u"missing folder"_s;
    QTest::newRow("parent is a regular file") << u"file parent"_s;
    QTest::newRow("distgen is a directory") << u"directory"_s;
    QTest::newRow("distgen is a non-empty directory") << u"full directory"_s;
    QTest::newRow("read-only folder") << u"read-only folder"_s;
    QTest::newRow("read-only file") << u"read-only file"_s;
}

void TestLieux::failedWriteKeepsOldFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(u"distgen"_s);
    // keptPath stays empty in the cases that have no earlier file to protect, and the content
    // check below is then skipped.
    QString keptPath; // a file whose content must not change
    QByteArray kept;
    std::optional<PermissionsApply> permissions;

    if (kind == u"missing folder") {
        // The folder "gone" is never created, so the write has nowhere to go.
        path = dir.filePath(u"gone/distgen"_s);
    } else if (kind == u"file parent") {
        keptPath = dir.filePath(u"plain"_s);
        kept = "a regular file";
        QVERIFY(writeBytes(keptPath, kept));
        // The path runs through a regular file, so no folder can hold distgen.
        path = keptPath + u"/distgen"_s;
    } else if (kind == u"directory" || kind == u"full directory") {
        // A directory stands where the file should be. In the "full directory" case it also holds
        // a file whose content must survive.
        QVERIFY(QDir(dir.path()).mkdir(u"distgen"_s));
        if (kind == u"full directory") {
            keptPath = path + u"/inside"_s;
            kept = "untouched";
            QVERIFY(writeBytes(keptPath, kept));
        }
    } else {
        permissions.emplace();
        if (!permissions->applies())
            QSKIP("permission bits do not apply to this process");
        keptPath = path;
        kept = goldenFile();
        QVERIFY(writeBytes(path, kept));
        if (kind == u"read-only file")
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    // Two lines are written, so a write that did succeed would leave 98 bytes in place of the old
    // content.
    const SaveResult w = fixtures::writeLines(path, goldenLines().mid(0, 2));
    // Write permission on the folder comes back before the checks, so a failing check does not
    // leave a folder QTemporaryDir cannot delete.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!w.ok);
    QVERIFY2(w.error.startsWith(u"Le fichier "_s + path + u" n’a pas pu être écrit : "_s),
             qPrintable(w.error));
    QVERIFY(w.error.size() > path.size() + 35);
    if (!keptPath.isEmpty())
        QCOMPARE(readBytes(keptPath), kept);
    if (kind == u"directory" || kind == u"full directory")
        QVERIFY(QFileInfo(path).isDir());
    // No temporary file is left behind.
    QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.removeAll(u"distgen"_s);
    entries.removeAll(u"plain"_s);
    QCOMPARE(entries, QStringList());
}

// Runs the tests with a QCoreApplication only. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLieux)
#include "tst_lieux.moc"
