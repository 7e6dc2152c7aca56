#pragma once

#include "costing/Report.h"

#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

struct CCalcContext;
class CGridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The "Reports" page: the order totalled into the products requested and the resources
// required, priced with the current price list and profile, exported as CSV or as an HTML page
// for the browser, and copied as a shopping list.
class CPageReport : public QWidget
{
    Q_OBJECT
public:
    explicit CPageReport(CCalcContext& context, QWidget* parent = nullptr);

    // Rebuilds both tables and the total from the order.
    void RebuildReport();

    // The report on display, as the engine built it.
    const CReportModel& Report() const { return m_report; }

    CGridWidget* ProductsGrid() const { return m_products; }
    CGridWidget* ResourcesGrid() const { return m_resources; }
    QLabel* TotalLabel() const { return m_total; }
    QComboBox* FilterCombo() const { return m_filter; }
    QComboBox* FormatCombo() const { return m_format; }
    QCheckBox* TypeBox(int type) const { return m_typeBoxes[static_cast<size_t>(type)]; }
    QCheckBox* UseOwnedBox() const { return m_useOwned; }
    QPushButton* ClearOwnedButton() const { return m_clearOwned; }
    QLabel* StillToBuyLabel() const { return m_stillToBuy; }

    // Opens the exported HTML page; the user's browser unless replaced (tests record the URL).
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // The resources required as plain text, one "QTY x NAME" line each, a subcomponent's
    // ingredients indented under it.
    QString ShoppingList() const;

public slots:
    void OnExport();
    void OnCopy();
    void OnClearOwned();
    // Saves the owned materials to the data directory; a failure is said and kept as unsaved work.
    void SaveOwned();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnViewChanged();
    void ExportHtmlPage();
    void ExportCsvFile();
    CReportOptions Options() const;
    // Sets the owned quantity of the resources row's name from the grid's editor, saves the
    // inventory and rebuilds the report.
    void SetOwned(int row, const QString& text);

    CCalcContext& m_context;
    CReportModel m_report;
    bool m_initialised = false;
    int m_gridWidth = 0; // the grids' width in pixels

    CGridWidget* m_products = nullptr;
    CGridWidget* m_resources = nullptr;
    std::array<QCheckBox*, 10> m_typeBoxes{};
    QComboBox* m_filter = nullptr;
    QCheckBox* m_addCharge = nullptr;
    QCheckBox* m_addCostPerItem = nullptr;
    QCheckBox* m_addMarkup = nullptr;
    QRadioButton* m_viewBoth = nullptr;
    QRadioButton* m_viewProducts = nullptr;
    QRadioButton* m_viewResources = nullptr;
    QCheckBox* m_useOwned = nullptr;
    QPushButton* m_clearOwned = nullptr;
    QLabel* m_total = nullptr;
    QGroupBox* m_stillToBuyGroup = nullptr;
    QLabel* m_stillToBuy = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_copy = nullptr;
    std::function<void(const QUrl&)> m_openUrl;
};
