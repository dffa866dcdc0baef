// Pictures stored as their pixels, ready to draw without decoding. A picture
// is a header of four 32-bit words (mark, width, height, QImage format) in the
// byte order of the machine that built it, followed by the rows without
// padding. Built and read on the same machine: the pictures are made at build
// time and embedded in the executable.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstring>

namespace rawpicture {

constexpr quint32 kMark = 0x31585050; // "PPX1"
constexpr qsizetype kHeaderSize = 4 * sizeof(quint32);

// The formats a stored picture may have: opaque or with premultiplied alpha.
inline bool storable(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

inline QByteArray encode(const QImage &image)
{
    if (image.isNull() || !storable(image.format()))
        return {};
    const quint32 header[4] = {kMark, quint32(image.width()), quint32(image.height()),
                               quint32(image.format())};
    const qsizetype rowSize = qsizetype(image.width()) * 4;
    QByteArray bytes(kHeaderSize + rowSize * image.height(), Qt::Uninitialized);
    std::memcpy(bytes.data(), header, kHeaderSize);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bytes.data() + kHeaderSize + y * rowSize, image.constScanLine(y), size_t(rowSize));
    return bytes;
}

// The picture held in data (size bytes), or a null image when they are not a
// whole stored picture. The image refers to the bytes when they are aligned
// for it, so they must outlive it; it is a copy otherwise.
inline QImage view(const char *data, qsizetype size)
{
    if (!data || size < kHeaderSize)
        return {};
    quint32 header[4];
    std::memcpy(header, data, kHeaderSize);
    const auto format = QImage::Format(header[3]);
    if (header[0] != kMark || header[1] == 0 || header[2] == 0 || header[1] > 32768 || header[2] > 32768
        || !storable(format))
        return {};
    const int width = static_cast<int>(header[1]);
    const int height = static_cast<int>(header[2]);
    const qsizetype rowSize = qsizetype(width) * 4;
    if (size != kHeaderSize + rowSize * height)
        return {};
    const auto *pixels = reinterpret_cast<const uchar *>(data + kHeaderSize);
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, width, height, rowSize, format);
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + y * rowSize, size_t(rowSize));
    return image;
}

// A copy of the picture in bytes, or a null image when they are not one.
inline QImage decode(const QByteArray &bytes)
{
    return view(bytes.constData(), bytes.size()).copy();
}

} // namespace rawpicture
