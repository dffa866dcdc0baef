// The editor's records beside their bytes, and the guard of the file it edits:
// the lock beside it and the record of the file as read.

#include "editorrecords.h"
#include "fileguard.h"
#include "lieux.h"
#include "permissions.h"
#include "releasepoint.h"
#include "records.h"
#include "tempdistgen.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>

using namespace fixtures;

class TestEditorRecords : public QObject {
    Q_OBJECT

private slots:
    void shownAsItIs_data();
    void shownAsItIs();
    void recordsKeepTheirBytes();
    void storedPointsAreWrittenFromTheirValues();
    void keptPointsAndCount_data();
    void keptPointsAndCount();
    void counts_data();
    void counts();
    void notice_data();
    void notice();
    void stamps();
    void missingFileIsNotCreated();
    void readOnlyFileIsNeverReplaced();
    void lockStates();
};

// Each row gives one record's three coordinates and whether the list can show all three exactly as
// stored in its ten-character column. For example, 500306.125 and 1203015.25 are ten characters
// and fit. -1234567890 is eleven characters, so its sign would be cut. 1234567890 is ten
// characters and fits.
void TestEditorRecords::shownAsItIs_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<bool>("shown");

    QTest::newRow("whole DDMMSS") << 500306.0 << 15000.0 << 0.0 << true;
    QTest::newRow("three decimals on six digits") << 500306.125 << 0.0 << 0.0 << true;
    QTest::newRow("two decimals on seven digits, no blank left") << 1203015.25 << 0.0 << 0.0 << true;
    QTest::newRow("negative, nine digits") << -123456789.0 << 0.0 << 0.0 << true;
    QTest::newRow("negative, ten digits: the sign would be cut") << -1234567890.0 << 0.0 << 0.0 << false;
    QTest::newRow("ten digits") << 1234567890.0 << 0.0 << 0.0 << true;
    QTest::newRow("eleven digits") << 12345678901.0 << 0.0 << 0.0 << false;
    QTest::newRow("four decimals on six digits") << 500306.1234 << 0.0 << 0.0 << false;
    QTest::newRow("below 1") << 0.25 << 0.0 << 0.0 << true;
    QTest::newRow("NaN in ouest") << 500306.0 << 0.0 << double(NAN) << false;
    QTest::newRow("+Inf in est") << 500306.0 << double(INFINITY) << 0.0 << false;
    QTest::newRow("-Inf") << double(-INFINITY) << 0.0 << 0.0 << false;
    QTest::newRow("1e15") << 1e15 << 0.0 << 0.0 << false;
    // A negative zero is refused even though it equals 0. The line shows it as 0 (see
    // recordsKeepTheirBytes), so its sign would be lost.
    QTest::newRow("-0 in est") << 500306.0 << -0.0 << 0.0 << false;
    // These rows are built from raw bits to test exactness down to the last bit. The row named 0.1
    // is accepted, while the value one bit above it and both subnormals are refused.
    QTest::newRow("smallest subnormal") << fromBits(1) << 0.0 << 0.0 << false;
    QTest::newRow("largest subnormal") << fromBits(0x000fffffffffffffULL) << 0.0 << 0.0 << false;
    QTest::newRow("one bit above 0.1") << fromBits(0x3fb999999999999bULL) << 0.0 << 0.0 << false;
    QTest::newRow("0.1 itself") << fromBits(0x3fb999999999999aULL) << 0.0 << 0.0 << true;
}

void TestEditorRecords::shownAsItIs()
{
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(bool, shown);
    // The check runs on a whole record built from the row. One coordinate that cannot be shown, in
    // any column, makes the result false, as the NaN and -0 rows show.
    QCOMPARE(recordShownExactly(record("POINT", lat, est, ouest)), shown);
}

