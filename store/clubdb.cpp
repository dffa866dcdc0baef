/*
 * Keeps a club's members, races, basketed pigeons and settings in an SQLite file that is opened
 * for each read or change and closed afterwards. Database::open records the path and upgrade steps
 * and checks the file once in full (identity, schema version, page integrity, upgrade); each later
 * call goes through a Use, which connects with a lighter check and disconnects when the outermost
 * use ends. Changes go through change(), which runs a body inside BEGIN IMMEDIATE/COMMIT, or, when
 * there is no file yet, builds the database in memory and writes the whole file with checkedSave.
 * Failures are kept in m_error as French sentences. A file found foreign, newer, damaged or
 * unreadable is refused, and the refusal is kept in m_refusal so later connections fail the same
 * way without touching the file.
 */
#include "clubdb.h"

#include "checkedsave.h"
#include "clubrace.h"
#include "race.h"
#include "season.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>

#include <utility>

namespace club {

namespace {

// A prepared statement, finalised with the object.
class Statement {
public:
    // A failed prepare is recorded rather than thrown; callers test ok() before stepping, as in
    // the `s.ok() && s.step()` loops below.
    Statement(sqlite3 *db, const char *sql)
    {
        // A length of -1 makes SQLite read the SQL up to its terminating NUL.
        m_prepared = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK;
    }
    // sqlite3_finalize accepts a null statement, so this also holds when the prepare failed.
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Copying would finalise the same statement twice.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_prepared; }
    // The last step ended the rows without an error.
    bool done() const { return m_prepared && m_rc == SQLITE_DONE; }
    // Parameter indices are 1-based, matching the ?N placeholders in the SQL.
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because utf8 is destroyed
    // when this method returns.
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // An empty optional binds NULL, which is how the nullable columns (distance, clock times,
    // arrival, category) store "none".
    void bind(int index, const std::optional<std::int64_t> &value)
    {
        if (value)
            bind(index, *value);
        else
            sqlite3_bind_null(m_stmt, index);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_rc = sqlite3_step(m_stmt); }
    // Reset is needed before reusing the statement in a loop. Clearing the bindings makes a
    // parameter that is not bound again NULL, rather than the previous row's value.
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // Column indices are 0-based, unlike bind().
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // Without this check, sqlite3_column_int64 would turn NULL into 0, so "no distance" could not
    // be told from 0.
    std::optional<std::int64_t> optionalInteger(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        return integer(column);
    }
    // sqlite3_column_bytes is read after sqlite3_column_text, so it gives the length of the
    // converted text. A NULL column yields an empty string.
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column));
    }

private:
    // Left null when the prepare fails; every method still runs on it, so only ok() tells the two
    // cases apart.
    sqlite3_stmt *m_stmt = nullptr;
    bool m_prepared = false;
    // Starts at SQLITE_OK, so done() is false until a step has ended the rows.
    int m_rc = SQLITE_OK;
};

// A French reason for an SQLite result code: SQLite's own messages are English.
QString sqliteReason(int code)
{
    // Masking with 0xff reduces an extended code to its primary code: SQLITE_IOERR_WRITE (778)
    // gives 778 & 0xff = 10, which is SQLITE_IOERR.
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
        // The default case shows the code as it was received, unmasked, so an extended code stays
        // visible in the message.
        return QStringLiteral("erreur de la base (code %1)").arg(code);
    }
}

// Returns an empty string on success, otherwise the French reason for the connection's extended
// error code. sqlite3_exec runs each statement of the text in turn and stops at the first failure,
// which kSchemaV1's several CREATEs rely on.
QString execute(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    return sqliteReason(sqlite3_extended_errcode(db));
}

// Gives the first column of the first row. *rc ends as SQLITE_OK on success, as the prepare error,
// or as the step's result: SQLITE_DONE when there is no row, or an error code. readIdentity masks
// it to tell NOTADB and busy apart.
std::optional<std::int64_t> pragmaInteger(sqlite3 *db, const char *sql, int *rc)
{
    Statement s(db, sql);
    // When the prepare fails the statement never runs, so the connection's error code is the only
    // account of the cause.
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

QByteArray journalMode(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    QByteArray mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        mode = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower();
    // Finalised on every path, including a failed prepare that left stmt null.
    sqlite3_finalize(stmt);
    return mode;
}

// SQLITE_BUSY comes from another connection holding the lock, and SQLITE_LOCKED from a conflict on
// a shared connection. Both are reported to the user as the file being occupied. Extended forms
// reduce to these through the mask.
bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Coordinates are integers plus a 0/1 west flag. race_members copies a member's name and loft when
// he joins, so later edits to the members row do not change a race. Deleting a race cascades to
// race_members and then to pigeons. Deleting a member is restricted while any race_members row
// names him. The pigeons key (race, ring) allows a ring once per race. These foreign-key actions
// only apply on connections that set foreign_keys ON, which makeReady and createWith do.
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
    // The empty int64 optional binds NULL, which the column's CHECK accepts as "no category".
    if (category)
        s.bind(index, QString::fromLatin1(season::categoryToken(*category)));
    else
        s.bind(index, std::optional<std::int64_t>());
}

// The category of every race, from its members' lofts and distances.
QString deriveCategories(sqlite3 *db)
{
    // Each race is rebuilt in memory with only what is read here: the release point, each member's
    // loft, the distances that are set, and one basketed entry (ring "-", designation 1) for each
    // member with at least one pigeon row. The rings themselves are not read.
    QList<Race> races;
    {
        Statement s(db, "SELECT id, lat, lon, west FROM races");
        while (s.ok() && s.step() == SQLITE_ROW) {
            Race r;
            r.id = s.integer(0);
            r.entries.race.point = pointOf({s.integer(1), s.integer(2), s.integer(3) != 0});
            races.append(r);
        }
        // A loop ends either when the rows run out or on an error. done() tells the two apart, and
        // an error returns a reason so that upgrade rolls the whole step back.
        if (!s.done())
            return sqliteReason(sqlite3_extended_errcode(db));
    }
    // m and u are prepared once and reset for each race.
    Statement m(db,
                "SELECT member, lat, lon, west, distance, "
                "EXISTS(SELECT 1 FROM pigeons p WHERE p.race = m.race AND p.member = m.member) "
                "FROM race_members m WHERE race = ?1");
    Statement u(db, "UPDATE races SET category = ?2 WHERE id = ?1");
    for (Race &r : races) {
        // Reset before binding rewinds the statement after the previous race and clears that
        // race's id.
        m.reset();
        m.bind(1, r.id);
        while (m.ok() && m.step() == SQLITE_ROW) {
            const int number = int(m.integer(0));
            r.entries.members.push_back(
                {number, {}, loftOf({m.integer(1), m.integer(2), m.integer(3) != 0}), 0});
            // A NULL distance adds no entry to distances, so that member has no distance for the
            // derivation.
            if (const std::optional<std::int64_t> metres = m.optionalInteger(4))
                r.entries.distances.push_back({number, *metres, 0});
            if (m.integer(5) != 0)
                r.entries.basketed.push_back({number, "-", 1, 0});
        }
        if (!m.done())
            return sqliteReason(sqlite3_extended_errcode(db));
        u.reset();
        u.bind(1, r.id);
        // derivedCategory's empty result is stored as NULL, for example for a race whose members
        // have no distances.
        bindCategory(u, 2, season::derivedCategory(r.entries));
        // Checking ok() first means a failed prepare is reported without stepping the statement.
        if (!u.ok() || u.step() != SQLITE_DONE)
            return sqliteReason(sqlite3_extended_errcode(db));
    }
    return {};
}

