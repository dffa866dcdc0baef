// Calculation context and the numeric routines of Pelvaro.
//
// This library has no Qt dependency. Each routine of the context (dmsdeg,
// distlieu, calcdist, soleil) takes no argument: it reads its inputs from the
// one shared context and writes its outputs back into it. Underneath each one
// is a pure function that does the work, usable and testable on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Outcome of one sun event (sunset of the date or sunrise of the next day).
enum class SunEvent {
    Found,        // the sun crosses the horizon: a time was computed
    NeverSets,    // the sun stays above the horizon all day (midnight sun)
    NeverRises,   // the sun stays below the horizon all day (polar night)
};

struct Contexte {
    std::string chemin;                          // full path of the release-point file

    std::variant<double, std::string> dms = 0.0; // input of dmsdeg: a DDMMSS number or text ("485959,75")
    double deg = 0;                              // output of dmsdeg, decimal degrees

    double latcol = 0, loncol = 0;               // loft, decimal degrees, north and east positive
    double dmslat = 0, dmsest = 0, dmsouest = 0; // chosen release point, DDMMSS
    double latlieu = 0, lonlieu = 0;             // release point, decimal degrees
    double distance = 0;                         // whole metres

    std::string jour, mois, annee;               // chosen date: "22", "10", "2003"
    double latd = 0, latm = 0, lats = 0;         // place for soleil: latitude d, m, s
    double lond = 0, lonm = 0, lons = 0;         // longitude d, m, s (all negative for west)

    std::int32_t fermeture = 0;                  // closing time, seconds since midnight
    std::int32_t ouverture = 0;                  // opening time of the next day
    std::string txtfermeture, txtouverture;      // e.g. 19h18'35"
    std::string lendemain;                       // next day, "dd/mm/yy"
    std::int32_t jourparis = 0;                  // Paris closing minus next-day Paris opening

    // Written by soleil beside the times: whether each event exists at the place
    // and date. When an event is not Found its time is 0 and its text is empty.
    SunEvent closingEvent = SunEvent::Found;
    SunEvent openingEvent = SunEvent::Found;
};

// The one shared instance, zeroed at process start.
Contexte &contexte();

// ---- routines over the shared context ------------------------------------
void dmsdeg();    // reads dms, writes deg
void distlieu();  // reads dmslat, dmsest, dmsouest, latcol, loncol; writes dms, deg, latlieu, lonlieu, distance
void calcdist();  // reads latcol, loncol, latlieu, lonlieu; writes distance
void soleil();    // reads jour, mois, annee, latd..lons; writes fermeture, txtfermeture, lendemain,
                  // ouverture, txtouverture, closingEvent, openingEvent

// ---- pure functions ------------------------------------------------------
// A DDMMSS text with a comma as decimal separator ("485959,75") as a number.
// A point is accepted in place of the comma; blanks around the digits are
// ignored. A text that is not a plain decimal number (empty, letters,
// exponent, infinity...) reads as 0.
double readDmsText(std::string_view text);
// DDMMSS number to decimal degrees.
double dmsToDegrees(double dms);
// Andoyer distance on the WGS-84 ellipsoid in whole metres (always finite):
// the spherical distance on a sphere of the equatorial radius 6378137 m,
// corrected to first order in the flattening (polar radius 6356752 m), then
// scaled and rounded to the official whole metres: Int(s * 0.999997 + 0.45),
// so a fraction of a metre goes up from 0.55 and down below it. Inputs in
// decimal degrees, north and east positive.
// Antipodal positions get half the meridian (20003857 m); a position that is
// not finite gives 0.
double andoyerDistance(double latcol, double loncol, double latlieu, double lonlieu);

struct SunTimes {
    std::int32_t fermeture = 0;
    std::string txtfermeture;
    std::string lendemain;
    std::int32_t ouverture = 0;
    std::string txtouverture;
    SunEvent closingEvent = SunEvent::Found;
    SunEvent openingEvent = SunEvent::Found;
};
// Closing time (sunset + 30 min) of the date and opening time (sunrise - 30 min)
// of the next day, UT + 2 h. The date must be a valid Gregorian date.
// For a date that is not one (years 1 to 9999) both events are NeverRises,
// with times 0 and every text, lendemain included, empty. An event that a
// place cannot have (a coordinate that is not finite, or a longitude of
// millions of degrees whose time would not fit in 32 bits) is NeverRises too.
SunTimes sunTimes(int year, int month, int day,
                  double latd, double latm, double lats,
                  double lond, double lonm, double lons);

// ---- whole-number arithmetic ---------------------------------------------
// Int(x): largest whole number not above x.
double intPart(double x);
// Fix(x): drops the fraction, toward zero.
double fixPart(double x);
// Round to a whole number, an exact half to the even neighbour.
double roundHalfEven(double x);
// a \ b: both rounded half-even first, then divided dropping the fraction.
// Returns 0 when the rounded divisor is 0 or an operand is not finite.
double wholeDiv(double a, double b);
// a mod b: both rounded half-even first; remainder with the sign of a.
// Returns 0 when the rounded divisor is 0 or an operand is not finite.
double wholeMod(double a, double b);
