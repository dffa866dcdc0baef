// Tests of the command-line exchange: --exporter, --importer with and
// without --appliquer and --couper, bad uses and failures.

#include "exchangecommand.h"
#include "lieux.h"
#include "pointline.h"
#include "permissions.h"
#include "pointfile.h"
#include "records.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using fixtures::line;

// Returns "<absent>" when the file cannot be opened. Before-and-after comparisons therefore also
// notice a file that disappeared or was created.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Any failed or short write aborts the whole test program, since every later check relies on these
// files.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// status starts at -1, so a run that never set it cannot be mistaken for a real status.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// init recreates the temporary folder and a two-place distgen before every test function. Each
// test can therefore change, lock or replace the file freely.
class TestExchangeCommand : public QObject {
    Q_OBJECT

private slots:
    void init();

    void isExchangeCommand_data();
    void isExchangeCommand();
    void badUse_data();
    void badUse();

    void exportCsv();
    void exportKmlTakesTheLoft();
    void exportFailures();

    void importPrintsThePlanOnly();
    void importApplies();
    void importCutsNames();
    void importBadFiles_data();
    void importBadFiles();
    void failedWriteKeepsTheFile();
    void lockedFileIsLeftAlone();
    void lockImpossibleInAReadOnlyFolder();
    void importKeepsEveryUntouchedByte_data();
    void importKeepsEveryUntouchedByte();
    void importByAnotherUserPrintsTheNotice();
    void exportNamesWhatItCannotGiveBack_data();
    void exportNamesWhatItCannotGiveBack();

private:
    Run run(const QStringList &arguments, const raceday::Loft &loft = raceday::kBuiltInLoft);

    // A new QTemporaryDir replaces this one in each init, and the previous folder is removed when
    // it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_distgen;
    // Holds the list lines of the two starting places, used to prove the file's content after an
    // import that should change nothing.
    QStringList m_lines;
};

// Parses with the exchange options only. A parse failure is fatal because every row given here is
// meant to parse. The command then runs with the chosen loft and the test's distgen, and the
// returned status is stored.
Run TestExchangeCommand::run(const QStringList &arguments, const raceday::Loft &loft)
{
    QCommandLineParser parser;
    cli::addExchangeOptions(parser);
    if (!parser.parse(QStringList{u"pelvaro"_s} + arguments))
        qFatal("parse: %s", qPrintable(parser.errorText()));
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    cli::Environment env;
    env.loft = loft;
    env.distgenPath = m_distgen;
    r.status = cli::runExchangeCommand(parser, env, cli::Streams{out, err});
    out.flush();
    err.flush();
    return r;
}

void TestExchangeCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_distgen = m_dir->filePath(u"distgen"_s);
    m_lines = {line(u"ARRAS"_s, 501724, 24638, 0), line(u"NANTES"_s, 471300, 0, 13300.5)};
    QVERIFY(fixtures::writeLines(m_distgen, m_lines).ok);
}

// --appliquer or --couper alone still count as an exchange command, so the exchange command itself
// reports their misuse (see badUse).
void TestExchangeCommand::isExchangeCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("mine");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("exporter") << QStringList{u"--exporter"_s, u"a.csv"_s} << true;
    QTest::newRow("importer") << QStringList{u"--importer"_s, u"a.csv"_s} << true;
    QTest::newRow("appliquer alone") << QStringList{u"--appliquer"_s} << true;
    QTest::newRow("couper alone") << QStringList{u"--couper"_s} << true;
}

void TestExchangeCommand::isExchangeCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, mine);
    QCommandLineParser parser;
    cli::addExchangeOptions(parser);
    QVERIFY(parser.parse(QStringList{u"pelvaro"_s} + arguments));
    QCOMPARE(cli::isExchangeCommand(parser), mine);
}

