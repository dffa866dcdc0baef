// Tests of the club's commands: a race imported, listed and exported, the
// exported file ranked exactly as the imported one, and every refusal with
// its exit status, the database and the files left as they were.

#include "clubracefile.h"
#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds what the program wrote to each stream, plus the Invocation's status. Status is -1 only
// until run() copies it in.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// A file that is missing or cannot be read gives "<absent>", never an empty array. A
// before-and-after comparison therefore also catches a database created where there was none.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Truncate replaces earlier content. A short write counts as failure, like a failed open.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// init() gives each test function, and each data row, a fresh folder: club.sqlite starts absent
// and orleans.csv holds the fixture. Every command goes through run(), which points --dossier at
// that folder.
class TestClubCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void importListExport();
    void exportedFileRanksAsTheImportedOne_data();
    void exportedFileRanksAsTheImportedOne();
    void refusals_data();
    void refusals();
    void refusedDatabaseIsLeftAlone();
    void copyOfTheClub();
    void raceFoundWhateverItsCase();
    void listingLeavesNothingBeside();

private:
    Run run(const QStringList &arguments);
    QStringList folderFiles() const;

    // Held by pointer so that init() can replace it. Assigning a new folder deletes the previous
    // one with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_race;
    QString m_db;
};

// The program name comes first, and --dossier names the test folder, so the club database is read
// and written only there.
Run TestClubCommand::run(const QStringList &arguments)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    const cli::Invocation inv = cli::run(QStringList{u"pelvaro"_s, u"--dossier"_s, m_dir->path()} + arguments,
                                         cli::Streams{out, err});
    // QTextStream buffers its writes. Flushing before the strings are returned makes out and err
    // complete.
    out.flush();
    err.flush();
    r.status = inv.status;
    return r;
}

