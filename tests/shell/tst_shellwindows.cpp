// The splash window, the background window and the About box on their own.
#include "fakes.h"

#include "frmabout.h"
#include "frmsplash.h"
#include "picturebox.h"
#include "plein.h"
#include "shell.h"
#include "toolkit.h"
#include "version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStyle>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// Each test slot builds its own splash, background or About window, or calls a free function of
// the shell, and checks its texts, layout or behaviour; messages the code would show go into
// m_messages instead of on screen.
class TestShellWindows : public QObject {
    Q_OBJECT

private slots:
    // Never the developer's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test function: empties m_messages and routes toolkit messages into it, so
    // a test can check exactly what the user would have been told.
    void init();
    // Runs after every test function: drops the sink and any fixed clock, then deletes windows
    // that were closed, so nothing from one test reaches the next.
    void cleanup();

    // Compares the built-in version data with fixed expected values; the splash and About rows
    // below expect the same numbers.
    void versionInformation();

    void splashTexts_data();
    void splashTexts();
    void splashPlace_data();
    void splashPlace();
    void splashContinues_data();
    void splashContinues();

    void clockText_data();
    void clockText();
    void pleinLayout();
    void pleinClock();

    void aboutTexts_data();
    void aboutTexts();
    void aboutCloses_data();
    void aboutCloses();
    void aboutSysInfoKeepsBoxOpen();

    void applicationSettings();

private:
    // Text of each toolkit message, in the order it came; emptied by init and filled by the sink
    // it sets.
    QStringList m_messages;
};

// Windows that delete themselves on close are only gone once their deferred delete is delivered;
// without this call a QPointer to a closed window would still be set when the test checks it.
static void flushDeletes()
{
    // A null receiver delivers the DeferredDelete events of every object, not just one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks for a QLabel of that name first, then a QPushButton; when neither exists it returns "<name
// missing>", so a QCOMPARE failure shows which control was absent instead of crashing on a null
// pointer.
static QString labelText(QWidget *window, const QString &name)
{
    auto *label = window->findChild<QLabel *>(name);
    if (label)
        return label->text();
    auto *button = window->findChild<QPushButton *>(name);
    return button ? button->text() : QStringLiteral("<%1 missing>").arg(name);
}

void TestShellWindows::init()
{
    m_messages.clear();
    // The lambda captures this, so cleanup must clear the sink before the test object goes away.
    toolkit::setMessageSink([this](const QString &text) { m_messages.append(text); });
}

void TestShellWindows::cleanup()
{
    // An empty function stops the capture; later messages are no longer appended.
    toolkit::setMessageSink({});
    toolkit::clearFixedNow();
    flushDeletes();
}

void TestShellWindows::versionInformation()
{
    // Built into the executable and read back at run time.
    const VersionInfo &info = versionInfo();
    QCOMPARE(info.title, QStringLiteral("Pelvaro"));
    QCOMPARE(info.companyName, QStringLiteral("Pelvaro"));
    QCOMPARE(info.major, 2004);
    QCOMPARE(info.minor, 0);
    QCOMPARE(info.revision, 0);
    QVERIFY(info.fileDescription.contains(QStringLiteral("distances")));
    QVERIFY(info.fileDescription.contains(QStringLiteral("temps morts")));
    QVERIFY(info.fileDescription.contains(QStringLiteral("r\u00e8glement des concours r\u00e9vis\u00e9")));
}

void TestShellWindows::splashTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");

    // 2004.0.0 are the major, minor and revision numbers checked in versionInformation.
    QTest::newRow("version") << "lblVersion"
                             << "Version GPS 2004.0.0";
    QTest::newRow("product name") << "lblProductName"
                                  << "Pelvaro";
    QTest::newRow("company product") << "lblCompanyProduct"
                                     << "Logiciel de gestion des";
    QTest::newRow("platform") << "lblPlatform"
                              << "Plate-forme";
    QTest::newRow("company") << "lblCompany"
                             << "Pelvaro";
    // The control named Label1 shows "SUITE"; splashContinues expects a click on it to request
    // continuing.
    QTest::newRow("continue") << "Label1"
                              << "SUITE";
    // The comparison is exact, so the two spaces before "Son" must stay; the About disclaimer has
    // only one.
    QTest::newRow("warning: two blanks before the user")
        << "lblWarning"
        << QStringLiteral("Avertissement : l'utilisation de ce logiciel est sous la "
                          "responsabilit\u00e9 de  Son utilisateur");
}

