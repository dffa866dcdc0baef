// A club race as its map shows it (see maprace.h).
#include "maprace.h"

#include "clubrace.h"

namespace {

Loft loftOfPlace(const club::Place &place)
{
    Loft loft = club::loftOf(place);
    loft.inUse = place.west ? LongitudeInUse::West : LongitudeInUse::East;
    return loft;
}

} // namespace

MapRace mapRaceOf(const club::Race &race)
{
    MapRace out;
    out.name = race.header.name;
    out.pointName = race.header.pointName.trimmed();
    out.point = loftOfPlace(race.header.point);
    const std::vector<race::MemberDistance> distances = club::memberDistances(race);
    out.lofts.reserve(race.members.size());
    for (qsizetype i = 0; i < race.members.size(); ++i) {
        const club::RaceMember &member = race.members.at(i);
        MapRaceLoft loft;
        loft.number = member.number;
        loft.name = member.name;
        loft.loft = loftOfPlace(member.loft);
        if (size_t(i) < distances.size())
            loft.distance = distances[size_t(i)].computed;
        out.lofts.append(loft);
    }
    return out;
}

QString raceLoftLabel(const MapRaceLoft &loft)
{
    const QString number = QString::number(loft.number);
    if (!loft.distance)
        return number;
    return number + QStringLiteral(" – ") + QString::number(*loft.distance) + QStringLiteral(" m");
}
