/*
 * Turns the bytes of a CSV or GPX file into release points, each with its file line, its name and
 * a DDMMSS latitude plus an east or a west longitude. readPointsFile picks the reader from the
 * path's suffix, checks the file on disk and its size, then hands the bytes to readCsv or readGpx.
 * Both readers pass the bytes through decodeText first. A whole-file problem yields a SourceFile
 * with ok false and a reason, while a row or waypoint whose coordinates cannot be read is kept in
 * points with ok false. The CSV path goes header line, separator, column roles, then one readRow
 * per record, all sharing one Columns table.
 */
#include "exchangeread.h"

#include "csv.h"
#include "exchangecoords.h"
#include "lieux.h"
#include "suffixformat.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace exchange {

namespace {

// Every whole-file refusal goes through here, so ok is false, error holds the reason and points
// stays empty.
SourceFile failed(const QString &why)
{
    SourceFile f;
    f.ok = false;
    f.error = why;
    return f;
}

// The length comes from strlen, so the terminating NUL of the literal is not part of the signature
// compared.
bool startsWith(const QByteArray &bytes, const char *magic)
{
    return bytes.startsWith(QByteArrayView(magic, qsizetype(std::strlen(magic))));
}

// What a file holds when its first bytes say so: a reason why it is not a
// text file, or an empty string.
QString foreignContent(const QByteArray &bytes)
{
    // These are well-known signatures at offset 0: ZIP (which also covers .xlsx and .ods
    // workbooks), the compound-document header of old .xls files, PDF and gzip. Any other start
    // yields an empty string, and the caller goes on to decode the text.
    if (startsWith(bytes, "PK\x03\x04"))
        return QStringLiteral("c’est une archive ZIP (un classeur .xlsx ou .ods ?), pas un fichier texte : "
                              "enregistrez-le d’abord au format CSV");
    if (startsWith(bytes, "\xD0\xCF\x11\xE0"))
        return QStringLiteral("c’est un classeur Excel (.xls), pas un fichier texte : "
                              "enregistrez-le d’abord au format CSV");
    if (startsWith(bytes, "%PDF"))
        return QStringLiteral("c’est un document PDF, pas un fichier texte");
    if (startsWith(bytes, "\x1F\x8B"))
        return QStringLiteral("c’est un fichier compressé (gzip), pas un fichier texte");
    return {};
}

// Decodes a text file: UTF-8 (byte-order mark or none), UTF-16 with its
// byte-order mark, or Windows-1252 when the bytes are not UTF-8. An empty
// string and a French reason in *error when the content is binary.
QString decodeText(const QByteArray &bytes, const QString &kind, QString *error, bool *isUtf8 = nullptr)
{
    // Reset first so that every refusal path leaves *isUtf8 false; only a clean UTF-8 decode sets
    // it to true.
    if (isUtf8)
        *isUtf8 = false;
    QString foreign = foreignContent(bytes);
    if (!foreign.isEmpty()) {
        *error = foreign;
        return {};
    }
    // UTF-16 is recognised only by its byte-order mark, and the two mark bytes are sliced off
    // before decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError()) {
            *error = QStringLiteral("le texte UTF-16 est abîmé : ce n’est pas un fichier %1").arg(kind);
            return {};
        }
        // Control characters are judged after decoding here, because in UTF-16 the raw bytes of
        // ordinary text contain zeros. Tab, LF, CR and form feed are allowed.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') {
                *error = QStringLiteral(
                             "le fichier contient des données binaires : ce n’est pas un fichier %1")
                             .arg(kind);
                return {};
            }
        }
        return text;
    }
    // On the 8-bit path the check runs on the raw bytes before any decoding, so UTF-16 without a
    // mark is refused here: each ASCII letter in it has a zero byte beside it. Bytes of 0x80 and
    // above pass, which leaves multi-byte text alone.
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') {
            *error = QStringLiteral("le fichier contient des données binaires : ce n’est pas un fichier %1")
                         .arg(kind);
            return {};
        }
    }
    QByteArrayView view(bytes);
    // A UTF-8 byte-order mark is dropped so that it does not end up in front of the first header
    // name.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless, so the decoder keeps no partial sequence. Any invalid byte sets hasError, and the
    // whole text is then decoded again by decodeName, with *isUtf8 left false.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError())
        text = decodeName(view.toByteArray());
    else if (isUtf8)
        *isUtf8 = true;
    return text;
}

