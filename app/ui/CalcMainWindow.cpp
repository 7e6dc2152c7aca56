#include "CalcMainWindow.h"

#include "AboutDlg.h"
#include "common/ui/CutTextTips.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "craft/Calculation.h"
#include "craft/ui/PageCraft.h"
#include "data/Repository.h"
#include "profile/ui/PageProfile.h"
#include "profile/ui/PageSkill.h"
#include "profile/ui/PageTryout.h"
#include "ui_CalcMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

const QString kSheetTitle = QStringLiteral("Veldras Crafting Calculator");

// Sizes of the window and its sheet, in pixels: the sizes the window opens at are also the
// smallest it takes.
constexpr int kSheetWidth = 762;
constexpr int kSheetHeight = 580;
constexpr int kOrderPaneWidth = 290;
// How far short of the docked width the splitter may stay (a window manager's own limits)
// when the splitter is put back as it was.
constexpr int kSplitterSlack = 40;
constexpr int kDockedWidth = 1062;
constexpr int kDockedHeight = 600;
constexpr int kUndockedWidth = 300;
constexpr int kUndockedHeight = 580;

// Order list columns: item, quantity and four technique slots.
constexpr int kItemColumn = 0;
constexpr int kQtyColumn = 1;
constexpr int kFirstTechColumn = 2;
constexpr int kTechColumns = static_cast<int>(kTechniqueSlots);
constexpr int kColumns = kFirstTechColumn + kTechColumns;
// Column widths in pixels; "Item" takes the rest of the list's width, "Qty" widens for its numbers.
constexpr int kItemWidth = 158;
constexpr int kQtyWidth = 30;
constexpr int kTechWidth = 18;

} // namespace

// One change to the order: the lines before and after it. The change itself has been made when
// the command is pushed; undo and redo put the lines back.
class COrderChange : public QUndoCommand
{
public:
    COrderChange(CCalcMainWindow& window, const QString& text, std::vector<COrderLine> before,
                 std::vector<COrderLine> after)
        : QUndoCommand(text)
        , m_window(window)
        , m_before(std::move(before))
        , m_after(std::move(after))
    { }

    void undo() override { m_window.ApplyLines(m_before, m_window.m_undo->index() - 1); }
    void redo() override
    {
        if (m_done) // pushed after the change was made
            m_window.ApplyLines(m_after, m_window.m_undo->index() + 1);
        m_done = true;
    }

private:
    CCalcMainWindow& m_window;
    std::vector<COrderLine> m_before;
    std::vector<COrderLine> m_after;
    bool m_done = false;
};

namespace {

// The order list's "Items" cell is typed in place: a whole number of items, 0 to remove the
// line. The number goes to the order once the editor has closed, since the list is rebuilt.
class CItemsDelegate : public QStyledItemDelegate
{
public:
    CItemsDelegate(CCalcMainWindow& window, int column)
        : QStyledItemDelegate(window.OrderList())
        , m_window(window)
        , m_column(column)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != m_column)
            return nullptr;
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("itemsEditor"));
        editor->setAccessibleName(QStringLiteral("Items"));
        editor->setAlignment(Qt::AlignCenter);
        editor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,12}")), editor));
        editor->setGeometry(option.rect);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data().toString());
        edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (text.isEmpty())
            return;
        const qint64 items = text.toLongLong();
        const int row = index.row();
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window, row, items] { window->SetItemsOrdered(row, items); }, Qt::QueuedConnection);
    }

private:
    CCalcMainWindow& m_window;
    int m_column;
};

} // namespace

CCalcMainWindow::CCalcMainWindow(CRepository& repo, ISettingsStore& store, COrder& order, IUserPrompts& prompts,
                                 QWidget* parent)
    : QMainWindow(parent)
    , m_repo(repo)
    , m_store(store)
    , m_order(order)
    , m_prompts(prompts)
    , m_context{repo, order, store, prompts, m_images}
    , m_ui(std::make_unique<Ui::CalcMainWindow>())
{
    m_ui->setupUi(this);
    setWindowIcon(AppIcon());
    m_client = m_ui->client;
    m_orderList = m_ui->orderList;
    m_logo = m_ui->logo;
    m_sheet = m_ui->sheet;

    ConnectCommands();
    SetUpOrderList();
    SetUpSheet();
    SetUpEditing();
    SetUpStatus();

    // Escape closes the window the way its close box does (see keyPressEvent); a control that
    // takes Escape itself (an open drop-down, an editor, a find field with text) keeps it.
    // Every item view tells the whole text of a cell it cuts.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        ShowCutTextInToolTips(view);

    setWindowTitle(DockedTitle());
    // The order pane keeps its width as the window grows; the sheet takes the rest.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    const int handle = m_ui->splitter->handleWidth();
    m_ui->splitter->setSizes({kOrderPaneWidth - handle, kDockedWidth - kOrderPaneWidth});
    SetWindowSize(kDockedWidth, kDockedHeight);

    // What closing writes back: a value the user changes in the window, otherwise what the store
    // held (not a profile or price list named for this run, nor the fallback start-up list).
    m_settingsAtStart = m_repo.m_settings;
    m_storedSettings = m_repo.m_storedSettings;

    m_order.SetObserver(this);
    RefreshOrderList();
    m_lastLines = m_order.Lines();
    RestoreWindowState();
    ReopenLastOrder();
}

