// The race file (see racefile.h).
#include "racefile.h"

#include "csv.h"
#include "filereasons.h"
#include "keptloft.h"
#include "stdtext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <map>
#include <optional>
#include <utility>

namespace racefile {

namespace {

using race::Refusal;

// QString::toStdString gives UTF-8, so field texts joined into the messages keep their accents.
std::string toStd(const QString &text)
{
    return text.toStdString();
}

// One record kind: its name and its fields after the kind, the last
// `optional` of which may be left out.
struct Kind {
    const char *name;
    std::vector<const char *> fields;
    // How many of the last fields may be missing: a line has from fields.size() + 1 - optional to
    // fields.size() + 1 fields, the +1 being the kind.
    std::size_t optional = 0;
};

// Twelve fields after the kind, the last one, catégorie, optional: a CONCOURS line has 12 or 13
// fields.
const Kind kConcours{"CONCOURS",
                     {"nom", "lieu", "lat", "est", "ouest", "date", "heure", "neutralisation", "N", "arrondi",
                      "décimales", "catégorie"},
                     1};
// The other kinds have no optional field, so an AMATEUR line has exactly 6 fields.
const Kind kAmateur{"AMATEUR", {"numéro", "nom", "lat", "est", "ouest"}};
const Kind kEngage{"ENGAGE", {"numéro", "bague", "désignation"}};
const Kind kHorloge{"HORLOGE",
                    {"numéro", "maître mise", "horloge mise", "maître ouverture", "horloge ouverture"}};
const Kind kConstat{"CONSTAT", {"bague", "date", "heure"}};
const Kind kDistance{"DISTANCE", {"numéro", "mètres"}};

// Reads one record's fields; every refusal goes to `refusals`.
class LineReader {
public:
    // Keeps references to the record's fields and to the refusal list; readRecords makes one per
    // record and drops it before the next.
    LineReader(const QStringList &fields, int line, std::vector<Refusal> &refusals)
        : m_fields(fields)
        , m_line(line)
        , m_refusals(refusals)
    {
    }

    // The number of fields is the kind's.
    bool shape(const Kind &kind)
    {
        // Counts include the kind. For CONCOURS most is 13 and least 12; a line of 11 fields has
        // kind.fields[10], décimales, as its first missing field, which the refusal names.
        const qsizetype most = qsizetype(kind.fields.size()) + 1;
        const qsizetype least = most - qsizetype(kind.optional);
        if (m_fields.size() >= least && m_fields.size() <= most)
            return true;
        // "12 ou 13" for CONCOURS, "6" for AMATEUR.
        const std::string wanted = least == most ? std::to_string(most)
                                                 : std::to_string(least) + " ou " + std::to_string(most);
        // Too few fields names the first missing one; too many names no field, since no single
        // field is at fault.
        if (m_fields.size() < least)
            fail(kind.fields[std::size_t(m_fields.size() - 1)],
                 std::string("Champ manquant : une ligne ") + kind.name + " a " + wanted + " champs ("
                     + fieldList(kind) + "), celle-ci " + std::to_string(m_fields.size()) + ".");
        else
            fail("",
                 std::string("Champ en trop : une ligne ") + kind.name + " a " + wanted + " champs ("
                     + fieldList(kind) + "), celle-ci " + std::to_string(m_fields.size()) + ".");
        return false;
    }
    // The number of fields the line has.
    qsizetype size() const { return m_fields.size(); }

    // Fields are trimmed before any check, so blanks around a value, a name or a ring are dropped.
    QString text(int i) const { return m_fields.at(i).trimmed(); }
    std::string plain(int i) const { return toStd(text(i)); }

    // A whole number written without a leading zero (at most nine digits).
    bool whole(int i, const char *field, std::int64_t *value)
    {
        const QString t = text(i);
        // At most nine digits, so the value is at most 999999999, which wholeInt's conversion to
        // int keeps.
        bool digits = !t.isEmpty() && t.size() <= 9;
        for (QChar c : t)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits) {
            fail(field,
                 t.isEmpty() ? std::string("Le champ est vide : un nombre entier est attendu.")
                             : "« " + toStd(t) + " » n’est pas un nombre entier.");
            return false;
        }
        // "0" passes, "007" is refused.
        if (t.size() > 1 && t.front() == u'0') {
            fail(field, "« " + toStd(t) + " » : un nombre s’écrit sans zéro en tête.");
            return false;
        }
        *value = t.toLongLong();
        return true;
    }

