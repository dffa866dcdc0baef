// The club's database on the command line (see clubcommand.h).
#include "clubcommand.h"
#include "options.h"

#include "clubdb.h"
#include "clubrace.h"
#include "racefile.h"
#include "racesheets.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cli {

namespace {

// The refusals of a race file, one line each, then what was left alone.
void printRefusals(const std::vector<race::Refusal> &refusals, const QString &path, Streams streams)
{
    // The refusals go to standard error: first one header line naming the file in the platform's
    // own separators, then one line of text for each refusal.
    streams.err
        << QStringLiteral("Le fichier de concours %1 est refusé :").arg(QDir::toNativeSeparators(path))
        << u'\n';
    for (const race::Refusal &r : refusals)
        streams.err << QString::fromStdString(race::refusalText(r)) << u'\n';
}

// Reads the race file and checks it before anything is written. Any refusal ends the run with
// nothing imported. It then opens the club database for writing and imports the entries. It
// reports members whose cards were kept, then prints a summary on standard output. It returns kOk,
// or the status that failed() gives.
int importRace(const QString &path, const Environment &env, Streams streams)
{
    const racefile::RaceFileReading reading = racefile::readRaceFilePath(path);
    // A race is imported only as the ranking would take it.
    const std::vector<race::Refusal> refusals = reading.ok ? race::computeResult(reading.entries).refusals
                                                           : reading.refusals;
    // Refusals come from the reading itself when it failed, otherwise from the ranking computed on
    // its entries. Either kind stops the import before the database is even opened.
    if (!refusals.empty()) {
        printRefusals(refusals, path, streams);
        return failed(streams, QStringLiteral("Rien n’a été importé."));
    }
    // A published distance far from the computed one is imported all the
    // same, with a warning.
    for (const std::string &warning : race::distanceWarnings(reading.entries))
        streams.err << QString::fromStdString(warning) << u'\n';
    club::Database db;
    // The database file is derived from the run's release-point path by databasePathFor. Any open
    // error text is passed on as it stands.
    if (!db.open(club::databasePathFor(env.distgenPath), club::Database::Mode::Write))
        return failed(streams, db.error());
    club::ImportReport report;
    // importRace fills the report with the cards it left unchanged and the count of members it
    // added.
    if (!db.importRace(reading.entries, &report))
        return failed(streams, db.error());

    // A kept card is only a warning: the import has already succeeded. It names the member's
    // number and the name already in the database.
    for (const club::Member &kept : report.keptCards) {
        streams.err << QStringLiteral(
                           "L’amateur %1 est déjà dans la base du club sous le nom « %2 » : sa fiche "
                           "reste telle quelle, le concours garde le nom et le colombier du fichier.")
                           .arg(kept.number)
                           .arg(kept.name)
                    << u'\n';
    }
    // Every count except the new members is taken from the file's entries, not from the database.
    // For example, a file with 5 members of whom 2 are new gives "5 amateur(s) dont 2 nouveau(x)".
    streams.out << QStringLiteral(
                       "Concours « %1 » importé : %2 amateur(s) dont %3 nouveau(x), %4 pigeon(s) engagé(s), "
                       "%5 constat(s).")
                       .arg(QString::fromStdString(reading.entries.race.name))
                       .arg(reading.entries.members.size())
                       .arg(report.newMembers)
                       .arg(reading.entries.basketed.size())
                       .arg(reading.entries.arrivals.size())
                << u'\n';
    return kOk;
}

// Opens the database read-only, looks up the race by name and saves its entries as a race file at
// `path`.
int exportRace(const QString &name, const QString &path, const Environment &env, Streams streams)
{
    club::Database db;
    const QString dbPath = club::databasePathFor(env.distgenPath);
    if (!db.open(dbPath, club::Database::Mode::Read))
        return failed(streams, db.error());
    // A database that opens but does not exist yet gets its own message, naming its path, rather
    // than a "no such race" message.
    if (!db.exists())
        return failed(streams,
                      QStringLiteral("Il n’y a pas encore de base du club (%1) : aucun concours à exporter.")
                          .arg(QDir::toNativeSeparators(dbPath)));
    std::optional<club::Race> race = db.race(name);
    if (!race) {
        // An empty result means either a read error or no race of that name. A non-empty error
        // text tells the two apart.
        if (!db.error().isEmpty())
            return failed(streams, db.error());
        return failed(streams, QStringLiteral("Aucun concours nommé « %1 » dans la base du club.").arg(name));
    }
    // The race's entries are moved, since `race` is not used afterwards. A notice from the save is
    // printed on standard error but does not stop success.
    const SaveResult saved = racefile::saveRaceFile(path, race::basketingEntries(std::move(race->entries)));
    if (!saved.ok)
        return failed(streams, saved.error);
    if (!saved.notice.isEmpty())
        streams.err << saved.notice << u'\n';
    streams.out
        << QStringLiteral("Concours « %1 » exporté dans %2.").arg(name, QDir::toNativeSeparators(path))
        << u'\n';
    return kOk;
}

// Opens the database read-only and has it write a copy to `path`. A notice from the copy goes to
// standard error and still counts as success.
int copyClub(const QString &path, const Environment &env, Streams streams)
{
    club::Database db;
    if (!db.open(club::databasePathFor(env.distgenPath), club::Database::Mode::Read))
        return failed(streams, db.error());
    QString notice;
    if (!db.saveCopy(path, &notice))
        return failed(streams, db.error());
    if (!notice.isEmpty())
        streams.err << notice << u'\n';
    streams.out
        << QStringLiteral("Copie de la base du club enregistrée dans %1.").arg(QDir::toNativeSeparators(path))
        << u'\n';
    return kOk;
}

// An empty optional from races() is a read failure. Otherwise the list is printed as one CSV
// document on standard output.
int listRaces(const Environment &env, Streams streams)
{
    club::Database db;
    if (!db.open(club::databasePathFor(env.distgenPath), club::Database::Mode::Read))
        return failed(streams, db.error());
    const std::optional<QList<club::RaceSummary>> races = db.races();
    if (!races)
        return failed(streams, db.error());
    streams.out << QString::fromUtf8(sheets::csvDocument(sheets::raceListSheet(*races), false));
    return kOk;
}

} // namespace