CCalcMainWindow::~CCalcMainWindow()
{
    m_order.SetObserver(nullptr);
}

QIcon CCalcMainWindow::AppIcon()
{
    InitCalcResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/veldras-calc-%1.png").arg(size), QSize(size, size));
    return icon;
}

void CCalcMainWindow::ConnectCommands()
{
    connect(m_ui->actionNewOrder, &QAction::triggered, this, &CCalcMainWindow::OnNewOrder);
    connect(m_ui->actionLoadOrder, &QAction::triggered, this, &CCalcMainWindow::OnLoadOrder);
    connect(m_ui->actionSaveOrder, &QAction::triggered, this, &CCalcMainWindow::OnSaveOrder);
    connect(m_ui->actionSave, &QAction::triggered, this, &CCalcMainWindow::OnSave);
    connect(m_ui->actionAddOrder, &QAction::triggered, this, &CCalcMainWindow::OnAddOrder);
    connect(m_ui->actionHelp, &QAction::triggered, this, &CCalcMainWindow::OnHelp);
    connect(m_ui->actionFind, &QAction::triggered, this, [this] {
        m_sheet->setCurrentWidget(m_pageItem);
        m_pageItem->FindField()->setFocus(Qt::ShortcutFocusReason);
        m_pageItem->FindField()->selectAll();
    });
    connect(m_ui->actionQuit, &QAction::triggered, this, &CCalcMainWindow::OnQuit);
    const std::pair<QAction*, int> views[] = {{m_ui->actionViewFormulas, 0},
                                              {m_ui->actionViewReport, 1},
                                              {m_ui->actionViewProfiles, 3},
                                              {m_ui->actionViewCosts, 4}};
    for (const auto& [action, page] : views)
        connect(action, &QAction::triggered, this, [this, page = page] { m_sheet->setCurrentIndex(page); });
    // The about box lives where a Qt user looks for it, the Help menu (the application menu on
    // platforms that have one); the menu bar's last item stays "Dock".
    connect(m_ui->actionAbout, &QAction::triggered, this, &CCalcMainWindow::OnAbout);
    connect(m_ui->actionDock, &QAction::triggered, this, &CCalcMainWindow::OnDock);

    const std::pair<QPushButton*, void (CCalcMainWindow::*)()> buttons[] = {
        {m_ui->loadOrderButton, &CCalcMainWindow::OnLoadOrder},
        {m_ui->saveOrderButton, &CCalcMainWindow::OnSaveOrder},
        {m_ui->removeItemButton, &CCalcMainWindow::OnRemoveItem},
        {m_ui->addOrderButton, &CCalcMainWindow::OnAddOrder},
    };
    for (const auto& [button, slot] : buttons) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
    }

    // The logo, centred in a sunken frame below the group; a click opens the about box.
    m_logo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    m_logo->setToolTip(QStringLiteral("About Veldras Crafting Calculator"));
    m_logo->setMinimumHeight(std::max(DialogUnitsY(44), m_logo->pixmap().height() + 2 * m_logo->frameWidth()));
    m_logo->installEventFilter(this);
}

void CCalcMainWindow::SetUpOrderList()
{
    m_orderList->setIconSize(QSize(CImageList::kImageSize, CImageList::kImageSize));
    QHeaderView* header = m_orderList->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(CImageList::kImageSize);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_orderList->headerItem()->setTextAlignment(kQtyColumn, Qt::AlignCenter);
    m_orderList->setColumnWidth(kItemColumn, kItemWidth);
    m_orderList->setColumnWidth(kQtyColumn, kQtyWidth);
    for (int c = kFirstTechColumn; c < kColumns; ++c)
        m_orderList->setColumnWidth(c, kTechWidth);
    // "Item" takes what the other columns leave of the list's width: it narrows while the
    // vertical scroll bar shows or "Qty" is wide, so the technique columns are never cut and
    // no horizontal scroll bar is needed, and it widens with the pane.
    header->setSectionResizeMode(kItemColumn, QHeaderView::Stretch);
    QPalette palette = m_orderList->palette();
    palette.setColor(QPalette::Base, ColorFromBgr(0xE0E0E0));
    palette.setColor(QPalette::AlternateBase, ColorFromBgr(0xE0E0E0));
    palette.setColor(QPalette::Text, Qt::black);
    m_orderList->setPalette(palette);
    connect(m_orderList, &QTreeWidget::itemClicked, this, &CCalcMainWindow::OnOrderListClicked);
}

void CCalcMainWindow::SetUpSheet()
{
    m_sheet->setWindowTitle(kSheetTitle);
    m_sheet->setWindowIcon(AppIcon());
    // Undocked, the sheet is a window of its own that keeps the main window's font and colours.
    m_sheet->setAttribute(Qt::WA_WindowPropagation);

    m_pageItem = new CPageCraft(m_context);
    m_pageReport = new CPageReport(m_context);
    m_pageTryout = new CPageTryout(m_context);
    m_pageProfile = new CPageProfile(m_context);
    m_pageCost = new CPageCost(m_context);
    m_pageSkill = new CPageSkill;
    m_sheet->addTab(m_pageItem, QStringLiteral("Craft"));
    m_sheet->addTab(m_pageReport, QStringLiteral("Reports"));
    m_sheet->addTab(m_pageTryout, QStringLiteral("Tryout"));
    m_sheet->addTab(m_pageProfile, QStringLiteral("Current Profile"));
    m_sheet->addTab(m_pageCost, QStringLiteral("Cost File"));
    m_sheet->addTab(m_pageSkill, QStringLiteral("Stat Bonuses"));
    // Closing the undocked sheet docks it again rather than hiding the pages for good.
    m_sheet->installEventFilter(this);
    m_ui->splitter->installEventFilter(this);
    m_orderList->installEventFilter(this);
}

