// The season of the club on the command line (see seasoncommand.h).
#include "seasoncommand.h"
#include "options.h"

#include "clubdb.h"
#include "clubrace.h"
#include "season.h"
#include "seasonsheets.h"
#include "stdtext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// The largest --meilleurs read: more than any season's races.
constexpr int kMaxBest = 9999;

using seasonsheets::Championship;

// What the command line asks for, every value read.
struct SeasonChoice : seasonsheets::SeasonChoice {
    // The trimmed ring of --pigeon, never empty once read; it is never set together with member,
    // since checkTogether refuses the two options at once.
    std::optional<QString> ring; // --pigeon
    // The number of --amateur, at least race::kMinMemberNumber and at most six digits; together
    // with ring, it extends the base choice's year, championship, category and best.
    std::optional<int> member;   // --amateur
};

// The command line's refusal, with the way to the help.
int badUseWithHint(Streams streams, const QString &message)
{
    // Appends the pointer to the help on its own line after the message, then hands both to
    // badUse, whose status is returned unchanged.
    return badUse(streams, message + u'\n' + QStringLiteral("Tapez « pelvaro --help » pour l’aide."));
}

// A whole number of at most `digits` digits, without a sign or a leading zero.
std::optional<int> wholeNumber(const QString &text, int digits)
{
    // Refuses empty text, text longer than digits, and any leading zero beyond a lone one: with
    // digits 4, "0" gives 0, while "0042" and "12345" give nothing.
    if (text.isEmpty() || text.size() > digits || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    // Only ASCII digits pass, so a sign, blank or decimal point refuses the text; toInt is then
    // bounded by the digit count, six digits at most here, well inside int.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toInt();
}

// The options given together, each once: kOk, or kBadUse after a French
// message.
int checkTogether(const QCommandLineParser &parser, Streams streams)
{
    // Each of the six options may appear once. This runs before any value is read, so a repeated
    // option is reported even when its values are valid.
    for (const QString &name : {option::saison, option::championnat, option::categorie, option::meilleurs,
                                option::pigeon, option::amateur}) {
        if (parser.values(name).size() > 1)
            return badUseWithHint(streams, QStringLiteral("--%1 ne peut être donné qu’une fois.").arg(name));
    }
    // A record is for one ring or one member, never both.
    if (parser.isSet(option::pigeon) && parser.isSet(option::amateur))
        return badUseWithHint(streams,
                              QStringLiteral("--pigeon et --amateur ne peuvent pas être demandés ensemble."));
    // The three championship options are refused beside a record subject and need --saison.
    // Example: --categorie fond --amateur 12 gives a refusal naming --amateur, then --categorie.
    for (const QString &name : {option::championnat, option::categorie, option::meilleurs}) {
        if (!parser.isSet(name))
            continue;
        if (parser.isSet(option::pigeon) || parser.isSet(option::amateur))
            return badUseWithHint(
                streams,
                QStringLiteral("--%1 ne prend que --saison : --%2 ne s’emploie pas avec lui.")
                    .arg(parser.isSet(option::pigeon) ? option::pigeon : option::amateur, name));
        if (!parser.isSet(option::saison))
            return badUseWithHint(streams,
                                  QStringLiteral("L’option --%1 ne s’emploie qu’avec --saison.").arg(name));
    }
    return kOk;
}

// --saison and what shapes the championship (--championnat, --categorie,
// --meilleurs) into *choice: kOk, or kBadUse after a French message.
int readSeasonOptions(const QCommandLineParser &parser, Streams streams, SeasonChoice *choice)
{
    // Only four-character text is tried, so the year runs from 1000 to 9999: "27" and "0999" are
    // refused, and the message quotes the untrimmed value.
    if (parser.isSet(option::saison)) {
        const QString text = parser.value(option::saison).trimmed();
        const std::optional<int> year = text.size() == 4 ? wholeNumber(text, 4) : std::nullopt;
        if (!year)
            return badUseWithHint(
                streams,
                QStringLiteral("--saison demande une année en quatre chiffres, par exemple 2027 "
                               "(ici « %1 »).")
                    .arg(parser.value(option::saison)));
        choice->year = year;
    }
    if (parser.isSet(option::championnat)) {
        // Trimmed and lower-cased first, so " POINTS " selects Points; an absent option leaves the
        // base choice's championship as it was.
        const QString text = parser.value(option::championnat).trimmed().toLower();
        if (text == u"designes")
            choice->championship = Championship::Designated;
        else if (text == u"points")
            choice->championship = Championship::Points;
        else if (text == u"as")
            choice->championship = Championship::Aces;
        else
            return badUseWithHint(
                streams,
                QStringLiteral("Championnat inconnu : « %1 ». Écrivez designes, points ou as.")
                    .arg(parser.value(option::championnat)));
    }
    if (parser.isSet(option::categorie)) {
        const QString text = parser.value(option::categorie).trimmed();
        // "toutes", in any case, leaves category unset, the same as giving no --categorie. Any
        // other token must be known to season::categoryOfToken, and the refusal lists the accepted
        // tokens.
        if (text.compare(u"toutes", Qt::CaseInsensitive) != 0) {
            choice->category = season::categoryOfToken(text.toStdString());
            if (!choice->category)
                return badUseWithHint(
                    streams,
                    QStringLiteral("Catégorie inconnue : « %1 ». Écrivez %2, ou toutes.")
                        .arg(parser.value(option::categorie), fromStd(season::categoryTokenList())));
        }
    }
    if (parser.isSet(option::meilleurs)) {
        // Four digits at most and no leading zero, so "0" passes wholeNumber but fails the lower
        // bound of 1, while "12" sets best to 12.
        const std::optional<int> best = wholeNumber(parser.value(option::meilleurs).trimmed(), 4);
        if (!best || *best < 1 || *best > kMaxBest)
            return badUseWithHint(
                streams,
                QStringLiteral("--meilleurs demande un nombre entier de 1 à %1 (ici « %2 »).")
                    .arg(kMaxBest)
                    .arg(parser.value(option::meilleurs)));
        choice->best = best;
    }
    return kOk;
}

// The pigeon or the member whose record is asked for (--pigeon, --amateur)
// into *choice: kOk, or kBadUse after a French message.
int readRecordSubject(const QCommandLineParser &parser, Streams streams, SeasonChoice *choice)
{
    // A ring is any non-blank text, kept trimmed. Its form is not checked here; an unknown ring
    // only shows up when its record turns out empty in runRecord.
    if (parser.isSet(option::pigeon)) {
        const QString ring = parser.value(option::pigeon).trimmed();
        if (ring.isEmpty())
            return badUseWithHint(streams, QStringLiteral("--pigeon demande une bague."));
        choice->ring = ring;
    }
    if (parser.isSet(option::amateur)) {
        // Up to six digits, no leading zero, and at least race::kMinMemberNumber. Whether the
        // member exists is left to runRecord, which needs the database.
        const std::optional<int> number = wholeNumber(parser.value(option::amateur).trimmed(), 6);
        if (!number || *number < race::kMinMemberNumber)
            return badUseWithHint(
                streams,
                QStringLiteral("--amateur demande un numéro d’amateur, un nombre entier de 1 à "
                               "999999 (ici « %1 »).")
                    .arg(parser.value(option::amateur)));
        choice->member = number;
    }
    return kOk;
}

// Reads every option into *choice: kOk, or kBadUse after a French message.
int readChoice(const QCommandLineParser &parser, Streams streams, SeasonChoice *choice)
{
    // The combination checks come before the values, so a misuse is reported ahead of a bad value;
    // each step stops at its first refusal.
    if (const int status = checkTogether(parser, streams); status != kOk)
        return status;
    if (const int status = readSeasonOptions(parser, streams, choice); status != kOk)
        return status;
    if (const int status = readRecordSubject(parser, streams, choice); status != kOk)
        return status;
    // Something must be asked: a ring, a member or a year. This is reached with none of them only
    // when no season option was read at all.
    if (!choice->ring && !choice->member && !choice->year)
        return badUseWithHint(streams, QStringLiteral("--saison demande une année : --saison AAAA."));
    return kOk;
}

// Prints the record of one ring or one member. A member's number is first checked against the
// club's members; then the season is ranked and turned into record lines. choice must carry ring
// or member, as runSeasonCommand ensures.
int runRecord(club::Database &db, const SeasonChoice &choice, Streams streams)
{
    if (choice.member) {
        // A failed member query ends the run through failed with the database's error, before any
        // ranking.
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
    QString error;
    // Passes true here, where the championship path passes false; on failure, error holds the
    // message that is reported.
    const std::optional<std::vector<season::RankedRace>> ranked = seasonsheets::rankedSeason(db, choice, true,
                                                                                             &error);
    if (!ranked)
        return failed(streams, error);
    const std::vector<season::RankedRace> &races = *ranked;
    // The ring wins when set; otherwise member is set, since runRecord is only reached with one of
    // the two.
    const std::vector<season::RecordLine> lines = choice.ring
        ? season::pigeonRecord(races, choice.ring->toStdString())
        : season::memberRecord(races, *choice.member);
    // An empty record is a failure for a ring, which was never entered in any race of the base.
    if (lines.empty() && choice.ring)
        return failed(streams,
                      QStringLiteral("La bague « %1 » n’a été engagée dans aucun concours de la base du "
                                     "club%2.")
                          .arg(*choice.ring, seasonsheets::seasonWords(choice)));
    // For a known member with no pigeon, an empty record is only a notice: the sheet is still
    // printed, header alone, and the status is kOk.
    if (lines.empty())
        streams.err << QStringLiteral("L’amateur %1 n’a engagé aucun pigeon%2.")
                           .arg(*choice.member)
                           .arg(seasonsheets::seasonWords(choice))
                    << u'\n';
    // Written as one UTF-8 CSV document on standard output, even when lines is empty.
    streams.out << QString::fromUtf8(sheets::csvDocument(seasonsheets::recordSheet(races, lines), false));
    return kOk;
}

} // namespace

// Registers the six options of this command, each taking a value, with their French help texts and
// value names.
void addSeasonOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        option::saison,
        QStringLiteral(
            "Imprime un championnat de la saison AAAA du club (club.sqlite), en CSV ; avec --pigeon ou "
            "--amateur, limite la fiche à cette saison."),
        QStringLiteral("AAAA")));
    parser.addOption(QCommandLineOption(
        option::championnat,
        QStringLiteral("Avec --saison : designes (les deux premiers désignés, par défaut), points ou as (les "
                       "as-pigeons)."),
        QStringLiteral("designes|points|as")));
    parser.addOption(QCommandLineOption(
        option::categorie,
        QStringLiteral(
            "Avec --saison : les concours d’une catégorie (vitesse, petit-demi-fond, demi-fond, fond, "
            "grand-fond) ou toutes (par défaut)."),
        QStringLiteral("C")));
    parser.addOption(QCommandLineOption(
        option::meilleurs,
        QStringLiteral(
            "Avec --saison : ne compte que les K meilleurs concours de chacun (as-pigeons : les K plus "
            "petits coefficients, 3 par défaut)."),
        QStringLiteral("K")));
    parser.addOption(QCommandLineOption(
        option::pigeon, QStringLiteral("Imprime la fiche d’un pigeon : chaque concours de la bague, en CSV."),
        QStringLiteral("BAGUE")));
    parser.addOption(QCommandLineOption(
        option::amateur,
        QStringLiteral(
            "Imprime la fiche d’un amateur : chacun de ses pigeons, concours par concours, en CSV."),
        QStringLiteral("NUMERO")));
}

