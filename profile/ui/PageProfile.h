#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct CCalcContext;
struct CProfile;
class CGridWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class PageProfile;
}

// The "Current Profile" page: chooses the current skill profile, edits its skill levels and
// costing model, and saves it to its file or under a new name. The grid and the editors show
// the profile; "Set" changes the profile and the page shows it again.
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
    ~CPageProfile() override;

    CGridWidget* Grid() const;
    QComboBox* ProfileCombo() const;
    bool Initialised() const { return m_initialised; }

    // The captions of the costing rows, in table order.
    static QString CostingCaption(int row);

public slots:
    void OnSetSkill();
    void OnSetCosting();
    // Writes the current profile to the file it was loaded from.
    void OnSave();
    void OnSaveAs();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitPage();
    void ShowSelectedProfile();
    // Shows the skill levels of the current profile in the grid, keeping the selected row.
    void ShowSkills();
    void OnGridSelection();
    // Writes `profile` to `path`; false (and said) when it could not be written.
    bool WriteProfile(const QString& path, const CProfile& profile);

    CCalcContext& m_context;
    std::unique_ptr<Ui::PageProfile> m_ui;
    bool m_initialised = false;
    // The skill name of each data row as the profile holds it.
    std::vector<std::string> m_rowSkills;
    std::array<QLineEdit*, kMoneyRows> m_gold{};
    std::array<QLineEdit*, kMoneyRows> m_silver{};
    std::array<QLineEdit*, kMoneyRows> m_copper{};
    std::array<QPushButton*, kCostingRows> m_setCosting{};
};
