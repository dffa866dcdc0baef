// French reasons for failed file operations, shared by the readers and the
// checked save.
//
// Uses QtCore at most.
#pragma once

#include <QFileDevice>
#include <QString>

// A French reason for a failed file operation. `savedErrno` is the system's
// error code right after the failure (0 when unknown); `error` is Qt's view
// of it, used when the code says nothing more precise.
QString fileErrorReason(int savedErrno, QFileDevice::FileError error = QFileDevice::UnspecifiedError);
