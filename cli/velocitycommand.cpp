// The race velocity and the arrival forecast on the command line (see
// velocitycommand.h). The figures all come from calc/velocity.h.
#include "velocitycommand.h"
#include "options.h"

#include "csv.h"
#include "lieux.h"
#include "releasepoint.h"
#include "stdtext.h"
#include "velocity.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace cli {

namespace {

// At most this many candidates are named in a refusal.
constexpr int kMaxCandidates = 20;

// The one value of an option, or a refusal when it is given more than once.
bool singleValue(const QCommandLineParser &parser, const QString &name, QString *value, Streams streams,
                 int *status)
{
    // On a repeat, *status receives badUse's code and false is returned. Otherwise *value holds
    // the one value, or an empty string when the option is absent, so callers still test isSet to
    // tell absent from empty.
    const QStringList values = parser.values(name);
    if (values.size() > 1) {
        *status = badUse(streams, QStringLiteral("L’option --%1 est donnée plusieurs fois.").arg(name));
        return false;
    }
    *value = values.isEmpty() ? QString() : values.first();
    return true;
}

// What the command line gives both commands, read and checked.
struct Options {
    // Kept raw; trimmedName is applied both when checking for a blank name and when searching the
    // point file.
    QString pointText; // as given
    velocity::Instant release = 0;
    // Left default-constructed unless --neutralisation is given and read.
    velocity::NightRule rule;
    // Read only for --vitesse; it stays 0 for the forecast.
    velocity::Instant arrival = 0; // the velocity only
    // Left default-constructed unless --vitesses is given.
    velocity::SpeedRange range;    // the forecast only
};

// The point found and its coordinates.
struct Common {
    QString name; // the point's name as listed, blanks trimmed
    // Latitude and both longitudes as the file holds them, passed to velocity::raceVelocity or
    // velocity::arrivalForecast.
    velocity::PointCoordinates point;
};

// A candidate as "NANTES : 471300 N, ouest 13300" (the longitude the
// distance takes).
QString candidateText(const ReleasePoint &point)
{
    // Only the longitude that raceday::pointUsesWestLongitude selects is shown, with its side.
    const QString longitude = !raceday::pointUsesWestLongitude(point.est, point.ouest)
        ? QStringLiteral("est ") + plainNumberText(point.est).trimmed()
        : QStringLiteral("ouest ") + plainNumberText(point.ouest).trimmed();
    return QStringLiteral("%1 : %2 N, %3")
        .arg(point.trimmedName(), plainNumberText(point.lat).trimmed(), longitude);
}

QString candidateList(const QList<ReleasePoint> &points)
{
    QString text;
    // At most kMaxCandidates points, each on its own indented line. With 25 points, 20 are listed,
    // followed by a line counting the 5 others.
    const int shown = int(std::min<qsizetype>(points.size(), kMaxCandidates));
    for (int i = 0; i < shown; ++i)
        text += QStringLiteral("\n  ") + candidateText(points.at(i));
    if (points.size() > shown)
        text += QStringLiteral("\n  … et %1 autres").arg(points.size() - shown);
    return text;
}

// Reads and checks every option of the command, without touching any file.
// Returns kOk, or kBadUse after a French message.
int readOptions(const QCommandLineParser &parser, bool forecast, Streams streams, Options *options)
{
    // The refusals that need no value come first: both commands together, a stray argument, and an
    // option that belongs to the other command.
    if (parser.isSet(option::vitesse) && parser.isSet(option::previsions))
        return badUse(streams, QStringLiteral("--vitesse et --previsions ne s’emploient pas ensemble."));
    if (!parser.positionalArguments().isEmpty())
        return badUse(streams,
                      QStringLiteral("Argument en trop : « %1 ».").arg(parser.positionalArguments().first()));
    if (forecast && parser.isSet(option::constat))
        return badUse(streams, QStringLiteral("L’option --constat ne s’emploie qu’avec --vitesse."));
    if (!forecast && parser.isSet(option::vitesses))
        return badUse(streams, QStringLiteral("L’option --vitesses ne s’emploie qu’avec --previsions."));

    // status is shared by the three singleValue calls. The || chain stops at the first repeated
    // option and returns the code stored for it.
    int status = kOk;
    QString releaseText, ruleText;
    if (!singleValue(parser, option::lieu, &options->pointText, streams, &status)
        || !singleValue(parser, option::lacher, &releaseText, streams, &status)
        || !singleValue(parser, option::neutralisation, &ruleText, streams, &status))
        return status;
    const QString command = forecast ? QStringLiteral("--previsions") : QStringLiteral("--vitesse");
    // Presence is tested with isSet because singleValue yields an empty string for an absent
    // option; command names the command in the message.
    if (!parser.isSet(option::lieu))
        return badUse(streams, QStringLiteral("%1 demande le lieu de lâcher : --lieu NOM.").arg(command));
    if (!parser.isSet(option::lacher))
        return badUse(
            streams,
            QStringLiteral("%1 demande l’heure du lâcher : --lacher \"JJ/MM/AAAA HH:MM:SS\".").arg(command));

    // The release is parsed before the point name is judged, so an unreadable time is reported
    // even when --lieu is blank.
    const auto release = velocity::readInstant(releaseText.toStdString());
    if (!release)
        return badUse(streams,
                      QStringLiteral("Heure du lâcher illisible : « %1 ». Écrivez JJ/MM/AAAA HH:MM:SS, "
                                     "par exemple 24/07/2027 07:15:00.")
                          .arg(releaseText));
    options->release = *release;

    // The rule's own reader supplies the error text, which is passed through unchanged.
    if (parser.isSet(option::neutralisation)) {
        const velocity::RuleReading rule = velocity::readNightRule(ruleText.toStdString());
        if (!rule.ok)
            return badUse(streams, fromStd(rule.error));
        options->rule = rule.rule;
    }

    // A name of blanks only, such as "   ", passes isSet but is refused here.
    if (trimmedName(options->pointText).isEmpty())
        return badUse(streams, QStringLiteral("Le nom du lieu de lâcher est vide."));

    // The velocity needs --constat, read once and parsed like the release; the forecast instead
    // takes an optional --vitesses range.
    if (!forecast) {
        QString arrivalText;
        if (!singleValue(parser, option::constat, &arrivalText, streams, &status))
            return status;
        if (!parser.isSet(option::constat))
            return badUse(
                streams,
                QStringLiteral("--vitesse demande l’heure du constat : --constat \"JJ/MM/AAAA HH:MM:SS\"."));
        const auto arrival = velocity::readInstant(arrivalText.toStdString());
        if (!arrival)
            return badUse(streams,
                          QStringLiteral("Heure du constat illisible : « %1 ». Écrivez JJ/MM/AAAA "
                                         "HH:MM:SS, par exemple 25/07/2027 06:40:12.")
                              .arg(arrivalText));
        options->arrival = *arrival;
    } else {
        QString speedsText;
        if (!singleValue(parser, option::vitesses, &speedsText, streams, &status))
            return status;
        if (parser.isSet(option::vitesses)) {
            const velocity::RangeReading reading = velocity::readSpeedRange(speedsText.toStdString());
            if (!reading.ok)
                return badUse(streams, fromStd(reading.error));
            options->range = reading.range;
        }
    }
    return kOk;
}

// Finds the point in the release-point file. Returns kOk, or kFailed after a
// French message: the file cannot be read, or holds no point of that name
// or several.
int findCommonPoint(const Options &options, const Environment &env, Streams streams, Common *common)
{
    // Searches the point file at env.distgenPath case-insensitively for the trimmed name. Exactly
    // one match fills *common; several lead to a list of those matches. No match leads to a list
    // of the points whose upper-cased name contains the upper-cased input, or of every point when
    // none does. An empty file is reported as empty.
    const PointFileRead file = readPointFile(env.distgenPath);
    // Each failure goes to standard error, flushed at once, and ends the run with kFailed rather
    // than kBadUse, since the options themselves were read.
    const auto fail = [&streams](const QString &message) {
        streams.err << message << '\n';
        streams.err.flush();
        return kFailed;
    };
    if (!file.ok)
        return fail(file.error);
    const QString given = trimmedName(options.pointText);
    const QList<qsizetype> found = findPoints(file.points, given, Qt::CaseInsensitive);
    if (found.size() > 1) {
        QList<ReleasePoint> matches;
        for (qsizetype i : found)
            matches << file.points.at(i);
        return fail(QStringLiteral("Plusieurs lieux de lâcher s’appellent « %1 » ; corrigez la liste dans "
                                   "l’éditeur :%2")
                        .arg(given, candidateList(matches)));
    }
    if (found.isEmpty()) {
        if (file.points.isEmpty())
            return fail(
                QStringLiteral("Le lieu de lâcher « %1 » n’est pas dans la liste : la liste de %2 est vide.")
                    .arg(given, env.distgenPath));
        // Example: "nant" matches no point exactly but lists NANTES, whose name contains "NANT".
        const QString wanted = given.toUpper();
        QList<ReleasePoint> near;
        for (const ReleasePoint &p : file.points) {
            if (p.trimmedName().toUpper().contains(wanted))
                near << p;
        }
        return fail(QStringLiteral("Le lieu de lâcher « %1 » n’est pas dans la liste. Lieux possibles :%2")
                        .arg(given, candidateList(near.isEmpty() ? file.points : near)));
    }
    // found holds exactly one index here, so first() is the point.
    const ReleasePoint &point = file.points.at(found.first());
    common->name = point.trimmedName();
    common->point = velocity::PointCoordinates{point.lat, point.est, point.ouest};
    return kOk;
}

// A remark, not a refusal: the times are the program's summer time.
void warnOutsideSummerTime(Streams streams, velocity::Instant t)
{
    // An empty remark from velocity::summerTimeRemark means there is nothing to say for that date.
    const std::string remark = velocity::summerTimeRemark(velocity::dateOf(t));
    if (remark.empty())
        return;
    streams.err << fromStd(remark) << '\n';
    streams.err.flush();
}

} // namespace

