// The club's database: its members, its races and what each member entered
// in each race (basketed pigeons, clock record, arrivals, published distance).
//
// One SQLite file, "club.sqlite", beside the release-point file. It is
// created only by a first write (adding a member, creating or importing a
// race); reading a missing file gives an empty club and creates nothing.
//
// No connection outlives an action. A Database holds the file's name; each
// reading or change opens its own connection, does its work and closes it
// before returning. The file's locks are POSIX advisory locks, which a
// process loses as soon as any of its code opens and closes the file (a file
// dialog looking at the folder does): a connection held while the user is in
// a dialog would let another program believe it is alone with the file. No
// dialog can run in the middle of an action, so no lock is ever lost.
//
// The file keeps SQLite's rollback journal ("club.sqlite-journal", there only
// while a change is being written) and syncs every commit (synchronous=FULL):
// every change is one transaction, complete or absent after a crash, and
// reading creates nothing beside the file, so that a club can be read in a
// folder, or from a file, that the user may not write. A file left with a WAL
// journal by an earlier version is switched back when it is next opened by a
// user who may write it. The file itself does not go through the checked save
// (SQLite writes it in place), except when it is created: the first change is
// made in memory and the new file put in place whole, so that a failed first
// write (a full disk) leaves no file at all.
//
// A file is refused, in French and left exactly as it is, when it is not a
// SQLite database, belongs to another application (application_id), was
// written by a newer Pelvaro (user_version above kSchemaVersion) or fails
// SQLite's integrity check (when it is opened). An older schema is upgraded
// step by step, one transaction per step.
//
// Another Pelvaro writing the file is waited for kBusyTimeoutMs, then the
// change is refused with a French message and nothing changes.
//
// Units: a race is calc's race value (race.h); the club's members have
// their lofts in hundredths of a second of arc (as keptloft reads them).
// The file keeps coordinates in hundredths of a second of arc, times of the
// program (UT + 2 h) in tenths of a second since 01/01/1970 00:00:00 and
// distances in whole metres.
//
// QtCore and the SQLite C library.
#pragma once

#include "race.h"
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
// The club's name, as it heads the sheets: at most this many characters.
constexpr int kMaxClubNameLength = 120;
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
    int number = 0; // 1 to 999999
    QString name;
    Place loft;
    friend bool operator==(const Member &, const Member &) = default;
};

// A race as the club keeps it: the race arithmetic's own value, with every
// member of the race (those who basketed nothing too) under the name and
// loft the race keeps for him, and the file's number for the race. Records
// read from the file carry no line (0).
struct Race {
    std::int64_t id = 0;
    race::RaceEntries entries;
};

// What an import found, counted inside its transaction.
struct ImportReport {
    int newMembers = 0;      // members added to the club
    QList<Member> keptCards; // members already known under another name or loft: their card as kept
};

