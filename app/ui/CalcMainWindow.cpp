#include "CalcMainWindow.h"

#include "AboutDlg.h"
#include "common/ui/CutTextTips.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "craft/ui/PageCraft.h"
#include "data/Repository.h"
#include "profile/ui/PageProfile.h"
#include "profile/ui/PageSkill.h"
#include "profile/ui/PageTryout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kSheetTitle = QStringLiteral("Veldra Crafting Calculator");

// Sizes and places of the window and its sheet, in pixels.
constexpr int kSheetWidth = 762;
constexpr int kSheetHeight = 580;
constexpr int kInitialSheetX = 290;
constexpr int kDockedSheetX = 300;
constexpr int kDockedWidth = 1062;
constexpr int kDockedHeight = 600;
constexpr int kUndockedWidth = 300;
constexpr int kUndockedHeight = 580;

// Order list columns: item, quantity and four technique slots.
constexpr int kItemColumn = 0;
constexpr int kQtyColumn = 1;
constexpr int kFirstTechColumn = 2;
constexpr int kTechColumns = 4;
constexpr int kColumns = kFirstTechColumn + kTechColumns;
constexpr int kEmptySlotImage = 2;
// Column widths in pixels; "Item" gives up room for the scroll bar, "Qty" widens for its numbers.
constexpr int kItemWidth = 158;
constexpr int kQtyWidth = 30;
constexpr int kTechWidth = 18;

} // namespace

CCalcMainWindow::CCalcMainWindow(CRepository& repo, ISettingsStore& store, COrder& order, IUserPrompts& prompts,
                                 QWidget* parent)
    : QMainWindow(parent)
    , m_repo(repo)
    , m_store(store)
    , m_order(order)
    , m_prompts(prompts)
    , m_context{repo, order, store, prompts, m_images}
{
    setWindowIcon(AppIcon());
    m_client = new QWidget(this);
    setCentralWidget(m_client);

    CreateMenus();
    CreateOrderGroup();
    CreateSheet();

    // Escape closes the window the way its close box does (see keyPressEvent); a control that
    // takes Escape itself (an open drop-down, an editor, a find field with text) keeps it.
    // Every item view tells the whole text of a cell it cuts.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        ShowCutTextInToolTips(view);

    setWindowTitle(DockedTitle());
    SetWindowSize(kDockedWidth, kDockedHeight);

    // What closing writes back: a value the user changes in the window, otherwise what the store
    // held (not a profile or price list named for this run, nor the fallback start-up list).
    m_settingsAtStart = m_repo.m_settings;
    m_storedSettings = m_repo.m_storedSettings;

    m_order.SetObserver(this);
    RefreshOrderList();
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

void CCalcMainWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("menuFile"));
    QAction* action = file->addAction(QStringLiteral("New Order"), this, &CCalcMainWindow::OnNewOrder);
    action->setObjectName(QStringLiteral("actionNewOrder"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("Load Order..."), this, &CCalcMainWindow::OnLoadOrder);
    action->setObjectName(QStringLiteral("actionLoadOrder"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("Save Order..."), this, &CCalcMainWindow::OnSaveOrder);
    action->setObjectName(QStringLiteral("actionSaveOrder"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("Quit"), this, &CCalcMainWindow::OnQuit);
    action->setObjectName(QStringLiteral("actionQuit"));
    action->setMenuRole(QAction::QuitRole);

    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("menuView"));
    const struct
    {
        const char* text;
        const char* name;
        int page;
    } views[] = {
        {"View Formulas", "actionViewFormulas", 0},
        {"View Report", "actionViewReport", 1},
        {"View Profiles", "actionViewProfiles", 3},
        {"View Costs", "actionViewCosts", 4},
    };
    for (const auto& v : views) {
        const int page = v.page;
        action = view->addAction(QString::fromLatin1(v.text), this, [this, page] { m_sheet->setCurrentIndex(page); });
        action->setObjectName(QString::fromLatin1(v.name));
    }

    // The about box lives where a Qt user looks for it, the Help menu (the application menu on
    // platforms that have one); the menu bar's last item stays "Dock".
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    action = help->addAction(QStringLiteral("&About Veldras_Vuzovev..."), this, &CCalcMainWindow::OnAbout);
    action->setObjectName(QStringLiteral("actionAbout"));
    action->setMenuRole(QAction::AboutRole);

    action = menuBar()->addAction(QStringLiteral("Dock"), this, &CCalcMainWindow::OnDock);
    action->setObjectName(QStringLiteral("actionDock"));
}

void CCalcMainWindow::CreateOrderGroup()
{
    auto* frame = new QGroupBox(QStringLiteral("Items To Craft"), m_client);
    frame->setGeometry(DialogRect(4, 6, 188, 282));

    m_orderList = new QTreeWidget(m_client);
    m_orderList->setObjectName(QStringLiteral("orderList"));
    m_orderList->setGeometry(DialogRect(8, 18, 180, 254));
    m_orderList->setRootIsDecorated(false);
    m_orderList->setUniformRowHeights(true);
    m_orderList->setItemsExpandable(false);
    m_orderList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_orderList->setIconSize(QSize(CImageList::kImageSize, CImageList::kImageSize));
    m_orderList->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("1"),
                                  QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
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
    // The columns always fit the list's width (see FitOrderColumns).
    m_orderList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_orderList->installEventFilter(this);
    m_orderList->viewport()->installEventFilter(this);
    QPalette palette = m_orderList->palette();
    palette.setColor(QPalette::Base, ColorFromBgr(0xE0E0E0));
    palette.setColor(QPalette::AlternateBase, ColorFromBgr(0xE0E0E0));
    palette.setColor(QPalette::Text, Qt::black);
    m_orderList->setPalette(palette);
    connect(m_orderList, &QTreeWidget::itemClicked, this, &CCalcMainWindow::OnOrderListClicked);

    const struct
    {
        const char* text;
        const char* name;
        QRect rect;
        void (CCalcMainWindow::*slot)();
    } buttons[] = {
        {"Load...", "loadButton", DialogRect(8, 272, 44, 12), &CCalcMainWindow::OnLoadOrder},
        {"Save...", "saveButton", DialogRect(52, 272, 44, 12), &CCalcMainWindow::OnSaveOrder},
        {"Remove Item", "removeButton", DialogRect(96, 272, 48, 12), &CCalcMainWindow::OnRemoveItem},
        {"Add Order...", "addOrderButton", DialogRect(144, 272, 44, 12), &CCalcMainWindow::OnAddOrder},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), m_client);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.rect);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
    }

    // The logo, centred in a sunken frame below the group; a click opens the about box.
    m_logo = new QLabel(m_client);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(QStringLiteral("About Veldras_Vuzovev"));
    QRect logoRect = DialogRect(4, 288, 188, 44);
    // The logo is never cut: the frame grows to hold the whole picture.
    logoRect.setHeight(std::max(logoRect.height(), m_logo->pixmap().height() + 2 * m_logo->frameWidth()));
    m_logo->setGeometry(logoRect);
    m_logo->installEventFilter(this);
}

