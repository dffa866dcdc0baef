// The toolkit behaviours the windows rely on: twips, spinners that notify at
// once, two-arrow bars that work a few pixels high, the one-line list, labels
// that fit their text around an anchor and the label factory, text colour,
// the screen, Qt's French texts, key codes, fonts and message boxes.
#include "toolkit.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

using namespace toolkit;

namespace {

// Six names where LILLE, LENS and lyon share the letter L, one of them in lower case, and every
// other first letter is used once; this lets the letter-search rows test repeated presses, letter
// case and wrapping round.
QStringList names()
{
    return {QStringLiteral("ARRAS"), QStringLiteral("BORDEAUX"), QStringLiteral("LILLE"),
            QStringLiteral("LENS"),  QStringLiteral("lyon"),     QStringLiteral("NANTES")};
}

} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    // Twips convert at 15 to a pixel, rounded to the nearest: 7455 / 15 = 497, 300 / 15 = 20, 7 /
    // 15 = 0.47 gives 0, 8 / 15 = 0.53 gives 1, and 1582.5 / 15 = 105.5 rounds up to 106.
    void twipsToPixels_data()
    {
        QTest::addColumn<double>("twipsValue");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel") << 15.0 << 1;
        QTest::newRow("list width") << 7455.0 << 497;
        QTest::newRow("list height") << 300.0 << 20;
        QTest::newRow("below half a pixel") << 7.0 << 0;
        QTest::newRow("above half a pixel") << 8.0 << 1;
        QTest::newRow("frame top for a client of 8000") << 1582.5 << 106;
    }
    void twipsToPixels()
    {
        QFETCH(double, twipsValue);
        QFETCH(int, pixels);
        QCOMPARE(twips(twipsValue), pixels);
    }

    // ---- spinners ----------------------------------------------------------------------

    void spinnerNotifiesBeforeTheSetterReturns()
    {
        QWidget parent;
        // Bars are numbered from 1, not 0, as bar(1) and the loop from 1 to 4 show.
        SpinnerSet set(4, &parent);
        QList<QPair<int, int>> calls; // index, position seen inside the handler
        // The handler reads the position while it runs, which proves the new value is stored
        // before the handler is called.
        set.setHandler([&](int index) { calls.append({index, set.position(index)}); });

        set.setPosition(3, 1000);
        QCOMPARE(calls, (QList<QPair<int, int>>{{3, 1000}}));
        set.setPosition(3, 1000); // no change, no notification
        QCOMPARE(calls.size(), 1);
        // Setting the bar's value directly must reach the handler just as setPosition does, with
        // the index of that bar.
        set.bar(1)->setValue(7); // as the user's arrow does
        QCOMPARE(calls.last(), (QPair<int, int>{1, 7}));
        set.restorePosition(1, 0); // puts back silently
        QCOMPARE(calls.size(), 2);
        QCOMPARE(set.position(1), 0);

        // Each bar has the range 0 to 32767 and steps of one, so one arrow click moves the
        // position by exactly one.
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(set.bar(i)->minimum(), 0);
            QCOMPARE(set.bar(i)->maximum(), 32767);
            QCOMPARE(set.bar(i)->singleStep(), 1);
            QCOMPARE(set.bar(i)->pageStep(), 1);
            QCOMPARE(set.bar(i)->orientation(), Qt::Vertical);
        }
        // A position beyond the maximum is clamped: 40000 reads back as 32767.
        set.setPosition(2, 40000);
        QCOMPARE(set.position(2), 32767);
    }

    // A handler may refuse the step by putting the bar back from inside the notification.
    void spinnerHandlerCanPutTheBarBack()
    {
        QWidget parent;
        SpinnerSet set(1, &parent);
        int calls = 0;
        // The handler runs once for setPosition(1, 5) and once for the step to 6; putting the bar
        // back to 5 must not call it again, so calls ends at 2, not 3.
        set.setHandler([&](int index) {
            ++calls;
            if (set.position(index) > 5)
                set.restorePosition(index, 5);
        });
        set.setPosition(1, 5);
        // triggerAction is the bar's own single step, so this acts like a click on the lower
        // arrow.
        set.bar(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(set.position(1), 5);
        QCOMPARE(calls, 2);
    }

    // Heights from a spinner's 33 pixels down to 8; at each one, both arrows must respond to
    // clicks and be painted.
    void arrowsWorkAtAnyHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("spinner 17x33") << QSize(17, 33);
        QTest::newRow("list bar 17x16") << QSize(17, 16);
        QTest::newRow("tiny 10x8") << QSize(10, 8);
    }
    void arrowsWorkAtAnyHeight()
    {
        QFETCH(QSize, size);
        QWidget parent;
        SpinnerSet set(1, &parent);
        int calls = 0;
        set.setHandler([&](int) { ++calls; });
        QScrollBar *bar = set.bar(1);
        bar->setGeometry(QRect(QPoint(0, 0), size));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        // Clicks land one pixel inside the top edge and two inside the bottom edge, so even an
        // 8-pixel bar gets them in its upper and lower halves.
        const QPoint upper(size.width() / 2, 1);
        const QPoint lower(size.width() / 2, size.height() - 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, upper); // at 0: nowhere to go
        QCOMPARE(bar->value(), 0);
        QCOMPARE(calls, 0);
        // Two clicks on the lower arrow take 0 to 2 and one on the upper arrow brings it back to
        // 1: three changes and three calls, while the first click at 0 changed nothing and called
        // nothing.
        QTest::mouseClick(bar, Qt::LeftButton, {}, lower);
        QTest::mouseClick(bar, Qt::LeftButton, {}, lower);
        QCOMPARE(bar->value(), 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, upper);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(calls, 3);
        // The right button must not step the bar, so the value stays at 1.
        QTest::mouseClick(bar, Qt::RightButton, {}, lower);
        QCOMPARE(bar->value(), 1);

        // Both arrows are painted: the two halves differ from a blank bar.
        const QImage image = bar->grab().toImage();
        // Takes the colour at the left edge of the band's first row as the background and looks
        // for any other colour in rows top to bottom - 1; a half with no arrow would be one flat
        // colour.
        const auto hasInk = [&image](int top, int bottom) {
            const QRgb background = image.pixel(0, top);
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != background)
                        return true;
            return false;
        };
        QVERIFY(hasInk(0, image.height() / 2));
        // The halves split at height / 2, so an 8-pixel bar is checked as rows 0 to 3 and 4 to 7.
        QVERIFY(hasInk(image.height() / 2, image.height()));
    }

    // ---- the one-line list ---------------------------------------------------------------

    void oneLineListFilledWhileHidden()
    {
        QWidget parent;
        OneLineList list(&parent);
        list.setFont(monoFont(9.75, true));
        // 7455 x 300 twips make a 497 x 20 pixel list, one line high for this font.
        list.setGeometry(twipsRect(240, 1200, 7455, 300));
        QSignalSpy spy(&list, &OneLineList::firstVisibleChanged);
        // With no model the list reports row -1 and an empty text.
        QCOMPARE(list.firstVisibleRow(), -1);
        QCOMPARE(list.firstVisibleText(), QString());

        QStringListModel lines;
        list.setModel(&lines);
        lines.setStringList(names());
        // Choosing the first row before the list has ever been shown must be kept and signalled,
        // so the spy records row 2.
        list.setFirstVisibleRow(2); // before the list was ever shown
        QCOMPARE(list.firstVisibleRow(), 2);
        QCOMPARE(spy.last().at(0).toInt(), 2);

        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(list.firstVisibleRow(), 2);
        QCOMPARE(list.firstVisibleText(), QStringLiteral("LILLE"));
        // The scroll range runs from 0 to 5, one step for each line, so even the last line can be
        // the one on top.
        QCOMPARE(list.verticalScrollBar()->maximum(), names().size() - 1);
        QVERIFY(list.verticalScrollBar()->isVisible());

        // Exactly one line shows: the viewport's bottom still belongs to the first line.
        const QRect viewport = list.viewport()->rect();
        // Points one pixel inside the top and bottom edges both fall on row 2, so no second line
        // shows, not even in part.
        QCOMPARE(list.indexAt(viewport.topLeft() + QPoint(2, 1)).row(), 2);
        QCOMPARE(list.indexAt(viewport.bottomLeft() + QPoint(2, -1)).row(), 2);

        // The range follows added lines.
        lines.insertRows(lines.rowCount(), 1);
        lines.setData(lines.index(lines.rowCount() - 1), QStringLiteral("PARIS"));
        // Row 6 is the added PARIS; asking for row 100 is clamped to that last row.
        list.setFirstVisibleRow(names().size());
        QCOMPARE(list.firstVisibleText(), QStringLiteral("PARIS"));
        list.setFirstVisibleRow(100);
        QCOMPARE(list.firstVisibleText(), QStringLiteral("PARIS"));
    }

    // From row 0, l finds LILLE at 2, a second l finds LENS at 3, a third finds lyon at 4 whatever
    // its case, and a fourth wraps round to LILLE again.
    void oneLineListNavigation_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys"); // letters, or "down", "up", "arrow+", "arrow-"
        QTest::addColumn<int>("expected");
        QTest::newRow("letter moves to the next line with it") << 0 << "l" << 2;
        QTest::newRow("same letter again goes on") << 0 << "ll" << 3;
        QTest::newRow("letter case ignored") << 0 << "lll" << 4;
        QTest::newRow("goes round to the top") << 0 << "llll" << 2;
        // No other name starts with B, so from BORDEAUX at row 1 the search wraps round to the
        // same line; from NANTES, a wraps round to ARRAS at row 0.
        QTest::newRow("letter of the line itself moves on") << 1 << "b" << 1;
        QTest::newRow("letter found above") << 5 << "a" << 0;
        QTest::newRow("letter without a line stays") << 3 << "z" << 3;
        QTest::newRow("key down") << 0 << "down" << 1;
        QTest::newRow("key up") << 3 << "up" << 2;
        QTest::newRow("lower arrow") << 0 << "arrow+" << 1;
        QTest::newRow("upper arrow") << 3 << "arrow-" << 2;
        // At row 0 the upper arrow has nowhere to go, so the row stays and no signal is expected.
        QTest::newRow("upper arrow at the top") << 0 << "arrow-" << 0;
    }
    void oneLineListNavigation()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(int, expected);
        QWidget parent;
        OneLineList list(&parent);
        list.setFont(monoFont(9.75, true));
        list.setGeometry(twipsRect(240, 1200, 7455, 300));
        QStringListModel lines(names());
        list.setModel(&lines);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Both the first visible row and the current row are set, so keys and arrows start from
        // the same line.
        list.setFirstVisibleRow(start);
        list.setCurrentRow(start);
        list.setFocus();
        // The spy is made after set-up, so it counts only the signals caused by the action under
        // test.
        QSignalSpy spy(&list, &OneLineList::firstVisibleChanged);

        QScrollBar *bar = list.verticalScrollBar();
        if (keys == QStringLiteral("down"))
            QTest::keyClick(&list, Qt::Key_Down);
        else if (keys == QStringLiteral("up"))
            QTest::keyClick(&list, Qt::Key_Up);
        else if (keys == QStringLiteral("arrow+"))
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
        else if (keys == QStringLiteral("arrow-"))
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 1));
        else
            QTest::keyClicks(&list, keys);

        QCOMPARE(list.firstVisibleRow(), expected);
        // When the row does not move, no change signal may be sent at all.
        if (expected == start)
            QCOMPARE(spy.size(), 0);
        else
            QCOMPARE(spy.last().at(0).toInt(), expected);
    }

    // ---- labels that fit their text -----------------------------------------------------------

    void autoSizeLabelKeepsItsAnchor_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("edge");
        QTest::newRow("left") << int(Qt::AlignLeft) << "left";
        QTest::newRow("right") << int(Qt::AlignRight) << "right";
        QTest::newRow("centre") << int(Qt::AlignHCenter) << "centre";
    }
    void autoSizeLabelKeepsItsAnchor()
    {
        QFETCH(int, alignment);
        QFETCH(QString, edge);
        QWidget parent;
        parent.resize(800, 200);
        AutoSizeLabel label(&parent);
        label.setAlignment(Qt::Alignment(alignment));
        // At 15 twips to a pixel the design box is 7 x 20 pixels, its left at 246 and its top at
        // 16.
        const QRect design = twipsRect(3690, 240, 105, 300);
        label.place(design);
        // Anchors are doubled so a centre, left + width / 2, stays a whole number: for left 246
        // and width 7 the centre anchor is 499.
        const auto anchor = [&edge](const QRect &r) {
            if (edge == QStringLiteral("left"))
                return 2 * r.left();
            if (edge == QStringLiteral("right"))
                return 2 * (r.left() + r.width());
            return 2 * r.left() + r.width();
        };
        int lastWidth = 0;
        // The texts go short, long, then short again, so the label must both grow and shrink, and
        // each width must differ from the one before.
        for (const QString &text :
             {QStringLiteral("i"), QStringLiteral("Distance de : ARRAS =  165349"), QStringLiteral("ab")}) {
            label.setText(text);
            const QRect g = label.geometry();
            // A difference of 1 on a doubled anchor is half a pixel, which an odd width can cause
            // when the label is centred.
            QVERIFY(qAbs(anchor(g) - anchor(design)) <= 1);
            QVERIFY(g.width() >= QFontMetrics(label.font()).horizontalAdvance(text));
            QVERIFY(g.width() != lastWidth);
            lastWidth = g.width();
        }
    }

    // ---- the label factory ---------------------------------------------------------------

    void labelFactoryPlainText_data()
    {
        // Texts that a rich-text label would read as markup, as an entity or as a line break; each
        // must come back exactly as given.
        QTest::addColumn<QString>("text");
        QTest::newRow("bold tag") << QStringLiteral("<b>x");
        QTest::newRow("whole HTML") << QStringLiteral("<html><i>ARRAS</i></html>");
        QTest::newRow("ampersand and entity") << QStringLiteral("A &amp; B < C");
        QTest::newRow("two lines") << QStringLiteral("ligne 1\nligne 2");
    }
    void labelFactoryPlainText()
    {
        QFETCH(QString, text);
        QWidget parent;
        // A fixed label and a fitted one are made by the same factory; the template argument picks
        // the class.
        QLabel *fixed = makeLabel(&parent, "Label1", text, QRect(10, 20, 300, 40));
        auto *fitted = makeLabel<AutoSizeLabel>(&parent, "Label2", text, QRect(10, 80, 30, 20));
        for (QLabel *label : {fixed, static_cast<QLabel *>(fitted)}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->parentWidget(), &parent);
        }
        // The name given to the factory becomes the object name, so findChild finds each label by
        // it.
        QCOMPARE(parent.findChild<QLabel *>(QStringLiteral("Label1")), fixed);
        QCOMPARE(parent.findChild<QLabel *>(QStringLiteral("Label2")), fitted);
    }

    // Where each kind of label ends up, and the look it is given.
    void labelFactoryPlaces_data()
    {
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("expectedAlignment");
        QTest::addColumn<QString>("edge"); // the edge that stays at the design place
        QTest::newRow("fixed, left") << false << int(Qt::AlignLeft) << int(Qt::AlignLeft | Qt::AlignTop)
                                     << "whole";
        QTest::newRow("fixed, centred middle") << false << int(Qt::AlignHCenter | Qt::AlignVCenter)
                                               << int(Qt::AlignHCenter | Qt::AlignVCenter) << "whole";
        QTest::newRow("fitted, left")
            << true << int(Qt::AlignLeft) << int(Qt::AlignLeft | Qt::AlignTop) << "left";
        QTest::newRow("fitted, right")
            << true << int(Qt::AlignRight) << int(Qt::AlignRight | Qt::AlignTop) << "right";
        QTest::newRow("fitted, centred")
            << true << int(Qt::AlignHCenter) << int(Qt::AlignHCenter | Qt::AlignTop) << "centre";
    }
    void labelFactoryPlaces()
    {
        QFETCH(bool, fitted);
        QFETCH(int, alignment);
        QFETCH(int, expectedAlignment);
        QFETCH(QString, edge);
        QWidget parent;
        parent.resize(800, 200);
        // The design box starts at x 100 and is 400 wide, so its right pixel is 499 and its centre
        // is 300.
        const QRect design(100, 30, 400, 25); // wider than the text
        const QString text = QStringLiteral("Longitude OUEST");
        const LabelLook look{
            .font = sansFont(12, true), .alignment = Qt::Alignment(alignment), .colour = QColor(0, 0, 255)};
        QLabel *label = fitted ? makeLabel<AutoSizeLabel>(&parent, "Label3", text, design, look)
                               : makeLabel(&parent, "Label3", text, design, look);
        QCOMPARE(int(label->alignment()), expectedAlignment);
        // 12 points is 16 pixels at 96 pixels an inch (12 x 96 / 72), and the label must keep that
        // pixel size.
        QCOMPARE(label->font().pixelSize(), 16);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!label->wordWrap());
        // Every kind of label keeps the design top of 30; only the fitted ones change their width.
        const QRect g = label->geometry();
        QCOMPARE(g.top(), 30);
        if (edge == QStringLiteral("whole")) {
            QCOMPARE(g, design);
            return;
        }
        // Fitted: as wide as the text, the anchor kept: left 100, right 499, centre 300.
        const int textWidth = QFontMetrics(label->font()).horizontalAdvance(text);
        QVERIFY(g.width() >= textWidth);
        // A fitted label must shrink from the 400-pixel design width to the width of its text.
        QVERIFY(g.width() < 400);
        if (edge == QStringLiteral("left"))
            QCOMPARE(g.left(), 100);
        else if (edge == QStringLiteral("right"))
            QCOMPARE(g.right(), 499);
        else
            QVERIFY(qAbs(g.left() + g.width() / 2 - 300) <= 1);
    }

    void labelFactoryLeavesAnUnplacedLabelAlone()
    {
        QWidget parent;
        // An empty rectangle and a look that sets only word wrap: the label must keep the font,
        // palette and position that a new child gets, and take only the word wrap.
        QLabel *label = makeLabel(&parent, "panel1", QString(), QRect(), {.wordWrap = true});
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font(), parent.font()); // no font given: the parent's
        QCOMPARE(label->palette().color(QPalette::WindowText), parent.palette().color(QPalette::WindowText));
        QCOMPARE(label->pos(), QPoint(0, 0));
    }

    void textColour()
    {
        QWidget parent;
        QLabel label(QStringLiteral("SUITE"), &parent);
        setWindowTextColour(&label, QColor(255, 0, 0));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The colour is set on the label alone; the parent's palette must not change.
        QCOMPARE(parent.palette().color(QPalette::WindowText) == QColor(255, 0, 0), false);
    }

    // ---- the screen -------------------------------------------------------------------------

    void screenGeometries()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen); // the offscreen platform has one
        QCOMPARE(screenGeometry(), screen->geometry());
        QCOMPARE(availableScreenGeometry(), screen->availableGeometry());
        const QSize size = screen->geometry().size();
        // Screen size in twips is the size in pixels times 15, the same ratio that twips() uses.
        QCOMPARE(screenSizeTwips(), QSize(size.width() * 15, size.height() * 15));
    }

    // ---- Qt's French texts --------------------------------------------------------------------

    void qtTextsInFrench_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("print dialog") << "QPrintDialog"
                                      << "Print" << QStringLiteral("Imprimer");
        QTest::newRow("cancel button") << "QPlatformTheme"
                                       << "Cancel" << QStringLiteral("Annuler");
    }
    void qtTextsInFrench()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QVERIFY(installQtFrenchTranslation());
        QVERIFY(installQtFrenchTranslation()); // already there
        // The second call must not add another translator: the application holds exactly one.
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), 1);
        // The context and the English text must match entries of Qt's own catalogue for the lookup
        // to find the French text.
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()),
                 french);
    }

    // ---- the key codes of the text boxes ----------------------------------------------------

    void keyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        // Return and the keypad Enter both reach the handler as 13, Esc as 27, and a letter as its
        // character code.
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << 13;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << 27;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << int('a');
    }
    void keyCodes()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QCOMPARE(kKeyEnter, 13);
        QCOMPARE(kKeyEscape, 27);
        KeyPressLineEdit box;
        int seen = -1;
        // The handler gets the code by reference; setting it to 0 must swallow the key, so the box
        // stays empty.
        box.onKeyPress = [&seen](int &k) {
            seen = k;
            k = 0;
        };
        // The event is sent directly, without QTest, so the key and its typed text are exactly
        // those of the row.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&box, &press);
        QCOMPARE(seen, code);
        QCOMPARE(box.text(), QString()); // swallowed
    }

    // ---- fonts, locale, messages ------------------------------------------------------------

    void monoFontLinesUpColumns()
    {
        // 9.75 points is 13 pixels at 96 pixels an inch (9.75 x 96 / 72).
        const QFont font = monoFont(9.75, true);
        const QFontInfo info(font);
        QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
        QCOMPARE(info.family(), QStringLiteral("Liberation Mono"));
        const QFontMetrics m(font);
        // Equal widths for narrow and wide letters, and for spaces against digits and a colon,
        // mean that padded columns line up.
        QCOMPARE(m.horizontalAdvance(QStringLiteral("iiiii")), m.horizontalAdvance(QStringLiteral("MMMMM")));
        QCOMPARE(m.horizontalAdvance(QString(5, u' ')), m.horizontalAdvance(QStringLiteral("48:50")));
        QCOMPARE(font.pixelSize(), 13);
    }

    void sansFontIsASansSerifStandIn()
    {
        // 8.25 points gives 11 pixels and 12 points gives 16, by the same ratio of 96 to 72.
        const QFontInfo info(sansFont(8.25));
        QVERIFY(!info.fixedPitch());
        QCOMPARE(sansFont(8.25).pixelSize(), 11);
        QCOMPARE(sansFont(12, true).pixelSize(), 16);
        QVERIFY(sansFont(12, true).bold());
    }

    void frenchNumbers()
    {
        // The application locale uses a comma for decimals; the second check also expects no group
        // separator in 1234,5.
        QCOMPARE(appLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(appLocale().toString(1234.5, 'f', 1), QStringLiteral("1234,5"));
    }

    void clockSeam()
    {
        const QDateTime when(QDate(2004, 2, 29), QTime(23, 59, 30));
        // Once a moment is fixed, now() and today() return it; after clearing, now() must be back
        // within five seconds of the real clock.
        setFixedNow(when);
        QCOMPARE(now(), when);
        QCOMPARE(today(), QDate(2004, 2, 29));
        clearFixedNow();
        QVERIFY(qAbs(now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // The real box shows the text as typed: a name such as "<b>x" is not bold.
    void messagesArePlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("refused name") << QStringLiteral("<b>x");
        QTest::newRow("whole HTML") << QStringLiteral("<html><body><h1>ARRAS</h1></body></html>");
        QTest::newRow("line feeds and a tag") << QStringLiteral("Le lieu <i>LENS</i>\nexiste d\u00e9j\u00e0");
    }
    void messagesArePlainText()
    {
        QFETCH(QString, text);
        // An empty sink makes showMessage open a real modal box, which the timer below has to
        // close.
        setMessageSink({});
        int format = -1;
        QString shown;
        QString title;
        // The zero-delay timer runs inside the box's own event loop once the box is the active
        // modal widget; it records the box's title, text and format, then accepts the box so that
        // showMessage returns.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            // qt_msgbox_label is the object name QMessageBox gives the label that holds its text.
            if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                format = int(label->textFormat());
                shown = label->text();
            }
            box->accept();
        });
        showMessage(nullptr, text);
        QCOMPARE(title, QStringLiteral("Pelvaro"));
        QCOMPARE(shown, text);
        QCOMPARE(format, int(Qt::PlainText));
    }

    void messagesGoToTheSink()
    {
        QStringList seen;
        // With a sink set, the text reaches it unchanged, line feed included; the sink is cleared
        // afterwards so later tests get real boxes.
        setMessageSink([&seen](const QString &text) { seen << text; });
        showMessage(nullptr, QStringLiteral("ligne 1\nligne 2"));
        setMessageSink({});
        QCOMPARE(seen, QStringList{QStringLiteral("ligne 1\nligne 2")});
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The Fusion style is set before any widget is made, so every widget in these tests uses it
    // whatever the platform's default style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    ToolkitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toolkit.moc"
