#include "plein.h"

#include "picturebox.h"
#include "pictures.h"
#include "toolkit.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

using toolkit::twips;

QString clockText(const QDateTime &when)
{
    const QLocale locale = toolkit::appLocale();
    return locale.toString(when.date(), QStringLiteral("dddd dd MMMM yyyy")) + QStringLiteral(" il est ")
        + locale.toString(when.time(), QStringLiteral("HH:mm:ss"));
}

QString Plein::labelText()
{
    return QStringLiteral("Vous trouverez les derni\u00e8res informations sur notre site Internet : "
                          "https://pelvaro.example");
}

Plein::Plein(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("plein"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The status bar sizes itself by its own font, inherited from here: the
    // panel's font spares resolving the default family, which nothing here shows.
    setFont(toolkit::sansFont(8.25));

    const QRect area = toolkit::screenGeometry();
    setGeometry(area);

    // The picture as large as the screen, stretched on another thread while
    // the rest of the window is built.
    m_image = new PictureBox(this);
    m_image->setObjectName(QStringLiteral("Image2"));
    m_image->setPixmap(backgroundPicture());
    m_image->setGeometry(0, 0, area.width(), area.height());
    m_image->stretchAhead();
    connect(m_image, &PictureBox::clicked, this, &Plein::pictureClicked);

    // Placed below, once its size is known.
    m_label = toolkit::makeLabel(this, "Label2", labelText(), QRect(),
                                 {.font = toolkit::sansFont(18, true),
                                  .alignment = Qt::AlignHCenter,
                                  .colour = QColor(0, 0, 255),
                                  .wordWrap = true});
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The design box is 3975 x 1935 twips; it grows, centre kept, when the
    // web address or the wrapped lines would not fit in it.
    const int labelWidth = qMax(
        twips(3975), m_label->fontMetrics().horizontalAdvance(QStringLiteral("https://pelvaro.example")) + 8);
    m_label->resize(labelWidth, qMax(twips(1935), m_label->heightForWidth(labelWidth)));

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setAutoFillBackground(true);
    m_panel = toolkit::makeLabel(m_statusBar, "panel1", QString(), QRect(),
                                 {.font = toolkit::sansFont(8.25)});
    m_statusBar->addWidget(m_panel, 1);

    // The load: the label in the middle of the screen, the panel as wide as
    // the screen, the status bar at the bottom.
    const int width = area.width();
    const int height = area.height();
    m_label->move((width - m_label->width()) / 2, (height - m_label->height()) / 2);
    const int barHeight = twips(345);
    m_statusBar->setGeometry(0, height - barHeight, width, barHeight);
    m_panel->setMinimumWidth(width);
    m_label->raise();
    m_statusBar->raise();

    // The panel stays empty until the first tick, one second after the load.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Plein::updateClock);
    m_timer->start();
}

QString Plein::clockPanelText() const
{
    return m_panel->text();
}

void Plein::updateClock()
{
    m_panel->setText(clockText(toolkit::now()));
}