// An empty view counts as blank. Used both for whole files and for single fields.
bool isBlankText(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// ---- CSV ---------------------------------------------------------------------------

enum Role { kName, kLat, kEst, kOuest, kLon, kRoleCount };

// Makes header names comparable: the text is decomposed to NFD and lower-cased, combining accents
// are dropped, and _ - . : and white space become single spaces. For example "Localité" gives
// "localite" and "Nom_du-lieu" gives "nom du lieu".
QString normalizedHeader(const QString &header)
{
    const QString decomposed = header.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'_' || c == u'-' || c == u'.' || c == u':' || c.isSpace())
            out += u' ';
        else
            out += c;
    }
    return out.simplified();
}

// The role of a column and whether it holds degrees; false for a column the
// import does not use.
bool roleOfHeader(const QString &header, Role &role, bool &degrees)
{
    // Traced with "Latitude en degrés": it normalizes to "latitude en degres", and degrees is true
    // because of "degre". The words "en" and "degres" are then removed, and the base "latitude"
    // gives kLat with degrees set. "Longitude ouest (°)" keeps "longitude ouest" after the cut at
    // '(' and gives kOuest with degrees.
    QString h = normalizedHeader(header);
    degrees = h.contains(QStringLiteral("degre")) || h.contains(u'°') || h.contains(QStringLiteral("decima"))
        || h.contains(QStringLiteral("(deg"));
    // The base name: without its parenthesised part and the words about degrees.
    const qsizetype paren = h.indexOf(u'(');
    if (paren >= 0)
        h.truncate(paren);
    h.remove(u'°');
    QStringList words = h.split(u' ', Qt::SkipEmptyParts);
    words.removeIf([](const QString &w) {
        return w == QLatin1String("degres") || w == QLatin1String("degre") || w == QLatin1String("deg")
            || w == QLatin1String("decimaux") || w == QLatin1String("decimal")
            || w == QLatin1String("decimales") || w == QLatin1String("en") || w == QLatin1String("dd");
    });
    const QString base = words.join(u' ');
    static const QStringList names = {QStringLiteral("lieu"),        QStringLiteral("nom"),
                                      QStringLiteral("name"),        QStringLiteral("lieu de lacher"),
                                      QStringLiteral("nom du lieu"), QStringLiteral("lieux"),
                                      QStringLiteral("localite"),    QStringLiteral("ville")};
    static const QStringList lats = {QStringLiteral("latitude"), QStringLiteral("lat")};
    static const QStringList ests = {QStringLiteral("longitude est"), QStringLiteral("est"),
                                     QStringLiteral("east"),          QStringLiteral("longitude e"),
                                     QStringLiteral("lon est"),       QStringLiteral("long est")};
    static const QStringList ouests = {
        QStringLiteral("longitude ouest"), QStringLiteral("ouest"),       QStringLiteral("west"),
        QStringLiteral("longitude o"),     QStringLiteral("longitude w"), QStringLiteral("longitude west"),
        QStringLiteral("lon ouest"),       QStringLiteral("long ouest")};
    static const QStringList lons = {QStringLiteral("longitude"), QStringLiteral("lon"),
                                     QStringLiteral("long"), QStringLiteral("lng")};
    // Each list must match the whole base, so "longitude est" is kEst and never the plain
    // "longitude" of kLon.
    if (names.contains(base))
        role = kName;
    else if (lats.contains(base))
        role = kLat;
    else if (ests.contains(base))
        role = kEst;
    else if (ouests.contains(base))
        role = kOuest;
    else if (lons.contains(base))
        role = kLon;
    else
        return false;
    // A name column is never a degrees column, whatever words its header holds, so it always lands
    // in slot 0 of Columns.
    if (role == kName)
        degrees = false;
    return true;
}

const char *roleText(Role role)
{
    // Only used to build the duplicate-column message; kLon and any other value fall to the
    // default.
    switch (role) {
    case kName:
        return "le nom du lieu";
    case kLat:
        return "la latitude";
    case kEst:
        return "la longitude est";
    case kOuest:
        return "la longitude ouest";
    default:
        return "la longitude";
    }
}

struct Columns {
    // readColumns fills this with -1 for each absent column. Slot 0 holds the plain (DDMMSS or
    // guessed) column and slot 1 the degrees one. plainKind tells readCoordinate how to read the
    // slot-0 cells.
    std::array<std::array<int, 2>, kRoleCount> index{}; // [role][degrees]: column or -1
    CellKind plainKind = CellKind::Guess;
};

