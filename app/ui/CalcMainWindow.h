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

    // Shows a message in the status line (which appears below the client area the first time).
    void ShowStatus(const QString& text);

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
};
