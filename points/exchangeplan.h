// What an import would do to the list of release points, before anything
// changes: each point of the file is added (ajouté), changes the point of the
// same name (modifié), is already there (identique) or is refused (refusé,
// with its line number and a French reason).
//
// Names are compared as the editor compares them: blanks taken off both
// ends, letter case ignored.
//
// Uses QtCore at most.
#pragma once

#include "exchangeread.h"
#include "releasepoint.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

enum class Action { Added, Changed, Same, Refused };

struct PlanEntry {
    int line = 0; // line of the file
    QString name; // the name as it will be stored (or as the file gives it, when refused)
    Action action = Action::Refused;
    QString reason;         // French, when refused
    QString newLine;        // the list line the point becomes (not when refused)
    QString oldLine;        // the list line it replaces (when changed or the same)
    ReleasePoint newPoint;  // the point it becomes (not when refused)
    qsizetype current = -1; // index in the current list of the point it
                            // replaces (when changed or the same)
    bool cut = false;       // the name was cut to 25 characters
    bool tooLong = false;   // refused only because the name is longer than 25 characters
};

struct Plan {
    QList<PlanEntry> entries;
    int added = 0, changed = 0, same = 0, refused = 0;
    int tooLong = 0; // points refused only for a name longer than 25 characters
    bool changesSomething() const { return added + changed > 0; }
};

// The plan of importing `points` into the list `current`. With `cutNames`,
// names longer than 25 characters are cut instead of refused. A point is the
// same when the list shows it with the same line.
Plan makePlan(const QList<SourcePoint> &points, const QList<ReleasePoint> &current, bool cutNames);

// The list after the plan: changed points replaced where they are, added
// points at the end, in file order (sortPoints puts them in the editor's
// order). Every point the plan does not change is kept as it is, with its
// original bytes.
QList<ReleasePoint> applyPlan(const Plan &plan, const QList<ReleasePoint> &current);

// "ajouté", "modifié", "identique", "refusé".
QString actionText(Action action);
// One line of the printed plan:
// "ligne 4 : ajouté : PARIS 485000 22011 0", "ligne 7 : refusé : ROMA : latitude manquante".
QString entryText(const PlanEntry &entry);
// "2 ajoutés, 1 modifié, 0 identique, 1 refusé".
QString countsText(const Plan &plan);

// The list lines in the editor's order: the whole line in French
// alphabetical order, letter case ignored, lines equal to the collator put
// in order of their characters.
void sortLines(QStringList &lines);
// The points in the same order, by their list lines.
void sortPoints(QList<ReleasePoint> &points);

// The lock file beside the release-point file, taken by whoever rewrites it.
QString distgenLockPath(const QString &distgenPath);

} // namespace exchange
