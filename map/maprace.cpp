// A club race as its map shows it (see maprace.h).
#include "maprace.h"

#include "race.h"

MapRace mapRaceOf(const race::RaceEntries &race)
{
    MapRace out;
    out.name = QString::fromStdString(race.race.name);
    // Trimmed so that a name made only of blanks reads as empty, which the map then replaces with
    // a generic label.
    out.pointName = QString::fromStdString(race.race.pointName).trimmed();
    out.point = {race.race.point.lat, race.race.point.est, race.race.point.ouest};
    // The distances come in the members' order; a member past the end of that list keeps no
    // distance.
    const std::vector<race::MemberDistance> distances = race::memberDistances(race);
    out.lofts.reserve(qsizetype(race.members.size()));
    for (std::size_t i = 0; i < race.members.size(); ++i) {
        const race::Member &member = race.members[i];
        MapRaceLoft loft;
        loft.number = member.number;
        loft.name = QString::fromStdString(member.name);
        loft.loft = member.loft;
        if (i < distances.size())
            loft.distance = distances[i].computed;
        out.lofts.append(loft);
    }
    return out;
}

QString raceLoftLabel(const MapRaceLoft &loft)
{
    const QString number = QString::number(loft.number);
    // Member 12 at 412,345 m reads "12 – 412345 m"; without a distance the label is just "12".
    if (!loft.distance)
        return number;
    return number + QStringLiteral(" – ") + QString::number(*loft.distance) + QStringLiteral(" m");
}
