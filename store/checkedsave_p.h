// Inside the checked save: for store/ and its tests only.
#pragma once

#include "checkedsave.h"

#include <sys/types.h>

namespace checkedsave_detail {

// checkedSave with the bare French reason in `error` (no file name around it),
// for callers that frame it in their own sentence.
SaveResult save(const QString &path, const QByteArray &content, SaveMode mode = SaveMode::Replace);

// The system calls whose failures the save must survive. Tests replace some
// of them to inject errors (EIO on a write, on the sync, on close...).
struct SystemCalls {
    ssize_t (*write)(int fd, const void *buffer, size_t count);
    int (*syncFile)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    int (*syncFolder)(int fd);
};
// The calls in use, initially realSystemCalls().
SystemCalls &systemCalls();
const SystemCalls &realSystemCalls();

} // namespace checkedsave_detail
