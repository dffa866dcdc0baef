// Tests of the checked save: a failure anywhere (full disk, file size limit,
// input-output errors) is reported and leaves the old file as it was; the
// folder is synced after the rename; owner, group and permission bits are
// kept; leftovers of interrupted saves are recognised and removed.

#include "checkedsave_p.h"
#include "filebytes.h"
#include "filesizelimit.h"
#include "pointfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using checkedsave_detail::SystemCalls;

namespace {

// Every entry of the folder, hidden ones included, sorted.
QStringList entriesOf(const QString &folder)
{
    // Hidden is needed because temporary save files start with a dot; without it leftovers would
    // go unseen.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// Counts the entries of /proc/self/fd; the same count before and after a save shows no descriptor
// was left open.
int openDescriptors()
{
    return int(
        QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// Bytes cycle through the 23 letters 'a' to 'w': index 25 gives 'a' + 25 % 23 = 'c'.
QByteArray pattern(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('a' + i % 23);
    return b;
}

// Lines of `count` release points, as the editor would write them.
QStringList sampleLines(int count)
{
    // One formatted line per point, named "Point i", with the first coordinate rising by one per
    // point.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << formligne(Lieu{u"Point "_s + QString::number(i), 500306.0 + i, 21112.5, 0});
    return lines;
}

// Replaces some of the save's system calls for the lifetime of the object.
class InjectedCalls {
public:
    // Tests change fields through calls(); the destructor puts the real calls back even when a
    // failed check leaves the test early.
    InjectedCalls() = default;
    ~InjectedCalls() { checkedsave_detail::systemCalls() = checkedsave_detail::realSystemCalls(); }
    InjectedCalls(const InjectedCalls &) = delete;
    InjectedCalls &operator=(const InjectedCalls &) = delete;
    // Returns the live table the save uses, so assignments take effect at once.
    SystemCalls &calls() { return checkedsave_detail::systemCalls(); }
};

// What the injected calls do, set by each test.
struct Injection {
    // When a write would cross this count, it is shortened to reach it exactly; the next write
    // fails with error.
    qsizetype failWriteAfter = -1; // bytes written before write fails (-1: never)
    // Bytes past this total are not written, but the write still reports the full count.
    qsizetype lieAfter = -1;       // bytes really written; later writes only claim success
    // Running total across calls; init resets it by assigning a fresh Injection.
    qsizetype written = 0;
    // errno set by every injected failure.
    int error = EIO;
    // Moved out and cleared before it runs, so it runs once even if it writes itself.
    std::function<void()> duringWrite;  // run on the first write
    // Empty means the real fsync is used.
    std::function<int(int)> folderSync; // replaces the folder's sync
};
// Global because the injected calls are plain function pointers with no state of their own.
Injection g_injection;

// With failWriteAfter 1500, written 1000 and count 4096, allowed is 500: 500 bytes go out and the
// next call fails.
ssize_t injectedWrite(int fd, const void *buffer, size_t count)
{
    Injection &in = g_injection;
    if (in.duringWrite) {
        const auto run = std::move(in.duringWrite);
        in.duringWrite = nullptr;
        run();
    }
    if (in.failWriteAfter >= 0 && in.written >= in.failWriteAfter) {
        errno = in.error;
        return -1;
    }
    size_t allowed = count;
    if (in.failWriteAfter >= 0)
        allowed = std::min<size_t>(count, size_t(in.failWriteAfter - in.written));
    // With lieAfter 200 and one write of 300 bytes: 200 are written and 300 reported, which leaves
    // the file 200 bytes long where 300 were expected.
    if (in.lieAfter >= 0 && in.written + qsizetype(allowed) > in.lieAfter) {
        const size_t real = size_t(std::max<qsizetype>(0, in.lieAfter - in.written));
        if (real > 0 && ::write(fd, buffer, real) != ssize_t(real))
            return -1;
        in.written += qsizetype(allowed);
        return ssize_t(allowed); // claims more than it wrote
    }
    const ssize_t n = ::write(fd, buffer, allowed);
    // Only positive results are counted; -1 must not lower the total.
    if (n > 0)
        in.written += n;
    return n;
}

// Stands for the file's sync: always fails with the injected error.
int failingCall(int)
{
    errno = g_injection.error;
    return -1;
}

// Really closes the descriptor first, so the descriptor count still matches after the reported
// failure.
int failingClose(int fd)
{
    ::close(fd);
    errno = g_injection.error;
    return -1;
}

// Nothing is renamed, so the old file keeps its content.
int failingRename(const char *, const char *)
{
    errno = g_injection.error;
    return -1;
}

// Uses the test's folder sync when one is set, else the real fsync.
int injectedFolderSync(int fd)
{
    return g_injection.folderSync ? g_injection.folderSync(fd) : ::fsync(fd);
}

// Gives up some capabilities, or changes the supplementary groups, in the
// calling thread only (raw system calls: the C library would apply them to
// every thread), and restores them at the end.
class ThreadCredentials {
public:
    // Saves the thread's capabilities (version 3 takes two data words, 64 bits) and its
    // supplementary groups, to be restored on destruction.
    ThreadCredentials()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_saved = ::syscall(SYS_capget, &m_header, m_caps) == 0;
        // getgroups with a size of 0 only returns the number of groups.
        const int n = ::getgroups(0, nullptr);
        m_groups.resize(std::max(n, 0));
        if (n > 0)
            ::getgroups(n, m_groups.data());
    }
    // Restores only what was changed, groups first, then capabilities.
    ~ThreadCredentials()
    {
        if (m_groupsChanged)
            ::syscall(SYS_setgroups, m_groups.size(), m_groups.data());
        if (m_capsChanged)
            ::syscall(SYS_capset, &m_header, m_caps);
    }
    // capability / 32 picks the data word and capability % 32 the bit: CAP_CHOWN is 0, so bit 0 of
    // word 0.
    bool dropCapability(int capability)
    {
        if (!m_saved)
            return false;
        __user_cap_data_struct reduced[2] = {m_caps[0], m_caps[1]};
        // Only the effective set is cleared; the permitted set is kept, so the destructor can
        // raise the capability again.
        reduced[capability / 32].effective &= ~(1u << (capability % 32));
        m_capsChanged = ::syscall(SYS_capset, &m_header, reduced) == 0;
        return m_capsChanged;
    }
    // Replaces the thread's supplementary groups; false if the system call is refused.
    bool setGroups(const std::vector<gid_t> &groups)
    {
        m_groupsChanged = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
        return m_groupsChanged;
    }
    ThreadCredentials(const ThreadCredentials &) = delete;
    ThreadCredentials &operator=(const ThreadCredentials &) = delete;

private:
    // The header gives the version the kernel reads both data words with.
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_caps[2]{};
    std::vector<gid_t> m_groups;
    // False when capget failed; dropCapability then refuses, since there would be nothing to
    // restore.
    bool m_saved = false;
    bool m_capsChanged = false;
    bool m_groupsChanged = false;
};

// A dot, the saved file's name, a fixed infix and exactly six letters or digits, anchored at both
// ends.
const QRegularExpression kTemporaryName(u"^\\.distgen\\.pelvaro-save-[A-Za-z0-9]{6}$"_s);

} // namespace

// Each test saves into its own temporary folder and checks the saved bytes, the folder's entries
// and, for most, the open descriptors.
class TestCheckedSave : public QObject {
    Q_OBJECT

private slots:
    // Resets the injection data and the system-call table, so a test that stopped early cannot
    // affect the next.
    void init();

    void newContentReplacesOld_data();
    void newContentReplacesOld();
    void fileSizeLimitIsReported_data();
    void fileSizeLimitIsReported();
    void injectedFailureKeepsOldFile_data();
    void injectedFailureKeepsOldFile();
    void folderIsSyncedAfterRename();
    void folderSyncFailureIsReported();

    void ownershipAndModeKept_data();
    void ownershipAndModeKept();

    void temporaryFileHasItsOwnName();
    void staleLeftoversRemovedOthersKept();
    void killedSaveLeftoverIsRemoved();
    void runningSaveKeepsItsFile();
};

void TestCheckedSave::init()
{
    g_injection = Injection{};
    checkedsave_detail::systemCalls() = checkedsave_detail::realSystemCalls();
}

void TestCheckedSave::newContentReplacesOld_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("link");
    QTest::newRow("new file") << QByteArray() << QByteArray("abc") << false;
    QTest::newRow("shorter content") << pattern(70000) << QByteArray("x") << false;
    QTest::newRow("empty content") << pattern(100) << QByteArray() << false;
    // 3 << 20 is 3 MiB.
    QTest::newRow("large content") << QByteArray("old") << pattern(3 << 20) << false;
    // The save must replace the link's target and leave the link itself in place.
    QTest::newRow("through a symbolic link") << QByteArray("old") << QByteArray("new") << true;
}

void TestCheckedSave::newContentReplacesOld()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, content);
    QFETCH(bool, link);
    QTemporaryDir dir;
    const QString real = dir.filePath(u"distgen"_s);
    QString path = real;
    // An empty old content means no file exists before the save.
    if (!old.isEmpty())
        QVERIFY(writeBytes(real, old));
    if (link) {
        path = dir.filePath(u"lien"_s);
        QVERIFY(QFile::link(real, path));
    }
    const int descriptors = openDescriptors();
    const SaveResult r = checkedSave(path, content);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.notice, QString());
    QCOMPARE(readBytes(real), content);
    // The path is still a symbolic link when it was one, and a plain file otherwise.
    QCOMPARE(QFileInfo(path).isSymLink(), link);
    const QStringList expected = link ? QStringList{u"distgen"_s, u"lien"_s} : QStringList{u"distgen"_s};
    // Only the saved file, plus the link if any: no temporary file is left.
    QCOMPARE(entriesOf(dir.path()), expected);
    QCOMPARE(openDescriptors(), descriptors);
}

