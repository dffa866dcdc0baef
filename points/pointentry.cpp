/*
 * Turns the texts of the four editor boxes into a release point, or into the first box at fault
 * with a French message. readEntry checks the name first, then latitude, east and west in box
 * order, and stops at the first failure through refused. readCoordinate does the per-box reading
 * and fills the message through its out-parameter.
 */
#include "pointentry.h"

#include "cp1252.h"
#include "lieux.h"
#include "numbertext.h"

#include <cmath>

namespace pointentry {

namespace {

struct Coordinate {
    Box box;
    QString label; // the box's caption in the window
    bool longitude;
};

Entry refused(Box box, const QString &error)
{
    // The point is left empty, and that empty point is how a caller tells a refusal from a
    // success.
    Entry entry;
    entry.box = box;
    entry.error = error;
    return entry;
}

// The value of one coordinate box, or the reason it is refused.
std::optional<double> readCoordinate(const Coordinate &c, const QString &text, const QLocale &locale,
                                     QString *error)
{
    // A longitude without a leading number (empty, 0, letters) is 0.
    if (c.longitude && readNumber(text) == 0)
        return 0.0;
    // Blanks are trimmed before parsing, so an empty message quotes the label, and a bad-number
    // message quotes the trimmed text.
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        *error = QStringLiteral("La case « %1 » est vide.\n"
                                "Écrivez la valeur en chiffres, par exemple 500306 pour 50° 3' 6''.")
                     .arg(c.label);
        return std::nullopt;
    }
    bool ok = false;
    const double value = locale.toDouble(typed, &ok);
    // The finiteness test refuses infinite or NaN values even when the locale parse accepts them.
    if (!ok || !std::isfinite(value)) {
        *error = QStringLiteral("La case « %1 » ne contient pas un nombre : « %2 ».\n"
                                "Écrivez la valeur en chiffres, avec une virgule pour les décimales "
                                "(par exemple 500306 ou 500306,5).")
                     .arg(c.label, typed);
        return std::nullopt;
    }
    // A value whose ten-character column would not show it exactly is refused, so what is stored
    // matches what the list displays.
    if (!columnShowsExactly(value)) {
        *error = QStringLiteral("La valeur « %2 » de la case « %1 » est trop longue : la liste des lieux "
                                "n’en garde que 10 caractères.\n"
                                "Enlevez des décimales (par exemple 500306,125).")
                     .arg(c.label, typed);
        return std::nullopt;
    }
    return value;
}

} // namespace

Entry readEntry(const QString &name, const QString &lat, const QString &est, const QString &ouest,
                const QLocale &locale)
{
    // The name is cut to 25 characters without a message, unlike the import, and only the kept
    // part is checked for encoding.
    const QString nom = trimmedName(name).left(kNameLength);
    const QChar bad = firstUnencodableChar(nom);
    if (!bad.isNull())
        return refused(Box::Name,
                       QStringLiteral("Le nom « %1 » contient le caractère « %2 », que le fichier "
                                      "des lieux de lâcher ne peut pas enregistrer.\n"
                                      "Remplacez-le par une autre lettre.")
                           .arg(nom, QString(bad)));

    // Latitude is not a longitude, so an empty or letter-only latitude reaches the empty or
    // not-a-number message instead of becoming 0.
    const Coordinate coordinates[] = {
        {Box::Latitude, QStringLiteral("LATITUDE"), false},
        {Box::East, QStringLiteral("Longitude EST"), true},
        {Box::West, QStringLiteral("Longitude OUEST"), true},
    };
    const QString texts[] = {lat, est, ouest};
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        QString error;
        const std::optional<double> value = readCoordinate(coordinates[i], texts[i], locale, &error);
        if (!value)
            return refused(coordinates[i].box, error);
        values[i] = *value;
    }
    Entry entry;
    entry.point = ReleasePoint::fromValues(nom, values[0], values[1], values[2]);
    return entry;
}

} // namespace pointentry
