// "Carte des lieux…" (see mapwindow.h).
#include "mapwindow.h"

#include "checkedsave.h"
#include "lieux.h"
#include "releasepoint.h"
#include "sheetfiles.h"
#include "tablepaint.h"
#include "toolkit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// This is the title of the points map; the race map builds its own title from the race's name.
const QString kTitle = QStringLiteral("Carte des lieux");
// Each press of the zoom buttons scales by this factor or by its inverse; the wheel uses 1.25 per
// notch instead.
constexpr double kZoomStep = 1.5;
// A press that moves less than this is a click, not a drag.
constexpr double kClickSlack = 4.0;

} // namespace

// ---- the drawing -------------------------------------------------------------------------

MapCanvas::MapCanvas(const MapScene *scene, QWidget *parent)
    : QWidget(parent)
    , m_scene(scene)
{
    setObjectName(QStringLiteral("map"));
    setMinimumSize(320, 240);
    // Without mouse tracking, move events arrive only while a button is held, which is all that
    // dragging needs.
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
}

// Every view, whether from zooming, panning, fitting or the window, passes through here. Its scale
// is therefore clamped between kMinMetresPerPixel and kMaxMetresPerPixel. m_fitted then records
// that a view exists, so later resizes keep it.
void MapCanvas::setView(const MapView &view)
{
    m_view = view;
    m_view.metresPerPixel = std::clamp(m_view.metresPerPixel, kMinMetresPerPixel, kMaxMetresPerPixel);
    m_fitted = true;
    update();
}

void MapCanvas::showAll()
{
    // The whole scene is fitted to the canvas's current size, so calling this before the canvas is
    // laid out fits a provisional size.
    setView(wholeView(*m_scene, size()));
}

void MapCanvas::zoom(double factor, QPointF around)
{
    setView(zoomedView(m_view, rect(), factor, around));
}

void MapCanvas::zoomIn()
{
    // The buttons zoom around the canvas centre, while the wheel zooms around the pointer.
    zoom(kZoomStep, QRectF(rect()).center());
}

void MapCanvas::zoomOut()
{
    zoom(1 / kZoomStep, QRectF(rect()).center());
}

void MapCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMap(painter, rect(), *m_scene, m_view);
}

void MapCanvas::wheelEvent(QWheelEvent *event)
{
    // A standard wheel notch is 120 units of angleDelta. One notch gives a factor of 1.25, two
    // give 1.5625 and one the other way gives 0.8. Finer devices give fractional powers.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoom(std::pow(1.25, notches), event->position());
    // The event is accepted even when there is no vertical step, so it does not travel on to the
    // parent.
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_moved = false;
    // The press point and the centre at press time are kept, so each move pans by the total offset
    // from the press instead of adding up small steps that could drift.
    m_pressAt = event->position();
    m_pressCentre = m_view.centre;
    setCursor(Qt::ClosedHandCursor);
}

void MapCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->position() - m_pressAt;
    // Nothing pans until the pointer is kClickSlack pixels from the press: an offset of (3,2) is
    // about 3.6 and is ignored, while (3,3) is about 4.24 and pans. After that, m_moved stays true
    // until release, even if the pointer comes back.
    if (!m_moved && std::hypot(delta.x(), delta.y()) < kClickSlack)
        return;
    m_moved = true;
    // The panned view starts from the press-time centre with the current scale, so the view set by
    // earlier moves is replaced, not added to.
    MapView pressed = m_view;
    pressed.centre = m_pressCentre;
    setView(pannedView(pressed, delta));
}

void MapCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // Only a press and release without a drag counts as a click. showEntry ignores an index
    // outside the entries, so a click on empty ground changes nothing there.
    if (!m_moved)
        emit entryClicked(entryAt(*m_scene, m_view, rect(), event->position()));
}

void MapCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Until a view has been set, each resize refits the whole scene. showAll sets m_fitted, so
    // later resizes keep the user's pan and zoom.
    if (!m_fitted)
        showAll();
}

// ---- the window ----------------------------------------------------------------------------------

