// The main window driven as a user drives it: the load, the date and loft
// spinners, the list, and the results they recompute.
#include "depart.h"
#include "keptloft.h"
#include "lieux.h"
#include "pointfile.h"
#include "racetimes.h"
#include "toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The points file every window loads by default, kept in file order. ARRAS is first, so it is the
// point chosen after a load. LILLE and LENS both start with L for the letter-search tests.
const QStringList kPoints = {
    formligne({QStringLiteral("ARRAS"), 501730, 24650, 0}),
    formligne({QStringLiteral("BORDEAUX"), 445015, 0, 3415}),
    formligne({QStringLiteral("LILLE"), 503810, 30400, 0}),
    formligne({QStringLiteral("LENS"), 502555, 25000, 0}),
};

// The thirteen result labels, in the order snapshot reads them. Label16 to Label18 are not read
// from widgets but computed by loftNumber.
const char *const kResultLabels[] = {"Label5",  "Label6",  "Label7",  "Label8",  "Label10",
                                     "Label11", "Label12", "Label13", "Label14", "Label15",
                                     "Label16", "Label17", "Label18"};

// Parses a dd/MM/yyyy date; text in any other form gives an invalid QDate.
QDate dmy(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class DepartTest : public QObject {
    Q_OBJECT

private:
    // Holds the distgen points file; m_settingsDir receives the QSettings files, so the user's
    // real settings are never touched.
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    QStringList m_messages;

    // The user's settings file, in a folder of the test's own.
    static QString settingsFile() { return keptloft::settingsPath(); }
    // Creates the settings folder if needed and truncates the file, then checks that every byte
    // was written. A failed check returns from this helper only.
    static void writeSettings(const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).absolutePath()));
        QFile f(settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), content.size());
    }
    static QByteArray readSettings()
    {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static QAction *action(const Depart &w, const char *name)
    {
        return w.findChild<QAction *>(QString::fromLatin1(name));
    }

    QString path() const { return m_dir.filePath(QStringLiteral("distgen")); }

    // A window loaded over `lines` (none: no file at all) on the day `today`.
    std::unique_ptr<Depart> open(QDate today, const QStringList *lines = &kPoints)
    {
        // The file is removed first so that a null `lines` really means no file at all.
        QFile::remove(path());
        // The lambda is there because QVERIFY returns nothing, which a function returning a
        // unique_ptr cannot do.
        if (lines)
            [&] { QVERIFY(fixtures::writeLines(path(), *lines).ok); }();
        // Fixes "now" at noon on the given day, so the date the window starts from and every
        // figure computed from it are the same on each run.
        toolkit::setFixedNow(QDateTime(today, QTime(12, 0)));
        auto window = std::make_unique<Depart>(path());
        // The tests read the window only after show. The load test that connects to dateShown sees
        // the load's dates emitted there.
        window->show();
        return window;
    }

    // The loft's numbers as DDMMSS.cc texts, where the window once kept them in
    // hidden labels (16: latitude, 17: east, 18: west; the longitude not in
    // use is empty, and neither is before one was shown).
    static QString loftNumber(const Depart &w, const QByteArray &label)
    {
        // Reads the loft the window uses rather than any label; example: a latitude of 485000
        // prints with %09.2f as "485000.00", and 22011 as "022011.00".
        const raceday::Loft loft = w.currentLoft();
        const auto number = [](double v) { return QString::asprintf("%09.2f", v); };
        if (label == "Label16")
            return number(loft.lat);
        // With the longitude given by values, both longitude numbers read as a single blank, not
        // as empty text.
        if (loft.inUse == raceday::LongitudeInUse::ByValues)
            return QStringLiteral(" ");
        // Only the longitude in use has a number: for a west loft Label17 is empty and Label18
        // holds the west value, and the other way round for east.
        const bool west = loft.inUse == raceday::LongitudeInUse::West;
        if (label == "Label17")
            return west ? QString() : number(loft.est);
        return west ? number(loft.ouest) : QString();
    }

    static QString text(const Depart &w, const char *label)
    {
        // Names of seven characters starting "Label1" with a last digit of 6 or more (Label16 to
        // Label18 in these tests) go to loftNumber instead of a widget.
        if (QByteArray(label).startsWith("Label1") && QByteArray(label).size() == 7 && label[6] >= '6')
            return loftNumber(w, label);
        const QLabel *l = w.findChild<QLabel *>(QString::fromLatin1(label));
        // A missing label yields "<no LabelN>", so the comparison fails and names the label
        // instead of dereferencing null.
        return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(label));
    }

    static QScrollBar *bar(const Depart &w, int set, int index)
    {
        // The date bars are "VScroll(i)", the others "VScroll<set>(i)"; for example set 2, index 3
        // is "VScroll2(3)".
        const QString name = set == 0 ? QStringLiteral("VScroll(%1)").arg(index)
                                      : QStringLiteral("VScroll%1(%2)").arg(set).arg(index);
        return w.findChild<QScrollBar *>(name);
    }

    // Steps "set:index:position,..." (set 0: date, 1 to 3: latitude, east, west).
    static void setPositions(const Depart &w, const QString &steps)
    {
        // Example: "1:3:999" puts bar set 1, index 3 (latitude seconds) at 999, one step below its
        // start of 1000. An empty string yields no step at all, because empty parts are skipped.
        for (const QString &step : steps.split(u',', Qt::SkipEmptyParts)) {
            const QStringList p = step.split(u':');
            QScrollBar *b = bar(w, p[0].toInt(), p[1].toInt());
            // A step naming a bar that does not exist fails the test with that step as the
            // message.
            QVERIFY2(b, qPrintable(step));
            b->setValue(p[2].toInt());
        }
    }

    // The thirteen label texts followed by the fifteen bar positions (3 date bars, then 4 for each
    // of latitude, east and west). Two equal snapshots mean a refused step changed neither a
    // figure nor a bar.
    static QStringList snapshot(const Depart &w)
    {
        QStringList all;
        for (const char *name : kResultLabels)
            all << text(w, name);
        for (int set = 0; set <= 3; ++set)
            for (int i = 1; i <= (set == 0 ? 3 : 4); ++i)
                all << QString::number(bar(w, set, i)->value());
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_settingsDir.isValid());
        // The settings location is redirected before any window is built, and the next check
        // proves the loft file now lives in the test's folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QVERIFY(settingsFile().startsWith(m_settingsDir.path()));
        toolkit::setMessageSink([this](const QString &t) { m_messages << t; });
    }
    void cleanup()
    {
        // Each test starts with no kept loft, no messages and the real clock; the next open sets
        // the clock again.
        QFile::remove(settingsFile());
        m_messages.clear();
        toolkit::clearFixedNow();
    }

    // ---- the load -----------------------------------------------------------------

    void loadEndsAtTheStartPosition()
    {
        const auto w = open(dmy("22/10/2003"));
        QCOMPARE(text(*w, "Label12"), QStringLiteral("22/10/03"));
        // The built-in loft is 48:50:00 N, 02:20:11 E, so the west texts are empty.
        QCOMPARE(text(*w, "Label13"), QStringLiteral("48:50:00,00"));
        QCOMPARE(text(*w, "Label16"), QStringLiteral("485000.00"));
        QCOMPARE(text(*w, "Label14"), QStringLiteral("02:20:11,00"));
        QCOMPARE(text(*w, "Label17"), QStringLiteral("022011.00"));
        QCOMPARE(text(*w, "Label15"), QString());
        QCOMPARE(text(*w, "Label18"), QString());
        // Every coordinate bar starts at 1000, the position all steps are counted from.
        for (int i = 1; i <= 4; ++i)
            for (int set = 1; set <= 3; ++set)
                QCOMPARE(bar(*w, set, i)->value(), 1000);
        // The date bars start at 365, 12 and 10 for day, month and year. A position of 366 is one
        // day on, 13 one month on, and 36 is 26 years on from 10.
        QCOMPARE(bar(*w, 0, 1)->value(), 365);
        QCOMPARE(bar(*w, 0, 2)->value(), 12);
        QCOMPARE(bar(*w, 0, 3)->value(), 10);

        // The list keeps file order and its first line is chosen.
        QCOMPARE(w->list1()->count(), kPoints.size());
        for (int i = 0; i < kPoints.size(); ++i)
            QCOMPARE(w->list1()->text(i), kPoints[i]);
        QCOMPARE(w->list1()->firstVisibleRow(), 0);
        QCOMPARE(w->list1()->currentRow(), 0);
        // The first point is chosen after the load, so the distance and both personalised times
        // are filled for ARRAS.
        QVERIFY(text(*w, "Label6").startsWith(QStringLiteral("Distance de : ARRAS =  ")));
        QVERIFY(text(*w, "Label7").startsWith(QStringLiteral("Heure de FERMETURE personnalisée : ")));
        QVERIFY(text(*w, "Label8").startsWith(QStringLiteral("  Heure d'OUVERTURE personnalisée :   ")));
        QVERIFY(m_messages.isEmpty());
    }

    void loadShowsElevenThenTenYearsBackThenToday()
    {
        QFile::remove(path());
        // 29/02/2004 is a leap day whose year-back dates do not exist.
        toolkit::setFixedNow(QDateTime(dmy("29/02/2004"), QTime(9, 0)));
        Depart w(path());
        QStringList shown;
        // Collects every date the load shows, in order, so the intermediate dates can be checked.
        connect(&w, &Depart::dateShown, this, [&shown](const QString &t) { shown << t; });
        w.show();
        // The load shows today, then the date eleven years back and ten years back, then today
        // again. 1993 and 1994 have no 29 February, so both fall on 28/02.
        QCOMPARE(shown,
                 QStringList({QStringLiteral("29/02/04"), QStringLiteral("28/02/93"),
                              QStringLiteral("28/02/94"), QStringLiteral("29/02/04")}));
    }

    void loadFileCases_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        // A blank name of 25 spaces followed by 24 zero bytes; the window must show no point for
        // it.
        QTest::newRow("only a blank name") << (QByteArray(25, ' ') + QByteArray(24, '\0')) << true;
    }
    void loadFileCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fileExists);
        QFile::remove(path());
        if (fileExists) {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Kept for the comparison below; for the missing file it is empty, since the load must
        // create the file empty.
        const QByteArray before = content;
        toolkit::setFixedNow(QDateTime(dmy("22/10/2003"), QTime(12, 0)));
        Depart w(path());
        w.show();

        QVERIFY(QFile::exists(path()));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // a missing file is created empty; others are left alone
        QCOMPARE(w.list1()->count(), 0);
        // -1 stands for no row at all in an empty list.
        QCOMPARE(w.list1()->firstVisibleRow(), -1);
        QCOMPARE(w.list1()->currentRow(), -1);
        QCOMPARE(text(w, "Label12"), QStringLiteral("22/10/03"));
        QCOMPARE(text(w, "Label6"), QString()); // no point, no distance
        QVERIFY(text(w, "Label10").startsWith(QStringLiteral("FERMETURE le 22/10/03")));
        // Every other figure is there: the dead time, and the built-in loft's
        // times, which share Paris's closing (19h18'35") and opening (7h53'35).
        QCOMPARE(text(w, "Label5"), QStringLiteral("Temps mort avec pénombre : 12h35'00''"));
        QCOMPARE(text(w, "Label7"), QStringLiteral("Heure de FERMETURE personnalisée : 19h18'35\""));
        QCOMPARE(text(w, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   7h53'35''"));
        QVERIFY(m_messages.isEmpty());
    }

    // A file that cannot be read is reported by name; the load still completes.
    void unreadableFileIsReportedAndTheLoadGoesOn()
    {
        // A folder at the file's path makes the points file unreadable.
        const QString dirPath = m_dir.filePath(QStringLiteral("unreadable/distgen"));
        QVERIFY(QDir().mkpath(dirPath)); // a directory where the file should be
        toolkit::setFixedNow(QDateTime(dmy("22/10/2003"), QTime(12, 0)));
        Depart w(dirPath);
        w.show();

        // Exactly one message, naming the path with native separators; the figures below show the
        // load still completed.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QDir::toNativeSeparators(dirPath)), qPrintable(m_messages[0]));
        QCOMPARE(w.list1()->count(), 0);
        QCOMPARE(text(w, "Label12"), QStringLiteral("22/10/03"));
        QCOMPARE(text(w, "Label13"), QStringLiteral("48:50:00,00"));
        QCOMPARE(text(w, "Label14"), QStringLiteral("02:20:11,00"));
        QVERIFY(text(w, "Label5").endsWith(QStringLiteral("12h35'00''")));
        QCOMPARE(text(w, "Label6"), QString());
        QVERIFY(text(w, "Label7").size() > QStringLiteral("Heure de FERMETURE personnalisée : ").size());
        QVERIFY(text(w, "Label8").size() > QStringLiteral("  Heure d'OUVERTURE personnalisée :   ").size());
    }

    // ---- Paris times and dead time -----------------------------------------------------

    void parisTimes_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("deadTime");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("opening");
        // The closing is on the day and the opening on the next day, with a one-digit hour padded
        // by a space. Dead time: 24h00'00 - 19h18'35 = 4h41'25, plus 7h53'35 = 12h35'00.
        QTest::newRow("22/10/03") << dmy("22/10/2003") << "12h35'00''"
                                  << "FERMETURE le 22/10/03 à PARIS 19h18'35\""
                                  << "OUVERTURE le 23/10/03 à PARIS  7h53'35\"";
        // Midsummer: 24h00'00 - 22h26'42 = 1h33'18, plus the opening 5h18'18, gives the 6h51'36
        // dead time.
        QTest::newRow("21/06/03") << dmy("21/06/2003") << "06h51'36''"
                                  << "FERMETURE le 21/06/03 à PARIS 22h26'42\""
                                  << "OUVERTURE le 22/06/03 à PARIS  5h18'18\"";
        QTest::newRow("28/02/04") << dmy("28/02/2004") << "12h04'01''"
                                  << "FERMETURE le 28/02/04 à PARIS 20h00'14\""
                                  << "OUVERTURE le 29/02/04 à PARIS  8h04'15\"";
        // The opening after 31/12/03 falls on 01/01/04, across the year end.
        QTest::newRow("31/12/03") << dmy("31/12/2003") << "14h41'52''"
                                  << "FERMETURE le 31/12/03 à PARIS 18h32'35\""
                                  << "OUVERTURE le 01/01/04 à PARIS  9h14'27\"";
    }
    void parisTimes()
    {
        QFETCH(QDate, today);
        QFETCH(QString, deadTime);
        QFETCH(QString, closing);
        QFETCH(QString, opening);
        const auto w = open(today);
        QCOMPARE(text(*w, "Label5"), QStringLiteral("Temps mort avec pénombre : ") + deadTime);
        QCOMPARE(text(*w, "Label10"), closing);
        QCOMPARE(text(*w, "Label11"), opening);
    }

    void parisContextForTheDate_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("mois");
        QTest::addColumn<QString>("annee");
        QTest::newRow("22/10/03") << dmy("22/10/2003") << "22"
                                  << "10"
                                  << "2003";
        QTest::newRow("early January, no leading zeros") << dmy("05/01/2004") << "5"
                                                         << "1"
                                                         << "2004";
        // A load dated 1931 must give the year 1931 in full, not 2031 or 31.
        QTest::newRow("year 31 is 1931") << dmy("05/01/1931") << "5"
                                         << "1"
                                         << "1931";
    }
    void parisContextForTheDate()
    {
        QFETCH(QDate, today);
        QFETCH(QString, jour);
        QFETCH(QString, mois);
        QFETCH(QString, annee);
        const auto w = open(today);
        // Calls tempsmort directly and then reads the date it works from.
        w->tempsmort();
        const raceday::CivilDate date = w->shownDate();
        QCOMPARE(QString::number(date.day), jour);
        QCOMPARE(QString::number(date.month), mois);
        QCOMPARE(QString::number(date.year), annee);
        // The loft's times are those of its own place (48:50:00, 02:20:11 E), not Paris.
        const raceday::SunPlace c = raceday::sunPlaceOf(w->currentLoft());
        QCOMPARE(QList<double>({c.latd, c.latm, c.lats, c.lond, c.lonm, c.lons}),
                 QList<double>({48, 50, 0, 2, 20, 11}));
    }

    // The loft of 46°10' N, 1°9' W on 22/10/03: closing 70610 s, so the
    // opening is 70610 - 41100 = 29510 s after midnight.
    void personalisedTimesForAWestLoft()
    {
        const auto w = open(dmy("22/10/2003"));
        // Latitude degrees -2 and minutes -40 take 48:50 to 46:10. West degrees +1 and minutes +9
        // give 01:09 west.
        setPositions(*w, QStringLiteral("1:1:998,1:2:960,3:1:1001,3:2:1009"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("46:10:00,00"));
        QCOMPARE(text(*w, "Label15"), QStringLiteral("01:09:00,00"));
        QCOMPARE(w->parisNight().jourparis, 41100);
        // A west loft gives sunPlaceOf a negative longitude.
        QVERIFY(raceday::sunPlaceOf(w->currentLoft()).lond < 0);
        QCOMPARE(text(*w, "Label7"), QStringLiteral("Heure de FERMETURE personnalisée : 19h36'50\""));
        QCOMPARE(text(*w, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   8h11'50''"));
        // The opening computed by loftTimes directly is the very text the label shows.
        QCOMPARE(raceday::loftTimes(w->shownDate(), w->currentLoft(), w->parisNight().jourparis).txtouverture,
                 std::string("8h11'50''"));

        // A date change recomputes the loft's times though neither it nor the point moved.
        setPositions(*w, QStringLiteral("0:1:366"));
        QVERIFY(text(*w, "Label7") != QStringLiteral("Heure de FERMETURE personnalisée : 19h36'50\""));
    }

    // A loft far in the east closes so early that its opening, one Paris dead
    // time later, comes before midnight: a clock time, never a negative one.
    void personalisedOpeningBeforeMidnight()
    {
        // Midsummer, so the loft's sunset comes early in Paris-time terms once it sits far east.
        const auto w = open(dmy("21/06/2003"));
        // East degrees +97 take 02 to 99 degrees east, the largest value the bars allow.
        setPositions(*w, QStringLiteral("2:1:1097"));
        QCOMPARE(text(*w, "Label14"), QStringLiteral("99:20:11,00"));
        const std::int32_t jourparis = w->parisNight().jourparis;
        const std::int32_t fermeture =
            raceday::loftTimes(w->shownDate(), w->currentLoft(), jourparis).fermeture;
        // The closing comes before jourparis here, so subtracting jourparis directly would give a
        // negative time.
        QVERIFY(fermeture < jourparis);
        // Adding a day of 86400 seconds brings the difference back onto the clock; the hours are
        // unpadded and the minutes and seconds take two digits.
        const int x = fermeture - jourparis + 86400;
        const QString expected = QString::number(x / 3600) + u'h'
            + QStringLiteral("%1'%2''")
                  .arg(x % 3600 / 60, 2, 10, QLatin1Char('0'))
                  .arg(x % 60, 2, 10, QLatin1Char('0'));
        QCOMPARE(text(*w, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   ") + expected);
        QVERIFY(!text(*w, "Label8").contains(u'-'));
    }

    void distanceLine()
    {
        const auto w = open(dmy("22/10/2003"));
        // Two spaces after "=", then a whole number without a leading zero.
        static const QRegularExpression line(QStringLiteral("^Distance de : ARRAS =  [1-9][0-9]*$"));
        QVERIFY2(line.match(text(*w, "Label6")).hasMatch(), qPrintable(text(*w, "Label6")));
        const QString before = text(*w, "Label6");
        // One degree further north must change the distance.
        setPositions(*w, QStringLiteral("1:1:1001"));
        QVERIFY(text(*w, "Label6") != before);

        // A latitude below one second leaves the distance as it was.
        setPositions(*w, QStringLiteral("1:1:952"));
        const QString kept = text(*w, "Label6");
        const QString closing = text(*w, "Label7");
        // Latitude degrees -48 take 48:50 to 00:50; minutes -50 give 00:00:00, and hundredths +50
        // give 00:00:00,50, less than one second.
        setPositions(*w, QStringLiteral("1:2:950,1:4:1050"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("00:00:00,50"));
        QCOMPARE(text(*w, "Label6"), kept);
        QVERIFY(text(*w, "Label7") != closing); // the sun times follow the new latitude
    }

    // ---- the date spinners ----------------------------------------------------------

    void dateSpinners_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        // Positions count from the start values, 365 for days and 12 for months: 366 is one day
        // on, 364 one day back, 13 one month on.
        QTest::newRow("one day on") << dmy("22/10/2003") << "0:1:366"
                                    << "23/10/03";
        // Two settings of the same bar, 366 then 367, are two separate steps of one day each.
        QTest::newRow("two clicks, two days") << dmy("22/10/2003") << "0:1:366,0:1:367"
                                              << "24/10/03";
        QTest::newRow("one day back over the year end") << dmy("01/01/2004") << "0:1:364"
                                                        << "31/12/03";
        // 31 January plus one month stops at the last day of February, 29/02 in a leap year.
        QTest::newRow("31/01 plus one month") << dmy("31/01/2004") << "0:2:13"
                                              << "29/02/04";
        QTest::newRow("day, then month") << dmy("30/01/2004") << "0:1:366,0:2:13"
                                         << "29/02/04";
        // Going back a month after the clamp returns to 31/01, so the day asked for is kept
        // through the short month.
        QTest::newRow("month there and back") << dmy("31/01/2004") << "0:2:13,0:2:12"
                                              << "31/01/04";
        // 29/02/2004 one year back has no 29 February and becomes 28/02/03.
        QTest::newRow("29/02 one year back") << dmy("29/02/2004") << "0:3:9"
                                             << "28/02/03";
        // Year bar 36 is 26 years on from 10: 2003 + 26 = 2029, shown as "29".
        QTest::newRow("into 2029") << dmy("22/10/2003") << "0:3:36"
                                   << "22/10/29";
        QTest::newRow("into 1930") << dmy("10/03/1931") << "0:3:9"
                                   << "10/03/30";
        // One day back from 01/01/2000 crosses the century into 1999, shown as "99".
        QTest::newRow("across 2000") << dmy("01/01/2000") << "0:1:364"
                                     << "31/12/99";
    }
    void dateSpinners()
    {
        QFETCH(QDate, today);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        const auto w = open(today);
        setPositions(*w, steps);
        QCOMPARE(text(*w, "Label12"), expected);
        // The Paris closing follows the new date, with a space after it.
        QVERIFY(text(*w, "Label10").startsWith(QStringLiteral("FERMETURE le ") + expected + u' '));
    }

    // ---- the loft spinners ------------------------------------------------------------

    void coordinateSpinners_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("shownLabel");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("emptied");
        const QStringList none;
        // The labels that must read empty: a latitude or east step empties the west texts, and a
        // west step empties the east texts.
        const QStringList west = {"Label15", "Label18"};
        const QStringList east = {"Label14", "Label17"};
        QTest::newRow("start, latitude") << ""
                                         << "Label13"
                                         << "48:50:00,00"
                                         << "Label16"
                                         << "485000.00" << west;
        QTest::newRow("start, east") << ""
                                     << "Label14"
                                     << "02:20:11,00"
                                     << "Label17"
                                     << "022011.00" << west;
        // One west hundredth up and back puts the west longitude in use at zero, which empties the
        // east texts.
        QTest::newRow("start, west") << "3:4:1001,3:4:1000"
                                     << "Label15"
                                     << "00:00:00,00"
                                     << "Label18"
                                     << "000000.00" << east;
        // Latitude seconds -1 take 48:50:00 to 48:49:59.
        QTest::newRow("latitude seconds 999") << "1:3:999"
                                              << "Label13"
                                              << "48:49:59,00"
                                              << "Label16"
                                              << "484959.00" << west;
        // One hundredth down borrows across the second, the minute and the degree: 48:50:00,00
        // becomes 48:49:59,99.
        QTest::newRow("latitude hundredths 999") << "1:4:999"
                                                 << "Label13"
                                                 << "48:49:59,99"
                                                 << "Label16"
                                                 << "484959.99" << west;
        // A hundred hundredths make one second, so the position 1100 adds one second.
        QTest::newRow("latitude hundredths 1100") << "1:4:1100"
                                                  << "Label13"
                                                  << "48:50:01,00"
                                                  << "Label16"
                                                  << "485001.00" << west;
        QTest::newRow("latitude minutes 1010") << "1:2:1010"
                                               << "Label13"
                                               << "49:00:00,00"
                                               << "Label16"
                                               << "490000.00" << west;
        QTest::newRow("latitude degrees 1002") << "1:1:1002"
                                               << "Label13"
                                               << "50:50:00,00"
                                               << "Label16"
                                               << "505000.00" << west;
        QTest::newRow("east degrees 1003") << "2:1:1003"
                                           << "Label14"
                                           << "05:20:11,00"
                                           << "Label17"
                                           << "052011.00" << west;
        // East minutes +40 take 02:20:11 past 60 minutes into 03:00:11.
        QTest::newRow("east minutes 1040") << "2:2:1040"
                                           << "Label14"
                                           << "03:00:11,00"
                                           << "Label17"
                                           << "030011.00" << west;
        // Minutes -50 give 48:00:00, and one second less borrows a degree to give 47:59:59.
        QTest::newRow("second below 48:00:00 borrows a degree") << "1:2:950,1:3:999"
                                                                << "Label13"
                                                                << "47:59:59,00"
                                                                << "Label16"
                                                                << "475959.00" << west;
        // Minus 100 minutes from 02:20:11 leaves 00:40:11.
        QTest::newRow("east minutes borrow below 1 degree") << "2:2:900"
                                                            << "Label14"
                                                            << "00:40:11,00"
                                                            << "Label17"
                                                            << "004011.00" << west;
        QTest::newRow("east 25 degrees") << "2:1:1023"
                                         << "Label14"
                                         << "25:20:11,00"
                                         << "Label17"
                                         << "252011.00" << west;
        QTest::newRow("west empties east") << "3:1:1005"
                                           << "Label15"
                                           << "05:00:00,00"
                                           << "Label18"
                                           << "050000.00" << east;
        // A latitude step after a west step keeps the west longitude in use, so the east texts
        // stay empty.
        QTest::newRow("latitude after west empties neither") << "3:1:1005,1:1:1001"
                                                             << "Label13"
                                                             << "49:50:00,00"
                                                             << "Label16"
                                                             << "495000.00" << east;
        // Each bar is pushed to the top of its range: 89 degrees, 59 minutes, 59 seconds, 99
        // hundredths.
        QTest::newRow("largest latitude") << "1:1:1041,1:2:1009,1:3:1059,1:4:1099"
                                          << "Label13"
                                          << "89:59:59,99"
                                          << "Label16"
                                          << "895959.99" << west;
        // 99 degrees east; minutes 20 + 39 = 59, seconds 11 + 48 = 59.
        QTest::newRow("largest longitude") << "2:1:1097,2:2:1039,2:3:1048,2:4:1099"
                                           << "Label14"
                                           << "99:59:59,99"
                                           << "Label17"
                                           << "995959.99" << west;
        // Degrees -48 and minutes -50 bring the latitude to exactly 00:00:00,00, its lowest
        // accepted value.
        QTest::newRow("smallest latitude") << "1:1:952,1:2:950"
                                           << "Label13"
                                           << "00:00:00,00"
                                           << "Label16"
                                           << "000000.00" << west;
    }
    void coordinateSpinners()
    {
        QFETCH(QString, steps);
        QFETCH(QString, shownLabel);
        QFETCH(QString, shown);
        QFETCH(QString, numberLabel);
        QFETCH(QString, number);
        QFETCH(QStringList, emptied);
        const auto w = open(dmy("22/10/2003"));
        setPositions(*w, steps);
        QCOMPARE(text(*w, qPrintable(shownLabel)), shown);
        QCOMPARE(text(*w, qPrintable(numberLabel)), number);
        // Each listed label must be empty text, not merely differ from the shown one.
        for (const QString &name : emptied)
            QCOMPARE(text(*w, qPrintable(name)), QString());
    }

    // A step beyond a limit is refused: the bar goes back and nothing changes.
    void stepsBeyondALimitAreRefused_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("refused");
        const QDate d = dmy("22/10/2003");
        QTest::newRow("latitude above 89 degrees") << d << "1:1:1041"
                                                   << "1:1:1042";
        // From 89:59, one minute more would reach 90:00, which is refused.
        QTest::newRow("latitude minutes into 90") << d << "1:1:1041,1:2:1009"
                                                  << "1:2:1010";
        QTest::newRow("latitude hundredths into 90") << d << "1:1:1041,1:2:1009,1:3:1059,1:4:1099"
                                                     << "1:4:1100";
        // At 00:50:00, minutes -51 would go below zero.
        QTest::newRow("latitude below 0") << d << "1:1:952"
                                          << "1:2:949";
        QTest::newRow("east below 0") << d << ""
                                      << "2:1:997";
        QTest::newRow("east above 99 degrees") << d << "2:1:1097"
                                               << "2:1:1098";
        // The west longitude starts at zero, so one second less is refused.
        QTest::newRow("west below 0") << d << ""
                                      << "3:3:999";
        QTest::newRow("west below 0 while in use") << d << "3:2:1001"
                                                   << "3:2:999";
        // Loaded in 2003 the dates reach 01/01/1933 to 31/12/2032.
        QTest::newRow("date after 2032") << d << "0:3:39,0:2:14"
                                         << "0:1:375";
        QTest::newRow("years after 2032") << d << ""
                                          << "0:3:40";
        // 11028 is 10663 days on from 22/10/2003, which is 31/12/2032: 29 years of 365 days plus 8
        // leap days is 10593, plus the 70 days left of 2003. One day more is refused.
        QTest::newRow("days after 2032") << d << "0:1:11028"
                                         << "0:1:11029";
        // Loaded in 2041 the dates reach 31/12/2070: two digits name 1971 to 2070.
        QTest::newRow("years after 2070") << dmy("15/03/2041") << "0:3:39"
                                          << "0:3:40";
    }
    void stepsBeyondALimitAreRefused()
    {
        QFETCH(QDate, today);
        QFETCH(QString, before);
        QFETCH(QString, refused);
        const auto w = open(today);
        setPositions(*w, before);
        const QStringList kept = snapshot(*w);
        setPositions(*w, refused);
        // Equal snapshots prove that the refused bar went back to where it was and that no label
        // changed.
        QCOMPARE(snapshot(*w), kept);
    }

    void arrowClicksMoveOneStep()
    {
        const auto w = open(dmy("22/10/2003"));
        QScrollBar *days = bar(*w, 0, 1);
        // With the Fusion style the lower quarter of a vertical bar steps it up by one and the
        // upper quarter steps it back, as the clicks below show.
        const QPoint lower(days->width() / 2, days->height() * 3 / 4);
        const QPoint upper(days->width() / 2, days->height() / 4);
        QTest::mouseClick(days, Qt::LeftButton, {}, lower);
        QCOMPARE(text(*w, "Label12"), QStringLiteral("23/10/03"));
        QTest::mouseClick(days, Qt::LeftButton, {}, upper);
        QTest::mouseClick(days, Qt::LeftButton, {}, upper);
        QCOMPARE(text(*w, "Label12"), QStringLiteral("21/10/03"));
        QScrollBar *west = bar(*w, 3, 4);
        QTest::mouseClick(west, Qt::LeftButton, {}, QPoint(west->width() / 2, west->height() / 4));
        // The west hundredths bar at zero cannot go lower, so it stays at 1000 and the east
        // longitude is unchanged.
        QCOMPARE(west->value(), 1000); // refused: below 0
        QCOMPARE(text(*w, "Label14"), QStringLiteral("02:20:11,00"));
    }

    // Where the sun neither sets nor rises at the loft the texts say so.
    void farNorthHasNoSunTimes_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("why");
        QTest::newRow("midnight sun") << dmy("21/06/2003") << "(soleil de minuit)";
        QTest::newRow("polar night") << dmy("21/12/2003") << "(nuit polaire)";
    }
    void farNorthHasNoSunTimes()
    {
        QFETCH(QDate, today);
        QFETCH(QString, why);
        const auto w = open(today);
        // Latitude degrees +40 give 88:50, far enough north for midnight sun in June and polar
        // night in December.
        setPositions(*w, QStringLiteral("1:1:1040"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("88:50:00,00"));
        // Formatted as the window prints its dates, so the reason text can be rebuilt.
        const QString date = today.toString(QStringLiteral("dd/MM/yy"));
        QCOMPARE(text(*w, "Label7"),
                 QStringLiteral("Heure de FERMETURE personnalisée : pas de coucher du soleil "
                                "à cette latitude le ")
                     + date + u' ' + why);
        QVERIFY(
            text(*w, "Label8").startsWith(QStringLiteral("  Heure d'OUVERTURE personnalisée :   pas de ")));
        QVERIFY(text(*w, "Label8").endsWith(why));
        // Paris is unaffected.
        QVERIFY(text(*w, "Label10")
                    .startsWith(QStringLiteral("FERMETURE le ") + date + QStringLiteral(" à PARIS ")));
        // Neither time may show a "nan" left over from a sun that does not set or rise.
        for (const char *name : {"Label7", "Label8"})
            QVERIFY(!text(*w, name).contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    // ---- the list ----------------------------------------------------------------------

    void listScrollingRecomputesTheDistance_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower arrow") << "arrow"
                                     << "BORDEAUX";
        QTest::newRow("letter L") << "L"
                                  << "LILLE";
        // Each press of the same letter goes on to the next name starting with it: LILLE, then
        // LENS, then back round to LILLE.
        QTest::newRow("letter l twice") << "ll"
                                        << "LENS";
        QTest::newRow("letter l three times goes round") << "lll"
                                                         << "LILLE";
        // ARRAS is already at the top and starts with A, so the list stays there.
        QTest::newRow("letter a from the top") << "a"
                                               << "ARRAS";
        QTest::newRow("key down") << "down"
                                  << "BORDEAUX";
        QTest::newRow("by code") << "code3"
                                 << "LENS";
    }
    void listScrollingRecomputesTheDistance()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        const auto w = open(dmy("22/10/2003"));
        toolkit::OneLineList *list = w->list1();
        if (how == QStringLiteral("arrow")) {
            QScrollBar *b = list->verticalScrollBar();
            QVERIFY(b->isVisible());
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() * 3 / 4));
        } else if (how == QStringLiteral("down")) {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (how.startsWith(QStringLiteral("code"))) {
            // "code3" scrolls the list to row 3, LENS, by calling the list directly.
            list->setFirstVisibleRow(how.mid(4).toInt());
        } else {
            QTest::keyClicks(list, how);
        }
        const int row = list->firstVisibleRow();
        QCOMPARE(list->text(row).trimmed().left(name.size()), name);
        // Scrolling also moves the current row to the first visible one.
        QCOMPARE(list->currentRow(), row);
        // The point the figures are computed for, and the tools receive.
        QVERIFY(w->chosenPoint());
        QCOMPARE(w->chosenPoint()->trimmedName(), name);
        // The chosen point, printed as a line, is exactly the text of the row shown.
        QCOMPARE(formligne(w->chosenPoint()->lieu()), list->text(row));
        QVERIFY2(
            text(*w, "Label6").startsWith(QStringLiteral("Distance de : ") + name + QStringLiteral(" =  ")),
            qPrintable(text(*w, "Label6")));
    }

    void reloadKeepsTheChosenPoint_data()
    {
        QTest::addColumn<QStringList>("rewritten");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("still there, moved down")
            << QStringList{formligne({QStringLiteral("AMIENS"), 495340, 21805, 0}), kPoints[0], kPoints[1],
                           kPoints[2]}
            << "LILLE";
        // LILLE is gone, so the choice falls back to the first line.
        QTest::newRow("gone") << QStringList{kPoints[0], kPoints[1]} << "ARRAS";
        QTest::newRow("empty") << QStringList{} << "";
    }
    void reloadKeepsTheChosenPoint()
    {
        QFETCH(QStringList, rewritten);
        QFETCH(QString, chosen);
        const auto w = open(dmy("22/10/2003"));
        // Row 2 is LILLE in kPoints.
        w->list1()->setFirstVisibleRow(2); // LILLE
        // The date and the latitude are moved first, so the test can prove a reload keeps them.
        setPositions(*w, QStringLiteral("0:1:366,1:1:1001"));
        const QString date = text(*w, "Label12");
        const QString lat = text(*w, "Label13");

        // The window is hidden while the file is rewritten and reloaded, then shown again.
        w->hide();
        QVERIFY(fixtures::writeLines(path(), rewritten).ok);
        w->reloadList();
        w->show();

        QCOMPARE(w->list1()->count(), rewritten.size());
        QCOMPARE(w->list1()->firstVisibleText().trimmed().left(chosen.size()), chosen);
        QCOMPARE(text(*w, "Label12"), date);
        QCOMPARE(text(*w, "Label13"), lat);
        if (chosen.isEmpty())
            QCOMPARE(text(*w, "Label6"), QString()); // no point, no distance
        else
            QVERIFY2(text(*w, "Label6")
                         .startsWith(QStringLiteral("Distance de : ") + chosen + QStringLiteral(" =  ")),
                     qPrintable(text(*w, "Label6")));
    }

    // ---- a hundred years of dates ---------------------------------------------------------

    // Paris times worked out by hand from the sun-times recipe; the built-in
    // loft shares Paris's closing, and its opening follows one dead time later.
    void datesAroundTheCentury_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("deadTime");
        QTest::addColumn<QString>("loftOpening");
        // Dead time: 24h00'00 - 18h35'06 = 5h24'54, plus 9h14'11 = 14h39'05. The built-in loft
        // opens at the Paris opening here.
        QTest::newRow("02/01/2030") << dmy("02/01/2030") << ""
                                    << "02/01/30" << 2030 << "FERMETURE le 02/01/30 à PARIS 18h35'06\""
                                    << "OUVERTURE le 03/01/30 à PARIS  9h14'11\""
                                    << "14h39'05''"
                                    << "9h14'11''";
        // Two days back (363) from 02/01/2030 cross the year end into 2029.
        QTest::newRow("two days back from 2030 is 2029")
            << dmy("02/01/2030") << "0:1:363"
            << "31/12/29" << 2029 << "FERMETURE le 31/12/29 à PARIS 18h33'09\""
            << "OUVERTURE le 01/01/30 à PARIS  9h14'22\""
            << "14h41'13''"
            << "9h14'22''";
        QTest::newRow("21/06/2029") << dmy("21/06/2029") << ""
                                    << "21/06/29" << 2029 << "FERMETURE le 21/06/29 à PARIS 22h26'55\""
                                    << "OUVERTURE le 22/06/29 à PARIS  5h18'33\""
                                    << "06h51'38''"
                                    << "5h18'33''";
        QTest::newRow("15/03/2041") << dmy("15/03/2041") << ""
                                    << "15/03/41" << 2041 << "FERMETURE le 15/03/41 à PARIS 20h25'08\""
                                    << "OUVERTURE le 16/03/41 à PARIS  7h31'33\""
                                    << "11h06'25''"
                                    << "7h31'33''";
        // Loaded in 2026, year bar 39 is 29 years on: 2055.
        QTest::newRow("2055 from a load in 2026")
            << dmy("22/10/2026") << "0:3:39"
            << "22/10/55" << 2055 << "FERMETURE le 22/10/55 à PARIS 19h17'48\""
            << "OUVERTURE le 23/10/55 à PARIS  7h54'09\""
            << "12h36'21''"
            << "7h54'09''";
        QTest::newRow("31/12/2055, the last day from 2026")
            << dmy("31/12/2026") << "0:3:39"
            << "31/12/55" << 2055 << "FERMETURE le 31/12/55 à PARIS 18h32'48\""
            << "OUVERTURE le 01/01/56 à PARIS  9h14'20\""
            << "14h41'32''"
            << "9h14'20''";
    }
    void datesAroundTheCentury()
    {
        QFETCH(QDate, today);
        QFETCH(QString, steps);
        QFETCH(QString, date);
        QFETCH(int, year);
        QFETCH(QString, closing);
        QFETCH(QString, opening);
        QFETCH(QString, deadTime);
        QFETCH(QString, loftOpening);
        const auto w = open(today);
        setPositions(*w, steps);
        QCOMPARE(text(*w, "Label12"), date);
        QCOMPARE(w->shownDate().year, year);
        QCOMPARE(text(*w, "Label10"), closing);
        QCOMPARE(text(*w, "Label11"), opening);
        QCOMPARE(text(*w, "Label5"), QStringLiteral("Temps mort avec pénombre : ") + deadTime);
        // Takes the Paris closing's time after its last space, e.g. 19h18'35"; the built-in loft
        // closes at that same time.
        QCOMPARE(text(*w, "Label7"),
                 QStringLiteral("Heure de FERMETURE personnalisée : ")
                     + closing.mid(closing.lastIndexOf(u' ') + 1));
        QCOMPARE(text(*w, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   ") + loftOpening);
    }

    // The last day of the window is reached; the day after it is refused.
    void theLastDayOfTheWindow()
    {
        const auto w = open(dmy("31/12/2026"));
        setPositions(*w, QStringLiteral("0:3:39"));
        QCOMPARE(text(*w, "Label12"), QStringLiteral("31/12/55"));
        const QStringList kept = snapshot(*w);
        // One day on from 31/12/55 would leave the window; the snapshot and the shown date must
        // not change.
        setPositions(*w, QStringLiteral("0:1:366"));
        QCOMPARE(snapshot(*w), kept);
        QCOMPARE(w->shownDate(), (raceday::CivilDate{2055, 12, 31}));
    }

    // ---- names and far-north openings -----------------------------------------------------

    // The distance line takes only blanks off the name: a tab or a no-break
    // space at either end stays, as the editor keeps it.
    void distanceLineTakesOnlyBlanksOffTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Only blanks at either end are removed; the lines below show a tab or a no-break space
        // staying.
        QTest::newRow("blanks") << "  ARRAS"
                                << "ARRAS";
        QTest::newRow("no-break spaces")
            << QStringLiteral(" \u00a0ARRAS\u00a0 ") << QStringLiteral("\u00a0ARRAS\u00a0");
        QTest::newRow("tab") << QStringLiteral("\tARRAS") << QStringLiteral("\tARRAS");
    }
    void distanceLineTakesOnlyBlanksOffTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // A file holding only this one point, so its name is the one shown in the distance line.
        const QStringList lines{formligne({name, 501730, 24650, 0})};
        const auto w = open(dmy("22/10/2003"), &lines);
        QVERIFY2(
            text(*w, "Label6").startsWith(QStringLiteral("Distance de : ") + shown + QStringLiteral(" =  ")),
            qPrintable(text(*w, "Label6")));
    }

    // A loft with a sunset but no sunrise the next morning still has its
    // opening: the closing less the Paris day (worked out by hand).
    void openingWithoutANextSunrise_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("opening");
        // Degrees +18 and minutes -50 give 66:00:00; the closing is shown past 24h, as 26h03'15".
        QTest::newRow("66 N, 11 June") << dmy("11/06/2003") << "1:1:1018,1:2:950"
                                       << "66:00:00,00"
                                       << "26h03'15\""
                                       << "8h59'01''";
        QTest::newRow("69 N, 20 May") << dmy("20/05/2003") << "1:1:1021,1:2:950"
                                      << "69:00:00,00"
                                      << "25h45'15\""
                                      << "9h17'49''";
        // Degrees +19 and minutes -20 give 67:30:00.
        QTest::newRow("67.5 N, 17 December") << dmy("17/12/2003") << "1:1:1019,1:2:980"
                                             << "67:30:00,00"
                                             << "14h28'20\""
                                             << "5h13'49''";
    }
    void openingWithoutANextSunrise()
    {
        QFETCH(QDate, today);
        QFETCH(QString, steps);
        QFETCH(QString, latitude);
        QFETCH(QString, closing);
        QFETCH(QString, opening);
        const auto w = open(today);
        setPositions(*w, steps);
        QCOMPARE(text(*w, "Label13"), latitude);
        QCOMPARE(text(*w, "Label7"), QStringLiteral("Heure de FERMETURE personnalisée : ") + closing);
        QCOMPARE(text(*w, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   ") + opening);
    }

    // ---- the loft typed, kept and forgotten ---------------------------------------------

    void outilsMenu()
    {
        const auto w = open(dmy("22/10/2003"));
        // The menu bar has exactly four entries, in this order.
        const QList<QAction *> bar = w->menuBar()->actions();
        QCOMPARE(bar.size(), 4);
        QCOMPARE(bar[0]->text(), QStringLiteral("Fichier des LIEUX"));
        QCOMPARE(bar[1]->text(), QStringLiteral("Outils"));
        QCOMPARE(bar[2]->text(), QStringLiteral("Quitter"));
        QCOMPARE(bar[3]->text(), QStringLiteral("?"));
        QMenu *menu = bar[1]->menu();
        QVERIFY(menu);
        QStringList entries;
        // Separators are recorded as "--" so the layout of the menu can be compared as one list.
        for (QAction *a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("--") : a->text());
        QCOMPARE(entries,
                 QStringList({QStringLiteral("Saisir les coordonnées du colombier…"),
                              QStringLiteral("Mémoriser ce colombier"),
                              QStringLiteral("Oublier le colombier mémorisé"), QStringLiteral("--"),
                              QStringLiteral("Calcul de vitesse…"), QStringLiteral("Prévisions d’arrivée…"),
                              QStringLiteral("--"), QStringLiteral("Carnet des distances…"),
                              QStringLiteral("Calendrier des heures…"), QStringLiteral("Carte des lieux…"),
                              QStringLiteral("--"), QStringLiteral("Concours…")}));
    }

    void outilsEntriesAskTheShell_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("signal");
        // The number is the index of the spy expected to fire, in the order counts is built below.
        QTest::newRow("loft") << "Saisir les coordonnées du colombier…" << 0;
        QTest::newRow("velocity") << "Calcul de vitesse…" << 1;
        QTest::newRow("forecast") << "Prévisions d’arrivée…" << 2;
        QTest::newRow("distance sheet") << "Carnet des distances…" << 3;
        QTest::newRow("calendar") << "Calendrier des heures…" << 4;
        QTest::newRow("club") << "Concours…" << 5;
        QTest::newRow("map") << "Carte des lieux…" << 6;
    }
    void outilsEntriesAskTheShell()
    {
        QFETCH(QString, entry);
        QFETCH(int, signal);
        const auto w = open(dmy("22/10/2003"));
        QSignalSpy loft(w.get(), &Depart::loftEntryRequested);
        QSignalSpy velocity(w.get(), &Depart::velocityRequested);
        QSignalSpy forecast(w.get(), &Depart::forecastRequested);
        QSignalSpy sheet(w.get(), &Depart::distanceSheetRequested);
        QSignalSpy calendar(w.get(), &Depart::calendarRequested);
        QSignalSpy club(w.get(), &Depart::clubRequested);
        QSignalSpy map(w.get(), &Depart::mapRequested);
        const QStringList before = snapshot(*w);
        QAction *found = nullptr;
        // The entry is searched for by its text in the Outils menu, the second on the menu bar.
        for (QAction *a : w->menuBar()->actions()[1]->menu()->actions())
            if (a->text() == entry)
                found = a;
        QVERIFY(found);
        found->trigger();
        const QList<qsizetype> counts{loft.size(),     velocity.size(), forecast.size(), sheet.size(),
                                      calendar.size(), club.size(),     map.size()};
        // Exactly one of the seven signals fires, once; all the others stay at zero.
        QList<qsizetype> expected(7, 0);
        expected[signal] = 1;
        QCOMPARE(counts, expected);
        // Triggering an entry only emits its signal: no figure or bar moves and no settings file
        // is written.
        QCOMPARE(snapshot(*w), before);
        QCOMPARE(readSettings(), QByteArray("<none>"));
    }

    // A typed loft is shown, every spinner is back at 1000 and steps from it,
    // and the figures are those of that loft.
    void setLoftShowsItAndTheSpinnersStepFromIt_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("est");
        QTest::addColumn<double>("ouest");
        QTest::addColumn<QString>("steps");
        // Label13 to Label18 in order: latitude, east and west as shown, then the same three as
        // DDMMSS.cc numbers.
        QTest::addColumn<QStringList>("labels"); // Label13..Label18 after the steps
        QTest::newRow("east, shown") << 501020.0 << 30400.0 << 0.0 << ""
                                     << QStringList{"50:10:20,00", "03:04:00,00", "",
                                                    "501020.00",   "030400.00",   ""};
        QTest::newRow("one latitude second down")
            << 501020.0 << 30400.0 << 0.0 << "1:3:999"
            << QStringList{"50:10:19,00", "03:04:00,00", "", "501019.00", "030400.00", ""};
        QTest::newRow("one hundredth down from ,00")
            << 501020.0 << 30400.0 << 0.0 << "1:4:999"
            << QStringList{"50:10:19,99", "03:04:00,00", "", "501019.99", "030400.00", ""};
        // The hundredths of the typed values are kept through a step: east seconds +1 give
        // 03:04:01,37.
        QTest::newRow("hundredths kept")
            << 485959.75 << 30400.37 << 0.0 << "2:3:1001"
            << QStringList{"48:59:59,75", "03:04:01,37", "", "485959.75", "030401.37", ""};
        QTest::newRow("west, shown") << 463000.0 << 0.0 << 13000.5 << ""
                                     << QStringList{"46:30:00,00", "", "01:30:00,50",
                                                    "463000.00",   "", "013000.50"};
        QTest::newRow("west minute up")
            << 463000.0 << 0.0 << 13000.5 << "3:2:1001"
            << QStringList{"46:30:00,00", "", "01:31:00,50", "463000.00", "", "013100.50"};
        // On a west loft an east minute step switches to east starting from 0, giving 00:01:00.
        QTest::newRow("west loft, east spinner switches to east from 0")
            << 463000.0 << 0.0 << 13000.5 << "2:2:1001"
            << QStringList{"46:30:00,00", "00:01:00,00", "", "463000.00", "000100.00", ""};
        QTest::newRow("east loft, west spinner switches to west from 0")
            << 501020.0 << 30400.0 << 0.0 << "3:1:1001"
            << QStringList{"50:10:20,00", "", "01:00:00,00", "501020.00", "", "010000.00"};
    }
    void setLoftShowsItAndTheSpinnersStepFromIt()
    {
        QFETCH(double, lat);
        QFETCH(double, est);
        QFETCH(double, ouest);
        QFETCH(QString, steps);
        QFETCH(QStringList, labels);
        const auto w = open(dmy("22/10/2003"));
        // The bars are moved away from 1000 first, so the check below proves that setLoft puts
        // them back; the day step is a date change that must survive.
        setPositions(*w, QStringLiteral("1:1:1003,2:3:1010,3:4:1001,0:1:366")); // away from the start first
        // The typed loft: latitude, east, west.
        w->setLoft(raceday::Loft{lat, est, ouest});
        for (int set = 1; set <= 3; ++set)
            for (int i = 1; i <= 4; ++i)
                QCOMPARE(bar(*w, set, i)->value(), 1000);
        QCOMPARE(text(*w, "Label12"), QStringLiteral("23/10/03"));
        setPositions(*w, steps);
        const char *const names[] = {"Label13", "Label14", "Label15", "Label16", "Label17", "Label18"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(text(*w, names[i]), labels[i]);
    }

    // After a typed loft the figures are exactly those the spinners give for
    // the same loft.
    void setLoftComputesAsTheSpinnersDo()
    {
        const auto typed = open(dmy("22/10/2003"));
        // 46:10 N, 01:09 W typed as numbers, the same loft the bar steps below reach.
        typed->setLoft(raceday::Loft{461000.0, 0.0, 10900.0});
        const auto spun = open(dmy("22/10/2003"));
        setPositions(*spun, QStringLiteral("1:1:998,1:2:960,3:1:1001,3:2:1009"));
        // Only the thirteen labels are compared; the bar positions differ, since the typed
        // window's bars are all at 1000.
        QCOMPARE(snapshot(*typed).mid(0, 13), snapshot(*spun).mid(0, 13));
        QCOMPARE(text(*typed, "Label7"), QStringLiteral("Heure de FERMETURE personnalisée : 19h36'50\""));
        QCOMPARE(text(*typed, "Label8"), QStringLiteral("  Heure d'OUVERTURE personnalisée :   8h11'50''"));
        const raceday::Loft loft = typed->currentLoft();
        QCOMPARE(loft.lat, 461000.0);
        QCOMPARE(loft.est, 0.0);
        QCOMPARE(loft.ouest, 10900.0);
        QVERIFY(typed->chosenPoint());
        // Typing a loft leaves the chosen point on the first line.
        QCOMPARE(pointLine(*typed->chosenPoint()), kPoints[0]);
    }

    void chosenPointIsEmptyWithoutPoints()
    {
        const QStringList none;
        const auto w = open(dmy("22/10/2003"), &none);
        QVERIFY(!w->chosenPoint());
    }

    // "Mémoriser" keeps the loft shown; the next load starts from it; "Oublier"
    // removes it and the next load is the built-in one.
    void keepAndForget()
    {
        // Each test starts with no settings file, since cleanup removes it.
        QVERIFY(!QFile::exists(settingsFile()));
        {
            const auto w = open(dmy("22/10/2003"));
            QVERIFY(!action(*w, "oublierColombier")->isEnabled());
            // A west loft with hundredths, so the kept text shows the side and both decimals.
            w->setLoft(raceday::Loft{501020.0, 0.0, 13000.5});
            action(*w, "memoriserColombier")->trigger();
            // Forgetting is offered only once a loft is kept.
            QVERIFY(action(*w, "oublierColombier")->isEnabled());
        }
        const QByteArray kept = readSettings();
        // The kept loft is written as DDMMSS.cc texts, with the side given by cote.
        QVERIFY2(kept.contains("latitude=501020.00") && kept.contains("longitude=013000.50")
                     && kept.contains("cote=ouest"),
                 kept.constData());
        {
            // The closing brace above destroyed the previous window, so this load reads the kept
            // loft from the file.
            const auto w = open(dmy("22/10/2003"));
            QCOMPARE(text(*w, "Label13"), QStringLiteral("50:10:20,00"));
            QCOMPARE(text(*w, "Label14"), QString());
            QCOMPARE(text(*w, "Label15"), QStringLiteral("01:30:00,50"));
            QCOMPARE(text(*w, "Label18"), QStringLiteral("013000.50"));
            // The kept loft is a starting point, so every coordinate bar starts at 1000 from it.
            for (int set = 1; set <= 3; ++set)
                for (int i = 1; i <= 4; ++i)
                    QCOMPARE(bar(*w, set, i)->value(), 1000);
            setPositions(*w, QStringLiteral("1:3:999"));
            QCOMPARE(text(*w, "Label13"), QStringLiteral("50:10:19,00"));
            QVERIFY(action(*w, "oublierColombier")->isEnabled());
            action(*w, "oublierColombier")->trigger();
            QVERIFY(!action(*w, "oublierColombier")->isEnabled());
        }
        // After forgetting, no Colombier group is left in the file.
        QVERIFY(!readSettings().contains("Colombier"));
        // With nothing kept, this load falls back to the built-in loft.
        const auto w = open(dmy("22/10/2003"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("48:50:00,00"));
        QCOMPARE(text(*w, "Label14"), QStringLiteral("02:20:11,00"));
        QVERIFY(m_messages.isEmpty());
    }

    // Another setting in the same file outlives keeping and forgetting the loft.
    void otherSettingsAreKept()
    {
        // A group of another name must outlive keeping and forgetting the loft.
        writeSettings("[Autre]\nclef=valeur\n");
        const auto w = open(dmy("22/10/2003"));
        action(*w, "memoriserColombier")->trigger();
        QVERIFY(readSettings().contains("clef=valeur"));
        // Keeping the built-in loft writes its latitude as 485000.00.
        QVERIFY(readSettings().contains("latitude=485000.00"));
        action(*w, "oublierColombier")->trigger();
        QVERIFY(readSettings().contains("clef=valeur"));
        QVERIFY(!readSettings().contains("latitude"));
        QVERIFY(m_messages.isEmpty());
    }

    // A loft given for the run wins over the kept one and is not kept.
    void startLoftWinsAndIsNotKept()
    {
        // A kept east loft that the start loft must override.
        writeSettings("[Colombier]\nlatitude=501020.00\nlongitude=030400.00\ncote=est\n");
        const QByteArray before = readSettings();
        QFile::remove(path());
        QVERIFY(fixtures::writeLines(path(), kPoints).ok);
        toolkit::setFixedNow(QDateTime(dmy("22/10/2003"), QTime(12, 0)));
        Depart w(path());
        // Given before show, so the load starts from this loft and not from the kept one.
        w.setStartLoft(raceday::Loft{433700.0, 0.0, 13000.0});
        w.show();
        QCOMPARE(text(w, "Label13"), QStringLiteral("43:37:00,00"));
        QCOMPARE(text(w, "Label15"), QStringLiteral("01:30:00,00"));
        QCOMPARE(text(w, "Label14"), QString());
        // The start loft is not written: the file's bytes are unchanged.
        QCOMPARE(readSettings(), before);
        // The kept loft is still in the file, so forgetting stays offered.
        QVERIFY(action(w, "oublierColombier")->isEnabled()); // one is still kept
        QVERIFY(m_messages.isEmpty());
    }

    // A settings file that cannot give a loft: the built-in loft, one French
    // message, the file untouched.
    void damagedSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("message");
        // Each row is content the settings file holds before the load, and whether one message is
        // expected.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\x01garbage\x80\x81", 13) << true;
        QTest::newRow("unclosed quote")
            << QByteArray("[Colombier]\nlatitude=\"501020.00\nlongitude=030400.00\ncote=est\n") << true;
        QTest::newRow("latitude out of range")
            << QByteArray("[Colombier]\nlatitude=900000.00\nlongitude=030400.00\ncote=est\n") << true;
        QTest::newRow("minutes of 60")
            << QByteArray("[Colombier]\nlatitude=486000.00\nlongitude=030400.00\ncote=est\n") << true;
        QTest::newRow("longitude beyond 99 degrees")
            << QByteArray("[Colombier]\nlatitude=485000.00\nlongitude=1000000.00\ncote=est\n") << true;
        // Three decimals are refused, though the value is in range.
        QTest::newRow("three decimals")
            << QByteArray("[Colombier]\nlatitude=485000.001\nlongitude=030400.00\ncote=est\n") << true;
        QTest::newRow("negative") << QByteArray(
            "[Colombier]\nlatitude=-485000\nlongitude=030400.00\ncote=est\n")
                                  << true;
        QTest::newRow("not a number")
            << QByteArray("[Colombier]\nlatitude=abc\nlongitude=030400.00\ncote=est\n") << true;
        QTest::newRow("no side") << QByteArray("[Colombier]\nlatitude=485000.00\nlongitude=030400.00\n")
                                 << true;
        QTest::newRow("unknown side")
            << QByteArray("[Colombier]\nlatitude=485000.00\nlongitude=030400.00\ncote=nord\n") << true;
        QTest::newRow("group without keys") << QByteArray("[Colombier]\n") << true;
        // An empty file and a file without the loft group are not damage: no message at all.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("other settings only") << QByteArray("[Autre]\nclef=valeur\n") << false;
    }
    void damagedSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, message);
        writeSettings(content);
        const auto w = open(dmy("22/10/2003"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("48:50:00,00"));
        QCOMPARE(text(*w, "Label14"), QStringLiteral("02:20:11,00"));
        QCOMPARE(text(*w, "Label15"), QString());
        QVERIFY(text(*w, "Label5").endsWith(QStringLiteral("12h35'00''")));
        // A damaged file is left exactly as it was, never rewritten.
        QCOMPARE(readSettings(), content);
        QCOMPARE(m_messages.size(), message ? 1 : 0);
        if (message)
            QVERIFY2(m_messages[0].startsWith(QStringLiteral("Le colombier mémorisé n’a pas pu être lu")),
                     qPrintable(m_messages[0]));
        // No loft could be read, so forgetting is not offered.
        QVERIFY(!action(*w, "oublierColombier")->isEnabled());
    }

    void unreadableSettings()
    {
        // A folder at the settings file's path makes the file unreadable, which gives one message
        // and the built-in loft.
        QVERIFY(QDir().mkpath(settingsFile())); // a folder where the file should be
        const auto w = open(dmy("22/10/2003"));
        QCOMPARE(text(*w, "Label13"), QStringLiteral("48:50:00,00"));
        QCOMPARE(m_messages.size(), 1);
        // The folder is removed here because cleanup removes files only and later tests need the
        // path free.
        QVERIFY(QDir().rmdir(settingsFile()));
    }

    // ---- frame and menus -----------------------------------------------------------------

    // The help comes from a click on the frame's own background; the labels
    // inside it pass their clicks on to it, which must not count.
    void clickOnTheFrameShowsTheHelp_data()
    {
        // Each row is a widget to click and whether the help message must follow.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("help");
        QTest::newRow("frame") << "Frame1" << true;
        QTest::newRow("distance label") << "Label6" << false;
        QTest::newRow("dead-time label") << "Label5" << false;
        QTest::newRow("latitude caption") << "Label2" << false;
    }
    void clickOnTheFrameShowsTheHelp()
    {
        QFETCH(QString, target);
        QFETCH(bool, help);
        const auto w = open(dmy("22/10/2003"));
        QWidget *widget = target == u"Frame1" ? w->frame1() : w->findChild<QWidget *>(target);
        QVERIFY(widget);
        // The frame is clicked near its bottom-right corner to hit its own background; the labels
        // are clicked in their centre.
        const QPoint at = target == u"Frame1" ? QPoint(widget->width() - 5, widget->height() - 5)
                                              : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        const QStringList expected{
            QStringLiteral("Pour changer de lieu de lâcher utilisez les curseurs en bout de ligne.\n"
                           "Méthode plus rapide, taper au clavier la première lettre du lieu "
                           "souhaité.")};
        // Help from a label's forwarded click would add a message, so those rows expect none.
        QCOMPARE(m_messages, help ? expected : QStringList());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("signal");
        // Object name of the action, its caption, and the index of the signal it must emit.
        QTest::newRow("GPS") << "GPS"
                             << "Fichier des LIEUX" << 0;
        QTest::newRow("quitte") << "quitte"
                                << "Quitter" << 1;
        QTest::newRow("vers") << "vers"
                              << "?" << 2;
    }
    void menus()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(int, signal);
        const auto w = open(dmy("22/10/2003"));
        QSignalSpy editor(w.get(), &Depart::editorRequested);
        QSignalSpy quit(w.get(), &Depart::quitRequested);
        QSignalSpy about(w.get(), &Depart::aboutRequested);
        QAction *a = w->findChild<QAction *>(action);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        // The action must sit on the menu bar itself, not inside a menu.
        QVERIFY(w->menuBar()->actions().contains(a));
        a->trigger();
        QCOMPARE(editor.size(), signal == 0 ? 1 : 0);
        QCOMPARE(quit.size(), signal == 1 ? 1 : 0);
        QCOMPARE(about.size(), signal == 2 ? 1 : 0);
    }

    void titleAndHeading()
    {
        const auto w = open(dmy("22/10/2003"));
        // The title ends with nine spaces before its contact text.
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Gestion des lieux de lâcher et des heures de coucher et lever du soleil")
                     + QString(9, u' ') + QStringLiteral("Pelvaro - 01 99 00 12 34"));
        const QString heading = text(*w, "Label1");
        // The heading holds 112 characters in all.
        QCOMPARE(heading.size(), 112);
        // Its second line (from "LIEUX") puts "est" and "ouest" at the ends of the list's columns.
        const QString second = heading.mid(heading.indexOf(QStringLiteral("LIEUX")));
        // "est" ends at column 45 and "ouest" at kLineLength, the two longitude columns of the
        // list's lines.
        QCOMPARE(second.indexOf(QStringLiteral("est")) + 3, 45);
        QCOMPARE(second.indexOf(QStringLiteral("ouest")) + 5, kLineLength);
    }
};

// A main of its own instead of QTEST_MAIN, so the style can be set before any widget exists.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The Fusion style gives the scroll bars the same geometry everywhere, which the clicks at a
    // quarter and three quarters of a bar's height rely on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    DepartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_depart.moc"
