// Names of release points in Windows-1252, the 8-bit code page of the
// release-point file.
//
// Every one of the 256 byte values maps to one character and back (the five
// values that Windows-1252 leaves undefined map to the C1 control characters
// of the same code), so any name read from a file is written back unchanged.
//
// Uses QtCore at most.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

namespace cp1252 {
// The character of each of `count` bytes, one char16_t per byte, at `out`.
void decode(const char *bytes, qsizetype count, char16_t *out);
// Encodes `text` at `out` (which must hold text.size() bytes) and returns the
// number of bytes written. A character that Windows-1252 cannot hold is
// written as '?' (a surrogate pair counts as one character) and, when
// `unencodable` is given, appended to it once.
qsizetype encode(QStringView text, char *out, QString *unencodable = nullptr);
// Whether Windows-1252 holds `c`.
bool holds(char16_t c);
} // namespace cp1252

// Windows-1252 conversion of names (see above).
QString decodeName(const QByteArray &bytes);
// Characters that Windows-1252 cannot hold are returned in `unencodable`
// (each once, in order of appearance) and written as '?'.
QByteArray encodeName(QStringView name, QString *unencodable = nullptr);
// The first character of `name` that Windows-1252 cannot hold, or a null QChar.
QChar firstUnencodableChar(QStringView name);
