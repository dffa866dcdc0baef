// Coordinates of release points as other programs write them, and the
// question whether a stored point can travel through a file and come back
// exactly.
//
// Units: a DDMMSS coordinate is kept here as a whole number of hundredths
// (485000.25 is 48500025), an angle as a whole number of hundredths of a
// second of arc (1 degree is 360000). Decimal degrees in files are north and
// east positive.
//
// Uses QtCore at most.
#pragma once

#include "releasepoint.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace exchange {

// Largest values the release-point file takes: 89:59:59,99 and 99:59:59,99.
constexpr std::int64_t kMaxLatitudeHundredths = 89595999;
constexpr std::int64_t kMaxLongitudeHundredths = 99595999;
constexpr std::int64_t kArcHundredthsPerDegree = 360000;

// Latitude or longitude: the one Axis of releasepoint.h.
using Axis = ::Axis;

// How a cell's number is to be read.
enum class CellKind {
    Guess,   // "°": DMS text; at most three digits before the decimal separator: degrees; more: DDMMSS
    Degrees, // the column's header names degrees
    Ddmmss,  // the column holds DDMMSS numbers (a "°" text is still read as DMS)
};

struct Coordinate {
    bool ok = false;
    QString error;           // French reason when !ok, naming the coordinate
    std::int64_t ddmmss = 0; // DDMMSS in hundredths, never negative
    bool negative = false;   // a south latitude is refused; a west longitude is negative
    bool minusSign = false;  // written with a minus sign
    QChar letter;            // its N/S/E/O/W letter, upper case, or null
    double arc = 0;          // the angle as written, in hundredths of a second of arc,
                             // before rounding (for checking one column against another)
};

// Reads one coordinate written as:
//  - DDMMSS with hundredths, "," or "." as decimal separator: 500306,25;
//  - decimal degrees with a sign or an N/S/E/O/W letter: -1,5 ; 1.5 O ; N 48.5;
//  - degrees, minutes, seconds with a letter: 48°50'11,25" N.
// Degrees are rounded to the hundredth of a second. `label` names the
// coordinate in messages ("latitude", "longitude est"...). A latitude must be
// north; ranges are those of the release-point file.
Coordinate readCoordinate(QStringView text, Axis axis, CellKind kind, const QString &label);

// DDMMSS hundredths <-> angle in hundredths of a second of arc (minutes and
// seconds of DDMMSS are taken as they are, even when 60 or more).
std::int64_t arcOfDdmmss(std::int64_t ddmmss);
std::int64_t ddmmssOfArc(std::int64_t arc);

// The DDMMSS value of a number of hundredths, as the list line reads it.
double ddmmssValue(std::int64_t hundredths);
// The hundredths of a stored DDMMSS value when it has at most two decimals
// exactly (as the editor stores it) and is not negative; -1 otherwise.
std::int64_t exactHundredths(double ddmmss);

// Decimal degrees of a stored DDMMSS value with 8 decimals, "." or ","
// as separator; empty for a value that is not a finite number. Exact for
// values with at most two decimals.
QString degreesText(double ddmmss, bool negative, QChar decimalSeparator);
// Degrees as a double (for range checks of GPX and KML); NaN when not finite.
double degreesOf(double ddmmss);

// Why a point would not come back exactly after an export and an import:
// empty when it would. (Blanks before the name, a value that is not a
// number, more than two decimals, minutes or seconds of 60 or more, a
// negative value or a value out of range, an east and a west longitude at
// once, a control character.) The point's own values are judged, not its
// list line.
QString inexactReason(const ReleasePoint &point);

} // namespace exchange
