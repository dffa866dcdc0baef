/*
 * Presents the release points as a flat Qt list model with one formatted list line per row. Each
 * change to the list is wrapped in the matching begin and end calls so that attached views update.
 */
#include "pointlistmodel.h"

#include "lieux.h"

#include <utility>

int PointListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_points.size());
}

QVariant PointListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_points.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // Display and accessible text both return the same formatted line; every other role returns
    // nothing.
    return line(index.row());
}

QString PointListModel::line(int row) const
{
    // A row out of range gives an empty string instead of failing.
    if (row < 0 || row >= m_points.size())
        return {};
    return formligne(m_points.at(row).lieu());
}

void PointListModel::setPoints(QList<ReleasePoint> points)
{
    beginResetModel();
    m_points = std::move(points);
    endResetModel();
}

void PointListModel::insert(int row, ReleasePoint point)
{
    // The row is not checked here: the caller must pass a value from 0 to the current count.
    beginInsertRows(QModelIndex(), row, row);
    m_points.insert(row, std::move(point));
    endInsertRows();
}

ReleasePoint PointListModel::take(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    ReleasePoint point = m_points.takeAt(row);
    endRemoveRows();
    return point;
}