QString cellOf(const QStringList &fields, int index)
{
    // A row shorter than the header simply gets empty cells for the missing columns; each cell is
    // trimmed.
    return index >= 0 && index < fields.size() ? fields.at(index).trimmed() : QString();
}

// The longitude of one side of the file (DDMMSS side or degrees side) of a row.
struct Longitude {
    // present becomes true as soon as any longitude cell of that side is non-empty, even when
    // reading it then fails.
    bool present = false;
    bool ok = true;
    QString error;
    std::int64_t ddmmss = 0;
    bool west = false;
    double arc = 0; // signed, west negative
};

Longitude readLongitude(const QStringList &fields, const Columns &cols, int deg, CellKind kind)
{
    Longitude out;
    // A combined Longitude column takes precedence: when its cell is filled, the est and ouest
    // cells of the same side are not read at all.
    const QString combined = cellOf(fields, cols.index[kLon][deg]);
    const QString suffix = deg ? QStringLiteral(" (degrés)") : QString();
    if (!combined.isEmpty()) {
        out.present = true;
        const Coordinate c = readCoordinate(combined, Axis::Longitude, kind,
                                            QStringLiteral("longitude") + suffix);
        if (!c.ok) {
            out.ok = false;
            out.error = c.error;
            return out;
        }
        out.ddmmss = c.ddmmss;
        out.west = c.negative;
        // arc carries the sign, so readRow can compare it directly with the other side's value.
        out.arc = c.negative ? -c.arc : c.arc;
        return out;
    }
    const QString est = cellOf(fields, cols.index[kEst][deg]);
    const QString ouest = cellOf(fields, cols.index[kOuest][deg]);
    if (est.isEmpty() && ouest.isEmpty())
        return out;
    out.present = true;
    Coordinate e, o;
    if (!est.isEmpty()) {
        e = readCoordinate(est, Axis::Longitude, kind, QStringLiteral("longitude est") + suffix);
        // An east cell holding a minus sign, or a value readCoordinate marks as negative, is
        // refused rather than moved to the west.
        if (e.ok && (e.minusSign || e.negative)) {
            e.ok = false;
            e.error = QStringLiteral("longitude est%1 négative ou ouest : « %2 »").arg(suffix, est);
        }
        if (!e.ok) {
            out.ok = false;
            out.error = e.error;
            return out;
        }
    }
    if (!ouest.isEmpty()) {
        o = readCoordinate(ouest, Axis::Longitude, kind, QStringLiteral("longitude ouest") + suffix);
        // The west cell is refused on a minus sign or an explicit E letter; other readable values
        // are accepted as west.
        if (o.ok && (o.minusSign || o.letter == u'E')) {
            o.ok = false;
            o.error = QStringLiteral("longitude ouest%1 négative ou est : « %2 »").arg(suffix, ouest);
        }
        if (!o.ok) {
            out.ok = false;
            out.error = o.error;
            return out;
        }
    }
    // Both cells non-zero is contradictory and refuses the row, but a zero in the other cell is
    // tolerated.
    if (e.ddmmss != 0 && o.ddmmss != 0) {
        out.ok = false;
        out.error = QStringLiteral("une longitude est et une longitude ouest à la fois");
        return out;
    }
    // West is chosen only with a non-zero value. When both are zero or only est is given, the
    // point is east, so a row with ouest 0 alone ends up as east 0.
    if (o.ddmmss != 0) {
        out.ddmmss = o.ddmmss;
        out.west = true;
        out.arc = -o.arc;
    } else {
        out.ddmmss = e.ddmmss;
        out.arc = e.arc;
    }
    return out;
}

// True when the two angles (hundredths of a second) differ by more than one.
bool disagree(double a, double b)
{
    // The 1e-6 margin keeps a difference of exactly one, computed in floating point, from counting
    // as a mismatch. A difference of 1.0000005 passes and one of 1.01 does not.
    return std::fabs(a - b) > 1.0 + 1e-6;
}