// Used only for messages: a relative path becomes absolute from the current directory and gets the
// platform's separators.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

// The database lies in the same folder as the given file, under a fixed name. For example,
// "/data/club/a.txt" gives "/data/club/club.sqlite".
QString databasePathFor(const QString &distgenPath)
{
    return QFileInfo(distgenPath).dir().filePath(QStringLiteral("club.sqlite"));
}

// The steps must be in ascending version order. newestVersion takes the last entry, and upgrade
// runs, in list order, those above the file's version. Each lambda returns an empty string on
// success or a reason. upgrade wraps each one in its own transaction and records application_id
// and user_version there.
QList<UpgradeStep> schemaSteps()
{
    return {
        {1, [](sqlite3 *db) { return execute(db, kSchemaV1); }},
        // The races' categories (derived for the races kept before), and the
        // club's own settings: its name, which heads every sheet.
        {2,
         [](sqlite3 *db) {
             // Each part runs only if the previous one succeeded, so the first failure's reason is
             // the one returned. On a new in-memory database, deriveCategories finds no races and
             // only confirms the read.
             QString why = execute(db, kSchemaV2);
             if (why.isEmpty())
                 why = execute(
                     db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;");
             return why.isEmpty() ? deriveCategories(db) : why;
         }},
    };
}

// ---- Database ------------------------------------------------------------------------

// One use of the connection: the outermost opens it, and closes it on leaving.
class Database::Use {
public:
    // If a connection is already open, this use only adds to the count. Otherwise it connects with
    // Check::Quick, which skips pagesAreSound, and remembers that it opened the connection so that
    // its destructor closes it. In Read mode, a blank file comes back as Absent instead of being
    // given a schema.
    Use(Database &db, Mode mode)
        : m_db(db)
    {
        // A nested use shares the outer connection whatever mode it asks for. So racesOf, called
        // inside deleteMember's change, reads within that change's transaction instead of opening
        // a second connection.
        if (db.m_db) {
            m_reach = Reach::Open;
        } else {
            m_reach = db.connect(mode, Check::Quick);
            m_opened = m_reach == Reach::Open;
        }
        if (m_reach == Reach::Open)
            ++db.m_uses;
    }
    // Only the use that opened the connection closes it. disconnect also sets m_uses back to zero.
    ~Use()
    {
        if (m_reach == Reach::Open)
            --m_db.m_uses;
        if (m_opened)
            m_db.disconnect();
    }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;
    Reach reach() const { return m_reach; }

private:
    // A reference, so the Use must not outlive the Database it counts on.
    Database &m_db;
    Reach m_reach = Reach::Absent;
    // True only for the outermost use that actually connected.
    bool m_opened = false;
};

Database::~Database()
{
    // Closing here means a Database never leaves an SQLite connection open behind it.
    disconnect();
}

// std::exchange leaves the source with a null handle and no uses, so its destructor does not close
// the connection that moved here.
Database::Database(Database &&other) noexcept
    : afterImportRow(std::move(other.afterImportRow))
    , m_db(std::exchange(other.m_db, nullptr))
    , m_uses(std::exchange(other.m_uses, 0))
    , m_path(std::move(other.m_path))
    , m_error(std::move(other.m_error))
    , m_refusal(std::move(other.m_refusal))
    , m_steps(std::move(other.m_steps))
{
}

// The self-check prevents closing the very connection about to be taken over. The old connection
// is closed before the new handle replaces it.
Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        disconnect();
        m_db = std::exchange(other.m_db, nullptr);
        m_uses = std::exchange(other.m_uses, 0);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
        m_refusal = std::move(other.m_refusal);
        m_steps = std::move(other.m_steps);
        afterImportRow = std::move(other.afterImportRow);
    }
    return *this;
}

// Always returns false, so callers can write `return fail(...)`. Inside a change body that false
// also makes change roll back.
bool Database::fail(const QString &message)
{
    m_error = message;
    return false;
}

// Reads the connection's extended code, or treats the case as SQLITE_CANTOPEN when there is no
// connection, and picks one of three messages. Like fail, it always returns false.
bool Database::sqlFailed(const QString &outcome)
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    const int primary = code & 0xff;
    // For these codes, the operating system's errno tells a folder that cannot be written (EACCES,
    // EPERM, EROFS) apart from other failures. The message then names the folder as well as the
    // file.
    if (m_db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY)) {
        // The journal beside the file could not be made: say why.
        const int error = sqlite3_system_errno(m_db);
        if (error == EACCES || error == EPERM || error == EROFS)
            return fail(
                QStringLiteral("La base du club %1 n’a pas pu être modifiée (le dossier %2 ne peut pas être "
                               "écrit) : %3.")
                    .arg(nativePath(m_path), nativePath(QFileInfo(m_path).absolutePath()), outcome));
    }
    if (isBusy(code))
        return fail(QStringLiteral("La base du club %1 est occupée par un autre Pelvaro : %2. "
                                   "Réessayez quand l’autre aura fini.")
                        .arg(nativePath(m_path), outcome));
    return fail(QStringLiteral("La base du club %1 n’a pas pu être modifiée (%2) : %3.")
                    .arg(nativePath(m_path), sqliteReason(code), outcome));
}

// False when no path is set, after a refusal, or for a zero-length file. A zero-length file holds
// no club, as connect also treats a blank file read in Read mode as Absent.
bool Database::exists() const
{
    if (m_path.isEmpty() || !m_refusal.isEmpty())
        return false;
    const QFileInfo info(m_path);
    return info.isFile() && info.size() > 0;
}

