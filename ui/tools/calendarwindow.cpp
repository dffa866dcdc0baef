// "Calendrier des heures" (see calendarwindow.h).
#include "calendarwindow.h"

#include "celltablemodel.h"
#include "checkedsave.h"
#include "sheetfiles.h"
#include "toolkit.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// Used as the window title, and as the chart title when there are no rows to draw.
const QString kTitle = QStringLiteral("Calendrier des heures");

// Copies the fields one by one. An impossible day or month gives an invalid QDate; it is not
// corrected.
QDate toQDate(raceday::CivilDate d)
{
    return QDate(d.year, d.month, d.day);
}

// The reverse of toQDate, field for field, so a date that goes through both conversions comes back
// unchanged.
raceday::CivilDate toCivil(QDate d)
{
    return raceday::CivilDate{d.year(), d.month(), d.day()};
}

// Used as the chart title and as the title of the chart PDF document.
QString rangeTitle(raceday::CivilDate first, raceday::CivilDate last)
{
    return QStringLiteral("Heures de FERMETURE et d’OUVERTURE du %1 au %2")
        .arg(longDateText(first), longDateText(last));
}

// One curve of the chart: its name, its pen, and the clock time of a day
// (none on a day that has no such time, which breaks the line).
struct Curve {
    QString name;
    QColor color;
    Qt::PenStyle style;
    double width;
    // A plain function pointer. The captureless lambdas in kCurves convert to it.
    std::optional<std::int32_t> (*time)(const sheetrows::CalendarRow &);
};

// Each entry becomes a curve of its own. The series are added in this order, so the two Paris
// curves are added before the loft's.
const Curve kCurves[] = {
    {QStringLiteral("FERMETURE à PARIS"), QColor(0x7f, 0xa7, 0xe0), Qt::SolidLine, 5,
     [](const sheetrows::CalendarRow &r) -> std::optional<std::int32_t> { return r.parisFermeture; }},
    {QStringLiteral("OUVERTURE à PARIS"), QColor(0x7f, 0xa7, 0xe0), Qt::DashLine, 5,
     [](const sheetrows::CalendarRow &r) -> std::optional<std::int32_t> { return r.parisOuverture; }},
    {QStringLiteral("FERMETURE personnalisée"), QColor(0xb0, 0x20, 0x10), Qt::SolidLine, 1.5,
     [](const sheetrows::CalendarRow &r) -> std::optional<std::int32_t> {
         // When the loft has no closing time for the day, the result is nullopt. buildChart then
         // ends the current piece of this curve.
         return r.hasLoftClosing ? std::optional<std::int32_t>(r.loftFermeture) : std::nullopt;
     }},
    {QStringLiteral("OUVERTURE personnalisée"), QColor(0xb0, 0x20, 0x10), Qt::DashLine, 1.5,
     [](const sheetrows::CalendarRow &r) -> std::optional<std::int32_t> {
         return r.hasLoftOpening ? std::optional<std::int32_t>(r.loftOuverture) : std::nullopt;
     }},
};

// Noon of the day, in the time the date axis shows.
qreal dayPosition(raceday::CivilDate d)
{
    // The x values of a QDateTimeAxis series are milliseconds since the epoch. Noon puts each
    // day's point in the middle of that day's span on the axis.
    return qreal(QDateTime(toQDate(d), QTime(12, 0)).toMSecsSinceEpoch());
}

