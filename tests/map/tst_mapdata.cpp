// The map's data format, on a tiny case written by hand, and the embedded
// map as the program finds it.
#include "mapdata.h"

#include <QtEndian>
#include <QTest>

#include <cstring>

namespace {

// Writes v as four little-endian bytes, the width the format gives the section count; u32(2) gives
// 02 00 00 00.
QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The double's bit pattern is copied into an integer with memcpy and then written little-endian,
// so a NaN scale keeps its exact bits in the buffer.
QByteArray f64(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, 8);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

// Each int is cut to a char, so values from 128 to 255, such as 0x90, become the matching raw
// byte.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// The explicit length of 8 keeps the embedded zero bytes, which building from the bare C string
// would stop at.
const QByteArray kMagic("PVMAP\0\0\1", 8);

// A section header: kind, scale x, scale y, translate x, translate y.
QByteArray header(int kind, double sx, double sy, double tx, double ty)
{
    // One kind byte and four eight-byte doubles, 33 bytes in all, come before a section's lines.
    return bytes({kind}) + f64(sx) + f64(sy) + f64(tx) + f64(ty);
}

// Two sections:
//  - coasts, scale 0.5 x 0.25, translate (-10, 40); two lines:
//      (2, 4) (+1, -2) (-3, 0)  -> lon/lat (-9, 41) (-8.5, 40.5) (-10, 40.5)
//      zigzag 4 8 | 2 3 | 5 0
//      (200, -1) (0, 0)         -> (90, 39.75) twice; 200 is zigzag 400, LEB128 0x90 0x03
//  - land, scale 1, translate 0; one ring (0, 0) (1, 0) (1, 1) (0, 0):
//      zigzag 0 0 | 2 0 | 0 2 | 1 1
QByteArray tinyMap()
{
    // refused_data makes three cases from this buffer: a new first eight bytes, its last byte
    // dropped, or one byte added. Each of those checks only one rule if the buffer is otherwise
    // exactly valid.
    return kMagic + u32(2) + header(1, 0.5, 0.25, -10, 40)
        + bytes({2, 3, 4, 8, 2, 3, 5, 0, 2, 0x90, 0x03, 0x01, 0, 0}) + header(3, 1, 1, 0, 0)
        + bytes({1, 4, 0, 0, 2, 0, 0, 2, 1, 1});
}

} // namespace

class TestMapData : public QObject {
    Q_OBJECT
private slots:
    void tinyCase();
    void refused_data();
    void refused();
    void embeddedMap();
};

void TestMapData::tinyCase()
{
    const MapDataReading r = decodeMapData(tinyMap());
    // When ok is false, the error text is printed so a failure shows which rule the decoder
    // applied.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.data.coasts.size(), size_t(2));
    // tinyMap writes only the kinds 1 and 3, so borders must come back empty rather than holding
    // anything stray.
    QCOMPARE(r.data.borders.size(), size_t(0));
    QCOMPARE(r.data.land.size(), size_t(1));
    const geo::GeoRing &first = r.data.coasts[0];
    QCOMPARE(first.size(), size_t(3));
    QCOMPARE(first[0].lon, -9.0);
    QCOMPARE(first[0].lat, 41.0);
    QCOMPARE(first[1].lon, -8.5);
    QCOMPARE(first[1].lat, 40.5);
    QCOMPARE(first[2].lon, -10.0);
    QCOMPARE(first[2].lat, 40.5);
    // Its second delta is zero, so both points decode to the same place: a repeated point is kept,
    // not merged.
    const geo::GeoRing &second = r.data.coasts[1];
    QCOMPARE(second.size(), size_t(2));
    QCOMPARE(second[0].lon, 90.0);
    QCOMPARE(second[0].lat, 39.75);
    QCOMPARE(second[1].lon, 90.0);
    QCOMPARE(second[1].lat, 39.75);
    const geo::GeoRing &ring = r.data.land[0];
    QCOMPARE(ring.size(), size_t(4));
    QCOMPARE(ring[1].lon, 1.0);
    QCOMPARE(ring[1].lat, 0.0);
    QCOMPARE(ring[2].lon, 1.0);
    QCOMPARE(ring[2].lat, 1.0);
    // The last point equals the first, (0, 0), so the land ring comes back closed as written.
    QCOMPARE(ring[3].lon, 0.0);
    QCOMPARE(ring[3].lat, 0.0);
}

