// The race file: what it accepts, every refusal naming its line and field,
// and the writer that gives the same race back.
#include "racefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

// Tests the race-file reader and writer with Qt Test. kBase is a valid two-member race, edited()
// replaces or appends numbered lines of it, and refusalsOf() turns a file into the refusal texts a
// user would see: first from readRaceFile, and only when that reading succeeds, from
// computeResult. The refusals table checks that each fault is reported in French with its line
// and, where there is one, its field. category and roundTrip check that raceFileText writes back
// what readRaceFile reads, down to identical bytes on a second write. The last two tests run
// saveRaceFile and readRaceFilePath against real paths in a temporary directory; q() only converts
// the library's std::string values to QString for comparison.
QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A valid race of two members; each refusal below changes or adds lines.
const QStringList kBase{
    QStringLiteral("CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3"), // 1
    QStringLiteral("AMATEUR;1;Martin;485000;22011;0"),                                            // 2
    QStringLiteral("AMATEUR;2;Bernard;483500;74500;0"),                                           // 3
    QStringLiteral("ENGAGE;1;A1;1"),                                                              // 4
    QStringLiteral("ENGAGE;1;A2;2"),                                                              // 5
    QStringLiteral("ENGAGE;2;B1;1"),                                                              // 6
    QStringLiteral(
        "HORLOGE;2;24/07/2027 06:00:00;24/07/2027 06:00:00;24/07/2027 18:00:00;24/07/2027 18:00:03"), // 7
    QStringLiteral("DISTANCE;2;400000"),                                                              // 8
    QStringLiteral("CONSTAT;A1;24/07/2027;12:56:40"),                                                 // 9
    QStringLiteral("CONSTAT;B1;24/07/2027;15:00:00,5"),                                               // 10
};

// The base with lines replaced (1 = first line; past the end: added).
QByteArray edited(const std::map<int, QString> &changes)
{
    // Works on a copy, so kBase is never changed and every row starts from the same valid ten-line
    // race.
    QStringList lines = kBase;
    for (const auto &[line, text] : changes) {
        if (line <= lines.size())
            lines[line - 1] = text;
        else
            lines << text;
    }
    // Every line, the last included, ends with LF, and the text is encoded as UTF-8. Byte-level
    // edits, such as the not-UTF-8 row, are applied to this result afterwards.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// Keeps the refusals' order, so a comparison sees the exact list of messages a user would, line
// order included.
QStringList refusalTexts(const std::vector<race::Refusal> &refusals)
{
    QStringList out;
    for (const race::Refusal &r : refusals)
        out << q(race::refusalText(r));
    return out;
}

// The refusals of a file: those of its reading, else those of its result.
QStringList refusalsOf(const QByteArray &bytes)
{
    // A failed reading stops here and computeResult is never called, so the expected list holds
    // either reading refusals or ranking refusals, never both.
    const racefile::RaceFileReading reading = racefile::readRaceFile(bytes);
    if (!reading.ok)
        return refusalTexts(reading.refusals);
    // A cleanly read race is then ranked, and the result's refusals are returned; an empty list
    // means the file passes both stages.
    return refusalTexts(race::computeResult(reading.entries).refusals);
}

QString fixturePath()
{
    // QFINDTESTDATA looks the file up near the test's source and build directories; if it finds
    // nothing, the path is empty and the open in the callers fails the test.
    return QFINDTESTDATA("club-race.csv");
}

} // namespace

// Qt Test runs each private slot as a test case in declaration order; each _data slot fills the
// table that the slot of the same name fetches row by row.
class TestRaceFile : public QObject {
    Q_OBJECT
private slots:
    void baseIsValid();
    void fixture();
    void refusals_data();
    void refusals();
    void category_data();
    void category();
    void roundTrip_data();
    void roundTrip();
    void saveThroughTheCheckedSave();
    void unreadableFile();
};

void TestRaceFile::baseIsValid()
{
    // An empty change map gives kBase untouched, and it must pass both reading and ranking. Every
    // refusal row relies on this, so the refusal it lists is the only one its edit causes.
    QCOMPARE(refusalsOf(edited({})), QStringList());
}