void TestShellWindows::splashTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    // A fresh splash for each row, shown so its layout and auto-size have run before sizes are
    // read.
    FrmSplash splash;
    splash.show();
    QCOMPARE(labelText(&splash, control), text);
    // Auto-size labels show their whole text.
    auto *label = splash.findChild<QLabel *>(control);
    // Only the text up to the first newline must fit in the label's width; a word-wrapping label
    // passes whatever its width.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0))
            || label->wordWrap());
}

// Each coordinate is (screen - window) / 2 when the screen is larger in that direction, otherwise
// the start coordinate is kept. For 1280 x 1024: (1280 - 500) / 2 = 390 and (1024 - 300) / 2 =
// 362.
void TestShellWindows::splashPlace_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("expected");

    // The window is 500 x 300, its start place 74, 94.
    QTest::newRow("larger screen: centred") << QSize(1280, 1024) << QPoint(390, 362);
    // (1025 - 500) / 2 = 262.5 and (769 - 300) / 2 = 234.5; integer division drops both halves.
    QTest::newRow("odd difference rounds down") << QSize(1025, 769) << QPoint(262, 234);
    // A width of 500 equals the window's, which counts as no room, so x stays 74; y is (1000 -
    // 300) / 2 = 350.
    QTest::newRow("narrow screen keeps the left") << QSize(500, 1000) << QPoint(74, 350);
    // Height 300 equals the window's, so y stays 94; x is (1000 - 500) / 2 = 250.
    QTest::newRow("short screen keeps the top") << QSize(1000, 300) << QPoint(250, 94);
    QTest::newRow("small screen keeps both") << QSize(400, 200) << QPoint(74, 94);
}

void TestShellWindows::splashPlace()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, expected);
    // The :: picks the free function splashPlace rather than this slot of the same name.
    QCOMPARE(::splashPlace(screen, QSize(500, 300), QPoint(74, 94)), expected);
}

// Only the small picture and the SUITE label request continuing; the logo, texts and frame
// background do not.
void TestShellWindows::splashContinues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("continues");

    QTest::newRow("small picture") << "Image1" << true;
    QTest::newRow("SUITE") << "Label1" << true;
    QTest::newRow("logo") << "imgLogo" << false;
    QTest::newRow("version") << "lblVersion" << false;
    QTest::newRow("warning") << "lblWarning" << false;
    QTest::newRow("product name") << "lblProductName" << false;
    QTest::newRow("frame") << "Frame1" << false;
}

void TestShellWindows::splashContinues()
{
    QFETCH(QString, control);
    QFETCH(bool, continues);
    FrmSplash splash;
    splash.show();
    // Counts continueRequested emissions from here on; none can come from show().
    QSignalSpy spy(&splash, &FrmSplash::continueRequested);
    auto *widget = splash.findChild<QWidget *>(control);
    QVERIFY(widget);
    // The frame is clicked in a corner where no control stands.
    const QPoint where = control == QLatin1String("Frame1") ? QPoint(5, 5) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, where);
    QCOMPARE(spy.count(), continues ? 1 : 0);
    // Another button than the left one does not continue.
    QTest::mouseClick(widget, Qt::RightButton, {}, where);
    QCOMPARE(spy.count(), continues ? 1 : 0);
}