MapWindow::MapWindow(const QString &distgenPath, const raceday::Loft &loft,
                     const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_printer(printer)
{
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    // The points are loaded before the canvas exists, and the canvas keeps a pointer to m_scene,
    // which the window owns for its whole life.
    loadPoints(distgenPath, loft);
    const Buttons buttons = makeButtons();
    m_canvas = new MapCanvas(&m_scene, this);
    QWidget *side = makeCheckSide();
    layOut(buttons, side);
    // choosePoint writes m_details and fillCheckList fills m_list, so both must come after
    // makeCheckSide and layOut have created those widgets.
    choosePoint(chosen);
    fillCheckList();
    // A load error takes the status line instead of the loft line; the window still opens with
    // whatever points read returned.
    if (!m_loadError.isEmpty())
        m_status->setText(m_loadError);
    else
        showLoftStatus();
    connectButtons(buttons);
    connectChoices();
    resize(1100, 760);
}

MapWindow::MapWindow(const MapRace &race, QPrinter *printer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_printer(printer)
{
    setWindowTitle(QStringLiteral("Carte du concours « %1 »").arg(race.name));
    setAttribute(Qt::WA_DeleteOnClose);
    // The race must be set before makeCheckSide, which reads m_scene.race() to title the first
    // column "Amateur" instead of "Lieu".
    m_scene.setRace(race);
    const Buttons buttons = makeButtons();
    m_canvas = new MapCanvas(&m_scene, this);
    QWidget *side = makeCheckSide();
    layOut(buttons, side);
    fillCheckList();
    showLoftStatus();
    connectButtons(buttons);
    connectChoices();
    resize(1100, 760);
}

void MapWindow::loadPoints(const QString &distgenPath, const raceday::Loft &loft)
{
    const PointFileRead read = readPointFile(distgenPath);
    // The error is kept for the status line, but read.points is still used, so a failed read gives
    // the scene whatever points it carries.
    if (!read.ok)
        m_loadError = read.error;
    m_scene.setLoft(loft);
    m_points = read.points;
    m_scene.setPoints(m_points);
}

MapWindow::Buttons MapWindow::makeButtons()
{
    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Buttons b;
    b.zoomIn = button(QStringLiteral("+"), "zoomIn");
    b.zoomIn->setToolTip(QStringLiteral("Rapprocher"));
    b.zoomOut = button(QStringLiteral("−"), "zoomOut");
    b.zoomOut->setToolTip(QStringLiteral("Éloigner"));
    b.all = button(QStringLiteral("&Tout voir"), "showAll");
    b.print = button(QStringLiteral("&Imprimer"), "print");
    b.pdf = button(QStringLiteral("Enregistrer en &PDF…"), "savePdf");
    b.png = button(QStringLiteral("Enregistrer en P&NG…"), "savePng");
    b.close = button(QStringLiteral("&Fermer"), "close");
    // The zoom buttons are made about as wide as they are tall, with 8 pixels to spare.
    for (QPushButton *zoom : {b.zoomIn, b.zoomOut})
        zoom->setFixedWidth(zoom->sizeHint().height() + 8);
    return b;
}

// The check's list beside the map, under its title.
QWidget *MapWindow::makeCheckSide()
{
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_listTitle = new QLabel(side);
    m_listTitle->setObjectName(QStringLiteral("checkTitle"));
    m_listTitle->setWordWrap(true);
    m_list = new QTreeWidget(side);
    m_list->setObjectName(QStringLiteral("checkList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {m_scene.race() ? QStringLiteral("Amateur") : QStringLiteral("Lieu"), QStringLiteral("Motif")});
    // The reason is shown whole: its column is as wide as its longest text,
    // the list scrolls sideways when the side is narrower.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The first column starts wide enough for 18 capital N characters.
    m_list->setColumnWidth(0, m_list->fontMetrics().horizontalAdvance(QString(18, u'N')));
    sideLayout->addWidget(m_listTitle);
    sideLayout->addWidget(m_list, 1);
    return side;
}

// The buttons above, the map and the list side by side, the details and the
// status below.
void MapWindow::layOut(const Buttons &b, QWidget *side)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b.zoomIn);
    buttons->addWidget(b.zoomOut);
    buttons->addWidget(b.all);
    buttons->addStretch(1);
    buttons->addWidget(b.print);
    buttons->addWidget(b.pdf);
    buttons->addWidget(b.png);
    buttons->addWidget(b.close);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_canvas);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The canvas and the list start at 660 and 440 pixels; later extra width goes to the canvas
    // because only it has a stretch factor.
    splitter->setSizes({660, 440});

    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_details);
    layout->addWidget(m_status);
}

