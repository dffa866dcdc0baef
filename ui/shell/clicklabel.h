// An auto-size label that reports a click.
#pragma once

#include "clicktracker.h"
#include "toolkit.h"

#include <QMouseEvent>

// The tracker accepts every press and release it is given, so neither event travels on to the
// parent widget.
class ClickLabel : public toolkit::AutoSizeLabel {
    Q_OBJECT
public:
    using toolkit::AutoSizeLabel::AutoSizeLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override { m_click.press(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left-button release inside the label's own rectangle, after a left press, emits
        // clicked.
        if (m_click.release(event, rect()))
            emit clicked();
    }

private:
    ClickTracker m_click;
};
