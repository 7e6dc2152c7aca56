#include "PageCraft.h"

#include "FormulaFilterDlg.h"

#include "common/ui/CalcContext.h"
#include "common/ui/CutTextTips.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/ImageList.h"
#include "common/ui/TextCodec.h"
#include "craft/Calculation.h"
#include "craft/Description.h"
#include "craft/ui/RequirementModel.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "ui_PageCraft.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace {

// Where a row of the applied list keeps the technique name's bytes.
constexpr int kRecordRole = Qt::UserRole + 1;

constexpr int kTierCount = 6;
// How long the Description pane stays one size before its rows are wrapped to it: a drag of
// the window's edge wraps once, at the end.
constexpr int kRewrapDelayMs = 120;
// The room the Description pane may have beyond its two columns' default widths before the
// value column grows into it.
constexpr int kSpareTwips = 450;
constexpr int kGroupImage = 1;
constexpr int kTierImage = 1;
constexpr int kPlaceholderImage = 0;
const QString kPlaceholderText = QStringLiteral("#LOAD#");

// Requirement list columns: caption, width in pixels, and for the amounts the widest text of
// game-sized data, which the column is made wide enough to hold.
const struct
{
    const char* caption;
    int width;
    const char* widest;
} kRequirementColumns[] = {
    {"Resource", 210, nullptr},   {"Efficiency", 60, nullptr}, {"Need", 54, "8888->8888"},
    {"Skill Used", 100, nullptr}, {"Min Skill", 52, nullptr},  {"Opt Skill", 52, nullptr},
    {"Cur Skill", 52, nullptr},   {"Cost", 60, "88s 888c"},    {"Total", 80, "88g 888s 888c"},
};

// A tree item that keeps its text, icon, kind and record in members rather than as item data:
// the Formulas tree holds tens of thousands of them, and this makes each one allocation. The
// text is fixed at construction.
class CRecordItem : public QTreeWidgetItem
{
public:
    CRecordItem(QString text, const QIcon& icon, int kind, const void* record)
        : QTreeWidgetItem(UserType)
        , m_text(std::move(text))
        , m_icon(&icon)
        , m_kind(kind)
        , m_record(record)
    { }

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return m_text;
            case Qt::DecorationRole:
                return *m_icon;
            case CPageCraft::kItemKindRole:
                return m_kind;
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    int Kind() const { return m_kind; }
    const void* Record() const { return m_record; }

private:
    QString m_text;
    const QIcon* m_icon; // owned by the shared image list
    int m_kind;
    const void* m_record;
};

const CRecordItem* AsRecordItem(const QTreeWidgetItem* item)
{
    return item && item->type() == QTreeWidgetItem::UserType ? static_cast<const CRecordItem*>(item) : nullptr;
}

int Kind(const QTreeWidgetItem* item)
{
    const CRecordItem* r = AsRecordItem(item);
    return r ? r->Kind() : 0;
}

template <typename T> const T* Record(const QTreeWidgetItem* item)
{
    const CRecordItem* r = AsRecordItem(item);
    return r ? static_cast<const T*>(r->Record()) : nullptr;
}

QTreeWidgetItem* MakeItem(QString text, const QIcon& icon, int kind, const void* record = nullptr)
{
    return new CRecordItem(std::move(text), icon, kind, record);
}

// A name shown in a tree, with the key it sorts by.
template <typename T> struct CSortEntry
{
    QString m_text;
    QString m_key;
    const T* m_record;
};

// Names sort without regard to case, the way a player reads a list; names differing only in
// case keep a fixed order.
template <typename T> void SortByText(std::vector<CSortEntry<T>>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const CSortEntry<T>& a, const CSortEntry<T>& b) {
        if (a.m_key != b.m_key)
            return a.m_key < b.m_key;
        return a.m_text < b.m_text;
    });
}

template <typename T> CSortEntry<T> SortEntry(const T& record)
{
    QString text = DecodeDataText(record.m_name);
    QString key = text.toCaseFolded();
    return {std::move(text), std::move(key), &record};
}

QTreeWidgetItem* SelectedItem(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

} // namespace

