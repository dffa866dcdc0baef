// The preview of an import: every point of the file with what the import
// would do to it (ajouté, modifié, identique, refusé with its line and
// reason). Nothing changes before "Importer"; "Annuler" leaves everything as
// it was. When names are refused for being longer than 25 characters, a box
// offers to cut them.
#pragma once

#include "exchangeplan.h"
#include "exchangeread.h"
#include "releasepoint.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

class PlanModel;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const QString &fileName, const QList<exchange::SourcePoint> &points,
                 const QList<ReleasePoint> &current, QWidget *parent = nullptr);

    // The plan shown now (with or without names cut).
    const exchange::Plan &plan() const { return m_plan; }
    // The list once the shown plan is applied: the points it leaves alone
    // keep their original bytes.
    QList<ReleasePoint> resultPoints() const;

private:
    void rebuild();

    QList<exchange::SourcePoint> m_points;
    QList<ReleasePoint> m_current;
    exchange::Plan m_plan;
    PlanModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_summary = nullptr;
    QCheckBox *m_cut = nullptr;
    QPushButton *m_import = nullptr;
};