void TestExchangeCommand::badUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("appliquer alone") << QStringList{u"--appliquer"_s}
                                     << u"--appliquer et --couper ne vont qu’avec --importer FICHIER.\n"_s;
    QTest::newRow("couper with exporter")
        << QStringList{u"--exporter"_s, u"a.csv"_s, u"--couper"_s}
        << u"--appliquer et --couper ne vont qu’avec --importer FICHIER.\n"_s;
    QTest::newRow("both commands") << QStringList{u"--exporter"_s, u"a.csv"_s, u"--importer"_s, u"b.csv"_s}
                                   << u"--exporter et --importer ne vont pas ensemble.\n"_s;
    QTest::newRow("twice") << QStringList{u"--importer"_s, u"a.csv"_s, u"--importer"_s, u"b.csv"_s}
                           << u"--importer ne prend qu’un fichier.\n"_s;
    QTest::newRow("stray argument") << QStringList{u"--importer"_s, u"a.csv"_s, u"en-trop"_s}
                                    << u"Argument en trop : en-trop\n"_s;
    QTest::newRow("empty name") << QStringList{u"--exporter"_s, QString()}
                                << u"--exporter : le nom du fichier est vide.\n"_s;
    QTest::newRow("export extension")
        << QStringList{u"--exporter"_s, u"lieux.txt"_s}
        << u"--exporter : le nom du fichier doit finir par .csv, .gpx ou .kml\n"_s;
}

// Every bad use gives kBadUse, the exact message, nothing on standard output, and a byte-identical
// distgen.
void TestExchangeCommand::badUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QByteArray before = readAll(m_distgen);
    const Run r = run(arguments);
    QCOMPARE(r.status, cli::kBadUse);
    QCOMPARE(r.err, message);
    QCOMPARE(r.out, QString());
    QCOMPARE(readAll(m_distgen), before);
}

// Degree columns use a comma as decimal separator, while the source values keep their own form.
// For example, ARRAS 501724 gives 50 + 17/60 + 24/3600 = 50.29000000 and 24638 gives 2 + 46/60 +
// 38/3600 = 2.77722222. NANTES west 13300.5 gives -(1 + 33/60 + 0.5/3600) = -1.55013889.
void TestExchangeCommand::exportCsv()
{
    const QString path = m_dir->filePath(u"lieux.csv"_s);
    const Run r = run({u"--exporter"_s, path});
    QCOMPARE(r.status, cli::kOk);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, u"2 lieux exportés dans %1.\n"_s.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(readAll(path),
             QByteArray("\xEF\xBB\xBF"
                        "Lieu;Latitude;Longitude est;Longitude ouest;Latitude (degrés);Longitude (degrés)\n"
                        "ARRAS;501724;24638;0;50,29000000;2,77722222\n"
                        "NANTES;471300;0;13300.5;47,21666667;-1,55013889\n"));
}

// The upper-case extension .KML is accepted. The loft placemark carries the given loft, with
// longitude first and west written as negative degrees.
void TestExchangeCommand::exportKmlTakesTheLoft()
{
    const QString path = m_dir->filePath(u"lieux.KML"_s);
    // 47:13:00,00 N, 01:33:00,50 O
    const Run r = run({u"--exporter"_s, path}, raceday::Loft{471300, 0, 13300.5});
    QCOMPARE(r.status, cli::kOk);
    const QByteArray kml = readAll(path);
    QVERIFY(kml.contains("<name>Colombier</name>\n      <Point>\n        "
                         "<coordinates>-1.55013889,47.21666667,0</coordinates>"));
    QVERIFY(kml.contains("<name>ARRAS</name>"));
}

// An export into a missing subfolder fails without creating the file. A folder put in place of
// distgen makes reading fail, with a French reason.
void TestExchangeCommand::exportFailures()
{
    const Run missingDir = run({u"--exporter"_s, m_dir->filePath(u"absent/lieux.gpx"_s)});
    QCOMPARE(missingDir.status, cli::kFailed);
    QVERIFY(!missingDir.err.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(u"absent/lieux.gpx"_s)));

    // A release-point file that cannot be read.
    QVERIFY(QFile::remove(m_distgen));
    QVERIFY(QDir(m_dir->path()).mkdir(u"distgen"_s));
    const Run unreadable = run({u"--exporter"_s, m_dir->filePath(u"lieux.gpx"_s)});
    QCOMPARE(unreadable.status, cli::kFailed);
    QCOMPARE(unreadable.err, u"Impossible de lire le fichier %1 : c’est un dossier\n"_s.arg(m_distgen));
}

