// Tests of the season's commands (--saison, --pigeon, --amateur) on a club
// built through --concours-importer from race files the test writes.
//
// The club: the season's worked example, three "vitesse" races of 2027 (N =
// 4, rounded down; every member 100 000 m away, the place p clocked p
// minutes after 09:00:00, released at 08:00:00):
//   R1 01/05 200 basketed (P = 50), R2 08/05 160 (P = 40), R3 15/05 240 (P = 60)
//   member 1 Alain:   A1 (1) R1 3rd, R2 45th, R3 10th; A2 (2) R1 20th, R2 12th, R3 70th
//   member 2 Bernard: B1 (1) R1 1st, R2 30th, R3 55th; B2 (2) R1 60th, R2 5th, R3 8th
//   the other places go to one member per race, 91, 92, 93 "Renfort",
//   whose designations 1 and 2 never arrive;
// and two races of the same four pigeons only (P = 1):
//   R4 22/05/2027, its file says "fond": A1 1st (25,0000), B1 2nd; A2 and B2 not clocked
//   R0 01/06/2026, vitesse: B2 1st (25,0000), nobody else clocked.
// Expected figures, worked by hand (coefficient = place * 100 / basketed):
//   vitesse 2027, designated: Bernard 5 prizes, 0,5 + 21,875 + 26,25 =
//   48,6250; Alain 4 prizes, 11,5 + 7,5 + 4,1667 = 23,1667. Best 2:
//   Bernard R2 + R3 4 prizes 48,1250, Alain R1 + R3 3 prizes 15,6667.
//   Every category of 2027 adds R4: Alain 5 prizes, 48,1667, first.
//   Points (vitesse 2027): Bernard 100 + 36/40 + 53/60 = 100,00 + 90,00 +
//   88,33 = 278,33; Alain 48/50 + 29/40 + 51/60 = 96,00 + 72,50 + 85,00 =
//   253,50; 92 and 93 100,00 (1st once), 91 98,00 (2nd of 50).
//   Aces, best 2: A1 1,5 + 4,1667 = 5,6667; B2 3,125 + 3,3333 = 6,4583;
//   A2 10 + 7,5 = 17,5000; B1 0,5 + 18,75 = 19,2500 (three prizes).
//   Velocities: 100000 * 60 / (3600 + 60 p) m/min, cut to the thousandth.

#include "clubdb.h"
#include "commandline.h"
#include "seasonraces.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Result of one in-process command run: the exit status, plus everything written to standard
// output and standard error. The status stays -1 until run() copies it from the invocation.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Returns true only when the file opens for writing and every byte is written. Truncate empties an
// existing file first, so rewriting a path never leaves old bytes after the new content.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// The fixture shares one club folder, m_dir, across all test functions: initTestCase fills it
// once, and the other tests only read it. The two tests that need a different club build their own
// temporary folder.
class TestSeasonCommand : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. A failed write or import aborts it, which stops the whole
    // test, since every expected figure depends on all five races being in the club.
    void initTestCase();

    void championships_data();
    void championships();
    void records_data();
    void records();
    void refusals_data();
    void refusals();
    void withoutAClubFile();
    void aRaceThatCannotBeRanked();

private:
    // Runs the command line with the program name and "--dossier <folder>" put in front of the
    // given arguments, capturing both streams.
    Run run(const QString &folder, const QStringList &arguments);

    // Club folder filled by initTestCase and read by most tests; it is removed when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

Run TestSeasonCommand::run(const QString &folder, const QStringList &arguments)
{
    Run r;
    // Each stream writes into a QString of r, so the captured text can be compared whole without
    // touching the process's real stdout or stderr.
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    const cli::Invocation inv = cli::run(QStringList{u"pelvaro"_s, u"--dossier"_s, folder} + arguments,
                                         cli::Streams{out, err});
    // The streams are flushed before r is filled in, so r.out and r.err hold everything cli::run
    // wrote through them.
    out.flush();
    err.flush();
    r.status = inv.status;
    return r;
}