void TestCheckedSave::fileSizeLimitIsReported_data()
{
    // True saves records through the point-file writer, false saves raw bytes.
    QTest::addColumn<bool>("records"); // through writePointFile
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size"); // bytes, or records
    QTest::newRow("5,000 bytes past a 1,000-byte limit") << false << 1000 << 5000;
    QTest::newRow("under Qt's buffer, limit at 8,192") << false << 8192 << 16000;
    QTest::newRow("large content") << false << 100000 << 400000;
    QTest::newRow("334 records, limit at 8,192") << true << 8192 << 334;
    QTest::newRow("20 records, limit at 100") << true << 100 << 20;
}

void TestCheckedSave::fileSizeLimitIsReported()
{
    QFETCH(bool, records);
    QFETCH(int, limit);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const QByteArray old = fixtures::recordsOfLines(sampleLines(3));
    QVERIFY(writeBytes(path, old));
    // Only one of lines and content is saved, depending on records; the other goes unused.
    const QStringList lines = sampleLines(records ? size : 0);
    const QByteArray content = pattern(size);
    const int descriptors = openDescriptors();

    bool ok = true;
    QString error;
    {
        FileSizeLimit limited{rlim_t(limit)};
        QVERIFY(limited.ok());
        if (records) {
            const SaveResult w = fixtures::writeLines(path, lines);
            ok = w.ok;
            error = w.error;
        } else {
            const SaveResult r = checkedSave(path, content);
            ok = r.ok;
            error = r.error;
        }
    }
    QVERIFY(!ok);
    QCOMPARE(error,
             u"Le fichier "_s + path + u" n’a pas pu être écrit : le fichier dépasse la taille permise."_s);
    // The old three records are still there, byte for byte.
    QCOMPARE(readBytes(path), old);
    QCOMPARE(entriesOf(dir.path()), QStringList{u"distgen"_s});
    QCOMPARE(openDescriptors(), descriptors);
}