void TestExchangeCommand::importPrintsThePlanOnly()
{
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path,
          "Lieu;Latitude;Longitude est;Longitude ouest\n"
          "REIMS;491509;40205;0\n"
          "NANTES;471300;0;13300.75\n"
          "ARRAS;501724;24638;0\n"
          "LYON;;;\n");
    const QByteArray before = readAll(m_distgen);
    const Run r = run({u"--importer"_s, path});
    QCOMPARE(r.status, cli::kOk);
    QCOMPARE(r.out,
             u"ligne 2 : ajouté : REIMS 491509 40205 0\n"
             "ligne 3 : modifié : NANTES 471300 0 13300.75 (avant : 471300 0 13300.5)\n"
             "ligne 4 : identique : ARRAS 501724 24638 0\n"
             "ligne 5 : refusé : LYON : latitude manquante\n"
             "Total : 1 ajouté, 1 modifié, 1 identique, 1 refusé.\n"
             "Rien n’a été changé (--appliquer applique ce plan).\n"_s);
    QCOMPARE(r.err, QString());
    QCOMPARE(readAll(m_distgen), before);
}

// For GPX, the line numbers are those of the wpt elements in the file, 3 to 5.
void TestExchangeCommand::importApplies()
{
    const QString path = m_dir->filePath(u"import.gpx"_s);
    write(path,
          "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
          "<wpt lat=\"49.25250000\" lon=\"4.03472222\"><name>REIMS</name></wpt>\n"
          "<wpt lat=\"47.21666667\" lon=\"-1.55020833\"><name>NANTES</name></wpt>\n"
          "<wpt lat=\"45.75\" lon=\"4.85\"><name>Abbeville</name></wpt>\n"
          "</gpx>\n");
    const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(r.status, cli::kOk);
    // 49.2525 = 49:15:09; 4.03472222 = 4:02:05; 1.55020833 = 1:33:00,75; 45.75 = 45:45; 4.85 = 4:51.
    QCOMPARE(r.out,
             u"ligne 3 : ajouté : REIMS 491509 40205 0\n"
             "ligne 4 : modifié : NANTES 471300 0 13300.75 (avant : 471300 0 13300.5)\n"
             "ligne 5 : ajouté : Abbeville 454500 45100 0\n"
             "Total : 2 ajoutés, 1 modifié, 0 identique, 0 refusé.\n"
             "Fichier des lieux enregistré : 4 lieux.\n"_s);
    // Written in the editor's order.
    QCOMPARE(linesFromRecords(readAll(m_distgen)),
             (QStringList{line(u"Abbeville"_s, 454500, 45100, 0), line(u"ARRAS"_s, 501724, 24638, 0),
                          line(u"NANTES"_s, 471300, 0, 13300.75), line(u"REIMS"_s, 491509, 40205, 0)}));
    QVERIFY(!QFile::exists(m_distgen + u".lock"_s));

    // Again: nothing to change, nothing written.
    const QDateTime written = QFileInfo(m_distgen).lastModified();
    const Run again = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(again.status, cli::kOk);
    QVERIFY(again.out.endsWith(u"Total : 0 ajouté, 0 modifié, 3 identiques, 0 refusé.\n"
                               "Rien à changer dans le fichier des lieux.\n"_s));
    QCOMPARE(QFileInfo(m_distgen).lastModified(), written);
}

// The name has 28 characters against a limit of 25. Without --couper the row is refused, yet the
// status is still kOk and standard error suggests --couper. With --couper the first 25 characters
// are kept. The "11400 O" longitude becomes the west value.
void TestExchangeCommand::importCutsNames()
{
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path, "Lieu;Latitude;Longitude\nSAINT-JEAN-PIED-DE-PORT NORD;431000;11400 O\n");
    const Run refused = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(refused.status, cli::kOk);
    QCOMPARE(refused.out,
             u"ligne 2 : refusé : SAINT-JEAN-PIED-DE-PORT NORD : le nom a 28 caractères, plus que les "
             "25 possibles\nTotal : 0 ajouté, 0 modifié, 0 identique, 1 refusé.\n"
             "Rien à changer dans le fichier des lieux.\n"_s);
    QCOMPARE(refused.err, u"1 nom(s) de plus de 25 caractères refusé(s) : --couper les coupe.\n"_s);
    QCOMPARE(linesFromRecords(readAll(m_distgen)), m_lines);

    const Run cut = run({u"--importer"_s, path, u"--appliquer"_s, u"--couper"_s});
    QCOMPARE(cut.status, cli::kOk);
    QVERIFY(cut.out.startsWith(
        u"ligne 2 : ajouté : SAINT-JEAN-PIED-DE-PORT N 431000 0 11400 (nom coupé à 25 caractères)\n"_s));
    QCOMPARE(linesFromRecords(readAll(m_distgen)),
             (QStringList{m_lines[0], m_lines[1], line(u"SAINT-JEAN-PIED-DE-PORT N"_s, 431000, 0, 11400)}));
}