void TestSeasonCommand::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so these runs leave the user's real
    // standard directories untouched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Each fixture gives the race name, date, category text, number basketed, the filler member's
    // number, and one entry per pigeon: member, ring, designation and place. Comparing with the
    // table above, an empty category text gives vitesse and place 0 marks a pigeon that was not
    // clocked.
    const std::vector<std::pair<const char *, QByteArray>> files{
        {"r1.csv",
         fixtures::seasonRaceFile("R1", "01/05/2027", "", 200, 91,
                                  {{1, "A1", 1, 3}, {1, "A2", 2, 20}, {2, "B1", 1, 1}, {2, "B2", 2, 60}})},
        {"r2.csv",
         fixtures::seasonRaceFile("R2", "08/05/2027", "", 160, 92,
                                  {{1, "A1", 1, 45}, {1, "A2", 2, 12}, {2, "B1", 1, 30}, {2, "B2", 2, 5}})},
        {"r3.csv",
         fixtures::seasonRaceFile("R3", "15/05/2027", "", 240, 93,
                                  {{1, "A1", 1, 10}, {1, "A2", 2, 70}, {2, "B1", 1, 55}, {2, "B2", 2, 8}})},
        {"r4.csv",
         fixtures::seasonRaceFile("R4", "22/05/2027", "FOND", 4, 94,
                                  {{1, "A1", 1, 1}, {1, "A2", 2, 0}, {2, "B1", 1, 2}, {2, "B2", 2, 0}})},
        {"r0.csv",
         fixtures::seasonRaceFile("R0", "01/06/2026", "", 4, 95,
                                  {{1, "A1", 1, 0}, {1, "A2", 2, 0}, {2, "B1", 1, 0}, {2, "B2", 2, 1}})},
    };
    // Every file is written and then imported into the same folder, so the club accumulates all
    // five races; R0 is imported last although its season is earlier.
    for (const auto &[name, bytes] : files) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QVERIFY(writeBytes(path, bytes));
        const Run r = run(m_dir.path(), {u"--concours-importer"_s, path});
        // On failure the import's standard error text is shown as the message.
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }
}

void TestSeasonCommand::championships_data()
{
    // Each row gives the arguments after --dossier and the whole expected standard output, one
    // string per line.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QString designated = u"Place;Numéro;Amateur;Prix;Coefficients"_s;
    // With no --championnat the designated championship is produced; the category is matched here
    // in lower case, and in other rows as "Vitesse" and "TOUTES".
    QTest::newRow("designated, vitesse")
        << QStringList{u"--saison"_s, u"2027"_s, u"--categorie"_s, u"vitesse"_s}
        << QStringList{designated, u"1;2;Bernard;5;48,6250"_s, u"2;1;Alain;4;23,1667"_s};
    QTest::newRow("designated, vitesse, best 2")
        << QStringList{u"--saison"_s,    u"2027"_s, u"--categorie"_s,   u"Vitesse"_s,
                       u"--meilleurs"_s, u"2"_s,    u"--championnat"_s, u"designes"_s}
        << QStringList{designated, u"1;2;Bernard;4;48,1250"_s, u"2;1;Alain;3;15,6667"_s};
    // Asking for 12 best results when only three vitesse races exist gives the same figures as
    // keeping every race.
    QTest::newRow("designated, best beyond the races")
        << QStringList{u"--saison"_s, u"2027"_s, u"--categorie"_s, u"vitesse"_s, u"--meilleurs"_s, u"12"_s}
        << QStringList{designated, u"1;2;Bernard;5;48,6250"_s, u"2;1;Alain;4;23,1667"_s};
    // Without --categorie the result matches "toutes". Both members have 5 prizes, so the lower
    // total wins: Alain's 23,1667 + 25 = 48,1667 beats Bernard's 48,6250. In the first row,
    // Bernard's 5 prizes beat Alain's 4 despite Bernard's higher total.
    QTest::newRow("designated, every category")
        << QStringList{u"--saison"_s, u"2027"_s}
        << QStringList{designated, u"1;1;Alain;5;48,1667"_s, u"2;2;Bernard;5;48,6250"_s};
    QTest::newRow("designated, toutes")
        << QStringList{u"--saison"_s, u"2027"_s, u"--categorie"_s, u"TOUTES"_s}
        << QStringList{designated, u"1;1;Alain;5;48,1667"_s, u"2;2;Bernard;5;48,6250"_s};
    // Only R4 counts here. B1 is 2nd of 4, a coefficient of 2 * 100 / 4 = 50 that wins no prize,
    // so Bernard has nothing and gets no line.
    QTest::newRow("designated, fond") << QStringList{u"--saison"_s, u"2027"_s, u"--categorie"_s, u"fond"_s}
                                      << QStringList{designated, u"1;1;Alain;1;25,0000"_s};
    QTest::newRow("designated, 2026")
        << QStringList{u"--saison"_s, u"2026"_s} << QStringList{designated, u"1;2;Bernard;1;25,0000"_s};
    // Equal scores share a place and the next place skips: 92 and 93 are both 3rd, with equal
    // lines ordered by member number, and 91 is 5th.
    QTest::newRow("points, vitesse") << QStringList{u"--saison"_s, u"2027"_s,          u"--categorie"_s,
                                                    u"vitesse"_s,  u"--championnat"_s, u"points"_s}
                                     << QStringList{u"Place;Numéro;Amateur;Prix;Points"_s,
                                                    u"1;2;Bernard;3;278,33"_s,
                                                    u"2;1;Alain;3;253,50"_s,
                                                    u"3;92;Renfort;1;100,00"_s,
                                                    u"3;93;Renfort;1;100,00"_s,
                                                    u"5;91;Renfort;1;98,00"_s};
    // One line per ring. The expected order follows the coefficient alone: B1 has three prizes,
    // yet it is last with 19,2500.
    QTest::newRow("aces, vitesse, best 2")
        << QStringList{u"--saison"_s,      u"2027"_s, u"--categorie"_s, u"vitesse"_s,
                       u"--championnat"_s, u"as"_s,   u"--meilleurs"_s, u"2"_s}
        << QStringList{u"Place;Numéro;Amateur;Bague;Prix;Coefficients"_s, u"1;1;Alain;A1;2;5,6667"_s,
                       u"2;2;Bernard;B2;2;6,4583"_s, u"3;1;Alain;A2;2;17,5000"_s,
                       u"4;2;Bernard;B1;3;19,2500"_s};
}