// call names the system call that fails; reason is the French cause the error message must give.
void TestCheckedSave::injectedFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason");

    QTest::newRow("EIO on the first write") << u"write"_s << EIO << 300 << u"erreur d’entrée-sortie"_s;
    // Failure after size / 2 = 1,500,000 bytes, part-way through the content.
    QTest::newRow("disk full half-way") << u"write half"_s << ENOSPC << 3'000'000 << u"le disque est plein"_s;
    // A quota error is reported the same way as a full disk.
    QTest::newRow("quota exceeded") << u"write"_s << EDQUOT << 300 << u"le disque est plein"_s;
    QTest::newRow("EIO on the sync") << u"sync"_s << EIO << 300 << u"erreur d’entrée-sortie"_s;
    QTest::newRow("disk full on the sync") << u"sync"_s << ENOSPC << 300 << u"le disque est plein"_s;
    QTest::newRow("EIO on close") << u"close"_s << EIO << 300 << u"erreur d’entrée-sortie"_s;
    QTest::newRow("rename refused") << u"rename"_s << EBUSY << 300
                                    << u"le fichier est en cours d’utilisation"_s;
    // Here no call fails; the failure is found by comparing the file's size with the content's.
    QTest::newRow("writes that claim more than they wrote")
        << u"lie"_s << 0 << 300
        << u"le fichier écrit n’a pas la taille attendue (200 octets au lieu de 300)"_s;
}

