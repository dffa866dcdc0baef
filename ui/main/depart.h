// The main window: release-point list, loft and date spinners, results.
#pragma once

#include <QMainWindow>

class Depart : public QMainWindow {
    Q_OBJECT
public:
    explicit Depart(QWidget *parent = nullptr);

    // Rebuilds the list from distgen (after the editor was left), keeping the
    // chosen point when it still exists, and recomputes the results.
    void reloadList();

signals:
    void editorRequested();  // menu "Fichier des LIEUX"
    void aboutRequested();   // menu "?"
    void quitRequested();    // menu "Quitter"
};
