// The release-point editor.
#pragma once

#include <QMainWindow>
#include <QString>

class Basedist : public QMainWindow {
    Q_OBJECT
public:
    explicit Basedist(QWidget *parent = nullptr);

    // Reads distgen into the sorted list. Returns false, with a French reason
    // in *error, when the file exists but cannot be read: the editor must not
    // open then.
    bool load(QString *error);

signals:
    // "Quitter": the list was written to distgen successfully.
    void left();
};