// A new chart of the rows: the date across, the clock time (hours, UT + 2 h)
// up. Empty rows give an empty chart with its title.
QChart *buildChart(const std::vector<sheetrows::CalendarRow> &rows, raceday::CivilDate first,
                   raceday::CivilDate last)
{
    // The caller owns the new chart. It is handed to a QChartView, or to a scene that deletes it.
    auto *chart = new QChart;
    chart->setTitle(rows.empty() ? kTitle : rangeTitle(first, last));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundRoundness(0);
    // With zero margins the chart fills its view, image or page edge to edge.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // With no rows the chart gets no axes and no series.
    if (rows.empty())
        return chart;

    auto *dates = new QDateTimeAxis;
    dates->setFormat(QStringLiteral("dd/MM"));
    dates->setTitleText(QStringLiteral("Date"));
    // The axis runs from midnight of the first day to 23:59 of the last, so the noon points of the
    // first and last days fall inside it.
    dates->setRange(QDateTime(toQDate(first), QTime(0, 0)), QDateTime(toQDate(last), QTime(23, 59)));
    // One tick more than there are days, but never more than 8. For example, 3 rows give 4 ticks
    // and 183 rows give 8.
    dates->setTickCount(int(std::min<std::size_t>(rows.size() + 1, 8)));
    auto *hours = new QValueAxis;
    hours->setTitleText(QStringLiteral("Heure (TU + 2 h)"));
    // A printf-style format: the value 21 is labelled "21 h".
    hours->setLabelFormat(QStringLiteral("%i h"));
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(hours, Qt::AlignLeft);

    for (const Curve &curve : kCurves) {
        QPen pen(curve.color);
        // Paris wide and light under the loft's thin dark line: where the
        // loft's times equal the Paris ones both stay visible.
        pen.setWidthF(curve.width);
        pen.setStyle(curve.style);
        // Null means the next time found starts a new piece of the curve.
        QLineSeries *series = nullptr;
        // Records whether this curve already has a visible legend entry.
        bool named = false;
        for (const sheetrows::CalendarRow &row : rows) {
            const std::optional<std::int32_t> t = curve.time(row);
            if (!t) {
                series = nullptr; // a day without this time breaks the line
                continue;
            }
            // A new piece is needed for the first time found and after every gap. Its legend
            // markers exist only once the series has been added to the chart, so they are looked
            // up after addSeries.
            if (!series) {
                series = new QLineSeries;
                series->setName(curve.name);
                series->setPen(pen);
                chart->addSeries(series);
                series->attachAxis(dates);
                series->attachAxis(hours);
                // One legend entry per curve, however many pieces it has.
                const QList<QLegendMarker *> markers = chart->legend()->markers(series);
                // Only the first piece keeps its marker. If FERMETURE à PARIS is missing on day 3
                // of 5, its two pieces still give one legend entry.
                for (QLegendMarker *marker : markers)
                    marker->setVisible(!named);
                named = true;
            }
            // The time is divided by 3600 to give hours. For example, 77400 gives 21.5, drawn
            // halfway between 21 h and 22 h.
            series->append(dayPosition(row.date), *t / 3600.0);
        }
    }
    // The hours of every time drawn, past 24 h for a loft whose sun sets
    // after midnight.
    const sheetrows::HourAxis axis = sheetrows::calendarHourAxis(rows);
    // The range and step come from calendarHourAxis, computed over all the rows.
    hours->setRange(axis.low, axis.high);
    hours->setTickType(QValueAxis::TicksDynamic);
    // With the anchor at 0, the ticks fall on whole multiples of the step. A step of 2 gives ticks
    // at 0, 2, 4 and so on, whatever the low end is.
    hours->setTickAnchor(0);
    hours->setTickInterval(axis.step);
    return chart;
}

// The chart drawn with `painter` into `target` at the logical size `size`.
void paintChart(QPainter &painter, const QRectF &target, QSize size,
                const std::vector<sheetrows::CalendarRow> &rows, raceday::CivilDate first,
                raceday::CivilDate last)
{
    // The scene is local, and it deletes the chart it holds when this function returns.
    QGraphicsScene scene;
    QChart *chart = buildChart(rows, first, last);
    scene.addItem(chart);
    chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    // The layout is activated so that the axes, title and legend are placed at `size` before the
    // scene is drawn.
    chart->layout()->activate();
    // The logical size is scaled into `target` while keeping its proportions. A wider target
    // leaves blank space at the sides, a taller one at the bottom.
    scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

} // namespace

