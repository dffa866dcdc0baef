// The map as a file or a page (see mapexport.h).
#include "mapexport.h"

#include "sheetfiles.h"
#include "suffixformat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

std::optional<MapFormat> mapFormatOf(const QString &path)
{
    static constexpr SuffixFormat<MapFormat> kSuffixes[] = {
        {"png", MapFormat::Png}, {"pdf", MapFormat::Pdf}, {"svg", MapFormat::Svg}};
    return formatOfSuffix(path, kSuffixes);
}

QSize mapImageSize(int width)
{
    // Rounded to the nearest pixel: the default width of 1,600 gives 1,600 × 210 / 297 = 1,131.3,
    // so 1,600 × 1,131; the largest width, 10,000, gives 7,071.
    return QSize(width, int(std::lround(width * 210.0 / 297.0)));
}

QString mapTitle(const raceday::Loft &loft)
{
    return QStringLiteral("Carte des lieux de lâcher du colombier ") + loftText(loft);
}

QString mapTitle(const MapScene &scene)
{
    if (!scene.race())
        return mapTitle(scene.loft());
    const MapRace &race = *scene.race();
    return QStringLiteral("Concours « %1 » : lâcher à %2, %3")
        .arg(race.name, race.pointName, loftText(race.point));
}

QString paintMapSheet(QPaintDevice &device, const MapScene &scene, double scale,
                      const std::optional<SeenPart> &seen)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("le dessin de la carte n’a pas pu commencer");
    // Everything below is laid out in 96-dpi pixels. The painter is scaled, and the sheet's size
    // is divided by the same factor, so a PDF at scale 3.125 is laid out like a much narrower
    // screen.
    painter.scale(scale, scale);
    const QSizeF size(device.width() / scale, device.height() / scale);
    // Lines and texts grow with the sheet beyond a screen's width.
    const double unit = std::max(1.0, size.width() / 1400.0);
    // On a 10,000-pixel PNG the unit is 10,000 / 1,400 ≈ 7.14, so the title band is round(214.3) =
    // 214 pixels high. On any sheet narrower than 1,400 pixels it stays 30.
    const double band = std::round(30 * unit);
    painter.fillRect(QRectF(0, 0, size.width(), band), Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, qRound(15 * unit)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The title, smaller when it would not fit on its line.
    QString title = mapTitle(scene);
    const QString warning = scene.loftWarning();
    if (!warning.isEmpty())
        title += QStringLiteral(" — attention : ") + warning;
    const double titleWidth = size.width() - 20 * unit;
    const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(title);
    // The pixel size shrinks by the ratio of the room to the measured width, rounded down and
    // never below one pixel.
    if (natural > titleWidth)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * titleWidth / natural))));
    painter.setFont(font);
    // The title turns dark red whenever the loft's position carries a warning.
    painter.setPen(warning.isEmpty() ? QColor(Qt::black) : QColor(0xb0, 0x10, 0x10));
    painter.drawText(QRectF(10 * unit, 0, titleWidth, band), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QRectF area(0, band, size.width(), size.height() - band);
    MapView view = wholeView(scene, area.size(), unit);
    // A seen part of zero width or height is ignored, and the sheet then shows everything.
    if (seen && seen->size.width() > 0 && seen->size.height() > 0) {
        view = seen->view;
        // The window's scale is multiplied by the larger of the two size ratios, so the whole seen
        // part fits. An 800 × 600 window on a 1,600 × 1,101 area gives max(0.5, 0.545), so each
        // sheet pixel covers 0.545 of a window pixel's metres.
        view.metresPerPixel *= std::max(seen->size.width() / area.width(),
                                        seen->size.height() / area.height());
    }
    paintMap(painter, area, scene, view, unit);
    if (!painter.end())
        return QStringLiteral("le dessin de la carte n’a pas pu s’achever");
    return QString();
}

QByteArray mapPng(const MapScene &scene, int width, QString *error, const std::optional<SeenPart> &seen)
{
    QImage image(mapImageSize(width), QImage::Format_RGB32);
    // Qt gives a null image when it cannot allocate the pixels.
    if (image.isNull()) {
        *error = QStringLiteral("la mémoire manque pour une image de cette taille");
        return QByteArray();
    }
    // A new QImage holds undefined pixels; this white ground covers whatever the sheet leaves
    // unpainted.
    image.fill(Qt::white);
    *error = paintMapSheet(image, scene, 1.0, seen);
    if (!error->isEmpty())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A lighter compression than zlib's usual: a 10,000-pixel map is saved in
    // half the time, a fifth larger.
    if (!image.save(&buffer, "PNG", 80)) {
        *error = QStringLiteral("l’image PNG n’a pas pu être faite");
        return QByteArray();
    }
    return bytes;
}

QByteArray mapPdf(const MapScene &scene, QString *error, const std::optional<SeenPart> &seen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // At 300 dpi one 96-dpi pixel is 3.125 device units. The A4 landscape page, less its 10 mm
        // margins (277 × 190 mm), becomes a sheet of about 1,047 × 718 pixels, so its unit stays
        // 1.
        pdf.setResolution(300);
        pdf.setTitle(mapTitle(scene));
        pdf.setCreator(QStringLiteral("Pelvaro"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        *error = paintMapSheet(pdf, scene, 300.0 / 96.0, seen);
    }
    if (!error->isEmpty())
        return QByteArray();
    // If painting reported no error but no bytes were written, the writer produced nothing.
    if (bytes.isEmpty())
        *error = QStringLiteral("le document PDF n’a pas pu être fait");
    return bytes;
}

QByteArray mapSvg(const MapScene &scene, int width, QString *error, const std::optional<SeenPart> &seen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        const QSize size = mapImageSize(width);
        svg.setSize(size);
        // The view box matches the size, giving one SVG unit per pixel, hence the scale of 1.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(mapTitle(scene));
        svg.setDescription(QStringLiteral("Données : Natural Earth"));
        *error = paintMapSheet(svg, scene, 1.0, seen);
    }
    if (!error->isEmpty())
        return QByteArray();
    if (bytes.isEmpty())
        *error = QStringLiteral("le dessin SVG n’a pas pu être fait");
    return bytes;
}

QByteArray mapFile(MapFormat format, const MapScene &scene, int width, QString *error)
{
    // No seen part is passed here, so each file shows the whole map. The PDF takes its size from
    // its page and ignores width.
    switch (format) {
    case MapFormat::Png:
        return mapPng(scene, width, error);
    case MapFormat::Pdf:
        return mapPdf(scene, error);
    case MapFormat::Svg:
        return mapSvg(scene, width, error);
    }
    // This line is reached only by a value outside the three formats.
    return QByteArray();
}
