#pragma once

#include "data/Formula.h"

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CCalcContext;
class CDescriptionModel;
class CFormulaFilterDlg;
class CGridWidget;
class CRequirementModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class PageCraft;
}

// The "Craft" page: browses the formulas of every craft by tier, applies techniques to the
// selected formula, shows its Description and what each resource needs and costs at the
// current profile and prices, and adds the formula to the order.
//
// Every number comes from the engine (BuildResourceLines, TechniqueFits, TotalSkillAdjust,
// BuildDescription); the page keeps its trees and lists in step with the selection.
class CPageCraft : public QWidget
{
    Q_OBJECT
public:
    // What a tree item stands for (its data under kItemKindRole).
    enum EItemKind {
        kCraftItem = 1,   // Formulas tree: a craft
        kTierItem = 2,    // Formulas tree: "Tier 1" to "Tier 6", or "Other Tiers"
        kFormulaItem = 3, // Formulas tree: a formula; Techniques Available tree: a technique
        kGroupItem = 1,   // Techniques Available tree: a technique group
        kTechniqueItem = 3,
        kPlaceholderItem = 4, // Techniques Available tree: "#LOAD#", until the group is expanded
    };
    static constexpr int kItemKindRole = Qt::UserRole;

    explicit CPageCraft(CCalcContext& context, QWidget* parent = nullptr);
    ~CPageCraft() override;

    // Shows an order line's formula with the line's techniques (a click in the order list).
    void SelectFormula(const COrderLine& line);

    void FillFormulaTree();
    // Rebuilds the Description grid and the requirement list for `f` with the applied techniques.
    void ShowFormula(const CFormula& f);
    // Rebuilds the Techniques Available tree: the groups with a technique that fits `f`.
    void FillTechniqueTree(const CFormula& f);
    // Replaces a group's placeholder by the techniques of that group that fit.
    void FillTechniqueGroup(QTreeWidgetItem* group);
    void AddCraftItem();
    void CollapseAll();
    void OnApply();
    // Applies the named technique to the selected formula, as "Apply" does for the technique
    // selected in the Techniques Available tree.
    void ApplyTechnique(const std::string& name);
    void OnRemove();
    void OnFilterButton();
    // Shows only the formulas whose name contains `text` (any case); empty shows them all.
    void SetFindText(const QString& text);

    // The formula that the Formulas tree's selected item resolves to; null when the selection
    // is not a formula or names none.
    const CFormula* SelectedFormula() const;
    // The applied list's technique names, top to bottom.
    std::vector<std::string> AppliedNames() const;

    QTreeWidget* FormulaTree() const { return m_formulaTree; }
    QTreeWidget* TechniqueTree() const { return m_techTree; }
    QTreeWidget* AppliedList() const { return m_appliedList; }
    QTreeView* RequirementList() const { return m_requirementList; }
    CGridWidget* DescriptionGrid() const { return m_descGrid; }
    QTreeWidget* MeasuringList() const { return m_measureList; }
    QLineEdit* FindField() const { return m_findField; }
    QPushButton* AddButton() const { return m_addButton; }
    CFormulaFilterDlg* FilterDialog() const { return m_filterDlg; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    int RequirementColumnWidth(int column) const;
    void OnFormulaSelectionChanged();
    void OnTechniqueExpanded(QTreeWidgetItem* item);
    void ClearFormulaControls();
    void RenderDescription();
    // Widens the Description's label column to its widest label and gives the value column the
    // rest of the pane; returns the pixels the value column has beyond its default width.
    int FitDescriptionColumns();
    // After the pane is resized: the columns refitted and, when the value column's width
    // changed, the rows wrapped to it.
    void RewrapDescription();
    QTreeWidgetItem* SelectedFormulaItem() const;
    const CFormula* ResolveFormulaItem(const QTreeWidgetItem* item) const;
    void ClearFind();
    // Puts a selected formula that the tree hides aside, and brings it back once it shows.
    void KeepSelectionVisible();
    static bool IsShownInTree(const QTreeWidgetItem* item);
    void SetAppliedTechniques(const std::vector<std::string>& names);
    // Enter or Down in the find field: the first match selected, the focus in the tree.
    void EnterFindResults();

    CCalcContext& m_context;
    std::unique_ptr<Ui::PageCraft> m_ui;

    QLineEdit* m_findField = nullptr;
    QPushButton* m_filterButton = nullptr;
    QPushButton* m_collapseButton = nullptr;
    QTreeWidget* m_formulaTree = nullptr;
    QTreeWidget* m_techTree = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QTreeWidget* m_appliedList = nullptr;
    CGridWidget* m_descGrid = nullptr;
    QTreeView* m_requirementList = nullptr;
    CRequirementModel* m_requirementModel = nullptr;
    QTreeWidget* m_measureList = nullptr;
    QPushButton* m_addButton = nullptr;
    CFormulaFilterDlg* m_filterDlg = nullptr;
    std::unique_ptr<CDescriptionModel> m_description;
    // Waits for the Description pane to stop resizing before its rows are wrapped again.
    QTimer* m_rewrapTimer = nullptr;

    bool m_formulaShown = false;
    bool m_selectingFormula = false;

    // The first formula item of each name in tree order, for SelectFormula. The keys view the
    // names of the repository's formulas, which do not move once loaded.
    std::unordered_map<std::string_view, QTreeWidgetItem*> m_formulaItems;

    // A selected formula that the find field or a collapsed branch hides, with its applied
    // techniques, until it shows again or another formula is chosen.
    QTreeWidgetItem* m_parked = nullptr;
    std::vector<std::string> m_parkedTechniques;
    bool m_parkingSelection = false;
    bool m_holdSelection = false; // set while the find field rebuilds the tree

    // The find field's state: every formula item (in tree order) with its tier and shown name,
    // which of them match the current text, and which are hidden one by one.
    struct CFindEntry
    {
        QTreeWidgetItem* m_item;
        QTreeWidgetItem* m_tier;
        QString m_text;
    };
    std::vector<CFindEntry> m_findEntries;
    std::vector<char> m_findMatch;
    std::vector<char> m_findHidden;
    QString m_findText;
    // Craft and tier items expanded before the find field was used, restored when it empties.
    std::vector<QTreeWidgetItem*> m_expandedBeforeFind;
};
