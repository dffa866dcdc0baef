#include "frmsplash.h"

#include "clicklabel.h"
#include "picturebox.h"
#include "pictures.h"
#include "toolkit.h"
#include "version.h"

#include <QGuiApplication>

using toolkit::twips;
using toolkit::twipsRect;

namespace {

// The client area and the thin raised border around it.
constexpr int kBorder = 2;

// The splash window's labels: plain text in the given font; an auto-size
// label fits its width to its text around its alignment edge.
ClickLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font,
                      const QRect &place, Qt::Alignment alignment, bool autoSize)
{
    // Only font and alignment are set; every other look field keeps its default.
    const toolkit::LabelLook look{.font = font, .alignment = alignment};
    // An auto-size label goes through toolkit's placement, which fits its width to the text.
    if (autoSize)
        return toolkit::makeLabel<ClickLabel>(parent, name, text, place, look);
    // A label of fixed size: its design place is its place.
    auto *label = toolkit::makeLabel<ClickLabel>(parent, name, text, QRect(), look);
    // A fixed label is built on an empty rectangle and then given the design rectangle exactly.
    label->setGeometry(place);
    return label;
}

PictureBox *makePicture(QWidget *parent, const char *name, const QPixmap &pixmap, const QRect &place)
{
    auto *picture = new PictureBox(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(pixmap);
    picture->setGeometry(place);
    return picture;
}

} // namespace

// A 1920 x 1080 screen and a 500 x 300 window give (710, 390). With a screen 300 high, y keeps
// start's value.
QPoint splashPlace(const QSize &screen, const QSize &window, const QPoint &start)
{
    QPoint place = start;
    // The test is strict, so a window exactly as large as the screen also keeps its start place.
    if (screen.height() > window.height())
        place.setY((screen.height() - window.height()) / 2);
    if (screen.width() > window.width())
        place.setX((screen.width() - window.width()) / 2);
    return place;
}

QString FrmSplash::warningDesignText()
{
    return QStringLiteral(
        "Avertissement : l'utilisation de ce logiciel est sous la responsabilit\u00e9 de  ");
}

FrmSplash::FrmSplash(QWidget *parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    // The application's icon, once set, is the splash window's as well.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(applicationIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(kBorder);

    const QSize client(twips(7380), twips(4365));
    // The border lies on every side, so kBorder is added twice to each dimension.
    setFixedSize(client + QSize(2 * kBorder, 2 * kBorder));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Shifted by the border so the design coordinates count from inside the outer panel.
    frame->setGeometry(twipsRect(150, 30, 7095, 4245).translated(kBorder, kBorder));

    const VersionInfo &version = versionInfo();
    const Qt::Alignment centred = Qt::AlignHCenter;

    auto *imgLogo = makePicture(frame, "imgLogo", logoPicture(), twipsRect(30, 900, 2500, 2500));
    // Called after the geometry is set, so the threaded stretch targets the final size.
    imgLogo->stretchAhead();
    makeLabel(frame, "lblCompanyProduct", QStringLiteral("Logiciel de gestion des"),
              toolkit::sansFont(18, true), twipsRect(2700, 930, 4125, 435), centred, true);
    makeLabel(frame, "lblProductName", version.title, toolkit::sansFont(18, true),
              twipsRect(4725, 1500, 120, 435), centred, true);
    makeLabel(frame, "lblPlatform", QStringLiteral("Plate-forme"), toolkit::sansFont(15.75, true),
              twipsRect(5580, 2340, 1275, 360), Qt::AlignRight, true);
    makeLabel(
        frame, "lblVersion",
        QStringLiteral("Version GPS %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision),
        toolkit::sansFont(12, true), twipsRect(5970, 2700, 885, 285), Qt::AlignRight, true);
    makeLabel(frame, "lblCopyright", QStringLiteral("Copyright"), toolkit::sansFont(8.25),
              twipsRect(4560, 3060, 2415, 255), Qt::AlignLeft, false);
    makeLabel(frame, "lblCompany", version.companyName, toolkit::sansFont(8.25),
              twipsRect(4560, 3270, 2415, 255), Qt::AlignLeft, false);
    auto *warning = makeLabel(frame, "lblWarning", QString(), toolkit::sansFont(8.25),
                              twipsRect(150, 3540, 5085, 495), centred, false);
    // Wrapping is enabled before the text is set, so the long warning breaks over the box's two
    // lines.
    warning->setWordWrap(true);
    warning->setText(warningDesignText() + responsable());

    // The continue picture and "SUITE" lie over the labels beside them.
    auto *image1 = makePicture(frame, "Image1", continuePicture(), twipsRect(5760, 3030, 1050, 1035));
    auto *suite = makeLabel(frame, "Label1", QStringLiteral("SUITE"), toolkit::sansFont(9.75),
                            twipsRect(5970, 3960, 600, 240), centred, true);
    toolkit::setWindowTextColour(suite, QColor(255, 0, 0));
    suite->setCursor(Qt::PointingHandCursor);
    image1->setCursor(Qt::PointingHandCursor);
    connect(image1, &PictureBox::clicked, this, &FrmSplash::continueRequested);
    // Both the picture and the label lead to the one continueRequested signal.
    connect(suite, &ClickLabel::clicked, this, &FrmSplash::continueRequested);

    // Centred on the screen; a dimension in which the screen is not larger
    // keeps the design place.
    const QRect area = toolkit::screenGeometry();
    // splashPlace works relative to the screen, so the screen's top-left is added for a screen
    // whose origin is not (0, 0).
    move(area.topLeft() + splashPlace(area.size(), size(), QPoint(twips(1110), twips(1410))));
}
