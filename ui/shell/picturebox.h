// A picture stretched to fill its box, drawn straight from the pixmap on
// every paint (no scaled copy is kept), that reports a click.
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
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_pixmap);
    }
    void mousePressEvent(QMouseEvent *event) override { m_click.press(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_click.release(event, rect()))
            emit clicked();
    }

private:
    QPixmap m_pixmap;
    ClickTracker m_click;
};
