// The race file: one club race as text, read and written.
//
// UTF-8 (a byte-order mark accepted), read as the program's CSV dialect with
// ";" and quoted fields, without a header line; empty lines and lines that
// start with "#" are ignored; blanks around a field are not part of it. One
// record per line, its kind first (capitals or not):
//   CONCOURS;nom;lieu;lat;est;ouest;date;heure;neutralisation;N;arrondi;décimales[;catégorie]
//   AMATEUR;numéro;nom;lat;est;ouest
//   ENGAGE;numéro;bague;désignation
//   HORLOGE;numéro;maître mise;horloge mise;maître ouverture;horloge ouverture
//   CONSTAT;bague;JJ/MM/AAAA;HH:MM:SS[,t]
//   DISTANCE;numéro;mètres
// The category is optional (a line of 12 fields has none): one of the tokens
// of season::categoryToken, in any case; empty means absent.
// Coordinates are DDMMSS with up to two decimals after "," or "." (as the
// loft is typed); the unused longitude is 0. Dates JJ/MM/AAAA, times
// HH:MM:SS, clock instants "JJ/MM/AAAA HH:MM:SS" with an optional ",t".
// What a field holds alone (its form) is checked here; the rules between
// records and the ranges of values are calc's (race::checkEntries), applied
// only to a file whose every line has the right form.
//
// QtCore at most.
#pragma once

#include "checkedsave.h"
#include "race.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace racefile {

// Files larger than this are refused unread.
constexpr qint64 kMaxRaceFileBytes = 50LL * 1024 * 1024;

struct RaceFileReading {
    bool ok = false;
    bool readFailure = false;            // the file itself could not be read
    race::RaceEntries entries;           // when ok
    std::vector<race::Refusal> refusals; // when !ok, in the order of their lines
};

// Reads a race file's bytes: every record and the rules between them.
RaceFileReading readRaceFile(const QByteArray &bytes);
// Reads the file at `path` (a missing or unreadable file: readFailure, one
// refusal on line 0 naming the file).
RaceFileReading readRaceFilePath(const QString &path);

// The race as a race file (UTF-8 without a byte-order mark, "\n" line ends):
// CONCOURS, then per member AMATEUR, its DISTANCE, HORLOGE and ENGAGE lines,
// then the CONSTAT lines. Reading it back gives the same race.
QByteArray raceFileText(const race::RaceEntries &entries);
// Writes it through the checked save (a failure says why and changes nothing).
SaveResult saveRaceFile(const QString &path, const race::RaceEntries &entries);

} // namespace racefile
