// The release points as the editor holds them: each list line beside the
// 49 bytes it was read from, so that a point the user neither stored nor
// deleted is written back exactly as it was, whatever its list line can show.
//
// Uses QtCore at most.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct EditorRecord {
    QString line;          // the 55-character list line
    QByteArray original;   // the record's 49 bytes as read; empty for a point
                           // the user stored, which is written from its line
};

// The records of a release-point file's content that are not blank, in file
// order, each with its list line and its bytes; a trailing partial record is
// ignored. At most `limit` records are taken (all when negative).
QList<EditorRecord> editorRecords(const QByteArray &fileBytes, qsizetype limit = -1);

// The start of the content that holds its first `limit` points (records
// that are not blank), blank records between them included.
QByteArray firstPoints(const QByteArray &fileBytes, qsizetype limit);

// How many records of the content are not blank (the points a list shows).
qsizetype pointCount(const QByteArray &fileBytes);

// The bytes of the file written from the records, record i from entry i: the
// original bytes when there are some, otherwise the record of the line.
QByteArray editorFileBytes(const QList<EditorRecord> &records);

// The names (without blanks around) of the records whose values the list
// cannot show as they are (recordShownExactly false), in the order of `records`.
QStringList namesNotShownAsTheyAre(const QList<EditorRecord> &records);

// A count as French texts write it: groups of three digits separated by
// no-break spaces (U+00A0), "32 767".
QString frenchCount(qint64 count);

// The editor's French notice for such names: the first ten are named, then
// how many more there are. Empty when `names` is empty.
QString notShownNotice(const QStringList &names);
