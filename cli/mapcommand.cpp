// The map on the command line (see mapcommand.h).
#include "mapcommand.h"
#include "options.h"

#include "checkedsave.h"
#include "clubdb.h"
#include "csv.h"
#include "mapexport.h"
#include "maprace.h"
#include "releasepoint.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <memory>

namespace cli {

namespace {

// The points of the file, or a French reason on standard error.
bool readPoints(const Environment &env, Streams streams, QList<ReleasePoint> *points)
{
    // On success the read's points are copied out through the pointer. On failure its error is
    // printed and flushed with Qt::endl.
    const PointFileRead read = readPointFile(env.distgenPath);
    if (!read.ok) {
        streams.err << read.error << Qt::endl;
        return false;
    }
    *points = read.points;
    return true;
}

// Reads the points, builds the check-list rows against the loft and worldCoast(), and prints them
// as one CSV document. It returns kOk whether or not any row is listed, and fails only when the
// release-point file cannot be read.
int runMapCheck(const Environment &env, Streams streams)
{
    QList<ReleasePoint> points;
    if (!readPoints(env, streams, &points))
        return kFailed;
    const QList<QStringList> rows = checkListRows(points, env.loft, worldCoast());
    streams.out << QString::fromUtf8(csv::document(checkListHeader(), rows, false));
    streams.out.flush();
    return kOk;
}

// Reads --largeur into *width (left as it is without the option); kOk, or
// kBadUse after a French message.
int readWidth(const QCommandLineParser &parser, MapFormat format, Streams streams, int *width)
{
    // Without the option, *width is left alone, so the caller's default stays.
    if (!parser.isSet(option::largeur))
        return kOk;
    const QStringList values = parser.values(option::largeur);
    if (values.size() > 1)
        return badUse(streams, QStringLiteral("--largeur n’est attendu qu’une fois."));
    // A PDF is refused whatever the value, because this check runs before the number is parsed.
    if (format == MapFormat::Pdf)
        return badUse(streams,
                      QStringLiteral("--largeur ne s’emploie pas avec un PDF, qui est une page A4."));
    const QString text = values.constFirst().trimmed();
    // The pattern allows only 1 to 6 digits after trimming, so toInt cannot overflow, and signs,
    // decimals and units are rejected. A non-match becomes -1, which falls below the minimum and
    // gets the same message. For example, " 800 " gives 800, while "1600px" and "2000000" both
    // give -1. The message quotes the value as the user typed it.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const int value = digits.match(text).hasMatch() ? text.toInt() : -1;
    if (value < kMapMinWidth || value > kMapMaxWidth)
        return badUse(streams,
                      QStringLiteral("--largeur attend un nombre entier de pixels de %1 à %2, pas « %3 ».")
                          .arg(kMapMinWidth)
                          .arg(QStringLiteral("10 000"))
                          .arg(values.constFirst()));
    *width = value;
    return kOk;
}

// The map file the command line asks for.
struct MapOutput {
    QString path;
    MapFormat format = MapFormat::Png;
    int width = kMapDefaultWidth; // pixels, for PNG and SVG
};

// Reads --carte and --largeur: everything the command line alone decides,
// before any file is read. kOk, or kBadUse after a French message.
int readMapOutput(const QCommandLineParser &parser, Streams streams, MapOutput *output)
{
    // runMapCommand only calls here when --carte is set, so constFirst always has a value.
    const QStringList files = parser.values(option::carte);
    if (files.size() > 1)
        return badUse(streams, QStringLiteral("--carte n’est attendu qu’une fois."));
    output->path = files.constFirst();
    if (output->path.trimmed().isEmpty())
        return badUse(streams, QStringLiteral("--carte demande un nom de fichier."));
    // Any suffix other than the three map formats gives no format.
    const std::optional<MapFormat> suffixFormat = mapFormatOf(output->path);
    if (!suffixFormat)
        return badUse(streams,
                      QStringLiteral("--carte : le nom du fichier doit finir par .png, .pdf ou .svg."));
    // ".png" alone names no file, only an extension (it would be a hidden file).
    const QString fileName = QFileInfo(output->path).fileName();
    // All three accepted suffixes are four characters long, so dropping the last four leaves the
    // name without its extension. For example, "cartes/.png" leaves "" and " .svg" leaves " ", and
    // both are refused.
    if (fileName.left(fileName.size() - 4).trimmed().isEmpty())
        return badUse(streams, QStringLiteral("--carte demande un nom de fichier avant son extension."));
    output->format = *suffixFormat;
    // The width is reset to the default before readWidth, which leaves it unchanged when --largeur
    // is absent.
    output->width = kMapDefaultWidth;
    return readWidth(parser, output->format, streams, &output->width);
}

// Makes sure Qt's GUI can draw: starts it on the offscreen platform, whatever
// the display, when no application runs yet (into *app). False after a French
// message when the application that runs has no GUI.
bool startGui(Streams streams, std::unique_ptr<QGuiApplication> *app)
{
    // With no application yet, one is built on the offscreen platform. The variable must be set
    // before the QGuiApplication is constructed. argc and argv are static because Qt requires them
    // to stay valid for the application's whole lifetime.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pelvaro";
        static char *argv[] = {name, nullptr};
        // Qt's own remarks while it starts (a runtime folder it makes up)
        // are not the user's business on the command line.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &) {});
        *app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    } else if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        streams.err << QStringLiteral("La carte ne peut pas être dessinée sans l’interface graphique de Qt.")
                    << Qt::endl;
        return false;
    }
    return true;
}

