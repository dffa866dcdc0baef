/*
 * Shows what importing a file's points would do before anything changes. The constructor keeps the
 * file's points and the current list, then rebuild asks exchange::makePlan for a plan, hands it to
 * PlanModel by pointer and updates the summary line and the Importer button. Each toggle of the
 * cut box runs rebuild again. PlanModel only reads the plan the dialog owns, so each replacement
 * of m_plan must be followed by setPlan to reset the view. resultPoints applies whichever plan was
 * shown last to the current list.
 */
#include "importdialog.h"

#include "lieux.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The plan as a table: one row per point of the file.
class PlanModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its rows and ask rowCount and data again. It is needed even
    // when the same address is passed again after the plan behind it was replaced.
    void setPlan(const exchange::Plan *plan)
    {
        beginResetModel();
        m_plan = plan;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Without a plan the table has no rows. A valid parent also gets zero rows, because the
        // table is flat.
        return parent.isValid() || !m_plan ? 0 : int(m_plan->entries.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *const titles[] = {
            "Ligne", "Lieu", "Résultat", "Latitude", "Longitude est", "Longitude ouest", "Motif"};
        // Any section outside the seven titles gets an empty QVariant instead of a read past the
        // array.
        return section >= 0 && section < 7 ? QString::fromUtf8(titles[section]) : QVariant();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row check guards against a view asking for a row that the current plan no longer
        // has.
        if (!m_plan || !index.isValid() || index.row() >= m_plan->entries.size())
            return {};
        const exchange::PlanEntry &e = m_plan->entries.at(index.row());
        if (role == Qt::TextAlignmentRole) {
            const int c = index.column();
            // The line number and the three coordinate columns are right-aligned; the name, result
            // and reason columns are left-aligned.
            return QVariant::fromValue(c == 0 || (c >= 3 && c <= 5) ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
        }
        // A refused entry is drawn in red in every column, not only in its result.
        if (role == Qt::ForegroundRole && e.action == exchange::Action::Refused)
            return QColor(Qt::red);
        if (role != Qt::DisplayRole)
            return {};
        // The coordinates are cut from the fixed-width new line: the name takes kNameLength
        // characters, then each coordinate takes kColumnWidth. For example, column(1) starts at
        // kNameLength + kColumnWidth.
        auto column = [&e](int i) {
            return e.newLine.mid(kNameLength + i * kColumnWidth, kColumnWidth).trimmed();
        };
        switch (index.column()) {
        case 0:
            return e.line;
        case 1:
            return e.name;
        case 2:
            return exchange::actionText(e.action);
        case 3:
            return column(0);
        case 4:
            return column(1);
        case 5:
            return column(2);
        default:
            // The last column gives the reason for a refusal, the former coordinates for a change,
            // and otherwise the cut note or nothing.
            if (e.action == exchange::Action::Refused)
                return e.reason;
            if (e.action == exchange::Action::Changed) {
                // The old line is read with the same fixed-width layout as the new one.
                const QString old = e.oldLine;
                return QStringLiteral("avant : %1 %2 %3")
                    .arg(old.mid(kNameLength, kColumnWidth).trimmed(),
                         old.mid(kNameLength + kColumnWidth, kColumnWidth).trimmed(),
                         old.mid(kNameLength + 2 * kColumnWidth, kColumnWidth).trimmed());
            }
            return e.cut ? QStringLiteral("nom coupé à 25 caractères") : QString();
        }
    }

private:
    const exchange::Plan *m_plan = nullptr;
};

ImportDialog::ImportDialog(const QString &fileName, const QList<exchange::SourcePoint> &points,
                           const QList<ReleasePoint> &current, QWidget *parent)
    : QDialog(parent)
    , m_points(points)
    , m_current(current)
{
    setObjectName(QStringLiteral("importdialog"));
    setWindowTitle(QStringLiteral("Importer des lieux"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(
        QStringLiteral("Voici ce que l’importation de %1 ferait. Rien n’est changé avant "
                       "« Importer ».")
            .arg(QDir::toNativeSeparators(fileName)),
        this);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_model = new PlanModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("plan"));
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_view, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    layout->addWidget(m_summary);

    m_cut = new QCheckBox(QStringLiteral("Couper à 25 caractères les noms plus longs"), this);
    m_cut->setObjectName(QStringLiteral("cut"));
    layout->addWidget(m_cut);

    auto *buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(QStringLiteral("Importer"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("importer"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("annuler"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The box is offered only when some names are too long.
    const exchange::Plan uncut = exchange::makePlan(m_points, m_current, false);
    // The test uses the uncut plan, so the box stays visible after it is ticked, even though the
    // cut plan may then count no over-long names.
    m_cut->setVisible(uncut.tooLong > 0);
    // The box starts unchecked, so the first plan shown has no names cut.
    connect(m_cut, &QCheckBox::toggled, this, &ImportDialog::rebuild);
    rebuild();
    resize(820, 480);
}

void ImportDialog::rebuild()
{
    // The whole plan is rebuilt from the kept inputs. The model holds a pointer to it, so it must
    // be reset next.
    m_plan = exchange::makePlan(m_points, m_current, m_cut->isChecked());
    m_model->setPlan(&m_plan);
    m_view->resizeColumnsToContents();
    QString summary = QStringLiteral("%1.").arg(exchange::countsText(m_plan));
    // The summary always holds at least the added period, so index 0 exists even if countsText
    // gives nothing. Only that first character is raised to a capital.
    summary[0] = summary[0].toUpper();
    if (!m_plan.changesSomething())
        summary += QStringLiteral(" Rien à importer.");
    m_summary->setText(summary);
    // When the plan changes nothing, Importer is disabled, so accepting cannot apply an empty
    // import. It is made the default button only when there is something to import.
    m_import->setEnabled(m_plan.changesSomething());
    if (m_plan.changesSomething())
        m_import->setDefault(true);
}

QList<ReleasePoint> ImportDialog::resultPoints() const
{
    // This applies the plan last shown, with or without cut names, to the list given at
    // construction. It is meant to be read after the dialog is accepted.
    return exchange::applyPlan(m_plan, m_current);
}
