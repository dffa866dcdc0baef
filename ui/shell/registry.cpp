/*
 * Implements the system registry as a backend in which every key is missing, and GetKeyValue,
 * which opens a key, reads one value into a 1024-byte buffer, converts text values, and always
 * closes a key it opened.
 */
#include "registry.h"

namespace registry {

long SystemRegistry::openKey(quint32, const QString &, Key *key)
{
    // The handle is zeroed so a caller never holds an uninitialised key after the failure.
    if (key)
        *key = 0;
    return ERROR_FILE_NOT_FOUND;
}

long SystemRegistry::queryValue(Key, const QString &, quint32 *, char *, quint32 *)
{
    return ERROR_INVALID_HANDLE;
}

long SystemRegistry::closeKey(Key)
{
    return ERROR_INVALID_HANDLE;
}

Registry &systemRegistry()
{
    // A function-local static, created on the first call and shared by every later caller.
    static SystemRegistry registry;
    return registry;
}

} // namespace registry

bool GetKeyValue(registry::Registry &reg, quint32 keyRoot, const QString &keyName, const QString &subKeyRef,
                 QString &keyValue)
{
    registry::Key key = 0;
    if (reg.openKey(keyRoot, keyName, &key) != registry::ERROR_SUCCESS) {
        keyValue.clear();
        return false;
    }

    constexpr quint32 kBufferSize = 1024;
    char buffer[kBufferSize] = {};
    quint32 size = kBufferSize;
    quint32 type = registry::REG_NONE;
    // The size check also covers a backend that reports success with a size larger than the
    // buffer.
    if (reg.queryValue(key, subKeyRef, &type, buffer, &size) != registry::ERROR_SUCCESS
        || size > kBufferSize) {
        keyValue.clear();
        reg.closeKey(key);
        return false;
    }

    // A text usually ends with its terminating character of code 0, which is
    // not part of it; one without it is taken whole.
    qsizetype kept = qsizetype(size);
    // For "abc" stored with its terminator, size 4 keeps 3 characters; a size of 0 gives an empty
    // text.
    if (kept > 0 && buffer[kept - 1] == '\0')
        --kept;

    // Any other value type still returns true, with keyValue left unchanged.
    if (type == registry::REG_SZ)
        keyValue = QString::fromLatin1(buffer, kept);

    reg.closeKey(key);
    return true;
}
