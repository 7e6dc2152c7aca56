#pragma once

#include <QWidget>

struct CCalcContext;

// The "Cost File" page: the current price list by component type, with its prices edited,
// loaded and saved.
class CPageCost : public QWidget
{
    Q_OBJECT
public:
    explicit CPageCost(CCalcContext& context, QWidget* parent = nullptr);

private:
    CCalcContext& m_context;
};
