#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

struct CCalcContext;
struct CComponentPrice;
class CGridWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Cost File" page: the current price list by component type, with its prices edited,
// loaded and saved.
class CPageCost : public QWidget
{
    Q_OBJECT
public:
    explicit CPageCost(CCalcContext& context, QWidget* parent = nullptr);

    // Refills the grid from the current price list with the checked types.
    void FillCostGrid();

    CGridWidget* Grid() const { return m_grid; }
    QLineEdit* FileEdit() const { return m_file; }
    QComboBox* FilterCombo() const { return m_filter; }
    QCheckBox* TypeBox(int type) const { return m_typeBoxes[static_cast<size_t>(type)]; }
    QLabel* NameText() const { return m_name; }
    QLabel* TypeText() const { return m_type; }
    QLineEdit* GoldEdit() const { return m_gold; }
    QLineEdit* SilverEdit() const { return m_silver; }
    QLineEdit* CopperEdit() const { return m_copper; }

public slots:
    void OnLoad();
    void OnSaveAs();
    void OnSet();

private:
    void CreateControls();
    void ShowSelectedPrice();
    QString CostDir() const;

    // The price list entry a grid row shows (rows count from 1), or null.
    const CComponentPrice* ShownEntry(int row) const;

    CCalcContext& m_context;
    // The price list index of each shown row, in grid order.
    std::vector<size_t> m_shown;

    CGridWidget* m_grid = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_saveAs = nullptr;
    QComboBox* m_filter = nullptr;
    std::array<QCheckBox*, 10> m_typeBoxes{};
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLineEdit* m_gold = nullptr;
    QLineEdit* m_silver = nullptr;
    QLineEdit* m_copper = nullptr;
    QPushButton* m_set = nullptr;
};
