#include "checkedsave_p.h"

#include "filereasons.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace checkedsave_detail {

namespace {

int realSync(int fd)
{
    return ::fsync(fd);
}

const SystemCalls kReal{::write, realSync, ::close, ::rename, realSync};

SystemCalls g_calls = kReal;

// The file a save of `path` replaces: a symbolic link is followed.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Longest file name most file systems allow, in bytes.
constexpr qsizetype kNameMax = 255;
constexpr char kMarker[] = ".pelvaro-save-";
constexpr qsizetype kRandomLength = 6;

// ".<name>.pelvaro-save-": the start of the name of every temporary file of
// a save of the file called `name` (cut so that the whole name stays within
// kNameMax bytes).
QByteArray temporaryPrefix(const QByteArray &name)
{
    const qsizetype room = kNameMax - 1 - qsizetype(sizeof kMarker - 1) - kRandomLength;
    return '.' + name.left(room) + kMarker;
}

bool isRandomPart(QByteArrayView part)
{
    if (part.size() != kRandomLength)
        return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

QByteArray randomPart()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part(kRandomLength, Qt::Uninitialized);
    for (char &c : part)
        c = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))];
    return part;
}

// flock, tried again when interrupted. Returns 0, or the error code.
int lockFile(int fd, int how)
{
    for (;;) {
        if (::flock(fd, how) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry { };
    struct passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    struct group entry { };
    struct group *found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

QString modeText(mode_t mode)
{
    return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

// The temporary file of a save in progress.
struct Temporary {
    QByteArray name;
    int fd = -1;     // written, synced and closed by the save
    int lockFd = -1; // the same open file, holding the lock until the end

    void cancel()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!name.isEmpty())
            ::unlink(name.constData());
        name.clear();
        release();
    }
    void release()
    {
        if (lockFd >= 0)
            ::close(lockFd);
        lockFd = -1;
    }
};

// Creates and locks a new temporary file in `folder`. Returns 0, or the error
// code of the failure.
int createTemporary(const QByteArray &folder, const QByteArray &prefix, Temporary &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + '/' + prefix + randomPart();
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // The lock tells removeStaleSaveLeftovers that this file is in use.
        // Where the file system has no locks the save goes on without one.
        const int locked = lockFile(fd, LOCK_EX);
        if (locked == 0) {
            // A clean-up may have removed the file between its creation and
            // the lock: the name must still lead to this file.
            struct stat mine { };
            struct stat named { };
            if (::fstat(fd, &mine) != 0 || ::lstat(name.constData(), &named) != 0 || !sameFile(mine, named)) {
                ::close(fd);
                continue;
            }
        }
        const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lockFd < 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(name.constData());
            return e;
        }
        temporary.name = name;
        temporary.fd = fd;
        temporary.lockFd = lockFd;
        return 0;
    }
    return EEXIST;
}

// Gives the temporary file the old file's owner, group and permission bits
// where the system allows it; returns a French notice of what could not be
// kept, empty when everything was.
QString keepOwnership(int fd, const struct stat &old, const QString &path)
{
    struct stat now { };
    if (::fstat(fd, &now) != 0)
        return {};
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // Only a privileged user may give a file away; anyone may give their
        // own file a group they belong to.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
    }
    // After the change of owner, which may clear the set-user-ID and
    // set-group-ID bits.
    (void)::fchmod(fd, old.st_mode & 07777);

    QStringList notices;
    if (::fstat(fd, &now) != 0)
        return {};
    if (now.st_uid != old.st_uid)
        notices << QStringLiteral(
                       "Le propriétaire du fichier %1 a changé : c’est maintenant %2 au lieu de %3.")
                       .arg(path, userName(now.st_uid), userName(old.st_uid));
    if (now.st_gid != old.st_gid)
        notices << QStringLiteral("Le groupe du fichier %1 a changé : c’est maintenant %2 au lieu de %3.")
                       .arg(path, groupName(now.st_gid), groupName(old.st_gid));
    if ((now.st_mode & 07777) != (old.st_mode & 07777))
        notices << QStringLiteral("Les droits d’accès du fichier %1 ont changé : %2 au lieu de %3.")
                       .arg(path, modeText(now.st_mode), modeText(old.st_mode));
    return notices.join(u'\n');
}