// The "missing" row writes no file, so importBadFiles points at absent.csv. A .kml name is a bad
// use (status 2) whatever its content.
void TestExchangeCommand::importBadFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status"); // 1: the file is refused; 2: its name alone is
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << u"a.csv"_s << QByteArray() << int(cli::kFailed) << u"le fichier est vide"_s;
    QTest::newRow("binary") << u"a.csv"_s << QByteArray("\x00\x01\x02\x03", 4) << int(cli::kFailed)
                            << u"le fichier contient des données binaires : ce n’est pas un fichier CSV"_s;
    QTest::newRow("malformed") << u"a.gpx"_s << QByteArray("<gpx><wpt lat=\"1\" lon=\"1\">")
                               << int(cli::kFailed) << u"le fichier GPX est mal formé (ligne 1)"_s;
    QTest::newRow("not what it says")
        << u"a.gpx"_s << QByteArray("Lieu;Latitude;Longitude\n") << int(cli::kFailed)
        << u"ce n’est pas un fichier GPX : il ne commence pas comme un fichier XML"_s;
    QTest::newRow("kml")
        << u"a.kml"_s << QByteArray("<kml/>") << int(cli::kBadUse)
        << u"les fichiers KML ne peuvent pas être importés : seuls les fichiers .csv et .gpx le peuvent"_s;
    QTest::newRow("missing") << u""_s << QByteArray() << int(cli::kFailed) << u"le fichier n’existe pas"_s;
}

// The error names the file with native separators, followed by the reason. distgen must not change
// in any row.
void TestExchangeCommand::importBadFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QString path = m_dir->filePath(u"absent.csv"_s);
    if (!name.isEmpty()) {
        path = m_dir->filePath(name);
        write(path, bytes);
    }
    const QByteArray before = readAll(m_distgen);
    const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err,
             u"Impossible d’importer le fichier %1 : %2\n"_s.arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(readAll(m_distgen), before);
}

// distgen is made read-only so the save fails. Permissions are restored before the comparisons,
// which return early on failure. The error also says that the file was kept as it was.
void TestExchangeCommand::failedWriteKeepsTheFile()
{
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path, "Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    const QByteArray before = readAll(m_distgen);
    QVERIFY(QFile::setPermissions(m_distgen, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
    QFile::setPermissions(m_distgen, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(r.status, cli::kFailed);
    QCOMPARE(r.err,
             u"Le fichier %1 n’a pas pu être écrit : il est en lecture seule.\n"
             "Le fichier des lieux est resté tel qu’il était.\n"_s.arg(m_distgen));
    QCOMPARE(readAll(m_distgen), before);
}

// A QLockFile held by the test on distgen.lock plays the open editor, so --appliquer fails with
// kFailed and changes nothing. The plan without --appliquer takes no lock and still succeeds.
void TestExchangeCommand::lockedFileIsLeftAlone()
{
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path, "Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    const QByteArray before = readAll(m_distgen);
    QLockFile editor(m_distgen + u".lock"_s);
    QVERIFY(editor.lock());
    const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(r.status, cli::kFailed);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err,
             u"Le fichier des lieux %1 est en cours de modification (éditeur ouvert ?) : rien n’a été "
             "changé, réessayez quand il sera libre.\n"_s.arg(QDir::toNativeSeparators(m_distgen)));
    QCOMPARE(readAll(m_distgen), before);
    // The plan alone needs no lock.
    QCOMPARE(run({u"--importer"_s, path}).status, cli::kOk);
}

// The folder is made read-and-execute only, so no lock file can be created beside distgen. Write
// permission is restored on the skip path and after the run, because QTemporaryDir cannot delete
// the folder's entries without it.
void TestExchangeCommand::lockImpossibleInAReadOnlyFolder()
{
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path, "Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    const QByteArray before = readAll(m_distgen);
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    Run r;
    {
        PermissionsApply apply;
        if (!apply.applies()) {
            QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("permission bits do not apply to this process");
        }
        r = run({u"--importer"_s, path, u"--appliquer"_s});
    }
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.status, cli::kFailed);
    QCOMPARE(r.out, QString());
    // Not "being edited": the folder cannot be written, and it is named.
    QCOMPARE(r.err,
             u"Le dossier %1 ne peut pas être écrit : le fichier des lieux %2 ne peut pas y être protégé "
             "pendant sa modification, rien n’a été changé.\n"_s.arg(m_dir->path(), m_distgen));
    QCOMPARE(readAll(m_distgen), before);
}

void TestExchangeCommand::importKeepsEveryUntouchedByte_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("gpx") << u"gpx"_s;
}

