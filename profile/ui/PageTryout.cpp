#include "PageTryout.h"

#include "common/ui/CalcContext.h"

CPageTryout::CPageTryout(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
}

void CPageTryout::ResetTryout()
{
    // The page has no slots yet, so there is nothing to empty.
}