// Writes all of `content`; every write is checked and a short write goes on
// from where it stopped. Returns 0, or the error code of the failure.
int writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = g_calls.write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// Syncs the folder, so that a rename in it lasts. Returns 0, or the error
// code of the failure; file systems that cannot sync a folder say so with
// EINVAL, which is no failure.
int syncFolder(const QByteArray &folderName)
{
    const int fd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = g_calls.syncFolder(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

// The new content is in place but the folder is not on disk.
QString unsyncedFolderReason(const QString &folder, int error)
{
    return QStringLiteral("le dossier %1 n’a pas pu être enregistré sur le disque (%2) ; le nouveau contenu "
                          "a remplacé l’ancien, mais une coupure de courant pourrait ramener l’ancien")
        .arg(folder, fileErrorReason(error));
}

// Why the existing file `name` (of status `old`) must not be replaced, or an
// empty string.
QString refusalToReplace(const QByteArray &name, const struct stat &old)
{
    if (S_ISDIR(old.st_mode))
        return QStringLiteral("c’est un dossier");
    if (!S_ISREG(old.st_mode))
        return QStringLiteral("ce n’est pas un fichier ordinaire");
    // A file that nobody may write, or that this user may not write, is
    // read-only: the rename would replace it all the same.
    if ((old.st_mode & 0222) == 0
        || (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES))
        return QStringLiteral("le fichier est en lecture seule");
    return {};
}

// Why a temporary file could not be made in `folder`.
QString creationReason(const QString &folder, int error)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("le dossier %1 n’existe pas").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 n’est pas un dossier").arg(folder);
    return fileErrorReason(error, QFileDevice::OpenError);
}

} // namespace

SystemCalls &systemCalls()
{
    return g_calls;
}

const SystemCalls &realSystemCalls()
{
    return kReal;
}

SaveResult save(const QString &path, const QByteArray &content, SaveMode mode)
{
    SaveResult result;
    Temporary temporary;
    const auto fail = [&](const QString &reason) {
        temporary.cancel();
        result.ok = false;
        result.error = reason;
        return result;
    };
    const auto failWith = [&](int error) { return fail(fileErrorReason(error, QFileDevice::WriteError)); };

    const QString target = targetOf(path);
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old { };
    const bool hasOld = ::stat(targetName.constData(), &old) == 0;
    if (hasOld && mode == SaveMode::CreateOnly) {
        result.alreadyExists = true;
        return fail(QStringLiteral("le fichier existe déjà"));
    }
    if (const QString refusal = hasOld ? refusalToReplace(targetName, old) : QString(); !refusal.isEmpty())
        return fail(refusal);

    const QByteArray folderName = QFile::encodeName(folder);
    if (const int error = createTemporary(
            folderName, temporaryPrefix(QFile::encodeName(targetInfo.fileName())), temporary))
        return fail(creationReason(folder, error));

    if (hasOld)
        result.notice = keepOwnership(temporary.fd, old, path);

    if (const int error = writeAll(temporary.fd, content))
        return failWith(error);
    if (g_calls.syncFile(temporary.fd) != 0)
        return failWith(errno);

    struct stat written { };
    if (::fstat(temporary.fd, &written) != 0)
        return failWith(errno);
    if (written.st_size != content.size())
        return fail(QStringLiteral("le fichier écrit n’a pas la taille attendue (%1 octets au lieu de %2)")
                        .arg(qint64(written.st_size))
                        .arg(content.size()));

    // Closing can report a failed write too (on network file systems).
    if (g_calls.close(std::exchange(temporary.fd, -1)) != 0)
        return failWith(errno);

    if (mode == SaveMode::CreateOnly) {
        // A link never replaces a file that another program created meanwhile.
        if (::link(temporary.name.constData(), targetName.constData()) != 0) {
            result.alreadyExists = errno == EEXIST;
            return fail(result.alreadyExists ? QStringLiteral("le fichier existe déjà")
                                             : fileErrorReason(errno, QFileDevice::RenameError));
        }
        ::unlink(temporary.name.constData());
    } else if (g_calls.rename(temporary.name.constData(), targetName.constData()) != 0) {
        return fail(fileErrorReason(errno, QFileDevice::RenameError));
    }
    temporary.name.clear();
    temporary.release();

    // The rename is only lasting once the folder is on disk.
    if (const int syncError = syncFolder(folderName)) {
        result.ok = false;
        result.error = unsyncedFolderReason(folder, syncError);
    }
    return result;
}

} // namespace checkedsave_detail

SaveResult checkedSave(const QString &path, const QByteArray &content, SaveMode mode)
{
    SaveResult result = checkedsave_detail::save(path, content, mode);
    if (!result.ok)
        result.error = QStringLiteral("Le fichier %1 n’a pas pu être écrit : %2.").arg(path, result.error);
    return result;
}

int removeStaleSaveLeftovers(const QString &path)
{
    const QFileInfo targetInfo(checkedsave_detail::targetOf(path));
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray prefix = checkedsave_detail::temporaryPrefix(QFile::encodeName(targetInfo.fileName()));

    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    QList<QByteArray> candidates;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith(prefix) && checkedsave_detail::isRandomPart(name.sliced(prefix.size())))
            candidates.append(name.toByteArray());
    }
    ::closedir(dir);

    int removed = 0;
    for (const QByteArray &name : candidates) {
        const QByteArray full = folder + '/' + name;
        const int fd = ::open(full.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        // A lock that can be taken belongs to no running save; the name must
        // still lead to the locked file when it is removed.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && checkedsave_detail::lockFile(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(full.constData(), &named) == 0 && checkedsave_detail::sameFile(opened, named)
            && ::unlink(full.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
