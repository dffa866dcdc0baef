// The velocity and forecast commands, driven as the program's dispatcher
// drives them: options parsed with parse(), then the command run on string
// streams. Expected outputs worked out by hand (see tests/calc/tst_velocity.cpp
// for the night bounds of 24/07/2027).
#include "velocitycommand.h"

#include "lieux.h"
#include "pointfile.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one command run. Status stays -1 when parsing fails or when neither --vitesse nor
// --previsions is present, so a row expecting cli::kOk or an error code also catches a command
// that was never dispatched. out and err collect what the command wrote to its two streams.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// Every slot drives the velocity or forecast command through run(). They all share m_env, which
// initTestCase builds once. Slots that need another loft or point file work on a copy, so later
// slots still see the six-point file and the built-in loft.
class TestVelocityCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void velocity_data();
    void velocity();
    void forecast_data();
    void forecast();
    void defaultForecast();
    void refusals_data();
    void refusals();
    void unreadableFile();
    void noSunsetAtTheLoft();
    void summerTimeRemark();

private:
    // Overload with an explicit environment, for slots whose distgen path or loft must differ from
    // m_env.
    Run run(const QStringList &arguments, const cli::Environment &env);
    Run run(const QStringList &arguments) { return run(arguments, m_env); }
    // Holds the distgen file for the whole run. It is created once and deleted with the test
    // object, together with its folder.
    QTemporaryDir m_dir;
    cli::Environment m_env;
};

// Mirrors the dispatcher. A QCommandLineParser that knows only the velocity options parses the
// arguments, then the matching run function writes into QTextStreams over the Run's own strings.
Run TestVelocityCommand::run(const QStringList &arguments, const cli::Environment &env)
{
    QCommandLineParser parser;
    cli::addVelocityOptions(parser);
    Run result;
    // QCommandLineParser::parse treats the first element as the program name, so one is prepended;
    // otherwise the first option would be lost. A parse failure, such as an unknown option, leaves
    // status at -1 with the parser's text in err.
    if (!parser.parse(QStringList{QStringLiteral("pelvaro")} + arguments)) {
        result.err = parser.errorText();
        return result;
    }
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    const cli::Streams streams{out, err};
    // Only one command runs. When both flags are given, one branch is still taken, and that
    // command must itself refuse the pair, as the "both commands" row expects.
    if (cli::isVelocityCommand(parser))
        result.status = cli::runVelocityCommand(parser, env, streams);
    else if (cli::isForecastCommand(parser))
        result.status = cli::runForecastCommand(parser, env, streams);
    return result;
}

void TestVelocityCommand::initTestCase()
{
    // Every path below lives in this temporary folder, so a folder that could not be created makes
    // the rest meaningless.
    QVERIFY(m_dir.isValid());
    // Six points chosen for the name lookup. NANTES and NANTES SUD are the two offered when "nant"
    // is not found. TOURS and "  Tours" become one name once blanks are trimmed and case is
    // ignored. The refusal texts print the third field as "est" and the fourth as "ouest".
    const QStringList lines{
        formligne(Lieu{QStringLiteral("NANTES"), 471300, 0, 13300}),
        formligne(Lieu{QStringLiteral("NANTES SUD"), 471000, 0, 13300}),
        formligne(Lieu{QStringLiteral("CHIMAY"), 500306, 40000, 0}),
        formligne(Lieu{QStringLiteral("Barcelone"), 412300, 21000, 0}),
        formligne(Lieu{QStringLiteral("TOURS"), 472300, 4100, 0}),
        formligne(Lieu{QStringLiteral("  Tours"), 472400, 4100, 0}),
    };
    // The night lengths expected below, such as 7h36'09" for 24/07/2027, depend on this loft.
    m_env.loft = raceday::kBuiltInLoft;
    m_env.distgenPath = m_dir.filePath(QStringLiteral("distgen"));
    // If the file cannot be written, the error text is shown and the test case stops before any
    // slot runs.
    const SaveResult written = fixtures::writeLines(m_env.distgenPath, lines);
    QVERIFY2(written.ok, qPrintable(written.error));
}

