// A picture stretched to fill its box that reports a click. The stretched
// copy is made once for each size of the box, not on every paint.
#pragma once

#include "clicktracker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    void setPixmap(const QPixmap &pixmap)
    {
        m_pixmap = pixmap;
        m_stretched = QPixmap();
        update();
    }
    const QPixmap &pixmap() const { return m_pixmap; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_stretched.isNull() || m_stretched.size() != pixels) {
            m_stretched = m_pixmap.size() == pixels
                              ? m_pixmap
                              : m_pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_stretched.setDevicePixelRatio(ratio);
        }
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
    QPixmap m_pixmap;
    QPixmap m_stretched;
    ClickTracker m_click;
};
