// The shared calculation context and the routines that work through it.
#include "contexte.h"

#include <cmath>

Contexte &contexte()
{
    static Contexte instance;
    return instance;
}

void dmsdeg()
{
    Contexte &c = contexte();
    const double x = std::holds_alternative<double>(c.dms) ? std::get<double>(c.dms)
                                                           : readDmsText(std::get<std::string>(c.dms));
    c.deg = dmsToDegrees(x);
}

void distlieu()
{
    Contexte &c = contexte();
    c.dms = c.dmslat;
    dmsdeg();
    c.latlieu = c.deg;

    c.dms = c.dmsest;
    dmsdeg();
    c.lonlieu = c.deg;

    // The west longitude is used only when the east one is 0.
    if (c.lonlieu == 0) {
        c.dms = c.dmsouest;
        dmsdeg();
        c.lonlieu = -c.deg;
    }
    calcdist();
}

void calcdist()
{
    Contexte &c = contexte();
    c.distance = andoyerDistance(c.latcol, c.loncol, c.latlieu, c.lonlieu);
}

namespace {

// A date text as a whole number; anything else reads as 0, which no valid
// date has as day, month or year.
int readDatePart(const std::string &text)
{
    const double v = readDmsText(text);
    if (v != std::trunc(v) || v < 0 || v > 99999)
        return 0;
    return static_cast<int>(v);
}

} // namespace

void soleil()
{
    Contexte &c = contexte();
    const SunTimes t = sunTimes(readDatePart(c.annee), readDatePart(c.mois), readDatePart(c.jour),
                                c.latd, c.latm, c.lats, c.lond, c.lonm, c.lons);
    c.fermeture = t.fermeture;
    c.txtfermeture = t.txtfermeture;
    c.lendemain = t.lendemain;
    c.ouverture = t.ouverture;
    c.txtouverture = t.txtouverture;
    c.closingEvent = t.closingEvent;
    c.openingEvent = t.openingEvent;
}
