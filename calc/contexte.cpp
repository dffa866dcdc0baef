#include "contexte.h"

// Placeholder bodies; the numeric routines are being written.
Contexte &contexte() { static Contexte c; return c; }
void dmsdeg() {}
void distlieu() {}
void calcdist() {}
void soleil() {}
double readDmsText(std::string_view) { return 0; }
double dmsToDegrees(double) { return 0; }
double andoyerDistance(double, double, double, double) { return 0; }
SunTimes sunTimes(int, int, int, double, double, double, double, double, double) { return {}; }
double intPart(double x) { return x; }
double fixPart(double x) { return x; }
double roundHalfEven(double x) { return x; }
double wholeDiv(double, double) { return 0; }
double wholeMod(double, double) { return 0; }