// Import and backup take their file as the option's value. Export takes the race name as its value
// and the file as the one positional argument. The list option takes no value.
void addClubOptions(QCommandLineParser &parser)
{
    parser.addOption(
        QCommandLineOption(option::concoursImporter,
                           QStringLiteral("Ajoute à la base du club (club.sqlite, à côté du fichier des "
                                          "lieux) le concours du fichier FICHIER.csv et ses nouveaux "
                                          "amateurs."),
                           QStringLiteral("FICHIER.csv")));
    parser.addOption(
        QCommandLineOption(option::concoursExporter,
                           QStringLiteral("Écrit le concours NOM de la base du club dans le fichier de "
                                          "concours donné ensuite : --concours-exporter NOM FICHIER.csv."),
                           QStringLiteral("NOM")));
    parser.addOption(QCommandLineOption(option::concoursListe,
                                        QStringLiteral("Affiche les concours de la base du club, en CSV.")));
    parser.addOption(
        QCommandLineOption(option::concoursSauvegarde,
                           QStringLiteral("Enregistre une copie cohérente de la base du club dans "
                                          "FICHIER, même pendant qu’un autre Pelvaro l’écrit."),
                           QStringLiteral("FICHIER")));
}

// True as soon as any of the four club options is set.
bool isClubCommand(const QCommandLineParser &parser)
{
    return parser.isSet(option::concoursImporter) || parser.isSet(option::concoursExporter)
        || parser.isSet(option::concoursListe) || parser.isSet(option::concoursSauvegarde);
}

int runClubCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    // Counts the club options given. For example, --concours-liste with --concours-importer gives
    // 2, which is refused before any file is touched.
    const int asked = (parser.isSet(option::concoursImporter) ? 1 : 0)
        + (parser.isSet(option::concoursExporter) ? 1 : 0) + (parser.isSet(option::concoursListe) ? 1 : 0)
        + (parser.isSet(option::concoursSauvegarde) ? 1 : 0);
    if (asked > 1)
        return badUse(streams,
                      QStringLiteral("--concours-importer, --concours-exporter, --concours-liste et "
                                     "--concours-sauvegarde ne peuvent pas être demandés ensemble."));
    // The positional arguments are read once here. Only export accepts one, as its output file.
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(option::concoursImporter)) {
        // A repeated option is refused outright, so a second value is never silently ignored.
        if (parser.values(option::concoursImporter).size() > 1)
            return badUse(streams, QStringLiteral("--concours-importer n’est attendu qu’une fois."));
        if (!arguments.isEmpty())
            return badUse(streams, QStringLiteral("Argument inattendu : %1").arg(arguments.constFirst()));
        const QString path = parser.value(option::concoursImporter);
        // A value made only of spaces counts as no file name.
        if (path.trimmed().isEmpty())
            return badUse(streams, QStringLiteral("--concours-importer demande un nom de fichier."));
        return importRace(path, env, streams);
    }
    if (parser.isSet(option::concoursExporter)) {
        if (parser.values(option::concoursExporter).size() > 1)
            return badUse(streams, QStringLiteral("--concours-exporter n’est attendu qu’une fois."));
        // Export needs exactly one positional argument. None and two or more are both refused,
        // each with its own message.
        if (arguments.isEmpty())
            return badUse(streams,
                          QStringLiteral("--concours-exporter demande le nom du concours puis le fichier à "
                                         "écrire : --concours-exporter NOM FICHIER.csv."));
        if (arguments.size() > 1)
            return badUse(streams, QStringLiteral("Argument inattendu : %1").arg(arguments.at(1)));
        const QString name = parser.value(option::concoursExporter);
        if (name.trimmed().isEmpty())
            return badUse(streams, QStringLiteral("--concours-exporter demande un nom de concours."));
        if (arguments.constFirst().trimmed().isEmpty())
            return badUse(streams, QStringLiteral("--concours-exporter demande un nom de fichier."));
        // The file must end in .csv in any case and have a base name. "course.CSV" passes, while
        // ".csv" and "course.txt" are refused.
        if (!arguments.constFirst().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
            || QFileInfo(arguments.constFirst()).completeBaseName().isEmpty())
            return badUse(
                streams,
                QStringLiteral("--concours-exporter écrit un fichier de concours en CSV : donnez un "
                               "nom de fichier en .csv (pas « %1 »).")
                    .arg(arguments.constFirst()));
        return exportRace(name, arguments.constFirst(), env, streams);
    }
    if (parser.isSet(option::concoursSauvegarde)) {
        if (parser.values(option::concoursSauvegarde).size() > 1)
            return badUse(streams, QStringLiteral("--concours-sauvegarde n’est attendu qu’une fois."));
        if (!arguments.isEmpty())
            return badUse(streams, QStringLiteral("Argument inattendu : %1").arg(arguments.constFirst()));
        const QString path = parser.value(option::concoursSauvegarde);
        // A path with no file name part, such as one ending in a slash, is refused here as well as
        // an empty one.
        if (path.trimmed().isEmpty() || QFileInfo(path).fileName().isEmpty())
            return badUse(streams, QStringLiteral("--concours-sauvegarde demande un nom de fichier."));
        return copyClub(path, env, streams);
    }
    // When none of the other three options is set, the list is what remains, and it accepts no
    // positional argument.
    if (!arguments.isEmpty())
        return badUse(streams,
                      QStringLiteral("--concours-liste ne prend pas d’argument : « %1 » est de trop.")
                          .arg(arguments.constFirst()));
    return listRaces(env, streams);
}

} // namespace cli
