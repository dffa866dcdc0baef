// The splash window: product name, version and the user's responsibility,
// shown over the background window at start-up until the user continues.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QSize>

class ClickLabel;
class QLabel;

class FrmSplash : public QFrame {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget *parent = nullptr);

    // Design-time text of the warning; the load appends responsable() to it.
    static QString warningDesignText();

signals:
    // A click on the small picture or on "SUITE".
    void continueRequested();
};

// Where a window of the given size opens: centred in each dimension in which
// the screen is larger than the window, else at its start place.
QPoint splashPlace(const QSize &screen, const QSize &window, const QPoint &start);