void TestVelocityCommand::velocity_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // Trace: release 07:15:00 to arrival 06:40:12 is 23h25'12". Removing the 7h36'09" night leaves
    // 15h49'03" = 56943 s = 949.05 min, and 341029 / 949.05 = 359.337 m/min.
    QTest::newRow("worked example")
        << QStringList{"--vitesse",
                       "--lieu",
                       "NANTES",
                       "--lacher",
                       "24/07/2027 07:15:00",
                       "--constat",
                       "25/07/2027 06:40:12"}
        << QStringLiteral("Lieu de lâcher : NANTES\nDistance : 341029 m\nNeutralisé : 7h36'09\"\n"
                          "Temps de vol : 15h49'03\"\nVitesse : 359,337 m/min\n");
    // "  nantes " is trimmed and matched without case, yet the output shows the stored NANTES.
    // Fixed hours 22:00-05:00 neutralise exactly 7h: 23h25'12" - 7h = 16h25'12" = 985.2 min, and
    // 341029 / 985.2 = 346.152.
    QTest::newRow("fixed hours, name in small letters with blanks")
        << QStringList{"--vitesse",           "--lieu",    "  nantes ",           "--lacher",
                       "24/07/2027 07:15:00", "--constat", "25/07/2027 06:40:12", "--neutralisation",
                       "22:00-05:00"}
        << QStringLiteral("Lieu de lâcher : NANTES\nDistance : 341029 m\nNeutralisé : 7h00'00\"\n"
                          "Temps de vol : 16h25'12\"\nVitesse : 346,152 m/min\n");
    // The --option=value form is accepted as well. "colombier" neutralises the same 7h36'09" as
    // the first row, which names no rule. 828060 m over 17h11'21" = 1031.35 min gives 802.889.
    QTest::newRow("colombier named, far point")
        << QStringList{"--vitesse", "--lieu=barcelone", "--lacher=24/07/2027 07:15:00",
                       "--constat=25/07/2027 08:02:30", "--neutralisation=colombier"}
        << QStringLiteral("Lieu de lâcher : Barcelone\nDistance : 828060 m\nNeutralisé : 7h36'09\"\n"
                          "Temps de vol : 17h11'21\"\nVitesse : 802,889 m/min\n");
    // With "aucune" the whole 23h25'12" = 1405.2 min counts: 341029 / 1405.2 = 242.690.
    QTest::newRow("no night neutralised")
        << QStringList{"--vitesse",
                       "--lieu",
                       "NANTES",
                       "--lacher",
                       "24/07/2027 07:15:00",
                       "--constat",
                       "25/07/2027 06:40:12",
                       "--neutralisation",
                       "aucune"}
        << QStringLiteral("Lieu de lâcher : NANTES\nDistance : 341029 m\nNeutralisé : 0h00'00\"\n"
                          "Temps de vol : 23h25'12\"\nVitesse : 242,690 m/min\n");
    // Options may come in any order. A flight within one day crosses no night: 07:15 to 13:30 is
    // 375 min, and 181419 / 375 = 483.784.
    QTest::newRow("same day") << QStringList{"--lieu",
                                             "chimay",
                                             "--vitesse",
                                             "--lacher",
                                             "24/07/2027 07:15:00",
                                             "--constat",
                                             "24/07/2027 13:30:00"}
                              << QStringLiteral(
                                     "Lieu de lâcher : CHIMAY\nDistance : 181419 m\nNeutralisé : 0h00'00\"\n"
                                     "Temps de vol : 6h15'00\"\nVitesse : 483,784 m/min\n");
}

void TestVelocityCommand::velocity()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    // err must stay empty, so any remark, such as the summer-time one, would fail these rows.
    const Run r = run(arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, cli::kOk);
    QCOMPARE(r.out, output);
}

void TestVelocityCommand::forecast_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // 828060 m at 800 m/min takes 1035.075 min = 17h15'04.5". Without the night that lands at
    // 00:30:05, which falls inside the night, so the 7h36'09" is added: 08:06:14. At 1000 m/min,
    // 828.06 min = 13h48'03.6" lands at 21:03:04, before the night, and nothing is added.
    // 800-1000/200 yields exactly the two ends.
    QTest::newRow("both sides of the night")
        << QStringList{"--previsions",        "--lieu",     "BARCELONE",   "--lacher",
                       "24/07/2027 07:15:00", "--vitesses", "800-1000/200"}
        << QStringLiteral("Vitesse (m/min);Arrivée\n800;25/07/2027 08:06:14\n1000;24/07/2027 21:03:04\n");
    // The same 800 m/min flight without neutralisation gives the 00:30:05 that the first row then
    // shifts by the night. "800-800" with no step gives a single speed.
    QTest::newRow("no night")
        << QStringList{"--previsions", "--lieu",  "BARCELONE",        "--lacher", "24/07/2027 07:15:00",
                       "--vitesses",   "800-800", "--neutralisation", "aucune"}
        << QStringLiteral("Vitesse (m/min);Arrivée\n800;25/07/2027 00:30:05\n");
    // 341029 m at 800 m/min is 426.29 min = 7h06'17", arriving at 14:21:17. At 1200 m/min it is
    // 4h44'11", arriving at 11:59:11. Both land before any night.
    QTest::newRow("two speeds of the worked example")
        << QStringList{"--previsions",        "--lieu",     "nantes",      "--lacher",
                       "24/07/2027 07:15:00", "--vitesses", "800-1200/400"}
        << QStringLiteral("Vitesse (m/min);Arrivée\n800;24/07/2027 14:21:17\n1200;24/07/2027 11:59:11\n");
}

