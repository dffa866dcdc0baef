/*
 * Builds export files of release points in CSV, GPX or KML and writes them to disk. exportPoints
 * picks the builder from the path's suffix, saves the bytes with checkedSave, then counts exported
 * points and composes a summary, a notice and a full message. GPX and KML leave out points without
 * coordinates or outside the globe and list their names in skipped. inexactPoints separately lists
 * points that a re-import would not give back identically, including repeated names. Positions
 * come from positionOf and are turned into degree text by xmlDegrees or degreesText.
 */
#include "exchangewrite.h"

#include "checkedsave.h"
#include "csv.h"
#include "exchangecoords.h"
#include "exchangeread.h"
#include "lieux.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamWriter>

#include <cmath>

namespace exchange {

namespace {

QString column(const QString &line, int index)
{
    // Cuts one fixed-width field out of a line made by pointLine. Fields start after the
    // kNameLength part and are each kColumnWidth wide. Indexes 0, 1 and 2 feed the Latitude,
    // Longitude est and Longitude ouest columns.
    return line.mid(kNameLength + index * kColumnWidth, kColumnWidth).trimmed();
}

// A name as XML 1.0 can hold it: characters it cannot hold become '?'.
QString xmlText(const QString &text)
{
    QString out = text;
    // A valid high-low surrogate pair is kept, and both halves are stepped over. A lone surrogate,
    // a control character other than tab, LF and CR, and U+FFFE or U+FFFF each become '?'; "A",
    // U+0001, "B" gives "A?B".
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        const bool surrogatePair = QChar::isHighSurrogate(c) && i + 1 < out.size()
            && out[i + 1].isLowSurrogate();
        if (surrogatePair) {
            ++i;
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF
            || QChar::isSurrogate(c))
            out[i] = u'?';
    }
    return out;
}

// The longitude used for a point: east when it is not 0, else west (negative).
struct Position {
    double lat = 0;
    double lonValue = 0; // DDMMSS
    bool west = false;
};

Position positionOf(const Lieu &l)
{
    Position p;
    p.lat = l.lat;
    p.west = raceday::pointUsesWestLongitude(l.est, l.ouest);
    p.lonValue = p.west ? l.ouest : l.est;
    return p;
}

// Degrees with 8 decimals and a point; false when outside the globe.
bool xmlDegrees(const Position &p, QString &lat, QString &lon)
{
    const double la = degreesOf(p.lat);
    const double lo = degreesOf(p.lonValue);
    // Written as negated comparisons so that a NaN from degreesOf also fails, and the point is
    // left out.
    if (!(std::fabs(la) <= 90) || !(std::fabs(lo) <= 180))
        return false;
    lat = degreesText(p.lat, false, u'.');
    lon = degreesText(p.lonValue, p.west, u'.');
    return true;
}

QString listText(const QStringList &items, int max)
{
    QString text;
    // Each item goes on its own indented line. Past max only a count is added, so 23 items with
    // max 20 give 20 lines then "… et 3 autres".
    for (int i = 0; i < items.size() && i < max; ++i)
        text += QStringLiteral("\n  ") + items.at(i);
    if (items.size() > max)
        text += QStringLiteral("\n  … et %1 autres").arg(items.size() - max);
    return text;
}

} // namespace

QByteArray csvContent(const QList<ReleasePoint> &points)
{
    // readCsv recognises these headers. Because degrees columns are present, a re-import reads the
    // DDMMSS columns strictly and checks the degrees columns against them.
    const QStringList header = {QStringLiteral("Lieu"),
                                QStringLiteral("Latitude"),
                                QStringLiteral("Longitude est"),
                                QStringLiteral("Longitude ouest"),
                                QStringLiteral("Latitude (degrés)"),
                                QStringLiteral("Longitude (degrés)")};
    QList<QStringList> rows;
    rows.reserve(points.size());
    for (const ReleasePoint &point : points) {
        const QString line = pointLine(point);
        QStringList row = {point.trimmedName(), column(line, 0), column(line, 1), column(line, 2)};
        // A point without coordinates still gets its three fixed-width cells, but its degrees
        // cells stay empty; degrees use a decimal comma.
        if (hasCoordinates(point)) {
            const Position p = positionOf(point.lieu());
            row << degreesText(p.lat, false, u',') << degreesText(p.lonValue, p.west, u',');
        } else {
            row << QString() << QString();
        }
        rows.append(row);
    }
    return csv::document(header, rows, true);
}

