// The club's database: its members, its races and what each member entered
// in each race (basketed pigeons, clock record, arrivals, published distance).
//
// One SQLite file, "club.sqlite", beside the release-point file. It is
// created only by a first write (adding a member, creating or importing a
// race); reading a missing file gives an empty club and creates nothing.
// SQLite keeps its own journal (WAL) and syncs every commit
// (synchronous=FULL), so this file does not go through the checked save:
// every change is one transaction, complete or absent after a crash.
//
// A file is refused, in French and left exactly as it is, when it is not a
// SQLite database, belongs to another application (application_id), was
// written by a newer Pelvaro (user_version above kSchemaVersion) or fails
// SQLite's integrity check. An older schema is upgraded step by step, one
// transaction per step.
//
// Another Pelvaro writing the file is waited for kBusyTimeoutMs, then the
// change is refused with a French message and nothing changes.
//
// Units: coordinates in hundredths of a second of arc (as keptloft reads
// them); times of the program (UT + 2 h) in tenths of a second since
// 01/01/1970 00:00:00; distances in whole metres.
//
// QtCore and the SQLite C library.
#pragma once

#include "racecategory.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

struct sqlite3;

namespace club {

// "PlVo": the number every Pelvaro club file holds in PRAGMA application_id.
constexpr std::int32_t kApplicationId = 0x506C566F;
// The schema this program writes, kept in PRAGMA user_version.
constexpr int kSchemaVersion = 2;
// How long a change waits for another Pelvaro to finish writing the file.
constexpr int kBusyTimeoutMs = 3000;

// The club file beside a release-point file.
QString databasePathFor(const QString &distgenPath);

// A loft or a release point: latitude and the longitude in use, in
// hundredths of a second of arc; `west` says which longitude it is.
struct Place {
    std::int64_t lat = 0;
    std::int64_t lon = 0;
    bool west = false;
    friend bool operator==(const Place &, const Place &) = default;
};

struct Member {
    int number = 0;        // 1 to 999999
    QString name;
    Place loft;
    friend bool operator==(const Member &, const Member &) = default;
};

// A clock's check against the master clock, at setting and at opening.
struct ClockRecord {
    std::int64_t masterSet = 0;
    std::int64_t clockSet = 0;
    std::int64_t masterOpen = 0;
    std::int64_t clockOpen = 0;
    friend bool operator==(const ClockRecord &, const ClockRecord &) = default;
};

struct Pigeon {
    QString ring;
    int designation = 0;                   // 1..n within its member
    std::optional<std::int64_t> arrival;   // the clock's reading, when clocked
    friend bool operator==(const Pigeon &, const Pigeon &) = default;
};

// A member as a race keeps him: his name and loft as they were when he
// joined the race, and his entries.
struct RaceMember {
    int number = 0;
    QString name;
    Place loft;
    std::optional<std::int64_t> distance;   // published distance in metres
    std::optional<ClockRecord> clock;
    QList<Pigeon> pigeons;                  // by designation
    friend bool operator==(const RaceMember &, const RaceMember &) = default;
};

// The race's own settings.
struct RaceHeader {
    QString name;
    QString pointName;       // the release point, as named when the race was created
    Place point;             // its coordinates, kept with the race
    std::int64_t release = 0;   // tenths of a second, whole seconds
    QString nightRule;       // "colombier", "paris", "aucune" or "HH:MM-HH:MM"
    int prizeRatio = 4;      // one prize per N basketed pigeons
    bool roundUp = false;    // prizes rounded up rather than down
    int decimals = 3;        // 3: truncated to the thousandth; 4: rounded to the ten-thousandth
    // Kept as given by createRace (absent: none); importRace derives it when
    // absent (club::derivedCategory). Schema 2 derived it for older races.
    std::optional<season::Category> category;
    friend bool operator==(const RaceHeader &, const RaceHeader &) = default;
};

struct Race {
    std::int64_t id = 0;
    RaceHeader header;
    QList<RaceMember> members;   // by number
    friend bool operator==(const Race &, const Race &) = default;
};

// A race as lists show it.
struct RaceSummary {
    std::int64_t id = 0;
    RaceHeader header;
    int memberCount = 0;    // members who basketed
    int pigeonCount = 0;    // basketed pigeons
    int arrivalCount = 0;
};

// ---- opening --------------------------------------------------------------------
// One schema step: from version - 1 to version, run inside its own
// transaction. A step returns an empty text or a French reason (the step is
// then rolled back and the file stays at the version before).
struct UpgradeStep {
    int version = 0;
    std::function<QString(sqlite3 *)> run;
};
// The steps of this program, version 1 first.
QList<UpgradeStep> schemaSteps();

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;

    enum class Mode {
        Read,     // a missing file is an empty club; nothing is created
        Write,    // a missing file is created
    };
    // Opens, checks and, when needed, upgrades the file with `steps` (the
    // newest of which is the version this program writes). False with a
    // French reason on refusal.
    bool open(const QString &path, Mode mode, const QList<UpgradeStep> &steps = schemaSteps());
    QString error() const { return m_error; }
    // Whether the file exists (a Read of a missing file gives an empty club).
    bool exists() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // ---- reading (an empty club when the file does not exist) ----
    std::optional<QList<Member>> members();
    std::optional<QList<RaceSummary>> races();
    std::optional<Race> race(const QString &name);
    // The races in which a member basketed pigeons, by name.
    std::optional<QStringList> racesOf(int number);

    // ---- changes: each one transaction; false with a French reason ----
    bool addMember(const Member &member);
    // Name and loft of an existing member; races keep their own copies.
    bool changeMember(const Member &member);
    // Refused, naming them, when the member basketed pigeons in races.
    bool deleteMember(int number);
    // A new race with the given settings, keeping a copy of every current
    // member's name and loft. Refused when the name exists already.
    bool createRace(const RaceHeader &header);
    // A whole race at once (from a race file): its new members are added to
    // the club, members already known are kept as they are, and the race
    // keeps the names and lofts the file gives. Refused when the name exists.
    bool importRace(const Race &race);
    // Replaces what a member entered in a race (distance, clock, pigeons),
    // adding him to the race with his current loft when he was not in it.
    bool setRaceMember(std::int64_t raceId, const RaceMember &entries);
    bool deleteRace(std::int64_t raceId);

    // For tests: a callback run inside importRace's transaction after each row.
    std::function<void()> afterImportRow;

private:
    bool fail(const QString &message);
    bool sqlFailed(const QString &what);
    bool ensureWritable();
    bool begin();
    bool commit();
    void rollback();

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_error;
    QList<UpgradeStep> m_steps;
};

} // namespace club
