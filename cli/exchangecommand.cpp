/*
 * Checks the exchange options, then either exports the release-point file's points to another
 * format or imports points from a file as a plan. runExchangeCommand checks every option again,
 * then hands the path to exportTo or importFrom. Without --appliquer, an import reads the
 * release-point file without a lock and only prints the plan. With it, the file is checked once,
 * then locked with EditLock, read again, planned, applied, sorted and written back with the stamp
 * from the locked read. Each path returns kOk, kFailed or kBadUse and writes any message to
 * standard error.
 */
#include "exchangecommand.h"
#include "options.h"

#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "fileguard.h"
#include "releasepoint.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

namespace cli {

namespace {

// How long a rewrite waits for the editor or another command to let go of
// the release-point file.
constexpr int kLockWaitMs = 2000;

// Reads the release-point file at env.distgenPath and passes its points and the loft to
// exchange::exportPoints. Either failure returns through failed() with its error text. The summary
// is the only line written to standard output.
int exportTo(const QString &path, const Environment &env, Streams streams)
{
    const PointFileRead read = readPointFile(env.distgenPath);
    if (!read.ok) {
        return failed(streams, read.error);
    }
    const exchange::ExportResult result = exchange::exportPoints(path, read.points, env.loft);
    if (!result.ok) {
        return failed(streams, result.error);
    }
    streams.out << result.summary << '\n';
    // The points left out or not given back exactly, and the save's notice.
    if (!result.notice.isEmpty())
        streams.err << result.notice << '\n';
    return kOk;
}

// Prints one line per plan entry, then the totals. tooLong counts the names refused for being over
// 25 characters; that hint goes to standard error, so standard output holds only the plan.
void printPlan(const exchange::Plan &plan, Streams streams)
{
    for (const exchange::PlanEntry &e : plan.entries)
        streams.out << exchange::entryText(e) << '\n';
    streams.out << QStringLiteral("Total : %1.").arg(exchange::countsText(plan)) << '\n';
    if (plan.tooLong > 0)
        streams.err << QStringLiteral("%1 nom(s) de plus de 25 caractères refusé(s) : --couper les coupe.")
                           .arg(plan.tooLong)
                    << '\n';
}

// The import file is read first, so a bad import file fails before the release-point file is
// opened or locked. The message gives the path with native separators.
int importFrom(const QString &path, bool apply, bool cut, const Environment &env, Streams streams)
{
    const exchange::SourceFile file = exchange::readPointsFile(path);
    if (!file.ok) {
        streams.err << QStringLiteral("Impossible d’importer le fichier %1 : %2")
                           .arg(QDir::toNativeSeparators(path), file.error)
                    << '\n';
        return kFailed;
    }

    // The dry run writes nothing, so it reads the release-point file without the lock and always
    // ends with kOk after printing the plan.
    if (!apply) {
        const PointFileRead read = readPointFile(env.distgenPath);
        if (!read.ok) {
            return failed(streams, read.error);
        }
        printPlan(exchange::makePlan(file.points, read.points, cut), streams);
        streams.out << QStringLiteral("Rien n’a été changé (--appliquer applique ce plan).") << '\n';
        return kOk;
    }

    // What is not a regular file is refused before the lock is made beside it.
    if (const PointFileRead first = readPointFile(env.distgenPath); !first.ok) {
        return failed(streams, first.error);
    }
    // The file is read, planned and rewritten under the editor's lock, so
    // that no editor or other command writes it in between.
    EditLock lock(env.distgenPath);
    // Waits up to kLockWaitMs for the lock. Any state other than Held ends the command with
    // problemText's message. The lock object lives until the function returns, so it covers the
    // read, the plan and the write.
    if (const EditLock::State state = lock.acquire(kLockWaitMs); state != EditLock::State::Held) {
        return failed(streams, EditLock::problemText(state, env.distgenPath));
    }
    // This read, taken under the lock, is the one the plan is built on, and its stamp is passed to
    // writePointFile.
    const PointFileRead read = readPointFile(env.distgenPath);
    if (!read.ok) {
        return failed(streams, read.error);
    }
    const exchange::Plan plan = exchange::makePlan(file.points, read.points, cut);
    printPlan(plan, streams);
    // The plan is printed even when it changes nothing. In that case the function returns before
    // writing, so the file is not rewritten.
    if (!plan.changesSomething()) {
        streams.out << QStringLiteral("Rien à changer dans le fichier des lieux.") << '\n';
        return kOk;
    }
    // The points are sorted after the plan is applied, so their order on disk follows sortPoints,
    // not the order of the plan or of the import file.
    QList<ReleasePoint> points = exchange::applyPlan(plan, read.points);
    exchange::sortPoints(points);
    // Every point the plan leaves alone goes back by its original bytes.
    const SaveResult written = writePointFile(env.distgenPath, points, read.stamp);
    // When the write fails, the message says the release-point file stayed as it was, and the
    // command exits with kFailed.
    if (!written.ok) {
        streams.err << written.error << '\n'
                    << QStringLiteral("Le fichier des lieux est resté tel qu’il était.") << '\n';
        return kFailed;
    }
    // The count is taken after the plan is applied, so it includes both the added and the kept
    // points.
    streams.out << QStringLiteral("Fichier des lieux enregistré : %1 lieux.").arg(points.size()) << '\n';
    if (!written.notice.isEmpty())
        streams.err << written.notice << '\n';
    return kOk;
}

} // namespace

// --exporter and --importer each take a FICHIER value, while --appliquer and --couper are plain
// flags. extensionsText(false) lists the export formats and extensionsText(true) the import
// formats.
void addExchangeOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        option::exporter,
        QStringLiteral("Exporte les lieux de lâcher dans FICHIER (%1).").arg(exchange::extensionsText(false)),
        QStringLiteral("FICHIER")));
    parser.addOption(
        QCommandLineOption(option::importer,
                           QStringLiteral("Montre ce que l’importation des lieux de FICHIER (%1) "
                                          "changerait, sans rien changer.")
                               .arg(exchange::extensionsText(true)),
                           QStringLiteral("FICHIER")));
    parser.addOption(QCommandLineOption(
        option::appliquer, QStringLiteral("Avec --importer : applique l’importation au fichier des lieux.")));
    parser.addOption(
        QCommandLineOption(option::couper,
                           QStringLiteral("Avec --importer : coupe à 25 caractères les noms plus longs "
                                          "au lieu de les refuser.")));
}

