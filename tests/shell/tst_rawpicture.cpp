// Pictures stored as their pixels: a stored picture reads back exactly, and
// bytes that are not a whole stored picture give a null image, never a read
// past their end.
#include "rawpicture.h"

#include <QTest>

#include <cstring>

namespace {

// Fills every pixel with a distinct colour from its position; the largest channel values are 40·4
// = 160 and 80·2 = 160, so none leaves 0–255. qRgb gives full alpha, so premultiplied pixels equal
// the opaque ones.
QImage sample(QImage::Format format)
{
    QImage image(5, 3, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 80 * y, 10 + x + y));
    return image;
}

// Builds bytes with a chosen header and a chosen number of pixel bytes; only the first kHeaderSize
// bytes of the four-word header are copied in.
QByteArray withHeader(quint32 mark, quint32 width, quint32 height, quint32 format, qsizetype pixelBytes)
{
    const quint32 header[4] = {mark, width, height, format};
    // The pixel bytes are filled with 0x7f rather than zero, so a decoder that accepted them would
    // not yield a blank image by chance.
    QByteArray bytes(rawpicture::kHeaderSize + pixelBytes, '\x7f');
    std::memcpy(bytes.data(), header, rawpicture::kHeaderSize);
    return bytes;
}

} // namespace

class TestRawPicture : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void unalignedBytesAreCopied();
    void malformedBytesGiveNullImage_data();
    void malformedBytesGiveNullImage();
};

void TestRawPicture::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("opaque") << int(QImage::Format_RGB32);
    QTest::newRow("premultiplied alpha") << int(QImage::Format_ARGB32_Premultiplied);
}

void TestRawPicture::roundTrip()
{
    QFETCH(int, format);
    const QImage image = sample(QImage::Format(format));
    const QByteArray bytes = rawpicture::encode(image);
    // 5 × 3 pixels at 4 bytes each: 60 bytes of pixels after the header.
    QCOMPARE(bytes.size(), rawpicture::kHeaderSize + 5 * 3 * 4);
    const QImage back = rawpicture::decode(bytes);
    QCOMPARE(back.format(), image.format());
    QCOMPARE(back, image);
}

void TestRawPicture::unalignedBytesAreCopied()
{
    const QImage image = sample(QImage::Format_RGB32);
    const QByteArray bytes = rawpicture::encode(image);
    // The copy starts one byte into the buffer, so its header and pixels are not aligned for
    // 32-bit reads; view must still return the same image.
    QByteArray shifted(bytes.size() + 1, '\0');
    std::memcpy(shifted.data() + 1, bytes.constData(), size_t(bytes.size()));
    const QImage back = rawpicture::view(shifted.constData() + 1, bytes.size());
    QCOMPARE(back, image);
}

void TestRawPicture::malformedBytesGiveNullImage_data()
{
    // For a 2 × 2 RGB32 picture the pixels take exactly 16 bytes: 15 is one short and 17 one over.
    const quint32 rgb = QImage::Format_RGB32;
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than the header") << QByteArray(rawpicture::kHeaderSize - 1, '\0');
    QTest::newRow("wrong mark") << withHeader(0x12345678, 2, 2, rgb, 16);
    QTest::newRow("zero width") << withHeader(rawpicture::kMark, 0, 2, rgb, 0);
    QTest::newRow("zero height") << withHeader(rawpicture::kMark, 2, 0, rgb, 0);
    // A width of 0xFFFFFFFF with 16 pixel bytes: the size the header claims cannot match, and
    // computing it must not wrap around to a small value.
    QTest::newRow("huge width") << withHeader(rawpicture::kMark, 0xFFFFFFFF, 1, rgb, 16);
    QTest::newRow("huge height") << withHeader(rawpicture::kMark, 1, 0x80000000, rgb, 16);
    QTest::newRow("unstorable format") << withHeader(rawpicture::kMark, 2, 2, QImage::Format_Indexed8, 16);
    QTest::newRow("unknown format") << withHeader(rawpicture::kMark, 2, 2, 9999, 16);
    QTest::newRow("pixels missing") << withHeader(rawpicture::kMark, 2, 2, rgb, 15);
    QTest::newRow("bytes left over") << withHeader(rawpicture::kMark, 2, 2, rgb, 17);
}

void TestRawPicture::malformedBytesGiveNullImage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(rawpicture::decode(bytes).isNull());
    // view takes a pointer and a length, so the same bytes are checked through both entry points.
    QVERIFY(rawpicture::view(bytes.constData(), bytes.size()).isNull());
}

QTEST_GUILESS_MAIN(TestRawPicture)
#include "tst_rawpicture.moc"
