// Build-time helper: renders an SVG picture to a PNG, a JPEG, or (".raw") the
// picture's own pixels, which the application draws without decoding them.
// Usage: svgrender <input.svg> <output.png|output.jpg|output.raw> <width> <height>
#include "rawpicture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exit codes: 2 for bad arguments, 1 for an unreadable SVG or a failed write, 0 on success.
int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: svgrender <input.svg> <output.png|.jpg|.raw> <width> <height>\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    // toInt gives 0 for a non-numeric argument, which the size check then refuses like any other
    // non-positive size.
    const int width = QByteArray(argv[3]).toInt();
    const int height = QByteArray(argv[4]).toInt();
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "svgrender: bad size %s x %s\n", argv[3], argv[4]);
        return 2;
    }

    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgrender: cannot read %s\n", argv[1]);
        return 1;
    }
    // On a transparent premultiplied canvas, areas the SVG leaves undrawn stay fully transparent;
    // render() draws into the painter's whole viewport, the full width × height.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished before the image is scanned or
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
    }
    if (output.endsWith(QLatin1String(".raw"))) {
        // Opaque pictures are kept without their alpha channel.
        bool opaque = true;
        // Both loops stop at the first pixel whose alpha is below 255.
        for (int y = 0; y < height && opaque; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width && opaque; ++x)
                opaque = qAlpha(line[x]) == 255;
        }
        if (opaque)
            image = image.convertToFormat(QImage::Format_RGB32);
        const QByteArray bytes = rawpicture::encode(image);
        QFile file(output);
        // An empty encoding counts as a failed write, as does a short write.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "svgrender: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    // Any output not ending in ".jpg" is saved as PNG. JPEG has no alpha, so the image is
    // flattened to RGB32 first and written at quality 92.
    const bool jpeg = output.endsWith(QLatin1String(".jpg"));
    if (jpeg)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (!image.save(output, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