void TestEditorRecords::recordsKeepTheirBytes()
{
    // This record has a latitude too long for its column and a negative zero in est. It is still
    // kept as a point, but it is named as not shown as it is.
    const QByteArray odd = record("ODD", 500306.1234, -0.0, 0);
    // The record with a blank name is dropped, and the two trailing bytes are too short to make a
    // record. That leaves two points.
    const QByteArray bytes = record("Zele", 510400, 40200, 0) + record("   ", 1, 2, 3) + odd
        + QByteArray("xy");
    const QList<ReleasePoint> points = pointsOfRecords(bytes);
    QCOMPARE(points.size(), 2);
    QCOMPARE(pointLine(points.at(0)), line("Zele", "510400", "40200", "0"));
    // original() gives back the record's bytes exactly as read, kept beside the values the line
    // shows.
    QCOMPARE(points.at(0).original(), record("Zele", 510400, 40200, 0));
    // The column keeps the last ten characters of " 500306.1234"; -0 shows as 0.
    QCOMPARE(pointLine(points.at(1)), line("ODD", "00306.1234", "0", "0"));
    QCOMPARE(points.at(1).original(), odd);
    // For points read from bytes, recordBytes gives back the original bytes. So an odd point is
    // rewritten unchanged as long as it is not modified.
    QCOMPARE(recordBytes(points.at(0)) + recordBytes(points.at(1)), record("Zele", 510400, 40200, 0) + odd);
    QCOMPARE(namesNotShownAsTheyAre(points), QStringList{"ODD"});
}

void TestEditorRecords::storedPointsAreWrittenFromTheirValues()
{
    // A point made with fromValues has no bytes of its own, so recordBytes writes it from its
    // values. Here that matches the record built from the same numbers.
    const QList<ReleasePoint> points{
        ReleasePoint::fromValues(QStringLiteral("Arras"), 501722.5, 24655, 0),
        pointsOfRecords(record("ODD", 500306.1234, 0, 0)).value(0),
    };
    QCOMPARE(recordBytes(points.at(0)) + recordBytes(points.at(1)),
             record("Arras", 501722.5, 24655, 0) + record("ODD", 500306.1234, 0, 0));
    // A point stored from its values is what its line shows.
    QCOMPARE(namesNotShownAsTheyAre(points), QStringList{"ODD"});
}

// limit caps how many points are kept, and notKept counts the named records beyond it. Records
// with a blank name count toward neither. In the "blank inside the limit" row there are three
// named records and a limit of 2, so 2 are kept and 1 is not kept.
void TestEditorRecords::keptPointsAndCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("points");

    const QByteArray a = record("A", 1, 0, 0);
    const QByteArray blank = record("", 1, 0, 0);
    QTest::newRow("empty") << QByteArray() << 2 << 0;
    QTest::newRow("fewer than the limit") << a + blank + a << 5 << 2;
    QTest::newRow("blank inside the limit") << a + blank + a + a << 2 << 3;
    QTest::newRow("blank after the limit") << a + a + blank + a << 2 << 3;
    QTest::newRow("partial record at the end") << a + a + QByteArray("abc") << 5 << 2;
}

void TestEditorRecords::keptPointsAndCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(int, points);
    // Starting at -1 proves that pointsOfRecords writes the count even when nothing is dropped, as
    // in the empty row, where it must become 0.
    qsizetype notKept = -1;
    QCOMPARE(pointsOfRecords(bytes, limit, &notKept).size(), qMin(limit, points));
    QCOMPARE(notKept, qMax(0, points - limit));
    // Without a limit, every named record is kept.
    QCOMPARE(pointsOfRecords(bytes).size(), points);
}

// Counts are grouped by threes with a no-break space: 4100000 becomes 4 100 000, while 999 stays
// ungrouped.
void TestEditorRecords::counts_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1\u00a0000";
    QTest::newRow("32767") << qint64(32767) << "32\u00a0767";
    QTest::newRow("4100000") << qint64(4100000) << "4\u00a0100\u00a0000";
}

void TestEditorRecords::counts()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(frenchCount(count), text);
}