void CCalcMainWindow::SetUpEditing()
{
    m_undo = new QUndoStack(this);
    m_undo->setUndoLimit(100);
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    m_ui->menuEdit->addAction(undo);
    m_ui->menuEdit->addAction(redo);

    // The quantity is typed in place: double-click, F2 or a digit (see eventFilter).
    m_orderList->setItemDelegate(new CItemsDelegate(*this, kQtyColumn));
    m_orderList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_orderList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_orderList->setCurrentItem(item);
        EditQuantity();
    });

    // The line's actions under the right mouse button.
    m_lineMenu = new QMenu(m_orderList);
    m_lineMenu->setObjectName(QStringLiteral("orderLineMenu"));
    const struct
    {
        const char* text;
        const char* name;
        const char* shortcut;
        void (CCalcMainWindow::*slot)();
    } lineActions[] = {
        {"Show on Craft Page", "actionShowLine", nullptr, &CCalcMainWindow::OnOrderListClicked},
        {"Change Items...", "actionChangeItems", "F2", &CCalcMainWindow::EditQuantity},
        {"Remove Item", "actionRemoveItem", nullptr, &CCalcMainWindow::OnRemoveItem},
        {"Remove Line", "actionRemoveLine", "Del", &CCalcMainWindow::OnRemoveLine},
    };
    for (const auto& a : lineActions) {
        QAction* action = m_lineMenu->addAction(QString::fromLatin1(a.text), this, a.slot);
        action->setObjectName(QString::fromLatin1(a.name));
        if (a.shortcut) // shown beside the text; the list takes the key itself
            action->setShortcut(QKeySequence(QString::fromLatin1(a.shortcut)));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    m_orderList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_orderList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = m_orderList->itemAt(pos);
        if (!item)
            return;
        m_orderList->setCurrentItem(item);
        m_lineMenu->popup(m_orderList->viewport()->mapToGlobal(pos));
    });

    // Ctrl+Tab and Ctrl+Shift+Tab go through every page wherever the focus is, on the docked
    // sheet or the undocked one; so do the menus' shortcuts.
    const std::pair<const char*, int> pageKeys[] = {{"Ctrl+Tab", 1}, {"Ctrl+Shift+Tab", -1}};
    for (const auto& [keys, step] : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = m_sheet->count();
            m_sheet->setCurrentIndex((m_sheet->currentIndex() + step + count) % count);
        });
    }
    for (QAction* action : findChildren<QAction*>())
        if (action->parent() == this && !action->shortcut().isEmpty())
            action->setShortcutContext(Qt::ApplicationShortcut);
    undo->setShortcutContext(Qt::ApplicationShortcut);
    redo->setShortcutContext(Qt::ApplicationShortcut);

    // Recent orders, with the choice to reopen the last one at start.
    m_reopenAction = new QAction(QStringLiteral("Reopen Last Order"), this);
    m_reopenAction->setObjectName(QStringLiteral("actionReopenLastOrder"));
    m_reopenAction->setCheckable(true);
    connect(m_reopenAction, &QAction::toggled, this, [this] { StoreRecentOrders(); });
    FillRecentMenu();
}

void CCalcMainWindow::SetUpStatus()
{
    // What the numbers assume, always in view: the data directory, the profile, the prices.
    const std::tuple<QLabel**, const char*, const char*> labels[] = {
        {&m_dataDirLabel, "statusDataDir", "Data"},
        {&m_profileLabel, "statusProfile", "Profile"},
        {&m_priceListLabel, "statusPriceList", "Price list"}};
    for (const auto& [label, name, caption] : labels) {
        *label = new QLabel(statusBar());
        (*label)->setObjectName(QString::fromLatin1(name));
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setAccessibleName(QString::fromLatin1(caption));
        (*label)->setContentsMargins(DialogUnitsX(4), 0, DialogUnitsX(4), 0);
        statusBar()->addPermanentWidget(*label);
    }
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    statusBar()->setSizeGripEnabled(true);
    RefreshStatus();
    // The profile and the price list change on their pages: the line follows within moments.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CCalcMainWindow::RefreshStatus);
    timer->start(300);
    connect(m_sheet, &QTabWidget::currentChanged, this, &CCalcMainWindow::RefreshStatus);
}