// Packs device, inode, size, and the modification and change times with nanoseconds into 7 × 8 =
// 56 bytes in host order. Two stamps are equal only if all seven fields are. The result is empty
// when no path is set or stat fails.
QByteArray Database::fileStamp() const
{
    struct stat st { };
    if (m_path.isEmpty() || ::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    const std::int64_t fields[] = {std::int64_t(st.st_dev),          std::int64_t(st.st_ino),
                                   std::int64_t(st.st_size),         std::int64_t(st.st_mtim.tv_sec),
                                   std::int64_t(st.st_mtim.tv_nsec), std::int64_t(st.st_ctim.tv_sec),
                                   std::int64_t(st.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

// With keepJournal, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE stops a connection in WAL mode from
// checkpointing into the file and removing the WAL on close. The connection is closed and the use
// count cleared either way.
void Database::disconnect(bool keepJournal)
{
    if (!m_db)
        return;
    if (keepJournal)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_uses = 0;
}

// The message left in m_error is what open copies into m_refusal.
bool Database::refuse(const QString &message)
{
    // A refused file keeps even a journal that another program left.
    disconnect(true);
    return fail(message);
}

// Clears any earlier error and refusal, then runs one Check::Whole connection (identity,
// integrity, upgrade if writable) and closes it again. The result is false only when the file is
// refused. A missing file is a success: the club simply has no file yet.
bool Database::open(const QString &path, Mode mode, const QList<UpgradeStep> &steps)
{
    disconnect();
    m_path = path;
    m_steps = steps;
    m_error.clear();
    m_refusal.clear();
    const Reach reach = connect(mode, Check::Whole);
    // connect may have closed the connection already through refuse; disconnect on a null handle
    // returns at once.
    disconnect();
    // Keeping the message makes every later reachBeforeOpening fail with it, without opening the
    // file again.
    if (reach == Reach::Refused) {
        m_refusal = m_error;
        return false;
    }
    return true;
}

// Returns Open with m_db set, Absent with m_db null, or Refused with m_error set. The file's
// identity is read and judged before makeReady issues any write.
Database::Reach Database::connect(Mode mode, Check check)
{
    m_error.clear();
    if (const std::optional<Reach> before = reachBeforeOpening())
        return *before;
    const QString shown = nativePath(m_path);
    if (const Reach opened = openConnection(shown); opened != Reach::Open)
        return opened;
    // Nothing is written before the file is known to be ours.
    const std::optional<Identity> identity = readIdentity(shown);
    if (!identity)
        return Reach::Refused;
    // In Write mode a blank file goes on: acceptIdentity skips the application id check for it,
    // and makeReady runs every step from its version.
    if (identity->blank() && mode == Mode::Read) {
        // An empty file holds no club yet; reading leaves it as it is.
        disconnect();
        return Reach::Absent;
    }
    if (!acceptIdentity(*identity, shown))
        return Reach::Refused;
    // Blank files and Check::Quick uses skip the page scan. Only open asks for Check::Whole.
    if (!identity->blank() && check == Check::Whole && !pagesAreSound(mode, shown))
        return Reach::Refused;
    return makeReady(int(identity->version), shown);
}

// Zero when there are no steps. With schemaSteps() it is 2.
int Database::newestVersion() const
{
    return m_steps.isEmpty() ? 0 : m_steps.constLast().version;
}

// std::nullopt means "go on and open the file". The checks run in this order: no path, an earlier
// refusal, something that is not a regular file (such as a folder), and finally a missing file.
std::optional<Database::Reach> Database::reachBeforeOpening()
{
    if (m_path.isEmpty()) {
        fail(QStringLiteral("Aucune base du club n’est ouverte."));
        return Reach::Refused;
    }
    if (!m_refusal.isEmpty()) {
        fail(m_refusal);
        return Reach::Refused;
    }
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        fail(QStringLiteral("%1 n’est pas un fichier : la base du club ne peut pas y être lue.")
                 .arg(nativePath(m_path)));
        return Reach::Refused;
    }
    if (!info.exists())
        return Reach::Absent; // an empty club; nothing is created
    return std::nullopt;
}

// sqlite3_open_v2 usually allocates a handle even when it fails. That is why a non-null m_db after
// a failure leads to a read-only retry, and a null one is reported as lack of memory.
Database::Reach Database::openConnection(const QString &shown)
{
    // Never created here: a file that disappears meanwhile is not made anew.
    const QByteArray name = QFile::encodeName(m_path);
    int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK && m_db) {
        // A file the user may only read is still read.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString reason = m_db ? sqliteReason(sqlite3_extended_errcode(m_db))
                                    : QStringLiteral("mémoire insuffisante");
        disconnect();
        // A file that vanished between reachBeforeOpening and here counts as no club rather than
        // an error.
        if (!QFileInfo::exists(m_path))
            return Reach::Absent;
        fail(QStringLiteral("La base du club %1 ne peut pas être ouverte : %2.").arg(shown, reason));
        return Reach::Refused;
    }
    // Waits up to kBusyTimeoutMs for another program's lock before reporting busy. Extended result
    // codes make the return values carry the detail that the & 0xff masks reduce.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    return Reach::Open;
}

// Reading application_id is the first read of the file, so its failure is sorted into "not
// SQLite", "busy" or another cause. user_version and the number of schema objects are read next.
// Every failure refuses the file and returns std::nullopt.
std::optional<Database::Identity> Database::readIdentity(const QString &shown)
{
    int code = SQLITE_OK;
    const std::optional<std::int64_t> appId = pragmaInteger(m_db, "PRAGMA application_id", &code);
    if (!appId) {
        if ((code & 0xff) == SQLITE_NOTADB)
            refuse(QStringLiteral("%1 n’est pas une base du club : ce n’est pas un fichier SQLite. "
                                  "Il est laissé tel quel.")
                       .arg(shown));
        else if (isBusy(code))
            refuse(QStringLiteral("La base du club %1 est occupée par un autre Pelvaro. "
                                  "Réessayez quand l’autre aura fini.")
                       .arg(shown));
        else
            refuse(
                QStringLiteral("La base du club %1 ne peut pas être lue (%2). Elle est laissée telle quelle.")
                    .arg(shown, sqliteReason(sqlite3_extended_errcode(m_db))));
        return std::nullopt;
    }
    const std::optional<std::int64_t> version = pragmaInteger(m_db, "PRAGMA user_version", &code);
    const std::optional<std::int64_t> objects = pragmaInteger(m_db, "SELECT count(*) FROM sqlite_schema",
                                                              &code);
    // code is overwritten by the second read, so only the connection's extended error code
    // describes the failure in the message.
    if (!version || !objects) {
        refuse(QStringLiteral("La base du club %1 ne peut pas être lue (%2). Elle est laissée telle quelle.")
                   .arg(shown, sqliteReason(sqlite3_extended_errcode(m_db))));
        return std::nullopt;
    }
    return Identity{*appId, *version, *objects};
}

// Refuses a non-blank file with another application id, and any file whose version is above
// newestVersion. For example, a file at schema 3 opened with schemaSteps (newest 2) is refused, so
// that no older schema writes into it.
bool Database::acceptIdentity(const Identity &identity, const QString &shown)
{
    if (!identity.blank() && identity.applicationId != kApplicationId)
        return refuse(QStringLiteral("%1 est une base SQLite d’une autre application, pas la base du club de "
                                     "Pelvaro. Elle est laissée telle quelle.")
                          .arg(shown));
    if (identity.version > newestVersion())
        return refuse(QStringLiteral("La base du club %1 vient d’une version plus récente de Pelvaro (schéma "
                                     "%2, celle-ci connaît le schéma %3). Elle est laissée telle quelle.")
                          .arg(shown)
                          .arg(identity.version)
                          .arg(newestVersion()));
    return true;
}

bool Database::pagesAreSound(Mode mode, const QString &shown)
{
    // Reading checks every page of the file (quick_check); a change also
    // checks that the indexes agree with the tables (integrity_check).
    Statement integrity(m_db, mode == Mode::Write ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    QStringList problems;
    // Starting at SQLITE_ROW only matters when the prepare fails. The loop then never runs, and
    // the !integrity.ok() test catches that case.
    int step = SQLITE_ROW;
    while (integrity.ok() && (step = integrity.step()) == SQLITE_ROW) {
        const QString row = integrity.text(0);
        if (row != QStringLiteral("ok"))
            problems << row;
    }
    if (!integrity.ok() || step != SQLITE_DONE || !problems.isEmpty())
        return refuse(
            QStringLiteral("La base du club %1 est endommagée (la vérification de SQLite a échoué). "
                           "Elle est laissée telle quelle ; gardez-en une copie.")
                .arg(shown));
    return true;
}

Database::Reach Database::makeReady(int version, const QString &shown)
{
    // SQLite leaves foreign keys off on each new connection. Without this, the cascades and
    // RESTRICT in the schema would not act.
    execute(m_db, "PRAGMA foreign_keys = ON");
    // A read-only connection (including the fallback in openConnection) is usable only if the file
    // is already at the newest schema.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        if (version < newestVersion()) {
            refuse(QStringLiteral("La base du club %1 doit être mise à jour mais ne peut pas être écrite.")
                       .arg(shown));
            return Reach::Refused;
        }
        return Reach::Open;
    }
    // With FULL, SQLite syncs at each commit, so a committed change is on disk before COMMIT
    // returns.
    execute(m_db, "PRAGMA synchronous = FULL");
    if (version < newestVersion() && !upgrade(version, shown))
        return Reach::Refused;
    // The file is ours and up to date: it keeps the rollback journal (a file
    // of an earlier version had a WAL journal). While another program still
    // uses such a file it stays in WAL; a later opening switches it.
    if (journalMode(m_db) == "wal") {
        // A zero timeout makes the switch fail at once, instead of waiting, while another
        // connection holds the file. The result of the switch is ignored, and the normal timeout
        // is restored for later statements.
        sqlite3_busy_timeout(m_db, 0);
        execute(m_db, "PRAGMA journal_mode = DELETE");
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    }
    return Reach::Open;
}

// Upgrades, one transaction per step. They run in the journal mode the file
// has: switching it writes the file's header, which a file refused by a
// failed step must keep as it was.
bool Database::upgrade(int from, const QString &shown)
{
    int code = SQLITE_OK;
    // Steps run in list order, and those at or below the file's version are skipped.
    for (const UpgradeStep &s : m_steps) {
        if (s.version <= from)
            continue;
        // BEGIN IMMEDIATE takes the write lock before user_version is read again, so two programs
        // cannot both run the same step.
        if (!begin())
            return refuse(m_error);
        // Another Pelvaro may have upgraded the file meanwhile.
        const std::optional<std::int64_t> now = pragmaInteger(m_db, "PRAGMA user_version", &code);
        // For example, with from = 1 and another program having already set the file to 2, this
        // step is rolled back and skipped.
        if (now && *now >= s.version) {
            rollback();
            continue;
        }
        QString why = s.run(m_db);
        if (why.isEmpty()) {
            // Set in the same transaction as the step, so a failed step or commit leaves the id
            // and version as they were.
            const QByteArray set = QByteArrayLiteral("PRAGMA application_id = ")
                + QByteArray::number(kApplicationId) + QByteArrayLiteral("; PRAGMA user_version = ")
                + QByteArray::number(s.version);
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
        if (!commit(QStringLiteral("la mise à jour n’a pas été faite")))
            return refuse(m_error);
    }
    return true;
}

// IMMEDIATE takes the write lock at once, so a file busy beyond the timeout fails here rather than
// in the middle of a body.
bool Database::begin()
{
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    return sqlFailed(QStringLiteral("la modification n’a pas été faite"));
}

// The failure reason is recorded before rolling back, so m_error names the commit failure.
bool Database::commit(const QString &outcome)
{
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlFailed(outcome);
    rollback();
    return false;
}

// When autocommit is on, no transaction is open, for example after SQLite has already ended it on
// an error. The guard keeps ROLLBACK from being issued then.
void Database::rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A body returns false to abort, having set m_error through fail or sqlFailed, and the transaction
// is then rolled back. The second pass only happens after createWith finds that another program
// created the file; the body then runs again against that file.
bool Database::change(const QString &outcome, const std::function<bool()> &body)
{
    m_error.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Use use(*this, Mode::Write);
        if (use.reach() == Reach::Refused)
            return false;
        if (use.reach() == Reach::Absent) {
            if (createWith(outcome, body))
                return true;
            // createWith leaves m_error empty only when the file already existed at save time. Any
            // other failure it reports has a message.
            if (QFileInfo::exists(m_path) && m_error.isEmpty())
                continue; // another program created the file meanwhile: the change goes into it
            return false;
        }
        // A file that could only be opened read-only turns away every change, with a message.
        if (sqlite3_db_readonly(m_db, "main") == 1)
            return fail(QStringLiteral("La base du club %1 ne peut pas être écrite : %2.")
                            .arg(nativePath(m_path), outcome));
        if (!begin())
            return false;
        if (!body()) {
            rollback();
            return false;
        }
        return commit(outcome);
    }
    return false;
}

// The first change of a club: made in memory on a new database, whose file
// is then put in place whole, or not at all.
bool Database::createWith(const QString &outcome, const std::function<bool()> &body)
{
    // The in-memory connection takes m_db's place, so nested uses inside the body (such as
    // racesOf) see it open and read the new database instead of looking for the file.
    const QString shown = nativePath(m_path);
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        disconnect();
        return fail(QStringLiteral("La base du club %1 n’a pas pu être créée (mémoire insuffisante) : %2.")
                        .arg(shown, outcome));
    }
    // Counts this connection as in use while the body runs; disconnect resets the count.
    m_uses = 1;
    sqlite3_extended_result_codes(m_db, 1);
    execute(m_db, "PRAGMA foreign_keys = ON");
    // Starting from version 0, every schema step runs and records its version, so the written file
    // is already at the newest schema.
    bool ok = upgrade(0, shown);
    if (ok && begin()) {
        ok = body();
        if (ok)
            ok = commit(outcome);
        else
            rollback();
    } else {
        ok = false;
    }
    QByteArray bytes;
    if (ok) {
        sqlite3_int64 size = 0;
        // With flags 0, sqlite3_serialize returns a copy of the whole database, allocated by
        // SQLite and freed with sqlite3_free, or null when memory runs out.
        unsigned char *data = sqlite3_serialize(m_db, "main", &size, 0);
        if (data)
            bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        sqlite3_free(data);
        if (bytes.isEmpty())
            ok = fail(QStringLiteral("La base du club %1 n’a pas pu être créée (mémoire insuffisante) : %2.")
                          .arg(shown, outcome));
    }
    // The in-memory database is closed before the write, whatever the outcome, so m_db is null
    // again for change's next attempt.
    disconnect();
    if (!ok)
        return false;
    // CreateOnly keeps a file that another program made in the meantime from being overwritten.
    const SaveResult saved = checkedSave(m_path, bytes, SaveMode::CreateOnly);
    if (saved.alreadyExists)
        return false; // m_error stays empty: the change goes into the file that is there now
    if (!saved.ok)
        return fail(QStringLiteral("La base du club %1 n’a pas pu être créée : %2 ; %3.")
                        .arg(shown, saved.error.isEmpty() ? QStringLiteral("erreur d’écriture") : saved.error,
                             outcome));
    return true;
}

