// The check of a release point typed in the editor's boxes: the point it
// gives, or the box at fault and why.
#include "pointentry.h"

#include <QtTest>

// Registers Box as a metatype so it can be a column in refused_data and be read with QFETCH.
Q_DECLARE_METATYPE(pointentry::Box)

namespace {

// French number format for the boxes: a comma marks decimals. RejectGroupSeparator makes a value
// containing a thousands separator fail to parse instead of being accepted.
QLocale frenchBoxes()
{
    QLocale locale(QLocale::French, QLocale::France);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// This hint is appended to each "not a number" error in refused_data.
const QString kDigits = QStringLiteral("\nÉcrivez la valeur en chiffres, avec une virgule pour les décimales "
                                       "(par exemple 500306 ou 500306,5).");

} // namespace

class TestPointEntry : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the four box texts and the point expected. The name is trimmed of ordinary
    // blanks, cut to 25 characters and padded with spaces to 25.
    void accepted_data()
    {
        QTest::addColumn<QStringList>("boxes"); // name, latitude, east, west
        QTest::addColumn<QString>("name");      // as stored, 25 characters
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        const auto padded = [](const char *name) { return QString::fromUtf8(name).leftJustified(25); };
        QTest::newRow("blanks around the name go") << QStringList{"  ARRAS ", "501730", "24650", ""}
                                                   << padded("ARRAS") << 501730.0 << 24650.0 << 0.0;
        QTest::newRow("a long name is cut to 25")
            << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "1", "", "2"}
            << padded("ABCDEFGHIJKLMNOPQRSTUVWXY") << 1.0 << 0.0 << 2.0;
        // Only ordinary blanks are trimmed. The leading no-break space is kept and counts toward
        // the 25 characters.
        QTest::newRow("a no-break space stays in the name")
            << QStringList{QStringLiteral("\u00a0LENS"), "502555", "25000", "0"}
            << QStringLiteral("\u00a0LENS").leftJustified(25) << 502555.0 << 25000.0 << 0.0;
        QTest::newRow("comma decimals, blanks around") << QStringList{"BREST", " 482328,5 ", "0", "42911,25"}
                                                       << padded("BREST") << 482328.5 << 0.0 << 42911.25;
        // Longitudes are read more loosely than the latitude. Text with no leading number, or a
        // fraction such as 0,5, gives 0 rather than an error. A number followed by letters is
        // still refused (see refused_data).
        QTest::newRow("a longitude \"inf\" has no leading number: 0")
            << QStringList{"X", "500000", "inf", ""} << padded("X") << 500000.0 << 0.0 << 0.0;
        QTest::newRow("a longitude without a leading number is 0")
            << QStringList{"X", "500000", "abc", ""} << padded("X") << 500000.0 << 0.0 << 0.0;
        QTest::newRow("a longitude of 0,5 reads as 0")
            << QStringList{"X", "500000", "0,5", "13000"} << padded("X") << 500000.0 << 0.0 << 13000.0;
        QTest::newRow("both longitudes 0")
            << QStringList{"X", "500000", "", ""} << padded("X") << 500000.0 << 0.0 << 0.0;
        // The euro sign is accepted because it is a Windows-1252 character.
        QTest::newRow("the euro sign is a Windows-1252 character")
            << QStringList{QStringLiteral("€URO"), "1", "1", "0"} << QStringLiteral("€URO").leftJustified(25)
            << 1.0 << 1.0 << 0.0;
    }
    void accepted()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, name);
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        const pointentry::Entry entry = pointentry::readEntry(boxes[0], boxes[1], boxes[2], boxes[3],
                                                              frenchBoxes());
        QVERIFY2(entry.point, qPrintable(entry.error));
        QCOMPARE(entry.error, QString());
        QCOMPARE(entry.point->name(), name);
        QCOMPARE(entry.point->lat, lat);
        QCOMPARE(entry.point->est, est);
        QCOMPARE(entry.point->ouest, ouest);
        // A point made from typed boxes has no record bytes, so saving writes it from its values.
        QVERIFY(!entry.point->hasRecord()); // written from its values
    }

    // Each row gives the boxes, the box at fault and the exact message. Only one fault is reported
    // per entry.
    void refused_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<pointentry::Box>("box");
        QTest::addColumn<QString>("error");
        using pointentry::Box;
        // Ł is a character the file cannot hold. The name is refused, and the message quotes Ł,
        // the first such character, although Ź follows.
        QTest::newRow("a letter the file cannot hold")
            << QStringList{QStringLiteral("ŁÓDŹ"), "514600", "192700", ""} << Box::Name
            << QStringLiteral(
                   "Le nom « ŁÓDŹ » contient le caractère « Ł », que le fichier des lieux de lâcher "
                   "ne peut pas enregistrer.\nRemplacez-le par une autre lettre.");
        // A box holding only blanks counts as empty and gets its own message, not the "not a
        // number" one.
        QTest::newRow("empty latitude")
            << QStringList{"X", "  ", "1", ""} << Box::Latitude
            << QStringLiteral("La case « LATITUDE » est vide.\nÉcrivez la valeur en "
                              "chiffres, par exemple 500306 pour 50° 3' 6''.");
        // With the French format a point is not a decimal separator, so 500306.5 is not a number.
        QTest::newRow("a point as decimal separator")
            << QStringList{"X", "500306.5", "1", ""} << Box::Latitude
            << QStringLiteral("La case « LATITUDE » ne contient pas un nombre : « 500306.5 ».") + kDigits;
        QTest::newRow("letters after an east number")
            << QStringList{"X", "1", "12abc", ""} << Box::East
            << QStringLiteral("La case « Longitude EST » ne contient pas "
                              "un nombre : « 12abc ».")
                + kDigits;
        // An infinite latitude is refused, while "inf" in a longitude reads as 0.
        QTest::newRow("an infinite latitude")
            << QStringList{"X", "inf", "", "1"} << Box::Latitude
            << QStringLiteral("La case « LATITUDE » ne contient pas un nombre : « inf ».") + kDigits;
        QTest::newRow("letters after a west number")
            << QStringList{"X", "1", "", "7,5x"} << Box::West
            << QStringLiteral("La case « Longitude OUEST » ne contient pas "
                              "un nombre : « 7,5x ».")
                + kDigits;
        // 500306,12345 is twelve characters, more than the ten the list's column keeps, so it is
        // refused rather than shown cut.
        QTest::newRow("more than the column shows")
            << QStringList{"X", "500306,12345", "1", ""} << Box::Latitude
            << QStringLiteral(
                   "La valeur « 500306,12345 » de la case « LATITUDE » est trop longue : la liste des "
                   "lieux n’en garde que 10 caractères.\nEnlevez des décimales (par exemple 500306,125).");
        // Both the latitude and the east box are wrong, and the latitude is the one reported. So
        // the latitude is checked before the longitudes.
        QTest::newRow("the latitude is checked before the longitudes")
            << QStringList{"X", "", "12abc", ""} << Box::Latitude
            << QStringLiteral(
                   "La case « LATITUDE » est vide.\nÉcrivez la valeur en chiffres, par exemple 500306 "
                   "pour 50° 3' 6''.");
    }
    void refused()
    {
        QFETCH(QStringList, boxes);
        QFETCH(pointentry::Box, box);
        QFETCH(QString, error);
        const pointentry::Entry entry = pointentry::readEntry(boxes[0], boxes[1], boxes[2], boxes[3],
                                                              frenchBoxes());
        // When an entry is refused there is no point, and box names the box that the message is
        // about.
        QVERIFY(!entry.point);
        QCOMPARE(entry.box, box);
        QCOMPARE(entry.error, error);
    }
};

QTEST_APPLESS_MAIN(TestPointEntry)
#include "tst_pointentry.moc"
