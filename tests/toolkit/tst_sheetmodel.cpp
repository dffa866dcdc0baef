// A sheet shown in a table view and laid out for printing: its headings,
// texts and alignments reach the view and the printout as the sheet says.
#include "celltablemodel.h"
#include "tablepaint.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a sheet with three columns, one for each alignment, and two rows, so each data row below
// can pick a column and check its heading, its second-row text and its alignment together.
sheets::Sheet sample()
{
    sheets::Sheet s;
    s.title = u"Carnet"_s;
    s.notes = {u"Colombier : ici"_s};
    s.columns = {{u"Lieu"_s, sheets::Align::Left},
                 {u"Distance (m)"_s, sheets::Align::Right},
                 {u"Cap (°)"_s, sheets::Align::Center}};
    s.rows = {{u"ORLEANS"_s, u"341029"_s, u"56,8"_s}, {u"ARRAS"_s, u"180000"_s, u"2,0"_s}};
    return s;
}

} // namespace

class TestSheetModel : public QObject {
    Q_OBJECT
private slots:
    void modelShowsTheSheet_data();
    void modelShowsTheSheet();
    void printedAsTheSheetSays();
    void cellsAfterASheetForgetIt();
};

// Each row expects Qt::AlignVCenter added to the column's horizontal alignment, so the model must
// centre its cells vertically while keeping the sheet's left, right or centre.
void TestSheetModel::modelShowsTheSheet_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("secondRow");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 0 << u"Lieu"_s << u"ARRAS"_s << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("right") << 1 << u"Distance (m)"_s << u"180000"_s << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("centre") << 2 << u"Cap (°)"_s << u"2,0"_s << int(Qt::AlignHCenter | Qt::AlignVCenter);
}

void TestSheetModel::modelShowsTheSheet()
{
    QFETCH(int, column);
    QFETCH(QString, heading);
    QFETCH(QString, secondRow);
    QFETCH(int, alignment);
    // The model starts with a one-column header; setSheet must replace it completely, so the
    // counts below come from the sheet (2 rows, 3 columns) and not from this header.
    toolkit::CellTableModel model({u"avant"_s});
    model.setSheet(sample());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), heading);
    const QModelIndex cell = model.index(1, column);
    QCOMPARE(model.data(cell).toString(), secondRow);
    QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), alignment);
}

void TestSheetModel::printedAsTheSheetSays()
{
    // Only the picture's 4 x 3 size is checked, so its pixels are never filled.
    const QImage picture(4, 3, QImage::Format_RGB32);
    const toolkit::PaintedTable t = toolkit::paintedTable(sample(), picture);
    QCOMPARE(t.title, u"Carnet"_s);
    QCOMPARE(t.notes, QStringList{u"Colombier : ici"_s});
    QCOMPARE(t.header, (QStringList{u"Lieu"_s, u"Distance (m)"_s, u"Cap (°)"_s}));
    QCOMPARE(t.rows, sample().rows);
    // Unlike the model's alignment role, the printout's alignments carry only the horizontal flag.
    QCOMPARE(t.alignments, (QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}));
    QCOMPARE(t.picture.size(), QSize(4, 3));
}

// Cells made on demand after a sheet show those cells, not the sheet's rows.
void TestSheetModel::cellsAfterASheetForgetIt()
{
    // Setting a header and rows after a sheet must drop the sheet's columns, rows and alignments;
    // the last check expects no alignment role once the cells come from the callback.
    toolkit::CellTableModel model({});
    model.setSheet(sample());
    model.setHeader({u"Bague"_s});
    // One row whose callback gets a row and a column and returns the same text for every cell.
    model.setRows(1, [](int, int) { return u"FR-1"_s; });
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 0)).toString(), u"FR-1"_s);
    QVERIFY(!model.data(model.index(0, 0), Qt::TextAlignmentRole).isValid());
}

QTEST_GUILESS_MAIN(TestSheetModel)
#include "tst_sheetmodel.moc"