// Expected form: French weekday, two-digit day, French month name, year, then "il est" and 24-hour
// hh:mm:ss. Rows cover a leading zero (8 gives "08"), midnight as 00:00:00, 29 February and
// accented month names.
void TestShellWindows::clockText_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");

    QTest::newRow("morning") << QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7))
                             << QStringLiteral("jeudi 17 d\u00e9cembre 2026 il est 09:05:07");
    QTest::newRow("two-digit day") << QDateTime(QDate(2003, 11, 8), QTime(23, 59, 59))
                                   << QStringLiteral("samedi 08 novembre 2003 il est 23:59:59");
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0))
                              << QStringLiteral("vendredi 01 janvier 2027 il est 00:00:00");
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 0, 1))
                              << QStringLiteral("jeudi 29 f\u00e9vrier 2024 il est 12:00:01");
    QTest::newRow("August") << QDateTime(QDate(2027, 8, 15), QTime(18, 30, 0))
                            << QStringLiteral("dimanche 15 ao\u00fbt 2027 il est 18:30:00");
}

void TestShellWindows::clockText()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    // Whatever the default locale of the process.
    const QLocale saved;
    // With an English default, only clockText choosing French itself gives the expected words.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(::clockText(when), text);
    QLocale::setDefault(saved);
}

// The background window covers the primary screen: the picture fills it, the text label is centred
// and the status bar spans the bottom.
void TestShellWindows::pleinLayout()
{
    Plein plein;
    plein.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(plein.geometry(), screen);

    auto *picture = plein.findChild<PictureBox *>(QStringLiteral("Image2"));
    // Child geometry is in the window's own coordinates, so the picture starts at 0, 0.
    QCOMPARE(picture->geometry(), QRect(QPoint(0, 0), screen.size()));
    QVERIFY(!picture->pixmap().isNull());

    auto *label = plein.findChild<QLabel *>(QStringLiteral("Label2"));
    QCOMPARE(label->text(),
             QStringLiteral("Vous trouverez les derni\u00e8res informations sur notre "
                            "site Internet : https://pelvaro.example"));
    // At least the design box, and the whole text shown in it.
    QVERIFY(label->width() >= toolkit::twips(3975));
    QVERIFY(label->height() >= toolkit::twips(1935));
    // The height must hold the wrapped text at the label's actual width, so no line is cut off.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // Strictly wider than the web address, which cannot be broken, so it shows on one line.
    QVERIFY(label->width()
            > label->fontMetrics().horizontalAdvance(QStringLiteral("https://pelvaro.example")));
    // Integer division, as in splashPlace: with an odd difference the extra pixel goes right or
    // below.
    QCOMPARE(label->x(), (screen.width() - label->width()) / 2);
    QCOMPARE(label->y(), (screen.height() - label->height()) / 2);
    QVERIFY(label->isVisible());

    auto *bar = plein.findChild<QStatusBar *>(QStringLiteral("sbStatusBar"));
    // QRect::bottom() is y + height - 1, so the last pixel row of the screen is height - 1.
    QCOMPARE(bar->geometry().bottom(), screen.height() - 1);
    QCOMPARE(bar->width(), screen.width());
    QVERIFY(bar->isVisible());
}

// A fixed current time makes the clock text known in advance; cleanup clears it.
void TestShellWindows::pleinClock()
{
    toolkit::setFixedNow(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)));
    // On the heap because closing is expected to delete the window, which the guard below checks.
    auto *plein = new Plein;
    plein->show();
    // Empty until the first tick, which comes one second after the load.
    QCOMPARE(plein->clockPanelText(), QString());
    // A QPointer shows later whether the timer was deleted along with the window.
    QPointer<QTimer> timer = plein->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    // Calling the tick slot directly avoids waiting a real second and gives an exact text.
    plein->updateClock();
    QCOMPARE(plein->clockPanelText(), QStringLiteral("jeudi 17 d\u00e9cembre 2026 il est 09:05:07"));
    // Moving the fixed time past midnight checks that the weekday and date are taken afresh on
    // each tick.
    toolkit::setFixedNow(QDateTime(QDate(2026, 12, 18), QTime(0, 0, 0)));
    plein->updateClock();
    QCOMPARE(plein->clockPanelText(), QStringLiteral("vendredi 18 d\u00e9cembre 2026 il est 00:00:00"));

    // The clock stops with the window.
    QPointer<Plein> guard = plein;
    // close leads to a deferred delete of the window and its child timer; flushDeletes delivers it
    // before both pointers are checked.
    plein->close();
    flushDeletes();
    QVERIFY(!guard);
    QVERIFY(!timer);
}