void TestSeasonCommand::championships()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    // Standard error must stay empty, and standard output must equal the expected lines, each
    // ended by a newline, including the last.
    const Run r = run(m_dir.path(), arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, expected.join(u'\n') + u'\n');
}

void TestSeasonCommand::records_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    const QString header = u"Concours;Date;Catégorie;Numéro;Désignation;Place;Engagés;Coefficient;Prix;"
                           "Vitesse (m/min)"_s;
    // B2's 2027 lines, shared by two rows. Worked R2: coefficient 5 * 100 / 160 = 3,125; velocity
    // 6 000 000 / (3600 + 300) = 1538,4615, shown as 1538,461 because it is cut, not rounded. In
    // R4, where B2 was not clocked, the place, coefficient, prize and velocity are left empty.
    const QStringList b2{u"R1;01/05/2027;vitesse;2;2/2;60;200;30,0000;;833,333"_s,
                         u"R2;08/05/2027;vitesse;2;2/2;5;160;3,1250;oui;1538,461"_s,
                         u"R3;15/05/2027;vitesse;2;2/2;8;240;3,3333;oui;1470,588"_s,
                         u"R4;22/05/2027;fond;2;2/2;;4;;;"_s};
    // Without --saison the pigeon's lines cover every season by date, so R0 of 2026 comes first.
    QTest::newRow("a pigeon, every season")
        << QStringList{u"--pigeon"_s, u"B2"_s}
        << QStringList{header, u"R0;01/06/2026;vitesse;2;2/2;1;4;25,0000;oui;1639,344"_s} + b2;
    QTest::newRow("a pigeon, one season")
        << QStringList{u"--pigeon"_s, u"B2"_s, u"--saison"_s, u"2027"_s} << QStringList{header} + b2;
    // One line per pigeon and race, with designation 1/2 before 2/2. Only lines with a coefficient
    // of 25,0000 or less carry "oui"; 28,1250 and 29,1667 do not.
    QTest::newRow("a member, one season")
        << QStringList{u"--amateur"_s, u"1"_s, u"--saison"_s, u"2027"_s}
        << QStringList{header,
                       u"R1;01/05/2027;vitesse;1;1/2;3;200;1,5000;oui;1587,301"_s,
                       u"R1;01/05/2027;vitesse;1;2/2;20;200;10,0000;oui;1250,000"_s,
                       u"R2;08/05/2027;vitesse;1;1/2;45;160;28,1250;;952,380"_s,
                       u"R2;08/05/2027;vitesse;1;2/2;12;160;7,5000;oui;1388,888"_s,
                       u"R3;15/05/2027;vitesse;1;1/2;10;240;4,1667;oui;1428,571"_s,
                       u"R3;15/05/2027;vitesse;1;2/2;70;240;29,1667;;769,230"_s,
                       u"R4;22/05/2027;fond;1;1/2;1;4;25,0000;oui;1639,344"_s,
                       u"R4;22/05/2027;fond;1;2/2;;4;;;"_s};
}

void TestSeasonCommand::records()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const Run r = run(m_dir.path(), arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, expected.join(u'\n') + u'\n');
}

