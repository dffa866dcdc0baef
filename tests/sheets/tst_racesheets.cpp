// The club's race sheets built from a race's entries and result: the lines
// above the result, which lines the result holds for each choice, the
// unranked pigeons, and a sheet written as CSV with its head.
#include "racesheets.h"
#include "sheet.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds one result line. Member 7 gets the name Leroy and 2 pigeons basketed, any other member
// Petit and 1; every line has the same distance.
race::RankedLine ranked(int place, int member, const char *ring, int designation, bool prized)
{
    race::RankedLine l;
    l.place = place;
    l.member = member;
    l.memberName = member == 7 ? "Leroy" : "Petit";
    l.ring = ring;
    l.designation = designation;
    l.memberBasketed = member == 7 ? 2 : 1;
    l.distance = 412345;
    l.prized = prized;
    return l;
}

// Three members, of whom two basketed: 7 (two pigeons) and 9 (one); 11
// basketed nothing. Two arrived: FR-1 (7, first designated) and FR-3 (9).
race::RaceEntries entries()
{
    race::RaceEntries e;
    e.race.name = "Bordeaux fond";
    // The padded point name comes out trimmed in the release note, "BORDEAUX".
    e.race.pointName = "  BORDEAUX ";
    e.race.point = {444800, 0, 3412.5}; // 44:48:00 N, 00:34:12,50 W
    // The release instant is 6 h 30 into the day, which the notes write as 06:30:00.
    e.race.release = velocity::instantOf({2027, 7, 24}, 6 * 3600 + 30 * 60);
    e.members = {{7, "Leroy", {}, 0}, {9, "Petit", {}, 0}, {11, "Roux", {}, 0}};
    e.basketed = {{7, "FR-1", 1, 0}, {7, "FR-2", 2, 0}, {9, "FR-3", 1, 0}};
    return e;
}

// An accepted result with two rankings. Among all pigeons there are 3 entrants and 1 prize, and
// only FR-1 is prized. Among first designated there are 2 entrants and both are prized, so the
// chosen ranking decides FR-3's prize.
race::RaceResult result()
{
    race::RaceResult r;
    r.ok = true;
    r.decimals = 3;
    r.all.lines = {ranked(1, 7, "FR-1", 1, true), ranked(2, 9, "FR-3", 1, false)};
    r.all.entrants = 3;
    r.all.prizes = 1;
    r.firsts.lines = {ranked(1, 7, "FR-1", 1, true), ranked(2, 9, "FR-3", 1, true)};
    r.firsts.entrants = 2;
    r.firsts.prizes = 2;
    return r;
}

} // namespace

class TestRaceSheets : public QObject {
    Q_OBJECT
private slots:
    void notes_data();
    void notes();
    void linesOfTheChoice_data();
    void linesOfTheChoice();
    void refusedResultHasNoRows();
    void unrankedPigeons();
    void csvWithHead();
};

// Every row shares the release and entry lines; only the neutralisation line changes with the
// night rule and the decimals. The entry line counts 3 pigeons from 2 members, because member 11
// basketed none.
void TestRaceSheets::notes_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("firsts");
    QTest::addColumn<QStringList>("expected");
    const QString release = u"Lâcher : BORDEAUX (44:48:00,00 N, 00:34:12,50 O), le 24/07/2027 à 06:30:00"_s;
    const QString entered =
        u"Engagés : 3 pigeon(s) de 2 amateur(s) ; prix : 1 (1 prix pour 4 engagés, arrondi "
        u"au-dessous)"_s;
    QTest::newRow("colombier, 3 decimals")
        << u"colombier"_s << 3 << false
        << QStringList{
               release, entered,
               u"Neutralisation : nuit du colombier de chaque amateur ; vitesses en m/min à 3 décimales, "
               u"tronquées"_s};
    QTest::newRow("paris, 4 decimals")
        << u"paris"_s << 4 << false
        << QStringList{release, entered,
                       u"Neutralisation : nuit de Paris ; vitesses en m/min à 4 décimales, arrondies au plus "
                       u"près"_s};
    // Choosing first designated adds a line with that ranking's own counts, 2 entrants and 2
    // prizes. It sits between the entry line and the neutralisation line.
    QTest::newRow("fixed hours, first designated")
        << u"22:00-05:00"_s << 3 << true
        << QStringList{release, entered, u"Classement des premiers désignés : 2 engagé(s), 2 prix"_s,
                       u"Neutralisation : de 22:00 à 05:00 ; vitesses en m/min à 3 décimales, tronquées"_s};
    QTest::newRow("none") << u"aucune"_s << 3 << false
                          << QStringList{
                                 release, entered,
                                 u"Neutralisation : aucune ; vitesses en m/min à 3 décimales, tronquées"_s};
}

void TestRaceSheets::notes()
{
    QFETCH(QString, rule);
    QFETCH(int, decimals);
    QFETCH(bool, firsts);
    QFETCH(QStringList, expected);
    race::RaceEntries e = entries();
    // The rule text is read first; a rule that fails to read stops the row before any sheet is
    // built.
    const velocity::RuleReading reading = velocity::readNightRule(rule.toStdString());
    QVERIFY(reading.ok);
    e.race.rule = reading.rule;
    e.race.decimals = decimals;
    // Without a club or a date, the title has no club in front and the notes end with the expected
    // lines.
    const sheets::Sheet plain = sheets::resultSheet(e, result(), {false, firsts});
    QCOMPARE(plain.title, u"Résultat du concours « Bordeaux fond »"_s);
    QCOMPARE(plain.notes, expected);

    // Printed: the club heads the title, the count ranked and the date end the notes.
    const sheets::Sheet printed = sheets::resultSheet(e, result(), {false, firsts}, u"Club de Pau"_s,
                                                      QDate(2027, 7, 26));
    QCOMPARE(printed.title, u"Club de Pau — Résultat du concours « Bordeaux fond »"_s);
    // The printed notes begin with exactly the same lines and add a single line after them,
    // counting the 2 ranked lines.
    QCOMPARE(printed.notes.mid(0, expected.size()), expected);
    QCOMPARE(printed.notes.mid(expected.size()),
             QStringList{u"2 pigeon(s) classé(s) ; imprimé le 26/07/2027"_s});
}

