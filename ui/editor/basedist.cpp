#include "basedist.h"

#include "exchangeactions.h"

#include "editorrecords.h"
#include "lieux.h"
#include "pointentry.h"
#include "pointlistmodel.h"
#include "printlist.h"
#include "toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

using toolkit::twipsRect;

const QColor kLabelRed(255, 0, 0);
const QColor kListCyan(192, 255, 255);

// The window's own background: a click on it (press and release over it)
// reports a Click.
class Background : public QWidget {
public:
    explicit Background(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

// The entry boxes are read and filled by French number rules (",", no group
// separator), whatever the system's locale.
QLocale boxLocale()
{
    QLocale locale = toolkit::appLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator
                            | QLocale::RejectGroupSeparator);
    return locale;
}

// A number as it goes into an entry box: shortest decimal text, "," as decimal
// separator, no leading blank, "0" for zero. A value that is not a number or
// is infinite shows as such ("NaN", "Inf", "-Inf"), never as a 0 that the
// file does not hold.
QString boxNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0)
        return QStringLiteral("0");
    return boxLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

// What Enter does to a coordinate box: blanks around removed, every "." made a ",".
QString normalisedCoordinate(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// The bytes of the file written from the points, record i from point i.
QByteArray pointFileBytes(const QList<ReleasePoint> &points)
{
    QByteArray bytes;
    bytes.reserve(points.size() * kRecordSize);
    for (const ReleasePoint &p : points)
        bytes.append(recordBytes(p));
    return bytes;
}

Basedist::QuestionSink &questionSink()
{
    static Basedist::QuestionSink sink;
    return sink;
}

} // namespace

// ---- help ------------------------------------------------------------------------

QString editorHelpText()
{
    const QStringList lines{
        QStringLiteral("Pour ajouter un lieu de lâcher :"),
        QStringLiteral("Écrivez le nom du Lieu , pressez Entrée."),
        QString(),
        QStringLiteral("ATTENTION écrire les latidudes et les longitudes sans intervalles "
                       "en mettant un ZERO devant les minutes ou secondes si leur valeur est "
                       "inférieure à 10."),
        QStringLiteral("Ex : 500306 pour 50° 3' 6'' surtout n'écrivez pas 5036 car ceci "
                       "correspond à 0° 50' 36''"),
        QString(),
        QStringLiteral("Entrez la latitude , pressez Entrée"),
        QStringLiteral("Si la longitude est OUEST, pressez Entrée pour passer à la longitude Ouest"),
        QStringLiteral("Entrez la longitude, pressez Entrée et Mémoriser"),
        QStringLiteral("Et ainsi de suite pour entrer tous les lieux sans distinction, les lieux "
                       "se mettent automatiquement par ordre alphabétique."),
        QStringLiteral("Il n\u2019y à pas de limite sur le nombre de lieux de lâcher."),
        QString(),
        QStringLiteral("Pour accéder à un lieu pressez Modifier et cliquez 2 fois sur le lieu."),
        QStringLiteral("Vous modifiez ou pour supprimer le lieu, vous enlevez tous les "
                       "caractères du nom."),
        QStringLiteral("Mémoriser."),
    };
    return lines.join(QLatin1Char('\n'));
}

// ---- the window ------------------------------------------------------------------

