// A click as the windows understand it: a left-button press and release,
// both inside the widget.
#pragma once

#include <QMouseEvent>
#include <QRect>

class ClickTracker {
public:
    void press(QMouseEvent *event)
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    // True when this release ends a click inside `area`.
    bool release(QMouseEvent *event, const QRect &area)
    {
        const bool click = m_pressed && event->button() == Qt::LeftButton
            && area.contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        return click;
    }

private:
    bool m_pressed = false;
};