void TestCheckedSave::injectedFailureKeepsOldFile()
{
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(int, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const QByteArray old = "the old content";
    QVERIFY(writeBytes(path, old));
    const int descriptors = openDescriptors();

    InjectedCalls injected;
    g_injection.error = error;
    if (call == u"write")
        g_injection.failWriteAfter = 0;
    else if (call == u"write half")
        g_injection.failWriteAfter = size / 2;
    else if (call == u"lie")
        g_injection.lieAfter = 200;
    // write is always replaced; with neither limit set it just passes each call through.
    injected.calls().write = injectedWrite;
    if (call == u"sync")
        injected.calls().syncFile = failingCall;
    if (call == u"close")
        injected.calls().close = failingClose;
    if (call == u"rename")
        injected.calls().rename = failingRename;

    const SaveResult r = checkedSave(path, pattern(size));
    QVERIFY(!r.ok);
    QCOMPARE(r.error, u"Le fichier "_s + path + u" n’a pas pu être écrit : "_s + reason + u"."_s);
    QCOMPARE(readBytes(path), old);
    QCOMPARE(entriesOf(dir.path()), QStringList{u"distgen"_s});
    // No descriptor is left open on a failed save either.
    QCOMPARE(openDescriptors(), descriptors);
}

// The folder is recognised by device and inode number, since its descriptor carries no name.
void TestCheckedSave::folderIsSyncedAfterRename()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, "old"));
    struct stat folder { };
    QCOMPARE(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);

    // The folder synced is this folder, once the new content is in place.
    int syncs = 0;
    bool rightFolder = false;
    QByteArray contentAtSync;
    g_injection.folderSync = [&](int fd) {
        ++syncs;
        struct stat synced { };
        rightFolder = ::fstat(fd, &synced) == 0 && S_ISDIR(synced.st_mode) && synced.st_ino == folder.st_ino
            && synced.st_dev == folder.st_dev;
        // Reading at the time of the folder sync shows the rename had already put the new content
        // in place.
        contentAtSync = readBytes(path);
        return ::fsync(fd);
    };
    InjectedCalls injected;
    injected.calls().syncFolder = injectedFolderSync;

    const SaveResult r = checkedSave(path, "new");
    QVERIFY2(r.ok, qPrintable(r.error));
    // Exactly one folder sync per save.
    QCOMPARE(syncs, 1);
    QVERIFY(rightFolder);
    QCOMPARE(contentAtSync, QByteArray("new"));
}

// After the rename the new content is in place, so a failed folder sync is still an error but
// states that the new content replaced the old.
void TestCheckedSave::folderSyncFailureIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, "old"));
    g_injection.folderSync = [](int) {
        errno = EIO;
        return -1;
    };
    InjectedCalls injected;
    injected.calls().syncFolder = injectedFolderSync;

    const SaveResult r = checkedSave(path, "new");
    QVERIFY(!r.ok);
    QCOMPARE(r.error,
             u"Le fichier "_s + path + u" n’a pas pu être écrit : le dossier "_s + dir.path()
                 + u" n’a pas pu être enregistré sur le disque (erreur d’entrée-sortie) ; le nouveau contenu "
                   "a remplacé l’ancien, mais une coupure de courant pourrait ramener l’ancien."_s);
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(entriesOf(dir.path()), QStringList{u"distgen"_s});
}

