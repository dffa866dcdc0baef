// The distance sheet and the calendar on the command line (see sheetcommand.h).
#include "sheetcommand.h"
#include "options.h"

#include "releasepoint.h"
#include "sheetfiles.h"

#include <QCommandLineParser>

namespace cli {

namespace {

// Reads --tri; kOk, or kBadUse after a French message.
int readOrder(const QCommandLineParser &parser, Streams streams, SheetOrder *order)
{
    // Shared by the check and the run of --carnet. A stray argument is refused before --tri is
    // looked at, since --carnet takes none.
    if (!parser.positionalArguments().isEmpty())
        return badUse(streams,
                      QStringLiteral("--carnet ne prend pas d’argument : « %1 » est de trop.")
                          .arg(parser.positionalArguments().constFirst()));
    *order = SheetOrder::Name;
    if (parser.isSet(option::tri)) {
        // values, not value, so a repeated --tri is caught instead of one value being kept.
        const QStringList values = parser.values(option::tri);
        if (values.size() > 1)
            return badUse(streams, QStringLiteral("--tri n’est attendu qu’une fois."));
        const QString value = values.constFirst().trimmed();
        // Compared after trimming but case-sensitively: " distance " is accepted, "Nom" is
        // refused, and the refusal quotes the untrimmed text.
        if (value == QLatin1String("nom"))
            *order = SheetOrder::Name;
        else if (value == QLatin1String("distance"))
            *order = SheetOrder::Distance;
        else
            return badUse(
                streams,
                QStringLiteral("--tri attend « nom » ou « distance », pas « %1 ».").arg(values.constFirst()));
    }
    return kOk;
}

// Reads the release points from env.distgenPath, computes each row against env.loft and sorts them
// in the order asked. An unreadable point file prints its error and returns kFailed.
int runDistanceSheet(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    SheetOrder order = SheetOrder::Name;
    if (const int status = readOrder(parser, streams, &order); status != kOk)
        return status;
    const PointFileRead read = readPointFile(env.distgenPath);
    if (!read.ok) {
        streams.err << read.error << Qt::endl;
        return kFailed;
    }
    QList<DistanceSheetRow> rows = distanceSheetRows(read.points, env.loft);
    sortDistanceSheet(rows, order);
    // The sheet's head (the date edited) is not written: only its table.
    const sheets::Sheet sheet = sheets::distanceSheet(rows, env.loft, raceday::CivilDate{}, order);
    streams.out << QString::fromUtf8(sheets::csvDocument(sheet, false));
    // Flushed here so nothing is left buffered when the command returns.
    streams.out.flush();
    return kOk;
}

// Reads the two dates of --calendrier; kOk, or kBadUse after a French message.
int readRange(const QCommandLineParser &parser, Streams streams, raceday::CivilDate *first,
              raceday::CivilDate *last)
{
    // --tri belongs to --carnet only, so its mere presence refuses the calendar.
    if (parser.isSet(option::tri))
        return badUse(streams, QStringLiteral("--tri ne s’emploie qu’avec --carnet."));
    // The first date is the option's value and the second is the one positional argument, so
    // exactly one positional is required.
    const QStringList values = parser.values(option::calendrier);
    if (values.size() > 1)
        return badUse(streams, QStringLiteral("--calendrier n’est attendu qu’une fois."));
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return badUse(streams,
                      QStringLiteral("--calendrier attend deux dates JJ/MM/AAAA : la seconde manque."));
    if (rest.size() > 1)
        return badUse(streams,
                      QStringLiteral("--calendrier attend deux dates JJ/MM/AAAA : « %1 » est de trop.")
                          .arg(rest.at(1)));

    // Both dates are read before the range is judged; the first unreadable one is the one quoted.
    if (!readLongDate(values.constFirst(), first))
        return badUse(streams,
                      QStringLiteral("« %1 » n’est pas une date JJ/MM/AAAA.").arg(values.constFirst()));
    if (!readLongDate(rest.constFirst(), last))
        return badUse(streams,
                      QStringLiteral("« %1 » n’est pas une date JJ/MM/AAAA.").arg(rest.constFirst()));
    // A non-empty text from calendarRangeProblem is the whole refusal message, written as is.
    const QString problem = calendarRangeProblem(*first, *last);
    if (!problem.isEmpty())
        return badUse(streams, problem);
    return kOk;
}

// Builds the calendar rows from first to last at env.loft and writes the calendar sheet for that
// range as CSV.
int runCalendar(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    raceday::CivilDate first, last;
    if (const int status = readRange(parser, streams, &first, &last); status != kOk)
        return status;

    const std::vector<sheetrows::CalendarRow> rows = sheetrows::calendarRows(first, last, env.loft);
    streams.out << QString::fromUtf8(
        sheets::csvDocument(sheets::calendarSheet(rows, env.loft, first, last), false));
    streams.out.flush();
    return kOk;
}

} // namespace

void addSheetOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        option::carnet,
        QStringLiteral("Carnet des distances : chaque lieu de lâcher avec sa distance au colombier "
                       "et son cap de vol, en CSV sur la sortie standard.")));
    parser.addOption(QCommandLineOption(
        option::tri, QStringLiteral("Ordre du carnet des distances : « nom » (par défaut) ou « distance »."),
        QStringLiteral("nom|distance")));
    parser.addOption(QCommandLineOption(
        option::calendrier,
        QStringLiteral("Calendrier des heures de FERMETURE et d’OUVERTURE, du JJ/MM/AAAA donné à l’option "
                       "au JJ/MM/AAAA qui la suit (366 jours au plus), en CSV sur la sortie standard."),
        QStringLiteral("JJ/MM/AAAA")));
}

bool isSheetCommand(const QCommandLineParser &parser)
{
    // --tri alone also routes here, so that checkSheetCommand can refuse it with a message naming
    // --carnet.
    return parser.isSet(option::carnet) || parser.isSet(option::calendrier) || parser.isSet(option::tri);
}

int checkSheetCommand(const QCommandLineParser &parser, Streams streams)
{
    const bool carnet = parser.isSet(option::carnet);
    const bool calendrier = parser.isSet(option::calendrier);
    // The checks run in order: the clash of both sheets, then each sheet's own reading, then a
    // lone --tri. The last refusal covers a call where neither sheet is set.
    if (carnet && calendrier)
        return badUse(streams,
                      QStringLiteral("--carnet et --calendrier ne peuvent pas être demandés ensemble."));
    if (carnet) {
        // Read only for its status; the run reads the order again.
        SheetOrder order;
        return readOrder(parser, streams, &order);
    }
    if (calendrier) {
        raceday::CivilDate first, last;
        return readRange(parser, streams, &first, &last);
    }
    if (parser.isSet(option::tri))
        return badUse(streams, QStringLiteral("--tri ne s’emploie qu’avec --carnet."));
    return badUse(streams, QStringLiteral("Ni --carnet ni --calendrier n’est demandé."));
}

int runSheetCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    // After the check, exactly one of --carnet and --calendrier is set, so falling through means
    // the calendar.
    if (const int status = checkSheetCommand(parser, streams); status != kOk)
        return status;
    if (parser.isSet(option::carnet))
        return runDistanceSheet(parser, env, streams);
    return runCalendar(parser, env, streams);
}

} // namespace cli