void CCalcMainWindow::CreateSheet()
{
    m_sheet = new QTabWidget(m_client);
    m_sheet->setObjectName(QStringLiteral("sheet"));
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
    m_sheet->setGeometry(kInitialSheetX, 0, kSheetWidth, kSheetHeight);
    // Closing the undocked sheet docks it again rather than hiding the pages for good.
    m_sheet->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// The order list

void CCalcMainWindow::OrderListChanged()
{
    RefreshOrderList();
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

    // Each lookup prefers the technique groups that share the name prefix of the technique
    // found before, over the whole refresh (a fresh start has an empty name).
    std::string_view work;
    const QString noTechnique = QStringLiteral("No technique");
    // "Qty" is as wide as its widest number with the room the view keeps beside the text.
    const QFontMetricsF metrics(m_orderList->font());
    const int textMargins =
        2 * (m_orderList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_orderList) + 1);
    int qtyWidth = kQtyWidth;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_order.Size()));
    for (const COrderLine& line : m_order.Lines()) {
        const CFormula& formula = line.Formula();
        auto* item = new QTreeWidgetItem;
        const QString name = DecodeDataText(formula.m_name);
        item->setText(kItemColumn, name);
        item->setToolTip(kItemColumn, name);
        item->setIcon(kItemColumn, m_images.Icon(formula.m_icon));
        // The number of items the line produces; 64 bits, so no product of two 32-bit
        // numbers overflows.
        const QString qty = QString::number(static_cast<qint64>(line.m_orderQty) * formula.m_qtyProduced);
        item->setText(kQtyColumn, qty);
        item->setToolTip(kQtyColumn, qty);
        item->setTextAlignment(kQtyColumn, Qt::AlignCenter);
        qtyWidth = std::max(qtyWidth, static_cast<int>(std::ceil(metrics.horizontalAdvance(qty))) + textMargins);
        // The technique cells show only icons: their tooltips and accessible texts name them.
        for (int c = kFirstTechColumn; c < kColumns; ++c) {
            item->setIcon(c, m_images.Icon(kEmptySlotImage));
            item->setToolTip(c, noTechnique);
            item->setData(c, Qt::AccessibleTextRole, noTechnique);
        }
        int shown = 0;
        for (const std::string& techName : line.m_techNames) {
            const CTechnique* tech = m_repo.FindTechnique(techName, work);
            if (!tech)
                continue; // unknown names take no column
            work = tech->m_name;
            if (shown < kTechColumns) {
                const QString techText = DecodeDataText(tech->m_name);
                item->setIcon(kFirstTechColumn + shown, m_images.Icon(tech->m_icon));
                item->setToolTip(kFirstTechColumn + shown, techText);
                item->setData(kFirstTechColumn + shown, Qt::AccessibleTextRole, techText);
            }
            ++shown;
        }
        items << item;
    }
    m_orderList->addTopLevelItems(items);
    m_orderList->setColumnWidth(kQtyColumn, qtyWidth);
    FitOrderColumns();

    // The selection stays on its row unless lines went away, so that "Remove Item" can be
    // pressed again for the same line while only its quantity drops.
    const int count = m_orderList->topLevelItemCount();
    if (selected >= 0 && selected < count && count >= previousCount)
        m_orderList->setCurrentItem(m_orderList->topLevelItem(selected));
    m_orderList->setUpdatesEnabled(true);
}

