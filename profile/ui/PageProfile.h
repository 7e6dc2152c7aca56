#pragma once

#include <QWidget>

struct CCalcContext;

// The "Current Profile" page: chooses the current skill profile, edits its skill levels and
// costing model, and saves it under a new name.
class CPageProfile : public QWidget
{
    Q_OBJECT
public:
    explicit CPageProfile(CCalcContext& context, QWidget* parent = nullptr);

private:
    CCalcContext& m_context;
};
