/*
 * Runs the Tryout page: a doll of slot buttons built from TryoutSlotTable, a candidate list backed
 * by CTryoutCandidateModel, a grid of one item's bonuses and a grid of totals. Clicking a slot
 * (SelectSlot) makes it the current slot of the CTryoutState, lists the order lines that fit its
 * kind and selects the item it holds. Clicking or activating a candidate (EquipCandidate) equips
 * that line into the current slot, redraws that slot, shows the item's bonuses and recomputes the
 * totals. The state holds only line indexes, so names and icons are read from the order whenever
 * they are shown.
 */
#include "PageTryout.h"

#include "ui_PageTryout.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/ImageList.h"
#include "common/ui/PageForm.h"
#include "common/ui/TextCodec.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "profile/Tryout.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace {

constexpr int kCandidateColumns = 5; // the item and four technique icons
constexpr int kItemColumnWidth = 158;
constexpr int kTechColumnWidth = 18;

const COrderLine* LineAt(const COrder& order, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= order.Size())
        return nullptr;
    return &order.Lines()[static_cast<size_t>(index)];
}

} // namespace

// The candidate list's rows: "None", then one row per listed item. The rows are read from the
// engine's candidate list when a view asks for them.
class CTryoutCandidateModel : public QAbstractTableModel
{
public:
    // The order and the image list are held by reference, so both must outlive the model, and rows
    // always read the order as it is at that moment.
    CTryoutCandidateModel(const COrder& order, const CImageList& images, QObject* parent)
        : QAbstractTableModel(parent)
        , m_order(order)
        , m_images(images)
    { }

    // The reset makes views drop their selection and ask for every row again. m_listed is set even
    // for an empty result, so "None" still shows: with no fitting line m_rowCount stays 1.
    void SetCandidates(CTryoutCandidates candidates)
    {
        beginResetModel();
        m_candidates = std::move(candidates);
        m_listed = true;
        endResetModel();
    }

    // Before any slot is chosen, rowCount is 0, so the list is blank rather than showing "None".
    void Clear()
    {
        beginResetModel();
        m_candidates = CTryoutCandidates();
        m_listed = false;
        endResetModel();
    }