SourcePoint readRow(const QStringList &fields, const Columns &cols, int line)
{
    SourcePoint p;
    p.line = line;
    // The name is taken untrimmed and is empty when the row is shorter than the name column. It is
    // recorded even for refused rows.
    p.name = cols.index[kName][0] >= 0 && cols.index[kName][0] < fields.size()
        ? fields.at(cols.index[kName][0])
        : QString();
    // Returns a copy of p with ok false, so each failure ends the function in one statement with
    // the line and name still filled in.
    auto refuse = [&](const QString &why) {
        p.ok = false;
        p.error = why;
        return p;
    };

    // Latitude: the DDMMSS column counts, the degrees column is checked.
    const QString latPlain = cellOf(fields, cols.index[kLat][0]);
    const QString latDeg = cellOf(fields, cols.index[kLat][1]);
    if (latPlain.isEmpty() && latDeg.isEmpty())
        return refuse(QStringLiteral("latitude manquante"));
    Coordinate lat;
    // When both latitude cells are filled, the plain one gives the value and the degrees one must
    // agree with it. A parse failure in either cell refuses the row.
    if (!latPlain.isEmpty()) {
        lat = readCoordinate(latPlain, Axis::Latitude, cols.plainKind, QStringLiteral("latitude"));
        if (!lat.ok)
            return refuse(lat.error);
        if (!latDeg.isEmpty()) {
            const Coordinate check = readCoordinate(latDeg, Axis::Latitude, CellKind::Degrees,
                                                    QStringLiteral("latitude (degrés)"));
            if (!check.ok)
                return refuse(check.error);
            if (disagree(double(arcOfDdmmss(lat.ddmmss)), check.arc))
                return refuse(
                    QStringLiteral("la latitude en degrés « %1 » ne correspond pas à la latitude « %2 » "
                                   "(écart de plus d’un centième de seconde)")
                        .arg(latDeg, latPlain));
        }
    } else {
        lat = readCoordinate(latDeg, Axis::Latitude, CellKind::Degrees, QStringLiteral("latitude (degrés)"));
        if (!lat.ok)
            return refuse(lat.error);
    }

    // Both sides are read before one is chosen, so a malformed degrees cell refuses the row even
    // when the plain side is correct.
    const Longitude plain = readLongitude(fields, cols, 0, cols.plainKind);
    if (!plain.ok)
        return refuse(plain.error);
    const Longitude deg = readLongitude(fields, cols, 1, CellKind::Degrees);
    if (!deg.ok)
        return refuse(deg.error);
    if (!plain.present && !deg.present)
        return refuse(QStringLiteral("longitude manquante"));
    Longitude lon = plain.present ? plain : deg;
    if (plain.present && deg.present) {
        // The plain value is given a sign so that a west DDMMSS longitude is compared with a
        // negative degrees value.
        const double exact = double(arcOfDdmmss(plain.ddmmss)) * (plain.west ? -1 : 1);
        if (disagree(exact, deg.arc))
            return refuse(QStringLiteral("la longitude en degrés ne correspond pas à la longitude DDMMSS "
                                         "(écart de plus d’un centième de seconde)"));
    }
    p.ok = true;
    p.lat = lat.ddmmss;
    // At most one of est and ouest is non-zero; the other is left at 0.
    p.est = lon.west ? 0 : lon.ddmmss;
    p.ouest = lon.west ? lon.ddmmss : 0;
    return p;
}

// Moves `pos` past the blank lines before the header, counting them.
void skipBlankLines(const QString &text, qsizetype *pos, int *lineNo)
{
    // Each pass measures one line. CRLF counts as a single break, and so does a lone CR or LF.
    // lineNo goes up once per skipped line, so row numbers stay those of the file.
    while (*pos < text.size()) {
        qsizetype end = *pos;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!isBlankText(QStringView(text).mid(*pos, end - *pos)))
            break;
        *pos = end;
        if (*pos < text.size())
            *pos += (text[*pos] == u'\r' && *pos + 1 < text.size() && text[*pos + 1] == u'\n') ? 2 : 1;
        ++*lineNo;
    }
}

// The header's separator: the first of ";", tab and "," found outside
// quotes. No value when the line holds a digit: it is not a header.
std::optional<QChar> separatorOfHeader(QStringView headerLine)
{
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    // Separators inside quotes are ignored; digits are not, so a digit anywhere on the line means
    // it is data. "Lieu;Lat,Lon" gives ';' because a semicolon beats a comma. A line with none of
    // the three still gives ','.
    for (QChar c : headerLine) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u',')
            ++commas;
        if (c.isDigit())
            return std::nullopt;
    }
    return semicolons > 0 ? QChar(u';') : tabs > 0 ? QChar(u'\t') : QChar(u',');
}

