#include "PageReport.h"
#include "TypeFilterGroup.h"
#include "ui_PageReport.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/PageForm.h"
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
#include <QHash>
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

// The windows say "Crafts" for the products' quantity: the number of crafts ordered, where the
// order list counts the items they make. Files and exports keep "Qty".
const QString kProductsFormat = QStringLiteral("<Products Requested|^Crafts||^Base Cost|^Final Cost");
// "Crafts" is wider than "Qty"; the name column, which stretches, gives up the room.
constexpr std::array<int, 5> kProductsWindowWidths = {4800, 700, 0, 1300, 1550};
const QString kResourcesFormat = QStringLiteral("<Resources Required|^Qty|^Efficiency|^Unit Cost|^Total Cost");
// With owned materials: the same grid width, the name column giving up the room of the two new ones.
const QString kOwnedResourcesFormat =
    QStringLiteral("<Resources Required|^Qty|^Owned|^To Get|^Efficiency|^Unit Cost|^Total Cost");
constexpr std::array<int, 7> kOwnedResourcesWidths = {2600, 800, 700, 700, 800, 1200, 1575};
constexpr int kOwnedColumn = 2;

// What a column of the report's grids means, as its header's tooltip.
QString HeaderToolTip(const QString& header)
{
    static const QHash<QString, QString> tips = {
        {QStringLiteral("Crafts"), QStringLiteral("Crafts ordered: how many times the formula is made")},
        {QStringLiteral("Base Cost"), QStringLiteral("The resources of one craft at the price list's prices")},
        {QStringLiteral("Final Cost"),
         QStringLiteral("All crafts of the line, with the fixed prices ticked (cost per item, markup)")},
        {QStringLiteral("Qty"), QStringLiteral("Units of the resource the whole order needs")},
        {QStringLiteral("Owned"), QStringLiteral("Units you own; double-click to edit")},
        {QStringLiteral("To Get"), QStringLiteral("Units still to get after what you own")},
        {QStringLiteral("Efficiency"),
         QStringLiteral("How near your current skill is to the optimum: at 100% the fewest units are used. "
                        "\"Too Low\": your skill is below the formula's minimum")},
        {QStringLiteral("Unit Cost"), QStringLiteral("The price of one unit in the price list")},
        {QStringLiteral("Total Cost"), QStringLiteral("Units still to get times the unit cost")},
    };
    return tips.value(header);
}

// The text colour of a resource the price list has no price for, and what its cells say.
constexpr uint32_t kNoPriceText = 0xB00000;
const QString kNoPriceTip = QStringLiteral("No price in the price list: double-click to add one");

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
    for (int c = 0; c < grid.Cols(); ++c)
        grid.GridModel()->SetHeaderToolTip(c, HeaderToolTip(grid.GridModel()->Header(c)));
    const int rows = static_cast<int>(table.m_rows.size());
    grid.SetRows(1 + rows);
    CGridModel& model = *grid.GridModel();
    for (int r = 0; r < rows; ++r) {
        const CReportRow& row = table.m_rows[static_cast<size_t>(r)];
        const CReportRowStyle style = table.Style(static_cast<size_t>(r));
        const auto index = static_cast<size_t>(r);
        const auto text = [&](size_t column) { return table.Cell(index, column); };
        const std::array<std::string_view, 7> cells = owned
            ? std::array<std::string_view, 7>{text(0), text(1), table.Owned(index), table.ToGet(index), text(2),
                                              text(3), text(4)}
            : std::array<std::string_view, 7>{text(0), text(1), text(2), text(3), text(4), {}, {}};
        for (size_t c = 0; c < N; ++c) {
            CGridModel::Cell& cell = model.CellAt(r, static_cast<int>(c));
            cell.m_text = DecodeDataText(cells[c]);
            cell.m_hasBack = style.m_background.has_value();
            cell.m_back = style.m_background ? ColorFromRgb(*style.m_background).rgb() : 0;
            cell.m_hasFore = c == 0 && style.m_firstTextColour.has_value();
            cell.m_fore = cell.m_hasFore ? ColorFromRgb(*style.m_firstTextColour).rgb() : 0;
            cell.m_bold = style.m_bold;
            // A resource the price list lacks: its name in red, and every cell says so.
            cell.m_toolTip = row.m_noPrice ? kNoPriceTip : QString();
            if (row.m_noPrice && c == 0) {
                cell.m_hasFore = true;
                cell.m_fore = ColorFromRgb(kNoPriceText).rgb();
            }
        }
    }
    if (rows > 0)
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, static_cast<int>(N) - 1));
}

} // namespace

