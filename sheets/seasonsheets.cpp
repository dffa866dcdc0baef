/*
 * Reads the club's races for a season, ranks them, and turns the rankings into championship,
 * standing and record sheets. rankedSeason overlaps the work: while std::async computes one race's
 * result, the next race is read from the database, and takeRanked collects each finished result
 * before the next ranking is started. standings picks the season calculation for the championship,
 * and the sheet builders format its output, with championshipTitle and championshipNotes giving
 * the title and the lines above the table. Points are carried as hundredths and printed with a
 * decimal comma.
 */
#include "seasonsheets.h"

#include "clubrace.h"
#include "stdtext.h"

#include <future>

namespace seasonsheets {

namespace {

// "253,50"
QString pointsText(std::int64_t hundredths)
{
    // Hundredths are split into a whole part and a two-digit fraction: 25350 gives "253,50", and 7
    // gives "0,07".
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// A race read from the club, being ranked.
struct PendingRace {
    QString name;
    std::optional<season::Category> category;
    race::RaceEntries entries;
    // The computation reads entries by reference, so the PendingRace must stay in place until
    // result.get() returns.
    std::future<race::RaceResult> result;
};

// Takes a ranked race into the season. False, with the reason, when it cannot
// be ranked.
bool takeRanked(PendingRace &pending, bool withBasketed, std::vector<season::RankedRace> *out, QString *error)
{
    // get() waits for the ranking thread and can be called only once per future, so each pending
    // race is taken only once.
    race::RaceResult result = pending.result.get();
    if (!result.ok) {
        // The lines of a race read from the club are not the user's: left out.
        race::Refusal first = result.refusals.front();
        first.line = 0;
        *error = QStringLiteral("Le concours « %1 » ne peut pas être classé (%2) : corrigez-le dans la "
                                "fenêtre du club, puis recommencez.")
                     .arg(pending.name, fromStd(race::refusalText(first)));
        return false;
    }
    race::RaceEntries &entries = pending.entries;
    season::RankedRace ranked;
    // Moving the name and the basketed list out of entries is possible only after get(), since the
    // ranking thread reads these entries until it finishes.
    ranked.name = std::move(entries.race.name);
    ranked.release = entries.race.release;
    ranked.category = pending.category;
    ranked.decimals = result.decimals;
    ranked.ranking = std::move(result.all);
    // The basketed pigeons are kept only on request, for the record sheets that list pigeons
    // basketed but not ranked.
    if (withBasketed)
        ranked.basketed = std::move(entries.basketed);
    out->push_back(std::move(ranked));
    return true;
}

} // namespace

std::optional<std::vector<season::RankedRace>> rankedSeason(club::Database &db, const SeasonChoice &choice,
                                                            bool withBasketed, QString *error)
{
    // A refused race list ends the season with the database's error.
    const std::optional<QList<club::RaceSummary>> races = db.races();
    if (!races) {
        *error = db.error();
        return std::nullopt;
    }
    std::vector<season::RankedRace> out;
    std::optional<PendingRace> pending;
    for (const club::RaceSummary &summary : *races) {
        const QString name = QString::fromStdString(summary.header.name);
        // Without a year every race is taken; with one, season::inSeason decides from the release,
        // the race's category and the category asked for.
        if (choice.year
            && !season::inSeason(summary.header.release, summary.header.category, *choice.year,
                                 choice.category))
            continue;
        std::optional<club::Race> r = db.race(name);
        if (!r) {
            // The running ranking is waited for before returning, because its thread reads pending
            // entries that are destroyed with this function's locals.
            if (pending)
                pending->result.wait();
            *error = db.error().isEmpty()
                ? QStringLiteral("Le concours « %1 » a disparu de la base du club pendant la lecture.")
                      .arg(name)
                : db.error();
            return std::nullopt;
        }
        race::RaceEntries entries = race::basketingEntries(std::move(r->entries));
        // The previous race is collected only after this one has been read, which is what lets
        // reading and ranking overlap. Its failure ends the whole season.
        if (pending && !takeRanked(*pending, withBasketed, &out, error))
            return std::nullopt;
        // emplace destroys the previous PendingRace, already collected, and builds the new one
        // with an empty future that the next line fills.
        pending.emplace(PendingRace{name, summary.header.category, std::move(entries), {}});
        const race::RaceEntries &ready = pending->entries;
        // The lambda captures the entries inside the optional by reference. They stay put until
        // the next emplace, which comes only after takeRanked.
        pending->result = std::async(std::launch::async, [&ready] { return race::computeResult(ready); });
    }
    // The last race has no successor to overlap with, so it is collected here.
    if (pending && !takeRanked(*pending, withBasketed, &out, error))
        return std::nullopt;
    return out;
}

std::vector<season::Standing> standings(const std::vector<season::RankedRace> &races,
                                        const SeasonChoice &choice)
{
    // The designated championship is also the fallback after the switch, for any value that is not
    // listed.
    switch (choice.championship) {
    case Championship::Points:
        return season::pointsChampionship(races, choice.best);
    case Championship::Aces:
        return season::acePigeons(races, choice.best);
    case Championship::Designated:
        break;
    }
    return season::designatedChampionship(races, choice.best);
}

sheets::Sheet championshipSheet(const std::vector<season::Standing> &standings, const SeasonChoice &choice,
                                int raceCount, const QString &clubName, const QDate &printed)
{
    using sheets::Align;
    const Championship championship = choice.championship;
    sheets::Sheet t;
    t.title = championshipTitle(championship) + QStringLiteral(" — saison %1").arg(choice.year.value_or(0));
    if (!clubName.isEmpty())
        t.title = clubName + QStringLiteral(" — ") + t.title;
    t.notes = championshipNotes(choice, raceCount);
    if (printed.isValid())
        t.notes << QStringLiteral("%1 classé(s) ; imprimé le %2")
                       .arg(standings.size())
                       .arg(printed.toString(QStringLiteral("dd/MM/yyyy")));
    t.columns = {{QStringLiteral("Place"), Align::Right},
                 {QStringLiteral("Numéro"), Align::Right},
                 {QStringLiteral("Amateur"), Align::Left}};
    // Every championship shares Place, Numéro and Amateur; the aces add the ring, since they rank
    // pigeons while the others rank members.
    switch (championship) {
    case Championship::Designated:
        t.columns << sheets::Column{QStringLiteral("Prix"), Align::Right}
                  << sheets::Column{QStringLiteral("Coefficients"), Align::Right};
        break;
    case Championship::Points:
        t.columns << sheets::Column{QStringLiteral("Prix"), Align::Right}
                  << sheets::Column{QStringLiteral("Points"), Align::Right};
        break;
    case Championship::Aces:
        t.columns << sheets::Column{QStringLiteral("Bague"), Align::Left}
                  << sheets::Column{QStringLiteral("Prix"), Align::Right}
                  << sheets::Column{QStringLiteral("Coefficients"), Align::Right};
        break;
    }
    for (const season::Standing &s : standings) {
        QStringList row{QString::number(s.place), QString::number(s.member), fromStd(s.memberName)};
        // Cells follow the column order above: the ring for the aces, then the prizes, then the
        // points or coefficients.
        if (championship == Championship::Aces)
            row << fromStd(s.ring);
        row << QString::number(s.prizes);
        row << (championship == Championship::Points ? pointsText(s.points)
                                                     : fromStd(race::coefficientText(s.coefficients)));
        t.rows << row;
    }
    return t;
}

sheets::Sheet standingRacesSheet(const std::vector<season::RankedRace> &races,
                                 const season::Standing &standing, Championship championship)
{
    using sheets::Align;
    const bool points = championship == Championship::Points;
    sheets::Sheet t;
    t.columns = {{QStringLiteral("Concours"), Align::Left},
                 {QStringLiteral("Date"), Align::Left},
                 {QStringLiteral("Prix"), Align::Right},
                 {points ? QStringLiteral("Points") : QStringLiteral("Coefficients"), Align::Right},
                 {QStringLiteral("Place"), Align::Right},
                 {QStringLiteral("Compté"), Align::Left}};
    for (const season::RaceFigure &f : standing.races) {
        // f.race indexes the season's race vector; at() throws on an index outside it.
        const season::RankedRace &r = races.at(f.race);
        t.rows << QStringList{fromStd(r.name),
                              fromStd(velocity::longDateText(velocity::dateOf(r.release))),
                              QString::number(f.prizes),
                              points ? pointsText(f.points) : fromStd(race::coefficientText(f.coefficients)),
                              QString::number(f.place),
                              f.counted ? QStringLiteral("oui") : QString()};
    }
    return t;
}

sheets::Sheet recordSheet(const std::vector<season::RankedRace> &races,
                          const std::vector<season::RecordLine> &lines)
{
    using sheets::Align;
    sheets::Sheet t;
    t.columns = {
        {QStringLiteral("Concours"), Align::Left},     {QStringLiteral("Date"), Align::Left},
        {QStringLiteral("Catégorie"), Align::Left},    {QStringLiteral("Numéro"), Align::Right},
        {QStringLiteral("Désignation"), Align::Right}, {QStringLiteral("Place"), Align::Right},
        {QStringLiteral("Engagés"), Align::Right},     {QStringLiteral("Coefficient"), Align::Right},
        {QStringLiteral("Prix"), Align::Left},         {QStringLiteral("Vitesse (m/min)"), Align::Right}};
    for (const season::RecordLine &l : lines) {
        const season::RankedRace &r = races[l.race];
        // A null ranked line marks a pigeon that was basketed but not ranked. Its place,
        // coefficient, prize and velocity cells stay empty, while the race's entrants are still
        // shown.
        const race::RankedLine *ranked = l.ranked;
        t.rows << QStringList{fromStd(r.name),
                              fromStd(velocity::longDateText(velocity::dateOf(r.release))),
                              categoryText(r.category),
                              QString::number(l.pigeon.member),
                              QStringLiteral("%1/%2").arg(l.pigeon.designation).arg(l.memberBasketed),
                              ranked ? QString::number(ranked->place) : QString(),
                              QString::number(r.ranking.entrants),
                              ranked ? fromStd(race::coefficientText(ranked->coefficient)) : QString(),
                              ranked && ranked->prized ? QStringLiteral("oui") : QString(),
                              ranked ? fromStd(race::velocityText(ranked->velocity, r.decimals)) : QString()};
    }
    return t;
}

QString categoryText(const std::optional<season::Category> &category)
{
    return category ? fromStd(std::string(season::categoryName(*category))) : QString();
}

QString seasonWords(const SeasonChoice &choice)
{
    // No year gives an empty phrase, and the category is added only when there is a year.
    if (!choice.year)
        return {};
    QString words = QStringLiteral(" en %1").arg(*choice.year);
    if (choice.category)
        words += QStringLiteral(" (%1)").arg(categoryText(choice.category));
    return words;
}

QString championshipTitle(Championship championship)
{
    switch (championship) {
    case Championship::Points:
        return QStringLiteral("Championnat aux points");
    case Championship::Aces:
        return QStringLiteral("As-pigeons");
    case Championship::Designated:
        break;
    }
    return QStringLiteral("Championnat des désignés");
}

QStringList championshipNotes(const SeasonChoice &choice, int raceCount)
{
    QStringList notes;
    notes << QStringLiteral("Saison %1 : %2 concours, catégorie %3")
                 .arg(choice.year.value_or(0))
                 .arg(raceCount)
                 .arg(choice.category ? categoryText(choice.category) : QStringLiteral("toutes"));
    switch (choice.championship) {
    case Championship::Designated:
        notes << QStringLiteral(
            "Règle : les 1er et 2e désignés de chaque amateur ; classement au total des prix, "
            "puis au plus petit total des coefficients");
        break;
    case Championship::Points:
        notes << QStringLiteral(
            "Règle : le pigeon primé le mieux placé de chaque amateur vaut (P − place + 1) × "
            "100 / P points ; classement au total des points, puis au nombre de concours "
            "primés");
        break;
    case Championship::Aces:
        notes << QStringLiteral(
            "Règle : chaque pigeon classé sur la somme de ses K plus petits coefficients, la "
            "plus petite d’abord");
        break;
    }
    // K for the aces is capped by the race count, which counts as at least 1: with 3 races and no
    // K given, K is min(kDefaultAceBest, 3).
    const int aceBest = std::min(choice.best.value_or(season::kDefaultAceBest), std::max(raceCount, 1));
    // For the other championships an unset K means every race counts, and a given K is printed
    // without the cap.
    notes << (choice.championship == Championship::Aces
                  ? QStringLiteral("K = %1 prix comptés par pigeon").arg(aceBest)
                  : choice.best
                  ? QStringLiteral("K = %1 meilleurs concours comptés par amateur").arg(*choice.best)
                  : QStringLiteral("Tous les concours de la saison sont comptés"));
    return notes;
}

} // namespace seasonsheets