// True only when the id still exists under exactly the same, case-sensitive name; a race renamed
// by another program counts as gone. An SQL error gives sqlFailed's message. Every false leaves a
// reason in m_error.
bool Database::raceStillThere(std::int64_t raceId, const QString &raceName)
{
    Statement s(m_db, "SELECT name FROM races WHERE id = ?1");
    s.bind(1, raceId);
    const int rc = s.ok() ? s.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW && s.text(0) == raceName)
        return true;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return sqlFailed(QStringLiteral("rien n’a été changé"));
    return fail(
        QStringLiteral("Le concours « %1 » n’existe plus dans la base du club (un autre programme l’a "
                       "supprimé ou renommé) : rien n’a été changé.")
            .arg(raceName));
}

namespace {

// Reads three consecutive columns in the order lat, lon, west.
Place placeAt(const Statement &s, int first)
{
    return {s.integer(first), s.integer(first + 1), s.integer(first + 2) != 0};
}

// The west flag is stored as 0 or 1, which the schema's CHECK requires.
void bindPlace(Statement &s, int first, const Place &p)
{
    s.bind(first, p.lat);
    s.bind(first + 1, p.lon);
    s.bind(first + 2, std::int64_t(p.west ? 1 : 0));
}

// A race's settings, from the columns of kHeaderColumns.
race::Race headerOf(const Statement &s, int first)
{
    // Column offsets from first: name 0, point_name 1, place 2–4, release 5, night_rule 6,
    // prize_ratio 7, round_up 8, decimals 9, category 10.
    race::Race h;
    h.name = s.text(first).toStdString();
    h.pointName = s.text(first + 1).toStdString();
    h.point = pointOf(placeAt(s, first + 2));
    // The column holds tenths of seconds. Integer division brings it back to seconds and drops any
    // leftover tenths.
    h.release = s.integer(first + 5) / race::kTenthsPerSecond;
    // A rule the program did not write leaves the race's own default.
    if (const velocity::RuleReading rule = velocity::readNightRule(s.text(first + 6).toStdString()); rule.ok)
        h.rule = rule.rule;
    // The prize_ratio column is read into prizeDivisor.
    h.prizeDivisor = int(s.integer(first + 7));
    h.rounding = race::roundingOf(s.integer(first + 8) != 0);
    h.decimals = int(s.integer(first + 9));
    // A NULL category leaves the header's own default.
    if (!s.isNull(first + 10))
        h.category = season::categoryOfToken(s.text(first + 10).toStdString());
    return h;
}

// Binds a race's settings to ?first .. ?first + 9, in the order of
// kHeaderColumns.
void bindHeader(Statement &s, int first, const race::Race &h)
{
    s.bind(first, QString::fromStdString(h.name));
    s.bind(first + 1, QString::fromStdString(h.pointName));
    bindPlace(s, first + 2, placeOf(h.point.lat, h.point.est, h.point.ouest));
    // The inverse of headerOf: seconds are stored as tenths.
    s.bind(first + 5, h.release * race::kTenthsPerSecond);
    s.bind(first + 6, QString::fromStdString(velocity::nightRuleText(h.rule)));
    s.bind(first + 7, std::int64_t(h.prizeDivisor));
    // Only PrizeRounding::Up is stored as 1; any other rounding is stored as 0.
    s.bind(first + 8, std::int64_t(h.rounding == race::PrizeRounding::Up ? 1 : 0));
    s.bind(first + 9, std::int64_t(h.decimals));
    bindCategory(s, first + 10, h.category);
}

// The column order here must match the offsets in headerOf and bindHeader, and kHeaderColumnCount.
// changeRace spells out the same order in its SET list.
const char *const kHeaderColumns =
    "name, point_name, lat, lon, west, release, night_rule, prize_ratio, round_up, decimals, category";
// races() uses this count to find the three count columns that follow the header: 12, 13 and 14.
constexpr int kHeaderColumnCount = 11;

} // namespace