CPageCraft::CPageCraft(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ui(std::make_unique<Ui::PageCraft>())
{
    CreateControls();
    // The title is drawn in the grid's bold font, so it is measured in that font.
    m_description = std::make_unique<CDescriptionModel>(
        [this](std::string_view text) { return m_measureList->fontMetrics().horizontalAdvance(DecodeDataText(text)); },
        0,
        [this](std::string_view text) {
            QFont bold = m_descGrid->font();
            bold.setBold(true);
            return QFontMetrics(bold).horizontalAdvance(DecodeDataText(text));
        });
    m_addButton->setEnabled(false);
    FillFormulaTree();
}

CPageCraft::~CPageCraft() = default;

void CPageCraft::CreateControls()
{
    m_ui->setupUi(this);
    m_findField = m_ui->findField;
    m_filterButton = m_ui->filterButton;
    m_collapseButton = m_ui->collapseButton;
    m_formulaTree = m_ui->formulaTree;
    m_techTree = m_ui->techniqueTree;
    m_applyButton = m_ui->applyButton;
    m_removeButton = m_ui->removeButton;
    m_appliedList = m_ui->appliedList;
    m_descGrid = m_ui->descriptionGrid;
    m_requirementList = m_ui->requirementList;
    m_addButton = m_ui->addCraftItemButton;

    const QSize iconSize(CImageList::kImageSize, CImageList::kImageSize);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_formulaTree), static_cast<QAbstractItemView*>(m_techTree),
          static_cast<QAbstractItemView*>(m_appliedList)})
        view->setIconSize(iconSize);

    // "?" and "^" are as narrow as their one-character captions, the find field takes the rest.
    for (QPushButton* small : {m_filterButton, m_collapseButton})
        small->setMaximumWidth(DialogUnitsX(14));
    m_findField->installEventFilter(this);
    m_ui->quantityBox->installEventFilter(this);
    connect(m_findField, &QLineEdit::textChanged, this, &CPageCraft::SetFindText);
    connect(m_filterButton, &QPushButton::clicked, this, &CPageCraft::OnFilterButton);
    connect(m_collapseButton, &QPushButton::clicked, this, &CPageCraft::CollapseAll);

    m_formulaTree->setMouseTracking(true);
    connect(m_formulaTree, &QTreeWidget::itemSelectionChanged, this, &CPageCraft::OnFormulaSelectionChanged);
    // A branch closed over the selected formula hides it; opened again, it shows it.
    connect(m_formulaTree, &QTreeWidget::itemCollapsed, this, [this] { KeepSelectionVisible(); });
    connect(m_formulaTree, &QTreeWidget::itemExpanded, this, [this] { KeepSelectionVisible(); });
    connect(m_techTree, &QTreeWidget::itemExpanded, this, &CPageCraft::OnTechniqueExpanded);
    // A double-click on a technique applies it (on a group it opens or closes the group).
    connect(m_techTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (Kind(item) == kTechniqueItem && item->parent())
            OnApply();
    });
    m_techTree->installEventFilter(this);
    m_appliedList->installEventFilter(this);
    connect(m_applyButton, &QPushButton::clicked, this, &CPageCraft::OnApply);
    connect(m_removeButton, &QPushButton::clicked, this, &CPageCraft::OnRemove);
    m_appliedList->setColumnWidth(0, 180);

    m_descGrid->SetFixedRows(0);
    // A label or value the pane is too narrow for shows whole as its cell's tooltip.
    ShowCutTextInToolTips(m_descGrid);
    m_rewrapTimer = new QTimer(this);
    m_rewrapTimer->setSingleShot(true);
    m_rewrapTimer->setInterval(kRewrapDelayMs);
    connect(m_rewrapTimer, &QTimer::timeout, this, &CPageCraft::RewrapDescription);
    m_descGrid->installEventFilter(this);

    // The requirement list across the bottom, a view of the engine's lines made as they are shown.
    QStringList captions;
    for (const auto& column : kRequirementColumns)
        captions << QString::fromLatin1(column.caption);
    m_requirementModel = new CRequirementModel(captions, this);
    m_requirementList->setModel(m_requirementModel);
    QHeaderView* header = m_requirementList->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    for (int c = 0; c < captions.size(); ++c)
        m_requirementList->setColumnWidth(c, RequirementColumnWidth(c));
    // "Resource" takes what the other columns leave: when the vertical scroll bar shows it is
    // "Resource" that narrows, and the amounts on the right stay whole.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setMinimumSectionSize(DialogUnitsX(20));

    // Never shown: its font and column widths are what the Description's text is measured with.
    m_measureList = new QTreeWidget(this);
    m_measureList->setObjectName(QStringLiteral("measuringList"));
    m_measureList->setHeaderLabels({QStringLiteral("Summary"), QString()});
    m_measureList->setColumnWidth(0, kMeasureLabelWidth);
    m_measureList->setColumnWidth(1, kMeasureValueWidth);
    m_measureList->setFocusPolicy(Qt::NoFocus);
    m_measureList->hide();

    connect(m_addButton, &QPushButton::clicked, this, &CPageCraft::AddCraftItem);

    m_filterDlg = new CFormulaFilterDlg(m_context.m_images, this);
}