void MapWindow::connectButtons(const Buttons &b)
{
    connect(b.zoomIn, &QPushButton::clicked, m_canvas, &MapCanvas::zoomIn);
    connect(b.zoomOut, &QPushButton::clicked, m_canvas, &MapCanvas::zoomOut);
    connect(b.all, &QPushButton::clicked, m_canvas, &MapCanvas::showAll);
    // The lambda drops the success flag that print returns; print has already shown any failure.
    connect(b.print, &QPushButton::clicked, this, [this] { print(); });
    // The file's name proposed: what the map shows.
    const QString name = m_scene.race() ? QStringLiteral("carte-du-concours")
                                        : QStringLiteral("carte-des-lieux");
    // Both export lambdas capture the proposed name by value, since the local variable is gone by
    // the time they run.
    connect(b.pdf, &QPushButton::clicked, this, [this, name] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer la carte en PDF"),
                                                          name + QStringLiteral(".pdf"),
                                                          QStringLiteral("Documents PDF (*.pdf)"));
        if (!path.isEmpty())
            savePdf(path);
    });
    connect(b.png, &QPushButton::clicked, this, [this, name] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer la carte en PNG"),
                                                          name + QStringLiteral(".png"),
                                                          QStringLiteral("Images PNG (*.png)"));
        if (!path.isEmpty())
            savePng(path);
    });
    connect(b.close, &QPushButton::clicked, this, &QWidget::close);
}

// A click on a dot or a row of the list shows that entry.
void MapWindow::connectChoices()
{
    connect(m_canvas, &MapCanvas::entryClicked, this, &MapWindow::showEntry);
    // Each row carries its entry's index; a null current item, as when the list is cleared, is
    // ignored.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            showEntry(item->data(0, Qt::UserRole).value<qsizetype>());
    });
}

void MapWindow::choosePoint(const std::optional<ReleasePoint> &chosen)
{
    // The point is found again by name in this window's own list. When there is no chosen point,
    // or no entry has its name, the index is -1, nothing is chosen and the details line is
    // emptied.
    const qsizetype index = chosen ? findPoint(m_points, chosen->name()) : -1;
    m_scene.setChosen(index);
    m_details->setText(index >= 0 ? entryDetails(m_scene, index) : QString());
}

void MapWindow::fillCheckList()
{
    m_list->clear();
    const QList<qsizetype> listed = m_scene.listedEntries();
    const std::optional<MapRace> &race = m_scene.race();
    for (qsizetype index : listed) {
        const MapEntry &entry = m_scene.entries().at(index);
        // A loft is listed by its member's number and name.
        const QString name = race ? QStringLiteral("%1 %2")
                                        .arg(race->lofts.at(index).number)
                                        .arg(race->lofts.at(index).name.trimmed())
                                  : entry.point.trimmedName();
        // The list's title names the coasts: each row says the distance alone.
        auto *item = new QTreeWidgetItem(m_list, {name, problemText(entry.check, false)});
        // The entry index is stored in the row so that a selection can be sent to showEntry.
        item->setData(0, Qt::UserRole, QVariant::fromValue(index));
        // The tooltip repeats the reason, so it stays readable when its column has scrolled out of
        // sight.
        item->setToolTip(1, item->text(1));
    }
    // The count phrase agrees with the number: none gives "aucun colombier à vérifier", one gives
    // "1 colombier…" and three give "3 colombiers à vérifier".
    const QString count = race
        ? (listed.isEmpty()         ? QStringLiteral("aucun colombier à vérifier")
               : listed.size() == 1 ? QStringLiteral("1 colombier à vérifier")
                                    : QStringLiteral("%1 colombiers à vérifier").arg(listed.size()))
        : listed.isEmpty()   ? QStringLiteral("aucun lieu à vérifier")
        : listed.size() == 1 ? QStringLiteral("1 lieu à vérifier")
                             : QStringLiteral("%1 lieux à vérifier").arg(listed.size());
    m_listTitle->setText(
        QStringLiteral("Contrôle : %1. En mer : à plus de 10 km des %2.").arg(count, kCheckedCoasts));
}

void MapWindow::showLoftStatus()
{
    const QString warning = m_scene.loftWarning();
    // A race map names its release point; the points map names the loft. A warning from the scene
    // is appended after a dash.
    const QString centre = m_scene.race() ? QStringLiteral("Lâcher à %1, ").arg(m_scene.race()->pointName)
                                          : QStringLiteral("Colombier ");
    m_status->setText(centre + loftText(m_scene.loft())
                      + (warning.isEmpty() ? QString() : QStringLiteral(" — attention : ") + warning));
}

