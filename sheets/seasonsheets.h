// The season's sheets: the club's races of a season, each ranked, and the
// tables of its championships and of a pigeon's or a member's record, for
// the command line's CSV and the club window's "Saison" tab alike.
//
// QtCore, calc and store.
#pragma once

#include "clubdb.h"
#include "season.h"
#include "sheet.h"

#include <QDate>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace seasonsheets {

enum class Championship { Designated, Points, Aces };

// A season as asked for: the year (none: every year, for the records), the
// championship, the category (none: "toutes") and K (none: every race; the
// aces: season::kDefaultAceBest).
struct SeasonChoice {
    std::optional<int> year;
    Championship championship = Championship::Designated;
    std::optional<season::Category> category;
    std::optional<int> best;
};

// The club's races of the season, each ranked, in the season's order (the
// basketed pigeons kept for the records when `withBasketed`). While a race is
// ranked on a thread of its own, the next one is read. Nothing, with a French
// reason, when the club file or one of the races is refused.
std::optional<std::vector<season::RankedRace>> rankedSeason(club::Database &db, const SeasonChoice &choice,
                                                            bool withBasketed, QString *error);

// The championship's standings, and its sheet: "Championnat des désignés —
// saison 2027" (after the club's name when there is one), the lines of
// championshipNotes (then the count ranked and the date printed when
// `printed` is a date), the columns Place;Numéro;Amateur;Prix;Coefficients
// (désignés), ...;Prix;Points (points), ...;Bague;Prix;Coefficients (as).
std::vector<season::Standing> standings(const std::vector<season::RankedRace> &races,
                                        const SeasonChoice &choice);
sheets::Sheet championshipSheet(const std::vector<season::Standing> &standings, const SeasonChoice &choice,
                                int raceCount, const QString &clubName = QString(),
                                const QDate &printed = QDate());

// The races of one standing: Concours;Date;Prix;Coefficients (Points for the
// points championship);Place;Compté ("oui" for a race counted).
sheets::Sheet standingRacesSheet(const std::vector<season::RankedRace> &races,
                                 const season::Standing &standing, Championship championship);

// A record's sheet: Concours;Date;Catégorie;Numéro;Désignation;Place;Engagés;
// Coefficient;Prix;Vitesse (m/min); a pigeon basketed but not ranked has its
// place and figures empty.
sheets::Sheet recordSheet(const std::vector<season::RankedRace> &races,
                          const std::vector<season::RecordLine> &lines);

// "petit demi-fond"; empty without a category.
QString categoryText(const std::optional<season::Category> &category);
// " en 2027", " en 2027 (fond)", "" for every year.
QString seasonWords(const SeasonChoice &choice);
// The championship's name: "Championnat des désignés", ...
QString championshipTitle(Championship championship);
// The lines above a printed championship: the season, the category, the
// rule and K, in French.
QStringList championshipNotes(const SeasonChoice &choice, int raceCount);

} // namespace seasonsheets
