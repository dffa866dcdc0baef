/*
 * Builds an import plan by matching each file point against the current list by its upper-cased
 * trimmed name, deciding whether it is added, changed, the same or refused, and counting each
 * outcome. applyPlan then replays that plan onto a copy of the list. Entries keep indices into the
 * list makePlan was given, so applyPlan needs that same list. The text helpers write entries and
 * counts in French, and sorting and the lock path hand off to LineOrder and editLockPath.
 */
#include "exchangeplan.h"

#include "pointorder.h"

#include "fileguard.h"

#include "exchangecoords.h"
#include "lieux.h"
#include "releasepoint.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace exchange {

namespace {

QString key(const QString &trimmedName)
{
    // Both the current list's names and the file's names go through this key, which makes matching
    // and duplicate detection ignore letter case.
    return trimmedName.toUpper();
}

QString coordinatesText(const QString &line)
{
    // The three coordinate fields follow the name field, each kColumnWidth wide, and are trimmed
    // and joined by single spaces, as in "485000 22011 0".
    return QStringLiteral("%1 %2 %3")
        .arg(line.mid(kNameLength, kColumnWidth).trimmed(),
             line.mid(kNameLength + kColumnWidth, kColumnWidth).trimmed(),
             line.mid(kNameLength + 2 * kColumnWidth, kColumnWidth).trimmed());
}

QString plural(int n, const QString &word)
{
    // Only n above 1 takes the "s": "0 identique", "1 modifié", "2 ajoutés".
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n > 1 ? QStringLiteral("s") : QString());
}

// Why an entry's name cannot go into the file (empty when it can). A name
// longer than the file holds is refused (entry->tooLong), or cut when
// `cutNames` says so (entry->name, entry->cut).
QString nameRefusal(bool cutNames, PlanEntry *entry)
{
    const QString &name = entry->name;
    if (name.isEmpty())
        return QStringLiteral("le nom est vide");
    // Code points below 0x20 are the control characters: tab, line feed, carriage return and the
    // like.
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        return QStringLiteral("le nom contient un caractère de contrôle (saut de ligne, tabulation…)");
    QString unencodable;
    // encodeName runs only when an unencodable character exists, and it fills `unencodable`; at
    // most its first ten characters are quoted.
    if (!firstUnencodableChar(name).isNull())
        encodeName(name, &unencodable);
    if (!unencodable.isEmpty())
        return QStringLiteral("le nom contient « %1 », que le fichier des lieux ne peut pas enregistrer "
                              "(caractère absent de Windows-1252)")
            .arg(unencodable.left(10));
    // Every other refusal has already returned, so tooLong marks names refused for their length
    // alone. A cut name is trimmed again, since the cut can leave blanks at its end.
    if (name.size() > kNameLength) {
        if (!cutNames) {
            entry->tooLong = true;
            return QStringLiteral("le nom a %1 caractères, plus que les 25 possibles").arg(name.size());
        }
        entry->name = trimmedName(QStringView(name).left(kNameLength));
        entry->cut = true;
    }
    return QString();
}

} // namespace