// Each name is listed on its own bulleted line, up to ten names. Beyond ten, "et N autre." stands
// for the rest, as the eleven row shows with one name left over.
void TestEditorRecords::notice_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("list"); // the named part, then "et ..." when more
    QTest::addColumn<bool>("plural");

    QTest::newRow("none") << 0 << QString() << false;
    QTest::newRow("one") << 1 << "\n\u2022 N1" << false;
    QTest::newRow("ten") << 10
                         << "\n\u2022 N1\n\u2022 N2\n\u2022 N3\n\u2022 N4\n\u2022 N5\n\u2022 N6\n\u2022 N7"
                            "\n\u2022 N8\n\u2022 N9\n\u2022 N10"
                         << true;
    QTest::newRow("eleven") << 11
                            << "\n\u2022 N1\n\u2022 N2\n\u2022 N3\n\u2022 N4\n\u2022 N5\n\u2022 N6\n\u2022 N7"
                               "\n\u2022 N8\n\u2022 N9\n\u2022 N10\net 1 autre."
                            << true;
}

void TestEditorRecords::notice()
{
    QFETCH(int, count);
    QFETCH(QString, list);
    QFETCH(bool, plural);

    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("N%1").arg(i));
    // With no names, expected stays an empty string, so the none row requires notShownNotice to
    // return an empty string. One name takes the singular wording, and more take the plural with
    // the count in front.
    QString expected;
    if (count == 1)
        expected = QStringLiteral("Un lieu de lâcher du fichier a des coordonnées que la liste ne peut pas "
                                  "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                                  "colonne, trop grande, ou qui n’est pas un nombre) :")
            + list
            + QStringLiteral("\nTant que vous ne le modifiez pas, il est réécrit tel quel dans le fichier.");
    else if (plural)
        expected = QString::number(count)
            + QStringLiteral(" lieux de lâcher du fichier ont des coordonnées que la liste ne peut pas "
                             "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                             "colonne, trop grande, ou qui n’est pas un nombre) :")
            + list
            + QStringLiteral(
                       "\nTant que vous ne les modifiez pas, ils sont réécrits tels quels dans le fichier.");
    QCOMPARE(notShownNotice(names), expected);
}

