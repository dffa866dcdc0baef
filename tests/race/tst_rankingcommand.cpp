// The command --classement end to end, through the program's command line:
// the club's race file (club-race.csv, worked by hand in
// tst_racearithmetic.cpp) printed as CSV, the bad uses, the refused files
// and the summer-time remark.
#include "commandline.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the ranking command through cli::run, as the program's own command line would, and captures
// standard output and standard error in strings for comparison with the expected CSV sheet, the
// messages and the exit status. run() prefixes every argument list with the program name and
// --dossier pointing at the test's temporary directory, and write() places generated race files in
// that same directory. initTestCase enables test mode and checks the directory before any run. The
// rows cover the four sheets chosen by --tous and --premiers, misuses of the options (status 2),
// refused or missing files (status 1), and the remark printed for dates outside summer time.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Header of every sheet: twelve columns separated by ';' and ending with LF.
const QString kHeader = QStringLiteral(
    "Place;Numéro;Amateur;Bague;Désignation;Distance (m);Constat;Neutralisé;"
    "Temps de vol;Vitesse (m/min);Coefficient;Prix\n");

// The club's race, every pigeon ranked (see tst_racearithmetic.cpp for each
// figure): 11 basketed, P = 2.
const QStringList kAll{
    "1;1;Martin;A1;1/4;341029;24/07/2027 12:56:40,0;0:00:00,0;5:41:40,0;998,133;9,0909;oui",
    "1;4;Durand;D1;1/3;341029;24/07/2027 12:56:40,0;0:00:00,0;5:41:40,0;998,133;9,0909;oui",
    "3;4;Durand;D2;2/3;341029;24/07/2027 14:59:57,8;0:00:00,0;7:44:57,8;733,453;27,2727;",
    "4;2;\"Bernard \"\"le Lorrain\"\"\";B1;1/2;400000;24/07/2027 "
    "22:00:00,0;0:12:50,0;14:32:10,0;458,627;36,3636;",
    "5;2;\"Bernard \"\"le Lorrain\"\"\";B2;2/2;400000;25/07/2027 "
    "05:30:00,0;7:36:09,0;14:38:51,0;455,140;45,4545;",
    "6;3;\"Petit; père\";C1;1/2;350000;25/07/2027 06:00:00,0;7:36:09,0;15:08:51,0;385,102;54,5455;",
    "7;1;Martin;A2;2/4;341029;26/07/2027 07:00:00,0;15:14:46,0;32:30:14,0;174,865;63,6364;",
};
// The first designated: 4 members, P = 1, coefficients 100 p / 4.
const QStringList kFirsts{
    "1;1;Martin;A1;1/4;341029;24/07/2027 12:56:40,0;0:00:00,0;5:41:40,0;998,133;25,0000;oui",
    "1;4;Durand;D1;1/3;341029;24/07/2027 12:56:40,0;0:00:00,0;5:41:40,0;998,133;25,0000;oui",
    "3;2;\"Bernard \"\"le Lorrain\"\"\";B1;1/2;400000;24/07/2027 "
    "22:00:00,0;0:12:50,0;14:32:10,0;458,627;75,0000;",
    "4;3;\"Petit; père\";C1;1/2;350000;25/07/2027 06:00:00,0;7:36:09,0;15:08:51,0;385,102;100,0000;",
};

// Expected output: the header, then each row followed by LF; an empty list gives the header alone.
QString sheet(const QStringList &lines)
{
    QString text = kHeader;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

} // namespace

// Qt Test runs each private slot as a case; each _data slot fills the table that the slot of the
// same name fetches.
class TestRankingCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sheets_data();
    void sheets();
    void badUses_data();
    void badUses();
    void refusedFiles_data();
    void refusedFiles();
    void summerTimeRemark();

private:
    Run run(const QStringList &arguments);
    QString write(const QString &name, const QByteArray &bytes);
    // One temporary directory for the whole test object, removed when the object is destroyed;
    // every run and every written file uses it.
    QTemporaryDir m_dir;
};