Plan makePlan(const QList<SourcePoint> &points, const QList<ReleasePoint> &current, bool cutNames)
{
    Plan plan;
    QHash<QString, int> listed; // name key -> index in current
    listed.reserve(current.size());
    // When the current list holds two names with the same key, the later index overwrites the
    // earlier, so a changed point replaces the last of them.
    for (int i = 0; i < current.size(); ++i)
        listed.insert(key(current.at(i).trimmedName()), i); // last one wins
    // Only accepted entries are inserted (at the end of the loop), so a refused first occurrence
    // does not block a later line with the same name.
    QHash<QString, int> seen;                               // name key -> line of the file
    // total starts at the current size and grows only with additions, so the kMaxLines cap applies
    // to the list as it would end up.
    qsizetype total = current.size();

    for (const SourcePoint &p : points) {
        PlanEntry e;
        e.line = p.line;
        e.name = trimmedName(p.name);
        auto refuse = [&](const QString &why) {
            e.action = Action::Refused;
            e.reason = why;
            plan.entries.append(e);
            ++plan.refused;
        };
        // The name is checked, and possibly cut, before the read error and before the key is
        // taken. Two names that differ only after 25 characters therefore collide once cut.
        if (const QString why = nameRefusal(cutNames, &e); !why.isEmpty()) {
            plan.tooLong += e.tooLong ? 1 : 0;
            refuse(why);
            continue;
        }
        const QString name = e.name;
        if (!p.ok) {
            refuse(p.error);
            continue;
        }
        const QString k = key(name);
        const auto again = seen.constFind(k);
        if (again != seen.constEnd()) {
            refuse(
                QStringLiteral("le lieu « %1 » figure déjà à la ligne %2 du fichier").arg(name).arg(*again));
            continue;
        }
        e.newPoint = ReleasePoint::fromValues(name, ddmmssValue(p.lat), ddmmssValue(p.est),
                                              ddmmssValue(p.ouest));
        e.newLine = pointLine(e.newPoint);
        const auto found = listed.constFind(k);
        if (found != listed.constEnd()) {
            e.current = *found;
            e.oldLine = pointLine(current.at(*found));
            // Same is decided on the formatted list line, so values that the list shows
            // identically count as the same.
            e.action = e.oldLine == e.newLine ? Action::Same : Action::Changed;
            ++(e.action == Action::Same ? plan.same : plan.changed);
        } else {
            // Changed points replace one line and do not grow the list, so only additions meet the
            // cap.
            if (total >= kMaxLines) {
                refuse(QStringLiteral("la liste dépasserait %1 lieux")
                           .arg(QLocale(QLocale::French).toString(kMaxLines)));
                continue;
            }
            ++total;
            e.action = Action::Added;
            ++plan.added;
        }
        seen.insert(k, p.line);
        plan.entries.append(e);
    }
    return plan;
}

QList<ReleasePoint> applyPlan(const Plan &plan, const QList<ReleasePoint> &current)
{
    QList<ReleasePoint> points = current;
    for (const PlanEntry &e : plan.entries) {
        // The bounds test keeps a plan made against another list from writing out of range; Same
        // and Refused entries leave the list untouched.
        if (e.action == Action::Changed && e.current >= 0 && e.current < points.size())
            points[e.current] = e.newPoint;
        else if (e.action == Action::Added)
            points.append(e.newPoint);
    }
    return points;
}

QString actionText(Action action)
{
    switch (action) {
    case Action::Added:
        return QStringLiteral("ajouté");
    case Action::Changed:
        return QStringLiteral("modifié");
    case Action::Same:
        return QStringLiteral("identique");
    default:
        return QStringLiteral("refusé");
    }
}

QString entryText(const PlanEntry &entry)
{
    QString text =
        QStringLiteral("ligne %1 : %2 : %3").arg(entry.line).arg(actionText(entry.action), entry.name);
    // A refused entry has no newLine, so it returns with its reason before the coordinates are
    // read.
    if (entry.action == Action::Refused)
        return text + QStringLiteral(" : ") + entry.reason;
    text += u' ' + coordinatesText(entry.newLine);
    if (entry.action == Action::Changed)
        text += QStringLiteral(" (avant : %1)").arg(coordinatesText(entry.oldLine));
    if (entry.cut)
        text += QStringLiteral(" (nom coupé à 25 caractères)");
    return text;
}

QString countsText(const Plan &plan)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(plural(plan.added, QStringLiteral("ajouté")), plural(plan.changed, QStringLiteral("modifié")),
             plural(plan.same, QStringLiteral("identique")), plural(plan.refused, QStringLiteral("refusé")));
}

void sortLines(QStringList &lines)
{
    LineOrder().sort(lines);
}

void sortPoints(QList<ReleasePoint> &points)
{
    LineOrder().sort(points);
}

QString distgenLockPath(const QString &distgenPath)
{
    return editLockPath(distgenPath);
}

} // namespace exchange
