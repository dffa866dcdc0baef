#include "clubdb.h"

#include "clubrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace club {

namespace {

// A prepared statement, finalised with the object.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        m_prepared = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_prepared; }
    // The last step ended the rows without an error.
    bool done() const { return m_prepared && m_rc == SQLITE_DONE; }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, const std::optional<std::int64_t> &value)
    {
        if (value)
            bind(index, *value);
        else
            sqlite3_bind_null(m_stmt, index);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_rc = sqlite3_step(m_stmt); }
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::optional<std::int64_t> optionalInteger(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        return integer(column);
    }
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_prepared = false;
    int m_rc = SQLITE_OK;
};

// A French reason for an SQLite result code: SQLite's own messages are English.
QString sqliteReason(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_IOERR:
        return QStringLiteral("erreur d’entrée-sortie (disque plein ?)");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Permission non accordée");
    case SQLITE_READONLY:
        return QStringLiteral("la base ne peut pas être écrite");
    case SQLITE_CANTOPEN:
        return QStringLiteral("le fichier ne peut pas être ouvert");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("la base est endommagée");
    case SQLITE_NOMEM:
        return QStringLiteral("ressources insuffisantes");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base est occupée");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("une règle de la base n’est pas respectée");
    default:
        return QStringLiteral("erreur de la base (code %1)").arg(code);
    }
}

QString execute(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    return sqliteReason(sqlite3_extended_errcode(db));
}

std::optional<std::int64_t> pragmaInteger(sqlite3 *db, const char *sql, int *rc)
{
    Statement s(db, sql);
    if (!s.ok()) {
        *rc = sqlite3_errcode(db);
        return std::nullopt;
    }
    *rc = s.step();
    if (*rc != SQLITE_ROW)
        return std::nullopt;
    *rc = SQLITE_OK;
    return s.integer(0);
}

bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

const char *const kSchemaV1 = R"sql(
CREATE TABLE members(
    number INTEGER PRIMARY KEY CHECK(number BETWEEN 1 AND 999999),
    name TEXT NOT NULL,
    lat INTEGER NOT NULL,
    lon INTEGER NOT NULL,
    west INTEGER NOT NULL CHECK(west IN (0, 1)));
CREATE TABLE races(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    point_name TEXT NOT NULL,
    lat INTEGER NOT NULL,
    lon INTEGER NOT NULL,
    west INTEGER NOT NULL CHECK(west IN (0, 1)),
    release INTEGER NOT NULL,
    night_rule TEXT NOT NULL,
    prize_ratio INTEGER NOT NULL CHECK(prize_ratio BETWEEN 2 AND 10),
    round_up INTEGER NOT NULL CHECK(round_up IN (0, 1)),
    decimals INTEGER NOT NULL CHECK(decimals IN (3, 4)));
CREATE TABLE race_members(
    race INTEGER NOT NULL REFERENCES races(id) ON DELETE CASCADE,
    member INTEGER NOT NULL REFERENCES members(number) ON DELETE RESTRICT,
    name TEXT NOT NULL,
    lat INTEGER NOT NULL,
    lon INTEGER NOT NULL,
    west INTEGER NOT NULL CHECK(west IN (0, 1)),
    distance INTEGER CHECK(distance BETWEEN 1 AND 2000000),
    master_set INTEGER,
    clock_set INTEGER,
    master_open INTEGER,
    clock_open INTEGER,
    PRIMARY KEY(race, member));
CREATE TABLE pigeons(
    race INTEGER NOT NULL,
    member INTEGER NOT NULL,
    ring TEXT NOT NULL,
    designation INTEGER NOT NULL CHECK(designation >= 1),
    arrival INTEGER,
    PRIMARY KEY(race, ring),
    UNIQUE(race, member, designation),
    FOREIGN KEY(race, member) REFERENCES race_members(race, member) ON DELETE CASCADE);
CREATE INDEX pigeons_by_member ON pigeons(member);
)sql";

// Schema 2: each race keeps its category, derived once for the races kept
// before (a race whose members have no distance to derive from has none).
const char *const kSchemaV2 = R"sql(
ALTER TABLE races ADD COLUMN category TEXT
    CHECK(category IS NULL OR category IN ('vitesse', 'petit-demi-fond', 'demi-fond', 'fond', 'grand-fond'));
)sql";