// Draws the scene's map and saves it as the output says; kOk, or kFailed
// after a French message.
int saveMap(const MapOutput &output, const MapScene &scene, Streams streams)
{
    // A loft warning does not stop the drawing. It goes to standard error so that the map is still
    // saved.
    const QString warning = scene.loftWarning();
    if (!warning.isEmpty())
        streams.err << QStringLiteral("Attention : %1 ; la carte est dessinée quand même.").arg(warning)
                    << Qt::endl;
    QString error;
    // mapFile reports failure with an empty byte array and sets the error text.
    const QByteArray bytes = mapFile(output.format, scene, output.width, &error);
    if (bytes.isEmpty()) {
        streams.err << QStringLiteral("La carte n’a pas pu être faite : %1.").arg(error) << Qt::endl;
        return kFailed;
    }
    // checkedSave's notice, when there is one, goes to standard error as a remark, not as a
    // failure.
    const SaveResult saved = checkedSave(output.path, bytes);
    if (!saved.ok) {
        streams.err << QStringLiteral("La carte n’a pas pu être enregistrée : %1").arg(saved.error)
                    << Qt::endl;
        return kFailed;
    }
    if (!saved.notice.isEmpty())
        streams.err << saved.notice << Qt::endl;
    return kOk;
}

// Counts the entries whose drawn() is true. The reported total minus this count is the number of
// points left off the map.
qsizetype drawnEntries(const MapScene &scene)
{
    qsizetype drawn = 0;
    for (const MapEntry &entry : scene.entries())
        drawn += entry.drawn() ? 1 : 0;
    return drawn;
}

// Draws the map of the points, saves it and says how many points it shows.
int writeMap(const MapOutput &output, const QList<ReleasePoint> &points, const Environment &env,
             Streams streams)
{
    MapScene scene;
    scene.setLoft(env.loft);
    scene.setPoints(points);
    if (const int status = saveMap(output, scene, streams); status != kOk)
        return status;
    // The drawn entries are counted only after the map is saved, so a failed save prints no
    // summary.
    const qsizetype drawn = drawnEntries(scene);
    streams.out << QStringLiteral("Carte enregistrée dans %1 : %2 lieu(x) dessiné(s) sur %3.")
                       .arg(QDir::toNativeSeparators(output.path))
                       .arg(drawn)
                       .arg(points.size())
                << Qt::endl;
    return kOk;
}

// The command line is checked first, then the release-point file is read, and only then does Qt
// start. A bad option or an unreadable file therefore fails without starting a GUI. app is
// declared here so that the QGuiApplication outlives writeMap and is destroyed when this function
// returns.
int runMapFile(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    MapOutput output;
    if (const int status = readMapOutput(parser, streams, &output); status != kOk)
        return status;
    QList<ReleasePoint> points;
    if (!readPoints(env, streams, &points))
        return kFailed;
    std::unique_ptr<QGuiApplication> app;
    if (!startGui(streams, &app))
        return kFailed;
    return writeMap(output, points, env, streams);
}

// Reads --concours: kOk, or kBadUse after a French message.
int readRaceName(const QCommandLineParser &parser, Streams streams, QString *name)
{
    // runMapCommand only reaches this function when --concours is set, so constFirst has a value.
    // The name is trimmed, so a name made only of spaces counts as empty.
    const QStringList values = parser.values(option::concours);
    if (values.size() > 1)
        return badUse(streams, QStringLiteral("--concours n’est attendu qu’une fois."));
    *name = values.constFirst().trimmed();
    if (name->isEmpty())
        return badUse(streams, QStringLiteral("--concours demande un nom de concours."));
    return kOk;
}

// The race of the club beside the release-point file, or a French reason on
// standard error.
std::optional<club::Race> readRace(const QString &name, const Environment &env, Streams streams)
{
    // The database path is derived from the release-point file's path and opened in Read mode.
    // exists() is asked only after open succeeds.
    club::Database db;
    const QString dbPath = club::databasePathFor(env.distgenPath);
    if (!db.open(dbPath, club::Database::Mode::Read)) {
        failed(streams, db.error());
        return std::nullopt;
    }
    if (!db.exists()) {
        failed(streams,
               QStringLiteral("Il n’y a pas encore de base du club (%1) : aucun concours à dessiner.")
                   .arg(QDir::toNativeSeparators(dbPath)));
        return std::nullopt;
    }
    // When no race comes back, the database's own error is shown if it has one; otherwise the
    // message says no race has that name. failed's status is not used, and the caller returns
    // kFailed on nullopt.
    std::optional<club::Race> race = db.race(name);
    if (!race)
        failed(streams,
               !db.error().isEmpty()
                   ? db.error()
                   : QStringLiteral("Aucun concours nommé « %1 » dans la base du club.").arg(name));
    return race;
}