// The columns the header names; a French reason when a column is named
// twice or the name, the latitude or every longitude is missing.
QString readColumns(const QStringList &header, Columns *cols)
{
    // Every slot starts at -1, so a role the header does not name reads as absent.
    for (auto &r : cols->index)
        r = {-1, -1};
    bool anyDegrees = false;
    for (int i = 0; i < header.size(); ++i) {
        Role role;
        bool degrees = false;
        if (!roleOfHeader(header.at(i), role, degrees))
            continue;
        int &slot = cols->index[role][degrees ? 1 : 0];
        // The same role and kind twice is refused. A plain column and a degrees column for the
        // same role fill different slots, so both are kept.
        if (slot >= 0)
            return QStringLiteral("deux colonnes donnent %1%2 : « %3 » et « %4 »")
                .arg(QString::fromUtf8(roleText(role)), degrees ? QStringLiteral(" en degrés") : QString(),
                     header.at(slot).trimmed(), header.at(i).trimmed());
        slot = i;
        anyDegrees = anyDegrees || degrees;
    }
    // The name column must be a plain one, while latitude and longitude may be plain, degrees or
    // both.
    if (cols->index[kName][0] < 0)
        return QStringLiteral("aucune colonne ne donne le nom du lieu (« Lieu » ou « Nom »)");
    if (cols->index[kLat][0] < 0 && cols->index[kLat][1] < 0)
        return QStringLiteral("aucune colonne ne donne la latitude (« Latitude »)");
    bool anyLongitude = false;
    for (Role r : {kEst, kOuest, kLon})
        anyLongitude = anyLongitude || cols->index[r][0] >= 0 || cols->index[r][1] >= 0;
    if (!anyLongitude)
        return QStringLiteral("aucune colonne ne donne la longitude (« Longitude est », "
                              "« Longitude ouest » ou « Longitude »)");
    // As soon as any degrees column exists, the plain columns are read strictly as DDMMSS. Without
    // one, readCoordinate guesses the form of each cell.
    cols->plainKind = anyDegrees ? CellKind::Ddmmss : CellKind::Guess;
    return QString();
}

// The points of the rows after the header, from `pos`; a French reason when
// a quote is never closed.
QString readRows(const QString &text, qsizetype pos, int lineNo, QChar sep, const QStringList &header,
                 const Columns &cols, QList<SourcePoint> *points)
{
    while (pos < text.size()) {
        // The line is noted before readRecord moves lineNo past the record, so a record whose
        // quoted field spans several lines reports its first line.
        const int line = lineNo;
        const csv::Record record = csv::readRecord(text, pos, sep, lineNo);
        // A quote never closed swallows every line after it: the file's
        // points cannot be told apart any more.
        if (record.unclosedQuoteLine)
            return QStringLiteral("des guillemets ouverts à la ligne %1 ne sont jamais fermés")
                .arg(record.unclosedQuoteLine);
        const QStringList &fields = record.fields;
        // A record whose fields are all blank, such as an empty line or ";;", is skipped and
        // produces no point.
        bool blank = true;
        for (const QString &f : fields)
            blank = blank && isBlankText(f);
        if (blank)
            continue;
        qsizetype used = fields.size();
        // Trailing blank fields beyond the header count are ignored. With a 3-column header,
        // "A;1;2;;" is read as 3 fields, while "A;1;2;x" keeps 4 and gives a refused point.
        while (used > header.size() && isBlankText(fields.at(used - 1)))
            --used;
        if (used > header.size()) {
            SourcePoint p;
            p.line = line;
            p.name = cellOf(fields, cols.index[kName][0]);
            p.error = QStringLiteral("la ligne a %1 champs, l’en-tête %2").arg(used).arg(header.size());
            points->append(p);
            continue;
        }
        points->append(readRow(fields, cols, line));
    }
    return QString();
}

} // namespace

namespace {

// The exchange formats, in the order their extensions are listed.
constexpr SuffixFormat<Format> kSuffixes[] = {
    {"csv", Format::Csv}, {"gpx", Format::Gpx}, {"kml", Format::Kml}};

} // namespace

Format formatOfPath(const QString &path)
{
    // Suffixes with no match become Format::Unknown.
    return formatOfSuffix(path, kSuffixes).value_or(Format::Unknown);
}

bool canImport(Format format)
{
    // formatOfPath recognises KML, but KML is not accepted for import here.
    return format == Format::Csv || format == Format::Gpx;
}