// A category as the column keeps it: its token, or NULL.
void bindCategory(Statement &s, int index, std::optional<season::Category> category)
{
    if (category)
        s.bind(index, QString::fromLatin1(season::categoryToken(*category)));
    else
        s.bind(index, std::optional<std::int64_t>());
}

// The category of every race, from its members' lofts and distances.
QString deriveCategories(sqlite3 *db)
{
    QList<Race> races;
    {
        Statement s(db, "SELECT id, lat, lon, west FROM races");
        while (s.ok() && s.step() == SQLITE_ROW) {
            Race r;
            r.id = s.integer(0);
            r.header.point = {s.integer(1), s.integer(2), s.integer(3) != 0};
            races.append(r);
        }
        if (!s.done())
            return sqliteReason(sqlite3_extended_errcode(db));
    }
    Statement m(db,
                "SELECT member, lat, lon, west, distance, "
                "EXISTS(SELECT 1 FROM pigeons p WHERE p.race = m.race AND p.member = m.member) "
                "FROM race_members m WHERE race = ?1");
    Statement u(db, "UPDATE races SET category = ?2 WHERE id = ?1");
    for (Race &r : races) {
        m.reset();
        m.bind(1, r.id);
        while (m.ok() && m.step() == SQLITE_ROW) {
            RaceMember rm;
            rm.number = int(m.integer(0));
            rm.loft = {m.integer(1), m.integer(2), m.integer(3) != 0};
            rm.distance = m.optionalInteger(4);
            if (m.integer(5) != 0)
                rm.pigeons.append({QStringLiteral("-"), 1, std::nullopt});
            r.members.append(rm);
        }
        if (!m.done())
            return sqliteReason(sqlite3_extended_errcode(db));
        u.reset();
        u.bind(1, r.id);
        bindCategory(u, 2, derivedCategory(r));
        if (!u.ok() || u.step() != SQLITE_DONE)
            return sqliteReason(sqlite3_extended_errcode(db));
    }
    return {};
}

QString nativePath(const QString &path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

} // namespace

QString databasePathFor(const QString &distgenPath)
{
    return QFileInfo(distgenPath).dir().filePath(QStringLiteral("club.sqlite"));
}

QList<UpgradeStep> schemaSteps()
{
    return {
        {1, [](sqlite3 *db) { return execute(db, kSchemaV1); }},
        {2,
         [](sqlite3 *db) {
             const QString why = execute(db, kSchemaV2);
             return why.isEmpty() ? deriveCategories(db) : why;
         }},
    };
}

// ---- Database ------------------------------------------------------------------------

Database::~Database()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

Database::Database(Database &&other) noexcept
    : afterImportRow(std::move(other.afterImportRow))
    , m_db(std::exchange(other.m_db, nullptr))
    , m_path(std::move(other.m_path))
    , m_error(std::move(other.m_error))
    , m_steps(std::move(other.m_steps))
{
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
        m_steps = std::move(other.m_steps);
        afterImportRow = std::move(other.afterImportRow);
    }
    return *this;
}

bool Database::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Database::sqlFailed(const QString &what)
{
    const int code = sqlite3_extended_errcode(m_db);
    if (isBusy(code))
        return fail(QStringLiteral("La base du club %1 est occupée par un autre Pelvaro : %2 n’a pas été fait. "
                                   "Réessayez quand l’autre aura fini.")
                        .arg(nativePath(m_path), what));
    return fail(QStringLiteral("La base du club %1 n’a pas pu être modifiée (%2) : %3 n’a pas été fait.")
                    .arg(nativePath(m_path), sqliteReason(sqlite3_extended_errcode(m_db)), what));
}

