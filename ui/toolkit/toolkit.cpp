/*
 * Small shared widgets and helpers. Sizes given in twips become pixels, and screen queries fall
 * back to 1024x768 when no primary screen is reported. The file also holds fonts sized in pixels,
 * a French locale and Qt translation, and a clock that can be frozen. Message and yes/no boxes can
 * be redirected to a sink or answer source. ArrowScrollBar is a two-arrow vertical scroll bar used
 * both by SpinnerSet and by OneLineList. In SpinnerSet, value changes call one handler with the
 * bar's 1-based index. In OneLineList, the scroll value is the first visible row, and
 * firstVisibleChanged fires only when that row changes. KeyPressLineEdit lets a handler swallow or
 * replace typed characters.
 */
#include "toolkit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QScreen>
#include <QSignalBlocker>
#include <QTranslator>
#include <QWidget>

#include <optional>

namespace toolkit {

// ---- places and sizes --------------------------------------------------------

int twips(double t)
{
    // Divides by kTwipsPerPixel and rounds to the nearest pixel, whereas screenSizeTwips
    // multiplies and truncates, so a round trip can differ by a pixel.
    return qRound(t / kTwipsPerPixel);
}

QRect twipsRect(double left, double top, double width, double height)
{
    // Each value is rounded on its own, so the right edge can be one pixel off from rounding left
    // plus width together.
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QRect screenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // When no primary screen is reported, a 1024x768 area at the origin is returned instead.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect availableScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Unlike geometry(), availableGeometry leaves out the areas the desktop reserves; the same
    // 1024x768 fallback applies.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize screenSizeTwips()
{
    const QSize px = screenGeometry().size();
    // Truncates with int() rather than rounding, unlike twips().
    return QSize(int(px.width() * kTwipsPerPixel), int(px.height() * kTwipsPerPixel));
}

void centerOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen or a window nothing moves.
    if (!screen || !window)
        return;
    const QRect area = screen->geometry();
    // The frame includes the window decoration, so the whole frame is centred; e.g. an 800-wide
    // frame on a 1920-wide screen at x 0 goes to x 560.
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

// ---- fonts -----------------------------------------------------------------

static QFont fontAt(const QString &family, QFont::StyleHint hint, double points, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    // Sized in pixels at 96 per inch, so 9 points give 12 pixels and 10 points give 13.33, rounded
    // to 13; never below 1 pixel.
    font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QFont sansFont(double points, bool bold)
{
    return fontAt(QStringLiteral("Liberation Sans"), QFont::SansSerif, points, bold);
}

QFont monoFont(double points, bool bold)
{
    QFont font = fontAt(QStringLiteral("Liberation Mono"), QFont::TypeWriter, points, bold);
    // Marks the font fixed-pitch so font matching prefers a monospaced face when the family is not
    // installed.
    font.setFixedPitch(true);
    return font;
}

// ---- regional settings -------------------------------------------------------

QLocale appLocale()
{
    QLocale locale(QLocale::French, QLocale::France);
    // Numbers formatted with this locale get no thousands separator, so 12345 stays "12345", with
    // the French decimal comma.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

bool installQtFrenchTranslation()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    static const QString kName = QStringLiteral("pelvaro-qt-french");
    // The translator is a named direct child of the application, so a second call finds it and
    // reports success without loading again.
    if (app->findChild<QTranslator *>(kName, Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(app);
    translator->setObjectName(kName);
    // Loads the French qtbase catalogue from Qt's translations directory; on failure the
    // translator is deleted, so a later call tries again.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

// ---- today and now -----------------------------------------------------------

static std::optional<QDateTime> &fixedNow()
{
    // Empty unless setFixedNow has been called; it lives for the whole program.
    static std::optional<QDateTime> value;
    return value;
}

QDate today()
{
    // Derived from now(), so a fixed moment fixes the date as well.
    return now().date();
}

QDateTime now()
{
    // A fixed moment replaces the system clock for both now() and today() until clearFixedNow.
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTime();
}

void setFixedNow(const QDateTime &when)
{
    fixedNow() = when;
}

void clearFixedNow()
{
    fixedNow().reset();
}

// ---- message boxes -----------------------------------------------------------

static MessageSink &messageSink()
{
    static MessageSink sink;
    return sink;
}

void showMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    // An installed sink receives the text instead of the box, and the icon and parent are then
    // ignored.
    if (messageSink()) {
        messageSink()(text);
        return;
    }
    // Modal: exec() blocks until the user presses OK.
    QMessageBox box(icon, QStringLiteral("Pelvaro"), text, QMessageBox::Ok, parent);
    // A name typed by the user, such as "<b>x", shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

namespace {
AnswerSource &answerSource()
{
    static AnswerSource source;
    return source;
}
} // namespace

bool askYesNo(QWidget *parent, const QString &text)
{
    // An installed answer source replaces the dialog and its return value is the answer.
    if (answerSource())
        return answerSource()(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pelvaro"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    // No is both default and escape button, so Enter, Escape or closing the box all count as No.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // True only when the Oui button was the one clicked.
    return box.clickedButton() == yes;
}

void setAnswerSource(AnswerSource source)
{
    answerSource() = std::move(source);
}

// ---- text colour -----------------------------------------------------------------

void setWindowTextColour(QWidget *widget, const QColor &colour)
{
    // Starts from the widget's own palette so every other colour role is kept.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// ---- labels that fit their width to their text -------------------------------

AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{
}

AutoSizeLabel::AutoSizeLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

// QLabel::setText is not virtual, so a call through a QLabel pointer skips the refit.
void AutoSizeLabel::setText(const QString &text)
{
    QLabel::setText(text);
    refit();
}

void AutoSizeLabel::place(const QRect &designRect)
{
    // The design rectangle keeps the top edge and the aligned side, while refit replaces the width
    // and height with the text's.
    m_design = designRect;
    setGeometry(designRect);
    refit();
}

// Not virtual in QLabel either; only calls on an AutoSizeLabel refit.
void AutoSizeLabel::setAlignment(Qt::Alignment alignment)
{
    QLabel::setAlignment(alignment);
    refit();
}

void AutoSizeLabel::refit()
{
    // Until place() has been called, the label keeps whatever geometry it was given.
    if (m_design.isNull())
        return;
    const QSize hint = sizeHint();
    const int width = hint.width();
    // With word wrap, the height is whatever the text needs at the hinted width.
    const int height = wordWrap() ? heightForWidth(width) : hint.height();
    int left = m_design.left();
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    // E.g. a design left of 100 and width of 200 with a hint width of 80 gives left 220 when
    // right-aligned, 160 when centred and 100 otherwise.
    if (h & Qt::AlignRight)
        left = m_design.left() + m_design.width() - width;
    else if (h & Qt::AlignHCenter)
        left = m_design.left() + (m_design.width() - width) / 2;
    setGeometry(left, m_design.top(), width, qMax(height, 1));
}

// ---- two-arrow scroll bars ---------------------------------------------------

ArrowScrollBar::ArrowScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

QSize ArrowScrollBar::sizeHint() const
{
    // One extent wide and two tall, which makes one square per arrow.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(extent, 2 * extent);
}

QSize ArrowScrollBar::minimumSizeHint() const
{
    return QSize(8, 8);
}

ArrowScrollBar::Part ArrowScrollBar::partAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return None;
    // Uses an integer half, so with an odd height of 21, rows 0–9 are Up and rows 10–20 are Down,
    // matching the halves painted.
    return pos.y() < height() / 2 ? Up : Down;
}

void ArrowScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int upperHeight = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), upperHeight),
                             QRect(0, upperHeight, width(), height() - upperHeight)};
    // The up arrow greys out at the minimum and the down arrow at the maximum, but clicks still
    // trigger actions.
    const bool atEnd[2] = {value() <= minimum(), value() >= maximum()};
    for (int i = 0; i < 2; ++i) {
        const Part part = i == 0 ? Up : Down;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        button.state |= m_pressed == part ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        if (atEnd[i] || !isEnabled())
            arrow.state &= ~QStyle::State_Enabled;
        // A fifth of the half's shorter side, at least 1: a 16x16 half gets a 3-pixel margin.
        const int margin = qMax(1, qMin(halves[i].width(), halves[i].height()) / 5);
        arrow.rect = halves[i].adjusted(margin, margin, -margin, -margin);
        // A pressed arrow shifts down one pixel, like the content of a sunken button.
        if (m_pressed == part)
            arrow.rect.translate(0, 1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                               &painter, this);
    }
}

void ArrowScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = partAt(event->position().toPoint());
    if (m_pressed == None)
        return;
    const SliderAction action = m_pressed == Up ? SliderSingleStepSub : SliderSingleStepAdd;
    update();
    // Steps once at once, then repeats after 400 ms and every 60 ms while the button is held.
    triggerAction(action);
    setRepeatAction(action, 400, 60);
    event->accept();
}

void ArrowScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Releasing anywhere stops the repetition.
    setRepeatAction(SliderNoAction);
    m_pressed = None;
    update();
    event->accept();
}

void ArrowScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving the pressed arrow stops the repetition, as on a button.
    if (m_pressed != None && partAt(event->position().toPoint()) != m_pressed) {
        setRepeatAction(SliderNoAction);
        m_pressed = None;
        update();
    }
    event->accept();
}