CPageReport::CPageReport(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ui(std::make_unique<Ui::PageReport>())
    , m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    m_ui->setupUi(this);
    NoDefaultButtons(this);
    // The options keep the width of their longest caption; the grids take the rest.
    m_ui->optionsColumn->setFixedWidth(DialogUnitsX(108));

    for (QRadioButton* radio : {m_ui->viewBoth, m_ui->viewProducts, m_ui->viewResources})
        connect(radio, &QRadioButton::clicked, this, &CPageReport::OnViewChanged);

    // The grids, the name columns taking the room the others leave.
    for (CGridWidget* grid : {m_ui->productsGrid, m_ui->resourcesGrid})
        grid->SetStretchColumn(0);
    m_ui->resourcesGrid->installEventFilter(this);
    connect(m_ui->resourcesGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The owned quantities are edited in place; any other cell of a resource without a
        // price offers to add one.
        if (!(m_report.m_usesInventory && index.column() == kOwnedColumn))
            OfferPrice(index.row());
    });
    FillGrid(*m_ui->productsGrid, kProductsFormat, kProductsWindowWidths, {});
    FillGrid(*m_ui->resourcesGrid, kResourcesFormat, kResourcesWidths, {});

    connect(m_ui->typeFilter, &CTypeFilterGroup::Changed, this, &CPageReport::RebuildReport);
    for (QCheckBox* box : {m_ui->addCharge, m_ui->addCostPerItem, m_ui->addMarkup, m_ui->useOwned})
        connect(box, &QCheckBox::clicked, this, &CPageReport::RebuildReport);
    connect(m_ui->clearOwned, &QPushButton::clicked, this, &CPageReport::OnClearOwned);
    connect(m_ui->exportButton, &QPushButton::clicked, this, &CPageReport::OnExport);
    connect(m_ui->copyButton, &QPushButton::clicked, this, &CPageReport::OnCopy);

    // The amounts in bold, each a line high even while empty.
    for (QLabel* amount : {m_ui->total, m_ui->stillToBuy}) {
        QFont bold = amount->font();
        bold.setBold(true);
        amount->setFont(bold);
        amount->setMinimumHeight(amount->fontMetrics().height());
    }

    QList<QWidget*> order{m_ui->viewBoth,     m_ui->viewProducts,  m_ui->viewResources,
                          m_ui->productsGrid, m_ui->resourcesGrid, FilterCombo()};
    for (int i = 0; i < 10; ++i)
        order << TypeBox(i);
    order << m_ui->addCharge << m_ui->addCostPerItem << m_ui->addMarkup << m_ui->useOwned << m_ui->clearOwned
          << m_ui->total << m_ui->stillToBuy << m_ui->exportFormat << m_ui->exportButton << m_ui->copyButton;
    ChainTabOrder(order);

    // All types priced, no filter, both grids, HTML export, no fixed prices added.
    m_ui->viewBoth->setChecked(true);
    OnViewChanged();
    m_ui->exportFormat->setCurrentIndex(0);
    m_ui->useOwned->setChecked(!m_context.m_repo.m_inventory.Empty());
    m_initialised = true;
    RebuildReport();
    LayOutHiddenPage(this);
}

CPageReport::~CPageReport() = default;

CGridWidget* CPageReport::ProductsGrid() const
{
    return m_ui->productsGrid;
}
CGridWidget* CPageReport::ResourcesGrid() const
{
    return m_ui->resourcesGrid;
}
QLabel* CPageReport::TotalLabel() const
{
    return m_ui->total;
}
QComboBox* CPageReport::FilterCombo() const
{
    return m_ui->typeFilter->Presets();
}
QComboBox* CPageReport::FormatCombo() const
{
    return m_ui->exportFormat;
}
QCheckBox* CPageReport::TypeBox(int type) const
{
    return m_ui->typeFilter->Box(static_cast<size_t>(type));
}
QCheckBox* CPageReport::UseOwnedBox() const
{
    return m_ui->useOwned;
}
QPushButton* CPageReport::ClearOwnedButton() const
{
    return m_ui->clearOwned;
}
QLabel* CPageReport::StillToBuyLabel() const
{
    return m_ui->stillToBuy;
}
QLabel* CPageReport::TotalNoteLabel() const
{
    return m_ui->totalNote;
}

