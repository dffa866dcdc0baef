// The result sheet of a club race on the command line (see rankingcommand.h).
// Every figure comes from calc/race.h, the file from store/racefile.h.
#include "rankingcommand.h"
#include "options.h"

#include "racefile.h"
#include "racesheets.h"
#include "stdtext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <set>

namespace cli {

namespace {

// At most this many refusals are printed.
constexpr std::size_t kMaxRefusalsShown = 20;

} // namespace

void addRankingOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        option::classement,
        QStringLiteral("Imprime le classement d’un concours du club, en CSV, d’après son fichier de concours "
                       "(par défaut les pigeons primés)."),
        QStringLiteral("FICHIER.csv")));
    parser.addOption(QCommandLineOption(
        option::tous,
        QStringLiteral("Avec --classement : tous les pigeons classés, pas seulement les primés.")));
    parser.addOption(QCommandLineOption(
        option::premiers, QStringLiteral("Avec --classement : le classement des premiers désignés.")));
}

bool isRankingCommand(const QCommandLineParser &parser)
{
    return parser.isSet(option::classement) || parser.isSet(option::tous) || parser.isSet(option::premiers);
}

int runRankingCommand(const QCommandLineParser &parser, const Environment &, Streams streams)
{
    // Without --classement, the line got here through --tous or --premiers alone. The message
    // names --tous when it is set, and --premiers otherwise.
    if (!parser.isSet(option::classement))
        return badUse(streams,
                      QStringLiteral("--%1 ne s’emploie qu’avec --classement FICHIER.csv.")
                          .arg(parser.isSet(option::tous) ? option::tous : option::premiers));
    const QStringList files = parser.values(option::classement);
    if (files.size() > 1)
        return badUse(streams, QStringLiteral("--classement ne peut être donné qu’une fois."));
    // optionNames holds one name per occurrence, so a repeated flag counts more than once and is
    // refused.
    for (const QString &option : {option::tous, option::premiers}) {
        if (parser.optionNames().count(option) > 1)
            return badUse(streams, QStringLiteral("--%1 ne peut être donné qu’une fois.").arg(option));
    }
    if (!parser.positionalArguments().isEmpty())
        return badUse(streams,
                      QStringLiteral("Argument en trop : « %1 ».").arg(parser.positionalArguments().first()));
    if (files.first().trimmed().isEmpty())
        return badUse(streams, QStringLiteral("--classement demande un nom de fichier de concours."));

    // The result is computed only when the file reads correctly. The refusals then come from the
    // result, or from the reading when it failed.
    const racefile::RaceFileReading reading = racefile::readRaceFilePath(files.first());
    race::RaceResult result;
    if (reading.ok)
        result = race::computeResult(reading.entries);
    const std::vector<race::Refusal> &refusals = reading.ok ? result.refusals : reading.refusals;
    if (!reading.ok || !result.ok) {
        // The "Concours refusé" heading is printed unless the reading marked a readFailure. The
        // refusals are printed in every case.
        if (!reading.readFailure)
            streams.err << QStringLiteral("Concours refusé : %1").arg(files.first()) << '\n';
        // At most kMaxRefusalsShown lines are printed. For example, 23 refusals print 20 lines,
        // then "… et 3 autres refus."
        for (std::size_t i = 0; i < refusals.size() && i < kMaxRefusalsShown; ++i)
            streams.err << fromStd(race::refusalText(refusals[i])) << '\n';
        if (refusals.size() > kMaxRefusalsShown)
            streams.err << QStringLiteral("… et %1 autres refus.").arg(refusals.size() - kMaxRefusalsShown)
                        << '\n';
        streams.err.flush();
        return kFailed;
    }

    // The times are the program's summer time: a remark for each date of the
    // race outside it (the release, then each day of arrival).
    std::set<std::int64_t> seen;
    // seen holds the day numbers already checked, so each date gets at most one remark. The
    // release date is checked first, then the date of each constat, which is in tenths and is
    // divided by kTenthsPerSecond.
    const auto remark = [&](velocity::Instant t) {
        const raceday::CivilDate date = velocity::dateOf(t);
        if (!seen.insert(raceday::dayNumber(date)).second)
            return;
        const std::string text = velocity::summerTimeRemark(date);
        if (!text.empty())
            streams.err << fromStd(text) << '\n';
    };
    remark(reading.entries.race.release);
    for (const race::RankedLine &line : result.all.lines)
        remark(line.constat / race::kTenthsPerSecond);
    // A published distance far from the computed one is ranked all the same,
    // with a warning.
    for (const std::string &warning : race::distanceWarnings(reading.entries))
        streams.err << fromStd(warning) << '\n';
    streams.err.flush();

    // The same sheet as the club window's.
    const sheets::Lines lines{parser.isSet(option::tous), parser.isSet(option::premiers)};
    streams.out << QString::fromUtf8(
        sheets::csvDocument(sheets::resultSheet(reading.entries, result, lines), false));
    streams.out.flush();
    return kOk;
}

} // namespace cli