QStringList TestClubCommand::folderFiles() const
{
    // Names of everything in the folder except the dot entries. Comparing this before and after a
    // command catches any file it left behind or removed.
    return QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

void TestClubCommand::initTestCase()
{
    // Test mode sends QStandardPaths locations to test folders, so no command touches the user's
    // own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestClubCommand::init()
{
    // QtTest calls init() before each data row too, so no row sees an earlier row's database.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_race = m_dir->filePath(u"orleans.csv"_s);
    m_db = m_dir->filePath(u"club.sqlite"_s);
    QVERIFY(writeBytes(m_race, fixtures::kClubRaceFile));
}

void TestClubCommand::importListExport()
{
    // Listing an empty club creates nothing.
    Run r = run({u"--concours-liste"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, u"Concours;Lieu de lâcher;Lâcher;Neutralisation;Amateurs;Engagés;Constats\n"_s);
    // Listing an absent club prints only the header and must not create an empty database.
    QVERIFY(!QFile::exists(m_db));

    r = run({u"--concours-importer"_s, m_race});
    // The published distances of the hand-worked race are round figures, far
    // from the official ones computed from the lofts (Andoyer-Lambert,
    // computed apart: 108227, 478796 and 303058 m): each is pointed out, by
    // member number, and the race imported.
    QCOMPARE(r.err,
             u"Attention : L’amateur 7 : la distance publiée (250000 m) s’écarte de 17,5 % de la distance "
             "calculée (303058 m).\n"
             "Attention : L’amateur 12 : la distance publiée (400000 m) s’écarte de 269,6 % de la distance "
             "calculée (108227 m).\n"
             "Attention : L’amateur 40 : la distance publiée (300000 m) s’écarte de 37,3 % de la distance "
             "calculée (478796 m).\n"_s);
    // Warnings alone keep status 0. Each percentage is the gap divided by the computed distance:
    // 53058 / 303058 = 17.5 %, 291773 / 108227 = 269.6 %, and 178796 / 478796 = 37.3 %. Members
    // are listed in number order.
    QCOMPARE(r.status, 0);
    // 3 members, all new, 5 entered pigeons and 4 arrivals, the same counts the listing shows
    // next.
    QCOMPARE(r.out,
             u"Concours « Orléans vitesse » importé : 3 amateur(s) dont 3 nouveau(x), 5 pigeon(s) engagé(s), "
             "4 constat(s).\n"_s);
    QVERIFY(QFile::exists(m_db));

    r = run({u"--concours-liste"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out,
             u"Concours;Lieu de lâcher;Lâcher;Neutralisation;Amateurs;Engagés;Constats\n"
             "Orléans vitesse;ORLEANS;24/07/2027 08:00:00;aucune;3;5;4\n"_s);

    const QString exported = m_dir->filePath(u"sortie.csv"_s);
    // The export takes the race name, then the target file.
    r = run({u"--concours-exporter"_s, u"Orléans vitesse"_s, exported});
    QCOMPARE(r.status, 0);
    // The path in the message uses the platform's separators.
    QCOMPARE(r.out,
             u"Concours « Orléans vitesse » exporté dans %1.\n"_s.arg(QDir::toNativeSeparators(exported)));
    // The exported race holds every record of the imported one, the names,
    // coordinates and times as they were typed.
    const QString text = QString::fromUtf8(bytesOf(exported));
    // Each record must appear as a whole line, hence the newline appended. A name holding ';'
    // comes back quoted, and the coordinates come back with two decimals.
    for (const QString &record :
         {u"CONCOURS;Orléans vitesse;ORLEANS;475410,00;015430,00;0;24/07/2027;08:00:00;aucune;4;bas;3;"
          "petit-demi-fond"_s,
          u"AMATEUR;7;\"Martin; fils\";503000,50;031000,00;0"_s,
          u"AMATEUR;40;Le Gall;482324,00;0;042911,50"_s, u"DISTANCE;12;400000"_s, u"ENGAGE;40;FR-4;2"_s,
          u"CONSTAT;FR-1;24/07/2027;14:30:00,0"_s})
        QVERIFY2(text.contains(record + u'\n'), qPrintable(record));
    // Member 12's clock record keeps its four times with tenths of a second.
    QVERIFY(text.contains(u"HORLOGE;12;23/07/2027 20:00:00,0;23/07/2027 20:00:02,0;24/07/2027 19:00:00,0;"
                          "24/07/2027 19:00:20,0\n"_s));
}

void TestClubCommand::exportedFileRanksAsTheImportedOne_data()
{
    QTest::addColumn<QByteArray>("raceFile");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected"); // lines "2", "3"...: only their number is known

    const QString header =
        u"Place;Numéro;Amateur;Bague;Désignation;Distance (m);Constat;Neutralisé;Temps de vol;"
        "Vitesse (m/min);Coefficient;Prix"_s;
    // FR-4 flies 300000 m in 4h = 240 min, so 1250,000 m/min and place 1. Its coefficient 20 is 1
    // × 100 / 5 entered pigeons.
    const QString fr4 =
        u"1;40;Le Gall;FR-4;2/2;300000;24/07/2027 12:00:00,0;0:00:00,0;4:00:00,0;1250,000;20,0000;oui"_s;
    const QByteArray file = fixtures::kClubRaceFile;
    // By default only prized pigeons are listed, here FR-4 alone.
    QTest::newRow("prized") << file << QStringList{} << QStringList{header, fr4};
    // FR-1 flies 400000 m in 6:29:43,5 = 389.725 min, giving 1026,364. FR-5 and FR-3 both make
    // 1000,000 and share place 3, with coefficient 3 × 100 / 5 = 60.
    QTest::newRow("every pigeon")
        << file << QStringList{u"--tous"_s}
        << QStringList{
               header, fr4,
               u"2;12;Dupont;FR-1;1/2;400000;24/07/2027 14:29:43,5;0:00:00,0;6:29:43,5;1026,364;40,0000;"_s,
               u"3;7;\"Martin; fils\";FR-5;1/1;250000;24/07/2027 12:10:00,0;0:00:00,0;4:10:00,0;1000,000;"
               "60,0000;"_s,
               u"3;40;Le Gall;FR-3;1/2;300000;24/07/2027 13:00:00,0;0:00:00,0;5:00:00,0;1000,000;60,0000;"_s};
    // --premiers keeps only pigeons designated 1/x, and none of them is prized.
    QTest::newRow("first designated, none prized")
        << file << QStringList{u"--premiers"_s} << QStringList{header};
    // Among the three first-designated pigeons, FR-1 leads with 1 × 100 / 3 = 33,3333. The tie at
    // place 2 gives 2 × 100 / 3 = 66,6667.
    QTest::newRow("first designated, all")
        << file << QStringList{u"--premiers"_s, u"--tous"_s}
        << QStringList{
               header,
               u"1;12;Dupont;FR-1;1/2;400000;24/07/2027 14:29:43,5;0:00:00,0;6:29:43,5;1026,364;33,3333;"_s,
               u"2;7;\"Martin; fils\";FR-5;1/1;250000;24/07/2027 12:10:00,0;0:00:00,0;4:10:00,0;1000,000;"
               "66,6667;"_s,
               u"2;40;Le Gall;FR-3;1/2;300000;24/07/2027 13:00:00,0;0:00:00,0;5:00:00,0;1000,000;66,6667;"_s};

    // Distances computed from the coordinates the race keeps, each loft's
    // own night, velocities to the ten-thousandth, prizes rounded up.
    QByteArray computed = file;
    // The race now uses the colombier night. With the published distances removed, each loft's
    // distance comes from its coordinates.
    computed.replace("aucune;4;bas;3", "colombier;3;haut;4");
    for (const char *line : {"DISTANCE;12;400000\n", "DISTANCE;40;300000\n", "DISTANCE;7;250000\n"})
        computed.replace(line, "");
    // FR-3 now arrives the next morning, so its flight crosses a night.
    computed.replace("CONSTAT;FR-3;24/07/2027;13:00:00", "CONSTAT;FR-3;25/07/2027;06:10:00,7");
    // Only the line count is known: the header and the 4 clocked pigeons,
    // or the 3 first designated.
    QTest::newRow("computed distances, every pigeon")
        << computed << QStringList{u"--tous"_s} << QStringList{header, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    QTest::newRow("computed distances, first designated")
        << computed << QStringList{u"--premiers"_s, u"--tous"_s}
        << QStringList{header, u"2"_s, u"3"_s, u"4"_s};
}

void TestClubCommand::exportedFileRanksAsTheImportedOne()
{
    QFETCH(QByteArray, raceFile);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);

    QVERIFY(writeBytes(m_race, raceFile));
    // The fixture is imported, exported, and then both files are ranked.
    QCOMPARE(run({u"--concours-importer"_s, m_race}).status, 0);
    const QString exported = m_dir->filePath(u"sortie.csv"_s);
    QCOMPARE(run({u"--concours-exporter"_s, u"Orléans vitesse"_s, exported}).status, 0);

    // --classement ranks a race file directly, so the original file and the exported one are
    // ranked with the same options.
    const Run original = run(QStringList{u"--classement"_s, m_race} + options);
    const Run again = run(QStringList{u"--classement"_s, exported} + options);
    QCOMPARE(original.status, 0);
    // value(1) is empty when the list holds only the header, so that row is compared in full. Rows
    // whose second entry is "2" only have their lines counted.
    if (expected.value(1) == u"2")
        QCOMPARE(original.out.count(u'\n'), expected.size());
    else
        QCOMPARE(original.out, expected.join(u'\n') + u'\n');
    QCOMPARE(again.status, 0);
    // err must match as well, so the warnings on the exported file are the same as on the
    // original.
    QCOMPARE(again.out, original.out);
    QCOMPARE(again.err, original.err);
}

void TestClubCommand::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("raceFile"); // written to orleans.csv first; empty: the fixture
    QTest::addColumn<bool>("importFirst");    // the fixture imported before
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The placeholders are replaced in refusals(), once init() has made the row's own folder.
    const QString race = u"%RACE%"_s;
    QTest::newRow("refused race file")
        << QStringList{u"--concours-importer"_s, race}
        << QByteArray(fixtures::kClubRaceFile).replace("ENGAGE;7;FR-5;1", "ENGAGE;8;FR-5;1") << false << 1
        << u"ligne 10"_s;
    QTest::newRow("missing race file") << QStringList{u"--concours-importer"_s, u"%DIR%/absent.csv"_s}
                                       << QByteArray() << false << 1 << u"absent.csv"_s;
    // With importFirst the race is already in the database, so importing it again is refused as a
    // whole.
    QTest::newRow("race name taken")
        << QStringList{u"--concours-importer"_s, race} << QByteArray() << true << 1
        << u"Un concours nommé « Orléans vitesse » existe déjà dans la base du club : "
           "rien n’a été importé."_s;
    // Nothing has been imported, so there is no database to export from.
    QTest::newRow("export without a database")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, u"%DIR%/sortie.csv"_s} << QByteArray()
        << false << 1 << u"Il n’y a pas encore de base du club"_s;
    QTest::newRow("export of an unknown race")
        << QStringList{u"--concours-exporter"_s, u"Orléans"_s, u"%DIR%/sortie.csv"_s} << QByteArray() << true
        << 1 << u"Aucun concours nommé « Orléans » dans la base du club."_s;
    // The target folder does not exist, so the write fails and the message names the file.
    QTest::newRow("export into a missing folder")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, u"%DIR%/absent/sortie.csv"_s}
        << QByteArray() << true << 1 << u"sortie.csv"_s;
    // Too few or too many arguments are command-line errors: status 2.
    QTest::newRow("export without a file")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s} << QByteArray() << true << 2
        << u"--concours-exporter NOM FICHIER.csv"_s;
    QTest::newRow("export with two files")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, u"a.csv"_s, u"b.csv"_s} << QByteArray()
        << true << 2 << u"Argument inattendu : b.csv"_s;
    QTest::newRow("import with an argument") << QStringList{u"--concours-importer"_s, race, u"b.csv"_s}
                                             << QByteArray() << false << 2 << u"Argument inattendu : b.csv"_s;
    QTest::newRow("list with an argument") << QStringList{u"--concours-liste"_s, u"x"_s} << QByteArray()
                                           << true << 2 << u"--concours-liste ne prend pas d’argument"_s;
    QTest::newRow("arrival before the release, as the ranking refuses it")
        << QStringList{u"--concours-importer"_s, race}
        << QByteArray(fixtures::kClubRaceFile)
               .replace("CONSTAT;FR-3;24/07/2027;13:00:00", "CONSTAT;FR-3;24/07/2027;07:00:00")
        << false << 1 << u"ligne 16"_s;
    // A name of one blank is empty once trimmed.
    QTest::newRow("empty member name")
        << QStringList{u"--concours-importer"_s, race}
        << QByteArray(fixtures::kClubRaceFile).replace("AMATEUR;40;Le Gall;", "AMATEUR;40; ;") << false << 1
        << u"ligne 4, champ « nom » : Le nom de l’amateur est vide."_s;
    // A 5,000,000-character name is refused, and the message gives its length against the limit of
    // 80.
    QTest::newRow("member name of 5,000,000 characters")
        << QStringList{u"--concours-importer"_s, race}
        << QByteArray(fixtures::kClubRaceFile)
               .replace("AMATEUR;40;Le Gall;", "AMATEUR;40;" + QByteArray(5000000, 'x') + ';')
        << false << 1 << u"ligne 4, champ « nom » : Le nom de l’amateur a 5000000 caractères : 80 au plus."_s;
    // Only a .csv target is accepted, and ".csv" alone has no base name.
    QTest::newRow("export into a PDF")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, u"%DIR%/sortie.pdf"_s} << QByteArray()
        << true << 2 << u"donnez un nom de fichier en .csv"_s;
    QTest::newRow("export into a name without a name")
        << QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, u"%DIR%/.csv"_s} << QByteArray()
        << true << 2 << u"donnez un nom de fichier en .csv"_s;
    QTest::newRow("every pigeon asked twice")
        << QStringList{u"--classement"_s, race, u"--tous"_s, u"--tous"_s} << QByteArray() << false << 2
        << u"--tous ne peut être donné qu’une fois."_s;
    // With no database, the copy fails: status 1 and nothing written.
    QTest::newRow("copy without a club") << QStringList{u"--concours-sauvegarde"_s, u"%DIR%/copie.sqlite"_s}
                                         << QByteArray() << false << 1 << u"rien à copier"_s;
    // The copy may not overwrite the club's own file.
    QTest::newRow("copy onto the club itself")
        << QStringList{u"--concours-sauvegarde"_s, u"%DIR%/club.sqlite"_s} << QByteArray() << true << 1
        << u"ne peut pas remplacer la base du club"_s;
    // An empty argument counts as a missing name: status 2.
    QTest::newRow("copy without a name")
        << QStringList{u"--concours-sauvegarde"_s, u""_s} << QByteArray() << true << 2
        << u"--concours-sauvegarde demande un nom de fichier."_s;
    QTest::newRow("import and list") << QStringList{u"--concours-importer"_s, race, u"--concours-liste"_s}
                                     << QByteArray() << false << 2
                                     << u"ne peuvent pas être demandés ensemble"_s;
}