void CCalcMainWindow::RefreshStatus()
{
    const QString dataDir = QDir::toNativeSeparators(FromPath(m_repo.m_dataDir));
    const QString profile = DecodeDataText(m_repo.CurrentProfileName());
    const QString priceList = QFileInfo(FromPath(m_repo.CurrentCostFile())).fileName();
    const QString none = QStringLiteral("(none)");
    const std::tuple<QLabel*, QString, QString> texts[] = {
        {m_dataDirLabel, QStringLiteral("Data"), dataDir},
        {m_profileLabel, QStringLiteral("Profile"), profile},
        {m_priceListLabel, QStringLiteral("Price list"), priceList},
    };
    for (const auto& [label, caption, value] : texts) {
        const QString text = caption + QStringLiteral(": ") + (value.isEmpty() ? none : value);
        if (label->text() != text) {
            label->setText(text);
            label->setToolTip(text);
        }
    }
}

void CCalcMainWindow::OnHelp()
{
    QDialog* help = findChild<QDialog*>(QStringLiteral("helpDialog"));
    if (!help) {
        help = new QDialog(this);
        help->setObjectName(QStringLiteral("helpDialog"));
        help->setWindowTitle(QStringLiteral("Veldras Crafting Calculator Help"));
        auto* layout = new QVBoxLayout(help);
        auto* browser = new QTextBrowser(help);
        browser->setObjectName(QStringLiteral("helpBrowser"));
        browser->setAccessibleName(QStringLiteral("Help"));
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
        layout->addWidget(browser);
        auto* close = new QPushButton(QStringLiteral("Close"), help);
        close->setObjectName(QStringLiteral("helpCloseButton"));
        connect(close, &QPushButton::clicked, help, &QDialog::close);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(close);
        layout->addLayout(row);
        help->resize(DialogUnitsX(360), DialogUnitsY(300));
    }
    help->show();
    help->raise();
    help->activateWindow();
}

void CCalcMainWindow::ApplyLines(const std::vector<COrderLine>& lines, int target)
{
    m_applyingUndo = true;
    m_order.SetLines(lines, target != m_undo->cleanIndex());
    m_lastLines = lines;
    m_applyingUndo = false;
}

// ---------------------------------------------------------------------------------------------
// Recent orders

namespace {

constexpr int kRecentOrders = 8;
const std::string kRecentPrefix = "Window.RecentOrder";
const std::string kReopenName = "Window.ReopenLastOrder";

} // namespace

void CCalcMainWindow::AddRecentOrder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_recent.removeAll(absolute);
    m_recent.prepend(absolute);
    while (m_recent.size() > kRecentOrders)
        m_recent.removeLast();
    StoreRecentOrders();
    FillRecentMenu();
}

void CCalcMainWindow::StoreRecentOrders()
{
    // Kept at once, so that a run ended by "Quit" still remembers its orders.
    if (!m_store.CreateKey())
        return;
    for (int i = 0; i < kRecentOrders; ++i)
        m_store.SetValue(kRecentPrefix + std::to_string(i + 1), i < m_recent.size() ? m_recent[i].toStdString() : "");
    m_store.SetValue(kReopenName, m_reopenAction->isChecked() ? "1" : "0");
}

void CCalcMainWindow::FillRecentMenu()
{
    QMenu* menu = m_ui->menuRecent;
    // The menu's own actions go once control is back in the event loop: this may run from one
    // of them.
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        if (action->parent() == menu) {
            action->setObjectName(QString());
            action->deleteLater();
        }
    }
    // Orders that are gone are dropped from the list.
    m_recent.erase(
        std::remove_if(m_recent.begin(), m_recent.end(), [](const QString& p) { return !QFileInfo(p).isFile(); }),
        m_recent.end());
    for (qsizetype i = 0; i < m_recent.size(); ++i) {
        const QString path = m_recent[i];
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), this,
                                          [this, path] {
                                              if (!m_order.Modified() || ConfirmClose())
                                                  LoadOrderFrom(path, true);
                                          });
        action->setObjectName(QStringLiteral("actionRecentOrder%1").arg(i + 1));
    }
    if (m_recent.isEmpty()) {
        QAction* none = menu->addAction(QStringLiteral("No Recent Orders"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    menu->addAction(m_reopenAction);
}

bool CCalcMainWindow::ReopenLastOrder()
{
    if (!m_reopenAction->isChecked() || m_recent.isEmpty())
        return false;
    return LoadOrderFrom(m_recent.front(), true);
}

// ---------------------------------------------------------------------------------------------
// The order list

void CCalcMainWindow::OrderListChanged()
{
    RefreshOrderList();
    if (m_applyingUndo)
        return;
    // Every change to the order is one step to undo: the order as it was and as it is now.
    std::vector<COrderLine> before = std::move(m_lastLines);
    m_lastLines = m_order.Lines();
    const QString text = m_undoText.isEmpty() ? QStringLiteral("Add Craft Item") : m_undoText;
    m_undo->push(new COrderChange(*this, text, std::move(before), m_lastLines));
}

void CCalcMainWindow::RebuildReport()
{
    m_pageReport->RebuildReport();
}

void CCalcMainWindow::ResetTryout()
{
    m_pageTryout->ResetTryout();
}

void CCalcMainWindow::RefreshOrderList()
{
    const int selected = SelectedOrderRow();
    const int previousCount = m_orderList->topLevelItemCount();
    m_orderList->setUpdatesEnabled(false);
    m_orderList->clear();

    // One work record serves the whole refresh.
    CTechniqueLookup lookup(m_repo);
    const QString noTechnique = QStringLiteral("No technique");
    // "Qty" is as wide as its widest number with the room the view keeps beside the text.
    const QFontMetricsF metrics(m_orderList->font());
    const int textMargins =
        2 * (m_orderList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_orderList) + 1);
    // and never narrower than its caption.
    int qtyWidth = std::max(kQtyWidth, m_orderList->header()->sectionSizeHint(kQtyColumn));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_order.Size()));
    for (const COrderLine& line : m_order.Lines()) {
        const CFormula& formula = line.Formula();
        auto* item = new QTreeWidgetItem;
        // Only the "Items" cell opens an editor (see CItemsDelegate).
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        const QString name = DecodeDataText(formula.m_name);
        item->setText(kItemColumn, name);
        item->setToolTip(kItemColumn, name);
        item->setIcon(kItemColumn, m_images.Icon(formula.m_icon));
        const QString qty = QString::number(ItemsProduced(line));
        item->setText(kQtyColumn, qty);
        item->setToolTip(kQtyColumn, qty);
        item->setTextAlignment(kQtyColumn, Qt::AlignCenter);
        qtyWidth = std::max(qtyWidth, static_cast<int>(std::ceil(metrics.horizontalAdvance(qty))) + textMargins);
        // The technique cells show only icons: their tooltips and accessible texts name them.
        const CTechniqueSlots techniques = TechniqueSlots(lookup, line);
        const std::array<int32_t, kTechniqueSlots> icons = TechniqueIcons(techniques);
        for (size_t i = 0; i < kTechniqueSlots; ++i) {
            const int c = kFirstTechColumn + static_cast<int>(i);
            const QString text = techniques[i] ? DecodeDataText(techniques[i]->m_name) : noTechnique;
            item->setIcon(c, m_images.Icon(icons[i]));
            item->setToolTip(c, text);
            item->setData(c, Qt::AccessibleTextRole, text);
        }
        items << item;
    }
    m_orderList->addTopLevelItems(items);
    m_orderList->setColumnWidth(kQtyColumn, qtyWidth);

    // The selection stays on its row unless lines went away, so that "Remove Item" can be
    // pressed again for the same line while only its quantity drops.
    const int count = m_orderList->topLevelItemCount();
    if (selected >= 0 && selected < count && count >= previousCount)
        m_orderList->setCurrentItem(m_orderList->topLevelItem(selected));
    m_orderList->setUpdatesEnabled(true);
}