void TestEditorRecords::stamps()
{
    TempDistgen distgen;
    QVERIFY(distgen.write(standardFile()));
    // readPointFile keeps each point's original bytes, so joining them in order gives back the
    // whole file.
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(read.ok);
    QByteArray written;
    for (const ReleasePoint &point : read.points)
        written += point.original();
    QCOMPARE(written, standardFile());
    // The stamp taken when the file is read still matches while the file is unchanged.
    QVERIFY(sameFile(read.stamp, currentStamp(distgen.path())));

    // Other bytes of the same size with the same modification time.
    const QDateTime modified = QFileInfo(distgen.path()).lastModified();
    QByteArray other = standardFile();
    // Changing one byte keeps the file the same size.
    other[3] = 'X';
    QVERIFY(distgen.write(other));
    {
        QFile file(distgen.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QCOMPARE(currentStamp(distgen.path()).size, read.stamp.size);
    QCOMPARE(currentStamp(distgen.path()).modified, read.stamp.modified);
    QVERIFY(!sameFile(read.stamp, currentStamp(distgen.path())));

    // The same bytes written again at another time.
    QVERIFY(distgen.write(standardFile()));
    {
        QFile file(distgen.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // This time the bytes are the original ones and only the time moves, by five seconds. That
        // alone is enough to count as another file.
        QVERIFY(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    }
    QVERIFY(!sameFile(read.stamp, currentStamp(distgen.path())));

    QVERIFY(QFile::remove(distgen.path()));
    // Once the file is deleted, it no longer matches the stamp of a file that existed.
    QVERIFY(!sameFile(read.stamp, currentStamp(distgen.path())));
}

void TestEditorRecords::missingFileIsNotCreated()
{
    TempDistgen distgen;
    // Reading a path where no file exists succeeds with no points and does not create the file.
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(read.ok);
    QVERIFY(read.points.isEmpty());
    QVERIFY(!QFile::exists(distgen.path()));
    QVERIFY(!read.stamp.exists);
    // The stamp of a missing file matches the current state as long as the file stays missing.
    QVERIFY(sameFile(read.stamp, currentStamp(distgen.path())));

    // A folder in its place cannot be read.
    TempDistgen other;
    // After this, other.path() is a folder, which the read refuses with the folder error below.
    QVERIFY(QDir(other.folder()).mkdir(QStringLiteral("distgen")));
    const PointFileRead refused = readPointFile(other.path());
    QVERIFY(!refused.ok);
    QCOMPARE(refused.error,
             QStringLiteral("Impossible de lire le fichier %1 : c’est un dossier").arg(other.path()));
}

void TestEditorRecords::readOnlyFileIsNeverReplaced()
{
    TempDistgen distgen;
    QVERIFY(distgen.write(standardFile()));
    // Owner and group may read the file, and no one may write it.
    QVERIFY(QFile::setPermissions(distgen.path(), QFile::ReadOwner | QFile::ReadGroup));
    // Writing the empty content would have emptied the file. The byte check below shows the file
    // is untouched.
    const SaveResult saved = saveRecordFile(distgen.path(), QByteArray());
    QVERIFY(!saved.ok);
    QCOMPARE(
        saved.error,
        QStringLiteral("Le fichier %1 n’a pas pu être écrit : il est en lecture seule.").arg(distgen.path()));
    QCOMPARE(distgen.bytes(), standardFile());

    // Once the owner can write again, the same call replaces the content.
    QVERIFY(QFile::setPermissions(distgen.path(), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(saveRecordFile(distgen.path(), record("A", 1, 2, 3)).ok);
    QCOMPARE(distgen.bytes(), record("A", 1, 2, 3));
}

void TestEditorRecords::lockStates()
{
    TempDistgen distgen;
    QVERIFY(distgen.write(standardFile()));
    {
        EditLock first(distgen.path());
        // The lock is a file named after the edited file with ".lock" appended.
        QCOMPARE(first.lockPath(), distgen.path() + QStringLiteral(".lock"));
        QCOMPARE(first.acquire(), EditLock::State::Held);
        // A second acquire on the same object stays Held; it does not run into its own lock.
        QCOMPARE(first.acquire(), EditLock::State::Held);
        EditLock second(distgen.path());
        // A different lock object on the same path finds the lock held elsewhere.
        QCOMPARE(second.acquire(), EditLock::State::Elsewhere);
        // A link to the file shares its lock.
        QVERIFY(QFile::link(distgen.path(), distgen.filePath(QStringLiteral("lien"))));
        EditLock throughLink(distgen.filePath(QStringLiteral("lien")));
        // The lock is still found through a symbolic link, so it follows the file the link points
        // to.
        QCOMPARE(throughLink.acquire(), EditLock::State::Elsewhere);
    }
    // Leaving the block destroys the locks, and the lock file they held is removed.
    QVERIFY(!QFile::exists(distgen.path() + QStringLiteral(".lock")));

    PermissionsApply permissions;
    QVERIFY(distgen.setFolderReadOnly(true));
    QFile probe(distgen.filePath(QStringLiteral("probe")));
    // If this process can still write into the read-only folder, NotPossible cannot be produced,
    // so the test stops here.
    if (probe.open(QIODevice::WriteOnly))
        QSKIP("this process can write into a read-only folder");
    EditLock readOnly(distgen.path());
    QCOMPARE(readOnly.acquire(), EditLock::State::NotPossible);
    // Write access is given back so the folder can be written again after the test.
    QVERIFY(distgen.setFolderReadOnly(false));
}

// QTEST_GUILESS_MAIN runs these slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestEditorRecords)
#include "tst_editorrecords.moc"
