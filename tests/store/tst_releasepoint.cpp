// The release point as a value, its one reader and its one writer: records
// read with every bit of their values, points nobody changed written back
// byte for byte, what is not a regular file refused before any read, and
// nothing ever created by reading.

#include "releasepoint.h"
#include "fileguard.h"

#include "permissions.h"
#include "records.h"
#include "nonregularfiles.h"
#include "tempdistgen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using fixtures::bitsOf;
using fixtures::fromBits;
using fixtures::record;

namespace {

// 25 blanks and three zero values: a record the lists skip.
QByteArray blankRecord()
{
    // Twenty-five blanks plus three 8-byte zero values make 49 bytes, the length of one record, so
    // the records after it stay aligned. The zero bytes read as +0 for all three values.
    return QByteArray(25, ' ') + QByteArray(24, '\0');
}

// Keeps the points' order, so a comparison checks both which records were kept and the order they
// came in.
QStringList trimmedNames(const QList<ReleasePoint> &points)
{
    QStringList names;
    for (const ReleasePoint &p : points)
        names << p.trimmedName();
    return names;
}

// Hidden and system entries are listed too, so anything the reader creates in the folder, of any
// kind, changes the result.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

// Qt Test runs each private slot. A slot ending in _data supplies rows to the slot of the same
// name without the suffix, which then runs once per row.
class TestReleasePoint : public QObject {
    Q_OBJECT
private slots:
    void readsPoints_data();
    void readsPoints();
    void keepsEveryBit_data();
    void keepsEveryBit();
    void missingFileCreatesNothing();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void unreadableFile();

    void recordBytes_data();
    void recordBytes();
    void writesUntouchedPointsByteForByte();
    void writeRefusedWhenTheFileChanged_data();
    void writeRefusedWhenTheFileChanged();
    void writeRefusedOnAReadOnlyFile();

    void digestIgnoresPieces_data();
    void digestIgnoresPieces();

    void findPoint_data();
    void findPoint();
    void isCoordinate_data();
    void isCoordinate();
};

// ---- the reader ---------------------------------------------------------------------

void TestReleasePoint::readsPoints_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A limit of -1 keeps every record. notKept counts the non-blank whole records past the limit.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("notKept");
    const QByteArray a = record(u"ARRAS"_s, 501724, 24638, 0);
    // The leading blanks go when the name is trimmed, so this record is expected as BREST.
    const QByteArray b = record(u"  BREST"_s, 482328.5, 0, 42911.25);
    const QByteArray c = record(u"CALAIS"_s, 505700, 15100, 0);
    QTest::newRow("file order") << c + a + b << -1 << QStringList{u"CALAIS"_s, u"ARRAS"_s, u"BREST"_s} << 0;
    QTest::newRow("blank records skipped")
        << blankRecord() + a + blankRecord() + b << -1 << QStringList{u"ARRAS"_s, u"BREST"_s} << 0;
    // Thirty bytes are less than one 49-byte record, so the tail is dropped and not counted in
    // notKept either.
    QTest::newRow("partial record ignored") << a + b.left(30) << -1 << QStringList{u"ARRAS"_s} << 0;
    // The blank record at position 1 does not use up the limit of 2, so ARRAS and BREST are kept
    // and only CALAIS is counted as not kept.
    QTest::newRow("limit, blanks not counted")
        << a + blankRecord() + b + c << 2 << QStringList{u"ARRAS"_s, u"BREST"_s} << 1;
    QTest::newRow("limit 0") << a + b << 0 << QStringList{} << 2;
    QTest::newRow("empty file") << QByteArray() << -1 << QStringList{} << 0;
    // More than one block of the reader (4096 records): a record across
    // the boundary of two reads is whole.
    QByteArray many = fixtures::numberedRecords(5000);
    // The names column stays empty because readsPoints checks this row point by point. Limit 4999
    // out of 5000 leaves one record not kept.
    QTest::newRow("many blocks") << many << 4999 << QStringList{} << 1;
}

