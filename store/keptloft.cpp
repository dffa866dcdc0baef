/*
 * Reads a loft coordinate typed as DDMMSS into hundredths of a second of arc, writes such an angle
 * back as text, and keeps the loft in the user's INI settings. readKept never changes the file and
 * passes the kept texts through readLoft, so a kept loft meets the same checks as a typed one.
 * keep and forget change only the Colombier group, through rewrite, which edits a temporary copy
 * and then replaces the real file with checkedSave.
 */
#include "keptloft.h"

#include "checkedsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

namespace keptloft {

namespace {

const QString kGroup = QStringLiteral("Colombier");
const QString kLatitudeKey = QStringLiteral("latitude");
const QString kLongitudeKey = QStringLiteral("longitude");
const QString kSideKey = QStringLiteral("cote");

AngleReading refuse(const QString &message)
{
    AngleReading r;
    r.error = message;
    return r;
}

// Only ASCII digits count. An empty view gives true, so missing decimals pass, and the whole part
// is checked for emptiness separately.
bool allDigits(QStringView s)
{
    for (const QChar ch : s) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

QSettings::Format iniFormat()
{
    return QSettings::IniFormat;
}

} // namespace

AngleReading readAngle(const QString &text, Axis axis, const QString &box)
{
    const QString typed = text.trimmed();
    const QString named = QStringLiteral("Case « %1 » : ").arg(box);
    const QString example = QStringLiteral(" Tapez les degrés, les minutes et les secondes à la suite, "
                                           "par exemple 485000,00.");
    QStringView t = typed;
    // The minus is taken off before the number check, so "-12" is refused as negative while "-x"
    // is refused as not a number.
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1);

    // A comma wins over a point: in "12.5,3" the whole part "12.5" is not all digits, so the text
    // is refused.
    const qsizetype separator = [&] {
        const qsizetype comma = t.indexOf(u',');
        return comma >= 0 ? comma : t.indexOf(u'.');
    }();
    const QStringView whole = separator >= 0 ? t.left(separator) : t;
    const QStringView decimals = separator >= 0 ? t.mid(separator + 1) : QStringView();
    // "485000," reads as 485000 with no decimals, while ",50" has no whole part and is refused.
    const bool isNumber = !whole.isEmpty() && allDigits(whole) && allDigits(decimals);
    if (!isNumber) {
        if (typed.isEmpty())
            return refuse(named + QStringLiteral("la valeur est vide.") + example);
        return refuse(named + QStringLiteral("« %1 » n’est pas un nombre.").arg(typed) + example);
    }
    if (negative)
        return refuse(named + QStringLiteral("la valeur ne peut pas être négative."));
    if (decimals.size() > 2)
        return refuse(named + QStringLiteral("au plus deux décimales, les centièmes de seconde."));

    const QString limit = axis == Axis::Latitude ? QStringLiteral("89:59:59,99")
                                                 : QStringLiteral("99:59:59,99");
    const QString beyond = named
        + (axis == Axis::Latitude ? QStringLiteral("la latitude ne peut pas dépasser %1.")
                                  : QStringLiteral("la longitude ne peut pas dépasser %1."))
              .arg(limit);
    // Past nine digits the degrees alone are beyond any limit.
    QStringView digits = whole;
    // Leading zeros do not count toward the nine digits, but one digit is kept, so "000" stays
    // "0"; nine digits fit easily in toLongLong's range.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    if (digits.size() > 9)
        return refuse(beyond);