// Each row picks the choice of lines and the expected place, ring and prize of each row that comes
// out.
void TestRaceSheets::linesOfTheChoice_data()
{
    QTest::addColumn<bool>("every");
    QTest::addColumn<bool>("firsts");
    QTest::addColumn<QList<QStringList>>("placeRingPrize");
    // Prized lines from the whole ranking keep only FR-1. Every pigeon adds FR-3 with an empty
    // prize cell. First designated keeps both, because that ranking prizes both.
    QTest::newRow("prized") << false << false << QList<QStringList>{{u"1"_s, u"FR-1"_s, u"oui"_s}};
    QTest::newRow("every pigeon") << true << false
                                  << QList<QStringList>{{u"1"_s, u"FR-1"_s, u"oui"_s},
                                                        {u"2"_s, u"FR-3"_s, QString()}};
    QTest::newRow("first designated, prized")
        << false << true << QList<QStringList>{{u"1"_s, u"FR-1"_s, u"oui"_s}, {u"2"_s, u"FR-3"_s, u"oui"_s}};
}

void TestRaceSheets::linesOfTheChoice()
{
    QFETCH(bool, every);
    QFETCH(bool, firsts);
    QFETCH(QList<QStringList>, placeRingPrize);
    const sheets::Sheet sheet = sheets::resultSheet(entries(), result(), {every, firsts});
    QCOMPARE(sheet.headings(),
             (QStringList{u"Place"_s, u"Numéro"_s, u"Amateur"_s, u"Bague"_s, u"Désignation"_s,
                          u"Distance (m)"_s, u"Constat"_s, u"Neutralisé"_s, u"Temps de vol"_s,
                          u"Vitesse (m/min)"_s, u"Coefficient"_s, u"Prix"_s}));
    QList<QStringList> got;
    for (const QStringList &row : sheet.rows) {
        // Every row must hold one cell for each column, or the cell picks below would read the
        // wrong column.
        QCOMPARE(row.size(), sheet.columns.size());
        // Columns 0, 3 and 11 are Place, Bague and Prix in the headings checked above.
        got << QStringList{row.at(0), row.at(3), row.at(11)};
    }
    QCOMPARE(got, placeRingPrize);
    // Names and rings to the left, figures to the right.
    QCOMPARE(sheet.columns.at(2).align, sheets::Align::Left);
    QCOMPARE(sheet.columns.at(3).align, sheets::Align::Left);
    QCOMPARE(sheet.columns.at(0).align, sheets::Align::Right);
    QCOMPARE(sheet.columns.at(9).align, sheets::Align::Right);
}

// A refused result shows no lines even though it still holds two. The printed note counts 0, and
// the unranked sheet lists no pigeon either.
void TestRaceSheets::refusedResultHasNoRows()
{
    race::RaceResult refused = result();
    refused.ok = false;
    QVERIFY(sheets::resultSheet(entries(), refused, {true, false}).rows.isEmpty());
    const sheets::Sheet printed = sheets::resultSheet(entries(), refused, {true, false}, {},
                                                      QDate(2027, 7, 26));
    QCOMPARE(printed.notes.constLast(), u"0 pigeon(s) classé(s) ; imprimé le 26/07/2027"_s);
    const sheets::Sheet unranked = sheets::unrankedSheet(entries(), refused);
    QVERIFY(unranked.rows.isEmpty());
    QCOMPARE(unranked.title, u"Non classés : 0 pigeon(s) engagé(s) sans constat"_s);
}

void TestRaceSheets::unrankedPigeons()
{
    // FR-2, member 7's second pigeon, is the only basketed ring absent from the result lines, so
    // it is the one unranked row.
    const sheets::Sheet sheet = sheets::unrankedSheet(entries(), result());
    QCOMPARE(sheet.title, u"Non classés : 1 pigeon(s) engagé(s) sans constat"_s);
    QCOMPARE(sheet.headings(), (QStringList{u"Numéro"_s, u"Amateur"_s, u"Bague"_s, u"Désignation"_s}));
    QCOMPARE(sheet.rows, (QList<QStringList>{{u"7"_s, u"Leroy"_s, u"FR-2"_s, u"2/2"_s}}));
}

// The first call expects only the column headings and the rows, each ended by a line feed. The
// second, with true and WithHead, expects the UTF-8 byte-order mark, the title quoted because it
// holds ';', the notes, an empty line, then the same table.
void TestRaceSheets::csvWithHead()
{
    sheets::Sheet sheet;
    sheet.title = u"Club; de Pau"_s;
    sheet.notes = {u"Saison 2027"_s};
    sheet.columns = {{u"Place"_s, sheets::Align::Right}, {u"Amateur"_s, sheets::Align::Left}};
    sheet.rows = {{u"1"_s, u"Leroy"_s}};
    QCOMPARE(sheets::csvDocument(sheet, false), "Place;Amateur\n1;Leroy\n"_ba);
    QCOMPARE(sheets::csvDocument(sheet, true, sheets::CsvHead::WithHead),
             "\xEF\xBB\xBF\"Club; de Pau\"\nSaison 2027\n\nPlace;Amateur\n1;Leroy\n"_ba);
}

QTEST_GUILESS_MAIN(TestRaceSheets)
#include "tst_racesheets.moc"