Basedist::Basedist(const QString &path, QPrinter *printer, QWidget *parent)
    : QMainWindow(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_path(path)
    , m_printer(printer)
    , m_lock(path)
{
    setObjectName(QStringLiteral("basedist"));
    buildControls();
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Basedist::~Basedist() = default;

void Basedist::setQuestionSink(QuestionSink sink)
{
    questionSink() = std::move(sink);
}

void Basedist::buildControls()
{
    auto *background = new Background(this);
    background->setObjectName(QStringLiteral("background"));
    background->setFixedSize(toolkit::twips(8055), toolkit::twips(4200));
    background->onClick = [this] { backgroundClicked(); };
    setCentralWidget(background);

    // In this order, which is the order the controls stack in.
    buildLabels(background);
    buildBoxes(background);
    buildButtons(background);
    buildList(background);

    setTabOrder(m_list, m_name);
    setTabOrder(m_name, m_lat);
    setTabOrder(m_lat, m_est);
    setTabOrder(m_est, m_ouest);
    setTabOrder(m_ouest, m_memoriser);
    setTabOrder(m_memoriser, m_modifier);
    m_name->setFocus();
}

void Basedist::buildLabels(QWidget *background)
{
    const QFont labelFont = toolkit::sansFont(12, true);

    auto makeLabel = [&](const char *name, const QString &text, QRect place, Qt::Alignment align) {
        return toolkit::makeLabel<toolkit::AutoSizeLabel>(
            background, name, text, place,
            {.font = labelFont, .alignment = align | Qt::AlignVCenter, .colour = kLabelRed});
    };
    m_nameLabel = makeLabel("Label1", QStringLiteral("Nom du LIEU de LACHER"),
                            twipsRect(2475, 600, 3165, 300), Qt::AlignHCenter);
    makeLabel("Label2", QStringLiteral("LATITUDE"), twipsRect(1800, 1560, 1305, 300), Qt::AlignLeft);
    makeLabel("Label3", QStringLiteral("Longitude OUEST"), twipsRect(1740, 1980, 2235, 315),
              Qt::AlignHCenter);
    makeLabel("Label4", QStringLiteral("Longitude EST"), twipsRect(4560, 1980, 1815, 315), Qt::AlignHCenter);
    // The warning stands over "Nom du LIEU de LACHER", which is hidden while
    // the warning shows (the two texts overlap but have different heights).
    m_exists = makeLabel("Label7", QStringLiteral(" CE LIEU de LACHER EXISTE DEJA "),
                         twipsRect(1755, 540, 4575, 300), Qt::AlignHCenter);
    m_exists->setAutoFillBackground(true);
    m_exists->hide();
}

// The four entry boxes and their keyboard flow.
void Basedist::buildBoxes(QWidget *background)
{
    const QFont boxFont = toolkit::sansFont(8.25);
    auto makeBox = [&](const char *name, QRect place) {
        auto *box = new toolkit::KeyPressLineEdit(background);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(boxFont);
        box->setGeometry(place);
        return box;
    };
    m_name = makeBox("Text6", twipsRect(2280, 900, 3615, 435));
    m_name->setToolTip(
        QStringLiteral("Oter le texte de cette case et presser Mémoriser pour supprimer le lieu de lâcher"));
    m_lat = makeBox("Text1", twipsRect(3180, 1440, 1755, 435));
    m_est = makeBox("Text2", twipsRect(4500, 2340, 1815, 435));
    m_ouest = makeBox("Text7", twipsRect(1815, 2340, 1815, 435));

    m_name->onKeyPress = [this](int &k) { nameKeyPress(k); };
    m_lat->onKeyPress = [this](int &k) { latitudeKeyPress(k); };
    m_est->onKeyPress = [this](int &k) { longitudeKeyPress(m_est, m_ouest, k); };
    m_ouest->onKeyPress = [this](int &k) { longitudeKeyPress(m_ouest, m_est, k); };
}

void Basedist::buildButtons(QWidget *background)
{
    const QFont labelFont = toolkit::sansFont(12, true);
    auto makeButton = [&](const char *name, const QString &text, QRect place) {
        auto *button = new QPushButton(text, background);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(labelFont);
        button->setGeometry(place);
        button->setAutoDefault(true); // Enter on the focused button presses it
        return button;
    };
    m_memoriser = makeButton("Command1", QStringLiteral("Mémoriser"), twipsRect(5340, 3420, 1695, 675));
    m_modifier = makeButton("Command3", QStringLiteral("Modifier"), twipsRect(1020, 3420, 1695, 675));
    connect(m_memoriser, &QPushButton::clicked, this, [this] { memoriserClicked(); });
    connect(m_modifier, &QPushButton::clicked, this, [this] { modifierClicked(); });
}

void Basedist::buildList(QWidget *background)
{
    // The list covers the labels and the boxes when shown; the buttons stay below it.
    // The points live in a model that makes a line only for what is shown.
    m_points = new PointListModel(this);
    m_list = new QListView(background);
    m_list->setModel(m_points);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(twipsRect(60, 0, 7935, 3210));
    m_list->setFont(toolkit::monoFont(8.25, true));
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, kListCyan);
    m_list->setPalette(listPalette);
    m_list->setToolTip(QStringLiteral("Cliquez sur le lieu de lâcher à modifier"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->raise();
    m_list->hide();
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            listDoubleClicked(index.row());
    });
}

void Basedist::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *ed = bar->addMenu(QStringLiteral("Edition"));
    ed->setObjectName(QStringLiteral("ed"));
    QAction *edit = ed->addAction(QStringLiteral("Editer la liste des lieux de lâcher"));
    edit->setObjectName(QStringLiteral("edit"));
    ed->addSeparator()->setObjectName(QStringLiteral("s"));
    QAction *conf = ed->addAction(QStringLiteral("Configuration de l'imprimante..."));
    conf->setObjectName(QStringLiteral("conf"));
    ed->addSeparator();
    QAction *exporter = ed->addAction(QStringLiteral("Exporter les lieux…"));
    exporter->setObjectName(QStringLiteral("exporter"));
    QAction *importer = ed->addAction(QStringLiteral("Importer des lieux…"));
    importer->setObjectName(QStringLiteral("importer"));
    m_quitte = bar->addAction(QStringLiteral("Quitter"));
    m_quitte->setObjectName(QStringLiteral("quitte"));
    QAction *aide = bar->addAction(QStringLiteral("?"));
    aide->setObjectName(QStringLiteral("aide"));

    connect(edit, &QAction::triggered, this, [this] {
        if (m_printer)
            printListCommand(this, *m_printer, lines());
    });
    connect(conf, &QAction::triggered, this, [this] {
        if (m_printer)
            configurePrinterCommand(this, *m_printer);
    });
    connect(exporter, &QAction::triggered, this, [this] {
        if (!pickedPointStored())
            return;
        ExchangeActions::exportPoints(this, points(), m_loft);
    });
    connect(importer, &QAction::triggered, this, [this] {
        if (!pickedPointStored())
            return;
        if (const std::optional<QList<ReleasePoint>> imported = ExchangeActions::importPoints(this, points()))
            applyImported(*imported);
    });
    connect(m_quitte, &QAction::triggered, this, [this] { quitterTriggered(); });
    connect(aide, &QAction::triggered, this, [this] { toolkit::showMessage(this, editorHelpText()); });
}

