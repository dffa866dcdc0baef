// The one way Pelvaro writes a file: completely or not at all.
//
// The new content goes to a temporary file beside the target, named
// ".<name>.pelvaro-save-XXXXXX" (six letters or digits), which the saving
// process keeps locked (flock) until the file is in place. Every write, the
// disk sync and the closing are checked, and only a temporary file of the
// expected size replaces the target, in one rename; the folder is then synced
// so that the rename survives a power cut. Any failure before the rename
// leaves the old file exactly as it was and removes the temporary file; every
// failure is reported with a French reason.
//
// The new file keeps the old one's permission bits, owner and group where the
// system allows it; when the owner or group cannot be kept the file is still
// saved and `notice` says what changed. A symbolic link is followed: the file
// it points to is replaced. A file that nobody may write (no write permission
// bit at all) is read-only and is never replaced.
#pragma once

#include <QByteArray>
#include <QString>

struct SaveResult {
    bool ok = true;
    QString error;              // French reason, for the user, when !ok
    QString notice;             // French remark when ok but something is worth saying
                                // (e.g. the file's owner or group could not be kept)
    bool alreadyExists = false; // CreateOnly: the file was there, and is left as it is
};

enum class SaveMode {
    Replace,    // the new content replaces any file of that name
    CreateOnly, // the file is created only if there is none: put in place
                // with a link, which fails rather than replace a file that
                // another program created meanwhile
};

// Writes `content` to `path`, replacing any existing file atomically (or,
// with CreateOnly, creating it only where there is none).
SaveResult checkedSave(const QString &path, const QByteArray &content, SaveMode mode = SaveMode::Replace);

// Removes the temporary files that saves of `path` left behind when they were
// interrupted (a crash, a kill, a power cut): those whose lock no running save
// holds. Other files, such as "distgen.old" or "distgen.backup", are never
// touched. Returns how many were removed. Meant to be called at start-up.
int removeStaleSaveLeftovers(const QString &path);
