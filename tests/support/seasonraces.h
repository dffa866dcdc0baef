// Race files of the season's worked example, for the tests of the season's
// command and window: members 1 (Alain) and 2 (Bernard), each at 100 000 m,
// their pigeons placed as given, a filler member taking the other places.
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <map>
#include <vector>

namespace fixtures {

struct Placed {
    int member;
    const char *ring;
    int designation;
    int place; // 0: not clocked
};

// A race file: members 1, 2 and the filler (when it has pigeons); the given
// pigeons, then the filler's `entrants - 4`, designations from 1; the filler's
// pigeons from designation 3 take the places left up to the last one given.
inline QByteArray seasonRaceFile(const char *name, const char *date, const char *category, int entrants,
                                 int filler, const std::vector<Placed> &placed)
{
    QByteArray text = "CONCOURS;" + QByteArray(name) + ";ORLEANS;475410;15430;0;" + date
        + ";08:00:00;aucune;4;bas;3" + (category[0] ? ";" + QByteArray(category) : QByteArray()) + '\n';
    const int fillers = entrants - int(placed.size());
    text += "AMATEUR;1;Alain;485000;22011;0\nAMATEUR;2;Bernard;485000;22011;0\n"
            "DISTANCE;1;100000\nDISTANCE;2;100000\n";
    if (fillers > 0)
        text += "AMATEUR;" + QByteArray::number(filler) + ";Renfort;485000;22011;0\nDISTANCE;"
            + QByteArray::number(filler) + ";100000\n";
    std::map<int, QByteArray> byPlace;
    int last = 0;
    for (const Placed &p : placed) {
        text += "ENGAGE;" + QByteArray::number(p.member) + ';' + p.ring + ';'
            + QByteArray::number(p.designation) + '\n';
        if (p.place > 0)
            byPlace[p.place] = p.ring;
        last = std::max(last, p.place);
    }
    for (int d = 1; d <= fillers; ++d)
        text += "ENGAGE;" + QByteArray::number(filler) + ';' + name + "-F" + QByteArray::number(d) + ';'
            + QByteArray::number(d) + '\n';
    int next = 3;
    for (int place = 1; place <= last; ++place) {
        const auto found = byPlace.find(place);
        const QByteArray ring = found != byPlace.end() ? found->second
                                                       : QByteArray(name) + "-F" + QByteArray::number(next++);
        const int minutes = 60 + place;
        text += "CONSTAT;" + ring + ';' + date + ';'
            + QStringLiteral("%1:%2:00")
                  .arg(8 + minutes / 60, 2, 10, QLatin1Char('0'))
                  .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                  .toLatin1()
            + '\n';
    }
    return text;
}

} // namespace fixtures
