/*
 * Tests for CGridWidget, a grid whose fixed rows are kept out of the view's item model. TextMatrix
 * and the cell setters count every row, header included, while the model holds only the data rows,
 * so model row = grid row minus FixedRows. Each test builds a fresh grid with SetFormatString,
 * fills it with AddItem, then checks both the grid's own getters and what the model shows. The
 * tests cover format strings, twip widths, row insertion and truncation, range selection, cell
 * styles and merged rows.
 */
#include "common/ui/GridWidget.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Reads every column of one grid row through TextMatrix, so row 0 gives the header captions.
QStringList RowTexts(const CGridWidget& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells;
}

// Reads what the view's model shows for a grid row. The model starts at the first data row, so
// with one fixed row grid row 1 is model row 0.
QVariant Shown(const CGridWidget& grid, int row, int col, int role)
{
    return grid.model()->index(row - grid.FixedRows(), col).data(role);
}

} // namespace

class GridWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void colourHelpersReadBothNotations()
    {
        // BGR notation keeps red in the low byte: 0xFFF0F0 gives red 0xF0, green 0xF0, blue 0xFF,
        // and 0x0000FF is pure red. RGB notation keeps red in the high byte.
        QCOMPARE(ColorFromBgr(0xFFF0F0), QColor(0xF0, 0xF0, 0xFF));
        QCOMPARE(ColorFromBgr(0x0000FF), QColor(0xFF, 0, 0));
        QCOMPARE(ColorFromRgb(0xE0E0F0), QColor(0xE0, 0xE0, 0xF0));
        QCOMPARE(ColorFromRgb(0x404040), QColor(0x40, 0x40, 0x40));
    }

    void formatStringDeclaresHeadersAndAlignments()
    {
        CGridWidget grid;
        // '|' separates columns, and a leading '<', '^' or '>' sets left, centre or right
        // alignment. A caption with no sign is left-aligned, and "||" yields a column with an
        // empty caption, so this gives five columns and one header row.
        grid.SetFormatString(QStringLiteral("<Products Requested|^Qty||>Cost|Plain"));
        QCOMPARE(grid.Cols(), 5);
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(RowTexts(grid, 0), (QStringList{"Products Requested", "Qty", "", "Cost", "Plain"}));
        const Qt::Alignment expected[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight,
                                          Qt::AlignLeft};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid.ColAlignment(c), expected[c]);
            // The model's horizontal header repeats the texts of grid row 0.
            QCOMPARE(grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), grid.TextMatrix(0, c));
        }

        // Only columns 0 and 1 get text, yet empty column 3 still reports its column alignment
        // plus vertical centring.
        grid.AddItem(QStringLiteral("a\tb"));
        QCOMPARE(Shown(grid, 1, 3, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // A cell alignment replaces the column's alignment for that cell only.
        grid.SetCellAlignment(1, 3, Qt::AlignCenter);
        QCOMPARE(Shown(grid, 1, 3, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    void columnWidthsAreTwipsAtTheScreensResolution()
    {
        CGridWidget grid;
        grid.SetFormatString(QStringLiteral("<A|^B|^C"));
        // A twip is 1/1440 inch, so 2500 twips at 96 dpi is 2500*96/1440 = 166 pixels after
        // truncation.
        grid.SetColWidthTwips(0, 2500);
        grid.SetColWidthTwips(1, 0);
        grid.SetColWidthTwips(2, 1440);
        const int dpi = grid.logicalDpiX();
        QCOMPARE(grid.columnWidth(0), 2500 * dpi / 1440);
        QVERIFY(grid.isColumnHidden(1)); // a width of 0 hides the column
        QCOMPARE(grid.columnWidth(2), dpi);
        // The stored twips are returned as set, not recomputed from the rounded pixel width.
        QCOMPARE(grid.ColWidthTwips(0), 2500);
        // 1000*96/1440 is 66.67, which the conversion truncates to 66.
        QCOMPARE(TwipsToPixels(1000, 96), 66);
    }

    void rowsAreAddedAtAnIndexAndCounted()
    {
        CGridWidget grid;
        grid.SetFormatString(QStringLiteral("<A|<B|<C"));
        grid.AddItem(QStringLiteral("1\tx\ty"));
        // The empty field between tabs leaves column 1 empty, and a fourth cell past the three
        // columns is dropped.
        grid.AddItem(QStringLiteral("3\t\tz\textra cell"));
        // The index counts grid rows, header included. Rows go "1","3", then "1","2","3" here,
        // then "0","1","2","3" on the next line; index 99 appends "4", giving six rows.
        grid.AddItem(QStringLiteral("2"), 2);  // inserted before the second data row
        grid.AddItem(QStringLiteral("0"), 1);  // before the first
        grid.AddItem(QStringLiteral("4"), 99); // past the end: appended
        QCOMPARE(grid.Rows(), 6);
        QCOMPARE(RowTexts(grid, 1), (QStringList{"0", "", ""}));
        QCOMPARE(RowTexts(grid, 2), (QStringList{"1", "x", "y"}));
        QCOMPARE(RowTexts(grid, 3), (QStringList{"2", "", ""}));
        QCOMPARE(RowTexts(grid, 4), (QStringList{"3", "", "z"}));
        QCOMPARE(RowTexts(grid, 5), (QStringList{"4", "", ""}));

        grid.SetTextMatrix(3, 1, QStringLiteral("written"));
        QCOMPARE(grid.TextMatrix(3, 1), QStringLiteral("written"));
        QCOMPARE(Shown(grid, 3, 1, Qt::DisplayRole).toString(), QStringLiteral("written"));
        // A write outside the grid is ignored, and a read outside it returns an empty string.
        grid.SetTextMatrix(9, 9, QStringLiteral("nowhere")); // outside: ignored
        QCOMPARE(grid.TextMatrix(9, 9), QString());

        // SetRows truncates from the end and keeps the earliest rows. SetRows(1) leaves only the
        // header, so the model is empty.
        grid.SetRows(3);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(RowTexts(grid, 2), (QStringList{"1", "x", "y"}));
        grid.SetRows(1);
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void withoutAFixedRowDataStartsAtRowZero()
    {
        CGridWidget grid;
        // Fixed rows are set to zero before the format string, so the row it creates is plain
        // data. SetRows(0) then removes it, and the data rows start at index 0.
        grid.SetFixedRows(0);
        grid.SetFormatString(QStringLiteral(">Col1|<Col2"));
        grid.SetRows(0);
        grid.AddItem(QStringLiteral("Name\tIron Sword"), 0);
        grid.AddItem(QStringLiteral("Tier\t1"), 1);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(RowTexts(grid, 0), (QStringList{"Name", "Iron Sword"}));
        QVERIFY(grid.horizontalHeader()->isHidden());
    }

    void selectionIsARangeWithACurrentCellAndASignal()
    {
        CGridWidget grid;
        grid.SetFormatString(QStringLiteral("<A|<B|<C"));
        for (int i = 0; i < 4; ++i)
            grid.AddItem(QStringLiteral("a\tb\tc"));
        // Before anything is selected, the current row is -1.
        QCOMPARE(grid.Row(), -1);
        QSignalSpy changed(&grid, &CGridWidget::SelectionChanged);

        // The first pair is the current cell (Row, Col) and the second is the other corner
        // (RowSel, ColSel); the range may run backwards. Rows 2..3 by columns 0..2 give six
        // selected indexes.
        grid.SelectRange(3, 2, 2, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(grid.Col(), 2);
        QCOMPARE(grid.RowSel(), 2);
        QCOMPARE(grid.ColSel(), 0);
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 6);

        // Moving the current row collapses the selection to that single cell, and RowSel follows
        // it.
        grid.SetRow(1);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.RowSel(), 1);
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 1);

        // A range touching fixed row 0 leaves nothing selected, yet SelectionChanged still fires:
        // one signal each from SelectRange, SetRow and this call makes three.
        grid.SelectRange(0, 0, 1, 2); // the header row cannot be selected
        QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(changed.count(), 3);
    }

    void cellStylesShowInTheView()
    {
        CGridWidget grid;
        grid.SetFormatString(QStringLiteral("<A|<B"));
        grid.AddItem(QStringLiteral("plain\tstyled"));
        // Styles are stored per grid cell and surface through the model's background, foreground
        // and font roles.
        grid.SetCellBackColor(1, 1, ColorFromRgb(0xF0F0FF));
        grid.SetCellForeColor(1, 1, ColorFromRgb(0x404080));
        grid.SetCellBold(1, 1, true);

        QCOMPARE(Shown(grid, 1, 1, Qt::BackgroundRole).value<QColor>(), QColor(0xF0, 0xF0, 0xFF));
        QCOMPARE(Shown(grid, 1, 1, Qt::ForegroundRole).value<QColor>(), QColor(0x40, 0x40, 0x80));
        QVERIFY(Shown(grid, 1, 1, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(grid.CellBackColor(1, 1), QColor(0xF0, 0xF0, 0xFF));
        QVERIFY(grid.CellBold(1, 1));

        // An unstyled cell leaves the view its defaults.
        QVERIFY(!Shown(grid, 1, 0, Qt::BackgroundRole).isValid());
        // Unstyled cells return invalid variants, so the view falls back to its palette and font.
        QVERIFY(!Shown(grid, 1, 0, Qt::ForegroundRole).isValid());
        QVERIFY(!Shown(grid, 1, 0, Qt::FontRole).isValid());
        QVERIFY(!grid.CellBackColor(1, 0).isValid());
    }

    void mergedRowsSpanEveryColumnAndMoveWithInserts()
    {
        CGridWidget grid;
        grid.SetFormatString(QStringLiteral(">Col1|<Col2"));
        grid.AddItem(QStringLiteral("Title\tTitle"));
        // Merging spans column 0 across every column. columnSpan takes model rows, so grid row 1
        // is model row 0.
        grid.SetRowMerged(1, true);
        QCOMPARE(grid.columnSpan(0, 0), 2);

        // Inserting above the merged row moves its span with it to model row 1, and model row 0
        // goes back to a span of 1.
        grid.AddItem(QStringLiteral("first\tline"), 1); // the merged row moves down
        QVERIFY(grid.RowMerged(2));
        QCOMPARE(grid.columnSpan(1, 0), 2);
        QCOMPARE(grid.columnSpan(0, 0), 1);

        // Reformatting keeps the data rows and their merge flags, and widens the span to the new
        // column count of 3.
        grid.SetFormatString(QStringLiteral("<A|<B|<C")); // still across all columns
        QCOMPARE(grid.columnSpan(1, 0), 3);

        grid.SetRowMerged(2, false);
        QCOMPARE(grid.columnSpan(1, 0), 1);
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(GridWidgetTest)
#include "GridWidgetTest.moc"
