// Tests of the club's database file: what it refuses and leaves untouched,
// when it is created, its upgrade steps, its settings, the copies a race
// keeps, a member who has raced, another Pelvaro holding the file, and an
// import killed at any point.

#include "clubdb.h"
#include "filesizelimit.h"
#include "permissions.h"
#include "clubrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs SQL on a file with SQLite itself, outside the code under test.
bool rawSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

qint64 rawInteger(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

QString rawText(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    QString value = u"<none>"_s;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// 48° 50' 00,00'' N, 2° 20' 11,00'' E in hundredths of a second of arc.
constexpr club::Place kParisLoft{(48 * 3600 + 50 * 60) * 100, (2 * 3600 + 20 * 60 + 11) * 100, false};
constexpr club::Place kBrestLoft{(48 * 3600 + 23 * 60 + 24) * 100, (4 * 3600 + 29 * 60 + 11) * 100, true};
constexpr club::Place kArras{(50 * 3600 + 17 * 60 + 24) * 100, (2 * 3600 + 46 * 60 + 38) * 100, false};

// 24/07/2027 08:00:00: day 20658 since 01/01/1970, in tenths of a second.
constexpr std::int64_t kRelease = (20658LL * 86400 + 8 * 3600) * 10;

// A race's settings: released from Arras at kRelease, the colombier rule.
race::Race header(const QString &name)
{
    race::Race h;
    h.name = name.toStdString();
    h.pointName = "ARRAS";
    h.point = club::pointOf(kArras);
    h.release = kRelease / race::kTenthsPerSecond;
    return h;
}

// A race of `members` members of `pigeons` pigeons each, half of them clocked.
race::RaceEntries bigRace(const QString &name, int members, int pigeons, int firstNumber = 1001)
{
    race::RaceEntries r;
    r.race = header(name);
    r.race.category = season::Category::Vitesse; // its lofts lie about 160 km from Arras
    for (int m = 1; m <= members; ++m) {
        const int number = firstNumber - 1 + m;
        r.members.push_back({number, u"Amateur %1"_s.arg(m).toStdString(),
                             club::loftOf({kParisLoft.lat + m * 100, kParisLoft.lon, false}), 0});
        if (m % 3 == 0)
            r.distances.push_back({number, 200000 + m, 0});
        if (m % 2 == 0)
            r.clocks.push_back(
                {number, kRelease - 120000, kRelease - 119980, kRelease + 100000, kRelease + 100200, 0});
        for (int p = 1; p <= pigeons; ++p) {
            const std::string ring = u"FR-%1-%2"_s.arg(m).arg(p).toStdString();
            r.basketed.push_back({number, ring, p, 0});
            if (p % 2 == 1)
                r.arrivals.push_back({ring, kRelease + 36000 + m * 10 + p, 0});
        }
    }
    return r;
}

// A race as kept, whatever number the file gave it.
race::RaceEntries withoutId(const club::Race &r)
{
    return r.entries;
}

// A member basketing `rings` in this order, none clocked.
race::MemberEntries basketing(int number, const QStringList &rings)
{
    race::MemberEntries m;
    m.member.number = number;
    for (const QString &ring : rings)
        m.basketed.push_back({number, ring.toStdString(), int(m.basketed.size()) + 1, 0});
    return m;
}

// How many pigeons a member basketed in a race.
std::size_t basketedBy(const club::Race &r, int number)
{
    return race::memberEntries(r.entries, number).basketed.size();
}

constexpr char kCrashChild[] = "PELVARO_CLUB_CRASH_CHILD";
constexpr char kCrashAtRow[] = "PELVARO_CLUB_CRASH_AT_ROW";
// A row number for a child that imports "Course 0" and is never killed.
constexpr int kNeverKilled = 1000000;

} // namespace

class TestClubDb : public QObject {
    Q_OBJECT

private slots:
    void init();

    void missingFileIsNotCreatedByReading();
    void firstWriteCreatesTheFile();
    void emptyFileIsAnEmptyClub();

    void refusedFiles_data();
    void refusedFiles();

    void upgradeStep();
    void failedUpgradeStepLeavesThePreviousVersion();

    void membersAreChecked_data();
    void membersAreChecked();
    void raceKeepsItsCopies();
    void memberWhoRacedIsKept();
    void raceNameIsUnique();
    void ringIsUniqueInARace();
    void importRoundTrip();
    void schemaTwoDerivesTheCategories();

    void readingLeavesTheFolderAsItWas_data();
    void readingLeavesTheFolderAsItWas();
    void readOnlyClubIsRead_data();
    void readOnlyClubIsRead();
    void firstWriteOnAFullDiskLeavesNoFile();
    void earlierWalJournalIsSwitchedBack();
    void raceGoneMeanwhileIsRefused();
    void raceNamesIgnoreCase();
    void ringTwiceForOneMember();
    void importCountsItsNewMembers();
    void anotherPelvaroHoldsTheFile();
    void twoPelvaroWriteInTurn();
    void importKilledAtAnyPoint();

private:
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClubDb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"club.sqlite"_s);
}

