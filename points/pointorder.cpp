/*
 * Orders release points and their list lines: a French, case-insensitive collator decides, and
 * plain character order breaks its ties. Both sorts return at once when one is_sorted pass finds
 * the input already in order.
 */
#include "pointorder.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

LineOrder::LineOrder()
    : m_collator(QLocale(QLocale::French, QLocale::France))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode is off, so digits compare one by one and "10" sorts before "9".
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);
}

bool LineOrder::lessThan(const QString &a, const QString &b) const
{
    const int c = m_collator.compare(a, b);
    if (c != 0)
        return c < 0;
    // Collator ties such as "PARIS" and "Paris" fall back to UTF-16 order, where upper case comes
    // first.
    return a < b;
}

void LineOrder::sort(QStringList &lines) const
{
    const auto less = [this](const QString &a, const QString &b) { return lessThan(a, b); };
    // A file written by the editor is in list order already: one pass checks it.
    if (std::is_sorted(lines.cbegin(), lines.cend(), less))
        return;
    std::sort(lines.begin(), lines.end(), less);
}

void LineOrder::sort(QList<ReleasePoint> &points) const
{
    // Each line is made once, not at every comparison.
    QStringList lines;
    lines.reserve(points.size());
    for (const ReleasePoint &p : points)
        lines.append(formligne(p.lieu()));
    const auto less = [this](const QString &a, const QString &b) { return lessThan(a, b); };
    if (std::is_sorted(lines.cbegin(), lines.cend(), less))
        return;
    // Indices are sorted instead of points, so each comparison reads the prebuilt lines and each
    // point is moved only once.
    std::vector<qsizetype> order(size_t(points.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return lessThan(lines.at(a), lines.at(b)); });
    QList<ReleasePoint> sorted;
    sorted.reserve(points.size());
    for (const qsizetype i : order)
        sorted.append(std::move(points[i]));
    points = std::move(sorted);
}