// The club's race file: a byte-order mark, CRLF then LF line ends, comments,
// blank lines, quoted names, coordinates with "," and ".", blanks around
// fields, a kind in small letters.
void TestRaceFile::fixture()
{
    QFile file(fixturePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const racefile::RaceFileReading r = racefile::readRaceFile(file.readAll());
    // Compared before r.ok so that a rejected fixture prints the refusal texts themselves, not
    // just a failed boolean.
    QCOMPARE(refusalTexts(r.refusals), QStringList());
    QVERIFY(r.ok);
    const race::RaceEntries &e = r.entries;
    QCOMPARE(q(e.race.name), QStringLiteral("Nantes jeunes"));
    QCOMPARE(q(e.race.pointName), QStringLiteral("NANTES"));
    // Coordinates keep the written degree-minute-second digits as a number, 471300.0 here, not
    // decimal degrees.
    QCOMPARE(e.race.point.lat, 471300.0);
    QCOMPARE(e.race.point.est, 0.0);
    QCOMPARE(e.race.point.ouest, 13300.0);
    QCOMPARE(q(velocity::instantText(e.race.release)), QStringLiteral("24/07/2027 07:15:00"));
    QCOMPARE(q(velocity::nightRuleText(e.race.rule)), QStringLiteral("colombier"));
    // Recorded line numbers are those of the file itself, so lines that are skipped before the
    // race line still count.
    QCOMPARE(e.race.line, 2);
    QCOMPARE(e.members.size(), std::size_t(4));
    // A quoted name comes back without its enclosing quotes, and a ';' inside quotes stays part of
    // the name rather than splitting the field.
    QCOMPARE(q(e.members[1].name), QStringLiteral("Bernard \"le Lorrain\""));
    QCOMPARE(e.members[1].loft.lat, 483500.0);
    QCOMPARE(e.members[1].loft.est, 74500.0);
    QCOMPARE(q(e.members[2].name), QStringLiteral("Petit; père"));
    QCOMPARE(e.members[2].loft.ouest, 13000.0);
    QCOMPARE(e.members[2].line, 7);
    QCOMPARE(e.basketed.size(), std::size_t(11));
    QCOMPARE(e.basketed[8].line, 20); // "engage;4;D1;1"
    QCOMPARE(e.clocks.size(), std::size_t(1));
    // constatText always shows tenths, so an instant given to the second reads back with ,0.
    QCOMPARE(q(race::constatText(e.clocks[0].clockOpen)), QStringLiteral("24/07/2027 18:00:03,0"));
    QCOMPARE(e.arrivals.size(), std::size_t(7));
    QCOMPARE(q(e.arrivals[6].ring), QStringLiteral("B2"));
    QCOMPARE(q(race::constatText(e.arrivals[6].reading)), QStringLiteral("25/07/2027 05:30:00,0"));
    QCOMPARE(e.arrivals[6].line, 31);
    // A reading written with tenths keeps them, ,7 here.
    QCOMPARE(q(race::constatText(e.arrivals[4].reading)), QStringLiteral("24/07/2027 12:56:41,7"));
    QCOMPARE(e.distances.size(), std::size_t(2));
    // Published distances are whole metres held in a 64-bit integer.
    QCOMPARE(e.distances[1].metres, std::int64_t(350000));
}

void TestRaceFile::refusals_data()
{
    // Each row holds a whole file's bytes and the exact, ordered list of refusal texts expected
    // for it.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const QByteArray &file, const QStringList &expected) {
        QTest::newRow(name) << file << expected;
    };
    // Admitted kinds, appended to every unknown-kind message.
    const QString kinds = QStringLiteral(
        "Genres admis : CONCOURS, AMATEUR, ENGAGE, HORLOGE, CONSTAT, DISTANCE.");

    // ---- the shape of a line
    row("unknown kind", edited({{11, "PIGEON;1;A3;3"}}),
        {"ligne 11 : Genre de ligne inconnu : « PIGEON ». " + kinds});
    // Base lines run from 1 to 10, so key 11 appends a line. The message names the first missing
    // field, désignation, and counts the kind as a field: 4 expected, 3 given.
    row("missing field", edited({{11, "ENGAGE;1;A3"}}),
        {"ligne 11, champ « désignation » : Champ manquant : une ligne ENGAGE a 4 champs "
         "(numéro, bague, désignation), celle-ci 3."});
    // Four fields against three. A surplus field is reported with the line only, with no field
    // name.
    row("extra field", edited({{8, "DISTANCE;2;400000;m"}}),
        {"ligne 8 : Champ en trop : une ligne DISTANCE a 3 champs (numéro, mètres), celle-ci 4."});
    // The unclosed quote runs to the end of the line, and this single refusal is all that is
    // reported.
    row("a quote never closed", edited({{11, "AMATEUR;3;\"Petit;433000;0;13000"}}),
        {"ligne 11 : Un guillemet ouvert sur cette ligne n’est jamais fermé."});
    // A NUL character embedded in a member name marks the file as binary.
    row("binary content", edited({{3, QString("AMATEUR;2;Ber") + QChar(0) + "nard;483500;74500;0"}}),
        {"ligne 3 : Le fichier contient des données binaires : ce n’est pas un fichier de concours."});
    // The replace works on the encoded bytes, so the lone 0xE9 byte stays as it is, and a lone
    // 0xE9 byte is not valid UTF-8.
    row("not UTF-8", edited({}).replace("Bernard", "B\xe9rnard"),
        {"ligne 3 : Le texte n’est pas en UTF-8 : enregistrez le fichier de concours en UTF-8."});
    row("no race line", edited({{1, "# pas de concours"}}),
        {"Le fichier n’a pas de ligne CONCOURS : il ne décrit aucun concours."});
    row("a second race line", edited({{11, kBase[0]}}),
        {"ligne 11 : Le fichier a déjà une ligne CONCOURS (ligne 1) : un fichier décrit un seul concours."});

    // ---- the race
    row("bad date",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;31/02/2027;07:15:00;colombier;4;bas;3"}}),
        {"ligne 1, champ « date » : Date illisible : « 31/02/2027 ». Écrivez JJ/MM/AAAA, par exemple "
         "24/07/2027."});
    // The example hour in this message has no tenths, unlike the CONSTAT form in the hour-25 row.
    row("bad hour", edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;7h15;colombier;4;bas;3"}}),
        {"ligne 1, champ « heure » : Heure illisible : « 7h15 ». Écrivez HH:MM:SS, par exemple 07:15:00."});
    row("unknown night rule",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;nuit;4;bas;3"}}),
        {"ligne 1, champ « neutralisation » : Règle de neutralisation inconnue : « nuit ». Règles admises : "
         "colombier, paris, aucune, ou des heures HH:MM-HH:MM (par exemple 22:00-05:00)."});
    // Night hours must run from evening to the next morning: the first hour must be later than the
    // second, as in 22:00-05:00.
    row("night hours the wrong way",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;05:00-22:00;4;bas;3"}}),
        {"ligne 1, champ « neutralisation » : Heures de neutralisation refusées : « 05:00-22:00 ». La nuit "
         "commence "
         "le soir et finit le lendemain matin : la première heure doit être plus tardive que la seconde."});
    // N, the tenth field, must lie from 2 to 10; 1 and 11 are the values just outside that range.
    row("N below 2",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;1;bas;3"}}),
        {"ligne 1, champ « N » : Le nombre d’engagés par prix doit aller de 2 à 10 (ici 1)."});
    row("N above 10",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;11;bas;3"}}),
        {"ligne 1, champ « N » : Le nombre d’engagés par prix doit aller de 2 à 10 (ici 11)."});
    row("unknown rounding",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;moyen;3"}}),
        {"ligne 1, champ « arrondi » : Arrondi inconnu : « moyen ». Écrivez bas ou haut."});
    // Speeds take 3 or 4 decimals; the round-trip rows use 4.
    row("two decimals",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;2"}}),
        {"ligne 1, champ « décimales » : Les vitesses ont 3 ou 4 décimales (ici 2)."});
    // Both est (10000) and ouest (13300) are non-zero, and the refusal is put on the ouest field.
    row("point with both longitudes",
        edited({{1, "CONCOURS;Essai;NANTES;471300;10000;13300;24/07/2027;07:15:00;colombier;4;bas;3"}}),
        {"ligne 1, champ « ouest » : Le lieu de lâcher a une longitude est et une longitude ouest : celle "
         "qui ne "
         "sert pas doit valoir 0."});
    // The optional 13th field must be one of the five named categories or nothing.
    row("unknown category",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3;sprint"}}),
        {"ligne 1, champ « catégorie » : Catégorie inconnue : « sprint ». Écrivez vitesse, petit-demi-fond, "
         "demi-fond, fond ou grand-fond, ou rien."});
    // Fourteen fields is one more than the allowed 12 or 13, and, like any surplus, it is reported
    // without a field name.
    row("a field after the category",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3;fond;x"}}),
        {"ligne 1 : Champ en trop : une ligne CONCOURS a 12 ou 13 champs (nom, lieu, lat, est, ouest, date, "
         "heure, neutralisation, N, arrondi, décimales, catégorie), celle-ci 14."});
    // With 11 fields the first missing one, décimales, is named.
    row("a race line cut short",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas"}}),
        {"ligne 1, champ « décimales » : Champ manquant : une ligne CONCOURS a 12 ou 13 champs (nom, lieu, "
         "lat, "
         "est, ouest, date, heure, neutralisation, N, arrondi, décimales, catégorie), celle-ci 11."});
    // A name made only of a blank counts as no name, since fields are trimmed before this check.
    row("race without a name",
        edited({{1, "CONCOURS; ;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3"}}),
        {"ligne 1, champ « nom » : Le concours n’a pas de nom."});

    // ---- members
    row("number with a leading zero", edited({{11, "AMATEUR;03;Petit;433000;0;13000"}}),
        {"ligne 11, champ « numéro » : « 03 » : un nombre s’écrit sans zéro en tête."});
    // Trailing letters make the whole number unreadable.
    row("number not a number", edited({{11, "AMATEUR;3a;Petit;433000;0;13000"}}),
        {"ligne 11, champ « numéro » : « 3a » n’est pas un nombre entier."});
    // Member numbers run from 1 to 999999; 0 and 1000000 sit just outside.
    row("number zero", edited({{11, "AMATEUR;0;Petit;433000;0;13000"}}),
        {"ligne 11, champ « numéro » : Le numéro d’amateur doit aller de 1 à 999999 (ici 0)."});
    row("number above 999999", edited({{11, "AMATEUR;1000000;Petit;433000;0;13000"}}),
        {"ligne 11, champ « numéro » : Le numéro d’amateur doit aller de 1 à 999999 (ici 1000000)."});
    row("number twice", edited({{11, "AMATEUR;2;Petit;433000;0;13000"}}),
        {"ligne 11, champ « numéro » : Le numéro 2 est déjà celui d’un autre amateur (ligne 3)."});
    // The loft follows the same rule as the release point: only one of est and ouest may be
    // non-zero.
    row("loft with both longitudes", edited({{11, "AMATEUR;3;Petit;433000;10000;13000"}}),
        {"ligne 11, champ « ouest » : Le colombier a une longitude est et une longitude ouest : celle qui ne "
         "sert "
         "pas doit valoir 0."});
    // 436000 splits as 43, 60 and 00, so the minutes are 60 and must be below 60.
    row("minutes of 60", edited({{11, "AMATEUR;3;Petit;436000;0;13000"}}),
        {"ligne 11, champ « lat » : Les minutes (60) doivent être inférieures à 60."});
    // At most two digits after the comma, hundredths of a second; ,125 has three.
    row("three decimals", edited({{11, "AMATEUR;3;Petit;433000,125;0;13000"}}),
        {"ligne 11, champ « lat » : Au plus deux décimales, les centièmes de seconde."});
    // An empty field is refused rather than read as 0; a zero has to be written.
    row("empty longitude", edited({{11, "AMATEUR;3;Petit;433000;;13000"}}),
        {"ligne 11, champ « est » : La valeur est vide. Tapez les degrés, les minutes et les secondes à la "
         "suite, "
         "par exemple 485000,00."});
    // Member 1 has no DISTANCE line, so a zero latitude leaves its distance impossible to compute.
    row("no latitude, no distance", edited({{2, "AMATEUR;1;Martin;0;22011;0"}}),
        {"ligne 2, champ « lat » : Le colombier de l’amateur 1 n’a pas de latitude : sa distance ne peut pas "
         "être "
         "calculée. Donnez-la par une ligne DISTANCE."});

    // ---- basketed pigeons
    row("unknown member", edited({{11, "ENGAGE;7;G1;1"}}),
        {"ligne 11, champ « numéro » : Aucun amateur ne porte le numéro 7."});
    row("ring basketed twice", edited({{6, "ENGAGE;2;A1;1"}}),
        {"ligne 6, champ « bague » : La bague « A1 » est déjà engagée (ligne 4).",
         "ligne 10, champ « bague » : La bague « B1 » n’est pas engagée."});
    // A ring made only of a blank counts as empty.
    row("empty ring", edited({{11, "ENGAGE;1; ;3"}}), {"ligne 11, champ « bague » : La bague est vide."});
    // A member's designations run from 1 to the number of pigeons it basketed; member 1 basketed
    // A1 and A2, so 3 is out of range.
    row("designation beyond the count", edited({{5, "ENGAGE;1;A2;3"}}),
        {"ligne 5, champ « désignation » : L’amateur 1 a 2 pigeons engagés : ses désignations vont de 1 à 2 "
         "(ici 3)."});
    row("designation twice", edited({{5, "ENGAGE;1;A2;1"}}),
        {"ligne 5, champ « désignation » : L’amateur 1 a déjà un pigeon de désignation 1 (ligne 4)."});
    // Member 2 basketed a single pigeon, so 1 is its only valid designation, and the message turns
    // to the singular.
    row("designation zero", edited({{6, "ENGAGE;2;B1;0"}}),
        {"ligne 6, champ « désignation » : L’amateur 2 a 1 pigeon engagé : ses désignations vont de 1 à 1 "
         "(ici 0)."});

    // ---- clocks
    row("clock of an unknown member",
        edited(
            {{11,
              "HORLOGE;9;24/07/2027 06:00:00;24/07/2027 06:00:00;24/07/2027 18:00:00;24/07/2027 18:00:03"}}),
        {"ligne 11, champ « numéro » : Aucun amateur ne porte le numéro 9."});
    row("second clock",
        edited(
            {{11,
              "HORLOGE;2;24/07/2027 06:00:00;24/07/2027 06:00:00;24/07/2027 18:00:00;24/07/2027 18:00:03"}}),
        {"ligne 11, champ « numéro » : L’amateur 2 a déjà une horloge (ligne 7)."});
    // The opening instant, the last field here, must come after the setting instant, 18:00:00,0 in
    // this edit.
    row("opened before set",
        edited(
            {{7,
              "HORLOGE;2;24/07/2027 06:00:00;24/07/2027 18:00:00;24/07/2027 18:00:00;24/07/2027 06:00:00"}}),
        {"ligne 7, champ « horloge ouverture » : L’horloge doit être ouverte après avoir été mise en marche "
         "(mise 24/07/2027 18:00:00,0, ouverture 24/07/2027 06:00:00,0)."});
    // The first instant field is named maître mise; each instant needs a full date and HH:MM:SS.
    row("clock instant unreadable",
        edited({{7, "HORLOGE;2;24/07/2027 6h;24/07/2027 06:00:00;24/07/2027 18:00:00;24/07/2027 18:00:03"}}),
        {"ligne 7, champ « maître mise » : Date et heure illisibles : « 24/07/2027 6h ». Écrivez JJ/MM/AAAA "
         "HH:MM:SS, avec ou sans dixième (,t)."});

    // ---- arrivals
    row("arrival of a ring not basketed", edited({{11, "CONSTAT;Z9;24/07/2027;13:00:00"}}),
        {"ligne 11, champ « bague » : La bague « Z9 » n’est pas engagée."});
    row("arrival twice", edited({{11, "CONSTAT;A1;24/07/2027;13:00:00"}}),
        {"ligne 11, champ « bague » : La bague « A1 » a déjà un constat (ligne 9)."});
    // B1's clock runs from its setting at 06:00:00,0 to its opening at 18:00:03,0, and 05:59:59,9
    // is a tenth of a second before that window.
    row("arrival before the clock was set", edited({{10, "CONSTAT;B1;24/07/2027;05:59:59,9"}}),
        {"ligne 10, champ « heure » : Le constat 24/07/2027 05:59:59,9 n’est pas entre la mise en marche "
         "(24/07/2027 06:00:00,0) et l’ouverture (24/07/2027 18:00:03,0) de l’horloge de l’amateur 2."});
    // 18:00:03,1 is a tenth of a second after the clock was opened.
    row("arrival after the clock was opened", edited({{10, "CONSTAT;B1;24/07/2027;18:00:03,1"}}),
        {"ligne 10, champ « heure » : Le constat 24/07/2027 18:00:03,1 n’est pas entre la mise en marche "
         "(24/07/2027 06:00:00,0) et l’ouverture (24/07/2027 18:00:03,0) de l’horloge de l’amateur 2."});
    // Hour 25 makes the whole hour unreadable, and the message shows the CONSTAT form with an
    // optional tenth.
    row("hour 25", edited({{9, "CONSTAT;A1;24/07/2027;25:00:00"}}),
        {"ligne 9, champ « heure » : Heure illisible : « 25:00:00 ». Écrivez HH:MM:SS, avec ou sans dixième "
         "(,t), "
         "par exemple 14:29:43,5."});
    // Only one digit of tenths is allowed, so ,55 makes the hour unreadable.
    row("hundredths", edited({{9, "CONSTAT;A1;24/07/2027;12:56:40,55"}}),
        {"ligne 9, champ « heure » : Heure illisible : « 12:56:40,55 ». Écrivez HH:MM:SS, avec ou sans "
         "dixième "
         "(,t), par exemple 14:29:43,5."});
    // 12:56:40 - 07:15:00 ... an arrival before the release flies no time.
    row("arrival before the release", edited({{9, "CONSTAT;A1;24/07/2027;07:00:00"}}),
        {"ligne 9, champ « heure » : Le constat 24/07/2027 07:00:00,0 ne suit pas le lâcher "
         "(24/07/2027 07:15:00) : vérifiez cette horloge."});
    // An arrival exactly at the release is refused like one before it: the arrival must fall
    // strictly after the release.
    row("arrival at the release", edited({{9, "CONSTAT;A1;24/07/2027;07:15:00"}}),
        {"ligne 9, champ « heure » : Le constat 24/07/2027 07:15:00,0 ne suit pas le lâcher "
         "(24/07/2027 07:15:00) : vérifiez cette horloge."});
    // Released at 23:00:00 in the built-in loft's night (22:09:42 -> 05:45:51),
    // clocked at 05:00:00 in the same night: no flight at all.
    row("release and arrival in one night",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;23:00:00;colombier;4;bas;3"},
                {7, "# no clock"},
                {9, "CONSTAT;A1;25/07/2027;05:00:00"},
                {10, "# no arrival"}}),
        {"ligne 9, champ « heure » : Le temps de vol de la bague « A1 » est nul : le lâcher et le constat "
         "tombent "
         "dans la même nuit neutralisée ; vérifiez cette horloge."});
    // 341029 m in 1 min 40 s: 204617 m/min.
    row("velocity above 3000", edited({{9, "CONSTAT;A1;24/07/2027;07:16:40"}}),
        {"ligne 9, champ « heure » : La vitesse de la bague « A1 » dépasse 3000 m/min (204617,400) : "
         "vérifiez cette horloge."});
    // A loft at 70 N under the midnight sun has no sunset on 23/06.
    row("no sunset at the loft",
        edited({{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/06/2027;07:15:00;colombier;4;bas;3"},
                {2, "AMATEUR;1;Martin;700000;22011;0"},
                {7, "# no clock"},
                {9, "CONSTAT;A1;24/06/2027;20:00:00"},
                {10, "# no arrival"}}),
        {"ligne 9, champ « heure » : Colombier de l’amateur 1 : pas de coucher du soleil au colombier le "
         "23/06/2027 (soleil de minuit) : la règle « colombier » ne peut pas placer la nuit. Choisissez une "
         "autre "
         "règle de neutralisation."});

    // ---- published distances
    row("distance of an unknown member", edited({{11, "DISTANCE;5;300000"}}),
        {"ligne 11, champ « numéro » : Aucun amateur ne porte le numéro 5."});
    row("distance twice", edited({{11, "DISTANCE;2;300000"}}),
        {"ligne 11, champ « numéro » : L’amateur 2 a déjà une distance (ligne 8)."});
    // Distances run from 1 to 2000000 metres; 0 and 2000001 sit just outside.
    row("distance zero", edited({{8, "DISTANCE;2;0"}}),
        {"ligne 8, champ « mètres » : La distance doit aller de 1 à 2000000 mètres (ici 0)."});
    row("distance above 2000000", edited({{8, "DISTANCE;2;2000001"}}),
        {"ligne 8, champ « mètres » : La distance doit aller de 1 à 2000000 mètres (ici 2000001)."});
    // Decimal metres are not a whole number and are refused.
    row("distance with decimals", edited({{8, "DISTANCE;2;400000,5"}}),
        {"ligne 8, champ « mètres » : « 400000,5 » n’est pas un nombre entier."});

    // ---- several at once, in the order of their lines
    row("every refusal, by line", edited({{11, "ENGAGE;9;Z1;1"}, {5, "ENGAGE;1;A2;x"}, {12, "TRUC"}}),
        {"ligne 5, champ « désignation » : « x » n’est pas un nombre entier.",
         "ligne 12 : Genre de ligne inconnu : « TRUC ». " + kinds});
}