void TestReleasePoint::readsPoints()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(QStringList, names);
    QFETCH(int, notKept);
    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(bytes));
    const PointFileRead read = readPointFile(distgen.path(), limit);
    QVERIFY(read.ok);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.notKept, qsizetype(notKept));
    // The stamp taken at read time is what the writer later checks the file against.
    QVERIFY(read.stamp.exists);
    QCOMPARE(read.stamp.size, qint64(bytes.size()));
    if (QByteArray(QTest::currentDataTag()) == "many blocks") {
        QCOMPARE(read.points.size(), 4999);
        // Indices 4095 and 4096 are the last record of the first block and the first of the
        // second. Names are numbered from 1, so index 4095 holds P04096.
        QCOMPARE(read.points.at(4095).trimmedName(), u"P04096"_s);
        // Comparing the whole 49 original bytes shows the record split between two reads came out
        // whole. The % binds first, so the lat is 500000 + 97 = 500097.
        QCOMPARE(read.points.at(4096).original(), record(u"P04097"_s, 500000 + 4097 % 1000, 10000, 0));
        QCOMPARE(read.points.at(4998).trimmedName(), u"P04999"_s);
        return;
    }
    QCOMPARE(trimmedNames(read.points), names);
    // The same records read from memory give the same points.
    qsizetype beyond = -1;
    QCOMPARE(trimmedNames(pointsOfRecords(bytes, limit, &beyond)), names);
    QCOMPARE(beyond, qsizetype(notKept));
}

void TestReleasePoint::keepsEveryBit_data()
{
    // Each pattern is stored, read and written back. The rows cover NaN payloads, infinities, -0,
    // the smallest subnormal and a one-bit change.
    QTest::addColumn<quint64>("bits");
    // 500306 is 0x411E8948 00000000.
    QTest::newRow("500306.1234") << quint64(bitsOf(500306.1234));
    QTest::newRow("NaN with a payload") << quint64(0x7FF8000000001234ULL);
    QTest::newRow("signalling NaN") << quint64(0x7FF0000000000001ULL);
    QTest::newRow("+Inf") << quint64(0x7FF0000000000000ULL);
    QTest::newRow("-Inf") << quint64(0xFFF0000000000000ULL);
    QTest::newRow("1e15") << quint64(bitsOf(1e15));
    QTest::newRow("-0") << quint64(0x8000000000000000ULL);
    QTest::newRow("5e-324") << quint64(0x0000000000000001ULL);
    QTest::newRow("500306 one bit off") << quint64(0x411E894800000001ULL);
}

void TestReleasePoint::keepsEveryBit()
{
    QFETCH(quint64, bits);
    const double value = fromBits(bits);
    // The value goes into lat of the first record and ouest of the second, so both the first and
    // the last value field of a record are exercised.
    const QByteArray bytes = record(u"ODD"_s, value, 40000, 0) + record(u"EVEN"_s, 471300, 0, value);
    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(bytes));
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(read.ok);
    QCOMPARE(read.points.size(), 2);
    // Bits are compared, not doubles, because NaN never equals itself and -0 equals +0.
    QCOMPARE(quint64(bitsOf(read.points.at(0).lat)), bits);
    QCOMPARE(quint64(bitsOf(read.points.at(1).ouest)), bits);
    // name() keeps the padding to 25 characters, while trimmedName() drops it.
    QCOMPARE(read.points.at(0).name(), u"ODD"_s.leftJustified(25));
    QCOMPARE(read.points.at(0).original(), bytes.left(49));
    QCOMPARE(::recordBytes(read.points.at(1)), bytes.mid(49));

    // Written back unchanged, through the one writer: the same bytes.
    const SaveResult saved = writePointFile(distgen.path(), read.points, read.stamp);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(distgen.bytes(), bytes);
}

// A missing file is not an error: the read reports no points and a stamp marked as not existing.
void TestReleasePoint::missingFileCreatesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const PointFileRead read = readPointFile(path);
    QVERIFY(read.ok);
    QVERIFY(read.points.isEmpty());
    QVERIFY(!read.stamp.exists);
    // Nor in a folder that does not exist.
    const PointFileRead deeper = readPointFile(dir.filePath(u"absent/sous/distgen"_s));
    QVERIFY(deeper.ok);
    QVERIFY(deeper.points.isEmpty());
    // The temporary folder must still be empty, so neither the file nor the absent/sous folders
    // were made by either read.
    QCOMPARE(entries(dir.path()), QStringList());
}