    const CTryoutCandidates& Candidates() const { return m_candidates; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || !m_listed)
            return 0;
        // Qt counts rows as int while the candidate rows are int64, so the count is capped at
        // INT_MAX.
        return static_cast<int>(std::min<int64_t>(m_candidates.m_rowCount, INT_MAX));
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : kCandidateColumns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        // Row 0 is always "None": column 0 shows the text and the empty-slot picture, and the
        // technique columns stay blank.
        if (index.row() == 0) {
            if (col == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
                return QStringLiteral("None");
            if (col == 0 && role == Qt::DecorationRole)
                return m_images.Icon(kEmptySlotImage);
            return {};
        }
        // All identical rows of one line share one entry, so they show the same name and icons.
        // When the entry's line is past the order's end, LineAt gives null and the row shows empty
        // cells.
        const CTryoutCandidates::Entry* entry = m_candidates.EntryAtRow(index.row());
        const COrderLine* line = entry ? LineAt(m_order, entry->m_lineIndex) : nullptr;
        if (!line)
            return {};
        if (col == 0) {
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return DecodeDataText(line->Name());
            if (role == Qt::DecorationRole)
                return m_images.Icon(line->Formula().m_icon);
        } else if (role == Qt::DecorationRole) {
            // Columns 1 to 4 map to m_techIcons[0] to m_techIcons[3].
            return m_images.Icon(entry->m_techIcons[static_cast<size_t>(col - 1)]);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The header reads "Item", then 1 to 4 over the technique columns.
        return section == 0 ? QStringLiteral("Item") : QString::number(section);
    }

private:
    const COrder& m_order;
    const CImageList& m_images;
    CTryoutCandidates m_candidates;
    bool m_listed = false;
};

// ---------------------------------------------------------------------------------------------
// A slot of the doll

CTryoutSlotWidget::CTryoutSlotWidget(const CTryoutSlotInfo& info, const CImageList& images, QWidget* parent)
    : QAbstractButton(parent)
    , m_images(images)
    , m_name(QString::fromLatin1(info.m_name.data(), static_cast<qsizetype>(info.m_name.size())))
    , m_scale(info.m_scale)
{
    InitCalcResources();
    // A missing resource leaves a null picture: sizeHint then falls back to 32x32 and paintEvent
    // skips the picture.
    m_picture = QPixmap(QStringLiteral(":/tryout/slot-%1.png").arg(info.m_bitmapId));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The slot starts empty: no icon, and its tooltip is the bare slot name.
    SetItem(0, QString());
}

void CTryoutSlotWidget::SetItem(int32_t icon, const QString& itemName)
{
    m_icon = icon;
    // With an item the text becomes "<slot>: <item>", so the tooltip and the accessible name show
    // what the slot holds.
    const QString name = itemName.isEmpty() ? m_name : m_name + QStringLiteral(": ") + itemName;
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QSize CTryoutSlotWidget::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size();
}

QRect CTryoutSlotWidget::IconRect() const
{
    // An icon of 0 or less means an empty slot; the empty rectangle makes paintEvent draw no icon.
    if (m_icon <= 0)
        return {};
    // The icon is centred at its own size, or doubled for scale 2. For example, a 32-pixel side in
    // a 40-pixel-wide slot starts at x = 4.
    const int side = CImageList::kImageSize * (m_scale == 2 ? 2 : 1);
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void CTryoutSlotWidget::paintEvent(QPaintEvent*)
{
    // The picture and the icon are drawn together, so no repaint of the window loses the icon.
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }
    const QRect iconRect = IconRect();
    if (!iconRect.isEmpty()) {
        // Smoothing is turned back off for scale 1, which the picture drawing left on, so a 1:1
        // icon is not filtered.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_scale == 2);
        painter.drawPixmap(iconRect, m_images.Pixmap(m_icon));
    }
    // paintEvent draws the whole button itself, so the keyboard focus frame is drawn here too,
    // inset by one pixel.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CTryoutSlotWidget::keyPressEvent(QKeyEvent* event)
{
    // Space is a button's own key; Enter chooses the slot too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked as a mouse click does, so SelectSlot runs for Enter as well.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The page

CPageTryout::CPageTryout(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ui(std::make_unique<Ui::PageTryout>())
    , m_state(std::make_unique<CTryoutState>())
{
    // CreateControls must come first: SetTabOrder needs the slot widgets, and ResetTryout calls
    // Clear on the candidate model it creates.
    m_ui->setupUi(this);
    NoDefaultButtons(this);
    CreateControls();
    SetTabOrder();
    ResetTryout();
    LayOutHiddenPage(this);
}

QString CPageTryout::InstructionsText()
{
    return QStringLiteral(
        "To place an item into the character pane, first click on the slot you wish to populate. A list of "
        "possible items will be displayed on the left hand side (the currently equiped item will be selected). "
        "Click on another item or None if you wish to change the item placed in that slot. The right hand pane "
        "shows the total bonuses accrued from the currently equiped items.");
}

QLabel* CPageTryout::SlotLabel() const
{
    return m_ui->slotLabel;
}
QTreeView* CPageTryout::CandidateList() const
{
    return m_ui->candidateList;
}
CGridWidget* CPageTryout::ItemGrid() const
{
    return m_ui->itemGrid;
}
CGridWidget* CPageTryout::TotalsGrid() const
{
    return m_ui->totalsGrid;
}
QComboBox* CPageTryout::ModeCombo() const
{
    return m_ui->modeCombo;
}

void CPageTryout::CreateControls()
{
    // Left column: the slot label, the candidates and the bonuses of the item last chosen.
    m_ui->slotLabel->setText(
        QString::fromLatin1(kNoSlotSelected.data(), static_cast<qsizetype>(kNoSlotSelected.size())));
    // The model is parented to the page and reads the context's order and images directly.
    m_candidateModel = new CTryoutCandidateModel(m_context.m_order, m_context.m_images, this);
    QTreeView* list = m_ui->candidateList;
    list->setModel(m_candidateModel);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setIconSize(QSize(CImageList::kImageSize, CImageList::kImageSize));
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(kTechColumnWidth);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->resizeSection(0, kItemColumnWidth);
    for (int c = 1; c < kCandidateColumns; ++c)
        header->resizeSection(c, kTechColumnWidth);
    // The item column takes the room the scroll bar leaves, so the technique icons stay in view.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Both clicked and activated equip the row: activated covers Enter and double-click. A click
    // on empty space gives an invalid index and is ignored.
    const auto equip = [this](const QModelIndex& index) {
        if (index.isValid())
            EquipCandidate(index.row());
    };
    connect(list, &QAbstractItemView::clicked, this, equip);
    connect(list, &QAbstractItemView::activated, this, equip);
    for (CGridWidget* grid : {m_ui->itemGrid, m_ui->totalsGrid})
        grid->SetStretchColumn(0);

    // Centre: the body drop-down (one body only, so it stays disabled), the doll and its
    // refresh. The doll is a picture: its slots stand where the picture has them.
    QFrame* doll = m_ui->doll;
    // The table places slots in dialog units of the whole page, so each slot's rectangle is moved
    // by the doll's top-left into doll coordinates.
    const QRect dollRect = DialogRect(168, 16, 160, 208);
    doll->setFixedSize(dollRect.size());
    QPalette palette = doll->palette();
    palette.setColor(QPalette::Window, ColorFromRgb(0x4A4438));
    doll->setPalette(palette);
    const auto& table = TryoutSlotTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const CTryoutSlotInfo& info = table[i];
        auto* slot = new CTryoutSlotWidget(info, m_context.m_images, doll);
        slot->setObjectName(QStringLiteral("slot%1").arg(info.m_controlId));
        slot->setGeometry(
            DialogRect(info.m_left, info.m_top, info.m_width, info.m_height).translated(-dollRect.topLeft()));
        const int index = static_cast<int>(i);
        // The index is captured by value; it is the position both in the table and in m_slots.
        connect(slot, &QAbstractButton::clicked, this, [this, index] { SelectSlot(index); });
        m_slots.push_back(slot);
    }
    // Refresh only repaints the slots; nothing is recomputed.
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &CPageTryout::PaintSlots);

    // Right column: what the totals include, and the totals.
    m_ui->modeCombo->setCurrentIndex(0);
    // Switching the mode rebuilds the totals at once; index 1 adds the attribute contributions.
    connect(m_ui->modeCombo, &QComboBox::currentIndexChanged, this, &CPageTryout::RecomputeTryoutTotals);
    m_ui->instructions->setText(InstructionsText());
}

void CPageTryout::SetTabOrder()
{
    // Left column, then the doll from its top left, then the right column.
    std::vector<CTryoutSlotWidget*> byPlace = m_slots;
    // Slots are ordered by top edge, then left edge; the stable sort keeps table order for slots
    // at the same place.
    std::stable_sort(byPlace.begin(), byPlace.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<QWidget*> order{m_ui->candidateList, m_ui->itemGrid, m_ui->bodyCombo};
    for (CTryoutSlotWidget* slot : byPlace)
        order << slot;
    order << m_ui->refreshButton << m_ui->modeCombo << m_ui->totalsGrid;
    ChainTabOrder(order);
}

CPageTryout::~CPageTryout() = default;

void CPageTryout::ResetTryout()
{
    // The page goes back to how it starts: no slot chosen, no item shown, nothing equipped.
    m_state->Reset();
    // Reset only empties the slots, so the current slot name is restored separately.
    m_state->m_currentSlot = std::string(kNoSlotSelected);
    m_ui->slotLabel->setText(
        QString::fromLatin1(kNoSlotSelected.data(), static_cast<qsizetype>(kNoSlotSelected.size())));
    // Every slot is now empty, so each widget is cleared: LineAt returns null for index -1.
    for (size_t i = 0; i < m_slots.size(); ++i)
        ShowSlotItem(static_cast<int>(i));
    ClearItemGrid();
    RecomputeTryoutTotals();
    // Clearing the model last leaves the list blank until a slot is clicked.
    m_candidateModel->Clear();
}

// This grid has "Bonus" in its header, not the "Skill" that ShowItemBonuses writes.
void CPageTryout::ClearItemGrid()
{
    m_ui->itemGrid->SetRedraw(false);
    m_ui->itemGrid->SetFormatString(QStringLiteral("<Bonus|^Value"));
    m_ui->itemGrid->SetRows(1);
    // Setting one row and then two drops any old data and leaves a single blank data row under the
    // header.
    m_ui->itemGrid->SetRows(2);
    m_ui->itemGrid->SetColWidthTwips(0, 2600);
    m_ui->itemGrid->SetColWidthTwips(1, 720);
    m_ui->itemGrid->SetRedraw(true);
}

void CPageTryout::ShowSlotItem(int slot)
{
    // Going through LineAt, an index past the order's end shows as an empty slot even though the
    // state still holds it.
    const CTryoutSlot& s = m_state->m_slots[static_cast<size_t>(slot)];
    const COrderLine* line = LineAt(m_context.m_order, s.m_lineIndex);
    m_slots[static_cast<size_t>(slot)]->SetItem(line ? s.m_icon : 0, line ? DecodeDataText(line->Name()) : QString());
}

void CPageTryout::SelectSlot(int slot)
{
    // This guards against an index outside the table.
    if (slot < 0 || static_cast<size_t>(slot) >= kTryoutSlotCount)
        return;
    const CTryoutSlotInfo& info = TryoutSlotTable()[static_cast<size_t>(slot)];
    m_state->m_currentSlot = std::string(info.m_name);
    m_ui->slotLabel->setText(m_slots[static_cast<size_t>(slot)]->SlotName());

    // The candidates are rebuilt on every slot click, so changes to the order show up.
    // kMaxCandidateRowsPerLine caps the identical rows of one line.
    m_candidateModel->SetCandidates(
        TryoutCandidates(m_context.m_order, m_context.m_repo, info.m_kind, kMaxCandidateRowsPerLine));
    const int32_t lineIndex = m_state->m_slots[static_cast<size_t>(slot)].m_lineIndex;
    // An empty slot has index -1, for which ItemBonusRows gives no rows.
    ShowItemBonuses(lineIndex);

    // The item the slot holds is selected ("None" for an empty slot); an item listed several
    // times is selected at its first row.
    const int64_t row = m_candidateModel->Candidates().FirstRowOfLine(lineIndex);
    // FirstRowOfLine gives row 0 ("None") for an empty slot or an unlisted line.
    const QModelIndex index = m_candidateModel->index(static_cast<int>(row), 0);
    // Setting the current index emits neither clicked nor activated, so this selection does not
    // equip the item again.
    m_ui->candidateList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ui->candidateList->scrollTo(index);
}

void CPageTryout::EquipCandidate(int row)
{
    const int32_t lineIndex = row < 1 ? -1 : m_candidateModel->Candidates().LineAtRow(row);
    // With no slot chosen, FindTryoutSlot gives -1 and EquipCurrentSlot changes nothing, but the
    // candidate's bonuses are still shown.
    const int slot = FindTryoutSlot(m_state->m_currentSlot);
    m_state->EquipCurrentSlot(m_context.m_order, lineIndex);
    if (slot >= 0)
        ShowSlotItem(slot);
    ShowItemBonuses(lineIndex);
    // The totals are rebuilt from the whole state, not adjusted by the change.
    RecomputeTryoutTotals();
}

void CPageTryout::ShowItemBonuses(int32_t lineIndex)
{
    m_ui->itemGrid->SetRedraw(false);
    // Keeping only the header row makes the rows added below replace the previous item's bonuses.
    m_ui->itemGrid->SetRows(1);
    m_ui->itemGrid->SetFormatString(QStringLiteral("<Skill|^Bonus"));
    m_ui->itemGrid->SetColWidthTwips(0, 2600);
    m_ui->itemGrid->SetColWidthTwips(1, 720);
    for (const CBonusRow& row : ItemBonusRows(m_context.m_order, m_context.m_repo, lineIndex))
        m_ui->itemGrid->AddItem(DecodeDataText(row.m_name) + QLatin1Char('\t') + QString::fromStdString(row.m_value));
    m_ui->itemGrid->BandRows({false, true});
    m_ui->itemGrid->SelectRange(1, 0, 1, 1);
    m_ui->itemGrid->SetRedraw(true);
}

void CPageTryout::RecomputeTryoutTotals()
{
    m_ui->totalsGrid->SetRedraw(false);
    m_ui->totalsGrid->SetRows(1);
    m_ui->totalsGrid->SetFormatString(QStringLiteral("<Skill|^Bonus"));
    m_ui->totalsGrid->SetColWidthTwips(0, 2200);
    m_ui->totalsGrid->SetColWidthTwips(1, 1120);
    // Index 1 of the mode combo is the choice that turns attributes into skill points.
    const bool includeAttributes = m_ui->modeCombo->currentIndex() == 1;
    for (const CBonusRow& row : TryoutTotals(m_context.m_order, m_context.m_repo, *m_state, includeAttributes))
        m_ui->totalsGrid->AddItem(DecodeDataText(row.m_name) + QLatin1Char('\t') + QString::fromStdString(row.m_value));
    m_ui->totalsGrid->BandRows({false, true});
    m_ui->totalsGrid->SelectRange(1, 0, 1, 1);
    m_ui->totalsGrid->SetRedraw(true);
}

void CPageTryout::PaintSlots()
{
    // update only schedules a repaint, which draws each slot's picture and icon again.
    for (CTryoutSlotWidget* slot : m_slots)
        slot->update();
}
