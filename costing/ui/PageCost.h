#pragma once

#include <QWidget>

#include <array>
#include <memory>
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
namespace Ui {
class PageCost;
}

// The "Cost File" page: the current price list by component type, with its prices edited,
// loaded and saved. The grid shows the price list's entries; "Set" changes the entry and the
// grid shows it again from the list.
class CPageCost : public QWidget
{
    Q_OBJECT
public:
    explicit CPageCost(CCalcContext& context, QWidget* parent = nullptr);
    ~CPageCost() override;

    // Refills the grid from the current price list with the checked types.
    void FillCostGrid();

    CGridWidget* Grid() const;
    QLineEdit* FileEdit() const;
    QComboBox* FilterCombo() const;
    QCheckBox* TypeBox(int type) const;
    QLabel* NameText() const;
    QLabel* TypeText() const;
    QLineEdit* GoldEdit() const;
    QLineEdit* SilverEdit() const;
    QLineEdit* CopperEdit() const;

public slots:
    void OnLoad();
    // Writes the whole list to the current file.
    void OnSave();
    void OnSaveAs();
    void OnSet();

protected:
    // Shows entries added elsewhere (the Reports page adds missing prices) when the page comes up.
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelectedPrice();
    // Shows row `r` (counting from 1) from its price list entry.
    void ShowRow(int r);
    QString CostDir() const;
    void Save(const QString& path, const std::vector<size_t>& rows);

    // The price list entry a grid row shows (rows count from 1), or null.
    const CComponentPrice* ShownEntry(int row) const;

    CCalcContext& m_context;
    std::unique_ptr<Ui::PageCost> m_ui;
    // The price list index of each shown row, in grid order.
    std::vector<size_t> m_shown;
    // The size of the price list when the grid was filled.
    size_t m_filledEntries = 0;
};
