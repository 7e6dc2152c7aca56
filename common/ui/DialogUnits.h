#pragma once

#include <QRect>

// Window layouts are designed in dialog units of an 8-point interface font: a horizontal unit
// is a quarter of the font's average character width (6 pixels), a vertical unit an eighth
// of its height (13 pixels). The windows place their controls in these pixels, which Qt
// scales on high-resolution screens.
inline constexpr int DialogUnitsX(int units)
{
    return units * 6 / 4;
}

inline constexpr int DialogUnitsY(int units)
{
    return units * 13 / 8;
}

inline QRect DialogRect(int x, int y, int width, int height)
{
    return QRect(DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height));
}