void TestCheckedSave::ownershipAndModeKept_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("credentials");
    QTest::addColumn<uint>("newOwner");
    QTest::addColumn<uint>("newGroup");
    // The notice is the text returned when owner or group could not be kept; empty when both were
    // kept.
    QTest::addColumn<QString>("notice"); // %1: the path

    // uid 65534 is nobody and gid 100 is users on Debian.
    QTest::newRow("shared file kept nobody:users 0660")
        << 65534u << 100u << 0660u << u"root"_s << 65534u << 100u << QString();
    QTest::newRow("private mode kept") << 0u << 0u << 0600u << u"root"_s << 0u << 0u << QString();
    QTest::newRow("read for all kept") << 0u << 0u << 0644u << u"root"_s << 0u << 0u << QString();
    // Without CAP_CHOWN, a file's owner may still give it a group the process belongs to, so group
    // 100 is kept.
    QTest::newRow("group one belongs to, without the right to give files away")
        << 0u << 100u << 0660u << u"member of users"_s << 0u << 100u << QString();
    // Without CAP_CHOWN the new file keeps its creator's uid 0 and gid 0, and both changes are
    // reported.
    QTest::newRow("neither owner nor group can be kept")
        << 65534u << 100u << 0660u << u"no chown"_s << 0u << 0u
        << u"Le propriétaire du fichier %1 a changé : c’est maintenant root au lieu de nobody.\n"
           "Le groupe du fichier %1 a changé : c’est maintenant root au lieu de users."_s;
    QTest::newRow("group cannot be kept")
        << 0u << 100u << 0640u << u"no chown"_s << 0u << 0u
        << u"Le groupe du fichier %1 a changé : c’est maintenant root au lieu de users."_s;
}

void TestCheckedSave::ownershipAndModeKept()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(QString, credentials);
    QFETCH(uint, newOwner);
    QFETCH(uint, newGroup);
    QFETCH(QString, notice);
    // Setting any owner and group on the test file needs root.
    if (::geteuid() != 0)
        QSKIP("giving files away needs root");

    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeBytes(path, "old"));
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);

    SaveResult r;
    {
        // The thread's credentials are restored when this block ends, before the checks.
        ThreadCredentials thread;
        if (credentials == u"no chown" || credentials == u"member of users")
            QVERIFY(thread.dropCapability(CAP_CHOWN));
        if (credentials == u"member of users")
            QVERIFY(thread.setGroups({0, 100}));
        r = checkedSave(path, "new");
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.notice, notice.isEmpty() ? QString() : notice.arg(path));
    QCOMPARE(readBytes(path), QByteArray("new"));
    struct stat now { };
    QCOMPARE(::stat(name.constData(), &now), 0);
    QCOMPARE(uint(now.st_uid), newOwner);
    QCOMPARE(uint(now.st_gid), newGroup);
    // 07777 keeps the permission bits together with setuid, setgid and sticky.
    QCOMPARE(uint(now.st_mode & 07777), mode);
}

void TestCheckedSave::temporaryFileHasItsOwnName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, "old"));
    QStringList during;
    // Lists the folder while the first write is under way, that is, while the temporary file
    // exists.
    g_injection.duringWrite = [&] { during = entriesOf(dir.path()); };
    InjectedCalls injected;
    injected.calls().write = injectedWrite;

    QVERIFY(checkedSave(path, "new").ok);
    // Sorted by name, the temporary file's leading dot puts it before "distgen".
    QCOMPARE(during.size(), 2);
    QCOMPARE(during.at(1), u"distgen"_s);
    QVERIFY2(kTemporaryName.match(during.at(0)).hasMatch(), qPrintable(during.at(0)));
}

