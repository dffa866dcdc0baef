// The application's own pictures, embedded at build time.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap logoPicture();       // the product logo (splash window and About box)
QPixmap continuePicture();   // the splash window's continue picture
QPixmap backgroundPicture(); // the background window's sky
QIcon applicationIcon();     // 16, 32 and 48 pixels
