/*
 * Reads the program's title, names and version numbers once from a JSON file built into the
 * resources, and keeps them for the rest of the run.
 */
#include "version.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

static VersionInfo readVersionInfo()
{
    VersionInfo info;
    QFile file(QStringLiteral(":/pelvaro/version.json"));
    // A missing resource leaves every text empty and every number zero; absent keys or unreadable
    // JSON give the same defaults field by field.
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    info.title = object.value(QLatin1String("title")).toString();
    info.productName = object.value(QLatin1String("productName")).toString();
    info.companyName = object.value(QLatin1String("companyName")).toString();
    info.fileDescription = object.value(QLatin1String("fileDescription")).toString();
    info.major = object.value(QLatin1String("major")).toInt();
    info.minor = object.value(QLatin1String("minor")).toInt();
    info.revision = object.value(QLatin1String("revision")).toInt();
    return info;
}

const VersionInfo &versionInfo()
{
    // A function-local static, so the file is read on the first call only.
    static const VersionInfo info = readVersionInfo();
    return info;
}

QString responsable()
{
    return QStringLiteral("Son utilisateur");
}
