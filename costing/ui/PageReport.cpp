#include "PageReport.h"
#include "TypeFilterGroup.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "costing/Export.h"
#include "data/Repository.h"
#include "data/TextUtil.h"
#include "order/Order.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString kProductsFormat = QStringLiteral("<Products Requested|^Qty||^Base Cost|^Final Cost");
const QString kResourcesFormat = QStringLiteral("<Resources Required|^Qty|^Efficiency|^Unit Cost|^Total Cost");
// With owned materials: the same grid width, the name column giving up the room of the two new ones.
const QString kOwnedResourcesFormat =
    QStringLiteral("<Resources Required|^Qty|^Owned|^To Get|^Efficiency|^Unit Cost|^Total Cost");
constexpr std::array<int, 7> kOwnedResourcesWidths = {2600, 800, 700, 700, 800, 1200, 1575};
constexpr int kOwnedColumn = 2;

// The grids' places, in pixels: both grids in one column below the view buttons.
constexpr int kGridX = 6;
constexpr int kGridTop = 52;
constexpr int kGridWidth = 564;
constexpr int kBothProductsHeight = 260;
constexpr int kBothResourcesTop = 319;
constexpr int kBothResourcesHeight = 182;
constexpr int kSingleHeight = 450;

// Writes the whole table into the grid's model and tells the view once: no signal per row or
// cell, so a report of thousands of rows fills at once. With `owned`, the resources' "Owned"
// and "To Get" stand after "Qty".
template <size_t N>
void FillGrid(CGridWidget& grid, const QString& format, const std::array<int, N>& widthsTwips,
              const CReportTable& table, bool owned = false)
{
    grid.SetRows(1);
    grid.SetFormatString(format);
    for (size_t c = 0; c < N; ++c)
        grid.SetColWidthTwips(static_cast<int>(c), widthsTwips[c]);
    const int rows = static_cast<int>(table.m_rows.size());
    grid.SetRows(1 + rows);
    CGridModel& model = *grid.GridModel();
    for (int r = 0; r < rows; ++r) {
        const CReportRow& row = table.m_rows[static_cast<size_t>(r)];
        const CReportRowStyle style = table.Style(static_cast<size_t>(r));
        const std::array<const std::string*, 7> cells = owned
            ? std::array<const std::string*, 7>{&row.m_cells[0], &row.m_cells[1], &row.m_owned,   &row.m_toGet,
                                                &row.m_cells[2], &row.m_cells[3], &row.m_cells[4]}
            : std::array<const std::string*, 7>{&row.m_cells[0], &row.m_cells[1], &row.m_cells[2], &row.m_cells[3],
                                                &row.m_cells[4], nullptr,         nullptr};
        for (size_t c = 0; c < N; ++c) {
            CGridModel::Cell& cell = model.CellAt(r, static_cast<int>(c));
            cell.m_text = DecodeDataText(*cells[c]);
            cell.m_hasBack = style.m_background.has_value();
            cell.m_back = style.m_background ? ColorFromRgb(*style.m_background).rgb() : 0;
            cell.m_hasFore = c == 0 && style.m_firstTextColour.has_value();
            cell.m_fore = cell.m_hasFore ? ColorFromRgb(*style.m_firstTextColour).rgb() : 0;
            cell.m_bold = style.m_bold;
        }
    }
    if (rows > 0)
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, static_cast<int>(N) - 1));
}

// Lays out `widget` and everything in it now, from the outside in, so that the controls have
// their sizes even while the page waits hidden behind another tab.
void ActivateLayouts(QWidget* widget)
{
    if (QLayout* layout = widget->layout())
        layout->activate();
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ActivateLayouts(child);
}

QGroupBox* NewGroup(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    return group;
}

} // namespace

