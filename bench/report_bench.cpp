// Report benchmarks: RebuildReport over generated orders of 500, 5,000 and 50,000 lines on a
// game-sized data directory. The rebuild finds a resource's row through a hash index, so its
// cost should grow linearly with the order.
#include "GameDataGenerator.h"

#include "costing/Export.h"
#include "costing/Report.h"
#include "data/Inventory.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Where the data and the orders are generated and kept between runs; bench/run points it at
// the folder that all its figures share.
const fs::path& BenchDir()
{
    static const fs::path dir = [] {
        const char* shared = std::getenv("VELDRAS_BENCH_DIR");
        return shared && *shared ? fs::path(shared) : fs::temp_directory_path() / "veldras-bench-report";
    }();
    return dir;
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "report_bench: %s\n", what.c_str());
    std::exit(1);
}

// The game-sized data directory, generated once and kept between runs.
const CRepository& GameData()
{
    static const CRepository* repo = [] {
        const std::string config = (BenchDir() / "Config").string();
        if (!fs::exists(BenchDir() / "Config" / "Crafts")) {
            std::string error;
            if (!GenerateGameData(config, CGameDataSize{}, 1, &error))
                Fail("cannot generate game data: " + error);
        }
        auto* r = new CRepository;
        CMemorySettingsStore store;
        LoadRepository(*r, store, config);
        return r;
    }();
    return *repo;
}

// Every costing option on, so that a rebuild does all of its work.
CReportOptions EveryCostingOption()
{
    CReportOptions options;
    options.m_addCharge = options.m_addCostPerItem = options.m_addMarkup = true;
    return options;
}

const COrder& OrderOfLines(int lines)
{
    static std::map<int, COrder> orders;
    auto it = orders.find(lines);
    if (it != orders.end())
        return it->second;
    const CRepository& repo = GameData();
    const std::string path = (BenchDir() / ("order-" + std::to_string(lines) + ".xml")).string();
    std::string error;
    if (!fs::exists(path) && !GenerateOrder((BenchDir() / "Config").string(), path, lines, 7, &error))
        Fail("cannot generate the order: " + error);
    COrder& order = orders[lines];
    if (!order.LoadOrderFile(repo, path, true) || order.Size() != static_cast<size_t>(lines))
        Fail("cannot load " + path);
    return order;
}

void BM_RebuildReport(benchmark::State& state)
{
    const CRepository& repo = GameData();
    const COrder& order = OrderOfLines(static_cast<int>(state.range(0)));
    const CReportOptions options = EveryCostingOption();
    size_t rows = 0;
    for (auto _ : state) {
        CReportModel report = RebuildReport(order, repo, options);
        rows = report.m_products.m_rows.size() + report.m_resources.m_rows.size();
        benchmark::DoNotOptimize(report);
    }
    state.SetComplexityN(state.range(0));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ns/line"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildReport)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A player's inventory of 3,000 names: the price list's names, then the resources' names, each
// owned a few times, so that most rows of the report take something off.
const CInventory& Inventory()
{
    static const CInventory inventory = [] {
        const CRepository& repo = GameData();
        CInventory owned;
        int32_t qty = 1;
        for (const CComponentPrice& e : repo.m_priceList.Entries()) {
            if (owned.Entries().size() >= 3000)
                break;
            owned.Add(e.m_name, qty = qty % 7 + 1);
        }
        for (const CCraft& craft : repo.Crafts())
            for (const CFormula& f : craft.m_formulas)
                for (const CResource& r : f.m_resources)
                    if (owned.Entries().size() < 3000)
                        owned.Add(r.m_name, qty = qty % 7 + 1);
        return owned;
    }();
    return inventory;
}

// The same rebuild with the owned materials taken off: within 1.1 times the rebuild without.
void BM_RebuildReportOwned(benchmark::State& state)
{
    const CRepository& repo = GameData();
    const COrder& order = OrderOfLines(static_cast<int>(state.range(0)));
    CReportOptions options = EveryCostingOption();
    options.m_inventory = &Inventory();
    for (auto _ : state) {
        CReportModel report = RebuildReport(order, repo, options);
        benchmark::DoNotOptimize(report);
    }
    state.counters["owned"] = static_cast<double>(Inventory().Entries().size());
}
BENCHMARK(BM_RebuildReportOwned)->Arg(5000)->Unit(benchmark::kMillisecond);

// The two writers on the 5,000-line report, for scale.
void BM_FormatCsvHtml(benchmark::State& state)
{
    const CReportModel report = RebuildReport(OrderOfLines(5000), GameData(), EveryCostingOption());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatCsv(report));
        benchmark::DoNotOptimize(FormatHtml(report));
    }
}
BENCHMARK(BM_FormatCsvHtml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
