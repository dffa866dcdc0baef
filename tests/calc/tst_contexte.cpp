// The routines over the shared context read only their inputs and write only
// their outputs: the windows keep values in the context between calls.
#include "contexte.h"

#include <QtTest>

#include <functional>

namespace {

using Fields = QMap<QByteArray, QByteArray>;

// Seventeen significant digits are enough to tell any two distinct doubles apart, so a routine
// that moves a field by only its last bit still shows up as a changed text.
QByteArray number(double x)
{
    return QByteArray::number(x, 'g', 17);
}
// The quotes keep a text field apart from a number field with the same digits, so the text "2"
// never compares equal to the number 2.
QByteArray text(const std::string &s)
{
    return '"' + QByteArray::fromStdString(s) + '"';
}

// Every field of the context as a comparable text.
Fields fields(const Contexte &c)
{
    // The map is keyed by field name, so two contexts compare field by field and a failure can
    // name the field. A field of Contexte that is not listed here is never compared, and writes to
    // it go unseen.
    Fields f;
    f["chemin"] = text(c.chemin);
    // The alternative that dms holds decides its form here: a number is printed as digits and a
    // text is quoted, so 485959.75 and "485959,75" give different entries.
    f["dms"] = std::holds_alternative<double>(c.dms) ? number(std::get<double>(c.dms))
                                                     : text(std::get<std::string>(c.dms));
    f["deg"] = number(c.deg);
    f["latcol"] = number(c.latcol);
    f["loncol"] = number(c.loncol);
    f["dmslat"] = number(c.dmslat);
    f["dmsest"] = number(c.dmsest);
    f["dmsouest"] = number(c.dmsouest);
    f["latlieu"] = number(c.latlieu);
    f["lonlieu"] = number(c.lonlieu);
    f["distance"] = number(c.distance);
    f["jour"] = text(c.jour);
    f["mois"] = text(c.mois);
    f["annee"] = text(c.annee);
    f["latd"] = number(c.latd);
    f["latm"] = number(c.latm);
    f["lats"] = number(c.lats);
    f["lond"] = number(c.lond);
    f["lonm"] = number(c.lonm);
    f["lons"] = number(c.lons);
    f["fermeture"] = QByteArray::number(c.fermeture);
    f["ouverture"] = QByteArray::number(c.ouverture);
    f["txtfermeture"] = text(c.txtfermeture);
    f["txtouverture"] = text(c.txtouverture);
    f["lendemain"] = text(c.lendemain);
    f["jourparis"] = QByteArray::number(c.jourparis);
    // The sun events are compared through their int values, so a change of event shows up as a
    // change of number.
    f["closingEvent"] = QByteArray::number(int(c.closingEvent));
    f["openingEvent"] = QByteArray::number(int(c.openingEvent));
    return f;
}

// A context in which every field holds a value no routine would produce.
Contexte poisoned()
{
    // Strings are moved in: assigning a short literal trips a false -Wrestrict
    // of GCC 12 at -O3.
    Contexte c;
    c.chemin = std::string("/poison/distgen");
    c.dms = std::string("poison");
    // None of these values comes out of dmsdeg, distlieu, calcdist or soleil for the inputs set
    // below. A poison value left in an output therefore shows that the routine never wrote it, and
    // a poison value read by a routine changes its result.
    c.deg = -111;
    c.latcol = -12.5;
    c.loncol = 170.25;
    c.dmslat = 123456;
    c.dmsest = 654321;
    c.dmsouest = 111111;
    c.latlieu = -77.75;
    c.lonlieu = -99.5;
    c.distance = -5;
    c.jour = std::string("31");
    c.mois = std::string("2");
    c.annee = std::string("1850");
    c.latd = -80;
    c.latm = 7;
    c.lats = 3;
    c.lond = 150;
    c.lonm = 1;
    c.lons = 2;
    c.fermeture = -1;
    c.ouverture = -2;
    c.txtfermeture = std::string("poison closing");
    c.txtouverture = std::string("poison opening");
    c.lendemain = std::string("99/99/99");
    c.jourparis = 12345;
    c.closingEvent = calculation::SunEvent::NeverSets;
    c.openingEvent = calculation::SunEvent::NeverRises;
    return c;
}

// One routine under check. setInputs writes only the fields that the routine reads, run calls it
// on the shared context, and outputs lists, as keys of fields(), every field that it must write.
struct RoutineCase {
    const char *name;
    std::function<void(Contexte &)> setInputs;
    void (*run)();
    QList<QByteArray> outputs;
};

const QList<RoutineCase> &routineCases()
{
    // A function-local static is built once, on the first call. The _data slot and the test both
    // index into it, so row i and case i always refer to the same routine.
    static const QList<RoutineCase> cases = {
        {"dmsdeg", [](Contexte &c) { c.dms = std::string("485959,75"); }, dmsdeg, {"deg"}},
        {"distlieu, west longitude",
         [](Contexte &c) {
             // The loft at 48° 59' 59.75" N, 2° 20' 11.22" E in decimal degrees. For example, 2 +
             // 20/60 + 11.22/3600 = 2.33645.
             c.latcol = 48.99993055555556;
             c.loncol = 2.33645;
             // The release point is given as DDMMSS, 43° 37' 00" N and 1° 30' 00" W. The east
             // value is 0, so the case takes the west longitude path.
             c.dmslat = 433700;
             c.dmsest = 0;
             c.dmsouest = 13000;
         },
         distlieu,
         {"dms", "deg", "latlieu", "lonlieu", "distance"}},
        {"calcdist",
         [](Contexte &c) {
             c.latcol = 48.99993055555556;
             c.loncol = 2.33645;
             c.latlieu = 45;
             // calcdist reads decimal degrees directly: 45° N and 1° 26' E, which is 1.4333...
             c.lonlieu = 1.4333333333333333;
         },
         calcdist,
         {"distance"}},
        {"soleil",
         [](Contexte &c) {
             // The date is given as texts, and the place as separate degrees, minutes and seconds:
             // 48° 49' 59.75" N, 2° 20' 11.22" E.
             c.jour = "22";
             c.mois = "10";
             c.annee = "2003";
             c.latd = 48;
             c.latm = 49;
             c.lats = 59.75;
             c.lond = 2;
             c.lonm = 20;
             c.lons = 11.22;
         },
         soleil,
         {"fermeture", "txtfermeture", "lendemain", "ouverture", "txtouverture", "closingEvent",
          "openingEvent"}},
    };
    return cases;
}

} // namespace