    // A member's name: not empty, and no longer than the window's box takes.
    bool memberName(int i)
    {
        const QString t = text(i);
        if (t.isEmpty())
            return fail("nom", "Le nom de l’amateur est vide.");
        // The length is counted in UTF-16 units of the trimmed name.
        if (t.size() > race::kMaxMemberNameLength)
            return fail("nom",
                        "Le nom de l’amateur a " + std::to_string(t.size())
                            + " caractères : " + std::to_string(race::kMaxMemberNameLength) + " au plus.");
        return true;
    }

    bool wholeInt(int i, const char *field, int *value)
    {
        std::int64_t v = 0;
        if (!whole(i, field, &v))
            return false;
        *value = int(v);
        return true;
    }

    // A DDMMSS coordinate, as the loft is typed.
    bool angle(int i, const char *field, keptloft::Axis axis, double *value)
    {
        // readAngle's message begins with the box name; that prefix is cut and the next letter
        // capitalized, since the Refusal carries the field name on its own.
        const QString box = QString::fromUtf8(field);
        const keptloft::AngleReading r = keptloft::readAngle(text(i), axis, box);
        if (!r.hundredths) {
            // The loft's message names its box; here the field is named apart.
            QString why = r.error;
            const QString prefix = QStringLiteral("Case « %1 » : ").arg(box);
            if (why.startsWith(prefix))
                why = why.mid(prefix.size());
            if (!why.isEmpty())
                why[0] = why[0].toUpper();
            fail(field, toStd(why));
            return false;
        }
        *value = raceday::ddmmssOfHundredths(*r.hundredths);
        return true;
    }

    bool date(int i, const char *field, raceday::CivilDate *value)
    {
        const auto d = velocity::readDate(plain(i));
        if (!d)
            return fail(field,
                        "Date illisible : « " + plain(i) + " ». Écrivez JJ/MM/AAAA, par exemple 24/07/2027.");
        *value = *d;
        return true;
    }

    bool instant(int i, const char *field, race::Tenths *value)
    {
        const auto t = race::readInstantTenths(plain(i));
        if (!t)
            return fail(field,
                        "Date et heure illisibles : « " + plain(i)
                            + " ». Écrivez JJ/MM/AAAA HH:MM:SS, avec ou sans dixième (,t).");
        *value = *t;
        return true;
    }

    // Always false, so a reader can write return fail(...) or ok = r.fail(...).
    bool fail(const char *field, std::string message)
    {
        m_refusals.push_back(Refusal{m_line, field, std::move(message)});
        return false;
    }

private:
    static std::string fieldList(const Kind &kind)
    {
        std::string list;
        for (const char *f : kind.fields)
            list += (list.empty() ? "" : ", ") + std::string(f);
        return list;
    }

