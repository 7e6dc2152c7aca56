// Window benchmarks of the Reports and Cost File pages on game-sized data: the report of a
// 5,000-line order shown (rebuilt, both grids filled and painted), a type box ticked on it, and
// the Cost File page filled with a 3,000-entry price list. QtTest prints one RESULT line per
// benchmark with the time per iteration.
//
// The generated data directory is kept in the system's temporary folder between runs.

#include "GameDataGenerator.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/UserPrompts.h"
#include "costing/Report.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int kOrderLines = 5000;
constexpr size_t kPriceEntries = 3000;

class NoPrompts : public IUserPrompts
{
public:
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(QWidget*, const QString&) override { }
    int Ask(QWidget*, const QString&, const QStringList& buttons) override { return int(buttons.size()) - 1; }
    EUnsavedAnswer AskSaveChanges(QWidget*, const QString&) override { return EUnsavedAnswer::Discard; }
};

} // namespace

class ReportPagesBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ApplyDesignFont();
        const QString dir = QDir::temp().filePath(QStringLiteral("veldras-bench-gui"));
        const std::string config = QDir(dir).filePath(QStringLiteral("Config")).toStdString();
        const std::string orderPath = QDir(dir).filePath(QStringLiteral("order-5000.xml")).toStdString();
        std::string error;
        if (!QFile::exists(QString::fromStdString(orderPath))) {
            QVERIFY2(GenerateGameData(config, CGameDataSize{}, 1, &error), error.c_str());
            QVERIFY2(GenerateOrder(config, orderPath, kOrderLines, 1, &error), error.c_str());
        }
        LoadRepository(m_repo, m_store, config);
        m_repo.m_settings.m_currentProfile = "Journeyman.xml";
        // Exactly the price list size measured.
        QVERIFY(m_repo.m_priceList.Entries().size() >= kPriceEntries);
        const std::vector<CComponentPrice> entries = m_repo.m_priceList.Entries();
        m_repo.m_priceList.Clear();
        for (size_t i = 0; i < kPriceEntries; ++i)
            m_repo.m_priceList.Append(entries[i]);
        QVERIFY(m_order.LoadOrderFile(m_repo, orderPath, true));
        QCOMPARE(m_order.Size(), size_t(kOrderLines));

        m_window = std::make_unique<CCalcMainWindow>(m_repo, m_store, m_order, m_prompts);
        m_report = m_window->findChild<CPageReport*>();
        m_cost = m_window->findChild<CPageCost*>();
        m_window->show();
        m_window->Sheet()->setCurrentWidget(m_report);
        // Every costing option on, so that a rebuild does all of its work.
        for (QCheckBox* box : m_report->findChildren<QCheckBox*>())
            if (box->text().startsWith(QLatin1String("Add ")))
                box->click();
        QVERIFY(m_report->Options().m_addCharge && m_report->Options().m_addCostPerItem &&
                m_report->Options().m_addMarkup);
        qInfo("order lines: %zu; products rows: %d; resources rows: %d; price list entries: %zu", m_order.Size(),
              m_report->ProductsGrid()->Rows() - 1, m_report->ResourcesGrid()->Rows() - 1,
              m_repo.m_priceList.Entries().size());
    }

    // The engine's share of showReport: the report model alone, no window.
    void rebuildModelOnly()
    {
        QBENCHMARK
        {
            const CReportModel model = RebuildReport(m_order, m_repo, m_report->Options());
            QVERIFY(!model.m_resources.m_rows.empty());
        }
    }

    void showReport()
    {
        m_window->Sheet()->setCurrentWidget(m_report);
        QBENCHMARK
        {
            m_report->RebuildReport();
            m_report->repaint();
        }
    }

    void tickTypeBox()
    {
        m_window->Sheet()->setCurrentWidget(m_report);
        QCheckBox* metal = m_report->TypeBox(6);
        QBENCHMARK
        {
            metal->click(); // rebuilds with metal unpriced, then priced again on the next round
            m_report->repaint();
        }
    }

    void showCostFile()
    {
        m_window->Sheet()->setCurrentWidget(m_cost);
        QBENCHMARK
        {
            m_cost->FillCostGrid();
            m_cost->repaint();
        }
        QCOMPARE(m_cost->Grid()->Rows() - 1, int(kPriceEntries));
    }

    void cleanupTestCase() { m_window.reset(); }

private:
    CMemorySettingsStore m_store;
    CRepository m_repo;
    COrder m_order;
    NoPrompts m_prompts;
    std::unique_ptr<CCalcMainWindow> m_window;
    CPageReport* m_report = nullptr;
    CPageCost* m_cost = nullptr;
};

QTEST_MAIN(ReportPagesBench)
#include "gui_bench_report.moc"