int CPageCraft::RequirementColumnWidth(int column) const
{
    // The amounts' columns hold the widest amount of game-sized data; the others keep their
    // widths in pixels.
    const int width = kRequirementColumns[column].width;
    const char* widest = kRequirementColumns[column].widest;
    if (!widest)
        return width;
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_requirementList) + 1);
    return std::max(width, m_requirementList->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + margins);
}

// ---------------------------------------------------------------------------------------------
// The Formulas tree

void CPageCraft::FillFormulaTree()
{
    const CImageList& images = m_context.m_images;
    m_formulaTree->setUpdatesEnabled(false);
    m_formulaTree->clear();
    m_formulaItems.clear();
    m_parked = nullptr;
    m_parkedTechniques.clear();
    m_findEntries.clear();
    m_findMatch.clear();
    m_findHidden.clear();
    m_findText.clear();
    m_expandedBeforeFind.clear();

    QList<QTreeWidgetItem*> crafts;
    // Tiers 1 to 6, then "Other Tiers" for formulas whose tier is outside that range.
    std::array<std::vector<CSortEntry<CFormula>>, kTierCount + 1> tiers;
    for (const CCraft& craft : m_context.m_repo.Crafts()) {
        for (auto& tier : tiers)
            tier.clear();
        for (const CFormula& f : craft.m_formulas) {
            const bool known = f.m_tier >= 1 && f.m_tier <= kTierCount;
            tiers[known ? static_cast<size_t>(f.m_tier - 1) : kTierCount].push_back(SortEntry(f));
        }
        if (craft.m_formulas.empty())
            continue;

        QTreeWidgetItem* craftItem =
            MakeItem(DecodeDataText(craft.m_name), images.Icon(craft.m_icon), kCraftItem, &craft);
        for (size_t t = 0; t < tiers.size(); ++t) {
            if (tiers[t].empty())
                continue;
            const QString tierText =
                t < kTierCount ? QStringLiteral("Tier %1").arg(t + 1) : QStringLiteral("Other Tiers");
            QTreeWidgetItem* tierItem = MakeItem(tierText, images.Icon(kTierImage), kTierItem);
            craftItem->addChild(tierItem);
            SortByText(tiers[t]);
            QList<QTreeWidgetItem*> formulas;
            formulas.reserve(static_cast<qsizetype>(tiers[t].size()));
            for (CSortEntry<CFormula>& entry : tiers[t]) {
                QTreeWidgetItem* item =
                    MakeItem(entry.m_text, images.Icon(entry.m_record->m_icon), kFormulaItem, entry.m_record);
                formulas << item;
                m_formulaItems.try_emplace(entry.m_record->m_name, item);
                m_findEntries.push_back({item, tierItem, std::move(entry.m_text)});
            }
            tierItem->addChildren(formulas);
        }
        crafts << craftItem;
    }
    m_formulaTree->addTopLevelItems(crafts);
    m_findMatch.assign(m_findEntries.size(), 1);
    m_findHidden.assign(m_findEntries.size(), 0);
    m_formulaTree->setUpdatesEnabled(true);
}

QTreeWidgetItem* CPageCraft::SelectedFormulaItem() const
{
    QTreeWidgetItem* item = SelectedItem(m_formulaTree);
    return Kind(item) == kFormulaItem ? item : nullptr;
}

