#include "PageProfile.h"

#include "common/ui/CalcContext.h"

CPageProfile::CPageProfile(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
}