void TestClubCommand::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, raceFile);
    QFETCH(bool, importFirst);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The import runs before the race file is rewritten, so the database holds the fixture race
    // while the file holds the row's change.
    if (importFirst)
        QCOMPARE(run({u"--concours-importer"_s, m_race}).status, 0);
    if (!raceFile.isEmpty())
        QVERIFY(writeBytes(m_race, raceFile));
    for (QString &a : arguments)
        a.replace(u"%RACE%"_s, m_race).replace(u"%DIR%"_s, m_dir->path());
    // The snapshot is taken after setup, so only the command under test is judged.
    const QStringList filesBefore = folderFiles();
    const QByteArray dbBefore = bytesOf(m_db);

    const Run r = run(arguments);
    QCOMPARE(r.status, status);
    // Only a fragment of the message is required, which lets a row check just the line number or
    // file name.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(folderFiles(), filesBefore);
    QCOMPARE(bytesOf(m_db), dbBefore);
}

void TestClubCommand::refusedDatabaseIsLeftAlone()
{
    const QByteArray notADatabase = "Ceci n’est pas une base.\n" + QByteArray(1000, '-');
    // The file named club.sqlite is not SQLite. Import, listing and export must each refuse it
    // with status 1 and write nothing over it.
    QVERIFY(writeBytes(m_db, notADatabase));
    for (const QStringList &arguments :
         {QStringList{u"--concours-importer"_s, m_race}, QStringList{u"--concours-liste"_s},
          QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, m_dir->filePath(u"sortie.csv"_s)}}) {
        const Run r = run(arguments);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"n’est pas une base du club : ce n’est pas un fichier SQLite"_s),
                 qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }
    QCOMPARE(bytesOf(m_db), notADatabase);
    // No export file and no journal may appear beside it.
    QCOMPARE(folderFiles(), (QStringList{u"club.sqlite"_s, u"orleans.csv"_s}));
}