void ArrowScrollBar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // spinners have no scrolling menu
}

// ---- spinners ------------------------------------------------------------------

SpinnerSet::SpinnerSet(int count, QWidget *parent)
    : QObject(parent)
{
    // Indices start at 1, which bar(), position() and the handler all use.
    for (int i = 1; i <= count; ++i) {
        auto *bar = new ArrowScrollBar(parent);
        // Single and page steps of 1 make each click or repeat change the value by exactly one
        // within 0–32767.
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(0);
        // The handler gets the 1-based bar index, not the value, and m_handler is read at each
        // emission, so a handler set later still applies.
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int) {
            if (m_handler)
                m_handler(i);
        });
        m_bars.append(bar);
    }
}

QScrollBar *SpinnerSet::bar(int index) const
{
    // Index 0 or beyond count gives nullptr through QList::value's default.
    return m_bars.value(index - 1, nullptr);
}

int SpinnerSet::position(int index) const
{
    const QScrollBar *b = bar(index);
    // An unknown index reads as 0.
    return b ? b->value() : 0;
}

void SpinnerSet::setPosition(int index, int value)
{
    if (QScrollBar *b = bar(index))
        b->setValue(value); // valueChanged runs the handler synchronously
}

void SpinnerSet::restorePosition(int index, int value)
{
    if (QScrollBar *b = bar(index)) {
        // Blocks valueChanged so, unlike setPosition, the handler does not run.
        const QSignalBlocker blocker(b);
        b->setValue(value);
    }
}