// Records A1 to A8 hold values no list line reproduces, the import changes A9, and it adds B. The
// file must equal those records byte for byte, followed by the updated A9 and then B. Untouched
// records are therefore copied unchanged, not rewritten from their values.
void TestExchangeCommand::importKeepsEveryUntouchedByte()
{
    // Values no list line shows as they are. The names sort as the file
    // holds them, so that the import's order keeps them where they are.
    using fixtures::fromBits;
    using fixtures::record;
    const QByteArray odd = record(u"A1"_s, 500306.1234, 40000, 0)     // 181 km, not 5,407 km
        + record(u"A2"_s, fromBits(0x7FF8000000001234ULL), 40000, 0)  // NaN with a payload
        + record(u"A3"_s, 471300, fromBits(0x7FF0000000000000ULL), 0) // +Inf
        + record(u"A4"_s, 471300, 0, fromBits(0xFFF0000000000000ULL)) // -Inf
        + record(u"A5"_s, 1e15, 10000, 0) + record(u"A6"_s, 471300, -0.0, 13300)
        + record(u"A7"_s, 471300, fromBits(1), 0)                     // 5e-324
        + record(u"A8"_s, fromBits(0x411E894800000001ULL), 40000, 0); // 500306 one bit off
    write(m_distgen, odd + record(u"A9"_s, 471300, 0, 13300));
    // The data tag, "csv" or "gpx", becomes the import file's extension and selects which content
    // is written below.
    const QString path = m_dir->filePath(u"import."_s + QTest::currentDataTag());
    if (QByteArray(QTest::currentDataTag()) == "csv")
        write(path, "Lieu;Latitude;Longitude est;Longitude ouest\nB;491509;40205;0\nA9;471300;0;13300.5\n");
    else
        write(path,
              "<gpx version=\"1.1\"><wpt lat=\"49.25250000\" lon=\"4.03472222\"><name>B</name></wpt>"
              "<wpt lat=\"47.21666667\" lon=\"-1.55013889\"><name>A9</name></wpt></gpx>");
    const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, cli::kOk);
    // 49.2525° is 49:15:09, 4.03472222° is 4:02:05; -1.55013889° is 1:33:00,5 west.
    QCOMPARE(readAll(m_distgen),
             odd + record(u"A9"_s, 471300, 0, 13300.5) + record(u"B"_s, 491509, 40205, 0));
}

