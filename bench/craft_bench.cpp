// Craft page benchmarks on a game-sized data directory (20,000 formulas, 3,000 techniques):
// building the Formulas tree, selecting a formula, applying a technique, typing in the find
// field, and the whole window shown against the "summary" command on the same data.
//
// The data directory is generated once into the system's temporary folder, or taken from
// VELDRAS_BENCH_DATA. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "GameDataGenerator.h"

#include "app/Commands.h"
#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/UserPrompts.h"
#include "craft/Calculation.h"
#include "craft/ui/PageCraft.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QApplication>
#include <QDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string DataDir()
{
    static const std::string dir = [] {
        const QByteArray given = qgetenv("VELDRAS_BENCH_DATA");
        if (!given.isEmpty())
            return given.toStdString();
        const fs::path config = fs::temp_directory_path() / "veldras-bench-craft" / "Config";
        if (!fs::exists(config / "Crafts")) {
            std::string error;
            if (!GenerateGameData(config.string(), CGameDataSize{}, 1, &error))
                qFatal("cannot generate game data: %s", error.c_str());
        }
        return config.string();
    }();
    return dir;
}

// A formula item of tier 3 or more with many resources (the first with six, else the richest).
QTreeWidgetItem* RichestFormulaItem(CPageCraft& page)
{
    QTreeWidgetItem* best = nullptr;
    size_t most = 0;
    for (QTreeWidgetItemIterator it(page.FormulaTree()); *it; ++it) {
        if ((*it)->data(0, CPageCraft::kItemKindRole).toInt() != CPageCraft::kFormulaItem)
            continue;
        page.FormulaTree()->setCurrentItem(*it);
        const CFormula* f = page.SelectedFormula();
        if (f && f->m_resources.size() > most && f->m_tier >= 3) {
            most = f->m_resources.size();
            best = *it;
        }
        if (most >= 6)
            break;
    }
    return best;
}

} // namespace

class CraftBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LoadRepository(m_repo, m_store, DataDir());
        if (!m_repo.m_profiles.Profiles().empty())
            m_repo.m_settings.m_currentProfile = m_repo.m_profiles.Profiles().front().m_name;
        m_window = std::make_unique<CCalcMainWindow>(m_repo, m_store, m_order, m_prompts);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_page = m_window->CraftPage();
        m_item = RichestFormulaItem(*m_page);
        QVERIFY(m_item);
        m_page->FormulaTree()->setCurrentItem(m_item);
        qInfo("formulas %zu, techniques %zu; selected formula with %zu resources", m_repo.FormulaCount(),
              m_repo.TechniqueCount(), m_page->SelectedFormula()->m_resources.size());
    }

    void fillFormulaTree()
    {
        QBENCHMARK
        {
            m_page->FillFormulaTree();
        }
        m_page->FormulaTree()->setCurrentItem(m_item = RichestFormulaItem(*m_page));
    }

    // What a click on a formula does: the Description, the requirement list and the
    // Techniques Available tree.
    void selectFormula()
    {
        const CFormula& f = *m_page->SelectedFormula();
        QBENCHMARK
        {
            m_page->ShowFormula(f);
            m_page->FillTechniqueTree(f);
        }
    }

    void expandTechniqueGroup()
    {
        const CFormula& f = *m_page->SelectedFormula();
        m_page->FillTechniqueTree(f);
        QTreeWidget* tree = m_page->TechniqueTree();
        QVERIFY(tree->topLevelItemCount() > 0);
        QBENCHMARK
        {
            m_page->FillTechniqueTree(f);
            tree->topLevelItem(0)->setExpanded(true);
        }
    }

    void applyTechnique()
    {
        const CFormula& f = *m_page->SelectedFormula();
        std::string name;
        const std::vector<const CTechnique*> none;
        for (const CCraft& group : m_repo.TechniqueGroups())
            for (const CTechnique& t : group.m_formulas)
                if (name.empty() && t.m_tier > 0 && TechniqueFits(t, f, none))
                    name = t.m_name;
        QVERIFY(!name.empty());
        QBENCHMARK
        {
            m_page->AppliedList()->clear();
            m_page->ApplyTechnique(name);
        }
        QCOMPARE(m_page->AppliedList()->topLevelItemCount(), 1);
        m_page->AppliedList()->clear();
    }

    // Each iteration is two keystrokes: from the first text to the second and back.
    void findFormula_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("first letter, common") << QString() << QStringLiteral("a");
        QTest::newRow("first letter, rare") << QString() << QStringLiteral("q");
        QTest::newRow("second letter") << QStringLiteral("a") << QStringLiteral("ar");
    }
    void findFormula()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        m_page->SetFindText(from);
        QBENCHMARK
        {
            m_page->SetFindText(to);
            m_page->SetFindText(from);
        }
        m_page->SetFindText(QString());
    }

    // Loading the data and showing the whole window, against the "summary" command.
    void windowShown()
    {
        QBENCHMARK
        {
            CMemorySettingsStore store;
            CRepository repo;
            COrder order;
            LoadRepository(repo, store, DataDir());
            CCalcMainWindow window(repo, store, order, m_prompts);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
        }
    }

    void summaryCommand()
    {
        QBENCHMARK
        {
            CMemorySettingsStore store;
            std::ostringstream out, err;
            QCOMPARE(RunCommandLine({"--data-dir", DataDir(), "summary"}, store, out, err), 0);
        }
    }

    // A formula naming one subcomponent 2,000 times, of 2,000 ingredients: four million
    // requirement lines. Selecting it fills the page and scrolls its list to the end; the peak
    // memory of this step is printed (measured from a reset of the peak, Linux only).
    void selectFormulaNamingOneSubcomponentManyTimes()
    {
        CMemorySettingsStore store;
        CRepository repo;
        COrder order;
        CFormula ingot;
        ingot.m_name = "Ingot";
        for (int i = 0; i < 2000; ++i)
            ingot.m_resources.push_back(CResource{"Ore " + std::to_string(i), "Mining", 0, 2, 10, 1});
        CCraft sub;
        sub.m_name = "Subcomponents";
        sub.m_formulas.push_back(ingot);
        repo.AddCraft(sub);
        CFormula plate;
        plate.m_name = "Plate";
        plate.m_tier = 1;
        plate.m_resources.assign(2000, CResource{"Ingot", "Smithing", 0, 8, 100, 7});
        CCraft bulk;
        bulk.m_name = "Bulk";
        bulk.m_formulas.push_back(plate);
        repo.AddCraft(bulk);
        CCalcMainWindow window(repo, store, order, m_prompts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CPageCraft* page = window.CraftPage();
        const CFormula& f = repo.Crafts().back().m_formulas.front();
        {
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");
        }
        QBENCHMARK_ONCE
        {
            page->ShowFormula(f);
            page->FillTechniqueTree(f);
            page->RequirementList()->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(page->RequirementList()->model()->rowCount(), 2000 * 2001);
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM"))
                    qInfo("peak memory of the step: %s", line.simplified().constData());
    }

    void cleanupTestCase() { m_window.reset(); }

private:
    CMemorySettingsStore m_store;
    CRepository m_repo;
    COrder m_order;
    CUserPrompts m_prompts;
    std::unique_ptr<CCalcMainWindow> m_window;
    CPageCraft* m_page = nullptr;
    QTreeWidgetItem* m_item = nullptr;
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyDesignFont();
    CraftBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "craft_bench.moc"