const CFormula* CPageCraft::ResolveFormulaItem(const QTreeWidgetItem* item) const
{
    if (Kind(item) != kFormulaItem || !item->parent() || !item->parent()->parent())
        return nullptr;
    // The item's own formula: two crafts, or two formulas, of one name each keep theirs.
    return Record<CFormula>(item);
}

const CFormula* CPageCraft::SelectedFormula() const
{
    return ResolveFormulaItem(SelectedFormulaItem());
}

std::vector<std::string> CPageCraft::AppliedNames() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_appliedList->topLevelItemCount()));
    for (int i = 0; i < m_appliedList->topLevelItemCount(); ++i)
        names.push_back(m_appliedList->topLevelItem(i)->data(0, kRecordRole).toByteArray().toStdString());
    return names;
}

void CPageCraft::OnFormulaSelectionChanged()
{
    m_formulaShown = true;
    // A choice of the user's replaces a selection put aside while hidden.
    if (!m_parkingSelection)
        m_parked = nullptr;
    if (const CFormula* f = SelectedFormula()) {
        if (!m_selectingFormula) {
            m_appliedList->clear();
            ShowFormula(*f);
            FillTechniqueTree(*f);
        }
        m_addButton->setEnabled(true);
        return;
    }
    ClearFormulaControls();
}

void CPageCraft::ClearFormulaControls()
{
    // The Description keeps the last formula's rows.
    m_appliedList->clear();
    m_techTree->clear();
    m_requirementModel->Clear();
    m_measureList->clear();
    m_addButton->setEnabled(false);
}

void CPageCraft::CollapseAll()
{
    m_formulaTree->collapseAll();
    KeepSelectionVisible();
}

bool CPageCraft::IsShownInTree(const QTreeWidgetItem* item)
{
    if (!item || item->isHidden())
        return false;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (p->isHidden() || !p->isExpanded())
            return false;
    return true;
}

void CPageCraft::KeepSelectionVisible()
{
    // "Add Craft Item" adds what the tree shows selected. A selected formula that the find
    // field or a collapsed branch hides is put aside with its techniques: nothing shows
    // selected and there is nothing to add until it is in view again.
    if (m_holdSelection)
        return; // the tree is being rebuilt: its state is judged once it is done
    // The tree's own list of selected items leaves hidden ones out: the current item is asked.
    QTreeWidgetItem* current = m_formulaTree->currentItem();
    const bool anySelected = current && current->isSelected();
    QTreeWidgetItem* selected = anySelected && Kind(current) == kFormulaItem ? current : nullptr;
    if (selected && !IsShownInTree(selected)) {
        m_parkedTechniques = AppliedNames();
        m_parkingSelection = true;
        m_formulaTree->clearSelection();
        m_formulaTree->setCurrentItem(nullptr);
        m_parkingSelection = false;
        m_parked = selected;
        return;
    }
    if (anySelected || !m_parked || !IsShownInTree(m_parked))
        return;
    QTreeWidgetItem* item = m_parked;
    const std::vector<std::string> techniques = std::move(m_parkedTechniques);
    m_parked = nullptr;
    m_selectingFormula = true;
    m_formulaTree->setCurrentItem(item);
    m_selectingFormula = false;
    const CFormula* f = SelectedFormula();
    if (!f)
        return;
    SetAppliedTechniques(techniques);
    ShowFormula(*f);
    FillTechniqueTree(*f);
    m_addButton->setEnabled(true);
}

void CPageCraft::SetAppliedTechniques(const std::vector<std::string>& names)
{
    m_appliedList->clear();
    CTechniqueLookup lookup(m_context.m_repo);
    for (const std::string& name : names) {
        const CTechnique* tech = lookup.Find(name);
        if (!tech)
            continue;
        QTreeWidgetItem* row = MakeItem(DecodeDataText(name), m_context.m_images.Icon(tech->m_icon), kTechniqueItem);
        row->setData(0, kRecordRole, QByteArray::fromStdString(name));
        m_appliedList->addTopLevelItem(row);
    }
}

