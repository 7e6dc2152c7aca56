#include "PageReport.h"

#include "common/ui/CalcContext.h"

CPageReport::CPageReport(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
}

void CPageReport::RebuildReport()
{
    // The page has no tables yet, so there is nothing to rebuild.
}
