// The one way Pelvaro writes a file: completely or not at all.
//
// The new content goes to a temporary file beside the target, every write,
// the flush and the disk sync are checked, and only a temporary file of the
// expected size replaces the target, in one rename. Any failure leaves the
// old file exactly as it was and is reported with a French reason.
#pragma once

#include <QByteArray>
#include <QString>

struct SaveResult {
    bool ok = true;
    QString error;    // French reason, for the user, when !ok
    QString notice;   // French remark when ok but something is worth saying
                      // (e.g. the file's owner or group could not be kept)
};

// Writes `content` to `path`, replacing any existing file atomically.
SaveResult checkedSave(const QString &path, const QByteArray &content);
