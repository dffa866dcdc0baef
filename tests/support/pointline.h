// The list line of a point given by its values, as the program lays it out.
#pragma once

#include "lieux.h"

#include <QString>

namespace fixtures {

inline QString line(const QString &name, double lat, double est, double ouest)
{
    return formligne(Lieu{name, lat, est, ouest});
}

} // namespace fixtures
