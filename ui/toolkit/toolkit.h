// The adapter between Pelvaro's windows and Qt Widgets: the few places where
// the windows rely on a behaviour that Qt gives differently or not at all.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QVector>

#include <functional>
#include <optional>
#include <type_traits>

namespace toolkit {

// ---- places and sizes --------------------------------------------------------
// Windows are laid out in twips: 1440 to the inch, 15 to a device-independent
// pixel at 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;
int twips(double t); // twips -> pixels, rounded
QRect twipsRect(double left, double top, double width, double height);
QSize screenSizeTwips(); // the primary screen, in twips

// Centres a top-level window on the primary screen.
void centerOnScreen(QWidget *window);

// The primary screen's whole area and the part of it that windows may use
// (without panels and docks), in pixels; a 1024 x 768 screen when there is
// none.
QRect screenGeometry();
QRect availableScreenGeometry();

// ---- fonts -----------------------------------------------------------------
// MS Sans Serif and Arial stand-in (Liberation Sans) and the Courier New
// stand-in (Liberation Mono, metric-compatible), at the given point size. Sizes
// are set in pixels (points at 96 dpi) so that text matches the twips layout
// whatever the screen's reported resolution.
QFont sansFont(double points, bool bold = false);
QFont monoFont(double points, bool bold = false);

// ---- regional settings -------------------------------------------------------
// The application is made for French settings: "," as decimal separator,
// French day and month names, whatever the system's locale.
QLocale appLocale();

// Installs Qt's own French texts (buttons, the print and file dialogs) in the
// running application, once. True when they are in place, now or already.
bool installQtFrenchTranslation();

// ---- today and now -----------------------------------------------------------
// The clock seam: windows ask these for the date and time; tests fix them.
QDate today();
QDateTime now();
void setFixedNow(const QDateTime &when); // tests: freeze the clock
void clearFixedNow();

// ---- message boxes -----------------------------------------------------------
// A message box titled "Pelvaro" with one OK button; returns when it is closed.
// The text is shown as typed, never as rich text; line feeds break lines.
void showMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);
// Tests: receive the texts instead of opening modal boxes. An empty function
// restores the real boxes.
using MessageSink = std::function<void(const QString &text)>;
void setMessageSink(MessageSink sink);

// A question titled "Pelvaro" with the buttons "Oui" and "Non", "Non" the
// default; true when the user answers "Oui". The text is shown as typed.
bool askYesNo(QWidget *parent, const QString &text);
// Tests: receive the questions and give the answers instead of opening
// modal boxes. An empty function restores the real boxes.
using AnswerSource = std::function<bool(const QString &question)>;
void setAnswerSource(AnswerSource source);

// ---- text colour -----------------------------------------------------------------
// Sets the colour a label (or any widget) writes its text in (its palette's
// WindowText).
void setWindowTextColour(QWidget *widget, const QColor &colour);

// ---- labels that fit their width to their text -------------------------------
// The anchor follows the alignment: left-aligned keeps its left edge,
// right-aligned its right edge, centred its centre.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);
    AutoSizeLabel(const QString &text, QWidget *parent = nullptr);
    // Sets text, then refits the width (and the height, to one text line or
    // more) around the anchor.
    void setText(const QString &text);
    // Design place, in pixels; the anchor is taken from it.
    void place(const QRect &designRect);
    void setAlignment(Qt::Alignment alignment);

private:
    void refit();
    QRect m_design;
};

// ---- the label factory -------------------------------------------------------
// How a label made by makeLabel looks. Unset parts keep what the label
// inherits from its parent.
struct LabelLook {
    std::optional<QFont> font = std::nullopt;
    // The horizontal alignment; the text stands at the top unless a vertical
    // alignment is given too.
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor colour = QColor(); // the text colour, when valid
    bool wordWrap = false;
};