void CPageCraft::EnterFindResults()
{
    // The first formula the find text matches is selected, in view; nothing is added.
    if (!m_findText.isEmpty()) {
        for (size_t i = 0; i < m_findEntries.size(); ++i) {
            if (!m_findMatch[i])
                continue;
            QTreeWidgetItem* item = m_findEntries[i].m_item;
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
            m_formulaTree->setCurrentItem(item);
            m_formulaTree->scrollToItem(item);
            break;
        }
    }
    m_formulaTree->setFocus(Qt::TabFocusReason);
}

void CPageCraft::OnFilterButton()
{
    // The dialog's check marks have no reader: the page stays as it is however it closes.
    m_filterDlg->exec();
}

void CPageCraft::SelectFormula(const COrderLine& line)
{
    const auto it = m_formulaItems.find(line.Name());
    if (it == m_formulaItems.end())
        return;
    QTreeWidgetItem* item = it->second;
    m_parked = nullptr;
    // A formula hidden by the find field is shown again with the whole tree.
    if (item->isHidden() || item->parent()->isHidden() || item->parent()->parent()->isHidden())
        ClearFind();

    // Its branch is opened before it is selected, so that it is never selected out of view.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_selectingFormula = true;
    m_formulaTree->setCurrentItem(item);
    m_formulaTree->scrollToItem(item);
    m_selectingFormula = false;

    SetAppliedTechniques(line.m_techNames);
    m_addButton->setEnabled(SelectedFormula() != nullptr);
    ShowFormula(line.Formula());
    FillTechniqueTree(line.Formula());
}

// ---------------------------------------------------------------------------------------------
// Description and requirements

void CPageCraft::ShowFormula(const CFormula& f)
{
    const CRepository& repo = m_context.m_repo;
    setUpdatesEnabled(false);
    const std::vector<std::string> names = AppliedNames();
    const int32_t adj = TotalSkillAdjust(repo, names);

    m_measureList->clear();
    m_description->BuildDescription(repo, f, names, adj);
    // The label column follows this formula's labels, and the value column what they leave.
    m_description->SetExtraWidth(FitDescriptionColumns());
    RenderDescription();

    m_requirementModel->SetLines(std::make_unique<CResourceLines>(repo, f, names));
    setUpdatesEnabled(true);
}

void CPageCraft::RenderDescription()
{
    CGridWidget& grid = *m_descGrid;
    grid.SetRedraw(false);
    grid.SetRows(0);
    grid.SetFormatString(QStringLiteral(">Col1|<Col2"));
    grid.SetColWidthTwips(0, kDescriptionLabelTwips);
    grid.SetColWidthTwips(1, kDescriptionValueTwips);
    FitDescriptionColumns();
    grid.SetColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    grid.SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);

    int row = 0;
    for (const CDescriptionRow& r : m_description->Rows()) {
        grid.AddItem(DecodeDataText(r.m_label) + QLatin1Char('\t') + DecodeDataText(r.m_value), row);
        const CDescriptionRowStyle style = DescriptionRowStyle(r.m_style);
        const CDescriptionCellStyle* cells[] = {&style.m_label, &style.m_value};
        for (int c = 0; c < 2; ++c) {
            const CDescriptionCellStyle& cell = *cells[c];
            if (cell.m_background)
                grid.SetCellBackColor(row, c, ColorFromRgb(*cell.m_background));
            if (cell.m_textColour)
                grid.SetCellForeColor(row, c, ColorFromRgb(*cell.m_textColour));
            if (cell.m_bold)
                grid.SetCellBold(row, c, true);
        }
        if (style.m_merged) {
            grid.SetRowMerged(row, true);
            grid.SetCellAlignment(row, 0, Qt::AlignCenter);
            grid.SetCellAlignment(row, 1, Qt::AlignCenter);
        }
        ++row;
    }
    grid.SetRedraw(true);
}