// Only names of this file's temporary pattern that no save holds are removed; the result is the
// number removed.
void TestCheckedSave::staleLeftoversRemovedOthersKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    const QStringList kept{
        u"distgen"_s,
        u"distgen.old"_s,
        u"distgen.backup"_s,
        u"distgen.Ab12Cd"_s,                // not a name this program makes
        u".distgen.pelvaro-save-abc12"_s,   // five characters
        u".distgen.pelvaro-save-abc1234"_s, // seven
        u".distgen.pelvaro-save-ab-123"_s,  // not a letter or digit
        u".autre.pelvaro-save-abc123"_s,    // another file's
        u".distgen.pelvaro-save-Locked"_s,  // a running save holds it
    };
    for (const QString &name : kept)
        QVERIFY(writeBytes(dir.filePath(name), "keep"));
    QVERIFY(writeBytes(dir.filePath(u".distgen.pelvaro-save-abc123"_s), "stale"));
    // An empty leftover is removed as well.
    QVERIFY(writeBytes(dir.filePath(u".distgen.pelvaro-save-ZZ9zz0"_s), ""));

    // flock locks belong to an open file description, so this lock also refuses the function's own
    // open of the file, in the same process.
    const int locked = ::open(QFile::encodeName(dir.filePath(u".distgen.pelvaro-save-Locked"_s)).constData(),
                              O_RDWR | O_CLOEXEC);
    QVERIFY(locked >= 0);
    QCOMPARE(::flock(locked, LOCK_EX), 0);

    // The two unlocked leftovers, abc123 and ZZ9zz0, are removed.
    QCOMPARE(removeStaleSaveLeftovers(path), 2);
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(entriesOf(dir.path()), expected);

    // Once its save has ended, the file is a leftover too.
    ::close(locked);
    QCOMPARE(removeStaleSaveLeftovers(path), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath(u".distgen.pelvaro-save-Locked"_s)));
    // Every kept file except the last, the removed locked one, still has its content.
    for (const QString &name : kept.mid(0, kept.size() - 1))
        QCOMPARE(readBytes(dir.filePath(name)), QByteArray("keep"));
}

// The child process kills itself part-way through a save, so no clean-up of the save runs and its
// temporary file stays.
void TestCheckedSave::killedSaveLeftoverIsRemoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, "old"));

    // A save killed in the middle of its writes.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        g_injection.failWriteAfter = 100000;
        g_injection.duringWrite = [] {};
        // A lambda without captures converts to the plain function pointer the table holds.
        checkedsave_detail::systemCalls().write = [](int fd, const void *buffer, size_t count) -> ssize_t {
            if (g_injection.written >= g_injection.failWriteAfter)
                ::raise(SIGKILL);
            // Writes of at most 4096 bytes, so the kill comes soon after 100,000 bytes.
            const ssize_t n = ::write(fd, buffer, std::min<size_t>(count, 4096));
            g_injection.written += std::max<ssize_t>(n, 0);
            return n;
        };
        // 1 MiB, well past 100,000, so the kill always comes first.
        checkedSave(path, pattern(1 << 20));
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The child must have died of SIGKILL, not returned from the save.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QStringList entries = entriesOf(dir.path());
    // The untouched old file and one leftover of the killed save.
    QCOMPARE(entries.size(), 2);
    QVERIFY2(kTemporaryName.match(entries.at(0)).hasMatch(), qPrintable(entries.at(0)));
    QCOMPARE(readBytes(path), QByteArray("old"));

    // No process holds the leftover any more, so it is removed.
    QCOMPARE(removeStaleSaveLeftovers(path), 1);
    QCOMPARE(entriesOf(dir.path()), QStringList{u"distgen"_s});
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestCheckedSave::runningSaveKeepsItsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"distgen"_s);
    QVERIFY(writeBytes(path, "old"));
    int removed = -1;
    // Runs the clean-up while the save is writing its temporary file.
    g_injection.duringWrite = [&] { removed = removeStaleSaveLeftovers(path); };
    InjectedCalls injected;
    injected.calls().write = injectedWrite;

    const SaveResult r = checkedSave(path, "new");
    QVERIFY2(r.ok, qPrintable(r.error));
    // The running save's own temporary file is not removed.
    QCOMPARE(removed, 0);
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(entriesOf(dir.path()), QStringList{u"distgen"_s});
}

// No widgets here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCheckedSave)
#include "tst_checkedsave.moc"
