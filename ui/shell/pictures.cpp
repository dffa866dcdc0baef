#include "pictures.h"

QPixmap logoPicture()
{
    return QPixmap(QStringLiteral(":/pelvaro/logo.png"));
}

QPixmap continuePicture()
{
    return QPixmap(QStringLiteral(":/pelvaro/suite.png"));
}

QPixmap backgroundPicture()
{
    return QPixmap(QStringLiteral(":/pelvaro/fond.jpg"));
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/pelvaro/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}