void SpinnerSet::setHandler(std::function<void(int)> handler)
{
    m_handler = std::move(handler);
}

// ---- the one-line list -------------------------------------------------------

namespace {
// Makes every line exactly as high as the list's viewport, so that the list
// shows one whole line and nothing of the next one.
class OneLineDelegate : public QStyledItemDelegate {
public:
    explicit OneLineDelegate(QAbstractItemView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is kept at least 1 so that a viewport not yet sized cannot give zero-height
        // lines.
        size.setHeight(qMax(1, m_view->viewport()->height()));
        return size;
    }

private:
    QAbstractItemView *m_view;
};
} // namespace

OneLineList::OneLineList(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-item scrolling makes the scroll value a row number, which firstVisibleRow relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
    setWrapping(false);
    // The view takes ownership of the replacement scroll bar.
    setVerticalScrollBar(new ArrowScrollBar(this));
    setItemDelegate(new OneLineDelegate(this));
    // Every scroll change goes through emitIfChanged, so repeated values emit nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { emitIfChanged(); });
}

void OneLineList::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    // A null model only clears the view and connects nothing.
    if (!model)
        return;
    // After a change of the lines the first visible line may be another one.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { emitIfChanged(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { emitIfChanged(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { emitIfChanged(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { emitIfChanged(); });
}