void TestSeasonCommand::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Standard error need only contain the message, but standard output is compared exactly.
    QTest::addColumn<QString>("out"); // what is printed all the same

    const QString none;
    // Adds one data row; out defaults to an empty string for refusals that print nothing.
    const auto row = [&](const char *name, QStringList arguments, int status, const QString &message,
                         const QString &out = QString()) {
        QTest::newRow(name) << arguments << status << message << out;
    };
    // ---- the command line alone (exit 2, no file read)
    row("a year of two digits", {u"--saison"_s, u"27"_s}, 2,
        u"--saison demande une année en quatre chiffres"_s);
    // Only the part naming the rejected value is checked, since the start of the message is
    // covered by the row above.
    row("a year that is no number", {u"--saison"_s, u"deux"_s}, 2, u"(ici « deux »)"_s);
    row("the season twice", {u"--saison"_s, u"2027"_s, u"--saison"_s, u"2026"_s}, 2,
        u"--saison ne peut être donné qu’une fois."_s);
    row("unknown championship", {u"--saison"_s, u"2027"_s, u"--championnat"_s, u"tout"_s}, 2,
        u"Championnat inconnu : « tout ». Écrivez designes, points ou as."_s);
    row("unknown category", {u"--saison"_s, u"2027"_s, u"--categorie"_s, u"grand fond"_s}, 2,
        u"Catégorie inconnue : « grand fond ». Écrivez vitesse, petit-demi-fond, demi-fond, fond ou "
        u"grand-fond, "
        "ou toutes."_s);
    row("best zero", {u"--saison"_s, u"2027"_s, u"--meilleurs"_s, u"0"_s}, 2,
        u"--meilleurs demande un nombre entier de 1 à 9999 (ici « 0 »)."_s);
    row("best not whole", {u"--saison"_s, u"2027"_s, u"--meilleurs"_s, u"2,5"_s}, 2, u"(ici « 2,5 »)"_s);
    row("best without the season", {u"--meilleurs"_s, u"2"_s}, 2,
        u"L’option --meilleurs ne s’emploie qu’avec --saison."_s);
    row("championship without the season", {u"--championnat"_s, u"as"_s}, 2,
        u"L’option --championnat ne s’emploie qu’avec --saison."_s);
    row("a pigeon with a championship", {u"--pigeon"_s, u"B2"_s, u"--championnat"_s, u"as"_s}, 2,
        u"--pigeon ne prend que --saison : --championnat ne s’emploie pas avec lui."_s);
    row("a member with a category",
        {u"--amateur"_s, u"1"_s, u"--saison"_s, u"2027"_s, u"--categorie"_s, u"fond"_s}, 2,
        u"--amateur ne prend que --saison : --categorie ne s’emploie pas avec lui."_s);
    row("a pigeon and a member", {u"--pigeon"_s, u"B2"_s, u"--amateur"_s, u"1"_s}, 2,
        u"--pigeon et --amateur ne peuvent pas être demandés ensemble."_s);
    // A ring made only of a space counts as empty.
    row("an empty ring", {u"--pigeon"_s, u" "_s}, 2, u"--pigeon demande une bague."_s);
    row("member zero", {u"--amateur"_s, u"0"_s}, 2, u"--amateur demande un numéro d’amateur"_s);
    row("member too large", {u"--amateur"_s, u"1000000"_s}, 2, u"(ici « 1000000 »)"_s);
    row("an argument", {u"--saison"_s, u"2027"_s, u"R1"_s}, 2, u"Argument inattendu : R1"_s);
    row("with another command", {u"--saison"_s, u"2027"_s, u"--concours-liste"_s}, 2,
        u"ne peuvent pas être demandés ensemble"_s);
    // ---- the club's record (exit 1)
    row("an unknown ring", {u"--pigeon"_s, u"ZZ-9"_s}, 1,
        u"La bague « ZZ-9 » n’a été engagée dans aucun concours de la base du club."_s);
    // B2 raced in 2026 and 2027, so only the season makes the ring unknown here, and the message
    // names the year.
    row("a ring of another season", {u"--pigeon"_s, u"B2"_s, u"--saison"_s, u"2025"_s}, 1,
        u"La bague « B2 » n’a été engagée dans aucun concours de la base du club en 2025."_s);
    row("an unknown member", {u"--amateur"_s, u"555"_s}, 1,
        u"L’amateur 555 n’est pas dans la base du club."_s);
    // ---- nothing to rank (exit 0, said on standard error)
    row("a season without races", {u"--saison"_s, u"2025"_s}, 0,
        u"Aucun concours en 2025 dans la base du club."_s, u"Place;Numéro;Amateur;Prix;Coefficients\n"_s);
    row("a category without races",
        {u"--saison"_s, u"2027"_s, u"--categorie"_s, u"demi-fond"_s, u"--championnat"_s, u"as"_s}, 0,
        u"Aucun concours en 2027 (demi-fond) dans la base du club."_s,
        u"Place;Numéro;Amateur;Bague;Prix;Coefficients\n"_s);
    // Member 91 exists through R1 of 2027 only, so 2026 finds none of its pigeons.
    row("a member without pigeons that season", {u"--amateur"_s, u"91"_s, u"--saison"_s, u"2026"_s}, 0,
        u"L’amateur 91 n’a engagé aucun pigeon en 2026."_s,
        u"Concours;Date;Catégorie;Numéro;Désignation;Place;Engagés;Coefficient;Prix;Vitesse (m/min)\n"_s);
}