int CPageCraft::FitDescriptionColumns()
{
    CGridWidget& grid = *m_descGrid;
    const int dpi = grid.logicalDpiX();
    const int labelDefault = TwipsToPixels(kDescriptionLabelTwips, dpi);
    const int valueDefault = TwipsToPixels(kDescriptionValueTwips, dpi);
    // The room inside the frame, less a vertical scroll bar whether it shows or not, so that
    // the bar coming or going with the row count never changes the wrap.
    const int room = grid.width() - 2 * grid.frameWidth() - grid.verticalScrollBar()->sizeHint().width();

    // The widest label of a row of its own (a spanning row takes both columns), with the
    // margins the style draws the text inside.
    const QFontMetrics metrics(grid.font());
    int widest = 0;
    for (const CDescriptionRow& r : m_description->Rows())
        if (!r.Merged() && !r.m_label.empty())
            widest = std::max(widest, metrics.horizontalAdvance(DecodeDataText(r.m_label)));
    const int margins = 2 * 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    // At most half the pane, so that a freak label leaves the values room (its cell then has
    // its tooltip); never narrower than the default.
    const int label = std::max(labelDefault, std::min(widest > 0 ? widest + margins : 0, room / 2));

    // The value column keeps its default width while the pane has no more than a little room
    // to spare (the pane of the smallest window has a few pixels), then grows twice as fast as
    // the room until it takes all of it; the rows wrap wider by what it grew. When the pane
    // has no room to spare, a wider label takes its room from the value column, so that the
    // two never outgrow their defaults together.
    const int spare = room - label - valueDefault;
    const int slack = TwipsToPixels(kSpareTwips, dpi);
    const int value = spare >= 0 ? valueDefault + std::clamp(2 * (spare - slack), 0, spare)
                                 : std::max(room - label, valueDefault - (label - labelDefault));
    grid.setColumnWidth(0, label);
    grid.setColumnWidth(1, std::max(value, 1));
    return std::max(0, value - valueDefault);
}

void CPageCraft::RewrapDescription()
{
    if (m_description->Rows().empty())
        return;
    const int extra = FitDescriptionColumns();
    if (extra == m_description->ExtraWidth())
        return;
    // The same place stays in view: the scroll bar keeps its share of the range.
    QScrollBar* bar = m_descGrid->verticalScrollBar();
    const double share = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    m_description->SetExtraWidth(extra);
    RenderDescription();
    bar->setValue(int(share * bar->maximum() + 0.5));
}

// ---------------------------------------------------------------------------------------------
// Techniques

void CPageCraft::FillTechniqueTree(const CFormula& f)
{
    const CRepository& repo = m_context.m_repo;
    setUpdatesEnabled(false);
    // The groups the player opened stay open over the rebuild (applying, removing).
    QSet<QString> open;
    for (int i = 0; i < m_techTree->topLevelItemCount(); ++i)
        if (m_techTree->topLevelItem(i)->isExpanded())
            open.insert(m_techTree->topLevelItem(i)->text(0));
    m_techTree->clear();
    const std::vector<const CTechnique*> applied = ResolveTechniques(repo, AppliedNames());
    const CTechniqueFitTest fits(f, applied);
    QList<QTreeWidgetItem*> groups;
    for (const CCraft& group : repo.TechniqueGroups()) {
        const bool offers = std::any_of(group.m_formulas.begin(), group.m_formulas.end(),
                                        [&](const CTechnique& t) { return fits.Fits(t); });
        if (!offers)
            continue;
        QTreeWidgetItem* item =
            MakeItem(DecodeDataText(group.m_name), m_context.m_images.Icon(kGroupImage), kGroupItem, &group);
        item->addChild(MakeItem(kPlaceholderText, m_context.m_images.Icon(kPlaceholderImage), kPlaceholderItem));
        groups << item;
    }
    m_techTree->addTopLevelItems(groups);
    for (QTreeWidgetItem* group : groups)
        if (open.contains(group->text(0)))
            group->setExpanded(true); // fills it (OnTechniqueExpanded)
    setUpdatesEnabled(true);
}

void CPageCraft::OnTechniqueExpanded(QTreeWidgetItem* item)
{
    if (item && item->childCount() > 0 && Kind(item->child(0)) == kPlaceholderItem)
        FillTechniqueGroup(item);
}

