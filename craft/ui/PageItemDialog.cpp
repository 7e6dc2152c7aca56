#include "PageItemDialog.h"

#include "common/ui/CalcContext.h"

CPageItemDialog::CPageItemDialog(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
}

void CPageItemDialog::SelectFormula(const COrderLine& line)
{
    // The page has no Formulas tree yet, so there is nothing to select.
    Q_UNUSED(line);
}
