/*
 * Builds the club's printable sheets for a race: its result table with the notes above it, the
 * basketed pigeons left unranked, and the list of races. The result table is driven by
 * kResultColumns, one table that gives each column's heading, alignment and cell formatter, so
 * headings and row cells keep the same order. resultNotes composes the French lines above the
 * table from the entries and the result. resultSheet then picks the full ranking or the ranking of
 * the first designated, and cuts it to the prized lines unless every pigeon is asked for.
 */
#include "racesheets.h"

#include "racetimes.h"
#include "stdtext.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace sheets {

namespace {

// One column of the result sheet: its heading, its alignment and the text of
// a ranked line (`decimals`: the race's velocity decimals).
struct ResultColumn {
    QStringView heading;
    Align align;
    // A plain function pointer, to which the capture-less lambdas of kResultColumns convert.
    QString (*cell)(const race::RankedLine &line, int decimals);
};

// The order here is the sheet's column order. resultSheet takes headings and cells from the same
// entries, so adding a column takes one new entry.
const ResultColumn kResultColumns[] = {
    {u"Place", Align::Right, [](const race::RankedLine &l, int) { return QString::number(l.place); }},
    {u"Numéro", Align::Right, [](const race::RankedLine &l, int) { return QString::number(l.member); }},
    {u"Amateur", Align::Left, [](const race::RankedLine &l, int) { return fromStd(l.memberName); }},
    {u"Bague", Align::Left, [](const race::RankedLine &l, int) { return fromStd(l.ring); }},
    {u"Désignation", Align::Right,
     [](const race::RankedLine &l, int) { return fromStd(race::designationText(l)); }},
    {u"Distance (m)", Align::Right,
     [](const race::RankedLine &l, int) { return QString::number(l.distance); }},
    {u"Constat", Align::Left,
     [](const race::RankedLine &l, int) { return fromStd(race::constatText(l.constat)); }},
    {u"Neutralisé", Align::Right,
     [](const race::RankedLine &l, int) { return fromStd(race::durationText(l.neutralised)); }},
    {u"Temps de vol", Align::Right,
     [](const race::RankedLine &l, int) { return fromStd(race::durationText(l.flight)); }},
    {u"Vitesse (m/min)", Align::Right,
     [](const race::RankedLine &l, int decimals) {
         // Only this column uses the decimals, which are passed in from result.decimals.
         return fromStd(race::velocityText(l.velocity, decimals));
     }},
    {u"Coefficient", Align::Right,
     [](const race::RankedLine &l, int) { return fromStd(race::coefficientText(l.coefficient)); }},
    {u"Prix", Align::Left,
     [](const race::RankedLine &l, int) { return l.prized ? QStringLiteral("oui") : QString(); }},
};

// "48:50:00,00 N, 02:20:11,00 E" (or "O"): the release point as the sheet shows it.
QString pointText(const velocity::PointCoordinates &point)
{
    // West or east is chosen by raceday::pointUsesWestLongitude from the two stored longitudes;
    // only the chosen one is printed, with O or E.
    const bool west = raceday::pointUsesWestLongitude(point.est, point.ouest);
    return fromStd(raceday::coordinateText(point.lat, 'N')) + QStringLiteral(", ")
        + fromStd(raceday::coordinateText(west ? point.ouest : point.est, west ? 'O' : 'E'));
}

QString ruleText(const velocity::NightRule &rule)
{
    switch (rule.kind) {
    case velocity::NightRuleKind::Colombier:
        return QStringLiteral("nuit du colombier de chaque amateur");
    case velocity::NightRuleKind::Paris:
        return QStringLiteral("nuit de Paris");
    case velocity::NightRuleKind::None:
        return QStringLiteral("aucune");
    case velocity::NightRuleKind::FixedHours:
        break;
    }
    // For fixed hours, the rule text gets "de" in front and each hyphen becomes " à ", so a range
    // written with a hyphen reads "de X à Y".
    return QStringLiteral("de %1")
        .arg(fromStd(velocity::nightRuleText(rule)))
        .replace(u'-', QStringLiteral(" à "));
}

QStringList resultNotes(const race::RaceEntries &entries, const race::RaceResult &result, Lines lines)
{
    const race::Race &r = entries.race;
    QSet<int> members;
    // Members are counted as distinct member numbers among the basketed pigeons, so a member with
    // several pigeons counts once.
    for (const race::Basketed &b : entries.basketed)
        members.insert(b.member);
    QStringList notes;
    notes << QStringLiteral("Lâcher : %1 (%2), le %3")
                 .arg(fromStd(r.pointName).trimmed(), pointText(r.point),
                      fromStd(velocity::instantText(r.release)).replace(u' ', QStringLiteral(" à ")));
    notes << QStringLiteral(
                 "Engagés : %1 pigeon(s) de %2 amateur(s) ; prix : %3 (1 prix pour %4 engagés, arrondi %5)")
                 .arg(entries.basketed.size())
                 .arg(members.size())
                 .arg(result.all.prizes)
                 .arg(r.prizeDivisor)
                 .arg(fromStd(race::roundingShownText(r.rounding)));
    if (lines.firstDesignated)
        notes << QStringLiteral("Classement des premiers désignés : %1 engagé(s), %2 prix")
                     .arg(result.firsts.entrants)
                     .arg(result.firsts.prizes);
    // Four decimals are described as rounded; any other value is described as three truncated
    // decimals.
    notes << QStringLiteral("Neutralisation : %1 ; vitesses en m/min %2")
                 .arg(ruleText(r.rule),
                      r.decimals == 4 ? QStringLiteral("à 4 décimales, arrondies au plus près")
                                      : QStringLiteral("à 3 décimales, tronquées"));
    return notes;
}

} // namespace