// Any one of the six options routes the command line here, even a championship option alone, so
// that checkTogether can refuse it with its own message.
bool isSeasonCommand(const QCommandLineParser &parser)
{
    for (const QString &name : {option::saison, option::championnat, option::categorie, option::meilleurs,
                                option::pigeon, option::amateur}) {
        if (parser.isSet(name))
            return true;
    }
    return false;
}

// Runs the whole reading on a throwaway choice: only the status matters, and no database is
// opened.
int checkSeasonCommand(const QCommandLineParser &parser, Streams streams)
{
    SeasonChoice choice;
    return readChoice(parser, streams, &choice);
}

// Reads the choice again and opens the club database read-only at the path club::databasePathFor
// derives from env.distgenPath. It then either prints a record or ranks the season and prints the
// championship standings.
int runSeasonCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    SeasonChoice choice;
    if (const int status = readChoice(parser, streams, &choice); status != kOk)
        return status;
    club::Database db;
    if (!db.open(club::databasePathFor(env.distgenPath), club::Database::Mode::Read))
        return failed(streams, db.error());
    // A ring or a member makes this a record. The championship options cannot be present then,
    // since checkTogether refused them.
    if (choice.ring || choice.member)
        return runRecord(db, choice, streams);

    QString error;
    const std::optional<std::vector<season::RankedRace>> races = seasonsheets::rankedSeason(db, choice, false,
                                                                                            &error);
    if (!races)
        return failed(streams, error);
    // No race is not an error: a notice goes to standard error, and the championship sheet is
    // still printed, header only, with kOk.
    if (races->empty())
        streams.err
            << QStringLiteral("Aucun concours%1 dans la base du club.").arg(seasonsheets::seasonWords(choice))
            << u'\n';
    // The sheet receives the standings and the number of ranked races.
    const sheets::Sheet sheet = seasonsheets::championshipSheet(seasonsheets::standings(*races, choice),
                                                                choice, int(races->size()));
    streams.out << QString::fromUtf8(sheets::csvDocument(sheet, false));
    return kOk;
}

} // namespace cli