void TestSeasonCommand::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, out);
    const Run r = run(m_dir.path(), arguments);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, out);
}

// Without club.sqlite: an empty season, an unknown ring; nothing created.
// A file that is no club database is refused.
void TestSeasonCommand::withoutAClubFile()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // With no club database, the season command still succeeds and prints only the header.
    Run r = run(empty.path(), {u"--saison"_s, u"2027"_s, u"--championnat"_s, u"points"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, u"Place;Numéro;Amateur;Prix;Points\n"_s);
    QCOMPARE(r.err, u"Aucun concours en 2027 dans la base du club.\n"_s);
    // An unknown ring gives exit 1 both with and without a club database.
    r = run(empty.path(), {u"--pigeon"_s, u"B2"_s});
    QCOMPARE(r.status, 1);
    QCOMPARE(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // A file named club.sqlite that holds CSV text is not a SQLite database. It is refused with
    // exit 1 and nothing on standard output, not even the header printed for an empty season.
    QVERIFY(writeBytes(QDir(empty.path()).filePath(u"club.sqlite"_s), "Numéro;Nom\n12;Dupont\n"));
    r = run(empty.path(), {u"--saison"_s, u"2027"_s});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"ce n’est pas un fichier SQLite"_s), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// A race kept in the club whose ranking is refused (a pigeon clocked 30 s
// after the release, 100 000 m away) stops the season: exit 1, nothing printed.
void TestSeasonCommand::aRaceThatCannotBeRanked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = QDir(dir.path()).filePath(u"rapide.csv"_s);
    // A race with a single member and a single pigeon clocked at 09:00:00, whose import must
    // succeed before its reading is altered.
    QVERIFY(writeBytes(file,
                       "CONCOURS;Rapide;ORLEANS;475410;15430;0;01/05/2027;08:00:00;aucune;4;bas;3\n"
                       "AMATEUR;1;Alain;485000;22011;0\nDISTANCE;1;100000\nENGAGE;1;A1;1\n"
                       "CONSTAT;A1;01/05/2027;09:00:00\n"));
    QCOMPARE(run(dir.path(), {u"--concours-importer"_s, file}).status, 0);
    // The import takes only what the ranking takes: the reading is changed
    // afterwards, as another program writing the club could.
    {
        // The database is opened directly for writing; the braces end db's lifetime before the
        // commands are run.
        club::Database db;
        QVERIFY(db.open(club::databasePathFor(QDir(dir.path()).filePath(u"distgen"_s)),
                        club::Database::Mode::Write));
        const club::Race race = db.race(u"Rapide"_s).value();
        race::MemberEntries member = race::memberEntries(race.entries, 1);
        // 30 s after the release, in tenths of a second.
        member.arrivals.at(0).reading = race.entries.race.release * race::kTenthsPerSecond + 300;
        QVERIFY2(db.setRaceMember(race.id, QString::fromStdString(race.entries.race.name), member),
                 qPrintable(db.error()));
    }
    // Both the season and the pigeon record rank the club's races, so each stops on this race with
    // exit 1 and prints nothing to standard output.
    for (const QStringList &arguments :
         {QStringList{u"--saison"_s, u"2027"_s}, QStringList{u"--pigeon"_s, u"A1"_s}}) {
        const Run r = run(dir.path(), arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(
                     u"Le concours « Rapide » ne peut pas être classé (champ « heure » : La vitesse"_s),
                 qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }
}

// Builds a main that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSeasonCommand)
#include "tst_seasoncommand.moc"
