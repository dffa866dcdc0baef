// "Carte des lieux…": the release points on a map around the loft, drawn by
// the map library (mapscene.h). The wheel and the +/− buttons zoom, a drag
// pans, "Tout voir" fits every point and the loft; a click on a dot shows
// its name, coordinates, distance and cap de vol. The points the check lists
// (at sea, impossible coordinates, beyond the map) stand in a list beside
// the map. The map prints, and saves as PDF and PNG, as it is seen. It
// follows the loft and the chosen point of the main window.
//
// The same window shows a club race's map: its release point, the members'
// lofts and their flight lines; the lofts the check lists stand beside it.
#pragma once

#include "mapexport.h"
#include "mapscene.h"
#include "racetimes.h"
#include "releasepoint.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPrinter;
class QPushButton;
class QTreeWidget;

// The drawing, with its zoom and pan.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    MapCanvas(const MapScene *scene, QWidget *parent = nullptr);

    const MapView &view() const { return m_view; }
    void setView(const MapView &view);
    void showAll();                           // "Tout voir"
    void zoom(double factor, QPointF around); // factor > 1 comes closer
    void zoomIn();
    void zoomOut();

signals:
    // A click (no drag) on the map: the entry of the dot under it, or -1.
    void entryClicked(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const MapScene *m_scene;
    MapView m_view;
    bool m_fitted = false; // "Tout voir" waits for the first real size
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_pressAt;
    QPointF m_pressCentre;
};

class MapWindow : public QWidget {
    Q_OBJECT
public:
    // `distgenPath`: the release-point file, read once here (never created).
    // `loft` and `chosen`: the main window's loft and chosen point (none when
    // its list is empty).
    // `printer`: the program's one printer (not owned; null when there is none).
    MapWindow(const QString &distgenPath, const raceday::Loft &loft,
              const std::optional<ReleasePoint> &chosen, QPrinter *printer, QWidget *parent = nullptr);

    // The map of a race (mapRaceOf), as it was read.
    MapWindow(const MapRace &race, QPrinter *printer, QWidget *parent = nullptr);

    // The main window shows another loft or point: the map follows (a race's
    // map does not).
    void follow(const raceday::Loft &loft, const std::optional<ReleasePoint> &chosen);

    const MapScene &scene() const { return m_scene; }
    MapCanvas *canvas() const { return m_canvas; }
    QTreeWidget *checkList() const { return m_list; }
    QLabel *detailsLabel() const { return m_details; }
    QString loadError() const { return m_loadError; }

    // Shows what a click on the entry shows (and makes it the one drawn
    // with its flight line).
    void showEntry(qsizetype index);

    // Each returns true on success; a failure is told in French (message
    // box) and a file that was there stays as it was.
    bool print();
    bool savePdf(const QString &path);
    bool savePng(const QString &path);

private:
    // The window's buttons, made before the map so that Tab goes through them first.
    struct Buttons {
        QPushButton *zoomIn, *zoomOut, *all, *print, *pdf, *png, *close;
    };
    void loadPoints(const QString &distgenPath, const raceday::Loft &loft);
    Buttons makeButtons();
    QWidget *makeCheckSide();
    void layOut(const Buttons &buttons, QWidget *side);
    void connectButtons(const Buttons &buttons);
    void connectChoices();
    void fillCheckList();
    void showLoftStatus();
    void choosePoint(const std::optional<ReleasePoint> &chosen);
    bool save(const QString &path, const QByteArray &content, const QString &error);
    SeenPart seenPart() const;

    QList<ReleasePoint> m_points; // the file's points, for finding the chosen one
    MapScene m_scene;
    QPrinter *m_printer = nullptr;
    QString m_loadError;
    MapCanvas *m_canvas = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_listTitle = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_status = nullptr;
};