void TestRankingCommand::initTestCase()
{
    // Test mode points QStandardPaths at test-only locations, so anything the program stores there
    // stays out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

Run TestRankingCommand::run(const QStringList &arguments)
{
    Run r;
    // The command writes through these streams straight into the Run's strings.
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    const cli::Invocation inv = cli::run(
        QStringList{QStringLiteral("pelvaro"), QStringLiteral("--dossier"), m_dir.path()} + arguments,
        cli::Streams{out, err});
    // QTextStream buffers its output, so without these flushes the strings could lack the tail of
    // what was printed.
    out.flush();
    err.flush();
    // A run that would start the windows instead of finishing is recorded as -2, distinct from
    // every exit status and from the unset -1.
    r.status = inv.startWindows ? -2 : inv.status;
    return r;
}

QString TestRankingCommand::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A failed open or a short write ends the process, since a truncated race file would only
    // produce misleading failures later.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return path;
}

void TestRankingCommand::sheets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    // With no option only prized pigeons are printed: the first two rows of kAll, both marked oui.
    QTest::newRow("the prized") << QStringList{} << sheet(kAll.mid(0, 2));
    QTest::newRow("--tous") << QStringList{"--tous"} << sheet(kAll);
    // --premiers ranks only each member's first designated pigeon, and without --tous only the
    // prized rows are printed.
    QTest::newRow("--premiers") << QStringList{"--premiers"} << sheet(kFirsts.mid(0, 2));
    QTest::newRow("--premiers --tous") << QStringList{"--premiers", "--tous"} << sheet(kFirsts);
    // The order of the two options does not change the sheet.
    QTest::newRow("--tous first") << QStringList{"--tous", "--premiers"} << sheet(kFirsts);
}

void TestRankingCommand::sheets()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const Run r = run(QStringList{"--classement", QFINDTESTDATA("club-race.csv")} + options);
    // The published distances are far from the official ones computed from
    // the lofts (Andoyer-Lambert, computed apart: 711276 and 413087 m): a
    // warning each, and the race is ranked all the same.
    QCOMPARE(
        r.err,
        QStringLiteral("Attention : L’amateur 2 : la distance publiée (400000 m) s’écarte de 43,8 % de la "
                       "distance calculée (711276 m).\n"
                       "Attention : L’amateur 3 : la distance publiée (350000 m) s’écarte de 15,3 % de la "
                       "distance calculée (413087 m).\n"));
    // The warnings do not stop the ranking; the exit status is still 0.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, expected);
}

void TestRankingCommand::badUses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString file = QFINDTESTDATA("club-race.csv");
    const QString hint = QStringLiteral("Tapez « pelvaro --help » pour l’aide.\n");
    // --tous and --premiers without --classement are refused, with no help hint.
    QTest::newRow("--tous alone") << QStringList{"--tous"}
                                  << "--tous ne s’emploie qu’avec --classement FICHIER.csv.\n";
    QTest::newRow("--premiers alone")
        << QStringList{"--premiers"} << "--premiers ne s’emploie qu’avec --classement FICHIER.csv.\n";
    QTest::newRow("twice") << QStringList{"--classement", file, "--classement", file}
                           << "--classement ne peut être donné qu’une fois.\n";
    // A blank file name counts as no name.
    QTest::newRow("an empty name") << QStringList{"--classement", " "}
                                   << "--classement demande un nom de fichier de concours.\n";
    // Only some messages are followed by the help hint: an unexpected argument, a missing value
    // and two commands together.
    QTest::newRow("an extra argument")
        << QStringList{"--classement", file, "autre.csv"} << "Argument inattendu : autre.csv\n" + hint;
    QTest::newRow("no file") << QStringList{"--classement"}
                             << "Il manque une valeur après l’option --classement.\n" + hint;
    QTest::newRow("with another command")
        << QStringList{"--classement", file, "--vitesse"}
        << "--vitesse et --classement ne peuvent pas être demandés ensemble.\n" + hint;
}

// A misuse exits with status 2, a message on standard error and nothing on standard output.
void TestRankingCommand::badUses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = run(arguments);
    QCOMPARE(r.err, message);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 2);
}

