// Whether the desktop program can reach a display, decided before Qt's GUI
// is started (Qt aborts the program when its platform cannot connect).
//
// No Qt at all: only the environment and the local sockets are looked at.
#pragma once

#include <string>

// Reads QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR through
// `getenv` (std::getenv in the program, a table in tests).
using EnvironmentLookup = const char *(*)(const char *name);

// An empty string when a display looks reachable, otherwise a French
// message for the user. A platform that needs no display server (offscreen,
// minimal, vnc, eglfs, linuxfb...) is always reachable; X11 needs DISPLAY,
// and a local X display (":0") its socket accepting a connection; Wayland
// needs its socket likewise. With no platform named, either will do.
std::string displayProblem(EnvironmentLookup getenv);