void addVelocityOptions(QCommandLineParser &parser)
{
    // Registers the two commands as flags and the five options they use, each taking a value.
    parser.addOption(
        QCommandLineOption(option::vitesse,
                           QStringLiteral("Calcule la vitesse d’un pigeon, les nuits neutralisées "
                                          "(avec --lieu, --lacher et --constat).")));
    parser.addOption(
        QCommandLineOption(option::previsions,
                           QStringLiteral("Prévoit l’heure d’arrivée pour une suite de vitesses, en CSV "
                                          "(avec --lieu et --lacher).")));
    parser.addOption(QCommandLineOption(
        option::lieu,
        QStringLiteral("Lieu de lâcher, par son nom (blancs autour et majuscules sans importance)."),
        QStringLiteral("NOM")));
    parser.addOption(QCommandLineOption(option::lacher,
                                        QStringLiteral("Date et heure du lâcher, en heure d’été (UT + 2 h)."),
                                        QStringLiteral("JJ/MM/AAAA HH:MM:SS")));
    parser.addOption(QCommandLineOption(
        option::constat, QStringLiteral("Date et heure du constat, en heure d’été (UT + 2 h)."),
        QStringLiteral("JJ/MM/AAAA HH:MM:SS")));
    parser.addOption(QCommandLineOption(
        option::neutralisation,
        QStringLiteral("Nuit neutralisée : colombier (par défaut), paris, aucune ou HH:MM-HH:MM."),
        QStringLiteral("REGLE")));
    parser.addOption(QCommandLineOption(
        option::vitesses,
        QStringLiteral("Vitesses des prévisions en m/min : première-dernière/pas (par défaut 800-1800/50)."),
        QStringLiteral("DEBUT-FIN/PAS")));
}

