// Fuzz target: opening the club's database and reading all of it.
//
// The input is taken as the whole club.sqlite file. Opening it must either
// refuse it with a French reason, leaving its bytes exactly as they were, or
// accept it; an accepted file must then read (its members, its races and each
// race's entries) or fail with a French reason, never crash.

#include "clubdb.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzzsupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("club.sqlite"));
    for (const QString &name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(name);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly) && f.write(input) == input.size());
    }

    club::Database db;
    if (!db.open(path, club::Database::Mode::Read)) {
        check(!db.error().isEmpty());
        check(bytesOf(path) == input);
        return 0;
    }
    const std::optional<QList<club::Member>> members = db.members();
    check(members || !db.error().isEmpty());
    const std::optional<QList<club::RaceSummary>> races = db.races();
    check(races || !db.error().isEmpty());
    if (races) {
        for (const club::RaceSummary &r : *races) {
            const std::optional<club::Race> race = db.race(QString::fromStdString(r.header.name));
            check(race || !db.error().isEmpty());
        }
    }
    return 0;
}