CalendarWindow::CalendarWindow(const raceday::Loft &loft, raceday::CivilDate shownDate, QPrinter *printer,
                               QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_loft(loft)
    , m_printer(printer)
{
    setWindowTitle(kTitle);
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *title = new QLabel(QStringLiteral("Calendrier des heures du colombier ") + loftText(loft), this);
    title->setObjectName(QStringLiteral("title"));
    QHBoxLayout *dates = makeDateRow();
    QHBoxLayout *buttons = makeButtonRow();
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    // The reason a range is refused, in red. refresh shows it only while there is a reason to
    // show.
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    m_message->hide();
    QSplitter *splitter = makeTableAndChart();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(dates);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    // Only the splitter takes the extra height; the rows above and below keep their natural
    // height.
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    // These connections exist before setRange is called below. setRange blocks the signals and
    // calls datesEdited once itself.
    connect(m_from, &QDateEdit::dateChanged, this, &CalendarWindow::datesEdited);
    connect(m_to, &QDateEdit::dateChanged, this, &CalendarWindow::datesEdited);
    // If the main window's date is not valid, the year comes from the clock seam instead.
    const int year = raceday::isValidDate(shownDate) ? shownDate.year : toolkit::today().year();
    setRange(raceday::CivilDate{year, 4, 1}, raceday::CivilDate{year, 9, 30});
    resize(1000, 800);
}

QHBoxLayout *CalendarWindow::makeDateRow()
{
    // The "&" gives an Alt shortcut. Through setBuddy it moves the focus to the date box.
    auto *fromLabel = new QLabel(QStringLiteral("&Du :"), this);
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("from"));
    auto *toLabel = new QLabel(QStringLiteral("&au :"), this);
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("to"));
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
        // The calendar popup then uses the application's French day and month names.
        edit->setLocale(toolkit::appLocale());
        // The day after the last one must still be a date of the calendar.
        edit->setMaximumDate(QDate(9999, 12, 30));
    }
    fromLabel->setBuddy(m_from);
    toLabel->setBuddy(m_to);

    auto *dates = new QHBoxLayout;
    dates->addWidget(fromLabel);
    dates->addWidget(m_from);
    dates->addWidget(toLabel);
    dates->addWidget(m_to);
    dates->addStretch(1);
    return dates;
}