// Rows pair each About control with its exact text.
void TestShellWindows::aboutTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");

    QTest::newRow("title label") << "lblTitle"
                                 << "PELVARO";
    QTest::newRow("version") << "lblVersion"
                             << "Version 2004.0.0";
    // Taken from versionInfo, so this row follows the built-in description.
    QTest::newRow("description") << "lblDescription" << versionInfo().fileDescription;
    QTest::newRow("disclaimer: one blank before the user")
        << "lblDisclaimer"
        << QStringLiteral("Avertissement : ce logiciel ne peut \u00eatre utilis\u00e9 que sous la "
                          "responsabilit\u00e9 de Son utilisateur");
    // labelText finds no QLabel named cmdOK and falls back to the button's text.
    QTest::newRow("OK") << "cmdOK"
                        << "OK";
    // The '&' marks the keyboard mnemonic and is part of the raw button text compared here.
    QTest::newRow("system information") << "cmdSysInfo" << QStringLiteral("&Infos syst\u00e8me...");
}

void TestShellWindows::aboutTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    FrmAbout about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("\u00c0 propos de PELVARO"));
    QCOMPARE(labelText(&about, control), text);
    // A non-modal box does not block input to the other windows.
    QVERIFY(!about.isModal());
    QVERIFY(!about.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
}

// A key of 0 means a mouse click on OK instead of a key press.
void TestShellWindows::aboutCloses_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<bool>("closes");

    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("click on OK") << 0 << true;
    QTest::newRow("another key") << int(Qt::Key_A) << false;
}

void TestShellWindows::aboutCloses()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    // A closing box deletes itself, so a QPointer turning null is how closing is seen.
    QPointer<FrmAbout> about = new FrmAbout;
    about->show();
    // Key presses go to the active window; without the wait the key could miss the box.
    QVERIFY(QTest::qWaitForWindowActive(about));
    // Qt::Key(key) turns the stored int back into the key sent.
    if (key)
        QTest::keyClick(about, Qt::Key(key));
    else
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    flushDeletes();
    // True only for rows whose action closed the box, now that deferred deletes were flushed.
    QCOMPARE(about.isNull(), closes);
    // Closing the box must not raise any message.
    QVERIFY(m_messages.isEmpty());
    // Deletes the box left open by a row that does not close it; after a close the pointer is null
    // and delete does nothing.
    delete about.data();
}

// The fakes given to the constructor stand for the registry and program launcher. First click:
// nothing found, so a message and the box stays open; second click: a program is started, with no
// message.
void TestShellWindows::aboutSysInfoKeepsBoxOpen()
{
    FakeRegistry reg;
    FakeLauncher launcher;
    QPointer<FrmAbout> about = new FrmAbout(nullptr, &reg, &launcher);
    about->show();
    auto *button = about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{"Les informations syst\u00e8me ne sont pas disponibles actuellement"});
    // The button looked at the registry key first, before giving up.
    QVERIFY(reg.openedPaths.contains(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO")));

    // With a tool installed it is started and the box stays open as well.
    m_messages.clear();
    // The fake launcher answers a search for this program name with the path given here.
    launcher.installed.insert(QStringLiteral("hardinfo"), QStringLiteral("/usr/bin/hardinfo"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(launcher.started, QStringList{"/usr/bin/hardinfo"});
    QVERIFY(m_messages.isEmpty());
    flushDeletes();
    // After flushing deferred deletes the box still exists: the button did not close it.
    QVERIFY(about);
    QVERIFY(about->isVisible());
    delete about.data();
}

// Declared last, so it runs after the other slots and its process-wide changes (locale, style,
// icon, translations) do not reach them.
void TestShellWindows::applicationSettings()
{
    setUpApplication(*qApp);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pelvaro"));
    QCOMPARE(QLocale().language(), QLocale::French);
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    QVERIFY(!QApplication::windowIcon().isNull());
    // The application icon must offer exactly three sizes.
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), 3);
    // Qt's own buttons speak French.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    // The '&' mnemonic marker is removed so only the word is compared.
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Non"));
}

// QTEST_MAIN builds a QApplication here, which the widget tests need.
QTEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