CReportOptions CPageReport::Options() const
{
    CReportOptions options;
    options.m_types = m_ui->typeFilter->Types();
    options.m_addCharge = m_ui->addCharge->isChecked();
    options.m_addCostPerItem = m_ui->addCostPerItem->isChecked();
    options.m_addMarkup = m_ui->addMarkup->isChecked();
    if (m_ui->useOwned->isChecked())
        options.m_inventory = &m_context.m_repo.m_inventory;
    return options;
}

void CPageReport::RebuildReport()
{
    if (!m_initialised)
        return;
    m_report = ::RebuildReport(m_context.m_order, m_context.m_repo, Options());

    setUpdatesEnabled(false);
    CGridWidget* products = m_ui->productsGrid;
    CGridWidget* resources = m_ui->resourcesGrid;
    FillGrid(*products, kProductsFormat, kProductsWindowWidths, m_report.m_products);
    if (m_report.m_usesInventory) {
        FillGrid(*resources, kOwnedResourcesFormat, kOwnedResourcesWidths, m_report.m_resources, true);
        const CReportTable& table = m_report.m_resources;
        resources->SetNumberColumnEditable(
            kOwnedColumn, std::numeric_limits<int32_t>::max(),
            [&table](int row) {
                return row >= 0 && static_cast<size_t>(row) < table.m_rows.size() &&
                    table.m_rows[static_cast<size_t>(row)].m_kind != EReportRowKind::Total;
            },
            [this](int row, const QString& text) { SetOwned(row, text); });
    } else {
        resources->SetNumberColumnEditable(-1, 0, {}, {});
        FillGrid(*resources, kResourcesFormat, kResourcesWidths, m_report.m_resources);
    }
    products->SelectRange(1, 0, 1, 4);
    m_ui->total->setText(DecodeDataText(m_report.m_totalShown));
    m_ui->totalNote->setText(TotalNote(m_report));
    m_ui->totalNote->setVisible(!m_ui->totalNote->text().isEmpty());
    m_ui->stillToBuy->setText(DecodeDataText(m_report.m_stillToBuy));
    m_ui->stillToBuyGroup->setVisible(m_report.m_usesInventory);
    m_ui->clearOwned->setEnabled(!m_context.m_repo.m_inventory.Empty());
    setUpdatesEnabled(true);
}

QString CPageReport::TotalNote(const CReportModel& report)
{
    QStringList notes;
    if (report.m_chargeAdded)
        notes << QStringLiteral("includes crafting charge %1").arg(DecodeDataText(report.m_charge).trimmed());
    if (report.m_resourcesWithoutPrice == 1)
        notes << QStringLiteral("(1 resource without a price)");
    else if (report.m_resourcesWithoutPrice > 1)
        notes << QStringLiteral("(%1 resources without a price)").arg(report.m_resourcesWithoutPrice);
    return notes.join(QLatin1Char('\n'));
}

void CPageReport::OfferPrice(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_report.m_resources.m_rows.size())
        return;
    const CReportRow& resource = m_report.m_resources.m_rows[static_cast<size_t>(row)];
    if (!resource.m_noPrice)
        return;
    // The name as the data holds it, so that the report finds the new price under it.
    const std::string name(m_report.m_resources.Cell(static_cast<size_t>(row), 0));
    const QString answer = m_context.m_prompts.GetText(
        this,
        QStringLiteral("%1 has no price. Add its price to the price list (for instance 2s 500c):")
            .arg(DecodeDataText(name)),
        QString());
    if (answer.trimmed().isEmpty())
        return;
    // A name the price list lacks is of the "Other" type, as the report priced it.
    m_context.m_repo.m_priceList.Append(
        {name, std::string(kComponentTypes.back()), CMoney::FromText(answer.toStdString())});
    RebuildReport();
}

void CPageReport::SetOwned(int row, const QString& text)
{
    if (row < 0 || static_cast<size_t>(row) >= m_report.m_resources.m_rows.size())
        return;
    const std::string name(OwnedNameOfRow(m_report.m_resources, static_cast<size_t>(row)));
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
    if (watched == m_ui->resourcesGrid &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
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
    m_ui->productsGrid->setVisible(!m_ui->viewResources->isChecked());
    m_ui->resourcesGrid->setVisible(!m_ui->viewProducts->isChecked());
}

void CPageReport::OnExport()
{
    if (m_ui->exportFormat->currentText() == QLatin1String("HTML"))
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
    // A line under the title says what the numbers rest on.
    const CRepository& repo = m_context.m_repo;
    const std::string page =
        FormatHtml(m_report, AssumptionsLine(repo.m_dataDir, repo.CurrentProfileName(), repo.CurrentCostFile()));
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