void TestVelocityCommand::forecast()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run r = run(arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, cli::kOk);
    QCOMPARE(r.out, output);
}

void TestVelocityCommand::defaultForecast()
{
    // Without --vitesses the range runs from 800 to 1800 by 50: (1800 - 800) / 50 + 1 = 21 rows.
    // Row 1 is 800, row 9 is 800 + 8 × 50 = 1200, and row 21 is 1800, whose 189.46 min flight
    // lands at 10:24:28.
    const Run r = run({"--previsions", "--lieu", "NANTES", "--lacher", "24/07/2027 07:15:00"});
    QCOMPARE(r.status, cli::kOk);
    // The text must begin with the header itself, not with a U+FEFF byte-order mark.
    QVERIFY(!r.out.startsWith(QChar(0xFEFF)));
    const QStringList lines = r.out.split(u'\n');
    QCOMPARE(lines.size(), 23); // header, 21 rows, and the empty text after the last line end
    QCOMPARE(lines.at(0), QStringLiteral("Vitesse (m/min);Arrivée"));
    QCOMPARE(lines.at(1), QStringLiteral("800;24/07/2027 14:21:17"));
    QCOMPARE(lines.at(9), QStringLiteral("1200;24/07/2027 11:59:11"));
    QCOMPARE(lines.at(21), QStringLiteral("1800;24/07/2027 10:24:28"));
    QCOMPARE(lines.at(22), QString());
}

