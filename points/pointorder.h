// The order of release points in the editor's list, its file and the
// exchange's plan: the whole list line, French alphabetical order with letter
// case ignored. Lines that differ only in case (or are otherwise equal for the
// collator) are put in a fixed order by their characters, so a point taken out
// and put back always returns to the same place.
//
// Uses QtCore at most.
#pragma once

#include "releasepoint.h"

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

class LineOrder {
public:
    LineOrder();
    bool lessThan(const QString &a, const QString &b) const;
    // Sorts the lines once.
    void sort(QStringList &lines) const;
    // Sorts the points by their lines; equal lines keep their order.
    void sort(QList<ReleasePoint> &points) const;

private:
    QCollator m_collator;
};