// When there is no club file the result is an empty list. A refusal or a failed read gives
// std::nullopt with a message.
std::optional<QList<Member>> Database::members()
{
    QList<Member> list;
    const Use use(*this, Mode::Read);
    if (use.reach() != Reach::Open)
        return use.reach() == Reach::Absent ? std::optional(list) : std::nullopt;
    Statement s(m_db, "SELECT number, name, lat, lon, west FROM members ORDER BY number");
    while (s.ok() && s.step() == SQLITE_ROW)
        list.append({int(s.integer(0)), s.text(1), placeAt(s, 2)});
    if (!s.done()) {
        sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
        return std::nullopt;
    }
    return list;
}

std::optional<QList<RaceSummary>> Database::races()
{
    QList<RaceSummary> list;
    const Use use(*this, Mode::Read);
    if (use.reach() != Reach::Open)
        return use.reach() == Reach::Absent ? std::optional(list) : std::nullopt;
    // The three subqueries count, per race, the distinct members with pigeons, all pigeons, and
    // the pigeons whose arrival is not NULL (count(arrival) skips NULLs).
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
        sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
        return std::nullopt;
    }
    return list;
}

namespace {

// The id of the race called `name`: that very name, or else the one race
// whose name differs from it only by case. 0 when there is none.
std::int64_t raceIdOf(sqlite3 *db, const QString &name, bool *failed)
{
    // Every name is compared in C++ with Qt's case-insensitive comparison. The UNIQUE constraint
    // is case-sensitive, so "Orléans" and "ORLÉANS" can both exist: asking for "orléans" then
    // finds two alike names and gives 0, while asking for "Orléans" gives its id exactly.
    Statement s(db, "SELECT id, name FROM races");
    std::int64_t exact = 0;
    QList<std::int64_t> alike;
    while (s.ok() && s.step() == SQLITE_ROW) {
        const QString other = s.text(1);
        if (other == name)
            exact = s.integer(0);
        else if (other.compare(name, Qt::CaseInsensitive) == 0)
            alike << s.integer(0);
    }
    *failed = !s.done();
    if (exact != 0)
        return exact;
    return alike.size() == 1 ? alike.constFirst() : 0;
}

} // namespace

std::optional<Race> Database::race(const QString &name)
{
    // Cleared first, so a std::nullopt with an empty m_error means "no such race" or "no club
    // file", and one with a message means a failure.
    m_error.clear();
    const Use use(*this, Mode::Read);
    if (use.reach() != Reach::Open)
        return std::nullopt;
    Race race;
    bool failed = false;
    race.id = raceIdOf(m_db, name, &failed);
    if (failed) {
        sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
        return std::nullopt;
    }
    if (race.id == 0)
        return std::nullopt;
    {
        const QByteArray sql = QByteArrayLiteral("SELECT ") + kHeaderColumns + " FROM races WHERE id = ?1";
        Statement s(m_db, sql.constData());
        s.bind(1, race.id);
        if (!s.ok() || s.step() != SQLITE_ROW) {
            sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
            return std::nullopt;
        }
        race.entries.race = headerOf(s, 0);
    }
    race::RaceEntries &e = race.entries;
    Statement m(
        m_db,
        "SELECT member, name, lat, lon, west, distance, master_set, clock_set, master_open, clock_open "
        "FROM race_members WHERE race = ?1 ORDER BY member");
    m.bind(1, race.id);
    while (m.ok() && m.step() == SQLITE_ROW) {
        const int number = int(m.integer(0));
        e.members.push_back({number, m.text(1).toStdString(), loftOf(placeAt(m, 2)), 0});
        if (const std::optional<std::int64_t> metres = m.optionalInteger(5))
            e.distances.push_back({number, *metres, 0});
        // A clock is recognised by master_set being set. writeEntries writes the four times
        // together, either all values or all NULL.
        if (!m.isNull(6))
            e.clocks.push_back({number, m.integer(6), m.integer(7), m.integer(8), m.integer(9), 0});
    }
    Statement p(m_db,
                "SELECT member, ring, designation, arrival FROM pigeons WHERE race = ?1 "
                "ORDER BY member, designation");
    p.bind(1, race.id);
    while (p.ok() && p.step() == SQLITE_ROW) {
        std::string ring = p.text(1).toStdString();
        // The ring is copied into the arrival before being moved into the basketed entry;
        // reversing the two would store an empty ring.
        if (const std::optional<std::int64_t> arrival = p.optionalInteger(3))
            e.arrivals.push_back({ring, *arrival, 0});
        e.basketed.push_back({int(p.integer(0)), std::move(ring), int(p.integer(2)), 0});
    }
    // Both loops run before either is checked, so a failure in either one discards the whole race.
    if (!m.done() || !p.done()) {
        sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
        return std::nullopt;
    }
    return race;
}

