#pragma once

#include <QWidget>

struct CCalcContext;

// The "Tryout" page: ordered items placed in the equipment slots of a paper doll, with the
// sum of their bonuses.
class CPageTryout : public QWidget
{
    Q_OBJECT
public:
    explicit CPageTryout(CCalcContext& context, QWidget* parent = nullptr);

    // Empties every slot, the candidate list and the totals. The slots refer to order lines
    // by position, so every change that removes or replaces order lines calls this.
    void ResetTryout();

private:
    CCalcContext& m_context;
};
