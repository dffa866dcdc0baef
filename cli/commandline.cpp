#include "commandline.h"
#include "options.h"

#include "clubcommand.h"
#include "exchangecommand.h"
#include "keptloft.h"
#include "rankingcommand.h"
#include "mapcommand.h"
#include "seasoncommand.h"
#include "sheetcommand.h"
#include "velocitycommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cli {

namespace {

using AddOptions = void (*)(QCommandLineParser &);
using IsCommand = bool (*)(const QCommandLineParser &);
using CheckCommand = int (*)(const QCommandLineParser &, Streams);
using RunCommand = int (*)(const QCommandLineParser &, const Environment &, Streams);

struct Command {
    QStringList options; // the options that name the command, for messages
    AddOptions add;
    IsCommand is;
    CheckCommand check; // every option checked, no file touched
    RunCommand run;
    bool takesArguments;
};

QList<Command> commands()
{
    return {
        {{option::vitesse},
         addVelocityOptions,
         isVelocityCommand,
         checkVelocityCommand,
         runVelocityCommand,
         false},
        {{option::previsions}, nullptr, isForecastCommand, checkForecastCommand, runForecastCommand, false},
        {{option::carnet, option::calendrier, option::tri},
         addSheetOptions,
         isSheetCommand,
         checkSheetCommand,
         runSheetCommand,
         true},
        {{option::exporter, option::importer, option::appliquer, option::couper},
         addExchangeOptions,
         isExchangeCommand,
         checkExchangeCommand,
         runExchangeCommand,
         false},
        // These check their own options before touching any file.
        {{option::classement, option::tous, option::premiers},
         addRankingOptions,
         isRankingCommand,
         nullptr,
         runRankingCommand,
         false},
        {{option::concoursImporter, option::concoursExporter, option::concoursListe,
          option::concoursSauvegarde},
         addClubOptions,
         isClubCommand,
         nullptr,
         runClubCommand,
         true},
        {{option::saison, option::pigeon, option::amateur, option::championnat, option::categorie,
          option::meilleurs},
         addSeasonOptions,
         isSeasonCommand,
         checkSeasonCommand,
         runSeasonCommand,
         false},
        {{option::carte, option::controle, option::largeur, option::concours},
         addMapOptions,
         isMapCommand,
         nullptr,
         runMapCommand,
         false},
    };
}

// The options that only mean something with a command, and the commands
// each belongs to.
struct OwnedOption {
    QString option;
    QStringList commands;
};

QList<OwnedOption> ownedOptions()
{
    const QStringList race = {option::vitesse, option::previsions};
    return {
        {option::lieu, race},
        {option::lacher, race},
        {option::neutralisation, race},
        {option::constat, {option::vitesse}},
        {option::vitesses, {option::previsions}},
        {option::tri, {option::carnet}},
        {option::appliquer, {option::importer}},
        {option::couper, {option::importer}},
    };
}

// The first option given without any of its commands, as a French message;
// empty when there is none.
QString optionWithoutItsCommand(const QCommandLineParser &parser)
{
    for (const OwnedOption &owned : ownedOptions()) {
        if (!parser.isSet(owned.option))
            continue;
        bool withCommand = false;
        for (const QString &command : owned.commands)
            withCommand = withCommand || parser.isSet(command);
        if (withCommand)
            continue;
        QStringList names;
        for (const QString &command : owned.commands)
            names << QStringLiteral("--") + command;
        return QStringLiteral("L’option --%1 ne s’emploie qu’avec %2.")
            .arg(owned.option, names.join(QStringLiteral(" ou ")));
    }
    return QString();
}

// The option named in one of Qt's parser errors ("Missing value after
// '--lieu'."): the text between the first and the last quote.
QString quotedOption(const QString &error)
{
    const qsizetype from = error.indexOf(u'\'');
    const qsizetype to = error.lastIndexOf(u'\'');
    return from >= 0 && to > from ? error.mid(from + 1, to - from - 1) : QString();
}

// A French message for every error of Qt's command-line parser: none of its
// English texts reaches the user.
QString frenchParseError(const QCommandLineParser &parser)
{
    const QString error = parser.errorText();
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("Option inconnue : %1.").arg(unknown.join(QStringLiteral(", ")));
    const QString option = quotedOption(error);
    if (error.startsWith(QLatin1String("Missing value after")) && !option.isEmpty())
        return QStringLiteral("Il manque une valeur après l’option %1.").arg(option);
    if (error.startsWith(QLatin1String("Unexpected value after")) && !option.isEmpty())
        return QStringLiteral("L’option %1 ne prend pas de valeur.").arg(option);
    return QStringLiteral("La ligne de commande ne peut pas être lue.");
}

const QString kHelpHint = QStringLiteral("Tapez « pelvaro --help » pour l’aide.");

// Qt's own help text, with its few English words in French.
QString frenchHelp(const QCommandLineParser &parser, const QString &distgenPath)
{
    QString text = parser.helpText();
    const qsizetype firstLineEnd = text.indexOf(u'\n');
    text = QStringLiteral("Utilisation : pelvaro [options]") + text.mid(firstLineEnd);
    text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOptions :\n"));
    text.replace(QStringLiteral("\nArguments:\n"), QStringLiteral("\nArguments :\n"));
    text += QStringLiteral(
        "\nSans commande, Pelvaro s’ouvre en fenêtres.\n"
        "Codes de retour : 0 réussite ; 2 pour ce que la ligne de commande seule décide "
        "(vérifié avant tout fichier) ; 1 pour ce qui dépend d’un fichier (dossier absent, "
        "fichier illisible ou impossible à écrire, contenu refusé, lieu absent).\n");
    if (distgenPath.isEmpty())
        text += QStringLiteral("Le dossier choisi ne peut pas recevoir le fichier des lieux de lâcher.\n");
    else
        text += QStringLiteral("Fichier des lieux de lâcher utilisé : %1\n")
                    .arg(QDir::toNativeSeparators(distgenPath));
    return text;
}

// The loft of the options --latitude with --est or --ouest, when given.
// False, with a French message, on a bad use.
bool readLoftOptions(const QCommandLineParser &parser, std::optional<raceday::Loft> *loft, QString *message)
{
    const bool lat = parser.isSet(QStringLiteral("latitude"));
    const bool east = parser.isSet(QStringLiteral("est"));
    const bool west = parser.isSet(QStringLiteral("ouest"));
    if (!lat && !east && !west)
        return true;
    if (east && west) {
        *message = QStringLiteral("--est et --ouest ne peuvent pas être donnés ensemble.");
        return false;
    }
    if (!lat) {
        *message = QStringLiteral("Une longitude demande aussi --latitude.");
        return false;
    }
    if (!east && !west) {
        *message = QStringLiteral("--latitude demande aussi --est ou --ouest.");
        return false;
    }
    const QString lonName = east ? QStringLiteral("est") : QStringLiteral("ouest");
    const keptloft::LoftReading reading = keptloft::readLoft(parser.value(QStringLiteral("latitude")),
                                                             parser.value(lonName), west);
    if (!reading.loft) {
        *message = QStringLiteral("--%1 : %2")
                       .arg(reading.field == 0 ? QStringLiteral("latitude") : lonName, reading.error);
        return false;
    }
    *loft = reading.loft->loft;
    return true;
}

// The options every run knows, then those of each command.
void addOptions(QCommandLineParser &parser, const QList<Command> &all)
{
    parser.setApplicationDescription(
        QStringLiteral("Pelvaro : lieux de lâcher, distances, heures de fermeture et d’ouverture, "
                       "vitesses et prévisions d’arrivée des concours de pigeons voyageurs."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide.")});
    parser.addOption(
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Affiche la version de Pelvaro.")});
    parser.addOption({QStringLiteral("latitude"),
                      QStringLiteral("Latitude du colombier pour ce lancement seulement, en DDMMSS,cc."),
                      QStringLiteral("DDMMSS.cc")});
    parser.addOption({QStringLiteral("est"), QStringLiteral("Longitude est du colombier, en DDMMSS,cc."),
                      QStringLiteral("DDMMSS.cc")});
    parser.addOption({QStringLiteral("ouest"), QStringLiteral("Longitude ouest du colombier, en DDMMSS,cc."),
                      QStringLiteral("DDMMSS.cc")});
    parser.addOption({QStringLiteral("dossier"),
                      QStringLiteral("Garde le fichier des lieux de lâcher (distgen) dans ce dossier."),
                      QStringLiteral("DOSSIER")});
    parser.addOption({QStringLiteral("dossier-utilisateur"),
                      QStringLiteral("Garde le fichier des lieux de lâcher dans le dossier de données "
                                     "de l’utilisateur (%1).")
                          .arg(QDir::toNativeSeparators(userDataFolder()))});
    for (const Command &c : all) {
        if (c.add)
            c.add(parser);
    }
}

// The folder of this run's release-point file, as the options choose it.
struct FolderChoice {
    QString folder;
    bool given = false;      // --dossier
    bool userFolder = false; // --dossier-utilisateur
};

// The folder chosen by --dossier or --dossier-utilisateur (the current
// folder otherwise). False, with a French message, on a bad use.
bool chooseFolder(const QCommandLineParser &parser, FolderChoice *choice, QString *message)
{
    choice->given = parser.isSet(QStringLiteral("dossier"));
    choice->userFolder = parser.isSet(QStringLiteral("dossier-utilisateur"));
    if (choice->given && choice->userFolder) {
        *message = QStringLiteral("--dossier et --dossier-utilisateur ne peuvent pas être donnés ensemble.");
        return false;
    }
    if (choice->given && parser.values(QStringLiteral("dossier")).size() > 1) {
        *message = QStringLiteral("--dossier ne peut être donné qu’une fois.");
        return false;
    }
    if (choice->given && parser.value(QStringLiteral("dossier")).trimmed().isEmpty()) {
        *message = QStringLiteral("--dossier demande un nom de dossier.");
        return false;
    }
    choice->folder = choice->given ? parser.value(QStringLiteral("dossier"))
        : choice->userFolder       ? userDataFolder()
                                   : QDir::currentPath();
    return true;
}

// Writes the help or the version when asked for; false when neither is.
bool showHelpOrVersion(const QCommandLineParser &parser, const QString &folder, Streams streams)
{
    if (parser.isSet(QStringLiteral("help"))) {
        // The help only names the file: it creates no folder.
        const QFileInfo info(folder);
        const QString path = info.exists() && !info.isDir()
            ? QString()
            : QDir(info.absoluteFilePath()).filePath(QStringLiteral("distgen"));
        streams.out << frenchHelp(parser, path);
    } else if (parser.isSet(QStringLiteral("version"))) {
        streams.out << QStringLiteral("Pelvaro %1\n").arg(QStringLiteral(PELVARO_VERSION));
    } else {
        return false;
    }
    streams.out.flush();
    return true;
}

// The loft of this run from --latitude, --est and --ouest, each given once at
// the most. False, with a French message, on a bad use.
bool readStartLoft(const QCommandLineParser &parser, std::optional<raceday::Loft> *loft, QString *message)
{
    for (const QString &name : {QStringLiteral("latitude"), QStringLiteral("est"), QStringLiteral("ouest")}) {
        if (parser.values(name).size() > 1) {
            *message = QStringLiteral("--%1 ne peut être donné qu’une fois.").arg(name);
            return false;
        }
    }
    return readLoftOptions(parser, loft, message);
}

// The option by which a command was asked for.
QString givenOption(const QCommandLineParser &parser, const Command &command)
{
    for (const QString &name : command.options) {
        if (parser.isSet(name))
            return QStringLiteral("--") + name;
    }
    return QStringLiteral("--") + command.options.constFirst();
}

// The one command asked for (null for none). False, with a French message,
// when two are asked for or an argument is given to a command that takes none.
bool chooseCommand(const QCommandLineParser &parser, const QList<Command> &all, const Command **chosen,
                   QString *message)
{
    *chosen = nullptr;
    for (const Command &c : all) {
        if (!c.is(parser))
            continue;
        if (*chosen) {
            *message = QStringLiteral("%1 et %2 ne peuvent pas être demandés ensemble.")
                           .arg(givenOption(parser, **chosen), givenOption(parser, c));
            return false;
        }
        *chosen = &c;
    }
    if ((!*chosen || !(*chosen)->takesArguments) && !parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("Argument inattendu : %1").arg(parser.positionalArguments().constFirst());
        return false;
    }
    return true;
}

// The release-point file in the chosen folder: one given with --dossier
// must exist already and is never created; the user's data folder is made
// when missing, except for a command, which creates nothing. False, with the
// French message in `problem`, when a folder given with --dossier cannot be
// used.
bool findDistgen(const FolderChoice &choice, bool command, Invocation *inv, QString *problem)
{
    if (choice.given) {
        *problem = existingFolderProblem(choice.folder);
        if (!problem->isEmpty())
            return false;
    }
    if (command && choice.userFolder && !QFileInfo::exists(choice.folder)) {
        // With no data folder yet there are no release points.
        inv->distgenPath =
            QDir(QFileInfo(choice.folder).absoluteFilePath()).filePath(QStringLiteral("distgen"));
    } else {
        inv->distgenPath = distgenIn(choice.folder, problem, choice.userFolder);
    }
    inv->folderProblem = *problem;
    return true;
}

// What a command works on: the file, and the loft given on the command line
// or else the one kept (a damaged kept loft is said and left aside).
Environment commandEnvironment(const Invocation &inv, Streams streams)
{
    Environment env;
    env.distgenPath = inv.distgenPath;
    if (inv.startLoft) {
        env.loft = *inv.startLoft;
    } else {
        const keptloft::KeptReading kept = keptloft::readKept();
        if (kept.status == keptloft::KeptReading::Kept)
            env.loft = kept.loft.loft;
        else if (kept.status == keptloft::KeptReading::Damaged)
            streams.err << kept.error << u'\n';
    }
    return env;
}

// Ends a run with a status and its message on standard error (a bad use of
// the command line also points to the help). A command's check writes its
// own message: it comes with none here.
Invocation &fail(Invocation &inv, Streams streams, const QString &message, int status)
{
    if (!message.isEmpty()) {
        streams.err << message << u'\n';
        if (status == kBadUse)
            streams.err << kHelpHint << u'\n';
    }
    streams.err.flush();
    inv.status = status;
    return inv;
}

} // namespace

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelvaro");
}

QString existingFolderProblem(const QString &folder)
{
    const QFileInfo info(folder);
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists())
        return QStringLiteral("Le dossier %1 n’existe pas : rien n’a été fait, et il n’est pas créé.")
            .arg(path);
    if (!info.isDir())
        return QStringLiteral("%1 n’est pas un dossier : rien n’a été fait.").arg(path);
    return QString();
}

QString distgenIn(const QString &folder, QString *problem, bool create)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        *problem = QStringLiteral("%1 n’est pas un dossier : la liste des lieux de lâcher reste vide.")
                       .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return QString();
    }
    if (!info.exists() && !create) {
        *problem = QStringLiteral("Le dossier %1 n’existe pas : la liste des lieux de lâcher reste vide.")
                       .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return QString();
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        *problem = QStringLiteral("Le dossier %1 n’existe pas et ne peut pas être créé : "
                                  "la liste des lieux de lâcher reste vide.")
                       .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return QString();
    }
    return QDir(info.absoluteFilePath()).filePath(QStringLiteral("distgen"));
}