// Lists only the races in which the member has pigeons. Races he was merely copied into by
// createRace do not count, which is what lets deleteMember remove those copies.
std::optional<QStringList> Database::racesOf(int number)
{
    QStringList names;
    const Use use(*this, Mode::Read);
    if (use.reach() != Reach::Open)
        return use.reach() == Reach::Absent ? std::optional(names) : std::nullopt;
    Statement s(m_db,
                "SELECT name FROM races WHERE id IN (SELECT race FROM pigeons WHERE member = ?1) "
                "ORDER BY release, name");
    s.bind(1, std::int64_t(number));
    while (s.ok() && s.step() == SQLITE_ROW)
        names << s.text(0);
    if (!s.done()) {
        sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
        return std::nullopt;
    }
    return names;
}

bool Database::saveCopy(const QString &target, QString *notice)
{
    m_error.clear();
    const QString shown = nativePath(m_path);
    // Compares absolute paths, and also symlink-resolved paths when the target exists, so neither
    // the file itself nor a link to it can be overwritten by the copy.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath()
        || (QFileInfo::exists(target)
            && QFileInfo(target).canonicalFilePath() == QFileInfo(m_path).canonicalFilePath()))
        return fail(
            QStringLiteral("La copie ne peut pas remplacer la base du club %1 elle-même.").arg(shown));
    const Use use(*this, Mode::Read);
    if (use.reach() == Reach::Refused)
        return false;
    if (use.reach() == Reach::Absent)
        return fail(QStringLiteral("Il n’y a pas encore de base du club (%1) : rien à copier.").arg(shown));
    sqlite3 *copy = nullptr;
    QByteArray bytes;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        // The backup goes into a memory database and is serialised from there, so the bytes
        // written form a whole database image.
        if (sqlite3_backup *backup = sqlite3_backup_init(copy, "main", m_db, "main")) {
            // One step copies every page under one read lock: a consistent copy.
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) {
                sqlite3_int64 size = 0;
                unsigned char *data = sqlite3_serialize(copy, "main", &size, 0);
                if (data)
                    bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
                sqlite3_free(data);
            } else {
                sqlFailed(QStringLiteral("la copie n’a pas été faite"));
            }
        }
    }
    sqlite3_close_v2(copy);
    // An empty m_error here means the memory database, the backup setup or the serialisation
    // failed; a message means the backup step failed.
    if (bytes.isEmpty())
        return m_error.isEmpty()
            ? fail(QStringLiteral("La base du club %1 n’a pas pu être copiée (ressources "
                                  "insuffisantes).")
                       .arg(shown))
            : false;
    const SaveResult saved = checkedSave(target, bytes);
    if (!saved.ok)
        return fail(saved.error);
    // The save's notice is passed on only when the caller asks for it.
    if (notice)
        *notice = saved.notice;
    return true;
}

// No club file, or no stored name, both give an empty string. The settings table comes from schema
// step 2.
std::optional<QString> Database::clubName()
{
    m_error.clear();
    const Use use(*this, Mode::Read);
    if (use.reach() != Reach::Open)
        return use.reach() == Reach::Absent ? std::optional(QString()) : std::nullopt;
    Statement s(m_db, "SELECT value FROM settings WHERE key = 'club_name'");
    const int rc = s.ok() ? s.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW)
        return s.text(0);
    if (rc == SQLITE_DONE)
        return QString();
    sqlFailed(QStringLiteral("la lecture n’a pas été faite"));
    return std::nullopt;
}

bool Database::setClubName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The limit counts UTF-16 units of the trimmed name, as QString::size does.
    if (trimmed.size() > kMaxClubNameLength)
        return fail(QStringLiteral("Le nom du club a %1 caractères : %2 au plus.")
                        .arg(trimmed.size())
                        .arg(kMaxClubNameLength));
    const QString outcome = QStringLiteral("l’enregistrement du nom du club n’a pas été fait");
    // An empty name deletes the row, so clubName reads it back as empty. INSERT OR REPLACE
    // overwrites the row with the same key.
    return change(outcome, [&] {
        Statement s(m_db,
                    trimmed.isEmpty()
                        ? "DELETE FROM settings WHERE key = 'club_name'"
                        : "INSERT OR REPLACE INTO settings(key, value) VALUES('club_name', ?1)");
        if (!trimmed.isEmpty())
            s.bind(1, trimmed);
        // sqlFailed always returns false, so this is true on success and false with a message
        // otherwise.
        return (s.ok() && s.step() == SQLITE_DONE) || sqlFailed(outcome);
    });
}

bool Database::addMember(const Member &member)
{
    // The same range as the members table's CHECK, checked before any file is opened.
    if (member.number < 1 || member.number > 999999)
        return fail(QStringLiteral("Le numéro d’amateur doit être un nombre entier de 1 à 999999."));
    if (member.name.trimmed().isEmpty())
        return fail(QStringLiteral("L’amateur doit avoir un nom."));
    if (member.name.trimmed().size() > race::kMaxMemberNameLength)
        return fail(QStringLiteral("Le nom de l’amateur a %1 caractères : %2 au plus.")
                        .arg(member.name.trimmed().size())
                        .arg(race::kMaxMemberNameLength));
    const QString outcome = QStringLiteral("l’ajout de l’amateur n’a pas été fait");
    return change(outcome, [&] {
        // Looking the number up first gives a message that names the current holder, instead of a
        // primary-key error.
        Statement exists(m_db, "SELECT name FROM members WHERE number = ?1");
        exists.bind(1, std::int64_t(member.number));
        if (exists.ok() && exists.step() == SQLITE_ROW)
            return fail(QStringLiteral("Le numéro %1 est déjà celui de l’amateur %2.")
                            .arg(member.number)
                            .arg(exists.text(0)));
        Statement s(m_db, "INSERT INTO members(number, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5)");
        s.bind(1, std::int64_t(member.number));
        s.bind(2, member.name.trimmed());
        bindPlace(s, 3, member.loft);
        if (!s.ok() || s.step() != SQLITE_DONE)
            return sqlFailed(outcome);
        return true;
    });
}

