/*
 * Builds the non-modal About dialog from twip design coordinates, with a logo, version,
 * description and disclaimer labels, and two buttons. OK closes the dialog, which then deletes
 * itself. The system-information button passes the registry and launcher given at construction to
 * StartSysInfo each time it is pressed. paintEvent draws an etched separator over the base
 * dialog's painting.
 */
#include "frmabout.h"

#include "pictures.h"
#include "sysinfo.h"
#include "toolkit.h"
#include "version.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using toolkit::twips;
using toolkit::twipsRect;

// Static, so the wording can be built without a dialog: the fixed text followed by whatever
// responsable() returns.
QString FrmAbout::disclaimerText()
{
    return QStringLiteral("Avertissement : ce logiciel ne peut \u00eatre utilis\u00e9 que sous la "
                          "responsabilit\u00e9 de ")
        + responsable();
}

// A null registry or launcher falls back to the system one, so m_registry and m_launcher are never
// null when the button dereferences them.
FrmAbout::FrmAbout(QWidget *parent, registry::Registry *reg, SysInfoLauncher *launcher)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_registry(reg ? reg : &registry::systemRegistry())
    , m_launcher(launcher ? launcher : &systemLauncher())
{
    setObjectName(QStringLiteral("frmAbout"));
    // The dialog frees itself on close, whether from OK or Esc, so a caller must not use its
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(false);
    // Size and place are design twips, converted to pixels by toolkit::twips.
    setFixedSize(twips(5730), twips(3555));
    move(twips(2340), twips(1935));

    const VersionInfo &version = versionInfo();
    const QColor black(0, 0, 0);

    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setScaledContents(true);
    image1->setPixmap(logoPicture());
    image1->setGeometry(twipsRect(180, 720, 1860, 1560));

    setWindowTitle(QStringLiteral("\u00c0 propos de ") + QStringLiteral("PELVARO"));

    // Fields that are not named keep the LabelLook defaults.
    const toolkit::LabelLook centred{.font = toolkit::sansFont(8.25), .alignment = Qt::AlignHCenter};
    toolkit::makeLabel<toolkit::AutoSizeLabel>(
        this, "lblVersion",
        QStringLiteral("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision),
        twipsRect(3645, 840, 555, 195), centred);
    toolkit::makeLabel<toolkit::AutoSizeLabel>(
        this, "lblTitle", QStringLiteral("PELVARO"), twipsRect(1065, 120, 3615, 435),
        {.font = toolkit::sansFont(18, true), .alignment = Qt::AlignHCenter, .colour = black});

    // A copy, so the version label keeps centred's default colour and no word wrap.
    toolkit::LabelLook wrapped = centred;
    wrapped.colour = black;
    wrapped.wordWrap = true;
    toolkit::makeLabel(this, "lblDescription", version.fileDescription, twipsRect(2160, 1305, 3525, 1050),
                       wrapped);
    toolkit::makeLabel(this, "lblDisclaimer", disclaimerText(), twipsRect(255, 2625, 3870, 825), wrapped);

    // OK is the default button (Enter) and closes the box as Esc does; Enter
    // on the focused system-information button presses that one.
    // The buttons keep their right edge and widen when their text needs it.
    const auto placeButton = [](QPushButton *button, const QRect &design) {
        button->setFont(toolkit::sansFont(8.25));
        // The button is never narrower than the design width, and widens only when its text hint
        // asks for more.
        const int width = qMax(design.width(), button->sizeHint().width());
        // right() is left + width - 1, so the right edge stays put: a design at x 100 with width
        // 80 has right() 179, and a hint of 95 places the button at 180 - 95 = 85.
        button->setGeometry(design.right() + 1 - width, design.top(), width, design.height());
    };

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeButton(cmdOK, twipsRect(4245, 2625, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    auto *cmdSysInfo = new QPushButton(QStringLiteral("&Infos syst\u00e8me..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    placeButton(cmdSysInfo, twipsRect(4260, 3075, 1245, 345));
    connect(cmdSysInfo, &QPushButton::clicked, this,
            [this] { StartSysInfo(this, *m_registry, *m_launcher); });

    cmdOK->setFocus();
}

void FrmAbout::paintEvent(QPaintEvent *event)
{
    // The base dialog paints first, so the lines lie on top of its background.
    QDialog::paintEvent(event);
    // An etched separator: a grey line with a white one just below it.
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(twips(90), twips(2445), twips(5654), twips(2445));
    painter.setPen(QPen(Qt::white, 2));
    // The white pen is two pixels wide and starts one pixel lower, so it shows just under the grey
    // line.
    painter.drawLine(twips(105), twips(2460) + 1, twips(5654), twips(2460) + 1);
}