void MapWindow::follow(const raceday::Loft &loft, const std::optional<ReleasePoint> &chosen)
{
    // A race's map stays on its release point.
    if (m_scene.race())
        return;
    const raceday::Loft old = m_scene.loft();
    // The loft is compared field by field. Only a real move rebuilds the check list and status and
    // refits the view, so picking another point alone keeps the user's pan and zoom.
    const bool moved = old.lat != loft.lat || old.est != loft.est || old.ouest != loft.ouest;
    if (moved) {
        m_scene.setLoft(loft);
        fillCheckList();
        showLoftStatus();
    }
    // The chosen point is updated every time, whether or not the loft moved.
    choosePoint(chosen);
    if (moved)
        m_canvas->showAll();
    else
        m_canvas->update();
}

void MapWindow::showEntry(qsizetype index)
{
    // The range check covers indices from both the canvas click and the list, including the -1
    // sort of value a click on empty ground can bring.
    if (index < 0 || index >= m_scene.entries().size())
        return;
    m_scene.setChosen(index);
    m_details->setText(entryDetails(m_scene, index));
    // A point out of sight comes to the middle of the map.
    const MapEntry &entry = m_scene.entries().at(index);
    const QRectF area(m_canvas->rect());
    // Only a drawn entry whose pixel lies outside the canvas recentres the map, and its scale is
    // kept; an entry already in sight leaves the view as it is.
    if (entry.drawn() && !area.contains(pixelOf(m_canvas->view(), area, entry.at))) {
        MapView view = m_canvas->view();
        view.centre = QPointF(entry.at.x, entry.at.y);
        m_canvas->setView(view);
    }
    m_canvas->update();
}

SeenPart MapWindow::seenPart() const
{
    // The visible view and the canvas size are handed to printing and to both exports.
    return SeenPart{m_canvas->view(), QSizeF(m_canvas->size())};
}

bool MapWindow::print()
{
    QString why;
    // A missing printer and one that ensureUsablePrinter rejects both produce the same message.
    if (!m_printer || !toolkit::ensureUsablePrinter(*m_printer))
        why = QStringLiteral("aucune imprimante n’est installée");
    else {
        // Landscape is set on the shared printer and left that way for any later use of it.
        m_printer->setPageOrientation(QPageLayout::Landscape);
        // The scale passed is the printer resolution divided by 96; a 600 dpi printer gives 6.25.
        // An empty returned text means success.
        why = paintMapSheet(*m_printer, m_scene, m_printer->resolution() / 96.0, seenPart());
    }
    if (!why.isEmpty()) {
        toolkit::showMessage(this, QStringLiteral("La carte n’a pas pu être imprimée : ") + why + u'.',
                             QMessageBox::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Carte envoyée à l’imprimante."));
    return true;
}

bool MapWindow::save(const QString &path, const QByteArray &content, const QString &error)
{
    // Empty bytes mean that mapPdf or mapPng failed and filled error. That text gets a closing
    // period, while checkedSave's error is shown as it is.
    if (content.isEmpty()) {
        toolkit::showMessage(this, QStringLiteral("La carte n’a pas pu être enregistrée : ") + error + u'.',
                             QMessageBox::Warning);
        return false;
    }
    const SaveResult result = checkedSave(path, content);
    if (!result.ok) {
        toolkit::showMessage(this, QStringLiteral("La carte n’a pas pu être enregistrée : ") + result.error,
                             QMessageBox::Warning);
        return false;
    }
    // The status line names the path only after checkedSave succeeded; any notice is then shown as
    // information.
    m_status->setText(QStringLiteral("Carte enregistrée dans « ") + path + QStringLiteral(" »."));
    if (!result.notice.isEmpty())
        toolkit::showMessage(this, result.notice, QMessageBox::Information);
    return true;
}

bool MapWindow::savePdf(const QString &path)
{
    QString error;
    const QByteArray pdf = mapPdf(m_scene, &error, seenPart());
    return save(path, pdf, error);
}

bool MapWindow::savePng(const QString &path)
{
    QString error;
    // The PNG always uses kMapDefaultWidth, whatever the canvas size; seenPart only says which
    // part of the map is shown.
    const QByteArray png = mapPng(m_scene, kMapDefaultWidth, &error, seenPart());
    return save(path, png, error);
}
