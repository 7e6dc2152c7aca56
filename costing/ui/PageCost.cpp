#include "PageCost.h"
#include "TypeFilterGroup.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/NumberValidator.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "costing/Report.h"
#include "data/Repository.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lays out `widget` and everything in it now, from the outside in, so that the controls have
// their sizes even while the page waits hidden behind another tab.
void ActivateLayouts(QWidget* widget)
{
    if (QLayout* layout = widget->layout())
        layout->activate();
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ActivateLayouts(child);
}

const int kWidthsTwips[] = {4000, 2125, 1525};
// The text of a row whose name an earlier row already prices.
const uint32_t kUnusedText = 0x808080;
const QSize kPageSize(756, 548);

} // namespace

CPageCost::CPageCost(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    CreateControls();
    FillCostGrid();
    // The page's size in the sheet until the sheet gives it its own.
    resize(kPageSize);
    ActivateLayouts(this);
}

void CPageCost::CreateControls()
{
    // The file across the top, with its two commands.
    auto* fileLabel = new QLabel(QStringLiteral("File"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setReadOnly(true);
    m_file->setAccessibleName(QStringLiteral("File"));
    fileLabel->setBuddy(m_file);
    m_load = new QPushButton(QStringLiteral("Load..."), this);
    m_saveAs = new QPushButton(QStringLiteral("Save As..."), this);
    for (QPushButton* button : {m_load, m_saveAs})
        button->setAutoDefault(false);
    connect(m_load, &QPushButton::clicked, this, &CPageCost::OnLoad);
    connect(m_saveAs, &QPushButton::clicked, this, &CPageCost::OnSaveAs);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_load);
    fileRow->addWidget(m_saveAs);

    // The price list on the left.
    m_grid = new CGridWidget(this);
    m_grid->setObjectName(QStringLiteral("costGrid"));
    m_grid->setAccessibleName(QStringLiteral("Components"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetFormatString(QStringLiteral("<Resource|^Type|^Cost"));
    for (int c = 0; c < 3; ++c)
        m_grid->SetColWidthTwips(c, kWidthsTwips[c]);
    m_grid->setFixedWidth(m_grid->PreferredWidth());
    connect(m_grid, &CGridWidget::SelectionChanged, this, &CPageCost::ShowSelectedPrice);

    // The filter and the price editors on the right.
    const QMargins groupMargins(DialogUnitsX(4), DialogUnitsY(2), DialogUnitsX(4), DialogUnitsY(3));
    auto* types = new CTypeFilterGroup(this);
    m_filter = types->Presets();
    for (size_t i = 0; i < m_typeBoxes.size(); ++i)
        m_typeBoxes[i] = types->Box(i);
    connect(types, &CTypeFilterGroup::Changed, this, &CPageCost::FillCostGrid);

    auto* price = new QGroupBox(QStringLiteral("Price"), this);
    auto* priceLayout = new QGridLayout(price);
    priceLayout->setContentsMargins(groupMargins);
    priceLayout->setHorizontalSpacing(DialogUnitsX(2));
    priceLayout->setVerticalSpacing(DialogUnitsY(2));
    auto* nameLabel = new QLabel(QStringLiteral("Name"), price);
    auto* typeLabel = new QLabel(QStringLiteral("Type"), price);
    m_name = new QLabel(price);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_type = new QLabel(price);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setAccessibleName(QStringLiteral("Type"));
    for (QLabel* text : {m_name, m_type}) {
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setMinimumWidth(0);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    priceLayout->addWidget(nameLabel, 0, 0);
    priceLayout->addWidget(m_name, 0, 1, 1, 6);
    priceLayout->addWidget(typeLabel, 1, 0);
    priceLayout->addWidget(m_type, 1, 1, 1, 6);

    // Gold (each "m" counting as 100 gold), silver and copper: digits only, no more than the
    // field behind each editor stores.
    const struct
    {
        QLineEdit** edit;
        const char* unit;
        const char* description;
        int64_t max;
    } coins[] = {{&m_gold, "g", "Gold", CMoney::kMaxEditorGold},
                 {&m_silver, "s", "Silver", INT32_MAX},
                 {&m_copper, "c", "Copper", INT32_MAX}};
    auto* coinRow = new QHBoxLayout;
    coinRow->setSpacing(DialogUnitsX(2));
    for (const auto& coin : coins) {
        auto* edit = new QLineEdit(price);
        edit->setObjectName(QString::fromLatin1(coin.description).toLower());
        edit->setValidator(new CNumberValidator(coin.max, edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setAccessibleName(QString::fromLatin1(coin.unit));
        edit->setAccessibleDescription(QString::fromLatin1(coin.description));
        auto* unit = new QLabel(QString::fromLatin1(coin.unit), price);
        unit->setBuddy(edit);
        coinRow->addWidget(edit, 1);
        coinRow->addWidget(unit);
        *coin.edit = edit;
    }
    priceLayout->addLayout(coinRow, 2, 0, 1, 7);
    m_set = new QPushButton(QStringLiteral("Set"), price);
    m_set->setAutoDefault(false);
    connect(m_set, &QPushButton::clicked, this, &CPageCost::OnSet);
    priceLayout->addWidget(m_set, 3, 4, 1, 3);
    priceLayout->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(DialogUnitsY(3));
    column->addWidget(types);
    column->addWidget(price);
    column->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(m_grid);
    body->addLayout(column, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(fileRow);
    page->addLayout(body, 1);

    // Tab order: top left to bottom right.
    QWidget* order[] = {m_file,         m_load,         m_saveAs,       m_grid,         m_filter,
                        m_typeBoxes[0], m_typeBoxes[1], m_typeBoxes[2], m_typeBoxes[3], m_typeBoxes[4],
                        m_typeBoxes[5], m_typeBoxes[6], m_typeBoxes[7], m_typeBoxes[8], m_typeBoxes[9],
                        m_gold,         m_silver,       m_copper,       m_set};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void CPageCost::FillCostGrid()
{
    const CRepository& repo = m_context.m_repo;
    m_file->setText(FromPath(repo.CurrentCostFile()));

    setUpdatesEnabled(false);
    m_grid->SetRows(1);
    std::array<bool, 10> boxes{};
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = m_typeBoxes[i]->isChecked();
    const CPriceList& list = repo.m_priceList;
    m_shown = ListedEntries(list.Entries(), boxes);
    // The rows go into the model in one pass, the view told once.
    const int rows = static_cast<int>(m_shown.size());
    m_grid->SetRows(1 + rows);
    CGridModel& model = *m_grid->GridModel();
    const QString unused = QStringLiteral("Not used: an earlier row of this name sets the price");
    for (int r = 0; r < rows; ++r) {
        const size_t index = m_shown[static_cast<size_t>(r)];
        const CComponentPrice& entry = list.Entries()[index];
        // Lookups take the first entry of a name: a later one is drawn greyed and says why.
        const bool used = list.IsFirstOfName(index);
        const bool odd = (r + 1) % 2 == 1; // grid rows count from 1 under the header
        const QString texts[] = {DecodeDataText(entry.m_name), DecodeDataText(entry.m_type),
                                 DecodeDataText(entry.m_cost.Format())};
        const uint32_t backs[] = {odd ? 0xF0F0FFu : 0xF0F0F0u, odd ? 0xE8E8F8u : 0xE8E8E8u,
                                  odd ? 0xF0F0FFu : 0xF0F0F0u};
        for (int c = 0; c < 3; ++c) {
            CGridModel::Cell& cell = model.CellAt(r, c);
            cell.m_text = texts[c];
            cell.m_hasBack = true;
            cell.m_back = ColorFromRgb(backs[c]).rgb();
            if (!used) {
                cell.m_hasFore = true;
                cell.m_fore = ColorFromRgb(kUnusedText).rgb();
                cell.m_toolTip = unused;
            }
        }
    }
    if (rows > 0) {
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, 2));
        m_grid->SelectRange(1, 0, 1, 2);
        ShowSelectedPrice();
    } else {
        // Nothing is selected, so nothing is left in the editors for "Set" to seem to apply.
        for (QLabel* text : {m_name, m_type})
            text->clear();
        for (QLineEdit* edit : {m_gold, m_silver, m_copper})
            edit->clear();
    }
    setUpdatesEnabled(true);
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
    const CComponentPrice* entry = ShownEntry(m_grid->Row());
    if (!entry)
        return;
    // Every part of the price shows: gold counts the "m" part as 100 gold each.
    m_name->setText(DecodeDataText(entry->m_name));
    m_type->setText(DecodeDataText(entry->m_type));
    m_gold->setText(QString::number(entry->m_cost.EditorGold()));
    m_silver->setText(QString::number(entry->m_cost.m_silver));
    m_copper->setText(QString::number(entry->m_cost.m_copper));
}

void CPageCost::OnSet()
{
    const int r = m_grid->Row();
    const CComponentPrice* entry = ShownEntry(r);
    if (!entry)
        return;
    // The amount keeps its fields as typed (1500 copper stays 1500c until arithmetic), and an
    // untouched gold keeps the price's own m and gold fields. The selected row alone changes.
    const CMoney cost = CMoney::FromEditors(m_gold->text().toLongLong(), m_silver->text().toInt(),
                                            m_copper->text().toInt(), entry->m_cost);
    m_context.m_repo.m_priceList.SetPriceAt(m_shown[static_cast<size_t>(r - 1)], cost);
    m_grid->SetTextMatrix(r, 2, DecodeDataText(cost.Format()));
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
    if (loaded.Load(ToPath(path)) != CPriceList::LoadResult::Loaded) {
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
