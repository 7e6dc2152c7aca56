#pragma once

#include "data/Formula.h"

#include <QWidget>

struct CCalcContext;

// The "Craft" page: browses the formulas of every craft, applies techniques and adds the
// formula to the order.
class CPageItemDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CPageItemDialog(CCalcContext& context, QWidget* parent = nullptr);

    // Shows an order line's formula with the line's techniques (a click in the order list).
    void SelectFormula(const COrderLine& line);

private:
    CCalcContext& m_context;
};
