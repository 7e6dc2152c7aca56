#pragma once

#include "common/ui/GridWidget.h"

// Bands the data rows of a two-column grid the way every grid of the profile pages is banded:
// odd rows light blue-grey with a darker second column, even rows grey with a darker second
// column (colours as 0x00BBGGRR).
inline void BandTwoColumnGrid(CGridWidget& grid)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const bool odd = row % 2 == 1;
        grid.SetCellBackColor(row, 0, ColorFromBgr(odd ? 0xFFF0F0 : 0xF0F0F0));
        grid.SetCellBackColor(row, 1, ColorFromBgr(odd ? 0xF8E8E8 : 0xE8E8E8));
    }
}
