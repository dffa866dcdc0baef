// The season of the club on the command line (see seasoncommand.h).
#include "seasoncommand.h"

#include "clubdb.h"
#include "clubrace.h"
#include "csv.h"
#include "season.h"
#include "stdtext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <future>
#include <optional>

namespace cli {

namespace {

const QString kSaison = QStringLiteral("saison");
const QString kChampionnat = QStringLiteral("championnat");
const QString kCategorie = QStringLiteral("categorie");
const QString kMeilleurs = QStringLiteral("meilleurs");
const QString kPigeon = QStringLiteral("pigeon");
const QString kAmateur = QStringLiteral("amateur");

// The largest --meilleurs read: more than any season's races.
constexpr int kMaxBest = 9999;

enum class Championship { Designated, Points, Aces };

// What the command line asks for, every value read.
struct SeasonChoice {
    std::optional<int> year;
    Championship championship = Championship::Designated;
    std::optional<season::Category> category; // none: toutes
    std::optional<int> best;
    std::optional<QString> ring; // --pigeon
    std::optional<int> member;   // --amateur
};

int badUse(Streams streams, const QString &message)
{
    streams.err << message << u'\n' << QStringLiteral("Tapez « pelvaro --help » pour l’aide.") << u'\n';
    return kBadUse;
}

int failed(Streams streams, const QString &message)
{
    streams.err << message << u'\n';
    return kFailed;
}

// A whole number of at most `digits` digits, without a sign or a leading zero.
std::optional<int> wholeNumber(const QString &text, int digits)
{
    if (text.isEmpty() || text.size() > digits || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toInt();
}

// Reads every option; false, with the message written, on a bad use.
int readChoice(const QCommandLineParser &parser, Streams streams, SeasonChoice *choice)
{
    for (const QString &name : {kSaison, kChampionnat, kCategorie, kMeilleurs, kPigeon, kAmateur}) {
        if (parser.values(name).size() > 1)
            return badUse(streams, QStringLiteral("--%1 ne peut être donné qu’une fois.").arg(name));
    }
    const bool record = parser.isSet(kPigeon) || parser.isSet(kAmateur);
    if (parser.isSet(kPigeon) && parser.isSet(kAmateur))
        return badUse(streams,
                      QStringLiteral("--pigeon et --amateur ne peuvent pas être demandés ensemble."));
    for (const QString &name : {kChampionnat, kCategorie, kMeilleurs}) {
        if (!parser.isSet(name))
            continue;
        if (record)
            return badUse(streams,
                          QStringLiteral("--%1 ne prend que --saison : --%2 ne s’emploie pas avec lui.")
                              .arg(parser.isSet(kPigeon) ? kPigeon : kAmateur, name));
        if (!parser.isSet(kSaison))
            return badUse(streams, QStringLiteral("L’option --%1 ne s’emploie qu’avec --saison.").arg(name));
    }
    if (parser.isSet(kSaison)) {
        const QString text = parser.value(kSaison).trimmed();
        const std::optional<int> year = text.size() == 4 ? wholeNumber(text, 4) : std::nullopt;
        if (!year)
            return badUse(streams,
                          QStringLiteral("--saison demande une année en quatre chiffres, par exemple 2027 "
                                         "(ici « %1 »).")
                              .arg(parser.value(kSaison)));
        choice->year = year;
    }
    if (parser.isSet(kChampionnat)) {
        const QString text = parser.value(kChampionnat).trimmed().toLower();
        if (text == u"designes")
            choice->championship = Championship::Designated;
        else if (text == u"points")
            choice->championship = Championship::Points;
        else if (text == u"as")
            choice->championship = Championship::Aces;
        else
            return badUse(streams,
                          QStringLiteral("Championnat inconnu : « %1 ». Écrivez designes, points ou as.")
                              .arg(parser.value(kChampionnat)));
    }
    if (parser.isSet(kCategorie)) {
        const QString text = parser.value(kCategorie).trimmed();
        if (text.compare(u"toutes", Qt::CaseInsensitive) != 0) {
            choice->category = season::categoryOfToken(text.toStdString());
            if (!choice->category)
                return badUse(streams,
                              QStringLiteral("Catégorie inconnue : « %1 ». Écrivez %2, ou toutes.")
                                  .arg(parser.value(kCategorie), fromStd(season::categoryTokenList())));
        }
    }
    if (parser.isSet(kMeilleurs)) {
        const std::optional<int> best = wholeNumber(parser.value(kMeilleurs).trimmed(), 4);
        if (!best || *best < 1 || *best > kMaxBest)
            return badUse(streams,
                          QStringLiteral("--meilleurs demande un nombre entier de 1 à %1 (ici « %2 »).")
                              .arg(kMaxBest)
                              .arg(parser.value(kMeilleurs)));
        choice->best = best;
    }
    if (parser.isSet(kPigeon)) {
        const QString ring = parser.value(kPigeon).trimmed();
        if (ring.isEmpty())
            return badUse(streams, QStringLiteral("--pigeon demande une bague."));
        choice->ring = ring;
    }
    if (parser.isSet(kAmateur)) {
        const std::optional<int> number = wholeNumber(parser.value(kAmateur).trimmed(), 6);
        if (!number || *number < race::kMinMemberNumber)
            return badUse(streams,
                          QStringLiteral("--amateur demande un numéro d’amateur, un nombre entier de 1 à "
                                         "999999 (ici « %1 »).")
                              .arg(parser.value(kAmateur)));
        choice->member = number;
    }
    if (!record && !choice->year)
        return badUse(streams, QStringLiteral("--saison demande une année : --saison AAAA."));
    return kOk;
}

// "253,50"
QString pointsText(std::int64_t hundredths)
{
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString categoryText(const std::optional<season::Category> &category)
{
    return category ? fromStd(std::string(season::categoryName(*category))) : QString();
}

// "en 2027", "en 2027 (fond)", "" for every year.
QString seasonWords(const SeasonChoice &choice)
{
    if (!choice.year)
        return {};
    QString words = QStringLiteral(" en %1").arg(*choice.year);
    if (choice.category)
        words += QStringLiteral(" (%1)").arg(categoryText(choice.category));
    return words;
}

// A race read from the club, being ranked.
struct PendingRace {
    QString name;
    std::optional<season::Category> category;
    club::RaceEntriesOf entries;
    std::future<race::RaceResult> result;
};

// Takes a ranked race into the season. False, with the message written, when
// it cannot be ranked.
bool takeRanked(PendingRace &pending, bool withBasketed, std::vector<season::RankedRace> *out,
                Streams streams)
{
    race::RaceResult result = pending.result.get();
    if (!result.ok) {
        // The lines of a race read from the club are not the user's: left out.
        race::Refusal first = result.refusals.front();
        first.line = 0;
        failed(streams,
               QStringLiteral("Le concours « %1 » ne peut pas être classé (%2) : corrigez-le dans la "
                              "fenêtre du club, puis recommencez.")
                   .arg(pending.name, fromStd(race::refusalText(first))));
        return false;
    }
    race::RaceEntries &entries = pending.entries.entries;
    season::RankedRace ranked;
    ranked.name = std::move(entries.race.name);
    ranked.release = entries.race.release;
    ranked.category = pending.category;
    ranked.decimals = result.decimals;
    ranked.ranking = std::move(result.all);
    if (withBasketed)
        ranked.basketed = std::move(entries.basketed);
    out->push_back(std::move(ranked));
    return true;
}

// The races of the season asked for, each ranked. While a race is ranked on
// a thread of its own, the next one is read. False, with the message
// written, when the club file or a race is refused.
bool rankedSeason(club::Database &db, const SeasonChoice &choice, bool withBasketed,
                  std::vector<season::RankedRace> *out, Streams streams)
{
    const std::optional<QList<club::RaceSummary>> races = db.races();
    if (!races) {
        failed(streams, db.error());
        return false;
    }
    std::optional<PendingRace> pending;
    for (const club::RaceSummary &summary : *races) {
        const velocity::Instant release = summary.header.release / race::kTenthsPerSecond;
        if (choice.year && !season::inSeason(release, summary.header.category, *choice.year, choice.category))
            continue;
        const std::optional<club::Race> r = db.race(summary.header.name);
        if (!r) {
            if (pending)
                pending->result.wait();
            failed(streams,
                   db.error().isEmpty()
                       ? QStringLiteral("Le concours « %1 » a disparu de la base du club pendant la lecture.")
                             .arg(summary.header.name)
                       : db.error());
            return false;
        }
        club::RaceEntriesOf entries = club::entriesOf(*r);
        if (pending && !takeRanked(*pending, withBasketed, out, streams))
            return false;
        pending.emplace(PendingRace{summary.header.name, summary.header.category, std::move(entries), {}});
        const race::RaceEntries &ready = pending->entries.entries;
        pending->result = std::async(std::launch::async, [&ready] { return race::computeResult(ready); });
    }
    return !pending || takeRanked(*pending, withBasketed, out, streams);
}

QByteArray championshipCsv(const std::vector<season::RankedRace> &races, const SeasonChoice &choice)
{
    QStringList header{QStringLiteral("Place"), QStringLiteral("Numéro"), QStringLiteral("Amateur")};
    QList<QStringList> rows;
    const auto start = [](const season::Standing &s) {
        return QStringList{QString::number(s.place), QString::number(s.member), fromStd(s.memberName)};
    };
    switch (choice.championship) {
    case Championship::Designated:
        header << QStringLiteral("Prix") << QStringLiteral("Coefficients");
        for (const season::Standing &s : season::designatedChampionship(races, choice.best))
            rows << start(s)
                    + QStringList{QString::number(s.prizes), fromStd(race::coefficientText(s.coefficients))};
        break;
    case Championship::Points:
        header << QStringLiteral("Prix") << QStringLiteral("Points");
        for (const season::Standing &s : season::pointsChampionship(races, choice.best))
            rows << start(s) + QStringList{QString::number(s.prizes), pointsText(s.points)};
        break;
    case Championship::Aces:
        header << QStringLiteral("Bague") << QStringLiteral("Prix") << QStringLiteral("Coefficients");
        for (const season::Standing &s : season::acePigeons(races, choice.best))
            rows << start(s)
                    + QStringList{fromStd(s.ring), QString::number(s.prizes),
                                  fromStd(race::coefficientText(s.coefficients))};
        break;
    }
    return csv::document(header, rows, false);
}

QByteArray recordCsv(const std::vector<season::RankedRace> &races,
                     const std::vector<season::RecordLine> &lines)
{
    const QStringList header{QStringLiteral("Concours"),    QStringLiteral("Date"),
                             QStringLiteral("Catégorie"),   QStringLiteral("Numéro"),
                             QStringLiteral("Désignation"), QStringLiteral("Place"),
                             QStringLiteral("Engagés"),     QStringLiteral("Coefficient"),
                             QStringLiteral("Prix"),        QStringLiteral("Vitesse (m/min)")};
    QList<QStringList> rows;
    for (const season::RecordLine &l : lines) {
        const season::RankedRace &r = races[l.race];
        const race::RankedLine *ranked = l.ranked;
        rows << QStringList{fromStd(r.name),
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
    return csv::document(header, rows, false);
}

int runRecord(club::Database &db, const SeasonChoice &choice, Streams streams)
{
    if (choice.member) {
        const std::optional<QList<club::Member>> members = db.members();
        if (!members)
            return failed(streams, db.error());
        const bool known = std::any_of(members->cbegin(), members->cend(), [&choice](const club::Member &m) {
            return m.number == *choice.member;
        });
        if (!known)
            return failed(streams,
                          QStringLiteral("L’amateur %1 n’est pas dans la base du club.").arg(*choice.member));
    }
    std::vector<season::RankedRace> races;
    if (!rankedSeason(db, choice, true, &races, streams))
        return kFailed;
    const std::vector<season::RecordLine> lines = choice.ring
        ? season::pigeonRecord(races, choice.ring->toStdString())
        : season::memberRecord(races, *choice.member);
    if (lines.empty() && choice.ring)
        return failed(streams,
                      QStringLiteral("La bague « %1 » n’a été engagée dans aucun concours de la base du "
                                     "club%2.")
                          .arg(*choice.ring, seasonWords(choice)));
    if (lines.empty())
        streams.err << QStringLiteral("L’amateur %1 n’a engagé aucun pigeon%2.")
                           .arg(*choice.member)
                           .arg(seasonWords(choice))
                    << u'\n';
    streams.out << QString::fromUtf8(recordCsv(races, lines));
    return kOk;
}

} // namespace

void addSeasonOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        kSaison,
        QStringLiteral(
            "Imprime un championnat de la saison AAAA du club (club.sqlite), en CSV ; avec --pigeon ou "
            "--amateur, limite la fiche à cette saison."),
        QStringLiteral("AAAA")));
    parser.addOption(QCommandLineOption(
        kChampionnat,
        QStringLiteral("Avec --saison : designes (les deux premiers désignés, par défaut), points ou as (les "
                       "as-pigeons)."),
        QStringLiteral("designes|points|as")));
    parser.addOption(QCommandLineOption(
        kCategorie,
        QStringLiteral(
            "Avec --saison : les concours d’une catégorie (vitesse, petit-demi-fond, demi-fond, fond, "
            "grand-fond) ou toutes (par défaut)."),
        QStringLiteral("C")));
    parser.addOption(QCommandLineOption(
        kMeilleurs,
        QStringLiteral(
            "Avec --saison : ne compte que les K meilleurs concours de chacun (as-pigeons : les K plus "
            "petits coefficients, 3 par défaut)."),
        QStringLiteral("K")));
    parser.addOption(QCommandLineOption(
        kPigeon, QStringLiteral("Imprime la fiche d’un pigeon : chaque concours de la bague, en CSV."),
        QStringLiteral("BAGUE")));
    parser.addOption(QCommandLineOption(
        kAmateur,
        QStringLiteral(
            "Imprime la fiche d’un amateur : chacun de ses pigeons, concours par concours, en CSV."),
        QStringLiteral("NUMERO")));
}

bool isSeasonCommand(const QCommandLineParser &parser)
{
    for (const QString &name : {kSaison, kChampionnat, kCategorie, kMeilleurs, kPigeon, kAmateur}) {
        if (parser.isSet(name))
            return true;
    }
    return false;
}

int checkSeasonCommand(const QCommandLineParser &parser, Streams streams)
{
    SeasonChoice choice;
    return readChoice(parser, streams, &choice);
}

int runSeasonCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    SeasonChoice choice;
    if (const int status = readChoice(parser, streams, &choice); status != kOk)
        return status;
    club::Database db;
    if (!db.open(club::databasePathFor(env.distgenPath), club::Database::Mode::Read))
        return failed(streams, db.error());
    if (choice.ring || choice.member)
        return runRecord(db, choice, streams);

    std::vector<season::RankedRace> races;
    if (!rankedSeason(db, choice, false, &races, streams))
        return kFailed;
    if (races.empty())
        streams.err << QStringLiteral("Aucun concours%1 dans la base du club.").arg(seasonWords(choice))
                    << u'\n';
    streams.out << QString::fromUtf8(championshipCsv(races, choice));
    return kOk;
}

} // namespace cli