void TestClubDb::missingFileIsNotCreatedByReading()
{
    QCOMPARE(club::databasePathFor(m_dir->filePath(u"distgen"_s)), m_path);
    club::Database db;
    QVERIFY2(db.open(m_path, club::Database::Mode::Read), qPrintable(db.error()));
    QVERIFY(!db.exists());
    QCOMPARE(db.members()->size(), 0);
    QCOMPARE(db.races()->size(), 0);
    QVERIFY(!db.race(u"X"_s));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestClubDb::firstWriteCreatesTheFile()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Read));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(QFile::exists(m_path));
    QCOMPARE(rawInteger(m_path, "PRAGMA application_id"), qint64(club::kApplicationId));
    QCOMPARE(rawInteger(m_path, "PRAGMA user_version"), qint64(club::kSchemaVersion));
    QCOMPARE(rawText(m_path, "PRAGMA journal_mode"), u"delete"_s);
    QCOMPARE(db.members().value(), (QList<club::Member>{{12, u"Dupont"_s, kParisLoft}}));
}

void TestClubDb::emptyFileIsAnEmptyClub()
{
    QVERIFY(writeBytes(m_path, {}));
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Read));
        QCOMPARE(db.members()->size(), 0);
    }
    QCOMPARE(QFileInfo(m_path).size(), 0);
}

void TestClubDb::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("text file") << u"text"_s
                               << u"n’est pas une base du club : ce n’est pas un fichier SQLite"_s;
    QTest::newRow("another application, no id") << u"other"_s << u"une base SQLite d’une autre application"_s;
    QTest::newRow("another application's id") << u"otherId"_s << u"une base SQLite d’une autre application"_s;
    QTest::newRow("newer Pelvaro") << u"newer"_s
                                   << u"vient d’une version plus récente de Pelvaro (schéma 99"_s;
    QTest::newRow("newer Pelvaro, journal not yet written back")
        << u"newerJournal"_s << u"vient d’une version plus récente de Pelvaro (schéma 99"_s;
    QTest::newRow("damaged") << u"damaged"_s << u"est endommagée"_s;
    // Ours, of schema 0, with a table that the first step cannot create: the
    // step is undone and the file keeps its journal mode and every byte.
    QTest::newRow("upgrade that fails") << u"failedUpgrade"_s << u"n’a pas pu être mise à jour (schéma 1)"_s;
}

void TestClubDb::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    if (kind == u"text") {
        QVERIFY(writeBytes(m_path, "Numéro;Nom\n12;Dupont\n" + QByteArray(2000, 'x')));
    } else if (kind == u"other") {
        QVERIFY(rawSql(m_path, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('à garder');"));
    } else if (kind == u"otherId") {
        QVERIFY(rawSql(m_path, "PRAGMA application_id = 1234; CREATE TABLE notes(t TEXT);"));
    } else if (kind == u"newer") {
        QVERIFY(rawSql(m_path,
                       "PRAGMA application_id = 1349277295; PRAGMA user_version = 99; "
                       "CREATE TABLE members(number INTEGER PRIMARY KEY, later TEXT);"));
    } else if (kind == u"failedUpgrade") {
        QVERIFY(rawSql(m_path, "PRAGMA application_id = 1349277295; CREATE TABLE members(nom TEXT);"));
    } else if (kind == u"newerJournal") {
        // Its last change still lies in the WAL journal beside it.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(m_path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "PRAGMA journal_mode = WAL; PRAGMA application_id = 1349277295; "
                              "PRAGMA user_version = 99; CREATE TABLE members(number INTEGER PRIMARY KEY);",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(QFileInfo(m_path + u"-wal"_s).size() > 0);
    } else {
        // A real club file whose member pages are overwritten in the middle.
        {
            club::Database db;
            QVERIFY(db.open(m_path, club::Database::Mode::Write));
            for (int i = 1; i <= 400; ++i)
                QVERIFY(db.addMember({i, u"Amateur numéro %1 du club"_s.arg(i), kParisLoft}));
        }
        QVERIFY(rawSql(m_path, "PRAGMA journal_mode = DELETE"));
        QByteArray bytes = bytesOf(m_path);
        QVERIFY(bytes.size() > 6 * 4096);
        // The members fill the last pages of the file.
        const qsizetype page = bytes.size() - 2 * 4096;
        for (qsizetype i = page; i < page + 600; ++i)
            bytes[i] = char(0x5A);
        QVERIFY(writeBytes(m_path, bytes));
    }
    const QByteArray before = bytesOf(m_path);
    const QByteArray journalBefore = bytesOf(m_path + u"-wal"_s);
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    for (const club::Database::Mode mode : {club::Database::Mode::Read, club::Database::Mode::Write}) {
        club::Database db;
        QVERIFY(!db.open(m_path, mode));
        QVERIFY2(db.error().contains(reason), qPrintable(db.error()));
        QVERIFY(db.error().contains(QDir::toNativeSeparators(m_path)));
        // A change asked for afterwards is refused too.
        QVERIFY(!db.addMember({7, u"Martin"_s, kParisLoft}));
    }
    QCOMPARE(bytesOf(m_path), before);
    QCOMPARE(bytesOf(m_path + u"-wal"_s), journalBefore);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), filesBefore);
}