// A race as lists show it.
struct RaceSummary {
    std::int64_t id = 0;
    race::Race header;
    int memberCount = 0; // members who basketed
    int pigeonCount = 0; // basketed pigeons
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
        Read,  // a missing file is an empty club; nothing is created
        Write, // a missing file is created
    };
    // Checks the file whole (SQLite's integrity check included) and, when
    // needed and allowed, upgrades it with `steps` (the newest of which is
    // the version this program writes); then closes it again. Write only
    // says that an upgrade that cannot be written is refused; neither mode
    // creates the file. False with a French reason on refusal: every later
    // action is then refused with the same reason.
    bool open(const QString &path, Mode mode, const QList<UpgradeStep> &steps = schemaSteps());
    QString error() const { return m_error; }
    // Whether the file holds a club (a missing or empty file is an empty club).
    bool exists() const;
    QString path() const { return m_path; }
    // What the file is now (its identity, size and times), read without
    // opening it: another value than before means that the file changed.
    QByteArray fileStamp() const;

    // ---- reading (an empty club when the file does not exist) ----
    std::optional<QList<Member>> members();
    std::optional<QList<RaceSummary>> races();
    std::optional<Race> race(const QString &name);
    // The races in which a member basketed pigeons, by name.
    std::optional<QStringList> racesOf(int number);
    // The club's name, empty until it is given.
    std::optional<QString> clubName();

    // A consistent copy of the whole club (SQLite's online backup, also while
    // another Pelvaro writes), written to `target` through the checked save.
    // False with a French reason; `notice` gets what the save had to say.
    bool saveCopy(const QString &target, QString *notice = nullptr);

    // ---- changes: each one transaction; false with a French reason ----
    // The club's name (blanks around it dropped; empty: none).
    bool setClubName(const QString &name);
    bool addMember(const Member &member);
    // Name and loft of an existing member; races keep their own copies.
    bool changeMember(const Member &member);
    // Refused, naming them, when the member basketed pigeons in races.
    bool deleteMember(int number);
    // A new race with the given settings, keeping a copy of every current
    // member's name and loft. Refused when the name exists already.
    bool createRace(const race::Race &header);
    // A whole race at once (from a race file): its new members are added to
    // the club, members already known are kept as they are, and the race
    // keeps the names and lofts the file gives. Refused when the name exists.
    bool importRace(const race::RaceEntries &race, ImportReport *report = nullptr);
    // Replaces what a member entered in a race (distance, clock, pigeons and
    // their arrivals), adding him to the race with his current name and loft
    // when he was not in it (the race keeps its own copy of both: those of
    // `entries.member` are not written).
    // `raceName` is the race's name as the caller knows it: a race deleted
    // meanwhile (or another one under its number) is refused, naming it.
    bool setRaceMember(std::int64_t raceId, const QString &raceName, const race::MemberEntries &entries);
    bool deleteRace(std::int64_t raceId, const QString &raceName);
    // Changes a race's settings (name, release point, release, night rule,
    // prizes, decimals); its members and their entries stay as they are.
    // Refused when the new name is another race's, whatever its case.
    bool changeRace(std::int64_t raceId, const QString &raceName, const race::Race &header);

    // For tests: a callback run inside importRace's transaction after each row.
    std::function<void()> afterImportRow;

private:
    class Use;
    enum class Check { Quick, Whole };
    enum class Reach { Absent, Open, Refused };

    bool fail(const QString &message);
    // `outcome`: what did not happen, as a sentence's end ("l’ajout de
    // l’amateur n’a pas été fait").
    bool sqlFailed(const QString &outcome);
    // Opens a connection to the file for one action; Absent when there is
    // no club in it yet.
    Reach connect(Mode mode, Check check);
    void disconnect(bool keepJournal = false);
    bool refuse(const QString &message);
    // The steps of connect(), in their order.
    struct Identity {
        std::int64_t applicationId = 0;
        std::int64_t version = 0; // user_version
        std::int64_t objects = 0; // tables, indexes, ...
        bool blank() const { return applicationId == 0 && version == 0 && objects == 0; }
    };
    int newestVersion() const;
    // Absent or Refused when the file cannot be opened at all; none when it can.
    std::optional<Reach> reachBeforeOpening();
    Reach openConnection(const QString &shown);
    std::optional<Identity> readIdentity(const QString &shown);
    bool acceptIdentity(const Identity &identity, const QString &shown);
    bool pagesAreSound(Mode mode, const QString &shown);
    // Foreign keys, synchronous writes, the schema's upgrade and the journal.
    Reach makeReady(int version, const QString &shown);
    bool upgrade(int from, const QString &shown);
    // Runs `body` as one transaction on a connection of its own; the first
    // change of a club that has no file yet is made in memory and the file
    // created whole. `outcome` as for sqlFailed.
    bool change(const QString &outcome, const std::function<bool()> &body);
    bool createWith(const QString &outcome, const std::function<bool()> &body);
    bool raceStillThere(std::int64_t raceId, const QString &raceName);
    bool begin();
    bool commit(const QString &outcome);
    void rollback();

    sqlite3 *m_db = nullptr; // open only during an action
    int m_uses = 0;          // nested uses of m_db
    QString m_path;
    QString m_error;
    QString m_refusal; // why open() refused the file
    QList<UpgradeStep> m_steps = schemaSteps();
};

} // namespace club
