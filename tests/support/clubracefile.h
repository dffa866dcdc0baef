// A small club race worked by hand, as a race file: three members, five
// pigeons, one clock corrected, a tie, no night neutralised.
//
//  - 12 Dupont, 400 000 m, clock set 23/07 20:00:00 master while it read
//    20:00:02 and opened 24/07 19:00:00 master while it read 19:00:20;
//    FR-1 read 14:30:00: correction 2 + 18 * 66598 / 82818 = 16.4747 s,
//    constat 14:29:43,5, flight 6:29:43,5 = 23383.5 s,
//    400000 * 60 / 23383.5 = 1026.3647 -> 1026,364. FR-2 not clocked.
//  - 40 Le Gall, 300 000 m: FR-3 13:00:00, 5 h, 1000,000;
//    FR-4 12:00:00, 4 h, 1250,000.
//  - 7 Martin, 250 000 m: FR-5 12:10:00, 4 h 10 = 15000 s, 1000,000.
// Ranking: FR-4 1, FR-1 2, FR-5 and FR-3 3 (tie: member 7 first).
// Coefficients place * 100 / 5: 20,0000, 40,0000, 60,0000. Prizes 5 / 4 = 1.
// First designated (FR-1, FR-5, FR-3): places 1, 2, 2 of 3 members,
// coefficients 33,3333 and 66,6667, prizes 3 / 4 = 0.
#pragma once

#include <QByteArray>

namespace fixtures {

inline const QByteArray kClubRaceFile =
    "# Orléans, worked by hand\n"
    "CONCOURS;Orléans vitesse;ORLEANS;475410;15430;0;24/07/2027;08:00:00;aucune;4;bas;3\n"
    "AMATEUR;12;Dupont;485000;22011;0\n"
    "AMATEUR;40;Le Gall;482324;0;42911,5\n"
    "AMATEUR;7;\"Martin; fils\";503000,50;31000;0\n"
    "ENGAGE;12;FR-1;1\n"
    "ENGAGE;12;FR-2;2\n"
    "ENGAGE;40;FR-3;1\n"
    "ENGAGE;40;FR-4;2\n"
    "ENGAGE;7;FR-5;1\n"
    "HORLOGE;12;23/07/2027 20:00:00;23/07/2027 20:00:02;24/07/2027 19:00:00;24/07/2027 19:00:20\n"
    "DISTANCE;12;400000\n"
    "DISTANCE;40;300000\n"
    "DISTANCE;7;250000\n"
    "CONSTAT;FR-1;24/07/2027;14:30:00\n"
    "CONSTAT;FR-3;24/07/2027;13:00:00\n"
    "CONSTAT;FR-4;24/07/2027;12:00:00\n"
    "CONSTAT;FR-5;24/07/2027;12:10:00\n";

} // namespace fixtures
