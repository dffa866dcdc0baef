/*
 * Records what a file looked like when read, and guards it while it is edited. currentStamp
 * streams the file into a ContentDigest, which cuts its input at fixed 64 KiB offsets so that the
 * digest depends only on the bytes, and sameFile compares two stamps. saveRecordFile refuses a
 * file nobody may write and otherwise calls checkedSave. EditLock holds a QLockFile at the path
 * editLockPath gives.
 */
#include "fileguard.h"

#include "filereasons.h"

#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

FileStamp currentStamp(const QString &path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modified = info.lastModified();
    // Only a regular file is digested; a folder keeps its size and time with an empty digest.
    if (info.isFile()) {
        QFile file(path);
        ContentDigest digest;
        bool read = file.open(QIODevice::ReadOnly);
        QByteArray block(256 * 1024, Qt::Uninitialized);
        // A failed open or a negative read leaves read false; a read of 0 bytes is the end of the
        // file.
        while (read) {
            const qint64 n = file.read(block.data(), block.size());
            if (n <= 0) {
                read = n == 0;
                break;
            }
            digest.add(QByteArrayView(block.constData(), n));
        }
        if (read)
            stamp.digest = digest.result();
        else
            stamp.size = -1; // unreadable now: never the same file as one read
    }
    return stamp;
}

void ContentDigest::fold(QByteArrayView piece)
{
    // Two chains run side by side, the second with a differently mixed seed, and each is seeded by
    // its own previous value, so the order of the pieces counts.
    m_first = qHashBits(piece.data(), size_t(piece.size()), m_first);
    m_second = qHashBits(piece.data(), size_t(piece.size()), m_second ^ 0x5851F42D4C957F2Du);
}

void ContentDigest::add(QByteArrayView bytes)
{
    // E.g. 60 KiB pending and 10 KiB added: 4 KiB complete a piece, which is folded, and 6 KiB
    // stay pending. Pieces therefore start at the same offsets whatever sizes the caller passes.
    if (!m_pending.isEmpty()) {
        const qsizetype take = qMin(kPiece - m_pending.size(), bytes.size());
        m_pending.append(bytes.data(), take);
        bytes = bytes.sliced(take);
        if (m_pending.size() < kPiece)
            return;
        fold(m_pending);
        m_pending.clear();
    }
    while (bytes.size() >= kPiece) {
        fold(bytes.first(kPiece));
        bytes = bytes.sliced(kPiece);
    }
    m_pending.append(bytes.data(), bytes.size());
}

QByteArray ContentDigest::result() const
{
    // A copy takes the tail, so more bytes can still be added after this call; the tail is folded
    // even when empty.
    ContentDigest last = *this;
    last.fold(last.m_pending);
    QByteArray out(2 * sizeof(size_t), Qt::Uninitialized);
    std::memcpy(out.data(), &last.m_first, sizeof(size_t));
    std::memcpy(out.data() + sizeof(size_t), &last.m_second, sizeof(size_t));
    return out;
}

QByteArray contentDigest(const QByteArray &bytes)
{
    ContentDigest digest;
    digest.add(bytes);
    return digest.result();
}

bool sameFile(const FileStamp &then, const FileStamp &now)
{
    if (then.exists != now.exists)
        return false;
    if (!then.exists)
        return true;
    return then.size == now.size && then.modified == now.modified && then.digest == now.digest;
}

SaveResult saveRecordFile(const QString &path, const QByteArray &bytes)
{
    // A file that nobody may write is read-only: it is not replaced, not even
    // by a user whose rights on the folder would let the rename go through.
    constexpr QFileDevice::Permissions kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup
        | QFileDevice::WriteOther;
    const QFileInfo info(path);
    // A file with no write bit for owner, group or others gets an error before checkedSave is
    // reached, so nothing is written.
    if (info.exists() && info.isFile() && !(info.permissions() & kAnyWrite)) {
        SaveResult result;
        result.ok = false;
        result.error =
            QStringLiteral("Le fichier %1 n’a pas pu être écrit : il est en lecture seule.").arg(path);
        return result;
    }
    return checkedSave(path, bytes);
}

// ---- the lock --------------------------------------------------------------------

QString editLockPath(const QString &path)
{
    // Beside the file the name leads to, so that two names of one file
    // (a symbolic link) share the lock.
    const QFileInfo info(path);
    // canonicalFilePath resolves links but is empty for a missing file, hence the absolute path in
    // that case.
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return target + QStringLiteral(".lock");
}

EditLock::EditLock(const QString &path)
    : m_lockPath(editLockPath(path))
{
}

EditLock::~EditLock() = default;

EditLock::State EditLock::acquire(int waitMs)
{
    if (m_held)
        return State::Held;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // An editor may stay open for hours: only a lock whose process has gone
    // is stale, never one that is merely old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(waitMs)) {
        m_held = true;
        return State::Held;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    // LockFailedError means another process holds the lock; any other error means the lock file
    // cannot be made. The QLockFile is dropped so that a later acquire starts anew.
    return error == QLockFile::LockFailedError ? State::Elsewhere : State::NotPossible;
}

QString EditLock::problemText(State state, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case State::Held:
        return QString();
    case State::Elsewhere:
        return QStringLiteral("Le fichier des lieux %1 est en cours de modification (éditeur ouvert ?) : "
                              "rien n’a été changé, réessayez quand il sera libre.")
            .arg(file);
    case State::NotPossible:
        break;
    }
    // The folder named is that of the lock, which for a linked file is the target's folder.
    const QString folder = QDir::toNativeSeparators(QFileInfo(editLockPath(path)).absolutePath());
    return QStringLiteral("Le dossier %1 ne peut pas être écrit : le fichier des lieux %2 ne peut pas y être "
                          "protégé pendant sa modification, rien n’a été changé.")
        .arg(folder, file);
}
