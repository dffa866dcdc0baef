// The release-point file `distgen` and the 55-character list line.
//
// File: records of exactly 49 bytes, no header: 25 bytes of name in
// Windows-1252, blank-padded, then lat, est and ouest as little-endian IEEE 754
// binary64. List line: name (25 characters) + three 10-character number columns.
//
// Uses QtCore at most.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

struct Lieu {
    QString nom;        // up to 25 characters, as stored (blank-padded)
    double lat = 0;     // DDMMSS
    double est = 0;     // DDMMSS, 0 when the point lies west
    double ouest = 0;   // DDMMSS, 0 when the point lies east
};

constexpr int kRecordSize = 49;
constexpr int kNameLength = 25;
constexpr int kColumnWidth = 10;
constexpr int kLineLength = 55;
constexpr int kMaxLines = 32767;

// Number-reading rule, always with "." as decimal point: skip leading blanks,
// optional sign, digits with at most one ".", optional exponent; stops at the
// first character that does not fit; no leading number reads as 0.
double readNumber(QStringView text);

// Plain text T of a number: " " or "-", plain decimal notation with ".", no
// trailing zeros, at most 15 significant digits. Deterministic for NaN and
// infinities too.
QString plainNumberText(double value);
// T right-aligned in 10 characters; a longer T keeps its last 10 characters.
QString columnNumberText(double value);

// lieu -> ligne: name padded or cut to 25 characters, then the three columns.
QString formligne(const Lieu &lieu);
// ligne -> lieu: name = characters 1-25 (not trimmed), numbers by readNumber.
Lieu lireligne(QStringView ligne);

// Windows-1252 conversion of names. Every one of the 256 byte values maps to
// one character and back (the five values that Windows-1252 leaves undefined
// map to the C1 control characters of the same code), so any name read from
// a file is written back unchanged.
QString decodeName(const QByteArray &bytes);
// Characters that Windows-1252 cannot hold are returned in `unencodable`
// (each once, in order of appearance) and written as '?'.
QByteArray encodeName(QStringView name, QString *unencodable = nullptr);
// The first character of `name` that Windows-1252 cannot hold, or a null QChar.
QChar firstUnencodableChar(QStringView name);

// The list lines of the records in `bytes` (the content of a release-point
// file): file order, blank names skipped, a trailing partial record ignored.
QStringList linesFromRecords(const QByteArray &bytes);
// The records of the lines, record i from line i: the first 25 characters of
// the line (blank-padded when shorter) encoded, and the three columns read by
// readNumber.
QByteArray recordsFromLines(const QStringList &lines);

struct ReadResult {
    bool ok = true;          // false: the file exists but could not be read
    QString error;           // French reason, for the user, when !ok
    QStringList lines;       // list lines in file order, blank names skipped
};
// Reads the file at `chemin`. A missing file is created empty (when it cannot
// be created, the list is empty and ok stays true). Needs no write access.
ReadResult lirelieux(const QString &chemin);

struct WriteResult {
    bool ok = true;
    QString error;           // French reason, for the user, when !ok
};
// Writes the file anew from the lines, record i from line i, atomically: the
// new content is written completely before it replaces the old file, so a
// failure leaves the old file exactly as it was.
WriteResult ecrirelieux(const QString &chemin, const QStringList &lines);