int OneLineList::count() const
{
    return model() ? model()->rowCount() : 0;
}

QString OneLineList::text(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    return model()->index(row, 0).data(Qt::DisplayRole).toString();
}

int OneLineList::firstVisibleRow() const
{
    if (count() == 0)
        return -1;
    // The scroll value is clamped into the row range; an empty list gives -1.
    return qBound(0, verticalScrollBar()->value(), count() - 1);
}

void OneLineList::setFirstVisibleRow(int row)
{
    if (count() == 0)
        return;
    // Out-of-range rows are clamped, e.g. row 10 in five rows becomes 4.
    row = qBound(0, row, count() - 1);
    doItemsLayout(); // the scroll range follows the lines only after a layout
    verticalScrollBar()->setValue(row);
    emitIfChanged();
}

QString OneLineList::firstVisibleText() const
{
    return text(firstVisibleRow());
}

int OneLineList::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void OneLineList::setCurrentRow(int row)
{
    if (row < 0 || row >= count())
        return;
    const QModelIndex index = model()->index(row, 0);
    // ClearAndSelect makes the row both current and the only selected one; it does not scroll, so
    // keyboardSearch also sets the first visible row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void OneLineList::keyboardSearch(const QString &search)
{
    // A typed letter moves to the next line that begins with it, going round
    // to the top after the last line; letter case is ignored.
    if (search.isEmpty() || count() == 0)
        return;
    // Only the last typed character counts, even when the view passes an accumulated search
    // string.
    const QString letter = search.right(1);
    const int start = firstVisibleRow();
    for (int step = 1; step <= count(); ++step) {
        // With 5 rows and row 3 visible, rows 4, 0, 1, 2 and 3 are tried in that order, so
        // repeating a letter cycles through its matches.
        const int row = (start + step) % count();
        if (text(row).startsWith(letter, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            setFirstVisibleRow(row);
            return;
        }
    }
}

void OneLineList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The layout is redone later so the delegate's line height picks up the new viewport height.
    scheduleDelayedItemsLayout(); // the line height follows the viewport
    emitIfChanged();
}

void OneLineList::emitIfChanged()
{
    const int first = firstVisibleRow();
    // m_lastFirst holds the last row emitted, so an unchanged row emits nothing; emptying the list
    // emits -1 once.
    if (first == m_lastFirst)
        return;
    m_lastFirst = first;
    emit firstVisibleChanged(first);
}

// ---- text boxes whose key presses can be swallowed ---------------------------------

KeyPressLineEdit::KeyPressLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void KeyPressLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter and Return map to kKeyEnter and Escape to kKeyEscape; otherwise the code is the first
    // UTF-16 unit of the text. Keys without text stay 0 and go straight to QLineEdit.
    int code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = kKeyEnter;
    else if (event->key() == Qt::Key_Escape)
        code = kKeyEscape;
    else if (!event->text().isEmpty())
        code = event->text().at(0).unicode();

    if (code == 0 || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    const int original = code;
    // The handler takes the code by reference and may change it or set it to 0.
    onKeyPress(code);
    if (code == 0) {
        event->accept(); // swallowed: the key does not reach the box
        return;
    }
    // A character turned into another ordinary character is inserted instead. A code left
    // unchanged or turned into Enter or Escape lets QLineEdit handle the original event as typed.
    if (code != original && code != kKeyEnter && code != kKeyEscape) {
        insert(QString(QChar(code))); // the handler typed another character
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void selectAllAndFocus(QLineEdit *box)
{
    // Selects the whole text, counted in UTF-16 units, before giving the focus.
    box->setSelection(0, box->text().length());
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace toolkit