// The whole list is compared, so an extra or missing refusal fails the row as surely as a wrong
// text.
void TestRaceFile::refusals()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QCOMPARE(refusalsOf(file), expected);
}

// The category: an optional 13th field, in any case, empty for none.
void TestRaceFile::category_data()
{
    QTest::addColumn<QString>("concours");
    QTest::addColumn<QString>("written"); // the category field written back; empty: no 13th field
    // The base race line with exactly twelve fields and no category.
    const QString twelve = QStringLiteral(
        "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3");
    QTest::newRow("twelve fields") << twelve << QString();
    // A trailing ';' gives an empty 13th field; it reads as no category, and the writer then
    // writes only twelve fields.
    QTest::newRow("empty") << twelve + QStringLiteral(";") << QString();
    QTest::newRow("blank") << twelve + QStringLiteral(";  ") << QString();
    QTest::newRow("vitesse") << twelve + QStringLiteral(";vitesse") << QStringLiteral("vitesse");
    // Case and surrounding blanks are ignored on reading, and the writer puts the category back
    // trimmed and in lowercase.
    QTest::newRow("capitals and blanks")
        << twelve + QStringLiteral("; Petit-Demi-FOND ") << QStringLiteral("petit-demi-fond");
    QTest::newRow("grand-fond") << twelve + QStringLiteral(";grand-fond") << QStringLiteral("grand-fond");
}