void TestClubDb::upgradeStep()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    }
    // A later schema: members get a telephone number.
    QList<club::UpgradeStep> steps = club::schemaSteps();
    steps.append({club::kSchemaVersion + 1, [](sqlite3 *db) {
                      return sqlite3_exec(db,
                                          "ALTER TABLE members ADD COLUMN phone TEXT; "
                                          "UPDATE members SET phone = '0102030405'",
                                          nullptr, nullptr, nullptr)
                              == SQLITE_OK
                          ? QString()
                          : u"échec"_s;
                  }});
    {
        club::Database db;
        QVERIFY2(db.open(m_path, club::Database::Mode::Read, steps), qPrintable(db.error()));
        QCOMPARE(db.members().value(), (QList<club::Member>{{12, u"Dupont"_s, kParisLoft}}));
    }
    QCOMPARE(rawInteger(m_path, "PRAGMA user_version"), club::kSchemaVersion + 1);
    QCOMPARE(rawText(m_path, "SELECT phone FROM members WHERE number = 12"), u"0102030405"_s);

    // This program's own schema is older now: the file is refused as it is.
    const QByteArray before = bytesOf(m_path);
    club::Database db;
    QVERIFY(!db.open(m_path, club::Database::Mode::Write));
    QVERIFY2(db.error().contains(u"version plus récente"_s), qPrintable(db.error()));
    QCOMPARE(bytesOf(m_path), before);
}

void TestClubDb::failedUpgradeStepLeavesThePreviousVersion()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    }
    QList<club::UpgradeStep> steps = club::schemaSteps();
    // The step changes a table, then fails.
    steps.append({club::kSchemaVersion + 1, [](sqlite3 *db) {
                      sqlite3_exec(db, "ALTER TABLE members ADD COLUMN phone TEXT", nullptr, nullptr,
                                   nullptr);
                      return u"colonne introuvable"_s;
                  }});
    club::Database db;
    QVERIFY(!db.open(m_path, club::Database::Mode::Write, steps));
    QVERIFY2(db.error().contains(u"n’a pas pu être mise à jour (schéma %1) : colonne introuvable"_s.arg(
                 club::kSchemaVersion + 1)),
             qPrintable(db.error()));
    QCOMPARE(rawInteger(m_path, "PRAGMA user_version"), club::kSchemaVersion);
    QCOMPARE(rawInteger(m_path, "SELECT count(*) FROM pragma_table_info('members') WHERE name = 'phone'"), 0);
    club::Database again;
    QVERIFY(again.open(m_path, club::Database::Mode::Read));
    QCOMPARE(again.members()->size(), 1);
}

void TestClubDb::membersAreChecked_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("number 0") << 0 << u"Martin"_s << u"de 1 à 999999"_s;
    QTest::newRow("number 1000000") << 1000000 << u"Martin"_s << u"de 1 à 999999"_s;
    QTest::newRow("blank name") << 5 << u"  "_s << u"doit avoir un nom"_s;
    QTest::newRow("number taken") << 12 << u"Martin"_s
                                  << u"Le numéro 12 est déjà celui de l’amateur Dupont."_s;
}

void TestClubDb::membersAreChecked()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(!db.addMember({number, name, kBrestLoft}));
    QVERIFY2(db.error().contains(reason), qPrintable(db.error()));
    QCOMPARE(db.members().value(), (QList<club::Member>{{12, u"Dupont"_s, kParisLoft}}));
}

