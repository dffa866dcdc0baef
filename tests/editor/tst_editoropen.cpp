// The editor takes the keyboard when it opens. Run on an X display without a
// window manager (Xvfb), where a window that is shown gets no keyboard by
// itself; without Xvfb, on the "minimal" platform.

#include "basedist.h"
#include "records.h"
#include "tempdistgen.h"
#include "toolkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>

class TestEditorOpen : public QObject {
    Q_OBJECT

private slots:
    void takesTheKeyboard();
};

void TestEditorOpen::takesTheKeyboard()
{
    QStringList messages;
    toolkit::setMessageSink([&messages](const QString &text) { messages.append(text); });

    fixtures::TempDistgen distgen;
    QVERIFY(distgen.write(fixtures::standardFile()));

    // The window that had the keyboard before (the main window, the
    // background window).
    QWidget before;
    before.resize(200, 100);
    before.show();
    before.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&before));

    QPrinter printer;
    Basedist editor(distgen.path(), &printer);
    QString error;
    QVERIFY2(editor.load(&error), qPrintable(error));
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(QApplication::activeWindow(), &editor);

    // Typed keys go to the name box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Arras"));
    QCOMPARE(editor.findChild<QLineEdit *>(QStringLiteral("Text6"))->text(), QStringLiteral("Arras"));
    QCOMPARE(messages, QStringList());
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // never the developer's own settings
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    TestEditorOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editoropen.moc"