bool Database::changeMember(const Member &member)
{
    if (member.name.trimmed().isEmpty())
        return fail(QStringLiteral("L’amateur doit avoir un nom."));
    const QString outcome = QStringLiteral("la modification de l’amateur n’a pas été faite");
    return change(outcome, [&] {
        // Only the members row changes. race_members keeps its own copies, so earlier races keep
        // the old name and loft.
        Statement s(m_db, "UPDATE members SET name = ?2, lat = ?3, lon = ?4, west = ?5 WHERE number = ?1");
        s.bind(1, std::int64_t(member.number));
        s.bind(2, member.name.trimmed());
        bindPlace(s, 3, member.loft);
        if (!s.ok() || s.step() != SQLITE_DONE)
            return sqlFailed(outcome);
        // Zero rows changed means no member has this number.
        if (sqlite3_changes(m_db) != 1)
            return fail(QStringLiteral("L’amateur %1 n’existe pas.").arg(member.number));
        return true;
    });
}

bool Database::deleteMember(int number)
{
    const QString outcome = QStringLiteral("la suppression de l’amateur n’a pas été faite");
    return change(outcome, [&] {
        // Runs inside this change's transaction, since the nested use shares the open connection.
        const std::optional<QStringList> raced = racesOf(number);
        if (!raced)
            return false;
        if (!raced->isEmpty())
            return fail(
                QStringLiteral(
                    "L’amateur %1 a engagé des pigeons dans %2 : %3. Il ne peut pas être supprimé.")
                    .arg(number)
                    .arg(raced->size() == 1 ? QStringLiteral("le concours") : QStringLiteral("les concours"))
                    .arg(raced->join(QStringLiteral(", "))));
        Statement known(m_db, "SELECT 1 FROM members WHERE number = ?1");
        known.bind(1, std::int64_t(number));
        if (known.ok() && known.step() != SQLITE_ROW)
            return fail(QStringLiteral("L’amateur %1 n’existe pas.").arg(number));
        // The races he was copied into without basketing anything let him go.
        Statement copies(m_db, "DELETE FROM race_members WHERE member = ?1");
        copies.bind(1, std::int64_t(number));
        Statement s(m_db, "DELETE FROM members WHERE number = ?1");
        s.bind(1, std::int64_t(number));
        if (!copies.ok() || copies.step() != SQLITE_DONE || !s.ok() || s.step() != SQLITE_DONE)
            return sqlFailed(outcome);
        return true;
    });
}