bool isVelocityCommand(const QCommandLineParser &parser)
{
    // Only --vitesse itself selects the velocity; its companion options alone do not.
    return parser.isSet(option::vitesse);
}

bool isForecastCommand(const QCommandLineParser &parser)
{
    return parser.isSet(option::previsions);
}

// Reads the options into a throwaway Options, touching no file; only the status is returned.
int checkVelocityCommand(const QCommandLineParser &parser, Streams streams)
{
    Options options;
    return readOptions(parser, false, streams, &options);
}

int checkForecastCommand(const QCommandLineParser &parser, Streams streams)
{
    Options options;
    return readOptions(parser, true, streams, &options);
}

// Reads the options, finds the point, then asks velocity::raceVelocity for the distance,
// neutralised time, flight time and speed, printed as labelled lines.
int runVelocityCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    Options options;
    if (const int status = readOptions(parser, false, streams, &options); status != kOk)
        return status;
    Common common;
    if (const int status = findCommonPoint(options, env, streams, &common); status != kOk)
        return status;

    const velocity::VelocityResult v = velocity::raceVelocity(env.loft, common.point, options.rule,
                                                              options.release, options.arrival);
    // The computation's refusal counts as a bad use, and its text is shown as given.
    if (!v.ok)
        return badUse(streams, fromStd(v.error));
    warnOutsideSummerTime(streams, options.release);
    // The arrival's remark is looked up only when its date differs from the release's, so the same
    // day is never remarked twice.
    if (velocity::dateOf(options.arrival) != velocity::dateOf(options.release))
        warnOutsideSummerTime(streams, options.arrival);

    streams.out << QStringLiteral("Lieu de lâcher : ") << common.name << '\n'
                << QStringLiteral("Distance : %1 m").arg(v.distance) << '\n'
                << QStringLiteral("Neutralisé : ") << fromStd(velocity::durationText(v.flight.neutralised))
                << '\n'
                << QStringLiteral("Temps de vol : ") << fromStd(velocity::durationText(v.flight.flight))
                << '\n'
                << QStringLiteral("Vitesse : ") << fromStd(velocity::velocityText(v.thousandths))
                << QStringLiteral(" m/min") << '\n';
    streams.out.flush();
    return kOk;
}

// The same steps as the velocity, then one CSV row per forecast row: the speed as a plain number
// and the arrival as velocity::instantText writes it.
int runForecastCommand(const QCommandLineParser &parser, const Environment &env, Streams streams)
{
    Options options;
    if (const int status = readOptions(parser, true, streams, &options); status != kOk)
        return status;
    Common common;
    if (const int status = findCommonPoint(options, env, streams, &common); status != kOk)
        return status;

    const velocity::Forecast f = velocity::arrivalForecast(env.loft, common.point, options.rule,
                                                           options.release, options.range);
    if (!f.ok)
        return badUse(streams, fromStd(f.error));
    // Only the release date is remarked; forecast arrivals that fall on later days get no remark.
    warnOutsideSummerTime(streams, options.release);

    QList<QStringList> rows;
    for (const velocity::ForecastRow &row : f.rows)
        rows << QStringList{QString::number(row.speed), fromStd(velocity::instantText(row.arrival))};
    const QByteArray bytes = csv::document({QStringLiteral("Vitesse (m/min)"), QStringLiteral("Arrivée")},
                                           rows, false);
    streams.out << QString::fromUtf8(bytes);
    streams.out.flush();
    return kOk;
}

} // namespace cli
