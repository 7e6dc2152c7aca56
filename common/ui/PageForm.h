#pragma once

#include <QList>

#include <cstdint>

class QAbstractButton;
class QLineEdit;
class QWidget;

// What every page does to the controls its form made, so that all pages behave alike: their
// number editors, their buttons and their tab order.

// Makes `edit` an editor of whole numbers from 0 to `max` (what the field behind it stores),
// right-aligned.
void MakeNumberEdit(QLineEdit* edit, int64_t max);

// Enter in `edit` presses `button`, as in a dialog whose default button it is.
void PressOnEnter(QLineEdit* edit, QAbstractButton* button);

// The page's push buttons take Enter only when they hold the focus: a page is not a dialog
// with a default button.
void NoDefaultButtons(QWidget* page);

// Chains the tab order through `widgets` in the order given: top left to bottom right.
void ChainTabOrder(const QList<QWidget*>& widgets);

// Gives a page that waits hidden behind another tab the size of a page in the sheet at the
// main window's default size, and lays it out, so that its controls have their sizes before
// it is first shown. The sheet gives the page its own size when it shows it.
void LayOutHiddenPage(QWidget* page);
