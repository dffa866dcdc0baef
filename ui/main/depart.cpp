#include "depart.h"

// Placeholder window; the real one is being written.
Depart::Depart(QWidget *parent) : QMainWindow(parent) {}
void Depart::reloadList() {}
