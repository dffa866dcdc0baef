#include "pictures.h"

#include "rawpicture.h"

#include <QResource>

namespace {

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
        icon.addPixmap(readRaw(QStringLiteral(":/pelvaro/icon-%1.raw").arg(size)));
    return icon;
}