void TestClubDb::raceKeepsItsCopies()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(db.addMember({40, u"Le Gall"_s, kBrestLoft}));
    QVERIFY(db.createRace(header(u"Arras 1"_s)));
    // The member moves, and changes his name, after the race was created.
    QVERIFY(db.changeMember({12, u"Dupont-Durand"_s, kBrestLoft}));
    QVERIFY(db.createRace(header(u"Arras 2"_s)));

    const club::Race first = db.race(u"Arras 1"_s).value();
    QCOMPARE(first.entries.race, header(u"Arras 1"_s));
    QCOMPARE(first.entries.members.size(), 2);
    QCOMPARE(first.entries.members.at(0).number, 12);
    QCOMPARE(QString::fromStdString(first.entries.members.at(0).name), u"Dupont"_s);
    QCOMPARE(first.entries.members.at(0).loft, club::loftOf(kParisLoft));
    QCOMPARE(first.entries.members.at(1).loft, club::loftOf(kBrestLoft));
    const club::Race second = db.race(u"Arras 2"_s).value();
    QCOMPARE(QString::fromStdString(second.entries.members.at(0).name), u"Dupont-Durand"_s);
    QCOMPARE(second.entries.members.at(0).loft, club::loftOf(kBrestLoft));

    // A member who joins the club later joins a race by basketing, with
    // his loft of that moment.
    QVERIFY(db.addMember({77, u"Nouveau"_s, kArras}));
    const race::MemberEntries entries = basketing(77, {u"FR-1"_s});
    QVERIFY2(db.setRaceMember(first.id, u"Arras 1"_s, entries), qPrintable(db.error()));
    QVERIFY(db.changeMember({77, u"Nouveau"_s, kParisLoft}));
    const club::Race after = db.race(u"Arras 1"_s).value();
    QCOMPARE(after.entries.members.size(), 3);
    QCOMPARE(after.entries.members.at(2).loft, club::loftOf(kArras));
    QCOMPARE(race::memberEntries(after.entries, 77).basketed, entries.basketed);
}

void TestClubDb::memberWhoRacedIsKept()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(db.addMember({40, u"Le Gall"_s, kBrestLoft}));
    for (const QString &name : {u"Arras 1"_s, u"Arras 2"_s, u"Orléans"_s})
        QVERIFY(db.createRace(header(name)));
    const race::MemberEntries entries = basketing(12, {u"FR-1"_s});
    QVERIFY(db.setRaceMember(db.race(u"Arras 2"_s)->id, u"Arras 2"_s, entries));
    QVERIFY(db.setRaceMember(db.race(u"Orléans"_s)->id, u"Orléans"_s, entries));

    QVERIFY(!db.deleteMember(12));
    QCOMPARE(db.error(),
             u"L’amateur 12 a engagé des pigeons dans les concours : Arras 2, Orléans. "
             "Il ne peut pas être supprimé."_s);
    QCOMPARE(db.members()->size(), 2);
    // One who was copied into the races but basketed nothing can go.
    QVERIFY2(db.deleteMember(40), qPrintable(db.error()));
    QCOMPARE(db.members()->size(), 1);
    QCOMPARE(db.race(u"Arras 1"_s)->entries.members.size(), 1);
}

void TestClubDb::raceNameIsUnique()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.createRace(header(u"Arras"_s)));
    QVERIFY(!db.createRace(header(u"Arras"_s)));
    QCOMPARE(db.error(), u"Un concours nommé « Arras » existe déjà."_s);
    QVERIFY(!db.importRace(bigRace(u"Arras"_s, 2, 2)));
    QVERIFY2(db.error().startsWith(u"Un concours nommé « Arras » existe déjà dans la base du club"_s),
             qPrintable(db.error()));
    QCOMPARE(db.races()->size(), 1);
    QCOMPARE(db.members()->size(), 0);
}

void TestClubDb::ringIsUniqueInARace()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(db.addMember({40, u"Le Gall"_s, kBrestLoft}));
    QVERIFY(db.createRace(header(u"Arras"_s)));
    const std::int64_t id = db.race(u"Arras"_s)->id;
    QVERIFY(db.setRaceMember(id, u"Arras"_s, basketing(12, {u"FR-1"_s})));
    QVERIFY(!db.setRaceMember(id, u"Arras"_s, basketing(40, {u"FR-2"_s, u"FR-1"_s})));
    QCOMPARE(db.error(), u"La bague FR-1 est déjà engagée dans ce concours par l’amateur 12."_s);
    QCOMPARE(basketedBy(db.race(u"Arras"_s).value(), 40), 0);
}