void TestReleasePoint::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // Each special-file kind from the fixtures becomes a row whose tag is the kind.
    for (const QString &kind : fixtures::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestReleasePoint::refusesWhatIsNotARegularFile()
{
    // A FIFO would block a blocking read, /dev/zero never ends: under the
    // test's own time limit, the reader must come back at once.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(fixtures::makeSpecialFile(kind, path));
    // Taken after the special file is made, so only entries added by the read would differ.
    const QStringList before = entries(dir.path());
    const PointFileRead read = readPointFile(path);
    QVERIFY(!read.ok);
    QCOMPARE(read.error,
             u"Impossible de lire le fichier %1 : %2"_s.arg(path, fixtures::specialFileReason(kind)));
    QVERIFY(read.points.isEmpty());
    QCOMPARE(entries(dir.path()), before);
}

void TestReleasePoint::unreadableFile()
{
    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(record(u"ARRAS"_s, 501724, 24638, 0)));
    // The permissions are cleared first. PermissionsApply then tells whether this process is
    // actually held to them; if not, the test is skipped.
    QVERIFY(QFile::setPermissions(distgen.path(), QFileDevice::Permissions()));
    PermissionsApply apply;
    if (!apply.applies())
        QSKIP("permission bits do not apply to this process");
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(!read.ok);
    QCOMPARE(read.error, u"Impossible de lire le fichier %1 : Permission non accordée"_s.arg(distgen.path()));
}

// ---- the bytes of a point ------------------------------------------------------------

void TestReleasePoint::recordBytes_data()
{
    // When original is empty the point is built by fromValues; otherwise it is read from original
    // and its values are then overwritten.
    QTest::addColumn<QByteArray>("original"); // the record read, empty for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("est");
    QTest::addColumn<double>("ouest");
    QTest::addColumn<QByteArray>("expected");
    const double nan = fromBits(0x7FF8000000001234ULL);
    const QByteArray odd = record(u"ODD"_s, nan, 40000, 0);
    QTest::newRow("unchanged: its own bytes")
        << odd << u"ODD"_s.leftJustified(25) << nan << 40000.0 << 0.0 << odd;
    QTest::newRow("a value changed: from the values") << odd << u"ODD"_s.leftJustified(25) << 500306.0
                                                      << 40000.0 << 0.0 << record(u"ODD"_s, 500306, 40000, 0);
    // -0 equals +0 as a double, yet the expected bytes carry -0, so the change check must tell the
    // two apart.
    QTest::newRow("-0 for 0 is a change") << record(u"Z"_s, 1, 0.0, 2) << u"Z"_s.leftJustified(25) << 1.0
                                          << -0.0 << 2.0 << record(u"Z"_s, 1, -0.0, 2);
    // A renamed point is made anew from its values: they keep their bits.
    QTest::newRow("renamed: from the values, NaN payload kept")
        << QByteArray() << u"Odd"_s << nan << 40000.0 << 0.0 << record(u"Odd"_s, nan, 40000, 0);
    QTest::newRow("no original: padded name")
        << QByteArray() << u"PAU"_s << 431800.0 << 0.0 << 2200.0 << record(u"PAU"_s, 431800, 0, 2200);
    // The name has 28 characters. Only the first 25 are kept: SAINT-JEAN-PIED-DE-PORT N.
    QTest::newRow("no original: name cut to 25")
        << QByteArray() << u"SAINT-JEAN-PIED-DE-PORT NORD"_s << 431000.0 << 0.0 << 11400.0
        << record(u"SAINT-JEAN-PIED-DE-PORT N"_s, 431000, 0, 11400);
    // Windows-1252: è is E8, € is 80, œ is 9C.
    QTest::newRow("no original: Windows-1252")
        << QByteArray() << u"Liège €œ"_s << 1.0 << 2.0 << 0.0
        << QByteArray("Li\xE8ge \x80\x9C                 ", 25) + record(u"X"_s, 1, 2, 0).mid(25);
}

void TestReleasePoint::recordBytes()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, name);
    QFETCH(double, lat);
    QFETCH(double, est);
    QFETCH(double, ouest);
    QFETCH(QByteArray, expected);
    ReleasePoint p = original.isEmpty() ? ReleasePoint::fromValues(name, lat, est, ouest)
                                        : pointsOfRecords(original).constFirst();
    // leftJustified with truncation either pads the name to 25 characters or cuts it to 25.
    QCOMPARE(p.name(), name.leftJustified(25, u' ', true));
    p.lat = lat;
    p.est = est;
    p.ouest = ouest;
    QCOMPARE(::recordBytes(p), expected);
}

// ---- the writer ------------------------------------------------------------------------

