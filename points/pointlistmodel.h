// The release points as a list shows them: a model over point values that
// makes the 55-character line of a point only when a view asks for it.
//
// Uses QtCore at most.
#pragma once

#include "releasepoint.h"

#include <QAbstractListModel>
#include <QList>

class PointListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The point's list line (formligne) for the display and accessible roles.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<ReleasePoint> &points() const { return m_points; }
    const ReleasePoint &point(int row) const { return m_points.at(row); }
    // The list line of a row ("" outside the list).
    QString line(int row) const;

    void setPoints(QList<ReleasePoint> points);
    void insert(int row, ReleasePoint point);
    ReleasePoint take(int row);

private:
    QList<ReleasePoint> m_points;
};