Invocation run(const QStringList &arguments, Streams streams)
{
    Invocation inv;
    const QList<Command> all = commands();
    QCommandLineParser parser;
    addOptions(parser, all);
    if (!parser.parse(arguments))
        return fail(inv, streams, frenchParseError(parser), kBadUse);

    QString message;
    FolderChoice folder;
    if (!chooseFolder(parser, &folder, &message))
        return fail(inv, streams, message, kBadUse);
    if (showHelpOrVersion(parser, folder.folder, streams))
        return inv;
    if (!readStartLoft(parser, &inv.startLoft, &message))
        return fail(inv, streams, message, kBadUse);
    message = optionWithoutItsCommand(parser);
    if (!message.isEmpty())
        return fail(inv, streams, message, kBadUse);
    const Command *chosen = nullptr;
    if (!chooseCommand(parser, all, &chosen, &message))
        return fail(inv, streams, message, kBadUse);

    // Every option and value is checked before any file is touched.
    if (chosen && chosen->check) {
        if (const int status = chosen->check(parser, streams); status != kOk)
            return fail(inv, streams, QString(), status);
    }
    QString problem;
    if (!findDistgen(folder, chosen != nullptr, &inv, &problem))
        return fail(inv, streams, problem, kFailed);
    if (!chosen) {
        inv.startWindows = true;
        return inv;
    }
    const Environment env = commandEnvironment(inv, streams);
    if (env.distgenPath.isEmpty())
        return fail(inv, streams, problem, kFailed);
    inv.status = chosen->run(parser, env, streams);
    streams.out.flush();
    streams.err.flush();
    return inv;
}

} // namespace cli
