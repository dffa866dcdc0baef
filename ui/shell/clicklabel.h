// A label or picture that reports a click: a left-button press and release
// both inside it.
#pragma once

#include "toolkit.h"

#include <QMouseEvent>

class ClickLabel : public toolkit::AutoSizeLabel {
    Q_OBJECT
public:
    using toolkit::AutoSizeLabel::AutoSizeLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool click = m_pressed && event->button() == Qt::LeftButton
                           && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click)
            emit clicked();
    }

private:
    bool m_pressed = false;
};
