// A release-point file named distgen in a temporary folder of its own, gone
// with the object; the folder and the file are given back their rights first,
// so a test that made them read-only still cleans up.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fixtures {

class TempDistgen {
public:
    TempDistgen() = default;
    ~TempDistgen()
    {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }
    TempDistgen(const TempDistgen &) = delete;
    TempDistgen &operator=(const TempDistgen &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("distgen")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes the file's whole content; false when it cannot.
    bool write(const QByteArray &bytes) const
    {
        QFile file(path());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // The file's content, or "<unreadable>".
    QByteArray bytes() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<unreadable>");
        return file.readAll();
    }

    // Makes the folder read-only (true) or writable again (false).
    bool setFolderReadOnly(bool readOnly) const
    {
        const QFile::Permissions rights = QFile::ReadOwner | QFile::ExeOwner;
        return QFile::setPermissions(m_dir.path(), readOnly ? rights : rights | QFile::WriteOwner);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace fixtures
