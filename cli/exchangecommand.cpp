#include "exchangecommand.h"

#include "fileguard.h"

#include "exchangeplan.h"
#include "exchangeread.h"
#include "exchangewrite.h"
#include "lieux.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QLockFile>

namespace cli {

namespace {

const QString kExporter = QStringLiteral("exporter");
const QString kImporter = QStringLiteral("importer");
const QString kAppliquer = QStringLiteral("appliquer");
const QString kCouper = QStringLiteral("couper");

// How long a rewrite waits for the editor or another command to let go of
// the release-point file.
constexpr int kLockWaitMs = 2000;

int exportTo(const QString &path, const Environment &env, Streams streams)
{
    const ReadResult read = lirelieux(env.distgenPath);
    if (!read.ok) {
        streams.err << read.error << '\n';
        return kFailed;
    }
    if (exchange::formatOfPath(path) == exchange::Format::Unknown) {
        streams.err << QStringLiteral("--exporter : le nom du fichier doit finir par .csv, .gpx ou .kml") << '\n';
        return kBadUse;
    }
    const exchange::ExportResult result = exchange::exportPoints(path, read.lines, env.loft);
    if (!result.ok) {
        streams.err << result.error << '\n';
        return kFailed;
    }
    streams.out << result.message << '\n';
    return kOk;
}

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

int importFrom(const QString &path, bool apply, bool cut, const Environment &env, Streams streams)
{
    const exchange::SourceFile file = exchange::readPointsFile(path);
    if (!file.ok) {
        streams.err << QStringLiteral("Impossible d’importer le fichier %1 : %2")
                           .arg(QDir::toNativeSeparators(path), file.error)
                    << '\n';
        return file.readFailure ? kFailed : kBadUse;
    }

    if (!apply) {
        const ReadResult read = lirelieux(env.distgenPath);
        if (!read.ok) {
            streams.err << read.error << '\n';
            return kFailed;
        }
        printPlan(exchange::makePlan(file.points, read.lines, cut), streams);
        streams.out << QStringLiteral("Rien n’a été changé (--appliquer applique ce plan).") << '\n';
        return kOk;
    }

    // The file is read, planned and rewritten under its lock, so that no
    // editor or other command writes it in between.
    QLockFile lock(editLockPath(env.distgenPath));
    // Like the editor's: only a lock whose process has gone is stale, never
    // one that is merely old (an editor may stay open for hours).
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockWaitMs)) {
        streams.err << QStringLiteral("Le fichier des lieux %1 est en cours de modification (éditeur ouvert ?) : "
                                      "rien n’a été changé, réessayez quand il sera libre.")
                           .arg(QDir::toNativeSeparators(env.distgenPath))
                    << '\n';
        return kFailed;
    }
    const ReadResult read = lirelieux(env.distgenPath);
    if (!read.ok) {
        streams.err << read.error << '\n';
        return kFailed;
    }
    const exchange::Plan plan = exchange::makePlan(file.points, read.lines, cut);
    printPlan(plan, streams);
    if (!plan.changesSomething()) {
        streams.out << QStringLiteral("Rien à changer dans le fichier des lieux.") << '\n';
        return kOk;
    }
    QStringList lines = exchange::applyPlan(plan, read.lines);
    exchange::sortLines(lines);
    const WriteResult written = ecrirelieux(env.distgenPath, lines);
    if (!written.ok) {
        streams.err << written.error << '\n'
                    << QStringLiteral("Le fichier des lieux est resté tel qu’il était.") << '\n';
        return kFailed;
    }
    streams.out << QStringLiteral("Fichier des lieux enregistré : %1 lieux.").arg(lines.size()) << '\n';
    return kOk;
}

} // namespace

void addExchangeOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(kExporter,
                                        QStringLiteral("Exporte les lieux de lâcher dans FICHIER (.csv, .gpx ou .kml)."),
                                        QStringLiteral("FICHIER")));
    parser.addOption(QCommandLineOption(kImporter,
                                        QStringLiteral("Montre ce que l’importation des lieux de FICHIER (.csv ou "
                                                       ".gpx) changerait, sans rien changer."),
                                        QStringLiteral("FICHIER")));
    parser.addOption(QCommandLineOption(kAppliquer,
                                        QStringLiteral("Avec --importer : applique l’importation au fichier des lieux.")));
    parser.addOption(QCommandLineOption(kCouper,
                                        QStringLiteral("Avec --importer : coupe à 25 caractères les noms plus longs "
                                                       "au lieu de les refuser.")));
}

bool isExchangeCommand(const QCommandLineParser &parser)
{
    return parser.isSet(kExporter) || parser.isSet(kImporter) || parser.isSet(kAppliquer) || parser.isSet(kCouper);
}

int runExchangeCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    const bool exporting = parser.isSet(kExporter);
    const bool importing = parser.isSet(kImporter);
    if (exporting && importing) {
        streams.err << QStringLiteral("--exporter et --importer ne vont pas ensemble.") << '\n';
        return kBadUse;
    }
    if (!importing && (parser.isSet(kAppliquer) || parser.isSet(kCouper))) {
        streams.err << QStringLiteral("--appliquer et --couper ne vont qu’avec --importer FICHIER.") << '\n';
        return kBadUse;
    }
    if (!exporting && !importing)
        return kBadUse;
    const QStringList values = parser.values(exporting ? kExporter : kImporter);
    if (values.size() != 1) {
        streams.err << QStringLiteral("--%1 ne prend qu’un fichier.").arg(exporting ? kExporter : kImporter) << '\n';
        return kBadUse;
    }
    if (!parser.positionalArguments().isEmpty()) {
        streams.err << QStringLiteral("Argument en trop : %1").arg(parser.positionalArguments().constFirst()) << '\n';
        return kBadUse;
    }
    const QString path = values.constFirst();
    if (path.isEmpty()) {
        streams.err << QStringLiteral("--%1 : le nom du fichier est vide.").arg(exporting ? kExporter : kImporter)
                    << '\n';
        return kBadUse;
    }
    if (exporting)
        return exportTo(path, env, streams);
    return importFrom(path, parser.isSet(kAppliquer), parser.isSet(kCouper), env, streams);
}

} // namespace cli
