#pragma once

#include <QWidget>

class CGridWidget;
class QLabel;

// The "Stat Bonuses" page: how much of each adventure attribute every craft skill takes,
// with a text explaining the rule. Filled once, when the page is created; it has no commands.
class CPageSkill : public QWidget
{
    Q_OBJECT
public:
    explicit CPageSkill(QWidget* parent = nullptr);

    CGridWidget* Grid() const { return m_grid; }

    // The explanation shown beside the grid.
    static QString ExplanationText();

private:
    void FillPage();

    CGridWidget* m_grid;
    QLabel* m_text;
};