void TestRaceFile::category()
{
    QFETCH(QString, concours);
    QFETCH(QString, written);
    const racefile::RaceFileReading r = racefile::readRaceFile(edited({{1, concours}}));
    QCOMPARE(refusalTexts(r.refusals), QStringList());
    // A category is present after reading exactly when one is expected to be written back.
    QCOMPARE(r.entries.race.category.has_value(), !written.isEmpty());
    // Takes only the first written line, the CONCOURS line, and splits it on ';'; this is sound
    // because the name Essai holds no ';' that would need quoting.
    const QStringList fields =
        QString::fromUtf8(racefile::raceFileText(r.entries)).section(u'\n', 0, 0).split(u';');
    // Twelve fields without a category, thirteen with one.
    QCOMPARE(fields.size(), written.isEmpty() ? 12 : 13);
    if (!written.isEmpty())
        QCOMPARE(fields.constLast(), written);
}

// Written back, a race reads the same and ranks the same.
void TestRaceFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QFile fixture(fixturePath());
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QTest::newRow("club race") << fixture.readAll();
    // A quoted name with doubled quotes and a ';', a latitude with a half second, an east point
    // with ouest 0, fixed night hours, N of 3, rounding up and four decimals.
    QTest::newRow("fixed hours, four decimals, up, east point")
        << edited({{1,
                    "CONCOURS;\"Grand \"\"Prix\"\"; nuit\";CHIMAY;500306,5;40000;0;24/07/2027;07:15:00;"
                    "22:00-05:00;3;haut;4"}});
    // edited() joins lines with '\n', so this quoted name spans two physical lines of the file.
    QTest::newRow("paris, a name on two lines") << edited(
        {{1, "CONCOURS;\"Deux\nlignes\";NANTES;471300;0;13300;24/07/2027;07:15:00;paris;10;bas;3"}});
    // A mixed-case category, which the writer lowercases, must read back as the same category.
    QTest::newRow("a category") << edited(
        {{1, "CONCOURS;Essai;NANTES;471300;0;13300;24/07/2027;07:15:00;colombier;4;bas;3;Demi-Fond"}});
}