int CCalcMainWindow::SelectedOrderRow() const
{
    const QList<QTreeWidgetItem*> selected = m_orderList->selectedItems();
    return selected.isEmpty() ? -1 : m_orderList->indexOfTopLevelItem(selected.front());
}

void CCalcMainWindow::OnOrderListClicked()
{
    const int row = SelectedOrderRow();
    if (row >= 0 && static_cast<size_t>(row) < m_order.Size())
        m_pageItem->SelectFormula(m_order.Lines()[static_cast<size_t>(row)]);
}

void CCalcMainWindow::OnNewOrder()
{
    m_undoText = QStringLiteral("New Order");
    m_order.ClearOrder();
    m_undoText.clear();
    m_undo->setClean();
    m_orderFile.clear();
    m_orderList->clearSelection();
}

void CCalcMainWindow::OnRemoveItem()
{
    const int row = SelectedOrderRow();
    m_undoText = QStringLiteral("Remove Item");
    if (row >= 0)
        m_order.RemoveOrderItem(row);
    m_undoText.clear();
}

void CCalcMainWindow::OnRemoveLine()
{
    const int row = SelectedOrderRow();
    m_undoText = QStringLiteral("Remove Line");
    if (row >= 0)
        m_order.RemoveOrderLine(row);
    m_undoText.clear();
}

void CCalcMainWindow::SetItemsOrdered(int row, qint64 items)
{
    if (row < 0 || static_cast<size_t>(row) >= m_order.Size())
        return;
    const COrderLine& line = m_order.Lines()[static_cast<size_t>(row)];
    m_undoText = QStringLiteral("Change Quantity");
    m_order.SetOrderQty(row, CraftsForItems(items, line.Formula().m_qtyProduced));
    m_undoText.clear();
}

void CCalcMainWindow::EditQuantity()
{
    QTreeWidgetItem* item = m_orderList->currentItem();
    if (item && item->isSelected())
        m_orderList->editItem(item, kQtyColumn);
}

void CCalcMainWindow::OnLoadOrder()
{
    LoadOrder(true);
}

void CCalcMainWindow::OnAddOrder()
{
    LoadOrder(false);
}

void CCalcMainWindow::LoadOrder(bool replace)
{
    const QString path = m_prompts.GetOpenFileName(this, OrderDir(), XmlFileFilter(), QStringLiteral("xml"));
    if (!path.isEmpty())
        LoadOrderFrom(path, replace);
}

