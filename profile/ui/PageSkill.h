#pragma once

#include <QWidget>

#include <memory>

class CGridWidget;
namespace Ui {
class PageSkill;
}

// The "Stat Bonuses" page: how much of each adventure attribute every craft skill takes,
// with a text explaining the rule. Filled once, when the page is created; it has no commands.
class CPageSkill : public QWidget
{
    Q_OBJECT
public:
    explicit CPageSkill(QWidget* parent = nullptr);
    ~CPageSkill() override;

    CGridWidget* Grid() const;

    // The explanation shown beside the grid.
    static QString ExplanationText();

private:
    void FillPage();

    std::unique_ptr<Ui::PageSkill> m_ui;
};
