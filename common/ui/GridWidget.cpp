/*
 * Implements the grid: colour and twip helpers, CGridModel, which holds the rows of Cells with the
 * column headers, header tips and alignments, and CGridWidget, a QTableView that owns one
 * CGridModel and maps its own row numbers (with 0 or 1 fixed header row) onto model data rows
 * through DataRow. Widget setters change a cell in place through CellAt and then call CellChanged
 * so the view repaints. Every row's cell vector is kept at the column count: SetColumns resizes
 * existing rows, and InsertRow and SetRowCount size new ones. Column widths live in twips in
 * m_widthsTwips and become pixels only in ApplyColumnWidths and PreferredWidth. Edited numbers are
 * not stored in cells but handed to the owner's commit callback.
 */
#include "GridWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelection>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

// Example: 0x0000FF has red in its low byte, so it gives pure red (255, 0, 0).
QColor ColorFromBgr(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Example: 0xFF8000 gives red 255, green 128, blue 0.
QColor ColorFromRgb(uint32_t rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QColor RowBandColour(int gridRow, bool darkColumn)
{
    // gridRow is in the grid's numbering, so with one fixed row the first data row (1) is odd and
    // gets the bluish shade, e.g. 0xE8E8F8 in a dark column.
    const bool odd = gridRow % 2 == 1;
    if (darkColumn)
        return ColorFromRgb(odd ? 0xE8E8F8 : 0xE8E8E8);
    return ColorFromRgb(odd ? 0xF0F0FF : 0xF0F0F0);
}

int TwipsToPixels(int twips, int logicalDpi)
{
    // The product is taken in 64 bits so large widths cannot overflow int; the division truncates,
    // e.g. 1000 twips at 96 dpi is 96000 / 1440 = 66 pixels.
    return static_cast<int>(static_cast<long long>(twips) * logicalDpi / 1440);
}

// ---------------------------------------------------------------------------------------------

CGridModel::CGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

int CGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant CGridModel::data(const QModelIndex& index, int role) const
{
    // An index outside the current rows or columns yields an empty variant instead of reading past
    // the vectors.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Cell& cell = CellAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.m_text;
    case Qt::BackgroundRole:
        // m_back comes from QColor::rgb(), so it carries full alpha and turns back into the same
        // colour.
        return cell.m_hasBack ? QVariant(QColor::fromRgb(cell.m_back)) : QVariant();
    case Qt::ForegroundRole:
        return cell.m_hasFore ? QVariant(QColor::fromRgb(cell.m_fore)) : QVariant();
    case Qt::FontRole:
        return cell.m_bold ? QVariant(m_boldFont) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return cell.m_toolTip.isEmpty() ? QVariant() : QVariant(cell.m_toolTip);
    case Qt::TextAlignmentRole: {
        // A nonzero cell alignment overrides the column's; with no vertical flag, vertical
        // centring is added, e.g. AlignRight becomes AlignRight | AlignVCenter.
        const Qt::Alignment a = cell.m_alignment ? Qt::Alignment(cell.m_alignment) : m_alignments[index.column()];
        return QVariant::fromValue(int(a & Qt::AlignVertical_Mask ? a : (a | Qt::AlignVCenter)));
    }
    default:
        return {};
    }
}

void CGridModel::SetEditableColumn(int col, CanEdit canEdit, Commit commit)
{
    m_editableColumn = col;
    m_canEdit = std::move(canEdit);
    m_commit = std::move(commit);
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Editable only in the one editable column, and only when a canEdit callback exists and
    // accepts that data row.
    if (index.isValid() && index.column() == m_editableColumn && m_canEdit && m_canEdit(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() is checked again here, so canEdit is asked once more at commit time; the text is not
    // written into the cell.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_commit)
        return false;
    // The owner rebuilds what the grid shows from its own model.
    m_commit(index.row(), value.toString());
    return true;
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers answer; the vertical header is hidden.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    // m_headerTips may be shorter than the column count, so a missing entry counts as no tip.
    if (role == Qt::ToolTipRole && section < m_headerTips.size() && !m_headerTips[section].isEmpty())
        return m_headerTips[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(int(m_alignments[section] | Qt::AlignVCenter));
    return {};
}

void CGridModel::SetColumns(const QStringList& headers, const std::vector<Qt::Alignment>& alignments)
{
    // A different column count needs a full reset because views cache the column count; the same
    // count only changes texts and alignments.
    const bool sameCount = headers.size() == m_headers.size();
    if (!sameCount)
        beginResetModel();
    // Tips belonged to the old header texts, so changed headers drop them all.
    if (headers != m_headers)
        m_headerTips.clear();
    m_headers = headers;
    m_alignments = alignments;
    // Extra cells are dropped and new ones start as default Cells, keeping every row as wide as
    // the header list.
    for (Row& row : m_rows)
        row.m_cells.resize(static_cast<size_t>(headers.size()));
    if (!sameCount) {
        endResetModel();
        return;
    }
    // The guard keeps columnCount() - 1 from being -1; only the alignment role of the cells is
    // announced, since their texts are unchanged.
    if (!m_headers.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
    }
}

void CGridModel::SetHeader(int col, const QString& text)
{
    // No range check here; SetTextMatrix checks the column before calling.
    m_headers[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void CGridModel::SetHeaderToolTip(int col, const QString& text)
{
    if (col < 0 || col >= columnCount())
        return;
    // Pads with empty tips up to `col`; no signal is emitted, the header reads the tip when it
    // needs it.
    while (m_headerTips.size() <= col)
        m_headerTips << QString();
    m_headerTips[col] = text;
}

void CGridModel::SetAlignment(int col, Qt::Alignment alignment)
{
    // No range check here; CGridWidget::SetColAlignment checks before calling.
    m_alignments[static_cast<size_t>(col)] = alignment;
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (!m_rows.empty())
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

void CGridModel::SetRowCount(int rows)
{
    // Example: SetRows(0) with one fixed row asks for -1 rows, which becomes 0.
    rows = std::max(rows, 0);
    const int current = rowCount();
    // Shrinking removes the tail rows from `rows` to current - 1; growing appends empty rows sized
    // to the current column count.
    if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rows.resize(static_cast<size_t>(rows));
        endRemoveRows();
    } else if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        m_rows.resize(static_cast<size_t>(rows));
        for (size_t r = static_cast<size_t>(current); r < m_rows.size(); ++r)
            m_rows[r].m_cells.resize(static_cast<size_t>(columnCount()));
        endInsertRows();
    }
}

void CGridModel::InsertRow(int row, const QStringList& cells)
{
    Row newRow;
    // Cells past the column count are ignored and missing ones stay empty, e.g. "a\tb\tc" in two
    // columns drops "c".
    newRow.m_cells.resize(static_cast<size_t>(columnCount()));
    for (qsizetype c = 0; c < cells.size() && c < columnCount(); ++c)
        newRow.m_cells[static_cast<size_t>(c)].m_text = cells[c];
    // `row` must lie from 0 to rowCount(); AddItem clamps it into that range.
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(newRow));
    endInsertRows();
}

void CGridModel::CellChanged(int row, int col)
{
    // No roles are given, so views refresh every role of the cell.
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

// ---------------------------------------------------------------------------------------------

CGridWidget::CGridWidget(QWidget* parent)
    : QTableView(parent)
    , m_model(new CGridModel(this))
{
    // setModel must come first: selectionModel(), used below, is created by it.
    setModel(m_model);
    verticalHeader()->hide();
    // Row heights are fixed and set from the font by UpdateFonts.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Nothing is editable until SetNumberColumnEditable turns editing on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One contiguous rectangle at most: RowSel and ColSel read only the first selection range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves focus to the next widget instead of to the next cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    UpdateFonts();
    // Re-emits every selection change as the grid's own parameterless signal.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
}

namespace {

// The editor of a number cell: digits only, at most those of the largest value.
class CNumberDelegate : public QStyledItemDelegate
{
public:
    CNumberDelegate(int maxValue, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_maxValue(maxValue)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        // The validator accepts only whole numbers from 0 to m_maxValue.
        editor->setValidator(new QIntValidator(0, m_maxValue, editor));
        // Example: a maximum of 999 allows at most 3 characters.
        editor->setMaxLength(static_cast<int>(QString::number(m_maxValue).size()));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The column header names the editor for screen readers.
        const QString header = index.model()->headerData(index.column(), Qt::Horizontal).toString();
        editor->setAccessibleName(header);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        // An empty box means none; anything else the validator let through is a whole number.
        model->setData(index, line->text().isEmpty() ? QStringLiteral("0") : line->text(), Qt::EditRole);
    }

private:
    int m_maxValue;
};

} // namespace

void CGridWidget::SetNumberColumnEditable(int col, int maxValue, CGridModel::CanEdit canEdit, CGridModel::Commit commit)
{
    // The previous number column goes back to the view's default delegate.
    if (m_numberColumn >= 0)
        setItemDelegateForColumn(m_numberColumn, nullptr);
    m_numberColumn = col;
    m_model->SetEditableColumn(col, std::move(canEdit), std::move(commit));
    // -1 also clears the model's editable column, so flags() never marks a cell editable.
    if (col < 0) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    if (!m_numberDelegate)
        m_numberDelegate = new CNumberDelegate(maxValue, this);
    setItemDelegateForColumn(col, m_numberDelegate);
    // AnyKeyPressed lets typing a digit start the editor directly.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

void CGridWidget::SetFormatString(const QString& format)
{
    QStringList headers;
    std::vector<Qt::Alignment> alignments;
    // Example: "<Name|>Qty|^" gives headers "Name", "Qty" and "" aligned left, right and centre; a
    // header without a prefix is left-aligned and keeps its first character.
    for (QString header : format.split(QLatin1Char('|'))) {
        Qt::Alignment alignment = Qt::AlignLeft;
        if (!header.isEmpty()) {
            const QChar prefix = header.front();
            if (prefix == QLatin1Char('<') || prefix == QLatin1Char('^') || prefix == QLatin1Char('>')) {
                alignment = prefix == QLatin1Char('<') ? Qt::AlignLeft
                    : prefix == QLatin1Char('^')       ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
                header.remove(0, 1);
            }
        }
        headers << header;
        alignments.push_back(alignment);
    }
    // Compared before SetColumns changes the count.
    const bool newColumns = headers.size() != Cols();
    // New columns start at -1 (the default section size); existing widths stay, and surplus ones
    // are dropped.
    m_widthsTwips.resize(static_cast<size_t>(headers.size()), -1);
    m_model->SetColumns(headers, alignments);
    // The same columns again keep the widths the user gave them.
    if (newColumns)
        ApplyColumnWidths();
    // Spans are rebuilt from each row's merged flag so merged rows cover the new column count.
    ApplySpans();
}

void CGridWidget::SetFixedRows(int fixedRows)
{
    // Anything above 1 becomes 1, below 0 becomes 0; the header shows only with a fixed row.
    m_fixedRows = std::clamp(fixedRows, 0, 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
}

int CGridWidget::Rows() const
{
    return m_model->rowCount() + m_fixedRows;
}

void CGridWidget::SetRows(int rows)
{
    // Example: SetRows(5) with one fixed row leaves 4 data rows.
    m_model->SetRowCount(rows - m_fixedRows);
}

int CGridWidget::Cols() const
{
    return m_model->columnCount();
}

void CGridWidget::SetColWidthTwips(int col, int twips)
{
    // A negative width becomes 0, which hides the column; an unchanged width returns early and
    // does not reapply widths.
    if (col < 0 || col >= Cols() || m_widthsTwips[static_cast<size_t>(col)] == std::max(twips, 0))
        return;
    m_widthsTwips[static_cast<size_t>(col)] = std::max(twips, 0);
    ApplyColumnWidths();
}

void CGridWidget::SetStretchColumn(int col)
{
    // Size hints depend on the stretch column, so layouts are told to ask again.
    m_stretchColumn = col;
    ApplyColumnWidths();
    updateGeometry();
}

void CGridWidget::BandRows(std::initializer_list<bool> darkColumns)
{
    // Rows are counted in grid numbering for the shade's parity; entries beyond Cols() are skipped
    // by SetCellBackColor's range check.
    for (int row = m_fixedRows; row < Rows(); ++row) {
        int col = 0;
        for (bool dark : darkColumns)
            SetCellBackColor(row, col++, RowBandColour(row, dark));
    }
}

int CGridWidget::ColWidthTwips(int col) const
{
    // -1 both for a column out of range and for one left at the default width.
    return col >= 0 && col < Cols() ? m_widthsTwips[static_cast<size_t>(col)] : -1;
}

void CGridWidget::SetColAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 0 && col < Cols())
        m_model->SetAlignment(col, alignment);
}

Qt::Alignment CGridWidget::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_model->Alignment(col) : Qt::Alignment();
}

void CGridWidget::AddItem(const QString& tabSeparated, int row)
{
    const int dataRows = m_model->rowCount();
    // A grid row becomes a data row and is clamped, so a number past the end appends and row 0
    // over a fixed row inserts at the first data row.
    int at = row < 0 ? dataRows : DataRow(row);
    at = std::clamp(at, 0, dataRows);
    m_model->InsertRow(at, tabSeparated.split(QLatin1Char('\t')));
}

bool CGridWidget::IsDataCell(int row, int col) const
{
    // `row` is in grid numbering; the fixed header row is not a data cell.
    const int r = DataRow(row);
    return r >= 0 && r < m_model->rowCount() && col >= 0 && col < Cols();
}

QString CGridWidget::TextMatrix(int row, int col) const
{
    // With a fixed row, row 0 reads the header text.
    if (m_fixedRows == 1 && row == 0)
        return col >= 0 && col < Cols() ? m_model->Header(col) : QString();
    return IsDataCell(row, col) ? m_model->CellAt(DataRow(row), col).m_text : QString();
}

void CGridWidget::SetTextMatrix(int row, int col, const QString& text)
{
    if (m_fixedRows == 1 && row == 0) {
        if (col >= 0 && col < Cols())
            m_model->SetHeader(col, text);
        return;
    }
    if (!IsDataCell(row, col))
        return;
    m_model->CellAt(DataRow(row), col).m_text = text;
    // The cell was changed in place, so the view must be told or it keeps showing the old text.
    m_model->CellChanged(DataRow(row), col);
}

int CGridWidget::Row() const
{
    const QModelIndex current = currentIndex();
    // Converts the model row back to grid numbering.
    return current.isValid() ? current.row() + m_fixedRows : -1;
}

int CGridWidget::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void CGridWidget::SetRow(int row)
{
    // Keeps the current column, or column 0 when there is none.
    const int col = std::max(Col(), 0);
    SelectRange(row, col, row, col);
}

void CGridWidget::SetCol(int col)
{
    // Keeps the current row, or the first data row when there is none.
    const int row = Row() >= 0 ? Row() : m_fixedRows;
    SelectRange(row, col, row, col);
}

int CGridWidget::RowSel() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return Row();
    const QItemSelectionRange& range = selection.first();
    const int row = currentIndex().row();
    // Example: current data row 2 in a range from 2 to 5 with one fixed row gives 5 + 1 = 6.
    return (row == range.top() ? range.bottom() : range.top()) + m_fixedRows;
}

int CGridWidget::ColSel() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return Col();
    const QItemSelectionRange& range = selection.first();
    const int col = currentIndex().column();
    return col == range.left() ? range.right() : range.left();
}

void CGridWidget::SelectRange(int row1, int col1, int row2, int col2)
{
    // Either corner outside the data clears the selection instead of selecting a partial range.
    if (!IsDataCell(row1, col1) || !IsDataCell(row2, col2)) {
        ClearSelection();
        return;
    }
    const QModelIndex current = m_model->index(DataRow(row1), col1);
    const QModelIndex topLeft = m_model->index(std::min(DataRow(row1), DataRow(row2)), std::min(col1, col2));
    const QModelIndex bottomRight = m_model->index(std::max(DataRow(row1), DataRow(row2)), std::max(col1, col2));
    // NoUpdate moves the current cell without touching the selection; the next call then replaces
    // the selection with the rectangle.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void CGridWidget::ClearSelection()
{
    selectionModel()->clear();
}

void CGridWidget::SetCellBackColor(int row, int col, const QColor& color)
{
    if (!IsDataCell(row, col))
        return;
    CGridModel::Cell& cell = m_model->CellAt(DataRow(row), col);
    // An invalid colour removes the cell's own background so the default shows again.
    cell.m_hasBack = color.isValid();
    cell.m_back = color.rgb();
    m_model->CellChanged(DataRow(row), col);
}

void CGridWidget::SetCellForeColor(int row, int col, const QColor& color)
{
    if (!IsDataCell(row, col))
        return;
    CGridModel::Cell& cell = m_model->CellAt(DataRow(row), col);
    cell.m_hasFore = color.isValid();
    cell.m_fore = color.rgb();
    m_model->CellChanged(DataRow(row), col);
}

void CGridWidget::SetCellBold(int row, int col, bool bold)
{
    if (!IsDataCell(row, col))
        return;
    m_model->CellAt(DataRow(row), col).m_bold = bold;
    m_model->CellChanged(DataRow(row), col);
}

void CGridWidget::SetCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (!IsDataCell(row, col))
        return;
    // 0 restores the column's alignment.
    m_model->CellAt(DataRow(row), col).m_alignment = int(alignment);
    m_model->CellChanged(DataRow(row), col);
}

QColor CGridWidget::CellBackColor(int row, int col) const
{
    if (!IsDataCell(row, col))
        return {};
    const CGridModel::Cell& cell = m_model->CellAt(DataRow(row), col);
    return cell.m_hasBack ? QColor::fromRgb(cell.m_back) : QColor();
}

QColor CGridWidget::CellForeColor(int row, int col) const
{
    if (!IsDataCell(row, col))
        return {};
    const CGridModel::Cell& cell = m_model->CellAt(DataRow(row), col);
    return cell.m_hasFore ? QColor::fromRgb(cell.m_fore) : QColor();
}

bool CGridWidget::CellBold(int row, int col) const
{
    return IsDataCell(row, col) && m_model->CellAt(DataRow(row), col).m_bold;
}

void CGridWidget::SetRowMerged(int row, bool merged)
{
    // A row outside the data or already in the requested state is left alone; column 0 checks only
    // that the row exists.
    if (!IsDataCell(row, 0) || m_model->Merged(DataRow(row)) == merged)
        return;
    m_model->SetMerged(DataRow(row), merged);
    // With one column a span would change nothing; a span of 1 undoes an earlier merge.
    if (Cols() > 1)
        setSpan(DataRow(row), 0, 1, merged ? Cols() : 1);
}

bool CGridWidget::RowMerged(int row) const
{
    return IsDataCell(row, 0) && m_model->Merged(DataRow(row));
}

void CGridWidget::SetRedraw(bool redraw)
{
    setUpdatesEnabled(redraw);
    // Repaints the whole viewport once when drawing resumes.
    if (redraw)
        viewport()->update();
}

int CGridWidget::PreferredWidth() const
{
    // Example: two columns of 1440 twips at 96 dpi add 192 pixels to the frame and scroll bar;
    // columns at 0 twips add nothing, columns at -1 add the default section size.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    const int dpi = logicalDpiX();
    for (int c = 0; c < Cols(); ++c) {
        const int twips = m_widthsTwips[static_cast<size_t>(c)];
        width += twips < 0 ? horizontalHeader()->defaultSectionSize() : TwipsToPixels(twips, dpi);
    }
    return width;
}

QSize CGridWidget::minimumSizeHint() const
{
    const QSize least = QTableView::minimumSizeHint();
    // Only a grid with a stretch column reports PreferredWidth; the height is always the base
    // class's.
    return m_stretchColumn >= 0 ? QSize(PreferredWidth(), least.height()) : least;
}

QSize CGridWidget::sizeHint() const
{
    const QSize hint = QTableView::sizeHint();
    return m_stretchColumn >= 0 ? QSize(PreferredWidth(), hint.height()) : hint;
}

void CGridWidget::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Keeps the bold font and row heights in step with the widget's font.
    if (event->type() == QEvent::FontChange)
        UpdateFonts();
}

void CGridWidget::ApplyColumnWidths()
{
    const int dpi = logicalDpiX();
    for (int c = 0; c < Cols(); ++c) {
        const int twips = m_widthsTwips[static_cast<size_t>(c)];
        // A column at -1 is shown at the header's default section size.
        if (twips < 0) {
            setColumnHidden(c, false);
            setColumnWidth(c, horizontalHeader()->defaultSectionSize());
            continue;
        }
        const int px = TwipsToPixels(twips, dpi);
        // A width that rounds to 0 pixels hides the column, e.g. 10 twips at 96 dpi.
        setColumnHidden(c, px == 0);
        if (px > 0)
            setColumnWidth(c, px);
    }
    QHeaderView* header = horizontalHeader();
    // The stretch column takes the spare room; every other column stays resizable by dragging.
    for (int c = 0; c < Cols(); ++c)
        header->setSectionResizeMode(c, c == m_stretchColumn ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void CGridWidget::ApplySpans()
{
    // Clears first so rows no longer merged lose their span.
    clearSpans();
    if (Cols() < 2)
        return;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->Merged(r))
            setSpan(r, 0, 1, Cols());
}

void CGridWidget::UpdateFonts()
{
    // The model hands this bold copy of the widget font to cells marked bold.
    QFont bold = font();
    bold.setBold(true);
    m_model->SetBoldFont(bold);
    // Rows are the font's height plus 4 pixels of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}
