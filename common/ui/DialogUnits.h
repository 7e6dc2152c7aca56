#pragma once

#include <QRect>

class QFont;

// Window layouts are designed in dialog units: a horizontal unit is a quarter of the
// interface font's average character width, a vertical unit an eighth of its height, the
// way the desktop platforms define them. The units are derived from the application font
// actually in use, so a caption designed to fit its button fits in whatever font draws it.
//
// The design font (ApplyDesignFont) is a condensed sans serif of 8 points whose metrics are
// 6 by 13 pixels at 96 dots per inch: the windows' sizes that are fixed in pixels (the page
// sheet, the main window) then hold the pages laid out in dialog units.

// The average character width and the height of `font`, in pixels, as the base of dialog
// units: the width of the 52 letters "A" to "Z" and "a" to "z", divided by 52 and rounded.
QSize DialogBaseUnits(const QFont& font);

// The same for the application font; computed once per font and remembered.
QSize DialogBaseUnits();

int DialogUnitsX(int units);
int DialogUnitsY(int units);
QRect DialogRect(int x, int y, int width, int height);

// Makes the design font the application font. Called once at start-up, before any window is
// made, by the program and by the window tests.
void ApplyDesignFont();