    const QStringList &m_fields;
    int m_line;
    std::vector<Refusal> &m_refusals;
};

// A loft or a release point: lat, est, ouest from field `first` on.
bool readCoordinates(LineReader &r, int first, double *lat, double *est, double *ouest)
{
    // Each angle call comes before && ok is tested, so a fault in lat does not hide faults in est
    // and ouest: every coordinate of the line is checked and reported.
    bool ok = r.angle(first, "lat", keptloft::Axis::Latitude, lat);
    ok = r.angle(first + 1, "est", keptloft::Axis::Longitude, est) && ok;
    ok = r.angle(first + 2, "ouest", keptloft::Axis::Longitude, ouest) && ok;
    return ok;
}

void readConcours(LineReader &r, int line, race::Race *out)
{
    // Filled locally and copied to *out only when every field was read, so a faulty CONCOURS
    // leaves the race as it was.
    race::Race c;
    c.line = line;
    c.name = r.plain(1);
    c.pointName = r.plain(2);
    bool ok = readCoordinates(r, 3, &c.point.lat, &c.point.est, &c.point.ouest);
    raceday::CivilDate day;
    ok = r.date(6, "date", &day) && ok;
    const auto clock = velocity::readClock(r.plain(7));
    if (!clock)
        ok = r.fail("heure",
                    "Heure illisible : « " + r.plain(7) + " ». Écrivez HH:MM:SS, par exemple 07:15:00.");
    const velocity::RuleReading rule = velocity::readNightRule(r.plain(8));
    if (!rule.ok)
        ok = r.fail("neutralisation", rule.error);
    // Kept even when the rule failed; c is then dropped anyway.
    c.rule = rule.rule;
    ok = r.wholeInt(9, "N", &c.prizeDivisor) && ok;
    // The rounding word is lowercased before matching, so its case does not matter.
    if (const auto rounding = race::readRoundingText(r.text(10).toLower().toStdString()))
        c.rounding = *rounding;
    else
        ok = r.fail("arrondi",
                    "Arrondi inconnu : « " + r.plain(10) + " ». Écrivez " + race::roundingChoicesText()
                        + ".");
    ok = r.wholeInt(11, "décimales", &c.decimals) && ok;
    // The category: optional, empty when absent.
    if (r.size() > 12 && !r.text(12).isEmpty()) {
        c.category = season::categoryOfToken(r.plain(12));
        if (!c.category)
            ok = r.fail("catégorie",
                        "Catégorie inconnue : « " + r.plain(12) + " ». Écrivez " + season::categoryTokenList()
                            + ", ou rien.");
    }
    if (ok) {
        // Reached only with ok set, which implies clock holds a value.
        c.release = velocity::instantOf(day, *clock);
        *out = c;
    }
}

// The line number of the first byte that is not UTF-8, or 0.
int firstBadUtf8Line(QByteArrayView bytes)
{
    // Each line gets a fresh stateless decoder, so an error is charged to the line holding it.
    // Splitting at '\n' never cuts a valid UTF-8 sequence, whose multibyte parts are all 0x80 or
    // above. The loop runs to from == size, so the text after the last newline is checked too.
    int line = 1;
    qsizetype from = 0;
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8.decode(bytes.sliced(from, end - from)); // decodes when converted
        Q_UNUSED(decoded);
        if (utf8.hasError())
            return line;
        from = end + 1;
        ++line;
    }
    return 0;
}

RaceFileReading refused(int line, std::string message)
{
    RaceFileReading reading;
    reading.refusals.push_back(Refusal{line, "", std::move(message)});
    return reading;
}

// The text of the file's bytes (a UTF-8 byte order mark dropped), or none
// with the refusal in *refusal: a file too large, with binary data or not in
// UTF-8.
std::optional<QString> decodedText(const QByteArray &bytes, RaceFileReading *refusal)
{
    // Checked before any byte is scanned.
    if (bytes.size() > kMaxRaceFileBytes) {
        *refusal = refused(0, "Le fichier dépasse 50 Mo : ce n’est pas un fichier de concours.");
        return std::nullopt;
    }
    QByteArrayView view(bytes);
    // Without dropping it, the mark would be part of the first record's kind.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    int line = 1;
    // Control bytes other than tab, CR and LF are refused before the UTF-8 check, so binary data
    // gets its own message; lines are counted at each LF.
    for (char b : view) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u == '\n') {
            ++line;
        } else if (u < 0x20 && u != '\t' && u != '\r') {
            *refusal = refused(
                line, "Le fichier contient des données binaires : ce n’est pas un fichier de concours.");
            return std::nullopt;
        }
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    // firstBadUtf8Line runs only when the whole text fails, to name the line.
    if (utf8.hasError()) {
        *refusal = refused(firstBadUtf8Line(view),
                           "Le texte n’est pas en UTF-8 : enregistrez le fichier de concours "
                           "en UTF-8.");
        return std::nullopt;
    }
    return text;
}