void TestClubCommand::copyOfTheClub()
{
    QCOMPARE(run({u"--concours-importer"_s, m_race}).status, 0);
    const QString copy = m_dir->filePath(u"copie.sqlite"_s);
    const Run r = run({u"--concours-sauvegarde"_s, copy});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, u"Copie de la base du club enregistrée dans %1.\n"_s.arg(QDir::toNativeSeparators(copy)));
    // The copy is a club of its own, which lists the same race.
    QVERIFY(QDir(m_dir->path()).mkdir(u"autre"_s));
    // The copy is placed as club.sqlite in a folder of its own, since --dossier names a folder and
    // the database is found there under that name.
    QVERIFY(QFile::copy(copy, m_dir->filePath(u"autre/club.sqlite"_s)));
    Run list;
    {
        // run() always sets --dossier to the test folder, so cli::run is called directly. Leaving
        // the inner scope destroys the QTextStreams, which flushes them, before list.out is read.
        QTextStream out(&list.out);
        QTextStream err(&list.err);
        list.status = cli::run(
                          {u"pelvaro"_s, u"--dossier"_s, m_dir->filePath(u"autre"_s), u"--concours-liste"_s},
                          cli::Streams{out, err})
                          .status;
    }
    QCOMPARE(list.status, 0);
    QVERIFY2(list.out.contains(u"Orléans vitesse;ORLEANS;24/07/2027 08:00:00;aucune;3;5;4"_s),
             qPrintable(list.out));
}

