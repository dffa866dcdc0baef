#include "lieux.h"

// Placeholder bodies; the record file is being written.
double readNumber(QStringView) { return 0; }
QString plainNumberText(double) { return {}; }
QString columnNumberText(double) { return {}; }
QString formligne(const Lieu &) { return {}; }
Lieu lireligne(QStringView) { return {}; }
QString decodeName(const QByteArray &) { return {}; }
QByteArray encodeName(QStringView, QString *) { return {}; }
QChar firstUnencodableChar(QStringView) { return {}; }
ReadResult lirelieux(const QString &) { return {}; }
WriteResult ecrirelieux(const QString &, const QStringList &) { return {}; }