// A label named for the tests (objectName), holding plain text (a "<b>" in the
// text shows as typed), at its design place in pixels. A label that fits its
// width to its text (AutoSizeLabel and its subclasses) takes the place as its
// anchor; another label is set to the place. With a null place the label is
// left where it is (a layout or the caller places it; an AutoSizeLabel then
// keeps the size it is given).
template <typename Label = QLabel>
Label *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                 const LabelLook &look = {})
{
    static_assert(std::is_base_of_v<QLabel, Label>, "makeLabel makes labels");
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (look.font)
        label->setFont(*look.font);
    if (look.colour.isValid())
        setWindowTextColour(label, look.colour);
    label->setWordWrap(look.wordWrap);
    Qt::Alignment alignment = look.alignment;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignTop;
    label->setAlignment(alignment);
    if (!place.isNull()) {
        if constexpr (std::is_base_of_v<AutoSizeLabel, Label>)
            label->place(place);
        else
            label->setGeometry(place);
    }
    label->setText(text);
    return label;
}

// ---- two-arrow scroll bars ---------------------------------------------------
// A vertical scroll bar drawn as two stacked arrow buttons and nothing else,
// so that both arrows stay visible and usable in a bar only a few pixels high
// (spinners, the one-line list). The upper half lowers the position by one
// step, the lower half raises it; holding the button repeats.
class ArrowScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ArrowScrollBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum Part { None, Up, Down };
    Part partAt(const QPoint &pos) const;
    Part m_pressed = None;
};

// ---- spinners ------------------------------------------------------------------
// An indexed set of vertical scroll bars used as spinners: range 0 to 32767,
// steps of 1; the upper arrow lowers the position. Every actual change of a
// position, also one set by code, calls the one handler at once, before the
// setter returns, with the element's index (counted from 1).
class SpinnerSet : public QObject {
    Q_OBJECT
public:
    SpinnerSet(int count, QWidget *parent);
    int count() const { return m_bars.size(); }
    QScrollBar *bar(int index) const; // index from 1
    int position(int index) const;
    void setPosition(int index, int value); // runs the handler when the position changes
    // Puts a bar back where it was without running the handler (a refused step).
    void restorePosition(int index, int value);
    void setHandler(std::function<void(int index)> handler);

private:
    QVector<QScrollBar *> m_bars;
    std::function<void(int)> m_handler;
};

// ---- the one-line list -------------------------------------------------------
// A list one line high with its own arrows, a view over any list model (its
// lines are the model's display texts, made only for the line shown).
// firstVisibleChanged is emitted whenever the first visible line changes: by
// the arrows, by code, by a change of the model, or by typing a letter (which
// moves to the next line beginning with it).
class OneLineList : public QListView {
    Q_OBJECT
public:
    explicit OneLineList(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;

    int count() const;           // the lines of the model
    QString text(int row) const; // a line's text ("" outside the list)
    int firstVisibleRow() const; // -1 when empty
    void setFirstVisibleRow(int row);
    QString firstVisibleText() const; // empty text when the list is empty
    int currentRow() const;           // -1 when there is none
    void setCurrentRow(int row);      // makes the row current and selected

signals:
    void firstVisibleChanged(int row);

protected:
    void keyboardSearch(const QString &search) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void emitIfChanged();
    int m_lastFirst = -1;
};

// ---- text boxes whose key presses can be swallowed ---------------------------------
// The character codes of Enter and Esc as onKeyPress reports them.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// onKeyPress receives the key's character code (kKeyEnter, kKeyEscape,
// otherwise the typed character) before the key reaches the box; setting it to
// 0 swallows the key. Keys that type no character (arrows, Tab) are not
// reported.
class KeyPressLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyPressLineEdit(QWidget *parent = nullptr);
    std::function<void(int &keyAscii)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Selects the whole text of a box and gives it the focus, so typing replaces it.
void selectAllAndFocus(QLineEdit *box);

} // namespace toolkit