Sheet resultSheet(const race::RaceEntries &entries, const race::RaceResult &result, Lines lines,
                  const QString &clubName, const QDate &printed)
{
    Sheet sheet;
    sheet.title = QStringLiteral("Résultat du concours « %1 »").arg(fromStd(entries.race.name));
    if (!clubName.isEmpty())
        sheet.title = clubName + QStringLiteral(" — ") + sheet.title;
    for (const ResultColumn &c : kResultColumns)
        sheet.columns << Column{c.heading.toString(), c.align};

    // The count in the notes and the rows both come from this ranking.
    const race::Ranking &shown = lines.firstDesignated ? result.firsts : result.all;
    sheet.notes = resultNotes(entries, result, lines);
    if (printed.isValid())
        sheet.notes << QStringLiteral("%1 pigeon(s) classé(s) ; imprimé le %2")
                           .arg(result.ok ? shown.lines.size() : 0)
                           .arg(printed.toString(QStringLiteral("dd/MM/yyyy")));
    if (!result.ok)
        return sheet;
    // The prized come first.
    const auto end = lines.everyPigeon
        ? shown.lines.cend()
        : std::find_if(shown.lines.cbegin(), shown.lines.cend(),
                       [](const race::RankedLine &line) { return !line.prized; });
    sheet.rows.reserve(end - shown.lines.cbegin());
    for (auto line = shown.lines.cbegin(); line != end; ++line) {
        QStringList row;
        row.reserve(qsizetype(std::size(kResultColumns)));
        for (const ResultColumn &c : kResultColumns)
            row << c.cell(*line, result.decimals);
        sheet.rows << row;
    }
    return sheet;
}

Sheet unrankedSheet(const race::RaceEntries &entries, const race::RaceResult &result)
{
    Sheet sheet;
    sheet.columns = {{QStringLiteral("Numéro"), Align::Right},
                     {QStringLiteral("Amateur"), Align::Left},
                     {QStringLiteral("Bague"), Align::Left},
                     {QStringLiteral("Désignation"), Align::Left}};
    // When the result is not ok, the sheet has only its columns, and its title counts 0 pigeons.
    if (result.ok) {
        // A basketed pigeon counts as ranked when its ring appears anywhere in the full ranking.
        QSet<QString> ranked;
        for (const race::RankedLine &line : result.all.lines)
            ranked.insert(fromStd(line.ring));
        QHash<int, QString> names;
        for (const race::Member &m : entries.members)
            names.insert(m.number, fromStd(m.name));
        QHash<int, int> basketed;
        // Each member's basketed total is counted first, so every row can show
        // "designation/total", for instance 2/3 for a member's second designated of three
        // basketed.
        for (const race::Basketed &b : entries.basketed)
            ++basketed[b.member];
        for (const race::Basketed &b : entries.basketed) {
            const QString ring = fromStd(b.ring);
            if (!ranked.contains(ring))
                sheet.rows << QStringList{
                    QString::number(b.member), names.value(b.member), ring,
                    QStringLiteral("%1/%2").arg(b.designation).arg(basketed.value(b.member))};
        }
    }
    // The title is set last because it counts the rows just built.
    sheet.title = QStringLiteral("Non classés : %1 pigeon(s) engagé(s) sans constat").arg(sheet.rows.size());
    return sheet;
}

Sheet raceListSheet(const QList<club::RaceSummary> &races)
{
    Sheet sheet;
    sheet.title = QStringLiteral("Concours du club");
    sheet.columns = {
        {QStringLiteral("Concours"), Align::Left},  {QStringLiteral("Lieu de lâcher"), Align::Left},
        {QStringLiteral("Lâcher"), Align::Left},    {QStringLiteral("Neutralisation"), Align::Left},
        {QStringLiteral("Amateurs"), Align::Right}, {QStringLiteral("Engagés"), Align::Right},
        {QStringLiteral("Constats"), Align::Right}};
    for (const club::RaceSummary &r : races) {
        // Point names are trimmed; race names are not.
        sheet.rows.append({fromStd(r.header.name), fromStd(r.header.pointName).trimmed(),
                           fromStd(velocity::instantText(r.header.release)),
                           fromStd(velocity::nightRuleText(r.header.rule)), QString::number(r.memberCount),
                           QString::number(r.pigeonCount), QString::number(r.arrivalCount)});
    }
    return sheet;
}

} // namespace sheets
