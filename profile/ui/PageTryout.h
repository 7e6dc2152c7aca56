#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

struct CCalcContext;
class CGridWidget;
class CImageList;
class CTryoutCandidateModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;
struct CTryoutSlotInfo;
struct CTryoutState;
namespace Ui {
class PageTryout;
}

// One equipment slot of the doll: the picture of the empty slot with the equipped item's icon
// drawn over it, 16x16 in the centre or stretched to 32x32 for the large slots. It acts as a
// button: a click, Space or Enter chooses the slot.
class CTryoutSlotWidget : public QAbstractButton
{
    Q_OBJECT
public:
    CTryoutSlotWidget(const CTryoutSlotInfo& info, const CImageList& images, QWidget* parent = nullptr);

    // Shows an equipped item (icon above 0) or the empty slot (icon 0, no name).
    void SetItem(int32_t icon, const QString& itemName);
    int32_t ItemIcon() const { return m_icon; }
    QString SlotName() const { return m_name; }
    // Where the item's icon is drawn, in the widget's coordinates; empty when nothing is.
    QRect IconRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const CImageList& m_images;
    QString m_name;
    int m_scale;
    QPixmap m_picture;
    int32_t m_icon = 0;
};

// The "Tryout" page: ordered items placed in the equipment slots of a paper doll, with the
// sum of their bonuses.
class CPageTryout : public QWidget
{
    Q_OBJECT
public:
    // A list view holds a row per listed item: a line is offered at most this many times,
    // which is far more than there are slots to fill with it.
    static constexpr int64_t kMaxCandidateRowsPerLine = 1000;

    explicit CPageTryout(CCalcContext& context, QWidget* parent = nullptr);
    ~CPageTryout() override;

    // Empties every slot, the candidate list, the item bonus grid and the totals, and forgets
    // the slot chosen. The slots refer to order lines by position, so every change that
    // removes or replaces order lines calls this.
    void ResetTryout();
    // A click on slot `slot` (an index of the slot table): lists the items that fit it.
    void SelectSlot(int slot);
    // A click on row `row` of the candidate list: row 0 ("None") empties the current slot.
    void EquipCandidate(int row);
    void RecomputeTryoutTotals();
    // Repaints the doll ("Manual Refresh").
    void PaintSlots();

    const CTryoutState& State() const { return *m_state; }
    CTryoutSlotWidget* Slot(int slot) const { return m_slots[static_cast<size_t>(slot)]; }
    QLabel* SlotLabel() const;
    QTreeView* CandidateList() const;
    CGridWidget* ItemGrid() const;
    CGridWidget* TotalsGrid() const;
    QComboBox* ModeCombo() const;

    static QString InstructionsText();

private:
    void CreateControls();
    void SetTabOrder();
    void ShowItemBonuses(int32_t lineIndex);
    // The item bonus grid as the page starts: its header and one empty row.
    void ClearItemGrid();
    void ShowSlotItem(int slot);

    CCalcContext& m_context;
    std::unique_ptr<Ui::PageTryout> m_ui;
    // The page's header leaves the engine's tryout types to the files that use them.
    std::unique_ptr<CTryoutState> m_state;

    std::vector<CTryoutSlotWidget*> m_slots;
    CTryoutCandidateModel* m_candidateModel = nullptr;
};
