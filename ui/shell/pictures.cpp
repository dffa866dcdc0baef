#include "pictures.h"

#include "rawpicture.h"

#include <QImageReader>
#include <QResource>

namespace {

// Reads one of the embedded PNG pictures. Left to guess the format, the
// reader would load every image plugin to ask it about the file first.
QPixmap readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// One of the embedded pictures kept as their pixels. Stored uncompressed, the
// picture is drawn straight from the executable's data, which lasts as long
// as the program.
QPixmap readRaw(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QPixmap::fromImage(
            rawpicture::view(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QPixmap::fromImage(rawpicture::decode(resource.uncompressedData()));
}

} // namespace

QPixmap logoPicture()
{
    return readRaw(QStringLiteral(":/pelvaro/logo.raw"));
}

QPixmap continuePicture()
{
    return readRaw(QStringLiteral(":/pelvaro/suite.raw"));
}

QPixmap backgroundPicture()
{
    return readRaw(QStringLiteral(":/pelvaro/fond.raw"));
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(readPng(QStringLiteral(":/pelvaro/icon-%1.png").arg(size)));
    return icon;
}