// A file that cannot be read or whose race is refused: exit 1, the reasons
// on standard error, nothing on standard output.
void TestRankingCommand::refusedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1: the file's path
    // An empty content means no file is written, so the path stays absent.
    QTest::newRow("missing") << "absent.csv" << QByteArray() << "Le fichier de concours %1 n’existe pas.\n";
    QTest::newRow("a ring not basketed")
        << "bague.csv"
        << QByteArray("CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3\n"
                      "AMATEUR;1;Martin;485000;22011;0\n"
                      "ENGAGE;1;A1;1\n"
                      "CONSTAT;A2;24/07/2027;12:00:00\n")
        << "Concours refusé : %1\nligne 4, champ « bague » : La bague « A2 » n’est pas engagée.\n";
    // 341029 m in 100 s.
    QTest::newRow("a clock to check")
        << "horloge.csv"
        << QByteArray("CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3\n"
                      "AMATEUR;1;Martin;485000;22011;0\n"
                      "ENGAGE;1;A1;1\n"
                      "ENGAGE;1;A2;2\n"
                      "CONSTAT;A2;24/07/2027;12:00:00\n"
                      "CONSTAT;A1;24/07/2027;07:16:40\n")
        << "Concours refusé : %1\nligne 6, champ « heure » : La vitesse de la bague « A1 » dépasse 3000 "
           "m/min "
           "(204617,400) : vérifiez cette horloge.\n";
    QByteArray many("CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3\n");
    QString manyMessage = QStringLiteral("Concours refusé : %1\n");
    for (int i = 1; i <= 25; ++i) {
        many += "ENGAGE;" + QByteArray::number(i) + ";A;1\n";
        if (i <= 20)
            manyMessage += QStringLiteral(
                               "ligne %1, champ « numéro » : Aucun amateur ne porte le numéro %2.\n")
                               .arg(i + 1)
                               .arg(i);
    }
    QTest::newRow("25 refusals") << "nombreux.csv" << many << manyMessage + "… et 5 autres refus.\n";
}

void TestRankingCommand::refusedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // Rows with content get a real file written; an empty content keeps the path of a missing
    // file.
    const QString path = content.isEmpty() ? m_dir.filePath(name) : write(name, content);
    const Run r = run({"--classement", path});
    // %1 in the expected message is filled with the path actually used.
    QCOMPARE(r.err, message.arg(path));
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 1);
}

// Released 05/11/2027 (winter time) and clocked the next day: the times are
// still the program's summer time, and each date says so once.
//   rule aucune, 60000 m; 1-1 home 05/11 09:00:00,0 (1 h: 1000 m/min),
//   1-2 home 06/11 08:00:00,0 (25 h: 40 m/min).
void TestRankingCommand::summerTimeRemark()
{
    const QString path = write(QStringLiteral("hiver.csv"),
                               "CONCOURS;Hiver;NANTES;471300;0;13300;05/11/2027;08:00:00;aucune;2;haut;3\n"
                               "AMATEUR;1;Martin;485000;22011;0\n"
                               "DISTANCE;1;60000\n"
                               "ENGAGE;1;1-1;1\n"
                               "ENGAGE;1;1-2;2\n"
                               "CONSTAT;1-1;05/11/2027;09:00:00\n"
                               "CONSTAT;1-2;06/11/2027;08:00:00\n");
    // The ranking of a file whose dates fall outside summer time.
    const Run r = run({"--classement", path});
    QCOMPARE(
        r.err,
        QStringLiteral("Remarque : le 05/11/2027 n’est pas en heure d’été ; les heures sont comptées "
                       "en heure d’été (UT + 2 h).\n"
                       "Remarque : le 06/11/2027 n’est pas en heure d’été ; les heures sont comptées "
                       "en heure d’été (UT + 2 h).\n"
                       // 341029 m by Andoyer-Lambert, computed apart.
                       "Attention : L’amateur 1 : la distance publiée (60000 m) s’écarte de 82,4 % de la "
                       "distance calculée (341029 m).\n"));
    // The remarks and the warning leave the exit status at 0.
    QCOMPARE(r.status, 0);
    // P = 2 / 2 = 1; coefficients 50 and 100.
    QCOMPARE(
        r.out,
        sheet({"1;1;Martin;1-1;1/2;60000;05/11/2027 09:00:00,0;0:00:00,0;1:00:00,0;1000,000;50,0000;oui"}));
}

// Creates a QCoreApplication, with no GUI, for the command to run under.
QTEST_GUILESS_MAIN(TestRankingCommand)
#include "tst_rankingcommand.moc"