bool Database::open(const QString &path, Mode mode, const QList<UpgradeStep> &steps)
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path = path;
    m_steps = steps;
    m_error.clear();
    const QString shown = nativePath(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("%1 n’est pas un fichier : la base du club ne peut pas y être lue.").arg(shown));
    if (!info.exists() && mode == Mode::Read)
        return true;   // an empty club; nothing is created

    const QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Write)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK && mode == Mode::Read && m_db) {
        // A file the user may only read is still read.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString reason = m_db ? sqliteReason(sqlite3_extended_errcode(m_db)) : QStringLiteral("mémoire insuffisante");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return fail(QStringLiteral("La base du club %1 ne peut pas être ouverte : %2.").arg(shown, reason));
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);

    const auto refuse = [&](const QString &message) {
        // A refused file keeps even a journal that another program left.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return fail(message);
    };

    // Nothing is written before the file is known to be ours.
    int code = SQLITE_OK;
    const std::optional<std::int64_t> appId = pragmaInteger(m_db, "PRAGMA application_id", &code);
    if (!appId) {
        if ((code & 0xff) == SQLITE_NOTADB)
            return refuse(QStringLiteral("%1 n’est pas une base du club : ce n’est pas un fichier SQLite. "
                                         "Il est laissé tel quel.")
                              .arg(shown));
        if (isBusy(code))
            return refuse(QStringLiteral("La base du club %1 est occupée par un autre Pelvaro. "
                                         "Réessayez quand l’autre aura fini.")
                              .arg(shown));
        return refuse(QStringLiteral("La base du club %1 ne peut pas être lue (%2). Elle est laissée telle quelle.")
                          .arg(shown, sqliteReason(sqlite3_extended_errcode(m_db))));
    }
    const std::optional<std::int64_t> version = pragmaInteger(m_db, "PRAGMA user_version", &code);
    const std::optional<std::int64_t> objects = pragmaInteger(m_db, "SELECT count(*) FROM sqlite_schema", &code);
    if (!version || !objects)
        return refuse(QStringLiteral("La base du club %1 ne peut pas être lue (%2). Elle est laissée telle quelle.")
                          .arg(shown, sqliteReason(sqlite3_extended_errcode(m_db))));
    const bool blank = *appId == 0 && *version == 0 && *objects == 0;
    if (blank && mode == Mode::Read) {
        // An empty file holds no club yet; reading leaves it as it is.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return true;
    }
    if (!blank && *appId != kApplicationId)
        return refuse(QStringLiteral("%1 est une base SQLite d’une autre application, pas la base du club de "
                                     "Pelvaro. Elle est laissée telle quelle.")
                          .arg(shown));
    const int newest = steps.isEmpty() ? 0 : steps.constLast().version;
    if (*version > newest)
        return refuse(QStringLiteral("La base du club %1 vient d’une version plus récente de Pelvaro (schéma %2, "
                                     "celle-ci connaît le schéma %3). Elle est laissée telle quelle.")
                          .arg(shown)
                          .arg(*version)
                          .arg(newest));
    if (!blank) {
        Statement check(m_db, "PRAGMA integrity_check");
        QStringList problems;
        int step = SQLITE_ROW;
        while (check.ok() && (step = check.step()) == SQLITE_ROW) {
            const QString row = check.text(0);
            if (row != QStringLiteral("ok"))
                problems << row;
        }
        if (!check.ok() || step != SQLITE_DONE || !problems.isEmpty())
            return refuse(QStringLiteral("La base du club %1 est endommagée (la vérification de SQLite a échoué). "
                                         "Elle est laissée telle quelle ; gardez-en une copie.")
                              .arg(shown));
    }

    execute(m_db, "PRAGMA foreign_keys = ON");
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        if (*version < newest)
            return refuse(QStringLiteral("La base du club %1 doit être mise à jour mais ne peut pas être écrite.")
                              .arg(shown));
        return true;
    }
    execute(m_db, "PRAGMA synchronous = FULL");

    // Upgrades, one transaction per step. They run in the journal mode the
    // file has: switching it to WAL writes the file's header, which a file
    // refused by a failed step must keep as it was.
    for (const UpgradeStep &s : steps) {
        if (s.version <= *version)
            continue;
        if (!begin())
            return refuse(m_error);
        // Another Pelvaro may have upgraded the file meanwhile.
        const std::optional<std::int64_t> now = pragmaInteger(m_db, "PRAGMA user_version", &code);
        if (now && *now >= s.version) {
            rollback();
            continue;
        }
        QString why = s.run(m_db);
        if (why.isEmpty()) {
            const QByteArray set = QByteArrayLiteral("PRAGMA application_id = ") + QByteArray::number(kApplicationId)
                                   + QByteArrayLiteral("; PRAGMA user_version = ") + QByteArray::number(s.version);
            why = execute(m_db, set.constData());
        }
        if (!why.isEmpty()) {
            rollback();
            return refuse(QStringLiteral("La base du club %1 n’a pas pu être mise à jour (schéma %2) : %3. "
                                         "Elle est restée telle qu’elle était.")
                              .arg(shown)
                              .arg(s.version)
                              .arg(why));
        }
        if (!commit())
            return refuse(m_error);
    }
    // The file is ours and up to date: from now on it keeps a WAL journal.
    if (const QString why = execute(m_db, "PRAGMA journal_mode = WAL"); !why.isEmpty() && !blank) {
        if (isBusy(sqlite3_extended_errcode(m_db)))
            return refuse(QStringLiteral("La base du club %1 est occupée par un autre Pelvaro. "
                                         "Réessayez quand l’autre aura fini.")
                              .arg(shown));
    }
    return true;
}