void Basedist::closeEvent(QCloseEvent *event)
{
    // Closed by the window system (the user's close key or a window manager
    // command), the editor would go without writing its list: every change
    // since it opened would be lost. It is left only through "Quitter".
    // Closing from the application's own code is accepted.
    if (event->spontaneous()) {
        event->ignore();
        toolkit::showMessage(this,
                             QStringLiteral("Pour quitter, choisissez « Quitter » dans le menu : "
                                            "la liste des lieux de lâcher y est enregistrée."));
        return;
    }
    QMainWindow::closeEvent(event);
}

void Basedist::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        toolkit::centerOnScreen(this);
    }
}

void Basedist::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (visible && !m_opened) {
        m_opened = true;
        // On screen now: take the keyboard, as a window the user opens does
        // even without a window manager to give it.
        raise();
        activateWindow();
        // Then, once the window is drawn, say what the list cannot show.
        if (!m_notice.isEmpty())
            QMetaObject::invokeMethod(this, &Basedist::showNotice, Qt::QueuedConnection);
    }
}

void Basedist::showNotice()
{
    toolkit::showMessage(this, m_notice, QMessageBox::Information);
}

bool Basedist::load(QString *error)
{
    m_list->hide();
    m_points->setPoints({});
    m_name->clear();
    m_lat->clear();
    m_est->clear();
    m_ouest->clear();
    setWarningVisible(false);
    m_modifier->show();
    m_quitte->setVisible(true);
    m_picked.reset();
    m_changes = 0;
    m_notice.clear();

    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString shownPath = QDir::toNativeSeparators(m_path);

    // The lock first, so that no other Pelvaro writes between the read and
    // this editor's leaving. A lock that cannot be made (a read-only folder)
    // does not stop the editor.
    if (m_lock.acquire() == EditLock::State::Elsewhere)
        return fail(QStringLiteral("Le fichier des lieux de lâcher %1 est en cours de modification "
                                   "dans un autre Pelvaro.\n"
                                   "Quittez d’abord l’éditeur des lieux de cet autre Pelvaro, puis "
                                   "ouvrez de nouveau le fichier des lieux.")
                        .arg(shownPath));

    PointFileRead read = readPointFile(m_path, kMaxLines);
    if (!read.ok)
        return fail(read.error);
    if (read.notKept > 0)
        return fail(QStringLiteral("L’éditeur ne peut pas ouvrir le fichier des lieux de lâcher %1 : "
                                   "il contient %2 lieux de lâcher, et la liste de l’éditeur en "
                                   "tient au plus %3.\nLe fichier reste tel qu’il est.")
                        .arg(shownPath, frenchCount(kMaxLines + read.notKept), frenchCount(kMaxLines)));
    if (!read.stamp.exists) {
        // A folder without the file gets an empty one, which "Quitter" fills.
        (void)QFile(m_path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
        read.stamp = currentStamp(m_path);
    }

    QList<ReleasePoint> points = std::move(read.points);
    m_notice = notShownNotice(namesNotShownAsTheyAre(points));
    m_order.sort(points);
    m_loadedBytes = pointFileBytes(points);
    m_stamp = std::move(read.stamp);
    m_points->setPoints(std::move(points));
    return true;
}

QStringList Basedist::lines() const
{
    QStringList lines;
    lines.reserve(m_points->rowCount());
    for (int i = 0; i < m_points->rowCount(); ++i)
        lines.append(m_points->line(i));
    return lines;
}

const QList<ReleasePoint> &Basedist::points() const
{
    return m_points->points();
}

QStringList Basedist::boxTexts() const
{
    return {m_name->text(), m_lat->text(), m_est->text(), m_ouest->text()};
}

bool Basedist::listChanged() const
{
    return pointFileBytes(m_points->points()) != m_loadedBytes;
}

void Basedist::clearBoxes()
{
    m_lat->clear();
    m_est->clear();
    m_name->clear();
    m_ouest->clear();
}

toolkit::KeyPressLineEdit *Basedist::boxOf(pointentry::Box box) const
{
    switch (box) {
    case pointentry::Box::Latitude:
        return m_lat;
    case pointentry::Box::East:
        return m_est;
    case pointentry::Box::West:
        return m_ouest;
    case pointentry::Box::Name:
        break;
    }
    return m_name;
}

void Basedist::clearSelection()
{
    // No line is selected after a change of the list: a single-selection view
    // would otherwise select the line that took the place of the one removed.
    m_list->selectionModel()->clear();
}

int Basedist::ask(const QString &text, const QStringList &choices)
{
    if (questionSink())
        return questionSink()(text, choices);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton *> buttons;
    for (const QString &choice : choices)
        buttons.append(
            box.addButton(choice, buttons.isEmpty() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    box.setDefaultButton(buttons.value(0));
    box.setEscapeButton(buttons.value(0));
    box.exec();
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? 0 : chosen;
}

// ---- selection -----------------------------------------------------------------

void Basedist::modifierClicked()
{
    if (m_points->rowCount() == 0)
        return;
    clearSelection();
    m_list->show();
    m_list->raise();
    m_modifier->hide();
}

void Basedist::backgroundClicked()
{
    m_list->hide();
}

void Basedist::listDoubleClicked(int row)
{
    if (row < 0 || row >= m_points->rowCount())
        return;
    m_list->hide();
    ReleasePoint picked = m_points->take(row);
    clearSelection();
    // The boxes show the values the file holds, whatever the line can show.
    m_name->setText(picked.trimmedName());
    m_lat->setText(boxNumberText(picked.lat));
    m_est->setText(boxNumberText(picked.est));
    m_ouest->setText(boxNumberText(picked.ouest));
    m_picked = std::move(picked);
    m_pickedBoxes = boxTexts();
    // The point now exists only in the boxes: it must be stored (or deleted)
    // before the editor can be left.
    m_quitte->setVisible(false);
    toolkit::selectAllAndFocus(m_name);
}

// ---- keyboard flow -------------------------------------------------------------

bool Basedist::nameIsListed(const QString &name) const
{
    const QList<ReleasePoint> &points = m_points->points();
    return std::any_of(points.cbegin(), points.cend(),
                       [&name](const ReleasePoint &p) { return p.trimmedName().toUpper() == name; });
}

void Basedist::setWarningVisible(bool visible)
{
    m_exists->setVisible(visible);
    m_nameLabel->setVisible(!visible);
}

void Basedist::nameKeyPress(int &keyAscii)
{
    setWarningVisible(false);
    if (keyAscii == toolkit::kKeyEscape) {
        m_name->clear();
        keyAscii = 0;
        return;
    }
    if (keyAscii != toolkit::kKeyEnter)
        return;
    const QString name = trimmedName(m_name->text()).toUpper();
    if (name.isEmpty() || nameIsListed(name)) {
        if (!name.isEmpty())
            setWarningVisible(true);
        toolkit::selectAllAndFocus(m_name);
        return;
    }
    keyAscii = 0;
    toolkit::selectAllAndFocus(m_lat);
}

void Basedist::latitudeKeyPress(int &keyAscii)
{
    if (keyAscii == toolkit::kKeyEscape) {
        m_lat->clear();
        keyAscii = 0;
        return;
    }
    if (keyAscii != toolkit::kKeyEnter)
        return;
    keyAscii = 0;
    m_lat->setText(normalisedCoordinate(m_lat->text()));
    toolkit::selectAllAndFocus(m_est);
}

void Basedist::longitudeKeyPress(toolkit::KeyPressLineEdit *box, toolkit::KeyPressLineEdit *other,
                                 int &keyAscii)
{
    if (keyAscii == toolkit::kKeyEscape) {
        box->clear();
        keyAscii = 0;
        return;
    }
    if (keyAscii != toolkit::kKeyEnter)
        return;
    keyAscii = 0;
    if (readNumber(box->text()) > 0) {
        box->setText(normalisedCoordinate(box->text()));
        m_memoriser->setFocus(Qt::OtherFocusReason);
    } else {
        toolkit::selectAllAndFocus(other);
    }
}

// ---- storing and leaving -----------------------------------------------------------

// A point picked for a change is out of the list until it is stored again:
// the exchange works on the whole list only.
bool Basedist::pickedPointStored()
{
    if (!m_picked)
        return true;
    toolkit::showMessage(this, QStringLiteral("Mémorisez d’abord le lieu en cours de modification."));
    return false;
}

// The list after an import: the lines the import left as they were keep their
// records, bytes included; the others are written from their lines at
// "Quitter", as every point stored in the editor.
void Basedist::applyImported(QList<ReleasePoint> imported)
{
    // A point the import left as it was stays the list's own point; the
    // others are the import's, with their values exactly as it read them.
    for (qsizetype i = 0; i < imported.size(); ++i) {
        if (i < m_points->rowCount() && m_points->line(int(i)) == pointLine(imported.at(i)))
            imported[i] = m_points->point(int(i));
        else
            ++m_changes;
    }
    m_order.sort(imported);
    m_points->setPoints(std::move(imported));
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
}

int Basedist::insertSorted(ReleasePoint point)
{
    // Binary search for the first line that sorts after the new one.
    const QString line = formligne(point.lieu());
    int low = 0;
    int high = m_points->rowCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (m_order.lessThan(line, m_points->line(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    m_points->insert(low, std::move(point));
    clearSelection();
    return low;
}

void Basedist::memoriserClicked()
{
    if (m_picked && boxTexts() == m_pickedBoxes) {
        // The picked point stored as it was put into the boxes: it goes back
        // with its bytes, whatever its line can show.
        clearBoxes();
        insertSorted(*std::exchange(m_picked, std::nullopt));
    } else if (!m_name->text().isEmpty()) {
        const pointentry::Entry entry = pointentry::readEntry(m_name->text(), m_lat->text(), m_est->text(),
                                                              m_ouest->text(), boxLocale());
        if (!entry.point) {
            // The boxes keep their text and the focus goes to the faulty box.
            toolkit::showMessage(this, entry.error, QMessageBox::Warning);
            toolkit::selectAllAndFocus(boxOf(entry.box));
            return;
        }
        if (!m_picked && m_points->rowCount() >= kMaxLines) {
            toolkit::showMessage(this,
                                 QStringLiteral("La liste tient déjà %1 lieux de lâcher, le plus grand "
                                                "nombre possible : supprimez-en un avant d’en ajouter "
                                                "un autre.")
                                     .arg(frenchCount(kMaxLines)),
                                 QMessageBox::Warning);
            toolkit::selectAllAndFocus(m_name);
            return;
        }
        clearBoxes();
        insertSorted(*entry.point);
        m_picked.reset();
        ++m_changes;
    } else if (m_picked) {
        // The picked point with its name emptied: deleted.
        m_picked.reset();
        ++m_changes;
        clearSelection();
    }
    m_quitte->setVisible(true);
    m_modifier->show();
    m_name->setFocus(Qt::OtherFocusReason);
}

void Basedist::quitterTriggered()
{
    // Hidden while a point is picked: its line is out of the list.
    if (!m_quitte->isVisible())
        return;

    // Something else may have written the file since it was read: it is never
    // overwritten without the user's word, given twice.
    if (!sameFile(m_stamp, currentStamp(m_path))) {
        const QString stay = QStringLiteral("Rester dans l’éditeur");
        if (ask(QStringLiteral("Le fichier des lieux de lâcher %1 a été modifié par un autre programme "
                               "depuis l’ouverture de l’éditeur.\n"
                               "Vous pouvez rester dans l’éditeur, ou remplacer ce fichier par la "
                               "liste de l’éditeur.")
                    .arg(QDir::toNativeSeparators(m_path)),
                {stay, QStringLiteral("Remplacer le fichier")})
            != 1)
            return;
        if (ask(QStringLiteral("Remplacer vraiment le fichier des lieux de lâcher ?\n"
                               "Ce que l’autre programme y a enregistré sera perdu."),
                {stay, QStringLiteral("Remplacer")})
            != 1)
            return;
    }

    // The user chose to replace what is there now, when it changed.
    const SaveResult saved = writePointFile(m_path, m_points->points(), currentStamp(m_path));
    if (!saved.ok) {
        cannotWrite(saved.error);
        return;
    }
    // The file is this editor's list now.
    m_stamp = currentStamp(m_path);
    if (!saved.notice.isEmpty())
        toolkit::showMessage(this, saved.notice, QMessageBox::Information);
    emit left();
}

void Basedist::cannotWrite(const QString &error)
{
    const QString failed =
        QStringLiteral("Le fichier des lieux de lâcher n’a pas pu être enregistré.\n%1\n").arg(error);
    if (!listChanged()) {
        // The list holds what was read: leaving loses nothing.
        toolkit::showMessage(this,
                             failed
                                 + QStringLiteral("Vous n’avez mémorisé ni supprimé aucun lieu de "
                                                  "lâcher : rien n’est perdu, et le fichier reste tel "
                                                  "qu’il était."),
                             QMessageBox::Warning);
        emit left();
        return;
    }
    const QString stay = QStringLiteral("Rester dans l’éditeur");
    const QString leave = QStringLiteral("Quitter sans enregistrer");
    if (ask(failed
                + QStringLiteral("Vos lieux de lâcher sont toujours dans la liste : restez dans "
                                 "l’éditeur, libérez de la place ou vérifiez les droits du dossier, "
                                 "puis choisissez de nouveau « Quitter ». Vous pouvez aussi quitter "
                                 "sans enregistrer."),
            {stay, leave})
        != 1)
        return;
    const QString lost = m_changes == 1
        ? QStringLiteral("Le lieu de lâcher mémorisé ou supprimé depuis l’ouverture de l’éditeur "
                         "sera perdu.")
        : QStringLiteral("Les %1 lieux de lâcher mémorisés ou supprimés depuis l’ouverture de "
                         "l’éditeur seront perdus.")
              .arg(frenchCount(m_changes));
    if (ask(QStringLiteral("Quitter sans enregistrer ?\n") + lost
                + QStringLiteral("\nLe fichier des lieux de lâcher reste tel qu’il était."),
            {stay, leave})
        != 1)
        return;
    emit left();
}