void TestVelocityCommand::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("status"); // 1 when the file decides, 2 when the command line alone does
    const QStringList release{"--lacher", "24/07/2027 07:15:00"};
    // "nant" matches no name, so only the points whose names are near it are listed, in file
    // order.
    QTest::newRow("unknown point")
        << QStringList{"--vitesse", "--lieu", "nant", "--constat", "25/07/2027 06:40:12"} + release
        << QStringLiteral("Le lieu de lâcher « nant » n’est pas dans la liste. Lieux possibles :\n"
                          "  NANTES : 471300 N, ouest 13300\n  NANTES SUD : 471000 N, ouest 13300\n")
        << int(cli::kFailed);
    // The blanks around LILLE are trimmed in the message. With no name near it, all six points are
    // listed.
    QTest::newRow("unknown point, nothing near")
        << QStringList{"--previsions", "--lieu", " LILLE "} + release
        << QStringLiteral("Le lieu de lâcher « LILLE » n’est pas dans la liste. Lieux possibles :\n"
                          "  NANTES : 471300 N, ouest 13300\n  NANTES SUD : 471000 N, ouest 13300\n"
                          "  CHIMAY : 500306 N, est 40000\n  Barcelone : 412300 N, est 21000\n"
                          "  TOURS : 472300 N, est 4100\n  Tours : 472400 N, est 4100\n")
        << int(cli::kFailed);
    // "tours" matches both TOURS and "  Tours", so the command refuses to choose. Only the file
    // makes this an error, hence kFailed.
    QTest::newRow("two points of that name")
        << QStringList{"--vitesse", "--lieu", "tours", "--constat", "25/07/2027 06:40:12"} + release
        << QStringLiteral(
               "Plusieurs lieux de lâcher s’appellent « tours » ; corrigez la liste dans l’éditeur :\n"
               "  TOURS : 472300 N, est 4100\n  Tours : 472400 N, est 4100\n")
        << int(cli::kFailed);
    // One second before release is already refused.
    QTest::newRow("arrival before release")
        << QStringList{"--vitesse", "--lieu", "NANTES", "--constat", "24/07/2027 07:14:59"} + release
        << QStringLiteral("L’heure de constat doit être postérieure à l’heure du lâcher.\n")
        << int(cli::kBadUse);
    // 23:00 and 05:00 lie in the same neutralised night, so the whole interval is removed. A zero
    // flight time is refused rather than given a speed.
    QTest::newRow("zero flight")
        << QStringList{"--vitesse",
                       "--lieu",
                       "NANTES",
                       "--lacher",
                       "24/07/2027 23:00:00",
                       "--constat",
                       "25/07/2027 05:00:00"}
        << QStringLiteral(
               "Le temps de vol est nul : le lâcher et le constat tombent dans la même nuit neutralisée.\n")
        << int(cli::kBadUse);
    // The first hour must be the evening one.
    QTest::newRow("fixed hours backwards")
        << QStringList{"--previsions", "--lieu", "NANTES", "--neutralisation", "05:00-22:00"} + release
        << QStringLiteral(
               "Heures de neutralisation refusées : « 05:00-22:00 ». La nuit commence le soir et finit "
               "le lendemain matin : la première heure doit être plus tardive que la seconde.\n")
        << int(cli::kBadUse);
    // A two-digit year and missing seconds both fail the JJ/MM/AAAA HH:MM:SS form.
    QTest::newRow("release unreadable")
        << QStringList{"--previsions", "--lieu", "NANTES", "--lacher", "24/07/27 07:15"}
        << QStringLiteral("Heure du lâcher illisible : « 24/07/27 07:15 ». Écrivez JJ/MM/AAAA HH:MM:SS, par "
                          "exemple 24/07/2027 07:15:00.\n")
        << int(cli::kBadUse);
    // 31/06 has the right shape but is no date, so it is refused as unreadable. The example in the
    // message differs from the release one.
    QTest::newRow("arrival unreadable")
        << QStringList{"--vitesse", "--lieu", "NANTES", "--constat", "31/06/2027 06:40:12"} + release
        << QStringLiteral(
               "Heure du constat illisible : « 31/06/2027 06:40:12 ». Écrivez JJ/MM/AAAA HH:MM:SS, par "
               "exemple 25/07/2027 06:40:12.\n")
        << int(cli::kBadUse);
    // Each command names the option it lacks: --constat here, --lacher and --lieu below.
    QTest::newRow("no arrival")
        << QStringList{"--vitesse", "--lieu", "NANTES"} + release
        << QStringLiteral("--vitesse demande l’heure du constat : --constat \"JJ/MM/AAAA HH:MM:SS\".\n")
        << int(cli::kBadUse);
    QTest::newRow("no release")
        << QStringList{"--previsions", "--lieu", "NANTES"}
        << QStringLiteral("--previsions demande l’heure du lâcher : --lacher \"JJ/MM/AAAA HH:MM:SS\".\n")
        << int(cli::kBadUse);
    QTest::newRow("no point") << QStringList{"--previsions"} + release
                              << QStringLiteral("--previsions demande le lieu de lâcher : --lieu NOM.\n")
                              << int(cli::kBadUse);
    // A name of blanks only is empty once trimmed.
    QTest::newRow("blank point") << QStringList{"--previsions", "--lieu", "  "} + release
                                 << QStringLiteral("Le nom du lieu de lâcher est vide.\n")
                                 << int(cli::kBadUse);
    // Options that belong to the other command are refused, not ignored.
    QTest::newRow("speeds with the velocity")
        << QStringList{"--vitesse",           "--lieu",     "NANTES",    "--constat",
                       "25/07/2027 06:40:12", "--vitesses", "800-900/50"}
            + release
        << QStringLiteral("L’option --vitesses ne s’emploie qu’avec --previsions.\n") << int(cli::kBadUse);
    QTest::newRow("arrival with the forecast")
        << QStringList{"--previsions", "--lieu", "NANTES", "--constat", "25/07/2027 06:40:12"} + release
        << QStringLiteral("L’option --constat ne s’emploie qu’avec --vitesse.\n") << int(cli::kBadUse);
    QTest::newRow("both commands") << QStringList{"--previsions", "--vitesse", "--lieu", "NANTES"}
            + release << QStringLiteral("--vitesse et --previsions ne s’emploient pas ensemble.\n")
                                   << int(cli::kBadUse);
    // Any positional argument is refused.
    QTest::newRow("stray argument") << QStringList{"--previsions", "--lieu", "NANTES", "en trop"} + release
                                    << QStringLiteral("Argument en trop : « en trop ».\n")
                                    << int(cli::kBadUse);
    // A repeated option is refused rather than the last value taken.
    QTest::newRow("point twice") << QStringList{"--previsions", "--lieu", "NANTES", "--lieu", "CHIMAY"}
            + release << QStringLiteral("L’option --lieu est donnée plusieurs fois.\n")
                                 << int(cli::kBadUse);
    QTest::newRow("speeds unreadable")
        << QStringList{"--previsions", "--lieu", "NANTES", "--vitesses", "800..1800"} + release
        << QStringLiteral(
               "Vitesses illisibles : « 800..1800 ». Écrivez la première, la dernière et le pas en m/min, "
               "par exemple 800-1800/50.\n")
        << int(cli::kBadUse);
    // Equal ends are allowed, as "800-800" shows; only a first speed above the last is refused.
    QTest::newRow("speeds backwards")
        << QStringList{"--previsions", "--lieu", "NANTES", "--vitesses", "1800-800/50"} + release
        << QStringLiteral("Vitesses refusées : la première vitesse ne doit pas dépasser la dernière.\n")
        << int(cli::kBadUse);
}