void TestRaceFile::roundTrip()
{
    QFETCH(QByteArray, file);
    const racefile::RaceFileReading first = racefile::readRaceFile(file);
    QCOMPARE(refusalTexts(first.refusals), QStringList());
    // Kept so the bytes of a second write can be compared with it at the end.
    const QByteArray written = racefile::raceFileText(first.entries);
    const racefile::RaceFileReading second = racefile::readRaceFile(written);
    QCOMPARE(refusalTexts(second.refusals), QStringList());
    const race::Race &a = first.entries.race;
    const race::Race &b = second.entries.race;
    QCOMPARE(q(b.name), q(a.name));
    QCOMPARE(q(b.pointName), q(a.pointName));
    QCOMPARE(b.point.lat, a.point.lat);
    QCOMPARE(b.point.est, a.point.est);
    QCOMPARE(b.point.ouest, a.point.ouest);
    QCOMPARE(b.release, a.release);
    // Night rules are compared through their text form.
    QCOMPARE(q(velocity::nightRuleText(b.rule)), q(velocity::nightRuleText(a.rule)));
    QCOMPARE(b.prizeDivisor, a.prizeDivisor);
    QVERIFY(b.rounding == a.rounding);
    QCOMPARE(b.decimals, a.decimals);
    QCOMPARE(b.category, a.category);
    // Members are compared field by field in file order, so the writer must keep that order.
    QCOMPARE(second.entries.members.size(), first.entries.members.size());
    for (std::size_t i = 0; i < first.entries.members.size(); ++i) {
        const race::Member &m = first.entries.members[i];
        const race::Member &n = second.entries.members[i];
        QCOMPARE(n.number, m.number);
        QCOMPARE(q(n.name), q(m.name));
        QCOMPARE(n.loft.lat, m.loft.lat);
        QCOMPARE(n.loft.est, m.loft.est);
        QCOMPARE(n.loft.ouest, m.loft.ouest);
    }
    // Basketed pigeons, clocks and distances are compared by count only; arrivals are compared by
    // ring and reading as well.
    QCOMPARE(second.entries.basketed.size(), first.entries.basketed.size());
    QCOMPARE(second.entries.clocks.size(), first.entries.clocks.size());
    QCOMPARE(second.entries.distances.size(), first.entries.distances.size());
    QCOMPARE(second.entries.arrivals.size(), first.entries.arrivals.size());
    for (std::size_t i = 0; i < first.entries.arrivals.size(); ++i) {
        QCOMPARE(q(second.entries.arrivals[i].ring), q(first.entries.arrivals[i].ring));
        QCOMPARE(second.entries.arrivals[i].reading, first.entries.arrivals[i].reading);
    }
    // The same sheet, line for line.
    const race::RaceResult ra = race::computeResult(first.entries);
    const race::RaceResult rb = race::computeResult(second.entries);
    // Both rankings must succeed before their lines are compared.
    QVERIFY(ra.ok && rb.ok);
    QCOMPARE(rb.all.lines.size(), ra.all.lines.size());
    for (std::size_t i = 0; i < ra.all.lines.size(); ++i) {
        QCOMPARE(q(rb.all.lines[i].ring), q(ra.all.lines[i].ring));
        QCOMPARE(rb.all.lines[i].place, ra.all.lines[i].place);
        QCOMPARE(rb.all.lines[i].constat, ra.all.lines[i].constat);
        QCOMPARE(rb.all.lines[i].distance, ra.all.lines[i].distance);
        QCOMPARE(rb.all.lines[i].velocity, ra.all.lines[i].velocity);
    }
    // Writing again gives the same bytes.
    QCOMPARE(racefile::raceFileText(second.entries), written);
}