QHBoxLayout *CalendarWindow::makeButtonRow()
{
    // Creates a button with the object name the tests look it up by.
    const auto button = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    // Each saving button asks for a file, then saves to it.
    struct Saving {
        QString text, name, caption, fileName, filter;
        // The member function that writes the chosen file. It returns false after telling the user
        // why.
        bool (CalendarWindow::*save)(const QString &);
    };
    const QString pdf = QStringLiteral("Documents PDF (*.pdf)");
    const Saving savings[] = {
        {QStringLiteral("Enregistrer en &PDF…"), QStringLiteral("savePdf"),
         QStringLiteral("Enregistrer le calendrier en PDF"), QStringLiteral("calendrier-des-heures.pdf"), pdf,
         &CalendarWindow::savePdf},
        {QStringLiteral("Enregistrer en &CSV…"), QStringLiteral("saveCsv"),
         QStringLiteral("Enregistrer le calendrier en CSV"), QStringLiteral("calendrier-des-heures.csv"),
         QStringLiteral("Tableaux CSV (*.csv)"), &CalendarWindow::saveCsv},
        {QStringLiteral("&Graphique en PNG…"), QStringLiteral("saveChartPng"),
         QStringLiteral("Enregistrer le graphique en PNG"), QStringLiteral("graphique-des-heures.png"),
         QStringLiteral("Images PNG (*.png)"), &CalendarWindow::saveChartPng},
        {QStringLiteral("G&raphique en PDF…"), QStringLiteral("saveChartPdf"),
         QStringLiteral("Enregistrer le graphique en PDF"), QStringLiteral("graphique-des-heures.pdf"), pdf,
         &CalendarWindow::saveChartPdf},
    };

    QPushButton *printButton = button(QStringLiteral("&Imprimer"), QStringLiteral("print"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    // m_outputs holds the print button and the four saving buttons. refresh enables or disables
    // them together. The close button is not in it, so it always works.
    m_outputs = {printButton};
    for (const Saving &saving : savings) {
        QPushButton *b = button(saving.text, saving.name);
        // `saving` is captured by value because the `savings` array ends with this function, while
        // the click can come later.
        connect(b, &QPushButton::clicked, this, [this, saving] {
            const QString path = ask(saving.caption, saving.fileName, saving.filter);
            // An empty path means the file dialog was cancelled, and nothing is saved.
            if (!path.isEmpty())
                (this->*saving.save)(path);
        });
        m_outputs.append(b);
    }
    QPushButton *closeButton = button(QStringLiteral("&Fermer"), QStringLiteral("close"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : std::as_const(m_outputs))
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    return buttons;
}

QSplitter *CalendarWindow::makeTableAndChart()
{
    m_model = new toolkit::CellTableModel(calendarHeader(), this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("table"));
    m_view->setModel(m_model);
    // Read-only: the table only shows the rows computed from the range.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height, 6 pixels taller than a text line, for every row.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setStretchLastSection(true);

    m_chartView = new QChartView(this);
    m_chartView->setObjectName(QStringLiteral("chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_view);
    splitter->addWidget(m_chartView);
    // Equal stretch factors share the extra height evenly between the table and the chart.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

QAbstractItemModel *CalendarWindow::model() const
{
    return m_model;
}

bool CalendarWindow::setRange(raceday::CivilDate first, raceday::CivilDate last)
{
    {
        // Without blocking, setting the first box would refresh the window with the old last date,
        // then again. Blocking both boxes gives a single refresh.
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        m_from->setDate(toQDate(first));
        m_to->setDate(toQDate(last));
    }
    datesEdited();
    // True exactly when calendarRangeProblem found nothing wrong with the range.
    return m_problem.isEmpty();
}

void CalendarWindow::datesEdited()
{
    // Both dates are read back from the boxes, so the stored range is always the one the boxes
    // show.
    m_first = toCivil(m_from->date());
    m_last = toCivil(m_to->date());
    m_problem = calendarRangeProblem(m_first, m_last);
    refresh();
}

void CalendarWindow::refresh()
{
    // For a refused range the rows are empty. The table then gets the sheet built from no rows,
    // and the chart only its title.
    m_rows = m_problem.isEmpty() ? sheetrows::calendarRows(m_first, m_last, m_loft)
                                 : std::vector<sheetrows::CalendarRow>();
    m_model->setSheet(sheets::calendarSheet(m_rows, m_loft, m_first, m_last));
    m_view->resizeColumnsToContents();
    // setChart does not delete the chart it replaces, so the old one is deleted here after the new
    // one takes its place.
    QChart *old = m_chartView->chart();
    m_chartView->setChart(buildChart(m_rows, m_first, m_last));
    delete old;
    m_message->setText(m_problem);
    m_message->setVisible(!m_problem.isEmpty());
    for (QPushButton *b : std::as_const(m_outputs))
        b->setEnabled(m_problem.isEmpty());
    // With a problem the status line is cleared. Otherwise it gives the day count, e.g. "1 jour"
    // or "183 jours".
    if (!m_problem.isEmpty())
        m_status->clear();
    else if (m_rows.size() == 1)
        m_status->setText(QStringLiteral("1 jour"));
    else
        m_status->setText(QStringLiteral("%1 jours").arg(m_rows.size()));
}

QImage CalendarWindow::chartImage(QSize size, qreal pixelRatio) const
{
    // The physical size is the logical size times the ratio. The default 960 x 600 at 3 gives 2880
    // x 1800 pixels.
    QImage image((QSizeF(size) * pixelRatio).toSize(), QImage::Format_RGB32);
    // With the ratio set, paintChart can work in logical coordinates.
    image.setDevicePixelRatio(pixelRatio);
    // A new RGB32 image's pixels are not set, so it is filled white before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintChart(painter, QRectF(QPointF(0, 0), size), size, m_rows, m_first, m_last);
    // The painter is ended before the image is returned.
    painter.end();
    return image;
}

toolkit::PaintedTable CalendarWindow::paintedTable() const
{
    // With no rows the table gets no chart image under it.
    return toolkit::paintedTable(sheets::calendarSheet(m_rows, m_loft, m_first, m_last),
                                 m_rows.empty() ? QImage() : chartImage());
}

bool CalendarWindow::print()
{
    QString why;
    QString notice;
    // The reasons are checked in order: the refused range, then a missing printer, then the reason
    // printTable returns. An empty `why` means it printed.
    if (!m_problem.isEmpty())
        why = m_problem;
    else if (!m_printer)
        why = QStringLiteral("aucune imprimante n’est installée");
    else
        why = toolkit::printTable(*m_printer, paintedTable(), &notice);
    if (!why.isEmpty()) {
        toolkit::showMessage(this,
                             QStringLiteral("Le calendrier des heures n’a pas pu être imprimé : ") + why,
                             QMessageBox::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Calendrier des heures envoyé à l’imprimante."));
    // A notice from printTable is shown only after a successful print.
    if (!notice.isEmpty())
        toolkit::showMessage(this, notice, QMessageBox::Information);
    return true;
}

bool CalendarWindow::save(const QString &path, const QByteArray &content, const QString &what,
                          const QString &error)
{
    // The range problem outranks the caller's error. A generic reason is used only when the
    // content is empty and no reason was given, e.g. a PNG that failed to encode.
    QString why = error;
    if (!m_problem.isEmpty())
        why = m_problem;
    else if (content.isEmpty() && why.isEmpty())
        why = QStringLiteral("le contenu n’a pas pu être préparé");
    if (!why.isEmpty()) {
        toolkit::showMessage(this, what + QStringLiteral(" n’a pas pu être enregistré : ") + why,
                             QMessageBox::Warning);
        return false;
    }
    const SaveResult result = checkedSave(path, content);
    if (!result.ok) {
        // The reason names the file.
        toolkit::showMessage(this, what + QStringLiteral(" n’a pas pu être enregistré : ") + result.error,
                             QMessageBox::Warning);
        return false;
    }
    m_status->setText(what + QStringLiteral(" a été enregistré dans « ") + path + QStringLiteral(" »."));
    // The notice from checkedSave is shown only after the file was saved.
    if (!result.notice.isEmpty())
        toolkit::showMessage(this, result.notice, QMessageBox::Information);
    return true;
}

bool CalendarWindow::savePdf(const QString &path)
{
    QString error;
    // The PDF is built only for a valid range. Otherwise `save` reports the range problem.
    const QByteArray pdf = m_problem.isEmpty() ? toolkit::tablePdf(paintedTable(), &error) : QByteArray();
    return save(path, pdf, QStringLiteral("Le calendrier des heures"), error);
}

bool CalendarWindow::saveCsv(const QString &path)
{
    // For a refused range m_rows is empty, and `save` then reports m_problem instead of writing.
    return save(path, sheets::csvDocument(sheets::calendarSheet(m_rows, m_loft, m_first, m_last), true),
                QStringLiteral("Le calendrier des heures"), QString());
}

bool CalendarWindow::saveChartPng(const QString &path)
{
    QByteArray png;
    if (m_problem.isEmpty()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // At 1200 x 750 and a ratio of 2 the PNG is 2400 x 1500 pixels. An encoding failure
        // empties the bytes, so `save` gives its generic reason.
        if (!chartImage(QSize(1200, 750), 2).save(&buffer, "PNG"))
            png.clear();
    }
    return save(path, png, QStringLiteral("Le graphique"), QString());
}

bool CalendarWindow::saveChartPdf(const QString &path)
{
    QByteArray pdf;
    QString error;
    if (m_problem.isEmpty()) {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 300 dpi, A4 landscape less 15 mm margins leaves about 3154 x 2126 device pixels.
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(rangeTitle(m_first, m_last));
        writer.setCreator(QStringLiteral("Pelvaro"));
        QPainter painter;
        // If `begin` fails, nothing is drawn and the error is passed on to `save`.
        if (!painter.begin(&writer)) {
            error = QStringLiteral("le document PDF n’a pas pu commencer");
        } else {
            // Drawn as lines and text, not as pixels: sharp at any zoom.
            const QSize logical(1000, 640);
            // The 1000 x 640 logical chart is scaled to the page's width, about 3154 pixels, and
            // so about 2018 pixels high. That leaves a strip blank at the bottom.
            paintChart(painter, QRectF(0, 0, writer.width(), writer.height()), logical, m_rows, m_first,
                       m_last);
            if (!painter.end())
                error = QStringLiteral("le document PDF n’a pas pu se terminer");
        }
    }
    // Any error discards what was written, so `save` reports the error instead of writing a broken
    // file.
    if (!error.isEmpty())
        pdf.clear();
    return save(path, pdf, QStringLiteral("Le graphique"), error);
}

QString CalendarWindow::ask(const QString &caption, const QString &name, const QString &filter)
{
    // Returns an empty string when the user cancels the dialog.
    return QFileDialog::getSaveFileName(this, caption, name, filter);
}