class TestContexte : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAndWritesOnlyItsFields_data();
    void readsAndWritesOnlyItsFields();
};

// Before anything writes to it, the shared context reads as zeros and empty texts.
void TestContexte::initTestCase()
{
    // Both calls return the same object, so values written by one routine stay in place for the
    // next call.
    QCOMPARE(&contexte(), &contexte());
    // The context starts equal to a value-initialised Contexte in every field that fields()
    // compares.
    QCOMPARE(fields(contexte()), fields(Contexte{}));
    // dms starts in its first alternative, as a default-constructed std::variant does.
    QCOMPARE(contexte().dms.index(), std::size_t(0));
}

void TestContexte::readsAndWritesOnlyItsFields_data()
{
    QTest::addColumn<int>("index");
    // Each row carries only the index of its case and is named after that case.
    for (int i = 0; i < routineCases().size(); ++i)
        QTest::newRow(routineCases().at(i).name) << i;
}

void TestContexte::readsAndWritesOnlyItsFields()
{
    QFETCH(int, index);
    const RoutineCase &rc = routineCases().at(index);

    // The outputs from a context that holds nothing but the inputs...
    contexte() = Contexte{};
    rc.setInputs(contexte());
    rc.run();
    // The expected outputs: what the routine computes from its inputs alone.
    const Fields clean = fields(contexte());

    // ...and from one where every other field holds an unusual value.
    Contexte before = poisoned();
    // The inputs go into the poisoned copy before it is copied to the shared context. That way
    // every other field is poisoned, and before stays behind as the record of what must not
    // change.
    rc.setInputs(before);
    contexte() = before;
    rc.run();
    const Fields expectedUntouched = fields(before);
    const Fields after = fields(contexte());

    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QByteArray &name = it.key();
        if (rc.outputs.contains(name)) {
            // An output must equal the clean run's value, which shows it depends on no field other
            // than the inputs. It must also differ from the poison, which shows the routine
            // actually wrote it.
            QVERIFY2(it.value() == clean.value(name), "output depends on another field: " + name);
            QVERIFY2(it.value() != expectedUntouched.value(name), "output not written: " + name);
        } else {
            // Every field that is not an output, inputs included, must come through the run
            // unchanged.
            QVERIFY2(it.value() == expectedUntouched.value(name), "field written: " + name);
        }
    }
}

QTEST_APPLESS_MAIN(TestContexte)
#include "tst_contexte.moc"
