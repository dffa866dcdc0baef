// Stand-ins for the registry and for the system, shared by the shell tests.
#pragma once

#include "registry.h"
#include "sysinfo.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

// A registry that holds the values a test gives it and records what is read.
class FakeRegistry : public registry::Registry {
public:
    struct Value {
        quint32 type = registry::REG_SZ;
        QByteArray bytes;
    };

    void setValue(quint32 root, const QString &path, const QString &name, quint32 type,
                  const QByteArray &bytes)
    {
        m_keys[keyName(root, path)][name] = Value{type, bytes};
    }
    // A text value as the system stores it: with its terminating character.
    void setText(quint32 root, const QString &path, const QString &name, const QString &text)
    {
        setValue(root, path, name, registry::REG_SZ, text.toLatin1() + QByteArray(1, '\0'));
    }

    long openKey(quint32 root, const QString &path, registry::Key *key) override
    {
        openedPaths.append(path);
        const QString name = keyName(root, path);
        if (!m_keys.contains(name))
            return registry::ERROR_FILE_NOT_FOUND;
        *key = registry::Key(++m_lastHandle);
        m_open.insert(*key, name);
        return registry::ERROR_SUCCESS;
    }

    long queryValue(registry::Key key, const QString &name, quint32 *type, char *buffer,
                    quint32 *size) override
    {
        if (!m_open.contains(key))
            return registry::ERROR_INVALID_HANDLE;
        const auto &values = m_keys[m_open.value(key)];
        if (!values.contains(name))
            return registry::ERROR_FILE_NOT_FOUND;
        const Value &value = values.value(name);
        const quint32 needed = quint32(value.bytes.size());
        if (needed > *size) {
            *size = needed;
            return registry::ERROR_MORE_DATA;
        }
        std::copy(value.bytes.cbegin(), value.bytes.cend(), buffer);
        *type = value.type;
        *size = needed;
        return registry::ERROR_SUCCESS;
    }

    long closeKey(registry::Key key) override
    {
        return m_open.remove(key) ? registry::ERROR_SUCCESS : registry::ERROR_INVALID_HANDLE;
    }

    int openKeyCount() const { return int(m_open.size()); }
    QStringList openedPaths;

private:
    static QString keyName(quint32 root, const QString &path)
    {
        return QString::number(root) + QLatin1Char('|') + path.toUpper();
    }
    QHash<QString, QHash<QString, Value>> m_keys;
    QHash<registry::Key, QString> m_open;
    quintptr m_lastHandle = 0;
};

// A system with the files and programs a test gives it; starting a program
// only records it.
class FakeLauncher : public SysInfoLauncher {
public:
    bool fileExists(const QString &path) override { return files.contains(path); }
    QString findExecutable(const QString &name) override { return installed.value(name); }
    bool startDetached(const QString &program) override
    {
        started.append(program);
        return startSucceeds && !program.isEmpty();
    }

    QSet<QString> files;
    QMap<QString, QString> installed; // program name -> full path
    bool startSucceeds = true;
    QStringList started;
};