// Skips a comment line at `pos` (blanks, then '#', to the line end): true
// when there was one, `pos` and `lineNo` then past it. Comments run to the
// line end, whatever they hold.
bool skipComment(const QString &text, qsizetype &pos, int &lineNo)
{
    const qsizetype n = text.size();
    qsizetype first = pos;
    // A line of blanks alone is not a comment: false, with pos unchanged.
    while (first < n && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    if (first >= n || text[first] != u'#')
        return false;
    while (first < n && text[first] != u'\n' && text[first] != u'\r')
        ++first;
    // A CRLF is passed as one line end. When the comment ends the text, pos becomes n + 1, which
    // only ends readRecords' loop.
    pos = first + ((first + 1 < n && text[first] == u'\r' && text[first + 1] == u'\n') ? 2 : 1);
    ++lineNo;
    return true;
}

void readAmateur(LineReader &r, int line, race::RaceEntries &e)
{
    race::Member m;
    m.line = line;
    // Every field is checked even after a fault, so all faults of the line are reported; the
    // member is kept only when none was found.
    bool ok = r.wholeInt(1, "numéro", &m.number);
    m.name = r.plain(2);
    ok = r.memberName(2) && ok;
    ok = readCoordinates(r, 3, &m.loft.lat, &m.loft.est, &m.loft.ouest) && ok;
    if (ok)
        e.members.push_back(std::move(m));
}

void readEngage(LineReader &r, int line, race::RaceEntries &e)
{
    race::Basketed b;
    b.line = line;
    bool ok = r.wholeInt(1, "numéro", &b.member);
    b.ring = r.plain(2);
    // An empty ring, after trimming, is refused.
    if (b.ring.empty())
        ok = r.fail("bague", "La bague est vide.");
    ok = r.wholeInt(3, "désignation", &b.designation) && ok;
    if (ok)
        e.basketed.push_back(std::move(b));
}

void readHorloge(LineReader &r, int line, race::RaceEntries &e)
{
    race::ClockRecord c;
    c.line = line;
    bool ok = r.wholeInt(1, "numéro", &c.member);
    ok = r.instant(2, "maître mise", &c.masterSet) && ok;
    ok = r.instant(3, "horloge mise", &c.clockSet) && ok;
    ok = r.instant(4, "maître ouverture", &c.masterOpen) && ok;
    ok = r.instant(5, "horloge ouverture", &c.clockOpen) && ok;
    if (ok)
        e.clocks.push_back(c);
}

void readConstat(LineReader &r, int line, race::RaceEntries &e)
{
    race::Arrival a;
    a.line = line;
    a.ring = r.plain(1);
    bool ok = true;
    if (a.ring.empty())
        ok = r.fail("bague", "La bague est vide.");
    raceday::CivilDate day;
    ok = r.date(2, "date", &day) && ok;
    // Unlike the CONCOURS hour, the constat's clock may carry tenths.
    const auto clock = race::readClockTenths(r.plain(3));
    if (!clock)
        ok = r.fail("heure",
                    "Heure illisible : « " + r.plain(3)
                        + " ». Écrivez HH:MM:SS, avec ou sans dixième (,t), par exemple 14:29:43,5.");
    if (ok) {
        // The instant of the day's start, converted to tenths by kTenthsPerSecond, plus the
        // clock's tenths.
        a.reading = velocity::instantOf(day, 0) * race::kTenthsPerSecond + *clock;
        e.arrivals.push_back(std::move(a));
    }
}

void readDistance(LineReader &r, int line, race::RaceEntries &e)
{
    race::PublishedDistance d;
    d.line = line;
    bool ok = r.wholeInt(1, "numéro", &d.member);
    // Read as a 64-bit whole, not narrowed to int.
    ok = r.whole(2, "mètres", &d.metres) && ok;
    if (ok)
        e.distances.push_back(d);
}

// Reads the records of the text into the reading's entries, each refused
// field in its refusals; the line of the CONCOURS record, 0 when there is none.
int readRecords(const QString &text, RaceFileReading &reading)
{
    std::vector<Refusal> &refusals = reading.refusals;
    race::RaceEntries &e = reading.entries;
    int concoursLine = 0;
    qsizetype pos = 0;
    int lineNo = 1;
    const qsizetype n = text.size();
    while (pos < n) {
        // The line where the record starts is taken before readRecord advances lineNo over quoted
        // line breaks; every refusal of the record names it.
        const int line = lineNo;
        if (skipComment(text, pos, lineNo))
            continue;
        const csv::Record record = csv::readRecord(text, pos, u';', lineNo);
        const QStringList &fields = record.fields;
        // An unclosed quote stops the reading: nothing after it is read, and the refusal names the
        // quote's line.
        if (record.unclosedQuoteLine != 0) {
            refusals.push_back(Refusal{record.unclosedQuoteLine, "",
                                       "Un guillemet ouvert sur cette ligne n’est jamais fermé."});
            break;
        }
        // A blank line reads as one empty field and is skipped.
        if (fields.size() == 1 && fields.first().trimmed().isEmpty())
            continue;
        LineReader r(fields, line, refusals);
        // The kind is matched after trimming and in upper case, so "concours" is a CONCOURS line.
        const QString kind = fields.first().trimmed().toUpper();
        if (kind == QLatin1String(kConcours.name)) {
            // A badly shaped CONCOURS is refused without counting as the file's CONCOURS.
            if (!r.shape(kConcours))
                continue;
            if (concoursLine > 0) {
                r.fail("",
                       "Le fichier a déjà une ligne CONCOURS (ligne " + std::to_string(concoursLine)
                           + ") : un fichier décrit un seul concours.");
                continue;
            }
            // Set before the fields are read, so a later CONCOURS is refused as a duplicate even
            // when this one's fields were faulty.
            concoursLine = line;
            readConcours(r, line, &e.race);
        } else if (kind == QLatin1String(kAmateur.name)) {
            if (r.shape(kAmateur))
                readAmateur(r, line, e);
        } else if (kind == QLatin1String(kEngage.name)) {
            if (r.shape(kEngage))
                readEngage(r, line, e);
        } else if (kind == QLatin1String(kHorloge.name)) {
            if (r.shape(kHorloge))
                readHorloge(r, line, e);
        } else if (kind == QLatin1String(kConstat.name)) {
            if (r.shape(kConstat))
                readConstat(r, line, e);
        } else if (kind == QLatin1String(kDistance.name)) {
            if (r.shape(kDistance))
                readDistance(r, line, e);
        } else {
            r.fail("",
                   "Genre de ligne inconnu : « " + toStd(fields.first().trimmed())
                       + " ». Genres admis : CONCOURS, AMATEUR, ENGAGE, HORLOGE, CONSTAT, DISTANCE.");
        }
    }
    return concoursLine;
}

} // namespace