void TestMapData::refused_data()
{
    // Each row pairs a buffer with the reason decodeMapData must give; refused() wraps the reason
    // in the full sentence.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray good = tinyMap();
    // An empty buffer fails on the header check, with the same reason as a wrong header.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("l’en-tête n’est pas celui attendu");
    QTest::newRow("another header") << QByteArray("PVMAP\0\0\2", 8) + good.mid(8)
                                    << QStringLiteral("l’en-tête n’est pas celui attendu");
    QTest::newRow("no section count")
        << kMagic + bytes({2, 0}) << QStringLiteral("le nombre de sections manque");
    QTest::newRow("cut in a section header")
        << kMagic + u32(1) + bytes({1, 0, 0}) << QStringLiteral("une section est coupée");
    QTest::newRow("unknown kind") << kMagic + u32(1) + header(9, 1, 1, 0, 0) + bytes({0})
                                  << QStringLiteral("une section est d’un genre inconnu (9)");
    QTest::newRow("scale not a number") << kMagic + u32(1) + header(1, qQNaN(), 1, 0, 0)
            + bytes({0}) << QStringLiteral("une section a une échelle qui n’est pas un nombre");
    QTest::newRow("a line of one point")
        << kMagic + u32(1) + header(1, 1, 1, 0, 0) + bytes({1, 1, 0, 0, 0, 0, 0})
        << QStringLiteral("une ligne a moins de deux points");
    QTest::newRow("more lines than bytes")
        << kMagic + u32(1) + header(1, 1, 1, 0, 0) + bytes({0x7f, 2, 0, 0, 0, 0})
        << QStringLiteral("une section annonce plus de lignes qu’il n’y a d’octets");
    QTest::newRow("more points than bytes")
        << kMagic + u32(1) + header(1, 1, 1, 0, 0) + bytes({1, 0x40, 0, 0, 0, 0})
        << QStringLiteral("une ligne annonce plus de points qu’il n’y a d’octets");
    // The expected reason shows that a line's point count is checked against the bytes left before
    // any of its points is read.
    QTest::newRow("the last byte cut")
        << good.left(good.size() - 1)
        << QStringLiteral("une ligne annonce plus de points qu’il n’y a d’octets");
    QTest::newRow("cut in a point") << kMagic + u32(1) + header(1, 1, 1, 0, 0)
            + bytes({1, 2, 0x90, 0x90, 0x90, 0x90})
                                    << QStringLiteral("une ligne est coupée");
    // The byte 0xff always sets the varint continuation bit, so the number never ends within the
    // twelve bytes, and the reason given is the section's.
    QTest::newRow("a varint that never ends") << kMagic + u32(1) + header(1, 1, 1, 0, 0)
            + QByteArray(12, char(0xff)) << QStringLiteral("une section est coupée");
    QTest::newRow("off the globe") << kMagic + u32(1) + header(1, 1, 1, 0, 0)
            + bytes({1, 2, 0, 0xb6, 0x01, 0, 0})
                                   << QStringLiteral("un point est hors du globe");
    // A single spare byte after the last section is refused, so the section count has to account
    // for every byte.
    QTest::newRow("bytes left over") << good + bytes({0})
                                     << QStringLiteral("des octets restent après la dernière section");
}

void TestMapData::refused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const MapDataReading r = decodeMapData(data);
    QVERIFY(!r.ok);
    // The reasons use the typographic apostrophe, so a row written with a plain quote would never
    // match this message.
    QCOMPARE(r.error, QStringLiteral("Les données de la carte sont illisibles : %1.").arg(reason));
}

void TestMapData::embeddedMap()
{
    // The program's own data decode, with coasts, borders and land in them;
    // the coast of the land gives the Strait of Dover its 33 km or so:
    // Cap Gris-Nez and the cliffs by Dover are each within 20 km of the
    // strait's middle.
    const MapData &map = worldMap();
    // These are lower bounds only, so they hold for any richer map as well.
    QVERIFY(map.coasts.size() > 100);
    QVERIFY(map.borders.size() > 100);
    QVERIFY(map.land.size() > 1000);
    // Every land ring has to end on the point it starts from.
    for (const geo::GeoRing &ring : map.land) {
        QCOMPARE(ring.front().lat, ring.back().lat);
        QCOMPARE(ring.front().lon, ring.back().lon);
    }
    const double strait = worldCoast().coastDistance({51.0, 1.45});
    // The result is in metres; the value is printed when it falls outside 10 to 20 km.
    QVERIFY2(strait > 10'000 && strait < 20'000, qPrintable(QString::number(strait)));
}

// QTEST_APPLESS_MAIN runs the slots without an application object, which decoding bytes does not
// need.
QTEST_APPLESS_MAIN(TestMapData)
#include "tst_mapdata.moc"
