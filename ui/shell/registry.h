// A small registry interface in the place of the Windows registry, read by the
// About box to find the system-information tool. On Linux the real backend
// finds nothing; tests give a fake with values of their choice.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace registry {

using Key = quintptr;

// Registry roots, as 32-bit handle values.
constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types.
constexpr quint32 REG_NONE = 0;
constexpr quint32 REG_SZ = 1; // text
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;

// Result codes.
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_MORE_DATA = 234;

class Registry {
public:
    virtual ~Registry() = default;
    // Opens the key at path (parts separated by "\") under root.
    virtual long openKey(quint32 root, const QString &path, Key *key) = 0;
    // Reads the named value into buffer, which holds *size bytes. On success
    // *type is the value's type and *size its size in bytes. A value larger
    // than the buffer is not copied: the result is ERROR_MORE_DATA and *size
    // the size it would need.
    virtual long queryValue(Key key, const QString &name, quint32 *type, char *buffer, quint32 *size) = 0;
    virtual long closeKey(Key key) = 0;
};

// The registry of this system: Linux has none, so every key is missing.
class SystemRegistry : public Registry {
public:
    long openKey(quint32 root, const QString &path, Key *key) override;
    long queryValue(Key key, const QString &name, quint32 *type, char *buffer, quint32 *size) override;
    long closeKey(Key key) override;
};

Registry &systemRegistry();

} // namespace registry

// Reads a registry value. Returns true when the value was found; keyValue then
// holds it when it is text, and is left as it was for any other type. When
// the key or the value is missing, or the value is larger than 1024 bytes,
// keyValue is emptied and the result is false. Texts are in the ANSI code
// page (read as Latin-1).
bool GetKeyValue(registry::Registry &reg, quint32 keyRoot, const QString &keyName, const QString &subKeyRef,
                 QString &keyValue);
