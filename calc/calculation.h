// The calculation module's pure functions: DDMMSS coordinates, the official
// distance on the WGS-84 ellipsoid, the sun times with the closing and
// opening times, and the whole-number arithmetic they share.
//
// This library has no Qt dependency.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calculation {

// Outcome of one sun event (sunset of the date or sunrise of the next day).
enum class SunEvent {
    Found,      // the sun crosses the horizon: a time was computed
    NeverSets,  // the sun stays above the horizon all day (midnight sun)
    NeverRises, // the sun stays below the horizon all day (polar night)
};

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
SunTimes sunTimes(int year, int month, int day, double latd, double latm, double lats, double lond,
                  double lonm, double lons);

// ---- the Gregorian calendar ----------------------------------------------
// The number of days of a month (1 to 12) of a year.
int daysInMonth(int year, int month);
// Whether a date is one of years 1 to 9999 of the Gregorian calendar.
bool isValidDate(int year, int month, int day);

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

// a / b rounded toward minus infinity, for whole numbers (b not 0):
// floorDiv(-1, 100) is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);
// The last two decimal digits of a whole number, as a clock or a date writes
// them; a negative number gives those of its value modulo 100 (-1 -> "99").
std::string twoDigits(std::int64_t n);

} // namespace calculation