// Each step runs only when the steps before it refused nothing. The missing-CONCOURS refusal is
// added only when nothing else was refused. checkEntries runs only when every line was read. Any
// refusal empties the entries, so a refused reading carries no part of the file, and ok is set
// only with no refusal.
RaceFileReading readRaceFile(const QByteArray &bytes)
{
    RaceFileReading reading;
    const std::optional<QString> text = decodedText(bytes, &reading);
    if (!text)
        return reading;
    const int concoursLine = readRecords(*text, reading);
    std::vector<Refusal> &refusals = reading.refusals;
    if (concoursLine == 0 && refusals.empty())
        refusals.push_back(
            Refusal{0, "", "Le fichier n’a pas de ligne CONCOURS : il ne décrit aucun concours."});
    if (refusals.empty())
        refusals = race::checkEntries(reading.entries);
    if (!refusals.empty()) {
        reading.entries = race::RaceEntries{};
        return reading;
    }
    reading.ok = true;
    return reading;
}

// Every refusal made here comes with readFailure set; once the bytes are read, the reading
// returned is readRaceFile's own, built fresh.
RaceFileReading readRaceFilePath(const QString &path)
{
    const QFileInfo info(path);
    RaceFileReading reading;
    reading.readFailure = true;
    const std::string name = toStd(info.filePath());
    // Returns a copy of reading, holding the one refusal.
    const auto fail = [&reading, &name](const std::string &why) {
        reading.refusals.push_back(Refusal{0, "", "Le fichier de concours " + name + ' ' + why});
        return reading;
    };
    if (!info.exists())
        return fail("n’existe pas.");
    if (!info.isFile())
        return fail("n’est pas un fichier ordinaire.");
    if (info.size() > kMaxRaceFileBytes)
        return fail("dépasse 50 Mo : ce n’est pas un fichier de concours.");
    QFile file(path);
    // errno is cleared before each call and saved just after it, so fileErrorReason gets the error
    // of that call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int saved = errno;
        return fail("ne peut pas être lu : " + toStd(fileErrorReason(saved, file.error())) + ".");
    }
    errno = 0;
    // At most one byte over the limit is read: enough for decodedText to refuse a file that grew
    // past the limit since the size check, without reading all of it.
    const QByteArray bytes = file.read(kMaxRaceFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        const int saved = errno;
        return fail("ne peut pas être lu : " + toStd(fileErrorReason(saved, file.error())) + ".");
    }
    return readRaceFile(bytes);
}

