#pragma once

#include "common/ui/CalcContext.h"
#include "common/ui/ImageList.h"
#include "data/Settings.h"
#include "order/Order.h"

#include <QMainWindow>

#include <memory>
#include <utility>
#include <vector>

class CPageCost;
class CPageCraft;
class CPageProfile;
class CPageReport;
class CPageSkill;
class CPageTryout;
class CRepository;
class ISettingsStore;
class IUserPrompts;
class QLabel;
class QTabWidget;
class QHeaderView;
class QMenu;
class QUndoStack;
class QTreeWidget;
namespace Ui {
class CalcMainWindow;
}

// The calculator's main window: the order list "Items To Craft" with its buttons and the logo
// on the left, the sheet of six pages on the right. It keeps the order list in step with the
// order and passes the order's changes on to the Reports and Tryout pages.
//
// The repository, settings store, order and prompts belong to the caller and must outlive
// the window.
class CCalcMainWindow : public QMainWindow, public IOrderObserver
{
    Q_OBJECT
public:
    CCalcMainWindow(CRepository& repo, ISettingsStore& store, COrder& order, IUserPrompts& prompts,
                    QWidget* parent = nullptr);
    ~CCalcMainWindow() override;

    // IOrderObserver
    void OrderListChanged() override;
    void RebuildReport() override;
    void ResetTryout() override;

    // Rebuilds the order list from the order.
    void RefreshOrderList();

    // The sheet is docked while it is a part of this window rather than a window of its own.
    bool IsDocked() const;

    QTabWidget* Sheet() const { return m_sheet; }
    QTreeWidget* OrderList() const { return m_orderList; }
    const CImageList& Images() const { return m_images; }
    CPageCraft* CraftPage() const { return m_pageItem; }

    // Shows a message in the status line.
    void ShowStatus(const QString& text);
    // The status line's lasting part: the data directory, the current profile and price list.
    void RefreshStatus();

    // Every change to the order, to undo and redo.
    QUndoStack* UndoStack() const { return m_undo; }
    // Sets the line at `row` to make at least `items` items; 0 removes the line.
    void SetItemsOrdered(int row, qint64 items);
    // Opens the quantity of the selected line for typing.
    void EditQuantity();
    // The order list's context menu: the selected line's actions.
    QMenu* OrderLineMenu() const { return m_lineMenu; }

    // The orders last loaded or saved, newest first, at most eight.
    const QStringList& RecentOrders() const { return m_recent; }
    // With "Reopen Last Order" ticked, loads the newest recent order; true when it did.
    bool ReopenLastOrder();

    static QIcon AppIcon();

    // What the window says after a load about the order lines naming formulas this data lacks.
    static QString SkippedLinesMessage(const std::vector<std::string>& names);
    // The question before an order is saved over a file whose `count` lines were dropped.
    static QString DroppedLinesQuestion(size_t count);

    // The order's file: the one last loaded in place of the order or saved; empty for a new order.
    const QString& OrderFile() const { return m_orderFile; }
    // What would be lost by closing now, as the closing question names it: the order, the
    // price list and the profiles changed and not saved. Empty when nothing would be lost.
    QStringList UnsavedWork() const;

public slots:
    void OnNewOrder();
    void OnLoadOrder();
    void OnAddOrder();
    void OnSaveOrder();
    void OnRemoveItem();
    // Delete: the selected line goes, whatever its quantity.
    void OnRemoveLine();
    // Ctrl+S: the order's own file, or a new one when it has none.
    void OnSave();
    void OnHelp();
    void OnQuit();
    void OnDock();
    void OnAbout();
    // Escape: the settings are written as the window closes.
    void OnCancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    void SetUpOrderList();
    void SetUpSheet();
    // The window's size and place, the splitter, the sheet's docking and every named item
    // view's column widths, kept in the settings store between runs.
    void SaveWindowState();
    void RestoreWindowState();
    std::vector<std::pair<QString, QHeaderView*>> NamedHeaders() const;
    void LoadOrder(bool replace);
    bool LoadOrderFrom(const QString& path, bool replace);
    void AddRecentOrder(const QString& path);
    void FillRecentMenu();
    void StoreRecentOrders();
    void SetUpEditing();
    void SetUpStatus();
    // Puts lines back (undo, redo); `target` is the undo stack's index afterwards.
    void ApplyLines(const std::vector<COrderLine>& lines, int target);
    friend class COrderChange;
    // Writes the order to `path`; on failure the user is told and false returned.
    bool SaveOrderTo(const QString& path);
    // Asks about unsaved work before the window closes; false when the window stays open.
    bool ConfirmClose();
    bool SaveUnsavedWork();
    void OnOrderListClicked();
    int SelectedOrderRow() const;
    QString DockedTitle() const;
    QString LatestVersion() const;
    QString OrderDir() const;
    void SetWindowSize(int width, int height);

    CRepository& m_repo;
    ISettingsStore& m_store;
    COrder& m_order;
    IUserPrompts& m_prompts;
    CImageList m_images;
    CCalcContext m_context;
    std::unique_ptr<Ui::CalcMainWindow> m_ui;

    QWidget* m_client = nullptr;
    QTreeWidget* m_orderList = nullptr;
    QLabel* m_logo = nullptr;
    QTabWidget* m_sheet = nullptr;
    CPageCraft* m_pageItem = nullptr;
    CPageReport* m_pageReport = nullptr;
    CPageTryout* m_pageTryout = nullptr;
    CPageProfile* m_pageProfile = nullptr;
    CPageCost* m_pageCost = nullptr;
    CPageSkill* m_pageSkill = nullptr;
    bool m_quitting = false; // File > Quit closes without writing the settings
    QString m_orderFile;
    CSettings m_settingsAtStart;
    CSettings m_storedSettings;
    QByteArray m_dockedSplitter;      // the splitter as it was while the sheet was docked
    bool m_undockAtShow = false;      // the sheet was undocked when the window last closed
    QByteArray m_sheetGeometryAtShow; // and stood there
    QByteArray m_splitterAtResize;    // to restore once the docked window has its width

    QUndoStack* m_undo = nullptr;
    std::vector<COrderLine> m_lastLines; // the order as the undo stack's top left it
    bool m_applyingUndo = false;
    QString m_undoText; // the name of the change under way, for the undo stack
    QMenu* m_lineMenu = nullptr;
    QStringList m_recent;
    QAction* m_reopenAction = nullptr;
    QLabel* m_dataDirLabel = nullptr;
    QLabel* m_profileLabel = nullptr;
    QLabel* m_priceListLabel = nullptr;
};
