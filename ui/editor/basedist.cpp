#include "basedist.h"

// Placeholder window; the real one is being written.
Basedist::Basedist(QWidget *parent) : QMainWindow(parent) {}
bool Basedist::load(QString *) { return true; }