void TestVelocityCommand::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(int, status);
    const Run r = run(arguments);
    QCOMPARE(r.err, error);
    QCOMPARE(r.status, status);
    // A refusal prints nothing on stdout.
    QCOMPARE(r.out, QString());
}

void TestVelocityCommand::unreadableFile()
{
    cli::Environment env = m_env;
    // The distgen path names the folder itself, which cannot be read as a point file. The result
    // is kFailed, and the message carries the path.
    env.distgenPath = m_dir.path(); // a folder
    const Run r = run({"--previsions", "--lieu", "NANTES", "--lacher", "24/07/2027 07:15:00"}, env);
    QCOMPARE(r.status, cli::kFailed);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(m_dir.path()), qPrintable(r.err));
}

void TestVelocityCommand::noSunsetAtTheLoft()
{
    cli::Environment env = m_env;
    // Per the expected message, this loft has no sunset on 20/06/2027, the eve of a release on
    // 21/06. The default colombier rule therefore cannot place the night and answers kBadUse.
    env.loft = raceday::Loft{700000, 200000, 0};
    const QStringList arguments{
        "--vitesse",          "--lieu", "NANTES", "--lacher", "21/06/2027 12:00:00", "--constat",
        "21/06/2027 18:00:00"};
    const Run r = run(arguments, env);
    QCOMPARE(r.status, cli::kBadUse);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err,
             QStringLiteral("Pas de coucher du soleil au colombier le 20/06/2027 (soleil de minuit) : la "
                            "règle « colombier » ne peut pas placer la nuit. Choisissez une autre règle de "
                            "neutralisation.\n"));
    // The Paris night exists at every date.
    const Run paris = run(arguments + QStringList{"--neutralisation", "paris"}, env);
    // The paris rule places a night that a 12:00 to 18:00 flight does not reach: nothing is
    // neutralised and 6h are flown.
    QCOMPARE(paris.status, cli::kOk);
    QVERIFY(paris.out.contains(QStringLiteral("Neutralisé : 0h00'00\"\nTemps de vol : 6h00'00\"\n")));
}

void TestVelocityCommand::summerTimeRemark()
{
    // 01/11/2027 is outside summer time, yet times are read as UT + 2 h. The remark goes to err
    // while the status is still kOk.
    const Run r = run({"--vitesse", "--lieu", "CHIMAY", "--lacher", "01/11/2027 10:00:00", "--constat",
                       "01/11/2027 14:00:00", "--neutralisation", "aucune"});
    QCOMPARE(r.status, cli::kOk);
    QCOMPARE(r.err,
             QStringLiteral("Remarque : le 01/11/2027 n’est pas en heure d’été ; les heures sont comptées "
                            "en heure d’été (UT + 2 h).\n"));
    // 181419 m in 14400 s: 755,9125 m/min, cut.
    QCOMPARE(r.out,
             QStringLiteral("Lieu de lâcher : CHIMAY\nDistance : 181419 m\nNeutralisé : 0h00'00\"\n"
                            "Temps de vol : 4h00'00\"\nVitesse : 755,912 m/min\n"));
}

// QTEST_APPLESS_MAIN creates no application object; these tests only parse options and write to
// string streams.
QTEST_APPLESS_MAIN(TestVelocityCommand)
#include "tst_velocitycommand.moc"