// A forked child drops to an unprivileged user and group and runs the import. Its standard error
// comes back through a pipe and its status as its exit code, so the checks below run in the
// parent.
void TestExchangeCommand::importByAnotherUserPrintsTheNotice()
{
    // A file of group "users" rewritten by a user outside that group: the
    // save cannot keep the group, and the command says so.
    if (::geteuid() != 0)
        QSKIP("needs root to hand the file to another user and group");
    const group *users = ::getgrnam("users");
    if (!users)
        QSKIP("no group named users");
    const uid_t nobody = 65534;
    const QString path = m_dir->filePath(u"import.csv"_s);
    write(path, "Lieu;Latitude;Longitude\nREIMS;491509;40205\n");
    const QByteArray before = readAll(m_distgen);
    // The folder is opened to all, so the unprivileged child can create the lock and the new file.
    // distgen is then owned by that user and the group "users", with group write permission.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(::chown(QFile::encodeName(m_distgen).constData(), nobody, users->gr_gid) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_distgen).constData(), 0664) == 0);

    int pipeFds[2];
    QVERIFY(::pipe(pipeFds) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // Supplementary groups are cleared while still root, then the group and user are dropped.
        // Exit code 99 marks a failed drop, which fails the status check below.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(99);
        const Run r = run({u"--importer"_s, path, u"--appliquer"_s});
        const QByteArray err = r.err.toUtf8();
        (void)!::write(pipeFds[1], err.constData(), size_t(err.size()));
        ::_exit(r.status);
    }
    ::close(pipeFds[1]);
    QByteArray err;
    char buffer[4096];
    // Reads until end of file. That comes once the child exits, because the parent closed its own
    // copy of the write end first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), cli::kOk);
    QCOMPARE(
        QString::fromUtf8(err),
        u"Le groupe du fichier %1 a changé : c’est maintenant nogroup au lieu de users.\n"_s.arg(m_distgen));
    // REIMS is appended as a record after the untouched bytes, and the only message is the notice
    // about the group change.
    QCOMPARE(readAll(m_distgen), before + fixtures::record(u"REIMS"_s, 491509, 40205, 0));
}

void TestExchangeCommand::exportNamesWhatItCannotGiveBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftOut"); // left out of the file (GPX and KML); CSV writes them
    QTest::newRow("gpx") << u"l.gpx"_s << true;
    QTest::newRow("kml") << u"l.kml"_s << true;
    QTest::newRow("csv") << u"l.csv"_s << false;
}

// Four records hold values that are not coordinates. GPX and KML leave them out, list their names,
// and export only ARRAS. CSV writes all five, using the list's wording and empty degree columns.
// Every format prints the list of places that would not come back identical after an import.
void TestExchangeCommand::exportNamesWhatItCannotGiveBack()
{
    QFETCH(QString, name);
    QFETCH(bool, leftOut);
    using fixtures::fromBits;
    using fixtures::record;
    write(m_distgen,
          record(u"ARRAS"_s, 501724, 24638, 0) + record(u"SANS"_s, fromBits(0x7FF8000000001234ULL), 40000, 0)
              + record(u"INFINI"_s, 471300, fromBits(0x7FF0000000000000ULL), 0)
              + record(u"LOIN"_s, 1e15, 10000, 0) + record(u"SUD"_s, 471300, 0, -13300));
    const QString path = m_dir->filePath(name);
    const Run r = run({u"--exporter"_s, path});
    QCOMPARE(r.status, cli::kOk);
    const QByteArray file = readAll(path);
    const QString exactness =
        u"Ces lieux ne sont pas exactement échangeables : une importation de ce fichier ne "
        "les redonnerait pas à l’identique :\n  SANS : latitude non numérique\n"
        "  INFINI : longitude est non numérique\n  LOIN : latitude hors limites\n"
        "  SUD : longitude ouest négative\n"_s;
    if (leftOut) {
        QCOMPARE(r.out, u"1 lieu exporté dans %1.\n"_s.arg(path));
        QCOMPARE(r.err,
                 u"Ces lieux n’ont pas pu être exportés (leurs valeurs ne sont pas des coordonnées) :\n"
                 "  SANS\n  INFINI\n  LOIN\n  SUD\n\n"_s
                     + exactness);
        // Besides the four names, no placeholder 0.00000000 degree value may appear in place of a
        // skipped coordinate.
        for (const char *absent : {"SANS", "INFINI", "LOIN", "SUD", "\"0.00000000\"", ">0.00000000,"})
            QVERIFY2(!file.contains(absent), absent);
        QVERIFY(file.contains("ARRAS"));
    } else {
        QCOMPARE(r.out, u"5 lieux exportés dans %1.\n"_s.arg(path));
        QCOMPARE(r.err, exactness);
        // The values as the list shows them, and no degrees for what is not a coordinate.
        QVERIFY(file.contains("\nSANS;NaN;40000;0;;\n"));
        QVERIFY(file.contains("\nINFINI;471300;Inf;0;;\n"));
        QVERIFY(file.contains("\nSUD;471300;0;-13300;;\n"));
    }
}

QTEST_GUILESS_MAIN(TestExchangeCommand)
#include "tst_exchangecommand.moc"
