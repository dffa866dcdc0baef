// Not a test: shows the club's window on a small race imported from a race
// file, to look at it as a user would. With a folder as argument, saves the
// window as club-window.png and the result sheet (every ranked pigeon) as
// club-sheet.pdf there and quits. With a second argument, a reading after
// the clock's opening is typed for FR-2 and the entries are shown with its
// refusal, saved as club-refusal.png. The season's worked example is then
// ranked in the "Saison" tab, saved as club-season.png, and the members'
// page is saved as club-members.png.
#include "clubracefile.h"
#include "seasonraces.h"
#include "clubwindow.h"
#include "releasepoint.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir dir;
    const QString distgen = dir.filePath(QStringLiteral("distgen"));
    writePointFile(distgen,
                   {ReleasePoint::fromValues(QStringLiteral("ARRAS"), 501724, 24638, 0),
                    ReleasePoint::fromValues(QStringLiteral("ORLEANS"), 475410, 15430, 0)},
                   FileStamp{});
    const QString race = dir.filePath(QStringLiteral("orleans.csv"));
    QFile file(race);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(fixtures::kClubRaceFile) != fixtures::kClubRaceFile.size())
        return 1;
    file.close();

    ClubWindow window(distgen, nullptr);
    window.importRaceFile(race);
    window.findChild<QComboBox *>(QStringLiteral("sheetChoice"))->setCurrentIndex(1);
    window.findChild<QTabWidget *>(QStringLiteral("raceTabs"))->setCurrentIndex(2);
    window.show();
    if (argc > 1) {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        window.grab().save(folder + QStringLiteral("/club-window.png"));
        window.savePdf(folder + QStringLiteral("/club-sheet.pdf"));
    }
    if (argc > 2 || argc == 1) {
        window.findChild<QTabWidget *>(QStringLiteral("raceTabs"))->setCurrentIndex(0);
        window.findChild<QLineEdit *>(QStringLiteral("arrivalRing"))->setText(QStringLiteral("FR-2"));
        auto *reading = window.findChild<QLineEdit *>(QStringLiteral("arrivalTime"));
        reading->setText(QStringLiteral("24/07/2027 19:30:00"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(reading, &enter);
        if (argc > 2)
            window.grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/club-refusal.png"));
    }
    if (argc > 1) {
        const QList<QByteArray> season{
            fixtures::seasonRaceFile("R1", "01/05/2027", "", 200, 91,
                                     {{1, "A1", 1, 3}, {1, "A2", 2, 20}, {2, "B1", 1, 1}, {2, "B2", 2, 60}}),
            fixtures::seasonRaceFile("R2", "08/05/2027", "", 160, 92,
                                     {{1, "A1", 1, 45}, {1, "A2", 2, 12}, {2, "B1", 1, 30}, {2, "B2", 2, 5}}),
            fixtures::seasonRaceFile(
                "R3", "15/05/2027", "", 240, 93,
                {{1, "A1", 1, 10}, {1, "A2", 2, 70}, {2, "B1", 1, 55}, {2, "B2", 2, 8}})};
        for (const QByteArray &bytes : season) {
            QFile f(race);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
                return 1;
            f.close();
            window.importRaceFile(race);
        }
        window.findChild<QTabWidget *>(QStringLiteral("clubTabs"))->setCurrentIndex(2);
        window.findChild<QSpinBox *>(QStringLiteral("seasonYear"))->setValue(2027);
        window.findChild<QPushButton *>(QStringLiteral("rankSeason"))->click();
        auto *table = window.findChild<QTableView *>(QStringLiteral("seasonTable"));
        table->setCurrentIndex(table->model()->index(0, 0));
        window.grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/club-season.png"));
        // The members' page, with the second member chosen (club-members.png).
        window.findChild<QTabWidget *>(QStringLiteral("clubTabs"))->setCurrentIndex(1);
        auto *members = window.findChild<QTableView *>(QStringLiteral("memberTable"));
        members->setCurrentIndex(members->model()->index(1, 1));
        QCoreApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/club-members.png"));
        return 0;
    }
    return app.exec();
}
