#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

struct CCalcContext;
class CGridWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Current Profile" page: chooses the current skill profile, edits its skill levels and
// costing model, and saves it under a new name.
//
// The page fills itself the first time it is shown: until then the stored current profile
// name stands, even when no loaded profile carries it.
class CPageProfile : public QWidget
{
    Q_OBJECT
public:
    // The costing table's seven money values (charge, tiers 1 to 6) and the markup row.
    static constexpr int kMoneyRows = 7;
    static constexpr int kCostingRows = kMoneyRows + 1;

    explicit CPageProfile(CCalcContext& context, QWidget* parent = nullptr);

    CGridWidget* Grid() const { return m_grid; }
    QComboBox* ProfileCombo() const { return m_profileCombo; }
    bool Initialised() const { return m_initialised; }

    // The captions of the costing rows, in table order.
    static QString CostingCaption(int row);

public slots:
    void OnSetSkill();
    void OnSetCosting();
    void OnSaveAs();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateSkillGroup();
    void CreateProfileGroup();
    void CreateCostingGroup();
    void SetTabOrder();
    void InitPage();
    void ShowSelectedProfile();
    void OnGridSelection();

    CCalcContext& m_context;
    bool m_initialised = false;
    // The skill name of each data row as the profile holds it.
    std::vector<std::string> m_rowSkills;

    CGridWidget* m_grid = nullptr;
    QLabel* m_skillLabel = nullptr;
    QLineEdit* m_levelEdit = nullptr;
    QPushButton* m_setSkill = nullptr;
    QComboBox* m_profileCombo = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_saveAs = nullptr;
    std::array<QLineEdit*, kMoneyRows> m_gold{};
    std::array<QLineEdit*, kMoneyRows> m_silver{};
    std::array<QLineEdit*, kMoneyRows> m_copper{};
    QLineEdit* m_markup = nullptr;
    std::array<QPushButton*, kCostingRows> m_setCosting{};
};