QString extensionsText(bool importable, const QString &lastJoin)
{
    QStringList names;
    for (const SuffixFormat<Format> &entry : kSuffixes) {
        if (!importable || canImport(entry.format))
            names.append(QLatin1Char('.') + QLatin1String(entry.suffix));
    }
    // takeLast needs at least one name, and the three entries of kSuffixes give two or three. With
    // importable true and "et", the result is ".csv et .gpx".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + lastJoin + QLatin1Char(' ') + last;
}

QString importRefusal(Format format)
{
    if (canImport(format))
        return QString();
    if (format == Format::Kml)
        return QStringLiteral(
                   "les fichiers KML ne peuvent pas être importés : seuls les fichiers %1 le peuvent")
            .arg(extensionsText(true, QStringLiteral("et")));
    // Unknown formats use the default joining word of extensionsText.
    return QStringLiteral("format inconnu : le nom du fichier doit finir par %1").arg(extensionsText(true));
}

SourceFile readCsv(const QByteArray &bytes)
{
    // Emptiness is checked here on the raw bytes and again on the decoded text below, which also
    // catches a file of spaces and newlines only.
    if (bytes.isEmpty())
        return failed(QStringLiteral("le fichier est vide"));
    QString error;
    const QString text = decodeText(bytes, QStringLiteral("CSV"), &error);
    if (!error.isEmpty())
        return failed(error);
    if (isBlankText(text))
        return failed(QStringLiteral("le fichier est vide"));

    qsizetype pos = 0;
    int lineNo = 1;
    // Leading blank lines are skipped so the header may sit lower in the file, with lineNo
    // following them.
    skipBlankLines(text, &pos, &lineNo);
    qsizetype first = pos;
    while (first < text.size() && text[first].isSpace())
        ++first;
    // Only the first non-space character is looked at, so an XML file with a .csv name gets its
    // own reason instead of a header error.
    if (first < text.size() && text[first] == u'<')
        return failed(
            QStringLiteral("le fichier ressemble à un fichier XML (GPX ou KML ?), pas à un fichier CSV"));

    qsizetype headerEnd = pos;
    while (headerEnd < text.size() && text[headerEnd] != u'\n' && text[headerEnd] != u'\r')
        ++headerEnd;
    // Only the header line chooses the separator, and the same separator is used for every record
    // after it.
    const std::optional<QChar> sep = separatorOfHeader(QStringView(text).mid(pos, headerEnd - pos));
    if (!sep)
        return failed(QStringLiteral("la première ligne doit nommer les colonnes, sans nombres "
                                     "(par exemple « Lieu;Latitude;Longitude est;Longitude ouest »)"));
    // readRows starts from pos after this call, so the header record is consumed here, and its
    // fields become the column names.
    const csv::Record headerRecord = csv::readRecord(text, pos, *sep, lineNo);
    if (headerRecord.unclosedQuoteLine)
        return failed(QStringLiteral("la ligne d’en-tête %1 ouvre des guillemets sans les fermer")
                          .arg(headerRecord.unclosedQuoteLine));
    Columns cols;
    error = readColumns(headerRecord.fields, &cols);
    if (!error.isEmpty())
        return failed(error);

    SourceFile file;
    // A single unclosed quote among the rows fails the whole file, and the points already read are
    // not returned.
    error = readRows(text, pos, lineNo, *sep, headerRecord.fields, cols, &file.points);
    if (!error.isEmpty())
        return failed(error);
    file.ok = true;
    return file;
}

