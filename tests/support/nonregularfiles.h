// Things that can stand where a regular file is expected, for tests of
// readers: a FIFO (reading it would wait for a writer), a symbolic link to
// /dev/zero (endless), a folder and a Unix socket (which cannot be opened).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fixtures {

// The kinds makeSpecialFile knows, for table-driven tests.
inline QStringList specialFileKinds()
{
    return {QStringLiteral("fifo"), QStringLiteral("devzero"), QStringLiteral("folder"),
            QStringLiteral("socket")};
}

// Makes a thing of `kind` at `path`; false when it cannot. A socket stays
// bound (its descriptor is left open) for the rest of the test.
inline bool makeSpecialFile(const QString &kind, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(native.constData(), 0644) == 0;
    if (kind == QLatin1String("devzero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        if (size_t(native.size()) >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()) + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(fd, 1) == 0;
    }
    return false;
}

// The French reason the readers give for a thing of `kind`.
inline QString specialFileReason(const QString &kind)
{
    return kind == QLatin1String("folder") ? QStringLiteral("c’est un dossier")
                                           : QStringLiteral("ce n’est pas un fichier ordinaire");
}

} // namespace fixtures