bool Database::begin()
{
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    return sqlFailed(QStringLiteral("la modification"));
}

bool Database::commit()
{
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlFailed(QStringLiteral("la modification"));
    rollback();
    return false;
}

void Database::rollback()
{
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::ensureWritable()
{
    if (m_path.isEmpty())
        return fail(QStringLiteral("Aucune base du club n’est ouverte."));
    if (!m_db || sqlite3_db_readonly(m_db, "main") == 1) {
        const QString path = m_path;
        const QList<UpgradeStep> steps = m_steps;
        if (!open(path, Mode::Write, steps))
            return false;
        if (sqlite3_db_readonly(m_db, "main") == 1)
            return fail(QStringLiteral("La base du club %1 ne peut pas être écrite.").arg(nativePath(m_path)));
    }
    return begin();
}

namespace {

Place placeOf(const Statement &s, int first)
{
    return {s.integer(first), s.integer(first + 1), s.integer(first + 2) != 0};
}

void bindPlace(Statement &s, int first, const Place &p)
{
    s.bind(first, p.lat);
    s.bind(first + 1, p.lon);
    s.bind(first + 2, std::int64_t(p.west ? 1 : 0));
}

RaceHeader headerOf(const Statement &s, int first)
{
    RaceHeader h;
    h.name = s.text(first);
    h.pointName = s.text(first + 1);
    h.point = placeOf(s, first + 2);
    h.release = s.integer(first + 5);
    h.nightRule = s.text(first + 6);
    h.prizeRatio = int(s.integer(first + 7));
    h.roundUp = s.integer(first + 8) != 0;
    h.decimals = int(s.integer(first + 9));
    if (!s.isNull(first + 10))
        h.category = season::categoryOfToken(s.text(first + 10).toStdString());
    return h;
}

const char *const kHeaderColumns =
    "name, point_name, lat, lon, west, release, night_rule, prize_ratio, round_up, decimals, category";
constexpr int kHeaderColumnCount = 11;

} // namespace

std::optional<QList<Member>> Database::members()
{
    QList<Member> list;
    if (!m_db)
        return list;
    Statement s(m_db, "SELECT number, name, lat, lon, west FROM members ORDER BY number");
    while (s.ok() && s.step() == SQLITE_ROW)
        list.append({int(s.integer(0)), s.text(1), placeOf(s, 2)});
    if (!s.done()) {
        sqlFailed(QStringLiteral("la lecture"));
        return std::nullopt;
    }
    return list;
}

std::optional<QList<RaceSummary>> Database::races()
{
    QList<RaceSummary> list;
    if (!m_db)
        return list;
    const QByteArray sql = QByteArrayLiteral("SELECT id, ") + kHeaderColumns
                           + QByteArrayLiteral(", (SELECT count(DISTINCT member) FROM pigeons p WHERE p.race = r.id),"
                                               " (SELECT count(*) FROM pigeons p WHERE p.race = r.id),"
                                               " (SELECT count(arrival) FROM pigeons p WHERE p.race = r.id)"
                                               " FROM races r ORDER BY release, name");
    Statement s(m_db, sql.constData());
    while (s.ok() && s.step() == SQLITE_ROW) {
        RaceSummary r;
        r.id = s.integer(0);
        r.header = headerOf(s, 1);
        r.memberCount = int(s.integer(1 + kHeaderColumnCount));
        r.pigeonCount = int(s.integer(2 + kHeaderColumnCount));
        r.arrivalCount = int(s.integer(3 + kHeaderColumnCount));
        list.append(r);
    }
    if (!s.done()) {
        sqlFailed(QStringLiteral("la lecture"));
        return std::nullopt;
    }
    return list;
}

std::optional<Race> Database::race(const QString &name)
{
    m_error.clear();
    if (!m_db)
        return std::nullopt;
    Race race;
    {
        const QByteArray sql = QByteArrayLiteral("SELECT id, ") + kHeaderColumns + " FROM races WHERE name = ?1";
        Statement s(m_db, sql.constData());
        s.bind(1, name);
        if (!s.ok() || s.step() != SQLITE_ROW) {
            if (!s.done())
                sqlFailed(QStringLiteral("la lecture"));
            return std::nullopt;
        }
        race.id = s.integer(0);
        race.header = headerOf(s, 1);
    }
    Statement m(m_db, "SELECT member, name, lat, lon, west, distance, master_set, clock_set, master_open, clock_open "
                      "FROM race_members WHERE race = ?1 ORDER BY member");
    m.bind(1, race.id);
    while (m.ok() && m.step() == SQLITE_ROW) {
        RaceMember rm;
        rm.number = int(m.integer(0));
        rm.name = m.text(1);
        rm.loft = placeOf(m, 2);
        rm.distance = m.optionalInteger(5);
        if (!m.isNull(6))
            rm.clock = ClockRecord{m.integer(6), m.integer(7), m.integer(8), m.integer(9)};
        race.members.append(rm);
    }
    Statement p(m_db, "SELECT member, ring, designation, arrival FROM pigeons WHERE race = ?1 "
                      "ORDER BY member, designation");
    p.bind(1, race.id);
    qsizetype at = 0;
    while (p.ok() && p.step() == SQLITE_ROW) {
        const int number = int(p.integer(0));
        while (at < race.members.size() && race.members.at(at).number < number)
            ++at;
        if (at < race.members.size() && race.members.at(at).number == number)
            race.members[at].pigeons.append({p.text(1), int(p.integer(2)), p.optionalInteger(3)});
    }
    if (!m.done() || !p.done()) {
        sqlFailed(QStringLiteral("la lecture"));
        return std::nullopt;
    }
    return race;
}

std::optional<QStringList> Database::racesOf(int number)
{
    QStringList names;
    if (!m_db)
        return names;
    Statement s(m_db, "SELECT name FROM races WHERE id IN (SELECT race FROM pigeons WHERE member = ?1) "
                      "ORDER BY release, name");
    s.bind(1, std::int64_t(number));
    while (s.ok() && s.step() == SQLITE_ROW)
        names << s.text(0);
    if (!s.done()) {
        sqlFailed(QStringLiteral("la lecture"));
        return std::nullopt;
    }
    return names;
}

bool Database::addMember(const Member &member)
{
    if (member.number < 1 || member.number > 999999)
        return fail(QStringLiteral("Le numéro d’amateur doit être un nombre entier de 1 à 999999."));
    if (member.name.trimmed().isEmpty())
        return fail(QStringLiteral("L’amateur doit avoir un nom."));
    if (!ensureWritable())
        return false;
    {
        Statement exists(m_db, "SELECT name FROM members WHERE number = ?1");
        exists.bind(1, std::int64_t(member.number));
        if (exists.ok() && exists.step() == SQLITE_ROW) {
            const QString other = exists.text(0);
            rollback();
            return fail(QStringLiteral("Le numéro %1 est déjà celui de l’amateur %2.").arg(member.number).arg(other));
        }
        Statement s(m_db, "INSERT INTO members(number, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5)");
        s.bind(1, std::int64_t(member.number));
        s.bind(2, member.name.trimmed());
        bindPlace(s, 3, member.loft);
        if (!s.ok() || s.step() != SQLITE_DONE) {
            sqlFailed(QStringLiteral("l’ajout de l’amateur"));
            rollback();
            return false;
        }
    }
    return commit();
}

bool Database::changeMember(const Member &member)
{
    if (member.name.trimmed().isEmpty())
        return fail(QStringLiteral("L’amateur doit avoir un nom."));
    if (!ensureWritable())
        return false;
    {
        Statement s(m_db, "UPDATE members SET name = ?2, lat = ?3, lon = ?4, west = ?5 WHERE number = ?1");
        s.bind(1, std::int64_t(member.number));
        s.bind(2, member.name.trimmed());
        bindPlace(s, 3, member.loft);
        if (!s.ok() || s.step() != SQLITE_DONE) {
            sqlFailed(QStringLiteral("la modification de l’amateur"));
            rollback();
            return false;
        }
        if (sqlite3_changes(m_db) != 1) {
            rollback();
            return fail(QStringLiteral("L’amateur %1 n’existe pas.").arg(member.number));
        }
    }
    return commit();
}

bool Database::deleteMember(int number)
{
    if (!ensureWritable())
        return false;
    const std::optional<QStringList> raced = racesOf(number);
    if (!raced) {
        rollback();
        return false;
    }
    if (!raced->isEmpty()) {
        rollback();
        return fail(QStringLiteral("L’amateur %1 a engagé des pigeons dans %2 : %3. Il ne peut pas être supprimé.")
                        .arg(number)
                        .arg(raced->size() == 1 ? QStringLiteral("le concours") : QStringLiteral("les concours"))
                        .arg(raced->join(QStringLiteral(", "))));
    }
    // The races he was copied into without basketing anything let him go.
    Statement copies(m_db, "DELETE FROM race_members WHERE member = ?1");
    copies.bind(1, std::int64_t(number));
    Statement s(m_db, "DELETE FROM members WHERE number = ?1");
    s.bind(1, std::int64_t(number));
    if (!copies.ok() || copies.step() != SQLITE_DONE || !s.ok() || s.step() != SQLITE_DONE) {
        sqlFailed(QStringLiteral("la suppression de l’amateur"));
        rollback();
        return false;
    }
    return commit();
}

namespace {

bool insertRace(sqlite3 *db, const RaceHeader &h, std::int64_t *id)
{
    Statement s(db,
                "INSERT INTO races(name, point_name, lat, lon, west, release, night_rule, prize_ratio, "
                "round_up, decimals, category) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    s.bind(1, h.name);
    s.bind(2, h.pointName);
    bindPlace(s, 3, h.point);
    s.bind(6, h.release);
    s.bind(7, h.nightRule);
    s.bind(8, std::int64_t(h.prizeRatio));
    s.bind(9, std::int64_t(h.roundUp ? 1 : 0));
    s.bind(10, std::int64_t(h.decimals));
    bindCategory(s, 11, h.category);
    if (!s.ok() || s.step() != SQLITE_DONE)
        return false;
    *id = sqlite3_last_insert_rowid(db);
    return true;
}

bool raceNameTaken(sqlite3 *db, const QString &name)
{
    Statement s(db, "SELECT 1 FROM races WHERE name = ?1");
    s.bind(1, name);
    return s.ok() && s.step() == SQLITE_ROW;
}

// Writes a member's entries in a race (the race_members row exists).
bool writeEntries(sqlite3 *db, std::int64_t raceId, const RaceMember &rm)
{
    Statement u(db, "UPDATE race_members SET distance = ?3, master_set = ?4, clock_set = ?5, master_open = ?6, "
                    "clock_open = ?7 WHERE race = ?1 AND member = ?2");
    u.bind(1, raceId);
    u.bind(2, std::int64_t(rm.number));
    u.bind(3, rm.distance);
    const auto part = [&](std::int64_t ClockRecord::*field) -> std::optional<std::int64_t> {
        if (!rm.clock)
            return std::nullopt;
        return (*rm.clock).*field;
    };
    u.bind(4, part(&ClockRecord::masterSet));
    u.bind(5, part(&ClockRecord::clockSet));
    u.bind(6, part(&ClockRecord::masterOpen));
    u.bind(7, part(&ClockRecord::clockOpen));
    if (!u.ok() || u.step() != SQLITE_DONE)
        return false;
    Statement d(db, "DELETE FROM pigeons WHERE race = ?1 AND member = ?2");
    d.bind(1, raceId);
    d.bind(2, std::int64_t(rm.number));
    if (!d.ok() || d.step() != SQLITE_DONE)
        return false;
    Statement p(db, "INSERT INTO pigeons(race, member, ring, designation, arrival) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const Pigeon &pigeon : rm.pigeons) {
        p.reset();
        p.bind(1, raceId);
        p.bind(2, std::int64_t(rm.number));
        p.bind(3, pigeon.ring);
        p.bind(4, std::int64_t(pigeon.designation));
        p.bind(5, pigeon.arrival);
        if (!p.ok() || p.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace

bool Database::createRace(const RaceHeader &header)
{
    if (header.name.trimmed().isEmpty())
        return fail(QStringLiteral("Le concours doit avoir un nom."));
    if (!ensureWritable())
        return false;
    if (raceNameTaken(m_db, header.name)) {
        rollback();
        return fail(QStringLiteral("Un concours nommé « %1 » existe déjà.").arg(header.name));
    }
    std::int64_t id = 0;
    bool ok = insertRace(m_db, header, &id);
    if (ok) {
        Statement s(m_db, "INSERT INTO race_members(race, member, name, lat, lon, west) "
                          "SELECT ?1, number, name, lat, lon, west FROM members");
        s.bind(1, id);
        ok = s.ok() && s.step() == SQLITE_DONE;
    }
    if (!ok) {
        sqlFailed(QStringLiteral("la création du concours"));
        rollback();
        return false;
    }
    return commit();
}

bool Database::importRace(const Race &race)
{
    if (!ensureWritable())
        return false;
    if (raceNameTaken(m_db, race.header.name)) {
        rollback();
        return fail(QStringLiteral("Un concours nommé « %1 » existe déjà dans la base du club : rien n’a été importé.")
                        .arg(race.header.name));
    }
    const auto row = [this] {
        if (afterImportRow)
            afterImportRow();
    };
    // A race without a category gets the one its distances give, once.
    RaceHeader header = race.header;
    if (!header.category)
        header.category = derivedCategory(race);
    std::int64_t id = 0;
    bool ok = insertRace(m_db, header, &id);
    row();
    Statement member(m_db, "INSERT OR IGNORE INTO members(number, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5)");
    Statement copy(m_db, "INSERT INTO race_members(race, member, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    for (const RaceMember &rm : race.members) {
        if (!ok)
            break;
        member.reset();
        member.bind(1, std::int64_t(rm.number));
        member.bind(2, rm.name);
        bindPlace(member, 3, rm.loft);
        copy.reset();
        copy.bind(1, id);
        copy.bind(2, std::int64_t(rm.number));
        copy.bind(3, rm.name);
        bindPlace(copy, 4, rm.loft);
        ok = member.ok() && member.step() == SQLITE_DONE && copy.ok() && copy.step() == SQLITE_DONE
             && writeEntries(m_db, id, rm);
        row();
    }
    if (!ok) {
        sqlFailed(QStringLiteral("l’importation du concours"));
        rollback();
        return false;
    }
    return commit();
}

bool Database::setRaceMember(std::int64_t raceId, const RaceMember &entries)
{
    if (!ensureWritable())
        return false;
    Statement join(m_db, "INSERT OR IGNORE INTO race_members(race, member, name, lat, lon, west) "
                         "SELECT ?1, number, name, lat, lon, west FROM members WHERE number = ?2");
    join.bind(1, raceId);
    join.bind(2, std::int64_t(entries.number));
    bool ok = join.ok() && join.step() == SQLITE_DONE;
    if (ok) {
        Statement there(m_db, "SELECT 1 FROM race_members WHERE race = ?1 AND member = ?2");
        there.bind(1, raceId);
        there.bind(2, std::int64_t(entries.number));
        if (there.step() != SQLITE_ROW) {
            rollback();
            return fail(QStringLiteral("L’amateur %1 n’existe pas.").arg(entries.number));
        }
    }
    if (ok) {
        // Two pigeons of a race never share a ring.
        Statement ring(m_db, "SELECT member FROM pigeons WHERE race = ?1 AND ring = ?2 AND member <> ?3");
        for (const Pigeon &p : entries.pigeons) {
            ring.reset();
            ring.bind(1, raceId);
            ring.bind(2, p.ring);
            ring.bind(3, std::int64_t(entries.number));
            if (ring.step() == SQLITE_ROW) {
                const std::int64_t other = ring.integer(0);
                rollback();
                return fail(QStringLiteral("La bague %1 est déjà engagée dans ce concours par l’amateur %2.")
                                .arg(p.ring)
                                .arg(other));
            }
        }
        ok = writeEntries(m_db, raceId, entries);
    }
    if (!ok) {
        sqlFailed(QStringLiteral("l’enregistrement"));
        rollback();
        return false;
    }
    return commit();
}

bool Database::deleteRace(std::int64_t raceId)
{
    if (!ensureWritable())
        return false;
    Statement s(m_db, "DELETE FROM races WHERE id = ?1");
    s.bind(1, raceId);
    if (!s.ok() || s.step() != SQLITE_DONE) {
        sqlFailed(QStringLiteral("la suppression du concours"));
        rollback();
        return false;
    }
    return commit();
}

} // namespace club
