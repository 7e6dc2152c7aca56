#pragma once

#include <QWidget>

struct CCalcContext;

// The "Reports" page: the order totalled into the products requested and the resources
// required, priced with the current price list and profile.
class CPageReport : public QWidget
{
    Q_OBJECT
public:
    explicit CPageReport(CCalcContext& context, QWidget* parent = nullptr);

    // Rebuilds both tables and the total from the order.
    void RebuildReport();

private:
    CCalcContext& m_context;
};