namespace {

// races.id is an INTEGER PRIMARY KEY, so sqlite3_last_insert_rowid gives the new race's id.
bool insertRace(sqlite3 *db, const race::Race &h, std::int64_t *id)
{
    const QByteArray sql = QByteArrayLiteral("INSERT INTO races(") + kHeaderColumns
        + QByteArrayLiteral(") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    Statement s(db, sql.constData());
    bindHeader(s, 1, h);
    if (!s.ok() || s.step() != SQLITE_DONE)
        return false;
    *id = sqlite3_last_insert_rowid(db);
    return true;
}

// The race that already has this name, whatever its case; empty when none.
QString raceNameTaken(sqlite3 *db, const QString &name)
{
    // Gives the stored spelling of the first name that matches regardless of case. For example,
    // asking for "paris" while "Paris" exists returns "Paris", which the messages then show.
    Statement s(db, "SELECT name FROM races");
    while (s.ok() && s.step() == SQLITE_ROW) {
        const QString other = s.text(0);
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return other;
    }
    return {};
}

// Writes a member's entries in a race (the race_members row exists).
bool writeEntries(sqlite3 *db, std::int64_t raceId, const race::MemberEntries &entries)
{
    // Updates the member's distance and clock times, then replaces all his pigeons in this race.
    // Each basketed pigeon is inserted with the first arrival that has the same ring; arrivals
    // matching no basketed ring are not stored.
    const std::int64_t number = entries.member.number;
    Statement u(db,
                "UPDATE race_members SET distance = ?3, master_set = ?4, clock_set = ?5, master_open = ?6, "
                "clock_open = ?7 WHERE race = ?1 AND member = ?2");
    u.bind(1, raceId);
    u.bind(2, number);
    // No distance is stored as NULL.
    u.bind(3, entries.distance ? std::optional(entries.distance->metres) : std::nullopt);
    // Takes one ClockRecord field through a pointer to member. Without a clock, all four columns
    // become NULL together.
    const auto part = [&](race::Tenths race::ClockRecord::*field) -> std::optional<std::int64_t> {
        if (!entries.clock)
            return std::nullopt;
        return (*entries.clock).*field;
    };
    u.bind(4, part(&race::ClockRecord::masterSet));
    u.bind(5, part(&race::ClockRecord::clockSet));
    u.bind(6, part(&race::ClockRecord::masterOpen));
    u.bind(7, part(&race::ClockRecord::clockOpen));
    if (!u.ok() || u.step() != SQLITE_DONE)
        return false;
    Statement d(db, "DELETE FROM pigeons WHERE race = ?1 AND member = ?2");
    d.bind(1, raceId);
    d.bind(2, number);
    if (!d.ok() || d.step() != SQLITE_DONE)
        return false;
    Statement p(db,
                "INSERT INTO pigeons(race, member, ring, designation, arrival) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const race::Basketed &pigeon : entries.basketed) {
        const auto arrival = std::find_if(entries.arrivals.cbegin(), entries.arrivals.cend(),
                                          [&](const race::Arrival &a) { return a.ring == pigeon.ring; });
        p.reset();
        p.bind(1, raceId);
        p.bind(2, number);
        p.bind(3, QString::fromStdString(pigeon.ring));
        p.bind(4, std::int64_t(pigeon.designation));
        p.bind(5, arrival == entries.arrivals.cend() ? std::nullopt : std::optional(arrival->reading));
        // A ring already used by another member in this race fails here on the (race, ring)
        // primary key.
        if (!p.ok() || p.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace

bool Database::createRace(const race::Race &header)
{
    const QString name = QString::fromStdString(header.name);
    if (name.trimmed().isEmpty())
        return fail(QStringLiteral("Le concours doit avoir un nom."));
    const QString outcome = QStringLiteral("la création du concours n’a pas été faite");
    return change(outcome, [&] {
        // The case-insensitive check runs first, since the UNIQUE constraint alone would accept a
        // name that differs only by case.
        if (const QString taken = raceNameTaken(m_db, name); !taken.isEmpty())
            return fail(QStringLiteral("Un concours nommé « %1 » existe déjà.").arg(taken));
        std::int64_t id = 0;
        bool ok = insertRace(m_db, header, &id);
        if (ok) {
            // Copies every current member into the new race with his present name and loft.
            // Distance and clock stay NULL until set.
            Statement s(m_db,
                        "INSERT INTO race_members(race, member, name, lat, lon, west) "
                        "SELECT ?1, number, name, lat, lon, west FROM members");
            s.bind(1, id);
            ok = s.ok() && s.step() == SQLITE_DONE;
        }
        return ok || sqlFailed(outcome);
    });
}

bool Database::importRace(const race::RaceEntries &race, ImportReport *report)
{
    const QString outcome = QStringLiteral("l’importation du concours n’a pas été faite");
    ImportReport counted;
    const bool done = change(outcome, [&] {
        // Reset at the start of each pass, because change runs the body a second time when another
        // program created the file meanwhile.
        counted = {};
        if (const QString taken = raceNameTaken(m_db, QString::fromStdString(race.race.name));
            !taken.isEmpty())
            return fail(
                QStringLiteral(
                    "Un concours nommé « %1 » existe déjà dans la base du club : rien n’a été importé.")
                    .arg(taken));
        // Called once after the race row and once after each member, so the owner of this Database
        // can follow the import as it goes.
        const auto row = [this] {
            if (afterImportRow)
                afterImportRow();
        };
        // A race without a category gets the one its distances give, once.
        race::Race header = race.race;
        if (!header.category)
            header.category = season::derivedCategory(race);
        std::int64_t id = 0;
        bool ok = insertRace(m_db, header, &id);
        row();
        Statement known(m_db, "SELECT name, lat, lon, west FROM members WHERE number = ?1");
        Statement member(m_db,
                         "INSERT INTO members(number, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5)");
        Statement copy(
            m_db,
            "INSERT INTO race_members(race, member, name, lat, lon, west) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        for (const race::MemberEntries &entries : race::entriesByMember(race)) {
            if (!ok)
                break;
            const race::Member &rm = entries.member;
            const QString name = QString::fromStdString(rm.name);
            const Place loft = placeOf(rm.loft.lat, rm.loft.est, rm.loft.ouest);
            known.reset();
            known.bind(1, std::int64_t(rm.number));
            const int found = known.step();
            // An existing member card is kept as it is. If the import gives another name or loft,
            // the card is listed in keptCards, while the race copy below takes the imported name
            // and loft.
            if (found == SQLITE_ROW) {
                const Member card{rm.number, known.text(0), placeAt(known, 1)};
                if (card.name != name || card.loft != loft)
                    counted.keptCards << card;
            } else if (found == SQLITE_DONE) {
                member.reset();
                member.bind(1, std::int64_t(rm.number));
                member.bind(2, name);
                bindPlace(member, 3, loft);
                ok = member.ok() && member.step() == SQLITE_DONE;
                ++counted.newMembers;
            } else {
                // Any step result other than a row or the end of rows stops the import.
                ok = false;
            }
            copy.reset();
            copy.bind(1, id);
            copy.bind(2, std::int64_t(rm.number));
            copy.bind(3, name);
            bindPlace(copy, 4, loft);
            // known.ok() is checked only here; a failed lookup prepare still ends the import as a
            // failure.
            ok = ok && known.ok() && copy.ok() && copy.step() == SQLITE_DONE
                && writeEntries(m_db, id, entries);
            row();
        }
        // Any failure rolls back the whole import, so the race, the new members and the entries
        // are written together or not at all.
        return ok || sqlFailed(outcome);
    });
    // The report is written only when the import committed.
    if (done && report)
        *report = counted;
    return done;
}

bool Database::setRaceMember(std::int64_t raceId, const QString &raceName, const race::MemberEntries &entries)
{
    const int number = entries.member.number;
    // A ring is basketed once in a race, also by one member.
    for (std::size_t i = 0; i < entries.basketed.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (entries.basketed[i].ring == entries.basketed[j].ring)
                return fail(QStringLiteral("La bague %1 est déjà engagée dans ce concours par l’amateur %2.")
                                .arg(QString::fromStdString(entries.basketed[i].ring))
                                .arg(number));
        }
    }
    const QString outcome = QStringLiteral("l’enregistrement n’a pas été fait");
    return change(outcome, [&] {
        if (!raceStillThere(raceId, raceName))
            return false;
        // Copies the member's card into the race if he is not there yet. OR IGNORE keeps an
        // existing copy, with its old name and loft.
        Statement join(m_db,
                       "INSERT OR IGNORE INTO race_members(race, member, name, lat, lon, west) "
                       "SELECT ?1, number, name, lat, lon, west FROM members WHERE number = ?2");
        join.bind(1, raceId);
        join.bind(2, std::int64_t(number));
        if (!join.ok() || join.step() != SQLITE_DONE)
            return sqlFailed(outcome);
        Statement there(m_db, "SELECT 1 FROM race_members WHERE race = ?1 AND member = ?2");
        there.bind(1, raceId);
        there.bind(2, std::int64_t(number));
        // No row means the number is neither already in the race nor in members.
        if (there.step() != SQLITE_ROW)
            return fail(QStringLiteral("L’amateur %1 n’existe pas.").arg(number));
        // Two pigeons of a race never share a ring.
        Statement ring(m_db, "SELECT member FROM pigeons WHERE race = ?1 AND ring = ?2 AND member <> ?3");
        for (const race::Basketed &p : entries.basketed) {
            const QString text = QString::fromStdString(p.ring);
            ring.reset();
            ring.bind(1, raceId);
            ring.bind(2, text);
            ring.bind(3, std::int64_t(number));
            if (ring.step() == SQLITE_ROW)
                return fail(QStringLiteral("La bague %1 est déjà engagée dans ce concours par l’amateur %2.")
                                .arg(text)
                                .arg(ring.integer(0)));
        }
        // writeEntries removes this member's earlier pigeons in the race first, so the rings
        // checked above against other members are the only possible clash.
        return writeEntries(m_db, raceId, entries) || sqlFailed(outcome);
    });
}

bool Database::changeRace(std::int64_t raceId, const QString &raceName, const race::Race &header)
{
    const QString name = QString::fromStdString(header.name);
    if (name.trimmed().isEmpty())
        return fail(QStringLiteral("Le concours doit avoir un nom."));
    const QString outcome = QStringLiteral("la modification du concours n’a pas été faite");
    return change(outcome, [&] {
        if (!raceStillThere(raceId, raceName))
            return false;
        // The name check is skipped for a rename that changes only case, such as "paris" to
        // "Paris"; raceNameTaken would otherwise find the race itself.
        if (name.compare(raceName, Qt::CaseInsensitive) != 0) {
            if (const QString taken = raceNameTaken(m_db, name); !taken.isEmpty())
                return fail(QStringLiteral("Un concours nommé « %1 » existe déjà.").arg(taken));
        }
        Statement s(
            m_db,
            "UPDATE races SET name = ?2, point_name = ?3, lat = ?4, lon = ?5, west = ?6, release = ?7, "
            "night_rule = ?8, prize_ratio = ?9, round_up = ?10, decimals = ?11, category = ?12 "
            "WHERE id = ?1");
        s.bind(1, raceId);
        // ?1 is the id, and bindHeader fills ?2 to ?12 in the order of the SET list.
        bindHeader(s, 2, header);
        return (s.ok() && s.step() == SQLITE_DONE) || sqlFailed(outcome);
    });
}

bool Database::deleteRace(std::int64_t raceId, const QString &raceName)
{
    const QString outcome = QStringLiteral("la suppression du concours n’a pas été faite");
    return change(outcome, [&] {
        if (!raceStillThere(raceId, raceName))
            return false;
        // With foreign keys on, deleting the race also removes its race_members rows and, through
        // them, its pigeons.
        Statement s(m_db, "DELETE FROM races WHERE id = ?1");
        s.bind(1, raceId);
        return (s.ok() && s.step() == SQLITE_DONE) || sqlFailed(outcome);
    });
}

} // namespace club