void CPageCraft::FillTechniqueGroup(QTreeWidgetItem* groupItem)
{
    const CFormula* f = SelectedFormula();
    const CCraft* group = Record<CCraft>(groupItem);
    if (!f || !group || Kind(groupItem) != kGroupItem)
        return;
    const CRepository& repo = m_context.m_repo;
    setUpdatesEnabled(false);
    delete groupItem->child(0);

    const std::vector<const CTechnique*> applied = ResolveTechniques(repo, AppliedNames());
    const CTechniqueFitTest fits(*f, applied);
    std::vector<CSortEntry<CTechnique>> entries;
    // Every group of that name offers its techniques under the one item.
    for (const CCraft& g : repo.TechniqueGroups())
        if (g.m_name == group->m_name)
            for (const CTechnique& t : g.m_formulas)
                if (fits.Fits(t))
                    entries.push_back(SortEntry(t));
    SortByText(entries);
    QList<QTreeWidgetItem*> children;
    for (CSortEntry<CTechnique>& entry : entries) {
        QTreeWidgetItem* item =
            MakeItem(entry.m_text, m_context.m_images.Icon(entry.m_record->m_icon), kTechniqueItem, entry.m_record);
        children << item;
    }
    groupItem->addChildren(children);
    setUpdatesEnabled(true);
}

void CPageCraft::OnApply()
{
    const QTreeWidgetItem* selected = SelectedItem(m_techTree);
    if (!selected || !selected->parent() || Kind(selected) != kTechniqueItem)
        return;
    if (const CTechnique* offered = Record<CTechnique>(selected))
        ApplyTechnique(offered->m_name);
}

void CPageCraft::ApplyTechnique(const std::string& name)
{
    const CFormula* f = SelectedFormula();
    if (!f || !m_context.m_repo.FindTechnique(name, std::string_view()))
        return;
    std::vector<std::string> names = AppliedNames();
    InsertAppliedTechnique(names, name);
    SetAppliedTechniques(names);
    FillTechniqueTree(*f);
    ShowFormula(*f);
}

void CPageCraft::OnRemove()
{
    if (QTreeWidgetItem* row = SelectedItem(m_appliedList))
        delete row;
    if (const CFormula* f = SelectedFormula()) {
        FillTechniqueTree(*f);
        ShowFormula(*f);
    }
}

void CPageCraft::AddCraftItem()
{
    const CFormula* f = SelectedFormula();
    if (!f)
        return;
    COrderLine line(*f, 0, AppliedNames());
    line.m_skillAdjust = TotalSkillAdjust(m_context.m_repo, line.m_techNames);
    // The quantity is in items: as many crafts as make at least that many.
    m_context.m_order.AddOrderLine(line, CraftsForItems(m_ui->quantityBox->value(), f->m_qtyProduced));
}

// ---------------------------------------------------------------------------------------------
// Find formula

void CPageCraft::ClearFind()
{
    m_findField->clear(); // restores the whole tree through SetFindText
    SetFindText(QString());
}