void TestReleasePoint::writesUntouchedPointsByteForByte()
{
    // A NaN with a payload, 1e15 and -0 would not survive a plain rebuild by value unless every
    // bit is kept. An untouched point must come back as its own bytes.
    const QByteArray odd = record(u"ODD"_s, fromBits(0x7FF8000000001234ULL), 1e15, -0.0);
    const QByteArray fine = record(u"ARRAS"_s, 501724, 24638, 0);
    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(fine + blankRecord() + odd));
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(read.ok);
    QList<ReleasePoint> points = read.points;
    points[0].lat = 501725; // changed by the user
    points.append(ReleasePoint::fromValues(u"NEUF"_s, 471300, 0, 13300.5));
    const SaveResult saved = writePointFile(distgen.path(), points, read.stamp);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // ARRAS is rebuilt with its new lat and ODD comes back as read. The blank record is gone
    // because the reader never made a point of it. NEUF is appended at the end.
    QCOMPARE(distgen.bytes(),
             record(u"ARRAS"_s, 501725, 24638, 0) + odd + record(u"NEUF"_s, 471300, 0, 13300.5));
}

void TestReleasePoint::writeRefusedWhenTheFileChanged_data()
{
    QTest::addColumn<QByteArray>("asRead");    // "<none>": no file when read
    QTest::addColumn<QByteArray>("meanwhile"); // "<none>": removed meanwhile
    const QByteArray a = record(u"ARRAS"_s, 501724, 24638, 0);
    const QByteArray b = record(u"BREST"_s, 482328.5, 0, 42911.25);
    // The size is the same as before, so only the content can show the change.
    QTest::newRow("rewritten, same size") << a << b;
    QTest::newRow("grown") << a << a + b;
    QTest::newRow("created meanwhile") << QByteArray("<none>") << b;
}

void TestReleasePoint::writeRefusedWhenTheFileChanged()
{
    QFETCH(QByteArray, asRead);
    QFETCH(QByteArray, meanwhile);
    fixtures::TempDistgen distgen;
    if (asRead != "<none>")
        QVERIFY(distgen.write(asRead));
    const PointFileRead read = readPointFile(distgen.path());
    QVERIFY(read.ok);
    // This overwrites the file between the read and the write, which makes the stamp stale.
    QVERIFY(distgen.write(meanwhile));
    const SaveResult saved = writePointFile(distgen.path(), {ReleasePoint::fromValues(u"NEUF"_s, 1, 2, 0)},
                                            read.stamp);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.error,
             u"Le fichier %1 a été modifié par ailleurs depuis sa lecture : il n’est pas remplacé."_s.arg(
                 distgen.path()));
    // The refused write leaves the bytes written meanwhile in place.
    QCOMPARE(distgen.bytes(), meanwhile);
}

void TestReleasePoint::writeRefusedOnAReadOnlyFile()
{
    const QByteArray a = record(u"ARRAS"_s, 501724, 24638, 0);
    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(a));
    const PointFileRead read = readPointFile(distgen.path());
    // Permissions are narrowed after the read, so the stamp still matches and the refusal can only
    // come from the file being read-only. The empty list would otherwise have emptied the file.
    QVERIFY(QFile::setPermissions(distgen.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const SaveResult saved = writePointFile(distgen.path(), {}, read.stamp);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.error,
             u"Le fichier %1 n’a pas pu être écrit : il est en lecture seule."_s.arg(distgen.path()));
    QCOMPARE(distgen.bytes(), a);
}

void TestReleasePoint::digestIgnoresPieces_data()
{
    // The reader hashes what each read gives, the change check what its own
    // reads give: the pieces must not matter, every byte must.
    QTest::addColumn<int>("piece");
    // Pieces of 4096*49 = 200704 and 300000 bytes exceed the 196000 bytes, so each becomes a
    // single add. The 65535 to 65537 rows straddle a 64 KiB boundary.
    for (int piece : {1, 49, 4096 * 49, 65535, 65536, 65537, 300000})
        QTest::addRow("pieces of %d", piece) << piece;
}

void TestReleasePoint::digestIgnoresPieces()
{
    QFETCH(int, piece);
    const QByteArray bytes = fixtures::numberedRecords(4000); // 196,000 bytes
    ContentDigest digest;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        digest.add(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(piece, bytes.size() - at)));
    QCOMPARE(digest.result(), contentDigest(bytes));
    // Flipping the low bit at the first byte, either side of 65536, and the last byte must each
    // change the digest.
    for (qsizetype at : {qsizetype(0), qsizetype(65535), qsizetype(65536), bytes.size() - 1}) {
        QByteArray changed = bytes;
        changed[at] = char(changed.at(at) ^ 1);
        QVERIFY2(contentDigest(changed) != contentDigest(bytes), qPrintable(QString::number(at)));
    }
    // An extra zero byte must change the digest too, so the length counts and not only the bytes.
    QVERIFY(contentDigest(bytes + QByteArray(1, '\0')) != contentDigest(bytes));
}

