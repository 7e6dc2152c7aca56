#include "PageCost.h"

#include "common/ui/CalcContext.h"

CPageCost::CPageCost(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
}