void TestClubDb::importRoundTrip()
{
    race::RaceEntries race = bigRace(u"Orléans"_s, 5, 3);
    race.race.category.reset();
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({1002, u"Déjà là"_s, kBrestLoft}));
    QVERIFY2(db.importRace(race), qPrintable(db.error()));
    // Imported without a category, the race gets the one of its smallest
    // distance: its lofts lie about 160 km from Arras, "vitesse".
    race::RaceEntries kept = race;
    kept.race.category = season::Category::Vitesse;
    QCOMPARE(withoutId(db.race(u"Orléans"_s).value()), kept);
    // The member known before keeps his own card.
    const QList<club::Member> members = db.members().value();
    QCOMPARE(members.size(), 5);
    QCOMPARE(members.at(1), (club::Member{1002, u"Déjà là"_s, kBrestLoft}));
    const raceday::Loft first = race.members.at(0).loft;
    QCOMPARE(members.at(0),
             (club::Member{1001, u"Amateur 1"_s, club::placeOf(first.lat, first.est, first.ouest)}));
    const QList<club::RaceSummary> races = db.races().value();
    QCOMPARE(races.size(), 1);
    QCOMPARE(races.at(0).memberCount, 5);
    QCOMPARE(races.at(0).pigeonCount, 15);
    QCOMPARE(races.at(0).arrivalCount, 10);
    // A race that comes with its category keeps it.
    race::RaceEntries fond = bigRace(u"Orléans fond"_s, 2, 1);
    fond.race.category = season::Category::Fond;
    QVERIFY2(db.importRace(fond), qPrintable(db.error()));
    QCOMPARE(db.race(u"Orléans fond"_s)->entries.race.category, std::optional(season::Category::Fond));
}

// A club file of schema 1 gets each race's category once, from what the
// race holds; a new race is proposed the category of the club's lofts.
void TestClubDb::schemaTwoDerivesTheCategories()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write, club::schemaSteps().mid(0, 1)));
        QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
        QVERIFY(db.addMember({40, u"Le Gall"_s, kBrestLoft}));
    }
    QCOMPARE(rawInteger(m_path, "PRAGMA user_version"), 1);
    // "Engagés": 12 (450 000 m) basketed, 40 (300 000 m) did not: demi-fond.
    // "Personne": nobody basketed, 12 at 700 000 m and 40 at 260 000 m: petit-demi-fond.
    // "Vide": no member, nothing to derive from.
    const QByteArray races =
        QStringLiteral(
            "INSERT INTO races VALUES(1, 'Engagés', 'ARRAS', %1, %2, 0, %3, 'colombier', 4, 0, 3);"
            "INSERT INTO races VALUES(2, 'Personne', 'ARRAS', %1, %2, 0, %3, 'colombier', 4, 0, 3);"
            "INSERT INTO races VALUES(3, 'Vide', 'ARRAS', %1, %2, 0, %3, 'colombier', 4, 0, 3);"
            "INSERT INTO race_members(race, member, name, lat, lon, west, distance) VALUES"
            " (1, 12, 'Dupont', 0, 0, 0, 450000), (1, 40, 'Le Gall', 0, 0, 0, 300000),"
            " (2, 12, 'Dupont', 0, 0, 0, 700000), (2, 40, 'Le Gall', 0, 0, 0, 260000);"
            "INSERT INTO pigeons VALUES(1, 12, 'FR-1', 1, NULL);")
            .arg(kArras.lat)
            .arg(kArras.lon)
            .arg(kRelease)
            .toUtf8();
    QVERIFY(rawSql(m_path, races.constData()));

    club::Database db;
    QVERIFY2(db.open(m_path, club::Database::Mode::Read), qPrintable(db.error()));
    QCOMPARE(rawInteger(m_path, "PRAGMA user_version"), 2);
    QCOMPARE(db.race(u"Engagés"_s)->entries.race.category, std::optional(season::Category::DemiFond));
    QCOMPARE(db.race(u"Personne"_s)->entries.race.category, std::optional(season::Category::PetitDemiFond));
    QCOMPARE(db.race(u"Vide"_s)->entries.race.category, std::optional<season::Category>());
    QCOMPARE(db.races()->at(0).header.category, std::optional(season::Category::DemiFond));

    // Proposed for a new race from Arras: Brest lies about 570 km away,
    // Paris about 160 km.
    const QList<club::Member> brest{{40, u"Le Gall"_s, kBrestLoft}};
    QCOMPARE(club::proposedCategory(header(u"Arras"_s), brest), std::optional(season::Category::DemiFond));
    QCOMPARE(club::proposedCategory(header(u"Arras"_s), db.members().value()),
             std::optional(season::Category::Vitesse));
}