void TestRaceFile::saveThroughTheCheckedSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The base race, which baseIsValid shows to be valid.
    const racefile::RaceFileReading r = racefile::readRaceFile(edited({}));
    QVERIFY(r.ok);
    const QString path = dir.filePath(QStringLiteral("essai.csv"));
    const SaveResult saved = racefile::saveRaceFile(path, r.entries);
    // On failure the save's own error text is shown.
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file holds exactly the bytes raceFileText gives, with nothing added or changed.
    QCOMPARE(file.readAll(), racefile::raceFileText(r.entries));
    // The first lines as a secretary reads them.
    const QStringList lines = QString::fromUtf8(racefile::raceFileText(r.entries)).split(u'\n');
    // Coordinates are written with two decimals and the ouest longitude padded to six digits
    // before the comma, so 13300 becomes 013300,00 and 22011 becomes 022011,00, while a zero stays
    // 0.
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"CONCOURS;Essai;NANTES;471300,00;0;013300,00;24/07/2027;07:15:00;colombier;4;bas;3",
                          "AMATEUR;1;Martin;485000,00;022011,00;0", "ENGAGE;1;A1;1"}));
    // A folder in the way: refused with a reason, nothing written.
    const QString blocked = dir.filePath(QStringLiteral("dossier"));
    // A directory with the target's name stands in the way of the save.
    QVERIFY(QDir().mkpath(blocked));
    const SaveResult refused = racefile::saveRaceFile(blocked, r.entries);
    QVERIFY(!refused.ok);
    QVERIFY(!refused.error.isEmpty());
    // The refused save leaves the directory in place as a directory.
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestRaceFile::unreadableFile()
{
    QTemporaryDir dir;
    // The path is built but the file is never created.
    const QString missing = dir.filePath(QStringLiteral("absent.csv"));
    const racefile::RaceFileReading r = racefile::readRaceFilePath(missing);
    QVERIFY(!r.ok);
    // readFailure is set together with ok false when the file itself cannot be read.
    QVERIFY(r.readFailure);
    QCOMPARE(refusalTexts(r.refusals), QStringList{"Le fichier de concours " + missing + " n’existe pas."});
    // A directory given as the race file is refused with its own message.
    const racefile::RaceFileReading folder = racefile::readRaceFilePath(dir.path());
    QCOMPARE(refusalTexts(folder.refusals),
             QStringList{"Le fichier de concours " + dir.path() + " n’est pas un fichier ordinaire."});
}

// Runs the tests with no application object, since none of them needs one.
QTEST_APPLESS_MAIN(TestRaceFile)
#include "tst_racefile.moc"