QByteArray gpxContent(const QList<ReleasePoint> &points, QStringList *skipped)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    w.writeStartElement(QStringLiteral("gpx"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    w.writeAttribute(QStringLiteral("creator"), QStringLiteral("Pelvaro"));
    for (const ReleasePoint &point : points) {
        QString lat, lon;
        // Points without coordinates or outside the globe are left out, and their trimmed names
        // are collected when skipped is not null.
        if (!hasCoordinates(point) || !xmlDegrees(positionOf(point.lieu()), lat, lon)) {
            if (skipped)
                skipped->append(point.trimmedName());
            continue;
        }
        w.writeStartElement(QStringLiteral("wpt"));
        w.writeAttribute(QStringLiteral("lat"), lat);
        w.writeAttribute(QStringLiteral("lon"), lon);
        w.writeTextElement(QStringLiteral("name"), xmlText(point.trimmedName()));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray kmlContent(const QList<ReleasePoint> &points, const raceday::Loft &loft, QStringList *skipped)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    w.writeStartElement(QStringLiteral("kml"));
    w.writeStartElement(QStringLiteral("Document"));
    w.writeTextElement(QStringLiteral("name"), QStringLiteral("Lieux de lâcher"));
    auto placemark = [&w](const QString &name, const QString &lat, const QString &lon) {
        w.writeStartElement(QStringLiteral("Placemark"));
        w.writeTextElement(QStringLiteral("name"), xmlText(name));
        w.writeStartElement(QStringLiteral("Point"));
        // KML orders coordinates as longitude, latitude, altitude, with altitude 0 here.
        w.writeTextElement(QStringLiteral("coordinates"), QStringLiteral("%1,%2,0").arg(lon, lat));
        w.writeEndElement();
        w.writeEndElement();
    };
    // The loft is placed where its figures put it.
    Position home;
    home.lat = loft.lat;
    home.west = raceday::figuresUseWestLongitude(loft);
    home.lonValue = home.west ? loft.ouest : loft.est;
    QString lat, lon;
    // The loft placemark is written only when its values are valid coordinates inside the globe;
    // otherwise it is silently left out and not added to skipped.
    if (isCoordinate(home.lat, Axis::Latitude) && isCoordinate(home.lonValue, Axis::Longitude)
        && xmlDegrees(home, lat, lon))
        placemark(QStringLiteral("Colombier"), lat, lon);
    for (const ReleasePoint &point : points) {
        if (!hasCoordinates(point) || !xmlDegrees(positionOf(point.lieu()), lat, lon)) {
            if (skipped)
                skipped->append(point.trimmedName());
            continue;
        }
        placemark(point.trimmedName(), lat, lon);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QStringList inexactPoints(const QList<ReleasePoint> &points)
{
    QStringList out;
    QHash<QString, int> seen;
    for (const ReleasePoint &point : points) {
        const QString name = point.trimmedName();
        QString reason = inexactReason(point);
        // Names are compared upper-cased, so "Paris" followed by "PARIS" marks the second as "nom
        // en double". The first occurrence is never flagged, and a point already inexact keeps its
        // own reason. The hash serves as a set, and its values are not used.
        const QString key = name.toUpper();
        if (reason.isEmpty() && seen.contains(key))
            reason = QStringLiteral("nom en double");
        seen.insert(key, 1);
        if (!reason.isEmpty())
            out.append(QStringLiteral("%1 : %2").arg(name, reason));
    }
    return out;
}

ExportResult exportPoints(const QString &path, const QList<ReleasePoint> &points, const raceday::Loft &loft)
{
    ExportResult r;
    const Format format = formatOfPath(path);
    QByteArray content;
    // An unknown suffix returns before anything is written.
    switch (format) {
    case Format::Csv:
        content = csvContent(points);
        break;
    case Format::Gpx:
        content = gpxContent(points, &r.skipped);
        break;
    case Format::Kml:
        content = kmlContent(points, loft, &r.skipped);
        break;
    default:
        r.ok = false;
        r.error = QStringLiteral(
                      "Impossible d’exporter vers %1 : format inconnu, le nom du fichier doit finir "
                      "par %2")
                      .arg(QDir::toNativeSeparators(path), extensionsText(false));
        return r;
    }
    const SaveResult saved = checkedSave(path, content);
    if (!saved.ok) {
        r.ok = false;
        r.error = saved.error;
        return r;
    }
    // For CSV nothing is skipped, so every point counts as exported.
    r.exported = int(points.size() - r.skipped.size());
    r.inexact = inexactPoints(points);
    // The singular form is used for 0 or 1 exported point.
    r.summary = r.exported > 1 ? QStringLiteral("%1 lieux exportés dans %2.")
                               : QStringLiteral("%1 lieu exporté dans %2.");
    r.summary = r.summary.arg(r.exported).arg(QDir::toNativeSeparators(path));
    QStringList notices;
    if (!r.skipped.isEmpty())
        notices << QStringLiteral("Ces lieux n’ont pas pu être exportés (leurs valeurs ne sont pas des "
                                  "coordonnées) :")
                + listText(r.skipped, 20);
    if (!r.inexact.isEmpty())
        notices << QStringLiteral("Ces lieux ne sont pas exactement échangeables : une importation de ce "
                                  "fichier ne les redonnerait pas à l’identique :")
                + listText(r.inexact, 20);
    // notice holds the warnings without the summary. message starts from the summary and adds the
    // same warnings, and the save notice ends both.
    r.notice = notices.join(QStringLiteral("\n\n"));
    if (!saved.notice.isEmpty())
        r.notice += (r.notice.isEmpty() ? QString() : QStringLiteral("\n")) + saved.notice;
    r.message = r.summary;
    if (!notices.isEmpty())
        r.message += QStringLiteral("\n\n") + notices.join(QStringLiteral("\n\n"));
    if (!saved.notice.isEmpty())
        r.message += u'\n' + saved.notice;
    return r;
}

} // namespace exchange