void CCalcMainWindow::FitOrderColumns()
{
    // "Item" takes what the other columns leave of the list's inner width, at most its own
    // width: it shrinks while the vertical scroll bar shows or "Qty" is wide, so the technique
    // columns are never cut and no horizontal scroll bar is needed. Until the list is shown its
    // inner width is the frame's inside.
    int others = 0;
    for (int c = kQtyColumn; c < kColumns; ++c)
        others += m_orderList->columnWidth(c);
    const int inner = m_orderList->isVisible() ? m_orderList->viewport()->width() : m_orderList->contentsRect().width();
    const int item = std::clamp(inner - others, m_orderList->header()->minimumSectionSize(), kItemWidth);
    if (m_orderList->columnWidth(kItemColumn) != item)
        m_orderList->setColumnWidth(kItemColumn, item);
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
    m_order.ClearOrder();
    m_orderFile.clear();
    m_orderList->clearSelection();
}

void CCalcMainWindow::OnRemoveItem()
{
    const int row = SelectedOrderRow();
    if (row >= 0)
        m_order.RemoveOrderItem(row);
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
    if (path.isEmpty())
        return;
    // The order tells its observer (this window) what to refresh: the list, the report and,
    // for a replace-load, the tryout. A load that fails changes none of them.
    std::vector<std::string> skipped;
    std::string reason;
    if (!m_order.LoadOrderFile(m_repo, ToPath(path), replace, &skipped, &reason)) {
        m_prompts.ShowMessage(
            this, reason.empty() ? QStringLiteral("File is not a valid Order File") : CannotReadMessage(path, reason));
        return;
    }
    // A new order: no line of it was chosen, so "Remove Item" has nothing to take off.
    if (replace) {
        m_orderFile = path;
        m_orderList->clearSelection();
    }
    if (!skipped.empty())
        m_prompts.ShowMessage(this, SkippedLinesMessage(skipped));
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
    m_orderFile = path;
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
    // The status line, once shown, is added below the client area rather than taken from it.
    const QStatusBar* status = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    setFixedSize(width, height + (status && !status->isHidden() ? status->sizeHint().height() : 0));
}

void CCalcMainWindow::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text);
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    statusBar()->show();
    if (IsDocked())
        SetWindowSize(kDockedWidth, kDockedHeight);
    else
        SetWindowSize(kUndockedWidth, kUndockedHeight);
}

bool CCalcMainWindow::IsDocked() const
{
    return !m_sheet->isWindow();
}

void CCalcMainWindow::OnDock()
{
    if (IsDocked()) {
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
        m_sheet->setParent(m_client, Qt::Widget);
        m_sheet->setGeometry(kDockedSheetX, 0, kSheetWidth, kSheetHeight);
        m_sheet->show();
        setWindowTitle(DockedTitle());
        SetWindowSize(kDockedWidth, kDockedHeight);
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
    if (!m_quitting)
        WriteSettings(SettingsToWriteBack(m_storedSettings, m_settingsAtStart, m_repo.m_settings), m_store);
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
    if ((watched == m_orderList->viewport() && event->type() == QEvent::Resize) ||
        (watched == m_orderList && event->type() == QEvent::Show))
        FitOrderColumns();
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnAbout();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
