// The figures of a race day, as the main window shows them, as pure functions:
// the official distance from a release point to the loft, the Paris closing
// and opening times with the dead time between them, and the loft's own
// (personalised) closing and opening times.
//
// Units:
//  - DDMMSS coordinates: one number, degrees, two digits of minutes, two of
//    seconds and a fraction of a second (485959.75 is 48° 59' 59.75'');
//    latitudes north; a longitude is an east value and a west value of which
//    the one not in use is 0.
//  - Clock times: whole seconds since midnight of the day they belong to, in
//    Universal Time + 2 hours (French summer time). A time may lie outside
//    0..86399 for a place far from Paris (a sunset after midnight, UT + 2 h).
//  - Distances: whole metres on the WGS-84 ellipsoid (Andoyer's formula,
//    see andoyerDistance in calculation.h).
//
// Plain C++: no Qt.
#pragma once

#include "calculation.h"

#include <cstdint>
#include <string>

namespace raceday {

// A day of the Gregorian calendar.
struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

// Years 1 to 9999 of the Gregorian calendar.
bool isValidDate(CivilDate date);
// Days since 1 January 1970 (negative before it), for a valid date.
std::int64_t dayNumber(CivilDate date);
// The date of a day number.
CivilDate dateOfDayNumber(std::int64_t days);
// The date moved by a number of days.
CivilDate addDays(CivilDate date, std::int64_t days);
// "dd/mm/yy", as the windows show a date.
std::string shortDateText(CivilDate date);

// A place for the sun times: degrees, minutes, seconds, each negative for a
// west longitude.
struct SunPlace {
    double latd = 0, latm = 0, lats = 0;
    double lond = 0, lonm = 0, lons = 0;
};

// The reference place of the official times "à PARIS": 48° 49' 59.75'' N,
// 2° 20' 11.22'' E.
inline constexpr SunPlace kParis{48, 49, 59.75, 2, 20, 11.22};

// Which longitude of a loft is in use: the one the main window shows. A loft
// made from numbers alone leaves it to the numbers (see usesWestLongitude).
enum class LongitudeInUse { ByValues, East, West };

// A loft as the main window shows it: DDMMSS numbers to the hundredth of a
// second. The distance and the sun times use the east longitude when its
// whole part is not 0, else the west one; the texts name the one in use.
struct Loft {
    double lat = 0;
    double est = 0;
    double ouest = 0;
    LongitudeInUse inUse = LongitudeInUse::ByValues;
    friend bool operator==(const Loft &, const Loft &) = default;
};

// Whether a loft's figures (its distance, its sun times, its cap de vol, its
// place on a map or in an export) take its west longitude: when its east one
// has no whole second (its whole part is not above 0).
bool figuresUseWestLongitude(const Loft &loft);
// Whether a loft is shown with its west longitude: the one in use when the
// loft says so; otherwise when its figures take the west one and it is above
// 0 (a loft with neither is shown east).
bool usesWestLongitude(const Loft &loft);
// Whether a release point's west longitude is the one in use: when its east
// one is 0 and its west one is not (a point with both 0 lies on the Greenwich
// meridian, east).
bool pointUsesWestLongitude(double est, double ouest);
// Whether a place gives both its longitudes, east and west, above 0: one of
// them must be 0 (the race file and the exchange formats refuse such a place).
bool hasBothLongitudes(double est, double ouest);

// The built-in loft: 48:50:00,00 N, 02:20:11,00 E.
inline constexpr Loft kBuiltInLoft{485000.0, 22011.0, 0.0};

// A DDMMSS number split into degrees, minutes and seconds as the main window
// splits it: d = x \ 10000, m = (x - 10000 d) \ 100, s = x mod 100, with the
// whole-number operators of calculation.h (operands rounded half to even first,
// so the hundredths of a second are rounded away).
struct DmsParts {
    double d = 0, m = 0, s = 0;
};
DmsParts splitDdmmss(double ddmmss);

// The loft as a place for the sun times (west parts negative; a loft with
// neither longitude lies on the Greenwich meridian).
SunPlace sunPlaceOf(const Loft &loft);

// Whether the loft has a latitude the distance can be computed from: its
// whole number of DDMMSS units is above 0. Otherwise the main window leaves
// the distance line as it was.
bool hasDistanceLatitude(const Loft &loft);

// The loft's longitude in decimal degrees, east positive: the east value when
// its whole part is above 0, else the west one, else 0.
double loftLongitude(const Loft &loft);
// A release point's longitude in decimal degrees, east positive, by
// pointUsesWestLongitude.
double pointLongitude(double est, double ouest);

// The official distance in whole metres from a release point (DDMMSS
// latitude, east and west longitude; west used when east is 0) to the loft.
double officialDistance(const Loft &loft, double lat, double est, double ouest);

// ---- texts of times ----------------------------------------------------------
// A closing or opening time as the sun times write it: hours without a
// leading zero, two-digit minutes and seconds, then a double quote:
// 68315 -> 18h58'35" ; 27235 -> 7h33'55".  Negative times (a sunset before
// midnight UT + 2 h is not possible, but a sunrise of a far eastern place is)
// keep floor division: -1800 -> -1h30'00".
std::string clockText(std::int64_t seconds);
// The personalised opening time's text: hours without a leading zero, then
// two quotes: 28535 -> 7h55'35''.
std::string openingText(std::int64_t seconds);
// The dead time's text: two-digit hours (the last two digits), two quotes:
// 45300 -> 12h35'00''.
std::string deadTimeText(std::int64_t seconds);

// The French text shown instead of a time when the sun does not set
// (sunset = true) or rise at a place on a date ("dd/mm/yy"):
// "pas de coucher du soleil à cette latitude le 21/06/03 (soleil de minuit)".
std::string noSunText(bool sunset, calculation::SunEvent event, const std::string &date);

// ---- the Paris night -----------------------------------------------------------
struct ParisNight {
    std::int32_t fermeture = 0; // FERMETURE à PARIS of the date (sunset + 30 min)
    std::int32_t ouverture = 0; // OUVERTURE à PARIS of the next day (sunrise - 30 min)
    std::int32_t jourparis = 0; // fermeture - ouverture: the length of the Paris day
    std::int32_t deadTime = 0;  // 86400 - jourparis: the neutralised night
    std::string txtfermeture;   // "22h09'42\""
    std::string txtouverture;   // "5h45'51\""
    std::string txtDeadTime;    // "07h36'09''"
    std::string lendemain;      // the next day, "dd/mm/yy"
};
// For a valid date.
ParisNight parisNight(CivilDate date);

// ---- the loft's own times -------------------------------------------------------
struct LoftTimes {
    // The loft's closing time of the date: sunset + 30 min at the loft.
    calculation::SunEvent closingEvent = calculation::SunEvent::Found;
    std::int32_t fermeture = 0;
    std::string txtfermeture; // "22h09'42\"" (empty when there is no sunset)
    // The personalised opening follows the closing after exactly the Paris
    // dead time: fermeture - jourparis, as a clock time of the next morning
    // (+ 86400 when that falls before midnight, for a loft far in the east).
    // It exists whenever the closing does.
    bool hasOpening = false;
    std::int32_t ouverture = 0;
    std::string txtouverture; // "5h45'51''"
};
// For a valid date; `jourparis` is the Paris day length of the same date.
LoftTimes loftTimes(CivilDate date, const Loft &loft, std::int32_t jourparis);

// The texts of the loft's own times on `date`, as every window, printout and
// file shows them: the closing time, or the French text of the missing
// sunset; the personalised opening whenever there is a closing (it follows
// from the closing, whether or not the sun rises at the loft the next
// morning), else the same text of the missing sunset.
struct LoftTimeTexts {
    std::string closing; // "22h09'42"" or "pas de coucher du soleil à cette latitude le ..."
    std::string opening; // "5h45'51''" or the same text as `closing`
};
LoftTimeTexts loftTimeTexts(CivilDate date, const LoftTimes &times);

// ---- angles in hundredths of a second ---------------------------------------------
// A DDMMSS number (non-negative, at most two decimals) as a whole number of
// hundredths of a second of arc: 485000.37 -> 48*360000 + 50*6000 + 0*100 + 37.
// Minutes and seconds of 60 or more are taken as they are.
std::int64_t hundredthsOfDdmmss(double ddmmss);
// The DDMMSS number of an angle in hundredths of a second of arc (the nearest
// double to the decimal value: 17580037 -> 485000.37).
double ddmmssOfHundredths(std::int64_t hundredths);
// A DDMMSS coordinate as the texts and sheets write it, with its side ('N',
// 'E' or 'O'): 485000 -> "48:50:00,00 N", 13300.5 -> "01:33:00,50 O". The
// digits of degrees (two at least), minutes and seconds are those of the
// number, the hundredths rounded; a number that is not positive and finite
// (or is 1e10 or more) is written as 0.
std::string coordinateText(double ddmmss, char side);

} // namespace raceday
