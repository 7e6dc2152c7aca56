#pragma once

#include <QString>

class QAbstractItemView;
class QModelIndex;

// Makes `view` show the whole text of a cell that is too narrow for it as the cell's tooltip,
// when the cell has no tooltip of its own. Columns are as wide as the layout allows; money,
// quantities and names can be longer than that.
void ShowCutTextInToolTips(QAbstractItemView* view);

// True when `view` shows the whole texts of its cut cells in tooltips.
bool ShowsCutTextInToolTips(const QAbstractItemView* view);

// The tooltip of the cell at `index`: its own tooltip when it has one, otherwise its whole
// text when the cell cuts it, otherwise empty.
QString CutCellToolTip(const QAbstractItemView* view, const QModelIndex& index);