// ---- finding a point and the rule of coordinates -----------------------------------

void TestReleasePoint::findPoint_data()
{
    QTest::addColumn<QString>("name");
    // exact is the index findPoint returns, -1 for none; anyCase lists every index that matches
    // when case is ignored.
    QTest::addColumn<int>("exact");                // findPoint
    QTest::addColumn<QList<qsizetype>>("anyCase"); // findPoints, case ignored
    QTest::newRow("as stored") << u"TOURS"_s << 1 << QList<qsizetype>{1, 2};
    QTest::newRow("blanks around ignored") << u"  TOURS "_s << 1 << QList<qsizetype>{1, 2};
    QTest::newRow("other case") << u"tours"_s << -1 << QList<qsizetype>{1, 2};
    QTest::newRow("blank inside counts") << u"NANTES SUD"_s << 3 << QList<qsizetype>{3};
    QTest::newRow("a part is not the name") << u"NANTES"_s << 0 << QList<qsizetype>{0};
    QTest::newRow("absent") << u"LILLE"_s << -1 << QList<qsizetype>{};
    QTest::newRow("empty") << QString() << -1 << QList<qsizetype>{};
}

void TestReleasePoint::findPoint()
{
    QFETCH(QString, name);
    QFETCH(int, exact);
    QFETCH(QList<qsizetype>, anyCase);
    // The indices are 0 NANTES, 1 TOURS, 2 Tours after trimming, and 3 NANTES SUD. An exact match
    // on TOURS gives 1; ignoring case gives 1 and 2.
    const QList<ReleasePoint> points = pointsOfRecords(
        record(u"NANTES"_s, 471300, 0, 13300) + record(u"TOURS"_s, 472300, 4100, 0)
        + record(u"  Tours"_s, 472400, 4100, 0) + record(u"NANTES SUD"_s, 471000, 0, 13300));
    QCOMPARE(::findPoint(points, name), qsizetype(exact));
    QCOMPARE(findPoints(points, name, Qt::CaseInsensitive), anyCase);
}

void TestReleasePoint::isCoordinate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<bool>("longitude");
    const double inf = std::numeric_limits<double>::infinity();
    // The rows require latitude from 0 to 895959.99 and longitude from 0 to 995959.99, both bounds
    // inclusive. NaN and the infinities are refused on both axes.
    QTest::newRow("0") << 0.0 << true << true;
    QTest::newRow("-0 is not negative") << -0.0 << true << true;
    QTest::newRow("-0.01") << -0.01 << false << false;
    QTest::newRow("89:59:59,99") << 895959.99 << true << true;
    QTest::newRow("89:59:60") << 895960.0 << false << true;
    QTest::newRow("99:59:59,99") << 995959.99 << false << true;
    // The next double above the bound is refused, so the bound itself is the largest value
    // accepted.
    QTest::newRow("just above 99:59:59,99") << std::nextafter(995959.99, inf) << false << false;
    QTest::newRow("1e15") << 1e15 << false << false;
    QTest::newRow("+Inf") << inf << false << false;
    QTest::newRow("-Inf") << -inf << false << false;
    QTest::newRow("NaN") << fromBits(0x7FF8000000001234ULL) << false << false;
}

void TestReleasePoint::isCoordinate()
{
    QFETCH(double, value);
    QFETCH(bool, latitude);
    QFETCH(bool, longitude);
    QCOMPARE(::isCoordinate(value, Axis::Latitude), latitude);
    QCOMPARE(::isCoordinate(value, Axis::Longitude), longitude);
    // A point is a coordinate when all three of its values are.
    QCOMPARE(hasCoordinates(ReleasePoint::fromValues(u"P"_s, value, 10000, 0)), latitude);
    QCOMPARE(hasCoordinates(ReleasePoint::fromValues(u"P"_s, 471300, 0, value)), longitude);
    QCOMPARE(hasCoordinates(ReleasePoint::fromValues(u"P"_s, 471300, value, 0)), longitude);
}

// Runs the test object without a GUI application, since none of these tests need one.
QTEST_GUILESS_MAIN(TestReleasePoint)
#include "tst_releasepoint.moc"
