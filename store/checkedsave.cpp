#include "checkedsave.h"

#include <QFileInfo>
#include <QSaveFile>

SaveResult checkedSave(const QString &path, const QByteArray &content)
{
    SaveResult result;
    const auto fail = [&](const QString &why) {
        result.ok = false;
        result.error = QStringLiteral("Le fichier %1 n’a pas pu être écrit : %2.").arg(path, why);
        return result;
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("c’est un dossier"));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    if (QFileInfo(path).size() != content.size())
        return fail(QStringLiteral("le fichier écrit n’a pas la taille attendue"));
    return result;
}
