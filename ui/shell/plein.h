// The full-screen background window: a sky picture, the web address in the
// middle of the screen and a status-bar clock renewed every second.
#pragma once

#include <QDateTime>
#include <QWidget>

class PictureBox;
class QLabel;
class QStatusBar;
class QTimer;

class Plein : public QWidget {
    Q_OBJECT
public:
    explicit Plein(QWidget *parent = nullptr);

    static QString labelText();
    QString clockPanelText() const;

public slots:
    // The timer's tick: writes the current date and time into the panel.
    void updateClock();

signals:
    // A click on the background picture.
    void pictureClicked();

private:
    PictureBox *m_image = nullptr;
    QLabel *m_label = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panel = nullptr;
    QTimer *m_timer = nullptr;
};

// The clock text, for example "jeudi 17 décembre 2026 il est 09:05:07".
QString clockText(const QDateTime &when);