// Draws the map of the race, saves it, names the lofts the check lists and
// says how many lofts it shows.
int writeRaceMap(const MapOutput &output, const club::Race &race, Streams streams)
{
    MapScene scene;
    scene.setRace(mapRaceOf(race.entries));
    // Each listed index is used both in race()->lofts and in entries(), so the two lists line up
    // by position.
    for (qsizetype index : scene.listedEntries()) {
        const MapRaceLoft &loft = scene.race()->lofts.at(index);
        streams.err << QStringLiteral("Attention : le colombier de l’amateur %1 (%2) : %3.")
                           .arg(loft.number)
                           .arg(loft.name.trimmed(), problemText(scene.entries().at(index).check))
                    << Qt::endl;
    }
    if (const int status = saveMap(output, scene, streams); status != kOk)
        return status;
    // The total is the number of scene entries, one per loft, so the message reads as drawn lofts
    // out of all lofts.
    streams.out << QStringLiteral("Carte du concours « %1 » enregistrée dans %2 : %3 colombier(s) dessiné(s) "
                                  "sur %4.")
                       .arg(QString::fromStdString(race.entries.race.name),
                            QDir::toNativeSeparators(output.path))
                       .arg(drawnEntries(scene))
                       .arg(scene.entries().size())
                << Qt::endl;
    return kOk;
}

int runRaceMapFile(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    // The output options are checked, then the race name, then the database is read, and only then
    // does the GUI start.
    MapOutput output;
    if (const int status = readMapOutput(parser, streams, &output); status != kOk)
        return status;
    QString name;
    if (const int status = readRaceName(parser, streams, &name); status != kOk)
        return status;
    const std::optional<club::Race> race = readRace(name, env, streams);
    if (!race)
        return kFailed;
    std::unique_ptr<QGuiApplication> app;
    if (!startGui(streams, &app))
        return kFailed;
    return writeRaceMap(output, *race, streams);
}

} // namespace

void addMapOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        option::carte,
        QStringLiteral(
            "Carte des lieux de lâcher autour du colombier (3 000 km au plus), enregistrée en PNG, "
            "PDF (une page A4 en paysage) ou SVG selon la fin du nom. Données : Natural Earth."),
        QStringLiteral("FICHIER")));
    parser.addOption(QCommandLineOption(
        option::largeur,
        QStringLiteral("Largeur de la carte PNG ou SVG, de 200 à 10 000 pixels (1 600 par défaut)."),
        QStringLiteral("PIXELS")));
    parser.addOption(QCommandLineOption(
        option::concours,
        QStringLiteral("Avec --carte : la carte du concours NOM de la base du club (club.sqlite, à côté du "
                       "fichier des lieux) : son lieu de lâcher, le colombier de chaque amateur et sa ligne "
                       "de vol, avec son numéro et sa distance officielle ; les colombiers en mer ou aux "
                       "coordonnées impossibles sont signalés."),
        QStringLiteral("NOM")));
    parser.addOption(QCommandLineOption(
        option::controle,
        QStringLiteral("Contrôle des lieux de lâcher : ceux en mer, à plus de 10 km des côtes Natural "
                       "Earth au 1:10 000 000, ceux aux coordonnées impossibles et ceux hors de la carte, "
                       "en CSV sur la sortie standard.")));
}

bool isMapCommand(const QCommandLineParser &parser)
{
    return parser.isSet(option::carte) || parser.isSet(option::largeur) || parser.isSet(option::controle)
        || parser.isSet(option::concours);
}

int runMapCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    const bool carte = parser.isSet(option::carte);
    const bool controle = parser.isSet(option::controle);
    // The tests run in order. If --carte and --controle are both absent, isMapCommand let the line
    // through only for --largeur, because a lone --concours was already refused above. That is why
    // the last message names --largeur.
    if (carte && controle)
        return badUse(streams,
                      QStringLiteral("--carte et --controle ne peuvent pas être demandés ensemble."));
    if (parser.isSet(option::concours) && !carte)
        return badUse(streams, QStringLiteral("--concours ne s’emploie qu’avec --carte."));
    if (controle) {
        if (parser.isSet(option::largeur))
            return badUse(streams, QStringLiteral("--largeur ne s’emploie qu’avec --carte."));
        return runMapCheck(env, streams);
    }
    if (!carte)
        return badUse(streams, QStringLiteral("--largeur ne s’emploie qu’avec --carte."));
    if (parser.isSet(option::concours))
        return runRaceMapFile(parser, env, streams);
    return runMapFile(parser, env, streams);
}

} // namespace cli