void TestClubDb::readingLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a club") << u"club"_s;
    QTest::newRow("a text file") << u"text"_s;
    QTest::newRow("a newer Pelvaro's") << u"newer"_s;
    QTest::newRow("damaged") << u"damaged"_s;
}

// Every reading opens and closes the file within the call; nothing is left
// beside it, whether it is accepted or refused.
void TestClubDb::readingLeavesTheFolderAsItWas()
{
    QFETCH(QString, kind);
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.importRace(bigRace(u"Orléans"_s, 40, 3)));
    }
    if (kind == u"text") {
        QVERIFY(writeBytes(m_path, "Numéro;Nom\n" + QByteArray(5000, 'x')));
    } else if (kind == u"newer") {
        QVERIFY(rawSql(m_path, "PRAGMA user_version = 9"));
    } else if (kind == u"damaged") {
        QByteArray bytes = bytesOf(m_path);
        for (qsizetype i = bytes.size() - 3 * 4096; i < bytes.size() - 3 * 4096 + 700; ++i)
            bytes[i] = char(0x5A);
        QVERIFY(writeBytes(m_path, bytes));
    }
    const QByteArray before = bytesOf(m_path);
    const QStringList files{u"club.sqlite"_s};
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), files);

    club::Database db;
    const bool accepted = db.open(m_path, club::Database::Mode::Read);
    QCOMPARE(accepted, kind == u"club");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), files);
    QCOMPARE(db.members().has_value(), accepted);
    QCOMPARE(db.races().has_value(), accepted);
    QCOMPARE(db.race(u"Orléans"_s).has_value(), accepted);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), files);
    QCOMPARE(bytesOf(m_path), before);
}

void TestClubDb::readOnlyClubIsRead_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("folder the user cannot write") << true;
}

void TestClubDb::readOnlyClubIsRead()
{
    QFETCH(bool, readOnlyFolder);
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.importRace(bigRace(u"Orléans"_s, 5, 2)));
    }
    const QByteArray before = bytesOf(m_path);
    const QString folder = m_dir->path();
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup
        | QFile::ReadOther;
    const QFile::Permissions folderReadable = readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup
        | QFile::ExeOther;
    QVERIFY(readOnlyFolder ? QFile::setPermissions(folder, folderReadable)
                           : QFile::setPermissions(m_path, readable));
    {
        PermissionsApply permissions;
        if (!permissions.applies()) {
            QFile::setPermissions(folder, folderReadable | QFile::WriteOwner | QFile::WriteUser);
            QSKIP("the permission bits do not bind this process");
        }
        club::Database db;
        QVERIFY2(db.open(m_path, club::Database::Mode::Read), qPrintable(db.error()));
        QCOMPARE(db.members()->size(), 5);
        QCOMPARE(withoutId(db.race(u"Orléans"_s).value()), bigRace(u"Orléans"_s, 5, 2));
        QVERIFY(!db.addMember({7, u"Martin"_s, kParisLoft}));
        QVERIFY2(db.error().startsWith(u"La base du club %1 "_s.arg(QDir::toNativeSeparators(m_path))),
                 qPrintable(db.error()));
        QVERIFY2(db.error().endsWith(u"l’ajout de l’amateur n’a pas été fait."_s), qPrintable(db.error()));
        QCOMPARE(db.members()->size(), 5);
    }
    QVERIFY(QFile::setPermissions(folder, folderReadable | QFile::WriteOwner | QFile::WriteUser));
    QCOMPARE(bytesOf(m_path), before);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{u"club.sqlite"_s});
}

void TestClubDb::firstWriteOnAFullDiskLeavesNoFile()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Read));
    {
        // Room for a few kilobytes: less than a new club's file.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        QVERIFY(!db.importRace(bigRace(u"Orléans"_s, 30, 4)));
    }
    QVERIFY2(db.error().contains(u"n’a pas pu être créée"_s), qPrintable(db.error()));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList());
    // With room again, the same change creates it.
    QVERIFY2(db.importRace(bigRace(u"Orléans"_s, 30, 4)), qPrintable(db.error()));
    QCOMPARE(db.members()->size(), 30);
}

// A file that an earlier version left with a WAL journal takes the rollback
// journal again at its next opening, and reading it leaves nothing beside it.
void TestClubDb::earlierWalJournalIsSwitchedBack()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    }
    QCOMPARE(rawText(m_path, "PRAGMA journal_mode = WAL"), u"wal"_s);
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Read));
    QCOMPARE(db.members()->size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{u"club.sqlite"_s});
    QCOMPARE(rawText(m_path, "PRAGMA journal_mode"), u"delete"_s);
}

