// The check of a release point typed in the editor's four boxes, apart from
// any window: either the point to store, or the box at fault with a French
// message saying why.
//
// Uses QtCore at most.
#pragma once

#include "releasepoint.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace pointentry {

enum class Box { Name, Latitude, East, West };

struct Entry {
    std::optional<ReleasePoint> point; // the point to store (no original bytes)
    Box box = Box::Name;               // when refused: the box at fault
    QString error;                     // when refused: why, in French
};

// The point of the boxes' texts, the numbers read by `locale` (the editor's
// French number rules). The name loses its blanks around and is cut to 25
// characters; it must be one the file can hold. A longitude whose text has
// no leading number (empty, 0, letters) is 0. Otherwise each coordinate must
// be a finite number its list column shows as it is. The name box must not be
// empty: an empty name is the editor's way to delete, decided before this.
Entry readEntry(const QString &name, const QString &lat, const QString &est, const QString &ouest,
                const QLocale &locale);

} // namespace pointentry
