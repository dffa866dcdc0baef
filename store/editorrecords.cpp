/*
 * Builds the French notice the editor shows about release points whose stored values their list
 * lines cannot show as they are. namesNotShownAsTheyAre picks the points, notShownNotice turns
 * their names into text, and frenchCount writes the counts in it.
 */
#include "editorrecords.h"

#include "lieux.h"
#include "releasepoint.h"

namespace {

// How many names the notice lists before it only counts the rest.
constexpr int kNamedAtMost = 10;

} // namespace

QStringList namesNotShownAsTheyAre(const QList<ReleasePoint> &points)
{
    QStringList names;
    for (const ReleasePoint &p : points)
        if (p.hasRecord() && !recordShownExactly(p.original()))
            names.append(p.trimmedName());
    return names;
}

QString frenchCount(qint64 count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    // Spaces go in from the right every three digits; an insertion moves only what follows it, so
    // the earlier positions stay valid: 1234567 becomes 1 234 567, and 999 gets none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return count < 0 ? QLatin1Char('-') + digits : digits;
}

QString notShownNotice(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    QString text = names.size() == 1
        ? QStringLiteral("Un lieu de lâcher du fichier a des coordonnées que la liste ne peut pas "
                         "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                         "colonne, trop grande, ou qui n’est pas un nombre) :")
        : QStringLiteral("%1 lieux de lâcher du fichier ont des coordonnées que la liste ne peut pas "
                         "afficher telles qu’elles sont enregistrées (valeur trop longue pour sa "
                         "colonne, trop grande, ou qui n’est pas un nombre) :")
              .arg(frenchCount(names.size()));
    for (qsizetype i = 0; i < names.size() && i < kNamedAtMost; ++i)
        text += QStringLiteral("\n\u2022 ") + names.at(i);
    // With 13 names, ten are listed and this gives 3, so the notice adds "et 3 autres."; with ten
    // or fewer it adds nothing.
    const qsizetype more = names.size() - kNamedAtMost;
    if (more == 1)
        text += QStringLiteral("\net 1 autre.");
    else if (more > 1)
        text += QStringLiteral("\net %1 autres.").arg(frenchCount(more));
    text += names.size() == 1
        ? QStringLiteral("\nTant que vous ne le modifiez pas, il est réécrit tel quel dans le fichier.")
        : QStringLiteral(
            "\nTant que vous ne les modifiez pas, ils sont réécrits tels quels dans le fichier.");
    return text;
}
