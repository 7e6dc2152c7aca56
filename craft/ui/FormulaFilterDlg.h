#pragma once

#include <QDialog>

#include <memory>

class CImageList;
class QPushButton;
class QTreeWidget;
namespace Ui {
class FormulaFilterDlg;
}

// "Select Formulas To Filter": two check-box trees, the craft skills ("By Craft") and the
// adventure classes, skills and defences ("By Adventure"). The trees are filled afresh every
// time the dialog opens, fully expanded and unchecked; the check marks are not read by anyone.
class CFormulaFilterDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFormulaFilterDlg(const CImageList& images, QWidget* parent = nullptr);
    ~CFormulaFilterDlg() override;

    QTreeWidget* CraftTree() const { return m_craftTree; }
    QTreeWidget* AdventureTree() const { return m_adventureTree; }

    void setVisible(bool visible) override;

private:
    void FillTrees();

    const CImageList& m_images;
    std::unique_ptr<Ui::FormulaFilterDlg> m_ui;
    QTreeWidget* m_craftTree;
    QTreeWidget* m_adventureTree;
};
