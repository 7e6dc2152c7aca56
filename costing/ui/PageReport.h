#pragma once

#include "costing/Report.h"

#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

struct CCalcContext;
class CGridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace Ui {
class PageReport;
}

// The "Reports" page: the order totalled into the products requested and the resources
// required, priced with the current price list and profile, exported as CSV or as an HTML page
// for the browser, and copied as a shopping list.
class CPageReport : public QWidget
{
    Q_OBJECT
public:
    explicit CPageReport(CCalcContext& context, QWidget* parent = nullptr);
    ~CPageReport() override;

    // Rebuilds both tables and the total from the order.
    void RebuildReport();

    // The report on display, as the engine built it.
    const CReportModel& Report() const { return m_report; }

    CGridWidget* ProductsGrid() const;
    CGridWidget* ResourcesGrid() const;
    QLabel* TotalLabel() const;
    QComboBox* FilterCombo() const;
    QComboBox* FormatCombo() const;
    QCheckBox* TypeBox(int type) const;
    QCheckBox* UseOwnedBox() const;
    QPushButton* ClearOwnedButton() const;
    QLabel* StillToBuyLabel() const;

    // What the page asks of the report: the types ticked, the "Fixed Prices" flags and the owned
    // materials when they are used.
    CReportOptions Options() const;

    // Opens the exported HTML page; the user's browser unless replaced (tests record the URL).
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // What the total leaves out or holds beyond the products' total: "includes crafting charge
    // 2s 500c" and "(N resources without a price)", a line each; empty when neither.
    static QString TotalNote(const CReportModel& report);
    QLabel* TotalNoteLabel() const;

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
    void OnViewChanged();
    void ExportHtmlPage();
    void ExportCsvFile();
    // Sets the owned quantity of the resources row's name from the grid's editor, saves the
    // inventory and rebuilds the report.
    void SetOwned(int row, const QString& text);
    // Offers to add a price for the resources row (a data row) when the price list lacks one.
    void OfferPrice(int row);

    CCalcContext& m_context;
    std::unique_ptr<Ui::PageReport> m_ui;
    CReportModel m_report;
    bool m_initialised = false;
    std::function<void(const QUrl&)> m_openUrl;
};
