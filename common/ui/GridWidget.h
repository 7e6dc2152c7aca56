#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTableView>

class QStyledItemDelegate;

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// A colour given as 0x00BBGGRR (blue in the high byte, red in the low byte).
QColor ColorFromBgr(uint32_t bgr);
// A colour given as 0xRRGGBB, the way "#RRGGBB" reads.
QColor ColorFromRgb(uint32_t rgb);

// The shade of a banded grid row: odd grid rows (counting from 1 under the header) light
// blue-grey, even rows grey; a darker column a shade darker. Every banded grid takes these.
QColor RowBandColour(int gridRow, bool darkColumn);

// Column widths of grids are given in twips (1/1440 inch); pixels follow from the screen's
// logical resolution.
int TwipsToPixels(int twips, int logicalDpi);

// The table behind a CGridWidget: texts and per-cell styles of the data rows, column headers
// and alignments. Rows here are data rows only; the grid maps its own row numbers onto them.
class CGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Cell
    {
        QString m_text;
        QRgb m_back = 0;
        QRgb m_fore = 0;
        bool m_hasBack = false;
        bool m_hasFore = false;
        bool m_bold = false;
        int m_alignment = 0; // 0: the column's alignment
        // Shown as the cell's tooltip and read out as its accessible description.
        QString m_toolTip;
    };

    explicit CGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void SetColumns(const QStringList& headers, const std::vector<Qt::Alignment>& alignments);
    void SetHeader(int col, const QString& text);
    // What the column's header says when the pointer rests on it; empty for nothing.
    void SetHeaderToolTip(int col, const QString& text);
    const QString& Header(int col) const { return m_headers[col]; }
    void SetAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment Alignment(int col) const { return m_alignments[col]; }
    void SetRowCount(int rows);
    void InsertRow(int row, const QStringList& cells);
    Cell& CellAt(int row, int col) { return m_rows[row].m_cells[col]; }
    const Cell& CellAt(int row, int col) const { return m_rows[row].m_cells[col]; }
    bool Merged(int row) const { return m_rows[row].m_merged; }
    void SetMerged(int row, bool merged) { m_rows[row].m_merged = merged; }
    void CellChanged(int row, int col);
    void SetBoldFont(const QFont& font) { m_boldFont = font; }

    // Makes the cells of column `col` whose data row `canEdit` allows editable; a text the
    // editor commits goes to `commit` with the data row. A column of -1 makes nothing editable.
    using CanEdit = std::function<bool(int row)>;
    using Commit = std::function<void(int row, const QString& text)>;
    void SetEditableColumn(int col, CanEdit canEdit, Commit commit);
    int EditableColumn() const { return m_editableColumn; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Row
    {
        std::vector<Cell> m_cells;
        bool m_merged = false;
    };
    std::vector<Row> m_rows;
    QStringList m_headers;
    QStringList m_headerTips;
    std::vector<Qt::Alignment> m_alignments;
    QFont m_boldFont;
    int m_editableColumn = -1;
    CanEdit m_canEdit;
    Commit m_commit;
};

// The grid every page uses: a table of texts on Qt's model/view classes, addressed the way
// the pages count rows. With one fixed row (the default), row 0 is the header row, shown as
// the column headers, and data rows start at 1; with none, data rows start at 0 and no header
// shows.
//
// Columns are declared by a format string: headers separated by "|", each prefixed by "<"
// (left), "^" (centre) or ">" (right). Rows are added as one text with the cells separated
// by tabs. No widget exists per cell, so a grid of many thousands of rows stays quick.
class CGridWidget : public QTableView
{
    Q_OBJECT
public:
    explicit CGridWidget(QWidget* parent = nullptr);

    void SetFormatString(const QString& format);
    void SetFixedRows(int fixedRows); // 0 or 1
    int FixedRows() const { return m_fixedRows; }

    // Row count including the fixed row; setting it drops rows at the end or appends empty ones.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;

    // A column's default width. The width is applied when the default changes or the columns
    // are declared anew, so a width the user chose by dragging stays through refills.
    void SetColWidthTwips(int col, int twips);
    int ColWidthTwips(int col) const;
    // The column that takes the room the grid has beyond its other columns (its widest text
    // column), or -1 for none. The other columns keep their widths and can be resized by the user.
    void SetStretchColumn(int col);
    int StretchColumn() const { return m_stretchColumn; }
    // Bands the data rows, column `c` in the darker shade where darkColumns[c] is true; columns
    // past the list keep the grid's own background.
    void BandRows(std::initializer_list<bool> darkColumns);
    void SetColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment ColAlignment(int col) const;

    // Inserts a row from tab-separated cells at `row` (a data row number); -1 or a number past
    // the end appends.
    void AddItem(const QString& tabSeparated, int row = -1);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // The current cell; -1 when there is none.
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);
    // The corner of the selection opposite the current cell.
    int RowSel() const;
    int ColSel() const;
    // Makes (row1, col1) current and selects the rectangle up to (row2, col2).
    void SelectRange(int row1, int col1, int row2, int col2);
    void ClearSelection();

    void SetCellBackColor(int row, int col, const QColor& color);
    void SetCellForeColor(int row, int col, const QColor& color);
    void SetCellBold(int row, int col, bool bold);
    void SetCellAlignment(int row, int col, Qt::Alignment alignment);
    QColor CellBackColor(int row, int col) const; // invalid when the grid's default shows
    QColor CellForeColor(int row, int col) const;
    bool CellBold(int row, int col) const;

    // A merged row shows its first cell across every column.
    void SetRowMerged(int row, bool merged);
    bool RowMerged(int row) const;

    // Suspends (false) and resumes (true) repainting while a page rebuilds the grid.
    void SetRedraw(bool redraw);

    // Width of all columns at their default widths with the frame and a vertical scroll bar:
    // what the grid needs to show its columns without a horizontal scroll bar.
    int PreferredWidth() const;
    // The least width keeps every column at its default; the grid grows beyond it.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    CGridModel* GridModel() const { return m_model; }

    // Cells of column `col` (where `canEdit` allows, by data row) are edited in place as whole
    // numbers from 0 to `maxValue`: double-click, F2 or typing a digit opens the editor, Enter
    // keeps the number (handed to `commit`), Escape cancels. -1 ends editing in the grid.
    void SetNumberColumnEditable(int col, int maxValue, CGridModel::CanEdit canEdit, CGridModel::Commit commit);

signals:
    void SelectionChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool IsDataCell(int row, int col) const;
    int DataRow(int row) const { return row - m_fixedRows; }
    void ApplyColumnWidths();
    void ApplySpans();
    void UpdateFonts();

    CGridModel* m_model;
    int m_fixedRows = 1;
    int m_numberColumn = -1;
    QStyledItemDelegate* m_numberDelegate = nullptr;
    std::vector<int> m_widthsTwips;
    int m_stretchColumn = -1;
};