void CPageCraft::SetFindText(const QString& text)
{
    if (text == m_findText)
        return;
    m_formulaTree->setUpdatesEnabled(false);
    m_holdSelection = true;

    if (text.isEmpty()) {
        for (size_t i = 0; i < m_findEntries.size(); ++i) {
            if (m_findHidden[i]) {
                m_findEntries[i].m_item->setHidden(false);
                m_findHidden[i] = 0;
            }
            m_findMatch[i] = 1;
        }
        for (int c = 0; c < m_formulaTree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* craft = m_formulaTree->topLevelItem(c);
            craft->setHidden(false);
            craft->setExpanded(false);
            for (int t = 0; t < craft->childCount(); ++t) {
                craft->child(t)->setHidden(false);
                craft->child(t)->setExpanded(false);
            }
        }
        for (QTreeWidgetItem* item : m_expandedBeforeFind)
            item->setExpanded(true);
        m_expandedBeforeFind.clear();
        m_findText.clear();
        // The selection put aside while the find text hid it comes back, in view.
        if (m_parked)
            for (QTreeWidgetItem* p = m_parked->parent(); p; p = p->parent())
                p->setExpanded(true);
        m_holdSelection = false;
        KeepSelectionVisible();
        if (QTreeWidgetItem* selected = SelectedFormulaItem())
            m_formulaTree->scrollToItem(selected);
        m_formulaTree->setUpdatesEnabled(true);
        return;
    }

    if (m_findText.isEmpty()) {
        // Remember how the player left the tree, to give it back when the field empties.
        for (int c = 0; c < m_formulaTree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* craft = m_formulaTree->topLevelItem(c);
            if (craft->isExpanded())
                m_expandedBeforeFind.push_back(craft);
            for (int t = 0; t < craft->childCount(); ++t)
                if (craft->child(t)->isExpanded())
                    m_expandedBeforeFind.push_back(craft->child(t));
        }
    }

    // A longer text matches only names that the shorter one matched: those alone are checked.
    const bool narrowing = !m_findText.isEmpty() && text.contains(m_findText, Qt::CaseInsensitive);
    m_findText = text;
    for (size_t i = 0; i < m_findEntries.size(); ++i)
        m_findMatch[i] = (!narrowing || m_findMatch[i]) && m_findEntries[i].m_text.contains(text, Qt::CaseInsensitive);

    // A tier without a match is hidden as a whole; only the formulas of a tier that shows
    // are hidden one by one, which keeps a keystroke cheap when few names match.
    for (size_t first = 0; first < m_findEntries.size();) {
        QTreeWidgetItem* tier = m_findEntries[first].m_tier;
        size_t end = first;
        bool any = false;
        for (; end < m_findEntries.size() && m_findEntries[end].m_tier == tier; ++end)
            any = any || m_findMatch[end];
        if (tier->isHidden() == any)
            tier->setHidden(!any);
        if (any) {
            for (size_t i = first; i < end; ++i) {
                const char hide = !m_findMatch[i];
                if (m_findHidden[i] != hide) {
                    m_findEntries[i].m_item->setHidden(hide);
                    m_findHidden[i] = hide;
                }
            }
            if (!tier->isExpanded())
                tier->setExpanded(true);
        }
        first = end;
    }
    // Crafts show while one of their tiers does, opened so that the matches are in view.
    for (int c = 0; c < m_formulaTree->topLevelItemCount(); ++c) {
        QTreeWidgetItem* craft = m_formulaTree->topLevelItem(c);
        bool shown = false;
        for (int t = 0; t < craft->childCount() && !shown; ++t)
            shown = !craft->child(t)->isHidden();
        if (craft->isHidden() == shown)
            craft->setHidden(!shown);
        if (shown && !craft->isExpanded())
            craft->setExpanded(true);
    }
    m_holdSelection = false;
    KeepSelectionVisible();
    m_formulaTree->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Events

void CPageCraft::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Prices and levels may have changed on the other pages meanwhile.
    if (m_formulaShown)
        if (const CFormula* f = SelectedFormula())
            ShowFormula(*f);
}

void CPageCraft::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter adds the formula while there is one; it never reaches the main window.
        if (m_addButton->isEnabled())
            m_addButton->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CPageCraft::eventFilter(QObject* watched, QEvent* event)
{
    // The Description wraps to its pane once the pane stops changing size.
    if (watched == m_descGrid && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        m_rewrapTimer->start();
    if ((watched == m_techTree || watched == m_appliedList) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the technique tree applies the technique selected there, not the formula.
        if (watched == m_techTree && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QTreeWidgetItem* item = SelectedItem(m_techTree);
            if (Kind(item) == kTechniqueItem && item->parent())
                OnApply();
            else if (item)
                m_techTree->currentItem()->setExpanded(!m_techTree->currentItem()->isExpanded());
            return true;
        }
        // Delete in the applied list removes the technique selected there.
        if (watched == m_appliedList && key == Qt::Key_Delete) {
            if (SelectedItem(m_appliedList))
                OnRemove();
            return true;
        }
    }
    // Enter or Down in the find field moves into the results; Enter never adds from there.
    if (watched == m_findField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            EnterFindResults();
            event->accept();
            return true;
        }
    }
    // Escape in a find field that holds text empties it rather than closing the window.
    if (watched == m_findField && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !m_findField->text().isEmpty()) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                m_findField->clear();
            return event->type() == QEvent::KeyPress;
        }
    }
    // Escape in a Quantity box that was changed puts it back to one rather than closing the window.
    if (watched == m_ui->quantityBox &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_ui->quantityBox->value() != 1) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                m_ui->quantityBox->setValue(1);
            return event->type() == QEvent::KeyPress;
        }
    }
    return QWidget::eventFilter(watched, event);
}