CPageReport::CPageReport(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    CreateControls();

    // All types priced, no filter, both grids, HTML export, the flags as the repository holds them.
    m_viewBoth->setChecked(true);
    OnViewChanged();
    m_format->setCurrentIndex(0);
    m_addCharge->setChecked(m_context.m_repo.m_addCharge);
    m_addCostPerItem->setChecked(m_context.m_repo.m_addCostPerItem);
    m_addMarkup->setChecked(m_context.m_repo.m_addMarkup);
    m_useOwned->setChecked(!m_context.m_repo.m_inventory.Empty());
    m_initialised = true;
    RebuildReport();
    ActivateLayouts(this);
}

void CPageReport::CreateControls()
{
    // View buttons across the top.
    auto* view = NewGroup(QStringLiteral("View"), this);
    view->setGeometry(kGridX, 0, kGridWidth, kGridTop - 4);
    m_viewBoth = new QRadioButton(QStringLiteral("Order List and Resource List"), view);
    m_viewProducts = new QRadioButton(QStringLiteral("Order List Only"), view);
    m_viewResources = new QRadioButton(QStringLiteral("Resource List Only"), view);
    auto* viewLayout = new QHBoxLayout(view);
    viewLayout->setContentsMargins(DialogUnitsX(4), DialogUnitsY(1), DialogUnitsX(4), DialogUnitsY(1));
    for (QRadioButton* radio : {m_viewBoth, m_viewProducts, m_viewResources}) {
        viewLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &CPageReport::OnViewChanged);
    }
    viewLayout->addStretch(1);

    // The two grids, each named by its first column's header.
    m_products = new CGridWidget(this);
    m_products->setObjectName(QStringLiteral("productsGrid"));
    m_products->setAccessibleName(QStringLiteral("Products Requested"));
    m_resources = new CGridWidget(this);
    m_resources->setObjectName(QStringLiteral("resourcesGrid"));
    m_resources->setAccessibleName(QStringLiteral("Resources Required"));
    m_resources->installEventFilter(this);
    FillGrid(*m_products, kProductsFormat, kProductsWidths, {});
    FillGrid(*m_resources, kResourcesFormat, kResourcesWidths, {});

    // The options, the total and the export in a column right of the grids.
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("optionsColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(DialogUnitsY(3));
    const QMargins groupMargins(DialogUnitsX(4), DialogUnitsY(2), DialogUnitsX(4), DialogUnitsY(3));

    auto* types = new CTypeFilterGroup(column);
    m_filter = types->Presets();
    for (size_t i = 0; i < m_typeBoxes.size(); ++i)
        m_typeBoxes[i] = types->Box(i);
    connect(types, &CTypeFilterGroup::Changed, this, &CPageReport::RebuildReport);
    columnLayout->addWidget(types);

    auto* fixed = NewGroup(QStringLiteral("Fixed Prices"), column);
    auto* fixedLayout = new QVBoxLayout(fixed);
    fixedLayout->setContentsMargins(groupMargins);
    fixedLayout->setSpacing(DialogUnitsY(1));
    m_addCharge = new QCheckBox(QStringLiteral("Add Charge For Crafting"), fixed);
    m_addCostPerItem = new QCheckBox(QStringLiteral("Add Cost Per Item"), fixed);
    m_addMarkup = new QCheckBox(QStringLiteral("Add Percentage Markup"), fixed);
    for (QCheckBox* box : {m_addCharge, m_addCostPerItem, m_addMarkup})
        fixedLayout->addWidget(box);
    CRepository& repo = m_context.m_repo;
    connect(m_addCharge, &QCheckBox::clicked, this, [this, &repo](bool on) {
        repo.m_addCharge = on;
        RebuildReport();
    });
    connect(m_addCostPerItem, &QCheckBox::clicked, this, [this, &repo](bool on) {
        repo.m_addCostPerItem = on;
        RebuildReport();
    });
    connect(m_addMarkup, &QCheckBox::clicked, this, [this, &repo](bool on) {
        repo.m_addMarkup = on;
        RebuildReport();
    });
    columnLayout->addWidget(fixed);

    // What the player already owns comes off what is still to get.
    auto* ownedGroup = NewGroup(QStringLiteral("Owned Materials"), column);
    auto* ownedLayout = new QVBoxLayout(ownedGroup);
    ownedLayout->setContentsMargins(groupMargins);
    ownedLayout->setSpacing(DialogUnitsY(2));
    m_useOwned = new QCheckBox(QStringLiteral("Use Owned Materials"), ownedGroup);
    m_useOwned->setToolTip(QStringLiteral("Take what you own off what is still to get; edit \"Owned\" in the grid"));
    m_clearOwned = new QPushButton(QStringLiteral("Clear Owned..."), ownedGroup);
    m_clearOwned->setAutoDefault(false);
    ownedLayout->addWidget(m_useOwned);
    ownedLayout->addWidget(m_clearOwned, 0, Qt::AlignLeft);
    connect(m_useOwned, &QCheckBox::clicked, this, &CPageReport::RebuildReport);
    connect(m_clearOwned, &QPushButton::clicked, this, &CPageReport::OnClearOwned);
    columnLayout->addWidget(ownedGroup);

    auto* totalGroup = NewGroup(QStringLiteral("Total Cost"), column);
    auto* totalLayout = new QVBoxLayout(totalGroup);
    totalLayout->setContentsMargins(groupMargins);
    m_total = new QLabel(totalGroup);
    m_total->setObjectName(QStringLiteral("total"));
    // The amount is the label's own text, which a screen reader reads as its name; the group
    // carries the caption "Total Cost", and the label's description repeats it.
    m_total->setAccessibleDescription(QStringLiteral("Total Cost"));
    m_total->setTextFormat(Qt::PlainText);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_total->setMinimumHeight(m_total->fontMetrics().height());
    totalLayout->addWidget(m_total);
    columnLayout->addWidget(totalGroup);

    // The resources' total after the owned materials came off; shown while they are used.
    m_stillToBuyGroup = NewGroup(QStringLiteral("Still To Buy"), column);
    auto* stillLayout = new QVBoxLayout(m_stillToBuyGroup);
    stillLayout->setContentsMargins(groupMargins);
    m_stillToBuy = new QLabel(m_stillToBuyGroup);
    m_stillToBuy->setObjectName(QStringLiteral("stillToBuy"));
    m_stillToBuy->setTextFormat(Qt::PlainText);
    m_stillToBuy->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stillToBuy->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_stillToBuy->setFont(bold);
    m_stillToBuy->setMinimumHeight(m_stillToBuy->fontMetrics().height());
    stillLayout->addWidget(m_stillToBuy);
    columnLayout->addWidget(m_stillToBuyGroup);

    auto* exportGroup = NewGroup(QStringLiteral("Export"), column);
    auto* exportLayout = new QGridLayout(exportGroup);
    exportLayout->setContentsMargins(groupMargins);
    exportLayout->setHorizontalSpacing(DialogUnitsX(3));
    exportLayout->setVerticalSpacing(DialogUnitsY(2));
    m_format = new QComboBox(exportGroup);
    m_format->setObjectName(QStringLiteral("exportFormat"));
    m_format->setAccessibleName(QStringLiteral("Export"));
    m_format->addItems({QStringLiteral("HTML"), QStringLiteral("CSV")});
    m_export = new QPushButton(QStringLiteral("Export..."), exportGroup);
    m_copy = new QPushButton(QStringLiteral("Copy"), exportGroup);
    m_copy->setToolTip(QStringLiteral("Copy the resources required as a shopping list"));
    for (QPushButton* button : {m_export, m_copy})
        button->setAutoDefault(false);
    exportLayout->addWidget(m_format, 0, 0, 1, 2);
    exportLayout->addWidget(m_export, 1, 0);
    exportLayout->addWidget(m_copy, 1, 1);
    connect(m_export, &QPushButton::clicked, this, &CPageReport::OnExport);
    connect(m_copy, &QPushButton::clicked, this, &CPageReport::OnCopy);
    columnLayout->addWidget(exportGroup);
    columnLayout->addStretch(1);

    // The grids take their twips widths, or more when a scroll bar needs room beside them.
    m_gridWidth = std::max({kGridWidth, m_products->PreferredWidth(), m_resources->PreferredWidth()});
    view->setFixedWidth(m_gridWidth);
    const int columnX = kGridX + m_gridWidth + DialogUnitsX(4);
    column->setGeometry(columnX, 0, DialogUnitsX(108), kGridTop + kSingleHeight);

    // Tab order: top left to bottom right.
    QWidget* order[] = {m_viewBoth, m_viewProducts, m_viewResources, m_products, m_resources, m_filter};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    QWidget* previous = m_filter;
    for (QWidget* next : std::initializer_list<QWidget*>{
             m_typeBoxes[0], m_typeBoxes[1],   m_typeBoxes[2], m_typeBoxes[3], m_typeBoxes[4],
             m_typeBoxes[5], m_typeBoxes[6],   m_typeBoxes[7], m_typeBoxes[8], m_typeBoxes[9],
             m_addCharge,    m_addCostPerItem, m_addMarkup,    m_useOwned,     m_clearOwned,
             m_total,        m_stillToBuy,     m_format,       m_export,       m_copy}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

CReportOptions CPageReport::Options() const
{
    CReportOptions options;
    for (size_t i = 0; i < m_typeBoxes.size(); ++i)
        options.m_types[i] = m_typeBoxes[i]->isChecked();
    if (m_useOwned->isChecked())
        options.m_inventory = &m_context.m_repo.m_inventory;
    return options;
}

void CPageReport::RebuildReport()
{
    if (!m_initialised)
        return;
    m_report = ::RebuildReport(m_context.m_order, m_context.m_repo, Options());

    setUpdatesEnabled(false);
    FillGrid(*m_products, kProductsFormat, kProductsWidths, m_report.m_products);
    if (m_report.m_usesInventory) {
        FillGrid(*m_resources, kOwnedResourcesFormat, kOwnedResourcesWidths, m_report.m_resources, true);
        const CReportTable& resources = m_report.m_resources;
        m_resources->SetNumberColumnEditable(
            kOwnedColumn, std::numeric_limits<int32_t>::max(),
            [&resources](int row) {
                return row >= 0 && static_cast<size_t>(row) < resources.m_rows.size() &&
                    resources.m_rows[static_cast<size_t>(row)].m_kind != EReportRowKind::Total;
            },
            [this](int row, const QString& text) { SetOwned(row, text); });
    } else {
        m_resources->SetNumberColumnEditable(-1, 0, {}, {});
        FillGrid(*m_resources, kResourcesFormat, kResourcesWidths, m_report.m_resources);
    }
    m_products->SelectRange(1, 0, 1, 4);
    m_total->setText(DecodeDataText(m_report.m_totalShown));
    m_stillToBuy->setText(DecodeDataText(m_report.m_stillToBuy));
    m_stillToBuyGroup->setVisible(m_report.m_usesInventory);
    m_clearOwned->setEnabled(!m_context.m_repo.m_inventory.Empty());
    setUpdatesEnabled(true);
}

void CPageReport::SetOwned(int row, const QString& text)
{
    if (row < 0 || static_cast<size_t>(row) >= m_report.m_resources.m_rows.size())
        return;
    const std::string name(OwnedNameOfRow(m_report.m_resources.m_rows[static_cast<size_t>(row)]));
    bool ok = false;
    const qlonglong qty = text.toLongLong(&ok);
    if (!ok || name.empty())
        return;
    m_context.m_repo.m_inventory.Set(name, static_cast<int32_t>(std::clamp<qlonglong>(qty, 0, INT32_MAX)));
    SaveOwned();
    // The grid is still closing its editor: the report is rebuilt once it has.
    QMetaObject::invokeMethod(this, &CPageReport::RebuildReport, Qt::QueuedConnection);
}

void CPageReport::SaveOwned()
{
    CRepository& repo = m_context.m_repo;
    const std::string path = InventoryPath(repo.m_dataDir);
    std::string reason;
    repo.m_inventoryUnsaved = !SaveInventory(path, repo.m_inventory, &reason);
    if (repo.m_inventoryUnsaved)
        m_context.m_prompts.ShowMessage(this, CannotWriteMessage(FromPath(path), reason));
}

void CPageReport::OnClearOwned()
{
    if (m_context.m_repo.m_inventory.Empty())
        return;
    const int answer = m_context.m_prompts.Ask(this, QStringLiteral("Clear every owned quantity?"),
                                               {QStringLiteral("Clear"), QStringLiteral("Cancel")});
    if (answer != 0)
        return;
    m_context.m_repo.m_inventory.Clear();
    SaveOwned();
    RebuildReport();
}

void CPageReport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RebuildReport();
}

bool CPageReport::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in the resources grid copies the shopping list, not just the current cell.
    if (watched == m_resources && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            if (event->type() == QEvent::KeyPress)
                OnCopy();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPageReport::OnViewChanged()
{
    const int width = m_gridWidth;
    if (m_viewProducts->isChecked()) {
        m_products->setGeometry(kGridX, kGridTop, width, kSingleHeight);
        m_products->show();
        m_resources->hide();
    } else if (m_viewResources->isChecked()) {
        m_resources->setGeometry(kGridX, kGridTop, width, kSingleHeight);
        m_resources->show();
        m_products->hide();
    } else {
        m_products->setGeometry(kGridX, kGridTop, width, kBothProductsHeight);
        m_resources->setGeometry(kGridX, kBothResourcesTop, width, kBothResourcesHeight);
        m_products->show();
        m_resources->show();
    }
}

void CPageReport::OnExport()
{
    if (m_format->currentText() == QLatin1String("HTML"))
        ExportHtmlPage();
    else
        ExportCsvFile();
}

void CPageReport::ExportHtmlPage()
{
    // The page goes to the data directory's Tmp folder. An installed data directory is
    // read-only for ordinary users; then the user's cache folder takes the page instead. The
    // user did not name this file, so it is never written through a link: a Tmp folder that is
    // a link is passed over for the cache folder, and a link named order.html is replaced.
    // The reason shown, when both fail, is the one of the data directory's folder.
    const std::string page = FormatHtml(m_report);
    std::string reason;
    const auto tryWrite = [&page, &reason](const QString& dir) -> QString {
        std::string why;
        if (dir.isEmpty())
            why = "no folder";
        else if (!QFileInfo(dir).isSymLink() && !QDir().mkpath(dir))
            why = "the folder cannot be created";
        else if (WriteFileInFolder(ToPath(dir), "order.html", page, &why))
            return QDir(dir).filePath(QStringLiteral("order.html"));
        if (reason.empty())
            reason = why;
        return {};
    };
    const QString tmpDir = FromPath(m_context.m_repo.m_settings.m_tmpDir);
    const QString tmpPath = QDir(tmpDir).filePath(QStringLiteral("order.html"));
    QString written = tryWrite(tmpDir);
    const bool fallback = written.isEmpty();
    if (fallback)
        written = tryWrite(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    if (written.isEmpty()) {
        m_context.m_prompts.ShowMessage(this, CannotWriteMessage(tmpPath, reason));
        return;
    }
    // The page is not where the data directory keeps it: the user is told where it went.
    if (fallback)
        m_context.m_prompts.ShowMessage(
            this,
            CannotWriteMessage(tmpPath, reason) +
                QStringLiteral("\nThe page was written to %1 instead.").arg(QDir::toNativeSeparators(written)));
    m_openUrl(QUrl::fromLocalFile(written));
}

void CPageReport::ExportCsvFile()
{
    const QString path =
        m_context.m_prompts.GetSaveFileName(this, FromPath(m_context.m_repo.m_settings.m_orderDir),
                                            QStringLiteral("CSV Files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    std::string reason;
    if (!ExportCsv(ToPath(path), m_report, &reason))
        m_context.m_prompts.ShowMessage(this, CannotWriteMessage(path, reason));
}

QString CPageReport::ShoppingList() const
{
    QStringList lines;
    for (const std::string& line : ShoppingListLines(m_report))
        lines << DecodeDataText(line);
    return lines.join(QLatin1Char('\n'));
}

void CPageReport::OnCopy()
{
    QApplication::clipboard()->setText(ShoppingList());
}
