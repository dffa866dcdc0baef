// Guarding the release-point file while the editor has it open: a lock file
// beside it that tells another Pelvaro the file is being edited, and a record
// of the file as it was read, to tell whether something else changed it
// before the editor writes it back.
//
// Uses QtCore at most.
#pragma once

#include "checkedsave.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>

// The file as read: whether it existed, its size, its modification time and
// a digest of its bytes (so that a stamp never holds the file itself).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray digest;
};

// The digest of a file's bytes as a stamp holds it: 128 bits that tell a
// change of content (beside the size and the modification time), not a
// cryptographic hash. The bytes may come in pieces of any size: the digest
// only depends on the bytes.
class ContentDigest {
public:
    void add(QByteArrayView bytes);
    QByteArray result() const;

private:
    void fold(QByteArrayView piece);

    static constexpr qsizetype kPiece = 64 * 1024;
    QByteArray m_pending; // fewer than kPiece bytes not folded in yet
    size_t m_first = 0x9E3779B97F4A7C15u;
    size_t m_second = 0xC2B2AE3D27D4EB4Fu;
};

// The digest of bytes, as a stamp holds it.
QByteArray contentDigest(const QByteArray &bytes);

// The file at `path` as it is now.
FileStamp currentStamp(const QString &path);

// True when the file is still the one stamped: it exists or not as then,
// and has the same size, modification time and digest of its bytes.
bool sameFile(const FileStamp &then, const FileStamp &now);

// Writes the bytes through the checked save, except over a file that nobody
// may write (read-only), which is never replaced.
SaveResult saveRecordFile(const QString &path, const QByteArray &bytes);

// The path of the lock beside the release-point file that the name leads to
// (two names of one file, through a symbolic link, share it): the file's
// path with ".lock" added.
QString editLockPath(const QString &path);

// The editor's lock: a QLockFile named after the file, with ".lock" added,
// in the file's folder. A lock left by a process that no longer runs is
// taken over; a lock is never taken over only because it is old.
class EditLock {
public:
    enum class State {
        Held,        // this editor holds the lock
        Elsewhere,   // another running Pelvaro holds it
        NotPossible, // the lock file cannot be made (read-only folder...)
    };

    explicit EditLock(const QString &path);
    ~EditLock();
    EditLock(const EditLock &) = delete;
    EditLock &operator=(const EditLock &) = delete;

    // Tries to take the lock, waiting at most `waitMs` milliseconds for
    // another holder to let go.
    State acquire(int waitMs = 0);
    QString lockPath() const { return m_lockPath; }

    // What a state other than Held means for the release-point file at
    // `path`, in French, for the editor and the commands alike: another
    // Pelvaro is changing it, or its folder cannot be written (the lock file
    // cannot be made there). Empty for Held.
    static QString problemText(State state, const QString &path);

private:
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
