// The figures of a race day as pure functions (see racetimes.h).
#include "racetimes.h"

#include <cmath>
#include <cstdlib>

namespace raceday {

namespace {

// The last two characters of the plain text of 100 + v (" 5" for v = -95).
std::string lastTwoOfHundredPlus(std::int64_t v)
{
    // Adding 100 pads a value of 0..99 to two digits: v = 5 gives n = 105, text " 105", kept "05";
    // v = 123 gives " 223", kept "23", so a larger value keeps only its last two digits.
    const std::int64_t n = 100 + v;
    std::string text(1, n < 0 ? '-' : ' ');
    text += std::to_string(std::llabs(n));
    // The leading sign or blank plus at least one digit make text at least two characters long, so
    // size() - 2 never wraps.
    return text.substr(text.size() - 2);
}

} // namespace

bool isValidDate(CivilDate date)
{
    return calculation::isValidDate(date.year, date.month, date.day);
}

// Days from civil, after H. Hinnant's public-domain calendar algorithms.
std::int64_t dayNumber(CivilDate date)
{
    // The year is counted from 1 March, so January and February belong to the year before and a
    // leap day is the last day of its year. Traced for 1 January 1970: y = 1969, era = 4, yoe =
    // 369, mp = 10, doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = calculation::floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate dateOfDayNumber(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = calculation::floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Taking away doe / 1460, adding back doe / 36524 and taking away doe / 146096 removes the
    // era's leap days, so a plain division by 365 gives the year of the era, 0..399. For day 0,
    // doe = 135080 gives 134991 / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    // mp 0..9 are March to December; 10 and 11 are January and February, which the year below
    // moves into the next civil year. Day 0 gives mp = 10, so month 1, day 1 and year 369 + 1600 +
    // 1 = 1970.
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return CivilDate{y, m, d};
}

CivilDate addDays(CivilDate date, std::int64_t days)
{
    // Going through day numbers means month ends, year ends and leap days need no special case:
    // 28/02/2004 plus 1 day is 29/02/2004.
    return dateOfDayNumber(dayNumber(date) + days);
}

std::string shortDateText(CivilDate date)
{
    return calculation::twoDigits(date.day) + '/' + calculation::twoDigits(date.month) + '/'
        + calculation::twoDigits(date.year);
}

DmsParts splitDdmmss(double x)
{
    DmsParts p;
    p.d = calculation::wholeDiv(x, 10000);
    p.m = calculation::wholeDiv(x - p.d * 10000, 100);
    p.s = calculation::wholeMod(x, 100);
    return p;
}

bool figuresUseWestLongitude(const Loft &loft)
{
    // A loft with both longitudes 0 also answers true; its west value 0 then gives 0 degrees in
    // loftLongitude and a zero longitude in sunPlaceOf.
    return !(calculation::intPart(loft.est) > 0);
}

bool usesWestLongitude(const Loft &loft)
{
    if (loft.inUse != LongitudeInUse::ByValues)
        return loft.inUse == LongitudeInUse::West;
    return figuresUseWestLongitude(loft) && loft.ouest > 0;
}

bool pointUsesWestLongitude(double est, double ouest)
{
    // An exact comparison with 0, unlike the loft's whole-part rule: est = 0.5 with a non-zero
    // west value is still taken east here.
    return est == 0 && ouest != 0;
}

bool hasBothLongitudes(double est, double ouest)
{
    return est != 0 && ouest != 0;
}

SunPlace sunPlaceOf(const Loft &loft)
{
    SunPlace place;
    const DmsParts lat = splitDdmmss(loft.lat);
    place.latd = lat.d;
    place.latm = lat.m;
    place.lats = lat.s;
    // The same test as loftLongitude, so a loft's sun times and its distance take the same
    // longitude.
    if (!figuresUseWestLongitude(loft)) {
        const DmsParts lon = splitDdmmss(loft.est);
        place.lond = lon.d;
        place.lonm = lon.m;
        place.lons = lon.s;
    } else {
        const DmsParts lon = splitDdmmss(loft.ouest);
        // All three parts are negated, so the sun times see the whole west longitude as negative:
        // ouest 13300 gives -1, -33, 0.
        place.lond = -lon.d;
        place.lonm = -lon.m;
        place.lons = -lon.s;
    }
    return place;
}

bool hasDistanceLatitude(const Loft &loft)
{
    return calculation::intPart(loft.lat) > 0;
}

double loftLongitude(const Loft &loft)
{
    if (!figuresUseWestLongitude(loft))
        return calculation::dmsToDegrees(loft.est);
    if (calculation::intPart(loft.ouest) > 0)
        return -calculation::dmsToDegrees(loft.ouest);
    return 0;
}

double pointLongitude(double est, double ouest)
{
    return pointUsesWestLongitude(est, ouest) ? -calculation::dmsToDegrees(ouest)
                                              : calculation::dmsToDegrees(est);
}

double officialDistance(const Loft &loft, double lat, double est, double ouest)
{
    return calculation::andoyerDistance(calculation::dmsToDegrees(loft.lat), loftLongitude(loft),
                                        calculation::dmsToDegrees(lat), pointLongitude(est, ouest));
}

std::string clockText(std::int64_t seconds)
{
    // Floor division keeps rest in 0..3599, so minutes and seconds always have two digits and only
    // the hours carry a sign or pass 23: 90000 gives "25h00'00"".
    const std::int64_t h = calculation::floorDiv(seconds, 3600);
    const std::int64_t rest = seconds - 3600 * h;
    return std::to_string(h) + 'h' + calculation::twoDigits(rest / 60) + '\''
        + calculation::twoDigits(rest % 60) + '"';
}

std::string openingText(std::int64_t seconds)
{
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = (seconds - 3600 * h) / 60;
    const std::int64_t s = seconds - 3600 * h - 60 * m;
    return std::to_string(h) + 'h' + lastTwoOfHundredPlus(m) + '\'' + lastTwoOfHundredPlus(s) + "''";
}

std::string deadTimeText(std::int64_t seconds)
{
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = (seconds - 3600 * h) / 60;
    const std::int64_t s = seconds % 60;
    return lastTwoOfHundredPlus(h) + 'h' + lastTwoOfHundredPlus(m) + '\'' + lastTwoOfHundredPlus(s) + "''";
}

std::string noSunText(bool sunset, calculation::SunEvent event, const std::string &date)
{
    std::string text = sunset ? "pas de coucher du soleil à cette latitude le "
                              : "pas de lever du soleil à cette latitude le ";
    text += date;
    // Any event other than NeverSets is worded as polar night; loftTimeTexts calls this only when
    // the closing event is not Found.
    text += event == calculation::SunEvent::NeverSets ? " (soleil de minuit)" : " (nuit polaire)";
    return text;
}

ParisNight parisNight(CivilDate date)
{
    const calculation::SunTimes t = calculation::sunTimes(date.year, date.month, date.day, kParis.latd,
                                                          kParis.latm, kParis.lats, kParis.lond, kParis.lonm,
                                                          kParis.lons);
    ParisNight night;
    night.fermeture = t.fermeture;
    night.ouverture = t.ouverture;
    // Worked: fermeture 79782 (22h09'42) and ouverture 20751 (5h45'51) give jourparis 59031 and a
    // dead time of 27369 s, written "07h36'09''".
    night.jourparis = t.fermeture - t.ouverture;
    night.deadTime = 86400 - night.jourparis;
    night.txtfermeture = t.txtfermeture;
    night.txtouverture = t.txtouverture;
    night.txtDeadTime = deadTimeText(night.deadTime);
    night.lendemain = t.lendemain;
    return night;
}

LoftTimes loftTimes(CivilDate date, const Loft &loft, std::int32_t jourparis)
{
    const SunPlace p = sunPlaceOf(loft);
    const calculation::SunTimes t = calculation::sunTimes(date.year, date.month, date.day, p.latd, p.latm,
                                                          p.lats, p.lond, p.lonm, p.lons);
    LoftTimes times;
    times.closingEvent = t.closingEvent;
    if (t.closingEvent != calculation::SunEvent::Found)
        return times;
    times.fermeture = t.fermeture;
    times.txtfermeture = t.txtfermeture;
    // The loft's night lasts exactly as long as the Paris dead time. Far in
    // the east the opening falls before midnight of the race day: it is then
    // the clock time before midnight, not a negative one.
    std::int64_t x = std::int64_t(t.fermeture) - jourparis;
    // Example: fermeture 50000 with jourparis 59031 gives -9031, moved to 77369, written
    // "21h29'29''"; fermeture 79782 gives 20751, left as it is.
    if (x < 0)
        x += 86400;
    times.hasOpening = true;
    times.ouverture = std::int32_t(x);
    times.txtouverture = openingText(x);
    return times;
}

LoftTimeTexts loftTimeTexts(CivilDate date, const LoftTimes &times)
{
    LoftTimeTexts texts;
    // Without a sunset at the loft there is neither a closing time nor the
    // opening that follows from it.
    const std::string noSunset = times.closingEvent == calculation::SunEvent::Found
        ? std::string()
        : noSunText(true, times.closingEvent, shortDateText(date));
    texts.closing = times.closingEvent == calculation::SunEvent::Found ? times.txtfermeture : noSunset;
    // loftTimes sets hasOpening only after a Found closing, so for its results both texts are
    // either times or the same no-sunset text.
    texts.opening = times.hasOpening ? times.txtouverture : noSunset;
    return texts;
}

std::int64_t hundredthsOfDdmmss(double ddmmss)
{
    // Rounding the scaled value once, before splitting, keeps a fraction such as .37 that the
    // double holds just below its decimal value from losing a hundredth. 485000.37 gives cc = 37,
    // ss = 0, mm = 50, dd = 48, so 17580037.
    const std::int64_t all = std::llround(ddmmss * 100);
    const std::int64_t cc = all % 100;
    const std::int64_t whole = all / 100;
    const std::int64_t ss = whole % 100;
    const std::int64_t mm = whole / 100 % 100;
    const std::int64_t dd = whole / 10000;
    return ((dd * 60 + mm) * 60 + ss) * 100 + cc;
}

std::string coordinateText(double ddmmss, char side)
{
    // NaN, infinities, 0 and below, and 1e10 and above all print as "00:00:00,00" and the side;
    // the upper bound keeps ddmmss * 100 under 1e12 for llround.
    const bool shown = std::isfinite(ddmmss) && ddmmss > 0 && ddmmss < 1e10;
    const std::int64_t hundredths = shown ? std::llround(ddmmss * 100) : 0;
    const std::int64_t whole = hundredths / 100;
    std::string degrees = std::to_string(whole / 10000);
    if (degrees.size() < 2)
        degrees.insert(0, 1, '0');
    return degrees + ':' + calculation::twoDigits(whole / 100 % 100) + ':'
        + calculation::twoDigits(whole % 100) + ',' + calculation::twoDigits(hundredths % 100) + ' ' + side;
}

double ddmmssOfHundredths(std::int64_t hundredths)
{
    // Minutes and seconds are reduced mod 60 here, so a DDMMSS number with 60 minutes comes back
    // normalised: 6000 gives 360000 hundredths, then 10000.
    const std::int64_t cc = hundredths % 100;
    const std::int64_t seconds = hundredths / 100;
    const std::int64_t ss = seconds % 60;
    const std::int64_t mm = seconds / 60 % 60;
    const std::int64_t dd = seconds / 3600;
    // A whole number of hundredths divided once: the double nearest to the decimal value.
    return double(((dd * 100 + mm) * 100 + ss) * 100 + cc) / 100.0;
}

} // namespace raceday