// ---- writing ---------------------------------------------------------------------------------------

namespace {

// "471300,00"; the unused longitude as "0".
QString angle(double ddmmss)
{
    const std::int64_t hundredths = raceday::hundredthsOfDdmmss(ddmmss);
    return hundredths == 0 ? QStringLiteral("0") : keptloft::angleText(hundredths, u',');
}

// "24/07/2027" and "14:29:43,5": the two halves of the constat's text.
std::pair<QString, QString> dateAndClock(race::Tenths t)
{
    const std::string full = race::constatText(t);
    const std::size_t gap = full.find(' ');
    // The date is the text before the first space, the clock everything after it.
    return {fromStd(full.substr(0, gap)), fromStd(full.substr(gap + 1))};
}

} // namespace

// Writes the CONCOURS record, then each member's AMATEUR record followed by its DISTANCE, HORLOGE
// and ENGAGE records, then every CONSTAT in list order.
QByteArray raceFileText(const race::RaceEntries &entries)
{
    const race::Race &c = entries.race;
    QString text;
    // Each record is one csv::line, ended by a single LF.
    const auto add = [&text](const QStringList &fields) { text += csv::line(fields) + u'\n'; };
    QStringList concours{QStringLiteral("CONCOURS"),
                         fromStd(c.name),
                         fromStd(c.pointName),
                         angle(c.point.lat),
                         angle(c.point.est),
                         angle(c.point.ouest),
                         fromStd(velocity::longDateText(velocity::dateOf(c.release))),
                         fromStd(velocity::clockHmsText(velocity::clockOf(c.release))),
                         fromStd(velocity::nightRuleText(c.rule)),
                         QString::number(c.prizeDivisor),
                         fromStd(race::roundingText(c.rounding)),
                         QString::number(c.decimals)};
    // A race without a category keeps the 12 fields a file without one had.
    if (c.category)
        concours << fromStd(std::string(season::categoryToken(*c.category)));
    add(concours);
    // Each member's records follow it, in the order they were given.
    std::map<int, std::vector<const race::PublishedDistance *>> distances;
    // Pointers into entries, grouped by member number and kept in list order; they are used only
    // during this call.
    std::map<int, std::vector<const race::ClockRecord *>> clocks;
    std::map<int, std::vector<const race::Basketed *>> basketed;
    for (const race::PublishedDistance &d : entries.distances)
        distances[d.member].push_back(&d);
    for (const race::ClockRecord &k : entries.clocks)
        clocks[k.member].push_back(&k);
    for (const race::Basketed &b : entries.basketed)
        basketed[b.member].push_back(&b);
    for (const race::Member &m : entries.members) {
        add({QStringLiteral("AMATEUR"), QString::number(m.number), fromStd(m.name), angle(m.loft.lat),
             angle(m.loft.est), angle(m.loft.ouest)});
        // std::exchange empties a member's lists as they are written, so a member number given
        // twice gets its records under its first AMATEUR line only.
        for (const race::PublishedDistance *d : std::exchange(distances[m.number], {}))
            add({QStringLiteral("DISTANCE"), QString::number(d->member), QString::number(d->metres)});
        for (const race::ClockRecord *k : std::exchange(clocks[m.number], {}))
            add({QStringLiteral("HORLOGE"), QString::number(k->member),
                 fromStd(race::constatText(k->masterSet)), fromStd(race::constatText(k->clockSet)),
                 fromStd(race::constatText(k->masterOpen)), fromStd(race::constatText(k->clockOpen))});
        for (const race::Basketed *b : std::exchange(basketed[m.number], {}))
            add({QStringLiteral("ENGAGE"), QString::number(b->member), fromStd(b->ring),
                 QString::number(b->designation)});
    }
    for (const race::Arrival &a : entries.arrivals) {
        const auto [date, clock] = dateAndClock(a.reading);
        add({QStringLiteral("CONSTAT"), fromStd(a.ring), date, clock});
    }
    // UTF-8 with no byte order mark, the encoding decodedText requires.
    return text.toUtf8();
}

SaveResult saveRaceFile(const QString &path, const race::RaceEntries &entries)
{
    // The whole text is built first, then handed to checkedSave.
    return checkedSave(path, raceFileText(entries));
}

} // namespace racefile