// Any one of the four options routes the line here. A lone --appliquer or --couper is therefore
// refused by checkExchangeCommand instead of being ignored.
bool isExchangeCommand(const QCommandLineParser &parser)
{
    return parser.isSet(option::exporter) || parser.isSet(option::importer) || parser.isSet(option::appliquer)
        || parser.isSet(option::couper);
}

// The checks run in a fixed order: both commands at once, then --appliquer or --couper without
// --importer, then no command, then the value count, extra arguments, an empty path and finally
// the format. The first failure is the only message printed.
int checkExchangeCommand(const QCommandLineParser &parser, Streams streams)
{
    const bool exporting = parser.isSet(option::exporter);
    const bool importing = parser.isSet(option::importer);
    if (exporting && importing) {
        streams.err << QStringLiteral("--exporter et --importer ne vont pas ensemble.") << '\n';
        return kBadUse;
    }
    if (!importing && (parser.isSet(option::appliquer) || parser.isSet(option::couper))) {
        streams.err << QStringLiteral("--appliquer et --couper ne vont qu’avec --importer FICHIER.") << '\n';
        return kBadUse;
    }
    if (!exporting && !importing) {
        streams.err << QStringLiteral("--exporter FICHIER ou --importer FICHIER est attendu.") << '\n';
        return kBadUse;
    }
    // QCommandLineParser keeps one value per repetition of the option. For example, "--importer
    // a.csv --importer b.csv" gives two values and is refused.
    const QStringList values = parser.values(exporting ? option::exporter : option::importer);
    if (values.size() != 1) {
        streams.err << QStringLiteral("--%1 ne prend qu’un fichier.")
                           .arg(exporting ? option::exporter : option::importer)
                    << '\n';
        return kBadUse;
    }
    if (!parser.positionalArguments().isEmpty()) {
        streams.err << QStringLiteral("Argument en trop : %1").arg(parser.positionalArguments().constFirst())
                    << '\n';
        return kBadUse;
    }
    const QString path = values.constFirst();
    if (path.isEmpty()) {
        streams.err << QStringLiteral("--%1 : le nom du fichier est vide.")
                           .arg(exporting ? option::exporter : option::importer)
                    << '\n';
        return kBadUse;
    }
    // The format is judged from the path alone. Export refuses only Unknown, while import asks
    // canImport, so a format that exports can still be refused for import with importRefusal's
    // reason.
    const exchange::Format format = exchange::formatOfPath(path);
    if (exporting && format == exchange::Format::Unknown)
        return badUse(streams,
                      QStringLiteral("--exporter : le nom du fichier doit finir par %1")
                          .arg(exchange::extensionsText(false)));
    if (importing && !exchange::canImport(format))
        return badUse(streams,
                      QStringLiteral("Impossible d’importer le fichier %1 : %2")
                          .arg(QDir::toNativeSeparators(path), exchange::importRefusal(format)));
    return kOk;
}

int runExchangeCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    // After this check exactly one of the two options is set and it has exactly one non-empty
    // value, so parser.value returns that path.
    if (const int status = checkExchangeCommand(parser, streams); status != kOk)
        return status;
    const bool exporting = parser.isSet(option::exporter);
    const QString path = parser.value(exporting ? option::exporter : option::importer);
    if (exporting)
        return exportTo(path, env, streams);
    return importFrom(path, parser.isSet(option::appliquer), parser.isSet(option::couper), env, streams);
}

} // namespace cli
