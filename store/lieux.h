// The release-point file's records and the 55-character list line. The file
// itself is read and written by readPointFile and writePointFile
// (releasepoint.h).
//
// File: records of exactly 49 bytes, no header: 25 bytes of name in
// Windows-1252, blank-padded, then lat, est and ouest as little-endian IEEE 754
// binary64. List line: name (25 characters) + three 10-character number columns.
//
// The number texts are in numbertext.h and the names in cp1252.h, both
// included here.
//
// Uses QtCore at most.
#pragma once

#include "cp1252.h"
#include "numbertext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

struct Lieu {
    QString nom;      // up to 25 characters, as stored (blank-padded)
    double lat = 0;   // DDMMSS
    double est = 0;   // DDMMSS, 0 when the point lies west
    double ouest = 0; // DDMMSS, 0 when the point lies east
};

constexpr int kRecordSize = 49;
constexpr int kNameLength = 25;
constexpr int kLineLength = 55;
constexpr int kMaxLines = 32767;

// lieu -> ligne: name padded or cut to 25 characters, then the three columns.
QString formligne(const Lieu &lieu);
// ligne -> lieu: name = characters 1-25 (not trimmed), numbers by readNumber.
Lieu lireligne(QStringView ligne);

// The list lines of the records in `bytes` (the content of a release-point
// file): file order, blank names skipped, a trailing partial record ignored.
QStringList linesFromRecords(const QByteArray &bytes);
// Whether the list line of a 49-byte record shows its values exactly: each of
// lat, est and ouest, written as its column text and read back by the
// number-reading rule, gives the same binary64 bit for bit (see
// columnShowsExactly). The name always survives (every byte has its
// character). When true, the record written back from its line is the same
// 49 bytes; when false, only the record itself keeps its values. False when
// `record49` is not 49 bytes long.
bool recordShownExactly(const QByteArray &record49);