    const std::int64_t number = digits.toLongLong();
    // One decimal is tenths: ",5" gives 50 hundredths, while ",05" gives 5.
    const std::int64_t cc = decimals.isEmpty()
        ? 0
        : (decimals.size() == 1 ? decimals.toInt() * 10 : decimals.toInt());
    // E.g. 485000,5 gives seconds 0, minutes 50 and degrees 48, so angle = ((48 × 60 + 50) × 60 +
    // 0) × 100 + 50 = 17580050.
    const std::int64_t seconds = number % 100;
    const std::int64_t minutes = number / 100 % 100;
    const std::int64_t degrees = number / 10000;
    if (minutes >= 60)
        return refuse(named + QStringLiteral("les minutes (%1) doivent être inférieures à 60.").arg(minutes));
    if (seconds >= 60)
        return refuse(named
                      + QStringLiteral("les secondes (%1) doivent être inférieures à 60.").arg(seconds));
    const std::int64_t angle = ((degrees * 60 + minutes) * 60 + seconds) * 100 + cc;
    // Latitude stops at 90 × 360000 − 1 = 32399999, that is 89:59:59,99; "900000" gives 32400000
    // and is refused.
    if (angle > (axis == Axis::Latitude ? kLatitudeMax : kLongitudeMax))
        return refuse(beyond);
    AngleReading r;
    r.hundredths = angle;
    return r;
}

// The inverse of readAngle: 17580050 gives cc 50 and 175800 seconds, which are 48 degrees, 50
// minutes and 0 seconds, so "485000,50". Degrees below 10 get a leading zero from the width of 6.
QString angleText(std::int64_t hundredths, QChar separator)
{
    const std::int64_t cc = hundredths % 100;
    const std::int64_t s = hundredths / 100;
    const std::int64_t ddmmss = (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60;
    return QStringLiteral("%1%2%3")
        .arg(ddmmss, 6, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(cc, 2, 10, QLatin1Char('0'));
}

LoftReading readLoft(const QString &latitude, const QString &longitude, bool west)
{
    LoftReading r;
    // Latitude is checked first and the first refusal is returned, with field telling the caller
    // which box to point at.
    const AngleReading lat = readAngle(latitude, Axis::Latitude, QStringLiteral("Latitude"));
    if (!lat.hundredths) {
        r.error = lat.error;
        r.field = 0;
        return r;
    }
    const AngleReading lon = readAngle(longitude, Axis::Longitude, QStringLiteral("Longitude"));
    if (!lon.hundredths) {
        r.error = lon.error;
        r.field = 1;
        return r;
    }
    SideLoft side;
    side.west = west;
    side.loft.lat = raceday::ddmmssOfHundredths(*lat.hundredths);
    (west ? side.loft.ouest : side.loft.est) = raceday::ddmmssOfHundredths(*lon.hundredths);
    r.loft = side;
    return r;
}

QString settingsPath()
{
    // A QSettings is built only for its file name, the INI file under the user scope.
    return QSettings(iniFormat(), QSettings::UserScope, QStringLiteral("Pelvaro"), QStringLiteral("Pelvaro"))
        .fileName();
}

KeptReading readKept()
{
    KeptReading r;
    const QString path = settingsPath();
    const QFileInfo info(path);
    if (!info.exists())
        return r;

    const auto damaged = [&r, &path](const QString &why) {
        r.status = KeptReading::Damaged;
        r.error = QStringLiteral("Le colombier mémorisé n’a pas pu être lu dans %1 (%2) : "
                                 "le colombier par défaut est utilisé. Le fichier n’a pas été modifié.")
                      .arg(QDir::toNativeSeparators(path), why);
        return r;
    };

    QFile file(path);
    // A folder at that path, or a file that cannot be opened, counts as damaged; the raw bytes are
    // kept for the checks below.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return damaged(QStringLiteral("le fichier ne peut pas être lu"));
    const QByteArray raw = file.readAll();
    file.close();

    QSettings settings(path, iniFormat());
    if (settings.status() != QSettings::NoError)
        return damaged(QStringLiteral("ce n’est pas un fichier de réglages"));
    // QSettings passes over most damage silently: a file with content from
    // which it reads nothing at all is no settings file.
    if (settings.allKeys().isEmpty() && !raw.trimmed().isEmpty())
        return damaged(QStringLiteral("ce n’est pas un fichier de réglages"));

    settings.beginGroup(kGroup);
    const QStringList keys = settings.allKeys();
    // With no key in the group, the raw bytes tell apart a group that is named but reads empty
    // (damaged) from one never written (None).
    const bool mentioned = raw.contains(kGroup.toLatin1());
    if (keys.isEmpty()) {
        if (mentioned)
            return damaged(QStringLiteral("le colombier est incomplet"));
        return r;
    }
    const QVariant latitude = settings.value(kLatitudeKey);
    const QVariant longitude = settings.value(kLongitudeKey);
    const QVariant side = settings.value(kSideKey);
    // Each of the three values must read back as a single string; a missing key gives an invalid
    // QVariant and is refused, and so is a list.
    const auto isText = [](const QVariant &v) { return v.metaType().id() == QMetaType::QString; };
    if (!isText(latitude) || !isText(longitude) || !isText(side))
        return damaged(QStringLiteral("le colombier est incomplet"));
    const QString sideText = side.toString();
    if (sideText != QStringLiteral("est") && sideText != QStringLiteral("ouest"))
        return damaged(QStringLiteral("le côté de la longitude n’est ni « est » ni « ouest »"));
    const LoftReading loft = readLoft(latitude.toString(), longitude.toString(),
                                      sideText == QStringLiteral("ouest"));
    if (!loft.loft)
        return damaged(loft.error);
    r.status = KeptReading::Kept;
    r.loft = *loft.loft;
    return r;
}

namespace {

// Changes the settings through a copy, then writes the result with the checked
// save, so that the file is replaced whole or not at all.
QString rewrite(const std::function<void(QSettings &)> &change)
{
    const QString path = settingsPath();
    const QString failed = QStringLiteral("Les réglages %1 n’ont pas pu être enregistrés : %2.");
    QTemporaryDir work;
    if (!work.isValid())
        return failed.arg(QDir::toNativeSeparators(path), QStringLiteral("pas de dossier temporaire"));
    const QString copy = work.filePath(QStringLiteral("reglages.ini"));
    // With no settings file yet, the copy starts from nothing. An existing file that cannot be
    // copied stops the rewrite here, before anything is written.
    if (QFileInfo::exists(path) && !QFile::copy(path, copy))
        return failed.arg(QDir::toNativeSeparators(path),
                          QStringLiteral("le fichier actuel ne peut pas être lu"));
    {
        // The copy is made owner-writable so that QSettings can write it, whatever the original's
        // permissions.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QSettings settings(copy, iniFormat());
        change(settings);
        // sync writes the copy and status reports any failure; the block ends the QSettings before
        // the copy is read back whole.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return failed.arg(QDir::toNativeSeparators(path),
                              QStringLiteral("les réglages ne peuvent pas être préparés"));
    }
    QFile prepared(copy);
    if (!prepared.open(QIODevice::ReadOnly))
        return failed.arg(QDir::toNativeSeparators(path),
                          QStringLiteral("les réglages ne peuvent pas être préparés"));
    const QByteArray content = prepared.readAll();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failed.arg(QDir::toNativeSeparators(path), QStringLiteral("le dossier ne peut pas être créé"));
    const SaveResult saved = checkedSave(path, content);
    return saved.ok ? QString() : saved.error;
}

} // namespace

QString keep(const SideLoft &loft)
{
    // Only the longitude on the chosen side is written, with a point: 48° 50' becomes "485000.00".
    const double lon = loft.west ? loft.loft.ouest : loft.loft.est;
    return rewrite([&](QSettings &settings) {
        settings.beginGroup(kGroup);
        settings.setValue(kLatitudeKey, angleText(raceday::hundredthsOfDdmmss(loft.loft.lat), u'.'));
        settings.setValue(kLongitudeKey, angleText(raceday::hundredthsOfDdmmss(lon), u'.'));
        settings.setValue(kSideKey, loft.west ? QStringLiteral("ouest") : QStringLiteral("est"));
        settings.endGroup();
    });
}

QString forget()
{
    // With no settings file there is no loft to remove, and none is created.
    if (!QFileInfo::exists(settingsPath()))
        return {};
    // Removing the group leaves every other setting as it was.
    return rewrite([](QSettings &settings) { settings.remove(kGroup); });
}

} // namespace keptloft