SourceFile readGpx(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return failed(QStringLiteral("le fichier est vide"));
    QString error;
    bool utf8 = false;
    // utf8 tells below whether the raw bytes can be given to the XML reader.
    const QString text = decodeText(bytes, QStringLiteral("GPX"), &error, &utf8);
    if (!error.isEmpty())
        return failed(error);
    if (isBlankText(text))
        return failed(QStringLiteral("le fichier est vide"));
    if (!text.trimmed().startsWith(u'<'))
        return failed(
            QStringLiteral("ce n’est pas un fichier GPX : il ne commence pas comme un fichier XML"));

    // UTF-8 bytes go to the XML reader as they are (it would encode a text
    // to UTF-8 again); other encodings as the decoded text.
    QXmlStreamReader xml;
    if (utf8)
        xml.addData(bytes);
    else
        xml.addData(text);
    auto malformed = [&xml] {
        return failed(QStringLiteral("le fichier GPX est mal formé (ligne %1)").arg(xml.lineNumber()));
    };
    // The first start element is the root. A text with no element gives a parse error with its
    // line, or the no-element reason.
    if (!xml.readNextStartElement())
        return xml.hasError() ? malformed()
                              : failed(QStringLiteral("le fichier ne contient aucun élément XML"));
    // Only the local name is compared, so GPX 1.0 and 1.1 roots both pass whatever their
    // namespace.
    if (xml.name() != QLatin1String("gpx"))
        return failed(
            QStringLiteral("ce fichier XML n’est pas un fichier GPX (son élément principal est « %1 »)")
                .arg(xml.name().toString().left(40)));

    SourceFile file;
    file.ok = true;
    // Only direct children of the root are visited. Any child not named wpt, such as a route or a
    // track, is skipped whole, so its points are not imported.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("wpt")) {
            xml.skipCurrentElement();
            continue;
        }
        SourcePoint p;
        // The line is that of the wpt start tag, read before moving into its children.
        p.line = int(xml.lineNumber());
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString latText = attributes.value(QLatin1String("lat")).toString();
        const QString lonText = attributes.value(QLatin1String("lon")).toString();
        // Only the first name child is kept; every other child of the waypoint is skipped.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name") && p.name.isNull())
                p.name = xml.readElementText(QXmlStreamReader::SkipChildElements);
            else
                xml.skipCurrentElement();
        }
        // A parse error inside a waypoint stops the loop before that point is added. The check
        // after the final loop then fails the whole file.
        if (xml.hasError())
            break;
        const Coordinate lat = readCoordinate(latText, Axis::Latitude, CellKind::Degrees,
                                              QStringLiteral("latitude"));
        const Coordinate lon = readCoordinate(lonText, Axis::Longitude, CellKind::Degrees,
                                              QStringLiteral("longitude"));
        // Latitude is reported first when both are bad. A waypoint with unreadable coordinates is
        // still listed, with ok false and its reason.
        if (!lat.ok) {
            p.error = lat.error;
        } else if (!lon.ok) {
            p.error = lon.error;
        } else {
            p.ok = true;
            p.lat = lat.ddmmss;
            // A negative degrees longitude is stored as a west DDMMSS value; zero and positive
            // values go to est.
            p.est = lon.negative ? 0 : lon.ddmmss;
            p.ouest = lon.negative ? lon.ddmmss : 0;
        }
        file.points.append(p);
    }
    // Read to the end so that anything malformed after the points is found.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        return malformed();
    return file;
}

SourceFile readPointsFile(const QString &path)
{
    // The format is checked first, so a file with an unsupported suffix is refused without
    // touching the disk and without readFailure.
    const Format format = formatOfPath(path);
    if (const QString refusal = importRefusal(format); !refusal.isEmpty())
        return failed(refusal);

    const QFileInfo info(path);
    // readFailure marks problems with the file itself; refusals for size or content leave it
    // false.
    auto readFailed = [](const QString &why) {
        SourceFile f = failed(why);
        f.readFailure = true;
        return f;
    };
    if (!info.exists())
        return readFailed(QStringLiteral("le fichier n’existe pas"));
    if (info.isDir())
        return readFailed(QStringLiteral("c’est un dossier"));
    if (!info.isFile())
        return readFailed(QStringLiteral("ce n’est pas un fichier ordinaire"));
    // The size is checked once from the file information and again after reading, since the file
    // can grow in between.
    if (info.size() > kMaxImportBytes)
        return failed(QStringLiteral("le fichier fait plus de 50 Mo"));

    QFile f(path);
    // Cleared before open so that a value left by an earlier call cannot make the failure look
    // like a permission problem.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const bool denied = errno == EACCES || errno == EPERM || f.error() == QFileDevice::PermissionsError;
        return readFailed(denied ? QStringLiteral("Permission non accordée")
                                 : QStringLiteral("ouverture impossible"));
    }
    // Reading one byte past the limit is enough to detect an oversized file without loading more
    // of it.
    const QByteArray bytes = f.read(kMaxImportBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return readFailed(QStringLiteral("erreur de lecture"));
    if (bytes.size() > kMaxImportBytes)
        return failed(QStringLiteral("le fichier fait plus de 50 Mo"));
    // Only Csv and Gpx reach here, because importRefusal accepted the format.
    return format == Format::Csv ? readCsv(bytes) : readGpx(bytes);
}

} // namespace exchange