void TestClubDb::raceGoneMeanwhileIsRefused()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(db.createRace(header(u"Arras"_s)));
    const std::int64_t id = db.race(u"Arras"_s)->id;
    // Another program deletes the race, and creates another one, which takes its number.
    club::Database other;
    QVERIFY(other.open(m_path, club::Database::Mode::Write));
    QVERIFY(other.deleteRace(id, u"Arras"_s));
    QVERIFY(other.createRace(header(u"Orléans"_s)));
    QCOMPARE(other.race(u"Orléans"_s)->id, id);

    QVERIFY(!db.setRaceMember(id, u"Arras"_s, basketing(12, {u"FR-1"_s})));
    QCOMPARE(db.error(),
             u"Le concours « Arras » n’existe plus dans la base du club (un autre programme l’a supprimé "
             "ou renommé) : rien n’a été changé."_s);
    QVERIFY(!db.deleteRace(id, u"Arras"_s));
    QCOMPARE(basketedBy(db.race(u"Orléans"_s).value(), 12), 0);
    QCOMPARE(db.races()->size(), 1);
}

void TestClubDb::raceNamesIgnoreCase()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.createRace(header(u"Orléans vitesse"_s)));
    QVERIFY(!db.createRace(header(u"ORLÉANS VITESSE"_s)));
    QCOMPARE(db.error(), u"Un concours nommé « Orléans vitesse » existe déjà."_s);
    QVERIFY(!db.importRace(bigRace(u"orléans Vitesse"_s, 2, 1)));
    QCOMPARE(db.races()->size(), 1);
    QCOMPARE(QString::fromStdString(db.race(u"ORLÉANS VITESSE"_s).value().entries.race.name),
             u"Orléans vitesse"_s);
    QVERIFY(!db.race(u"Orléans"_s));
}

void TestClubDb::ringTwiceForOneMember()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    QVERIFY(db.createRace(header(u"Arras"_s)));
    const std::int64_t id = db.race(u"Arras"_s)->id;
    QVERIFY(!db.setRaceMember(id, u"Arras"_s, basketing(12, {u"FR-1"_s, u"FR-1"_s})));
    QCOMPARE(db.error(), u"La bague FR-1 est déjà engagée dans ce concours par l’amateur 12."_s);
    QCOMPARE(basketedBy(db.race(u"Arras"_s).value(), 12), 0);
}

void TestClubDb::importCountsItsNewMembers()
{
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Write));
    QVERIFY(db.addMember({1002, u"Déjà là"_s, kBrestLoft}));
    const raceday::Loft third = bigRace(u"x"_s, 3, 1).members.at(2).loft;
    QVERIFY(db.addMember({1003, u"Amateur 3"_s, club::placeOf(third.lat, third.est, third.ouest)}));
    club::ImportReport report;
    QVERIFY(db.importRace(bigRace(u"Orléans"_s, 4, 1), &report));
    QCOMPARE(report.newMembers, 2); // 1001 and 1004
    QCOMPARE(report.keptCards, (QList<club::Member>{{1002, u"Déjà là"_s, kBrestLoft}}));
    // The same members again: none is new.
    QVERIFY(db.importRace(bigRace(u"Arras"_s, 4, 1), &report));
    QCOMPARE(report.newMembers, 0);
}

void TestClubDb::anotherPelvaroHoldsTheFile()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.addMember({12, u"Dupont"_s, kParisLoft}));
    }
    // Another program is in the middle of a change.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(m_path).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO members VALUES(99, 'Autre', 0, 0, 0);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);

    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Read));
    // Reading goes on beside it.
    QCOMPARE(db.members()->size(), 1);
    QVERIFY(!db.addMember({40, u"Le Gall"_s, kBrestLoft}));
    QVERIFY2(db.error().contains(u"est occupée par un autre Pelvaro"_s), qPrintable(db.error()));
    QVERIFY(db.error().contains(u"Réessayez quand l’autre aura fini."_s));

    QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    QVERIFY2(db.addMember({40, u"Le Gall"_s, kBrestLoft}), qPrintable(db.error()));
    QCOMPARE(db.members()->size(), 3);
}

