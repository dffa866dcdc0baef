// The club's race sheets: the result of a race (its prized pigeons, every
// ranked pigeon, or the ranking of the first designated), the basketed
// pigeons the result does not rank, and the list of the club's races. The
// command line writes them as CSV, the club's window shows, prints and saves
// the same sheets.
//
// QtCore, calc and store.
#pragma once

#include "clubdb.h"
#include "race.h"
#include "sheet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace sheets {

// Which lines of a result the result sheet holds: by default the prized
// pigeons (the sheet as published).
struct Lines {
    bool everyPigeon = false;     // every ranked pigeon, not only the prized
    bool firstDesignated = false; // the ranking of the first designated
};

// The result sheet of a race: "Résultat du concours « NOM »" (after the
// club's name when there is one); the lines above the table (the release
// point and time, the basketed pigeons and members, the prizes, the rules
// used, then the pigeons ranked and the date printed when `printed` is a
// date); the columns Place;Numéro;Amateur;Bague;Désignation;Distance (m);
// Constat;Neutralisé;Temps de vol;Vitesse (m/min);Coefficient;Prix; a row per
// line of `lines` when the result is ok, none otherwise.
Sheet resultSheet(const race::RaceEntries &entries, const race::RaceResult &result, Lines lines,
                  const QString &clubName = QString(), const QDate &printed = QDate());

// The basketed pigeons that a result which is ok does not rank (they have no
// arrival), in the order they were basketed: "Non classés : N pigeon(s)
// engagé(s) sans constat", the columns Numéro;Amateur;Bague;Désignation
// ("2/3": the designation of the member's basketed count).
Sheet unrankedSheet(const race::RaceEntries &entries, const race::RaceResult &result);

// The club's races: Concours;Lieu de lâcher;Lâcher;Neutralisation;Amateurs;
// Engagés;Constats.
Sheet raceListSheet(const QList<club::RaceSummary> &races);

} // namespace sheets