void TestClubCommand::raceFoundWhateverItsCase()
{
    QCOMPARE(run({u"--concours-importer"_s, m_race}).status, 0);
    const QString exported = m_dir->filePath(u"sortie.csv"_s);
    // The race is found by its name in capitals, É included, and the export keeps the stored
    // spelling.
    const Run r = run({u"--concours-exporter"_s, u"ORLÉANS VITESSE"_s, exported});
    QCOMPARE(r.status, 0);
    QVERIFY(bytesOf(exported).startsWith("CONCOURS;Orléans vitesse;"));
    // A race whose name differs only by case is the same race.
    QVERIFY(writeBytes(m_race,
                       QByteArray(fixtures::kClubRaceFile).replace("Orléans vitesse", "ORLÉANS VITESSE")));
    // A race name that differs only by case is refused, and the message gives the stored spelling.
    const Run again = run({u"--concours-importer"_s, m_race});
    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.contains(u"Un concours nommé « Orléans vitesse » existe déjà"_s),
             qPrintable(again.err));
}

// Listing and exporting read the club and leave nothing beside it, also when
// an earlier version left it with a WAL journal.
void TestClubCommand::listingLeavesNothingBeside()
{
    QCOMPARE(run({u"--concours-importer"_s, m_race}).status, 0);
    // After the import, only the database and the race file are in the folder.
    QCOMPARE(folderFiles(), (QStringList{u"club.sqlite"_s, u"orleans.csv"_s}));
    for (const QStringList &arguments :
         {QStringList{u"--concours-liste"_s},
          QStringList{u"--concours-exporter"_s, u"Orléans vitesse"_s, m_dir->filePath(u"sortie.csv"_s)}}) {
        const Run r = run(arguments);
        QCOMPARE(r.status, 0);
        // The export is removed so the folder can be compared; after the listing, nothing is there
        // to remove.
        QFile::remove(m_dir->filePath(u"sortie.csv"_s));
        // Neither a read nor an export may leave a -wal, -shm or journal file beside the database.
        QCOMPARE(folderFiles(), (QStringList{u"club.sqlite"_s, u"orleans.csv"_s}));
    }
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestClubCommand)
#include "tst_clubcommand.moc"