void TestClubDb::twoPelvaroWriteInTurn()
{
    {
        club::Database db;
        QVERIFY(db.open(m_path, club::Database::Mode::Write));
        QVERIFY(db.addMember({1, u"Premier"_s, kParisLoft}));
    }
    // Two processes import a large race each at the same time: the second
    // waits for the first.
    QProcess first;
    QProcess second;
    for (QProcess *p : {&first, &second}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCrashChild), m_path);
        env.insert(QString::fromLatin1(kCrashAtRow), p == &first ? u"-1"_s : u"-2"_s);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
    }
    for (QProcess *p : {&first, &second}) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    club::Database db;
    QVERIFY(db.open(m_path, club::Database::Mode::Read));
    QCOMPARE(withoutId(db.race(u"Course -1"_s).value()), bigRace(u"Course -1"_s, 60, 4));
    QCOMPARE(withoutId(db.race(u"Course -2"_s).value()), bigRace(u"Course -2"_s, 60, 4));
}

void TestClubDb::importKilledAtAnyPoint()
{
    // The club as it was before: one race and its members.
    const QString base = m_dir->filePath(u"base.sqlite"_s);
    {
        club::Database db;
        QVERIFY(db.open(base, club::Database::Mode::Write));
        QVERIFY(db.importRace(bigRace(u"Avant"_s, 3, 2, 5001)));
    }
    QList<club::Member> membersBefore;
    club::Race raceBefore;
    {
        club::Database db;
        QVERIFY(db.open(base, club::Database::Mode::Read));
        membersBefore = db.members().value();
        raceBefore = db.race(u"Avant"_s).value();
    }
    const race::RaceEntries imported = bigRace(u"Course 0"_s, 60, 4);
    const int rows = 1 + 60; // the race, then each member

    QRandomGenerator random(20270724);
    int whole = 0;
    int none = 0;
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(m_path);
        QFile::remove(m_path + u"-wal"_s);
        QFile::remove(m_path + u"-shm"_s);
        QVERIFY(QFile::copy(base, m_path));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCrashChild), m_path);
        // Half the runs kill themselves after a chosen row; the others are
        // killed from here at a random moment, commit and sync included.
        // The first runs are sure to end each way: one is not killed, one
        // is killed after its last row, before the commit.
        const bool self = run % 2 == 0;
        const int atRow = run == 0 ? kNeverKilled
            : run == 2             ? rows
            : self                 ? 1 + int(random.bounded(rows))
                                   : 0;
        env.insert(QString::fromLatin1(kCrashAtRow), QString::number(atRow));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        if (!self) {
            // The child says when its import starts; its 61 rows of at
            // least 300 µs and the synced commit then take a good part of
            // the quarter second in which it is killed.
            QVERIFY(child.waitForReadyRead(60000));
            QThread::usleep(random.bounded(250000));
            child.kill();
        }
        QVERIFY(child.waitForFinished(60000));

        club::Database db;
        QVERIFY2(db.open(m_path, club::Database::Mode::Read), qPrintable(db.error()));
        QCOMPARE(withoutId(db.race(u"Avant"_s).value()), withoutId(raceBefore));
        const std::optional<club::Race> race = db.race(u"Course 0"_s);
        if (race) {
            ++whole;
            QCOMPARE(withoutId(*race), imported);
            QCOMPARE(db.members()->size(), membersBefore.size() + 60);
        } else {
            ++none;
            QCOMPARE(db.members().value(), membersBefore);
            QCOMPARE(db.races()->size(), 1);
        }
    }
    qInfo("%d runs left the whole race, %d none", whole, none);
    QVERIFY(whole > 0);
    QVERIFY(none > 0);
}

// The child process of the crash and concurrency tests: imports a race into
// the file named in the environment, killing itself after the given row of
// the import (0: waits for its parent to kill it, its rows slowed down;
// negative: the race "Course -n", without dying).
static int crashChild(const QString &path, int atRow)
{
    club::Database db;
    if (!db.open(path, club::Database::Mode::Write)) {
        fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 3;
    }
    int row = 0;
    if (atRow > 0) {
        db.afterImportRow = [&row, atRow] {
            if (++row == atRow)
                ::kill(::getpid(), SIGKILL);
        };
    } else if (atRow == 0) {
        db.afterImportRow = [] { QThread::usleep(300); };
    }
    printf("import\n");
    fflush(stdout);
    const QString name = u"Course %1"_s.arg(std::min(atRow, 0)); // "Course 0" unless negative
    if (!db.importRace(bigRace(name, 60, 4))) {
        fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 4;
    }
    return 0;
}

int main(int argc, char **argv)
{
    const QByteArray child = qgetenv(kCrashChild);
    if (!child.isEmpty())
        return crashChild(QString::fromLocal8Bit(child), qEnvironmentVariableIntValue(kCrashAtRow));
    QCoreApplication app(argc, argv);
    TestClubDb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clubdb.moc"