bool CCalcMainWindow::LoadOrderFrom(const QString& path, bool replace)
{
    // The order tells its observer (this window) what to refresh: the list, the report and,
    // for a replace-load, the tryout. A load that fails changes none of them.
    std::vector<std::string> skipped;
    std::string reason;
    m_undoText = replace ? QStringLiteral("Load Order") : QStringLiteral("Add Order");
    const bool loaded = m_order.LoadOrderFile(m_repo, ToPath(path), replace, &skipped, &reason);
    m_undoText.clear();
    if (!loaded) {
        m_prompts.ShowMessage(
            this, reason.empty() ? QStringLiteral("File is not a valid Order File") : CannotReadMessage(path, reason));
        return false;
    }
    // A new order: no line of it was chosen, so "Remove Item" has nothing to take off.
    if (replace) {
        m_orderFile = path;
        m_orderList->clearSelection();
        m_undo->setClean();
    }
    AddRecentOrder(path);
    if (!skipped.empty())
        m_prompts.ShowMessage(this, SkippedLinesMessage(skipped));
    return true;
}

QString CCalcMainWindow::SkippedLinesMessage(const std::vector<std::string>& names)
{
    // One line for each, as the report command writes them; a long list is cut so that the box
    // stays on the screen.
    constexpr size_t kShown = 20;
    QStringList lines;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        lines << QStringLiteral("Skipped order line: %1 (no such formula)").arg(DecodeDataText(names[i]));
    if (names.size() > kShown)
        lines << QStringLiteral("and %1 more").arg(names.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

QString CCalcMainWindow::DroppedLinesQuestion(size_t count)
{
    return count == 1 ? QStringLiteral("1 line names a formula this data lacks and will not be saved")
                      : QStringLiteral("%1 lines name formulas this data lacks and will not be saved").arg(count);
}

void CCalcMainWindow::OnSave()
{
    if (m_orderFile.isEmpty())
        OnSaveOrder();
    else
        SaveOrderTo(m_orderFile);
}

void CCalcMainWindow::OnSaveOrder()
{
    const QString path = m_prompts.GetSaveFileName(this, OrderDir(), XmlFileFilter(), QStringLiteral("xml"));
    if (!path.isEmpty())
        SaveOrderTo(path);
}

bool CCalcMainWindow::SaveOrderTo(const QString& path)
{
    // Saving over a file whose lines named formulas this data lacks would lose those lines for
    // good: the user decides.
    const size_t dropped = m_order.DroppedFrom(ToPath(path)).size();
    if (dropped > 0 &&
        m_prompts.Ask(this, DroppedLinesQuestion(dropped), {QStringLiteral("Save"), QStringLiteral("Cancel")}) != 0)
        return false;
    // The file is written beside the target and renamed over it, so a failure leaves any
    // old file as it was; the user learns that the order was not saved.
    std::string reason;
    if (!m_order.SaveOrderFile(ToPath(path), &reason)) {
        m_prompts.ShowMessage(this, CannotWriteMessage(path, reason));
        return false;
    }
    m_order.MarkSaved();
    m_undo->setClean();
    m_orderFile = path;
    AddRecentOrder(path);
    return true;
}

QString CCalcMainWindow::OrderDir() const
{
    return FromPath(m_repo.m_settings.m_orderDir);
}

// ---------------------------------------------------------------------------------------------
// Window commands

QString CCalcMainWindow::LatestVersion() const
{
    // It goes into window titles: a version text of any length gives a title of sane length.
    return BoundedWindowText(DecodeDataText(m_repo.m_history.m_latestVersion), 100);
}

QString CCalcMainWindow::DockedTitle() const
{
    return QStringLiteral("Veldras Crafting Calculator (") + LatestVersion() + QStringLiteral(")");
}

void CCalcMainWindow::SetWindowSize(int width, int height)
{
    const QSize size(width, height);
    // The window opens at its smallest size; on a screen too small for it (a small screen, or a
    // large scale factor) the smallest size is the screen's, so that the window still fits.
    QSize smallest = size;
    if (const QScreen* screen = this->screen())
        smallest = smallest.boundedTo(screen->availableSize());
    setMinimumSize(smallest);
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(size);
}

void CCalcMainWindow::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

bool CCalcMainWindow::IsDocked() const
{
    return !m_sheet->isWindow();
}

void CCalcMainWindow::OnDock()
{
    if (IsDocked()) {
        m_dockedSplitter = m_ui->splitter->saveState();
        const QPoint topLeft = frameGeometry().topLeft();
        m_sheet->setParent(this,
                           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
        setWindowTitle(LatestVersion());
        SetWindowSize(kUndockedWidth, kUndockedHeight);
        m_sheet->resize(kSheetWidth, kSheetHeight);
        // The sheet's frame goes beside the window's frame, tops level. Until the window manager
        // has framed the sheet once, its frame is unknown and a move places its inside where its
        // frame belongs, so the title bar would stand above the window's; the window's own frame,
        // drawn by the same manager, tells how far in the inside begins.
        QPoint sheetTopLeft(topLeft.x() + kUndockedWidth, topLeft.y());
        if (m_sheet->frameGeometry().topLeft() == m_sheet->geometry().topLeft())
            sheetTopLeft += geometry().topLeft() - topLeft;
        m_sheet->move(sheetTopLeft);
        m_sheet->show();
        m_sheet->raise();
    } else {
        // The splitter goes back where it was once the window has its docked width (see
        // eventFilter): in the undocked width it could not hold the order pane's old width.
        m_splitterAtResize = m_dockedSplitter;
        m_ui->splitter->addWidget(m_sheet);
        m_sheet->show();
        setWindowTitle(DockedTitle());
        SetWindowSize(kDockedWidth, kDockedHeight);
    }
}

// ---------------------------------------------------------------------------------------------
// The window's own state: size and place, splitter, sheet, column widths

namespace {

// The window's own values share the prefix "Window." beside the calculator's settings.
const std::string kGeometryName = "Window.Geometry";
const std::string kSplitterName = "Window.Splitter";
const std::string kDockedName = "Window.Docked";
const std::string kSheetGeometryName = "Window.SheetGeometry";
const std::string kColumnsPrefix = "Window.Columns.";

std::string Encode(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

QByteArray Decode(const std::string& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// The frame rectangle a saved geometry (QWidget::saveGeometry) restores; null when the bytes
// are not a saved geometry.
QRect SavedFrame(const QByteArray& geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> magic >> major >> minor >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1)
        return {};
    return frame;
}

// A window placed at `frame` can be reached: the middle of its top edge, where its title bar
// is, lies on one of the screens.
bool FitsAScreen(const QRect& frame)
{
    if (!frame.isValid())
        return false;
    const QRect titleBar(frame.left() + frame.width() / 4, frame.top(), std::max(1, frame.width() / 2),
                         std::min(frame.height(), 24));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(titleBar))
            return true;
    return false;
}

} // namespace

std::vector<std::pair<QString, QHeaderView*>> CCalcMainWindow::NamedHeaders() const
{
    // Every item view of the window and of the sheet (a child of the window, docked or not) with
    // a name no other view shares: the name is what its column widths are kept under.
    std::map<QString, QHeaderView*> byName;
    std::set<QString> shared;
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        const QString name = view->objectName();
        QHeaderView* header = nullptr;
        if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        else if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        if (name.isEmpty() || !header)
            continue;
        if (!byName.emplace(name, header).second)
            shared.insert(name);
    }
    std::vector<std::pair<QString, QHeaderView*>> headers;
    for (const auto& [name, header] : byName)
        if (!shared.count(name))
            headers.emplace_back(name, header);
    return headers;
}

void CCalcMainWindow::SaveWindowState()
{
    if (!m_store.CreateKey())
        return;
    m_store.SetValue(kGeometryName, Encode(saveGeometry()));
    m_store.SetValue(kDockedName, IsDocked() ? "1" : "0");
    m_store.SetValue(kSplitterName, Encode(IsDocked() ? m_ui->splitter->saveState() : m_dockedSplitter));
    if (!IsDocked())
        m_store.SetValue(kSheetGeometryName, Encode(m_sheet->saveGeometry()));
    for (const auto& [name, header] : NamedHeaders())
        m_store.SetValue(kColumnsPrefix + name.toStdString(), Encode(header->saveState()));
}

void CCalcMainWindow::RestoreWindowState()
{
    if (!m_store.OpenKey())
        return;
    // Names are matched without regard to case, as the settings are.
    std::map<QString, std::string> values;
    for (const auto& [name, value] : m_store.EnumValues())
        values[QString::fromStdString(name).toCaseFolded()] = value;
    const auto value = [&](const std::string& name) {
        const auto it = values.find(QString::fromStdString(name).toCaseFolded());
        return it == values.end() ? QByteArray() : Decode(it->second);
    };

    // A place that no screen shows any more (a screen unplugged, another arrangement) is
    // dropped: the window opens where the system puts a new one.
    const QByteArray geometry = value(kGeometryName);
    if (FitsAScreen(SavedFrame(geometry)))
        restoreGeometry(geometry);
    const QByteArray splitter = value(kSplitterName);
    if (!splitter.isEmpty()) {
        m_ui->splitter->restoreState(splitter);
        m_dockedSplitter = splitter;
    }
    for (const auto& [name, header] : NamedHeaders()) {
        const QByteArray state = value(kColumnsPrefix + name.toStdString());
        if (!state.isEmpty())
            header->restoreState(state);
    }
    m_recent.clear();
    for (int i = 0; i < kRecentOrders; ++i) {
        const auto it = values.find(QString::fromStdString(kRecentPrefix + std::to_string(i + 1)).toCaseFolded());
        if (it != values.end() && !it->second.empty())
            m_recent << QString::fromStdString(it->second);
    }
    const auto reopen = values.find(QString::fromStdString(kReopenName).toCaseFolded());
    {
        const QSignalBlocker quiet(m_reopenAction);
        m_reopenAction->setChecked(reopen != values.end() && reopen->second == "1");
    }
    FillRecentMenu();
    const auto docked = values.find(QString::fromStdString(kDockedName).toCaseFolded());
    m_undockAtShow = docked != values.end() && docked->second == "0";
    const QByteArray sheetGeometry = value(kSheetGeometryName);
    if (m_undockAtShow && FitsAScreen(SavedFrame(sheetGeometry)))
        m_sheetGeometryAtShow = sheetGeometry;
}

void CCalcMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The sheet is lifted out as it was when the window closed, once the window is on screen.
    if (m_undockAtShow) {
        m_undockAtShow = false;
        // The splitter keeps the place it had while docked, for the next docking.
        const QByteArray dockedSplitter = m_dockedSplitter;
        OnDock();
        m_dockedSplitter = dockedSplitter;
        if (!m_sheetGeometryAtShow.isEmpty())
            m_sheet->restoreGeometry(m_sheetGeometryAtShow);
        m_sheetGeometryAtShow.clear();
    }
}

void CCalcMainWindow::OnAbout()
{
    CAboutDlg about(m_repo.m_history, this);
    about.exec();
}

void CCalcMainWindow::OnCancel()
{
    close();
}

void CCalcMainWindow::OnQuit()
{
    m_quitting = true;
    if (!close())
        m_quitting = false; // the user kept the window open
}

QStringList CCalcMainWindow::UnsavedWork() const
{
    QStringList unsaved;
    if (m_order.Modified())
        unsaved << QStringLiteral("the order");
    if (m_repo.m_priceList.Modified()) {
        const QString file = QFileInfo(FromPath(m_repo.CurrentCostFile())).fileName();
        unsaved << (file.isEmpty() ? QStringLiteral("the price list")
                                   : QStringLiteral("the price list \"%1\"").arg(file));
    }
    const std::vector<std::string> profiles = m_repo.m_profiles.ModifiedProfiles();
    if (!profiles.empty()) {
        QStringList names;
        for (const std::string& name : profiles)
            names << QLatin1Char('"') + DecodeDataText(name) + QLatin1Char('"');
        unsaved << (names.size() == 1 ? QStringLiteral("the profile ") : QStringLiteral("the profiles ")) +
                names.join(QStringLiteral(", "));
    }
    if (m_repo.m_inventoryUnsaved)
        unsaved << QStringLiteral("the owned materials");
    return unsaved;
}

bool CCalcMainWindow::ConfirmClose()
{
    const QStringList unsaved = UnsavedWork();
    if (unsaved.isEmpty())
        return true;
    QString list = unsaved.front();
    if (unsaved.size() > 1)
        list = unsaved.mid(0, unsaved.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + unsaved.back();
    const QString text = QStringLiteral("Changes to %1 are not saved.\n\nSave them before closing?").arg(list);
    switch (m_prompts.AskSaveChanges(this, text)) {
    case IUserPrompts::EUnsavedAnswer::Save:
        return SaveUnsavedWork();
    case IUserPrompts::EUnsavedAnswer::Discard:
        return true;
    case IUserPrompts::EUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool CCalcMainWindow::SaveUnsavedWork()
{
    // Each save is the one the window offers for it; whatever is not saved in the end (a
    // dialog cancelled, a file that cannot be written) keeps the window open.
    if (m_order.Modified()) {
        QString path = m_orderFile;
        if (path.isEmpty())
            path = m_prompts.GetSaveFileName(this, OrderDir(), XmlFileFilter(), QStringLiteral("xml"));
        if (path.isEmpty() || !SaveOrderTo(path))
            return false;
    }
    if (m_repo.m_priceList.Modified()) {
        m_sheet->setCurrentWidget(m_pageCost);
        m_pageCost->OnSaveAs();
        if (m_repo.m_priceList.Modified())
            return false;
    }
    if (!m_repo.m_profiles.ModifiedProfiles().empty()) {
        m_sheet->setCurrentWidget(m_pageProfile);
        m_pageProfile->OnSaveAs();
        if (!m_repo.m_profiles.ModifiedProfiles().empty())
            return false;
    }
    if (m_repo.m_inventoryUnsaved) {
        m_sheet->setCurrentWidget(m_pageReport);
        m_pageReport->SaveOwned();
        if (m_repo.m_inventoryUnsaved)
            return false;
    }
    return true;
}

void CCalcMainWindow::closeEvent(QCloseEvent* event)
{
    // Work that no file holds is never lost without a question: every way of closing (Escape,
    // the close box, File > Quit) comes here.
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    if (!m_quitting) {
        WriteSettings(SettingsToWriteBack(m_storedSettings, m_settingsAtStart, m_repo.m_settings), m_store);
        SaveWindowState();
    }
    if (!IsDocked())
        m_sheet->hide();
    event->accept();
}

void CCalcMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches the window only when the control that has the focus did not take it: an
    // open drop-down closes, an editor cancels, a find field with text empties first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        OnCancel();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool CCalcMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet && event->type() == QEvent::Close && !IsDocked()) {
        // The window manager's close on the undocked sheet (Alt+F4, its close box) docks it.
        event->ignore();
        OnDock();
        return true;
    }
    if (watched == m_ui->splitter && event->type() == QEvent::Resize && !m_splitterAtResize.isEmpty() &&
        m_ui->splitter->width() >= kDockedWidth - kSplitterSlack) {
        // After the splitter has handled its own resize.
        QMetaObject::invokeMethod(
            this,
            [this, state = m_splitterAtResize] {
                if (IsDocked())
                    m_ui->splitter->restoreState(state);
            },
            Qt::QueuedConnection);
        m_splitterAtResize.clear();
    }
    if (watched == m_orderList && event->type() == QEvent::KeyPress) {
        // Delete removes the line; F2 or a digit opens its quantity, the digit typed into it.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Delete) {
            OnRemoveLine();
            return true;
        }
        if (plain && key->key() == Qt::Key_F2) {
            EditQuantity();
            return true;
        }
        if (plain && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && SelectedOrderRow() >= 0) {
            EditQuantity();
            if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                editor->clear();
                editor->insert(key->text());
            }
            return true;
        }
    }
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnAbout();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
