#include "PageCost.h"
#include "TypeFilterGroup.h"
#include "ui_PageCost.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/PageForm.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "costing/Report.h"
#include "data/Repository.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const int kWidthsTwips[] = {4000, 2125, 1525};
// The text of a row whose name an earlier row already prices.
const uint32_t kUnusedText = 0x808080;

} // namespace

CPageCost::CPageCost(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ui(std::make_unique<Ui::PageCost>())
{
    m_ui->setupUi(this);
    NoDefaultButtons(this);
    // The filter and the price keep their width; the grid takes the rest.
    m_ui->rightColumn->setFixedWidth(DialogUnitsX(144));
    connect(m_ui->loadButton, &QPushButton::clicked, this, &CPageCost::OnLoad);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &CPageCost::OnSave);
    connect(m_ui->saveAsButton, &QPushButton::clicked, this, &CPageCost::OnSaveAs);

    // The price list on the left: one row per entry, the name column taking the room.
    CGridWidget* grid = m_ui->costGrid;
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetFormatString(QStringLiteral("<Resource|^Type|^Cost"));
    for (int c = 0; c < 3; ++c)
        grid->SetColWidthTwips(c, kWidthsTwips[c]);
    grid->SetStretchColumn(0);
    connect(grid, &CGridWidget::SelectionChanged, this, &CPageCost::ShowSelectedPrice);
    connect(m_ui->typeFilter, &CTypeFilterGroup::Changed, this, &CPageCost::FillCostGrid);

    // Gold (each "m" counting as 100 gold), silver and copper: digits only, no more than the
    // field behind each editor stores; Enter in any of them sets the price.
    MakeNumberEdit(m_ui->gold, CMoney::kMaxEditorGold);
    MakeNumberEdit(m_ui->silver, INT32_MAX);
    MakeNumberEdit(m_ui->copper, INT32_MAX);
    for (QLineEdit* edit : {m_ui->gold, m_ui->silver, m_ui->copper})
        PressOnEnter(edit, m_ui->setButton);
    connect(m_ui->setButton, &QPushButton::clicked, this, &CPageCost::OnSet);

    QList<QWidget*> order{m_ui->file, m_ui->loadButton, m_ui->saveButton, m_ui->saveAsButton, grid, FilterCombo()};
    for (int i = 0; i < 10; ++i)
        order << TypeBox(i);
    order << m_ui->gold << m_ui->silver << m_ui->copper << m_ui->setButton;
    ChainTabOrder(order);

    FillCostGrid();
    LayOutHiddenPage(this);
}

CPageCost::~CPageCost() = default;

CGridWidget* CPageCost::Grid() const
{
    return m_ui->costGrid;
}
QLineEdit* CPageCost::FileEdit() const
{
    return m_ui->file;
}
QComboBox* CPageCost::FilterCombo() const
{
    return m_ui->typeFilter->Presets();
}
QCheckBox* CPageCost::TypeBox(int type) const
{
    return m_ui->typeFilter->Box(static_cast<size_t>(type));
}
QLabel* CPageCost::NameText() const
{
    return m_ui->name;
}
QLabel* CPageCost::TypeText() const
{
    return m_ui->type;
}
QLineEdit* CPageCost::GoldEdit() const
{
    return m_ui->gold;
}
QLineEdit* CPageCost::SilverEdit() const
{
    return m_ui->silver;
}
QLineEdit* CPageCost::CopperEdit() const
{
    return m_ui->copper;
}

void CPageCost::FillCostGrid()
{
    const CRepository& repo = m_context.m_repo;
    m_ui->file->setText(FromPath(repo.CurrentCostFile()));

    setUpdatesEnabled(false);
    CGridWidget* grid = m_ui->costGrid;
    grid->SetRows(1);
    const CPriceList& list = repo.m_priceList;
    m_shown = ListedEntries(list.Entries(), m_ui->typeFilter->Types());
    m_filledEntries = list.Entries().size();
    // The rows go into the model in one pass, the view told once.
    const int rows = static_cast<int>(m_shown.size());
    grid->SetRows(1 + rows);
    for (int r = 1; r <= rows; ++r)
        ShowRow(r);
    if (rows > 0) {
        CGridModel& model = *grid->GridModel();
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, 2));
        grid->SelectRange(1, 0, 1, 2);
        ShowSelectedPrice();
    } else {
        // Nothing is selected, so nothing is left in the editors for "Set" to seem to apply.
        for (QLabel* text : {m_ui->name, m_ui->type})
            text->clear();
        for (QLineEdit* edit : {m_ui->gold, m_ui->silver, m_ui->copper})
            edit->clear();
    }
    setUpdatesEnabled(true);
}

void CPageCost::ShowRow(int r)
{
    const CComponentPrice* entry = ShownEntry(r);
    if (!entry)
        return;
    const size_t index = m_shown[static_cast<size_t>(r - 1)];
    // Lookups take the first entry of a name: a later one is drawn greyed and says why.
    const bool used = m_context.m_repo.m_priceList.IsFirstOfName(index);
    const QString texts[] = {DecodeDataText(entry->m_name), DecodeDataText(entry->m_type),
                             DecodeDataText(entry->m_cost.Format())};
    CGridModel& model = *m_ui->costGrid->GridModel();
    for (int c = 0; c < 3; ++c) {
        CGridModel::Cell& cell = model.CellAt(r - 1, c);
        cell.m_text = texts[c];
        cell.m_hasBack = true;
        cell.m_back = RowBandColour(r, c == 1).rgb();
        cell.m_hasFore = !used;
        cell.m_fore = used ? 0 : ColorFromRgb(kUnusedText).rgb();
        cell.m_toolTip = used ? QString() : QStringLiteral("Not used: an earlier row of this name sets the price");
    }
}

