// What the lists tell of the release points they show: the points whose
// values their lines cannot show as they are, and the French counts and
// notice about them.
//
// Uses QtCore at most.
#pragma once

#include "releasepoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The names (without blanks around) of the points read from the file whose
// values their list lines cannot show as they are (recordShownExactly false),
// in the order of `points`. A point the user stored (no original bytes) is
// what its line shows.
QStringList namesNotShownAsTheyAre(const QList<ReleasePoint> &points);

// A count as French texts write it: groups of three digits separated by
// no-break spaces (U+00A0), "32 767".
QString frenchCount(qint64 count);

// The editor's French notice for such names: the first ten are named, then
// how many more there are. Empty when `names` is empty.
QString notShownNotice(const QStringList &names);
