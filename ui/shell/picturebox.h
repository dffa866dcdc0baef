// A picture stretched to fill its box that reports a click. The stretched
// copy is made once for each size of the box, not on every paint; a window
// may have it made ahead, on another thread, while it builds the rest.
#pragma once

#include "clicktracker.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <future>
#include <system_error>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    void setPixmap(const QPixmap &pixmap)
    {
        m_ahead = {};
        m_pixmap = pixmap;
        m_stretched = QPixmap();
        update();
    }
    const QPixmap &pixmap() const { return m_pixmap; }

    // Starts stretching the picture to the box's size on another thread; the
    // first paint takes the result if the box still has that size then.
    void stretchAhead()
    {
        const QSize pixels = pixelSize();
        m_ahead = {};
        if (m_pixmap.isNull() || pixels.isEmpty() || m_pixmap.size() == pixels)
            return;
        try {
            m_ahead = std::async(std::launch::async,
                                 [picture = m_pixmap.toImage(), pixels] { return stretch(picture, pixels); });
        } catch (const std::system_error &) {
            // No thread to spare: the first paint stretches the picture itself.
        }
    }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        const QSize pixels = pixelSize();
        if (m_ahead.valid()) {
            QImage stretched = m_ahead.get();
            if (stretched.size() == pixels)
                m_stretched = QPixmap::fromImage(std::move(stretched));
        }
        if (m_stretched.isNull() || m_stretched.size() != pixels)
            m_stretched = m_pixmap.size() == pixels ? m_pixmap
                                                    : QPixmap::fromImage(stretch(m_pixmap.toImage(), pixels));
        m_stretched.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_stretched);
    }
    void mousePressEvent(QMouseEvent *event) override { m_click.press(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_click.release(event, rect()))
            emit clicked();
    }

private:
    // The picture stretched as a painter draws it stretched (bilinear), which
    // costs a fraction of QImage's smooth scaling.
    static QImage stretch(const QImage &picture, const QSize &pixels)
    {
        const bool opaque = !picture.hasAlphaChannel();
        QImage stretched(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (stretched.isNull())
            return stretched;
        if (!opaque)
            stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), picture);
        return stretched;
    }

    QSize pixelSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

    QPixmap m_pixmap;
    QPixmap m_stretched;
    std::future<QImage> m_ahead;
    ClickTracker m_click;
};
