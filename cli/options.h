// The options of the command line, by the name the user types after "--":
// every command and the line's own checks spell them from here.
#pragma once

#include <QString>

namespace cli::option {

// The velocity of one pigeon and the forecast.
inline const QString vitesse = QStringLiteral("vitesse");
inline const QString previsions = QStringLiteral("previsions");
inline const QString lieu = QStringLiteral("lieu");
inline const QString lacher = QStringLiteral("lacher");
inline const QString constat = QStringLiteral("constat");
inline const QString neutralisation = QStringLiteral("neutralisation");
inline const QString vitesses = QStringLiteral("vitesses");

// The distance sheet and the calendar.
inline const QString carnet = QStringLiteral("carnet");
inline const QString calendrier = QStringLiteral("calendrier");
inline const QString tri = QStringLiteral("tri");

// Exchanging release points with other formats.
inline const QString exporter = QStringLiteral("exporter");
inline const QString importer = QStringLiteral("importer");
inline const QString appliquer = QStringLiteral("appliquer");
inline const QString couper = QStringLiteral("couper");

// Ranking a race file.
inline const QString classement = QStringLiteral("classement");
inline const QString tous = QStringLiteral("tous");
inline const QString premiers = QStringLiteral("premiers");

// The club's database.
inline const QString concoursImporter = QStringLiteral("concours-importer");
inline const QString concoursExporter = QStringLiteral("concours-exporter");
inline const QString concoursListe = QStringLiteral("concours-liste");
inline const QString concoursSauvegarde = QStringLiteral("concours-sauvegarde");

// The season.
inline const QString saison = QStringLiteral("saison");
inline const QString pigeon = QStringLiteral("pigeon");
inline const QString amateur = QStringLiteral("amateur");
inline const QString championnat = QStringLiteral("championnat");
inline const QString categorie = QStringLiteral("categorie");
inline const QString meilleurs = QStringLiteral("meilleurs");

// The map.
inline const QString carte = QStringLiteral("carte");
inline const QString controle = QStringLiteral("controle");
inline const QString largeur = QStringLiteral("largeur");
inline const QString concours = QStringLiteral("concours");

} // namespace cli::option
