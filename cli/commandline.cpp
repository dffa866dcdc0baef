#include "commandline.h"

#include "clubcommand.h"
#include "exchangecommand.h"
#include "keptloft.h"
#include "rankingcommand.h"
#include "mapcommand.h"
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
    QStringList options;   // the options that name the command, for messages
    AddOptions add;
    IsCommand is;
    CheckCommand check; // every option checked, no file touched
    RunCommand run;
    bool takesArguments;
};

QList<Command> commands()
{
    return {
        {{QStringLiteral("vitesse")},
         addVelocityOptions,
         isVelocityCommand,
         checkVelocityCommand,
         runVelocityCommand,
         false},
        {{QStringLiteral("previsions")},
         nullptr,
         isForecastCommand,
         checkForecastCommand,
         runForecastCommand,
         false},
        {{QStringLiteral("carnet"), QStringLiteral("calendrier"), QStringLiteral("tri")},
         addSheetOptions,
         isSheetCommand,
         checkSheetCommand,
         runSheetCommand,
         true},
        {{QStringLiteral("exporter"), QStringLiteral("importer"), QStringLiteral("appliquer"),
          QStringLiteral("couper")},
         addExchangeOptions,
         isExchangeCommand,
         checkExchangeCommand,
         runExchangeCommand,
         false},
        // These check their own options before touching any file.
        {{QStringLiteral("classement"), QStringLiteral("tous"), QStringLiteral("premiers")},
         addRankingOptions,
         isRankingCommand,
         nullptr,
         runRankingCommand,
         false},
        {{QStringLiteral("concours-importer"), QStringLiteral("concours-exporter"), QStringLiteral("concours-liste")},
         addClubOptions,
         isClubCommand,
         nullptr,
         runClubCommand,
         true},
        {{QStringLiteral("carte"), QStringLiteral("controle"), QStringLiteral("largeur")},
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
    const QStringList race = {QStringLiteral("vitesse"), QStringLiteral("previsions")};
    return {
        {QStringLiteral("lieu"), race},
        {QStringLiteral("lacher"), race},
        {QStringLiteral("neutralisation"), race},
        {QStringLiteral("constat"), {QStringLiteral("vitesse")}},
        {QStringLiteral("vitesses"), {QStringLiteral("previsions")}},
        {QStringLiteral("tri"), {QStringLiteral("carnet")}},
        {QStringLiteral("appliquer"), {QStringLiteral("importer")}},
        {QStringLiteral("couper"), {QStringLiteral("importer")}},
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
bool readLoftOptions(const QCommandLineParser &parser, std::optional<Loft> *loft, QString *message)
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
    const keptloft::LoftReading reading =
        keptloft::readLoft(parser.value(QStringLiteral("latitude")), parser.value(lonName), west);
    if (!reading.loft) {
        *message = QStringLiteral("--%1 : %2").arg(reading.field == 0 ? QStringLiteral("latitude") : lonName,
                                                    reading.error);
        return false;
    }
    *loft = reading.loft->loft;
    return true;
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
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pelvaro : lieux de lâcher, distances, heures de fermeture et d’ouverture, "
                       "vitesses et prévisions d’arrivée des concours de pigeons voyageurs."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version de Pelvaro."));
    parser.addOption(help);
    parser.addOption(version);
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
    const QList<Command> all = commands();
    for (const Command &c : all) {
        if (c.add)
            c.add(parser);
    }

    const auto badUse = [&](const QString &message) {
        streams.err << message << u'\n' << kHelpHint << u'\n';
        streams.err.flush();
        inv.status = kBadUse;
        return inv;
    };

    if (!parser.parse(arguments))
        return badUse(frenchParseError(parser));

    // The release-point file of this run.
    const bool folder = parser.isSet(QStringLiteral("dossier"));
    const bool userFolder = parser.isSet(QStringLiteral("dossier-utilisateur"));
    if (folder && userFolder)
        return badUse(QStringLiteral("--dossier et --dossier-utilisateur ne peuvent pas être donnés ensemble."));
    if (folder && parser.values(QStringLiteral("dossier")).size() > 1)
        return badUse(QStringLiteral("--dossier ne peut être donné qu’une fois."));
    if (folder && parser.value(QStringLiteral("dossier")).trimmed().isEmpty())
        return badUse(QStringLiteral("--dossier demande un nom de dossier."));
    const QString chosenFolder = folder ? parser.value(QStringLiteral("dossier"))
                                 : userFolder ? userDataFolder() : QDir::currentPath();

    if (parser.isSet(help)) {
        // The help only names the file: it creates no folder.
        const QFileInfo info(chosenFolder);
        const QString path = info.exists() && !info.isDir()
                                 ? QString()
                                 : QDir(info.absoluteFilePath()).filePath(QStringLiteral("distgen"));
        streams.out << frenchHelp(parser, path);
        streams.out.flush();
        inv.status = kOk;
        return inv;
    }
    if (parser.isSet(version)) {
        streams.out << QStringLiteral("Pelvaro %1\n").arg(QStringLiteral(PELVARO_VERSION));
        streams.out.flush();
        inv.status = kOk;
        return inv;
    }

    for (const QString &name : {QStringLiteral("latitude"), QStringLiteral("est"), QStringLiteral("ouest")}) {
        if (parser.values(name).size() > 1)
            return badUse(QStringLiteral("--%1 ne peut être donné qu’une fois.").arg(name));
    }
    QString loftMessage;
    if (!readLoftOptions(parser, &inv.startLoft, &loftMessage))
        return badUse(loftMessage);

    if (const QString alone = optionWithoutItsCommand(parser); !alone.isEmpty())
        return badUse(alone);

    // The option by which a command was asked for.
    const auto given = [&parser](const Command &c) {
        for (const QString &name : c.options) {
            if (parser.isSet(name))
                return QStringLiteral("--") + name;
        }
        return QStringLiteral("--") + c.options.constFirst();
    };
    const Command *chosen = nullptr;
    for (const Command &c : all) {
        if (!c.is(parser))
            continue;
        if (chosen)
            return badUse(QStringLiteral("%1 et %2 ne peuvent pas être demandés ensemble.").arg(given(*chosen), given(c)));
        chosen = &c;
    }
    if ((!chosen || !chosen->takesArguments) && !parser.positionalArguments().isEmpty())
        return badUse(QStringLiteral("Argument inattendu : %1").arg(parser.positionalArguments().constFirst()));

    // Every option and value is checked before any file is touched.
    if (chosen) {
        if (const int status = chosen->check ? chosen->check(parser, streams) : kOk; status != kOk) {
            streams.err.flush();
            inv.status = status;
            return inv;
        }
    }

    // The folder: one given with --dossier must exist already and is never
    // created; the user's data folder is made when missing.
    QString problem;
    if (folder) {
        problem = existingFolderProblem(chosenFolder);
        if (!problem.isEmpty()) {
            streams.err << problem << u'\n';
            streams.err.flush();
            inv.status = kFailed;
            return inv;
        }
    }
    if (chosen && userFolder && !QFileInfo::exists(chosenFolder)) {
        // A command creates nothing: with no data folder yet there are no
        // release points.
        inv.distgenPath =
            QDir(QFileInfo(chosenFolder).absoluteFilePath()).filePath(QStringLiteral("distgen"));
    } else {
        inv.distgenPath = distgenIn(chosenFolder, &problem, userFolder);
    }
    inv.folderProblem = problem;

    if (!chosen) {
        inv.startWindows = true;
        return inv;
    }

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
    if (env.distgenPath.isEmpty()) {
        streams.err << problem << u'\n';
        streams.err.flush();
        inv.status = kFailed;
        return inv;
    }
    inv.status = chosen->run(parser, env, streams);
    streams.out.flush();
    streams.err.flush();
    return inv;
}

} // namespace cli
