// The loft as the user types it and as the user's settings keep it.
//
// A loft coordinate is typed as a DDMMSS number with up to two decimals:
// degrees, two digits of minutes, two of seconds, then hundredths of a second
// ("485000,00" is 48° 50' 00,00''). Either "," or "." separates the
// hundredths; blanks around the number are allowed. The kept loft lives in
// the user's settings (INI format, organisation and application "Pelvaro",
// the user's configuration folder), group "Colombier": keys "latitude" and
// "longitude" as DDMMSS texts with "." and "cote" ("est" or "ouest").
//
// QtCore only: the windows and the command line share these.
#pragma once

#include "racetimes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace keptloft {

enum class Axis {
    Latitude,  // at most 89:59:59,99
    Longitude, // at most 99:59:59,99
};

// The largest angles, in hundredths of a second of arc.
constexpr std::int64_t kLatitudeMax = 90LL * 360000 - 1;
constexpr std::int64_t kLongitudeMax = 100LL * 360000 - 1;

struct AngleReading {
    std::optional<std::int64_t> hundredths; // the angle in hundredths of a second of arc
    QString error;                          // French reason naming the box, when refused
};

// Reads a typed coordinate. Refused, each with its own French message that
// names `box` (e.g. "Latitude"): a text that does not read as a number, a
// negative value, more than two decimals, minutes or seconds of 60 or more,
// and an angle beyond the axis's largest.
AngleReading readAngle(const QString &text, Axis axis, const QString &box);

// "485000,00": the DDMMSS text of an angle with the given decimal separator.
QString angleText(std::int64_t hundredths, QChar separator = u',');

// A loft with which of its longitudes is in use (a west longitude of 0 is
// still a west one for the labels).
struct SideLoft {
    raceday::Loft loft;
    bool west = false;
};

// The loft from its three typed texts; on refusal `error` says why and
// `field` which box (0 latitude, 1 longitude).
struct LoftReading {
    std::optional<SideLoft> loft;
    QString error;
    int field = -1;
};
LoftReading readLoft(const QString &latitude, const QString &longitude, bool west);

// ---- the user's settings --------------------------------------------------------------
// The settings file (it may not exist).
QString settingsPath();

struct KeptReading {
    enum Status { None, Kept, Damaged } status = None;
    SideLoft loft; // when Kept
    QString error; // French message when Damaged
};
// Reads the kept loft with every value checked. A file that is missing or
// keeps no loft gives None; one that cannot be read, is not a settings file,
// or keeps a loft that is incomplete or out of range gives Damaged. The file
// is never changed.
KeptReading readKept();

// Keeps the loft (other settings in the file are kept as they are). Returns
// an empty text or a French reason; a failure leaves the file as it was.
QString keep(const SideLoft &loft);
// Removes the kept loft. Same returns.
QString forget();

} // namespace keptloft
