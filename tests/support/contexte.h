// The calculation context of the original design, for tests: one record
// through which routines without arguments read their inputs and write their
// results. The program itself passes values; tests that check the
// calculation through the routines' own names use these, built on the
// calculation module's pure functions.
#pragma once

#include "calculation.h"
#include "racetimes.h"

#include <cmath>
#include <string>
#include <variant>

struct Contexte {
    std::string chemin; // full path of the release-point file

    std::variant<double, std::string> dms = 0.0; // input of dmsdeg: a DDMMSS number or text ("485959,75")
    double deg = 0;                              // output of dmsdeg, decimal degrees

    double latcol = 0, loncol = 0;               // loft, decimal degrees, north and east positive
    double dmslat = 0, dmsest = 0, dmsouest = 0; // chosen release point, DDMMSS
    double latlieu = 0, lonlieu = 0;             // release point, decimal degrees
    double distance = 0;                         // whole metres

    std::string jour, mois, annee;       // chosen date: "22", "10", "2003"
    double latd = 0, latm = 0, lats = 0; // place for soleil: latitude d, m, s
    double lond = 0, lonm = 0, lons = 0; // longitude d, m, s (all negative for west)

    std::int32_t fermeture = 0;             // closing time, seconds since midnight
    std::int32_t ouverture = 0;             // opening time of the next day
    std::string txtfermeture, txtouverture; // e.g. 19h18'35"
    std::string lendemain;                  // next day, "dd/mm/yy"
    std::int32_t jourparis = 0;             // Paris closing minus next-day Paris opening

    // Written by soleil beside the times: whether each event exists at the place
    // and date. When an event is not Found its time is 0 and its text is empty.
    calculation::SunEvent closingEvent = calculation::SunEvent::Found;
    calculation::SunEvent openingEvent = calculation::SunEvent::Found;
};

// The one shared instance, zeroed at process start.
inline Contexte &contexte()
{
    static Contexte instance;
    return instance;
}

// Reads dms, writes deg.
inline void dmsdeg()
{
    Contexte &c = contexte();
    const double x = std::holds_alternative<double>(c.dms)
        ? std::get<double>(c.dms)
        : calculation::readDmsText(std::get<std::string>(c.dms));
    c.deg = calculation::dmsToDegrees(x);
}

// Reads latcol, loncol, latlieu, lonlieu; writes distance.
inline void calcdist()
{
    Contexte &c = contexte();
    c.distance = calculation::andoyerDistance(c.latcol, c.loncol, c.latlieu, c.lonlieu);
}

// Reads dmslat, dmsest, dmsouest, latcol, loncol; writes dms, deg, latlieu,
// lonlieu, distance. The west longitude is used only when the east one is 0.
inline void distlieu()
{
    Contexte &c = contexte();
    c.dms = c.dmslat;
    dmsdeg();
    c.latlieu = c.deg;

    c.dms = c.dmsest;
    dmsdeg();
    c.lonlieu = c.deg;

    if (c.lonlieu == 0) {
        c.dms = c.dmsouest;
        dmsdeg();
        c.lonlieu = -c.deg;
    }
    calcdist();
}

// A date text as a whole number; anything else reads as 0, which no valid
// date has as day, month or year.
inline int readDatePart(const std::string &text)
{
    const double v = calculation::readDmsText(text);
    if (v != std::trunc(v) || v < 0 || v > 99999)
        return 0;
    return static_cast<int>(v);
}

// Reads jour, mois, annee, latd..lons; writes fermeture, txtfermeture,
// lendemain, ouverture, txtouverture, closingEvent, openingEvent.
inline void soleil()
{
    Contexte &c = contexte();
    const calculation::SunTimes t = calculation::sunTimes(readDatePart(c.annee), readDatePart(c.mois),
                                                          readDatePart(c.jour), c.latd, c.latm, c.lats,
                                                          c.lond, c.lonm, c.lons);
    c.fermeture = t.fermeture;
    c.txtfermeture = t.txtfermeture;
    c.lendemain = t.lendemain;
    c.ouverture = t.ouverture;
    c.txtouverture = t.txtouverture;
    c.closingEvent = t.closingEvent;
    c.openingEvent = t.openingEvent;
}

// The place of the sun times in the context.
inline void setPlace(Contexte &c, const raceday::SunPlace &place)
{
    c.latd = place.latd;
    c.latm = place.latm;
    c.lats = place.lats;
    c.lond = place.lond;
    c.lonm = place.lonm;
    c.lons = place.lons;
}

// The context as the main window's routines would leave it, from their values.
// After the Paris times of a date: jour, mois, annee, Paris as the place, the
// Paris sun times and lendemain, and jourparis.
inline void recordParisNight(raceday::CivilDate date, const raceday::ParisNight &night)
{
    Contexte &c = contexte();
    c.jour = std::to_string(date.day);
    c.mois = std::to_string(date.month);
    c.annee = std::to_string(date.year);
    setPlace(c, raceday::kParis);
    c.fermeture = night.fermeture;
    c.ouverture = night.ouverture;
    c.txtfermeture = night.txtfermeture;
    c.txtouverture = night.txtouverture;
    c.lendemain = night.lendemain;
    c.closingEvent = calculation::SunEvent::Found;
    c.openingEvent = calculation::SunEvent::Found;
    c.jourparis = night.jourparis;
}

// After the loft's distance to a release point (DDMMSS lat, est, ouest):
// dmslat, dmsest, dmsouest, latcol, loncol, latlieu, lonlieu, distance.
inline void recordDistance(const raceday::Loft &loft, double lat, double est, double ouest, double distance)
{
    Contexte &c = contexte();
    c.dmslat = lat;
    c.dmsest = est;
    c.dmsouest = ouest;
    c.latcol = calculation::dmsToDegrees(loft.lat);
    c.loncol = raceday::loftLongitude(loft);
    c.latlieu = calculation::dmsToDegrees(lat);
    c.lonlieu = raceday::pointLongitude(est, ouest);
    c.distance = distance;
}

// After the loft's own times: the loft as the place, its closing time and
// text, and the personalised opening text in txtouverture.
inline void recordLoftTimes(const raceday::Loft &loft, const raceday::LoftTimes &times)
{
    Contexte &c = contexte();
    setPlace(c, raceday::sunPlaceOf(loft));
    c.closingEvent = times.closingEvent;
    c.fermeture = times.fermeture;
    c.txtfermeture = times.txtfermeture;
    c.txtouverture = times.txtouverture;
}