void CPageCost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_context.m_repo.m_priceList.Entries().size() != m_filledEntries)
        FillCostGrid();
}

const CComponentPrice* CPageCost::ShownEntry(int row) const
{
    if (row <= 0 || row > static_cast<int>(m_shown.size()))
        return nullptr;
    const auto& entries = m_context.m_repo.m_priceList.Entries();
    const size_t index = m_shown[static_cast<size_t>(row - 1)];
    return index < entries.size() ? &entries[index] : nullptr;
}

void CPageCost::ShowSelectedPrice()
{
    const CComponentPrice* entry = ShownEntry(m_ui->costGrid->Row());
    if (!entry)
        return;
    // Every part of the price shows: gold counts the "m" part as 100 gold each.
    m_ui->name->setText(DecodeDataText(entry->m_name));
    m_ui->type->setText(DecodeDataText(entry->m_type));
    m_ui->gold->setText(QString::number(entry->m_cost.EditorGold()));
    m_ui->silver->setText(QString::number(entry->m_cost.m_silver));
    m_ui->copper->setText(QString::number(entry->m_cost.m_copper));
}

void CPageCost::OnSet()
{
    const int r = m_ui->costGrid->Row();
    const CComponentPrice* entry = ShownEntry(r);
    if (!entry)
        return;
    // The amount keeps its fields as typed (1500 copper stays 1500c until arithmetic), and an
    // untouched gold keeps the price's own m and gold fields. The selected row alone changes.
    const CMoney cost = CMoney::FromEditors(m_ui->gold->text().toLongLong(), m_ui->silver->text().toInt(),
                                            m_ui->copper->text().toInt(), entry->m_cost);
    m_context.m_repo.m_priceList.SetPriceAt(m_shown[static_cast<size_t>(r - 1)], cost);
    ShowRow(r);
    m_ui->costGrid->GridModel()->CellChanged(r - 1, 2);
}

QString CPageCost::CostDir() const
{
    return FromPath(m_context.m_repo.m_settings.m_costDir);
}

void CPageCost::OnLoad()
{
    const QString path = m_context.m_prompts.GetOpenFileName(this, CostDir(), XmlFileFilter(), QStringLiteral("xml"));
    if (path.isEmpty())
        return;
    // The file is read aside first: a file that is not a price list leaves the current list,
    // with any prices set but not yet saved, and the current file as they were.
    CPriceList loaded;
    std::string reason;
    const CPriceList::LoadResult read = loaded.Load(ToPath(path), &reason);
    if (read == CPriceList::LoadResult::Unreadable) {
        m_context.m_prompts.ShowMessage(this, CannotReadMessage(path, reason));
        return;
    }
    if (read != CPriceList::LoadResult::Loaded) {
        m_context.m_prompts.ShowMessage(this, QStringLiteral("File is not a valid Cost File"));
        return;
    }
    CRepository& repo = m_context.m_repo;
    repo.m_priceList = std::move(loaded);
    repo.m_settings.m_currentCostFile = ToPath(path);
    FillCostGrid();
}

void CPageCost::OnSaveAs()
{
    // The rows shown are saved; when the filter hides some of the list, the user decides.
    const auto& all = m_context.m_repo.m_priceList.Entries();
    std::vector<size_t> rows = m_shown;
    if (rows.size() < all.size()) {
        const QString question =
            QStringLiteral("Save only the %1 rows shown, or all %2?").arg(rows.size()).arg(all.size());
        const int choice = m_context.m_prompts.Ask(
            this, question, {QStringLiteral("Shown Rows"), QStringLiteral("All Rows"), QStringLiteral("Cancel")});
        if (choice == 1) {
            rows.resize(all.size());
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i] = i;
        } else if (choice != 0) {
            return;
        }
    }
    const QString path = m_context.m_prompts.GetSaveFileName(this, CostDir(), XmlFileFilter(), QStringLiteral("xml"));
    if (path.isEmpty())
        return;
    Save(path, rows);
}

void CPageCost::OnSave()
{
    // The whole list goes back to the file it came from; a list from no file is saved as a new one.
    const std::string current = m_context.m_repo.CurrentCostFile();
    if (current.empty()) {
        OnSaveAs();
        return;
    }
    std::vector<size_t> rows(m_context.m_repo.m_priceList.Entries().size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    Save(FromPath(current), rows);
}

void CPageCost::Save(const QString& path, const std::vector<size_t>& rows)
{
    const auto& all = m_context.m_repo.m_priceList.Entries();
    std::vector<CComponentPrice> entries;
    entries.reserve(rows.size());
    for (size_t index : rows)
        if (index < all.size())
            entries.push_back(all[index]);
    std::string reason;
    if (!SavePriceList(ToPath(path), entries, &reason))
        m_context.m_prompts.ShowMessage(this, CannotWriteMessage(path, reason));
    else
        m_context.m_repo.m_priceList.MarkSaved(); // the prices set are in a file now
}
