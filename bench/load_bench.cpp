// Loading benchmarks: the whole data directory at game size, the bare parse of the same files
// by pugixml for scale, and a craft file of 200,000 items whose closing lines are all missing.
#include "GameDataGenerator.h"

#include "data/CraftFile.h"
#include "data/Repository.h"
#include "data/TagDocument.h"
#include "data/TextUtil.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string& GameDataDir()
{
    // The lambda runs once per process, and its result is reused by every benchmark.
    static const std::string dir = [] {
        const char* shared = std::getenv("VELDRAS_BENCH_DIR");
        // A VELDRAS_BENCH_DIR that is unset or empty falls back to the temporary folder.
        const fs::path base = shared && *shared ? fs::path(shared) : fs::temp_directory_path() / "veldras-bench-load";
        const std::string config = (base / "Config").string();
        // Generation happens only when Config/Crafts is missing, so a directory from an earlier
        // run is reused as it stands.
        if (!fs::exists(base / "Config" / "Crafts")) {
            std::string error;
            if (!GenerateGameData(config, CGameDataSize{}, 1, &error)) {
                std::fprintf(stderr, "cannot generate game data: %s\n", error.c_str());
                // A failed generation ends the whole benchmark process with status 1.
                std::exit(1);
            }
        }
        return config;
    }();
    return dir;
}

std::vector<std::string> XmlFiles(const std::string& dir)
{
    std::vector<std::string> files;
    // Any name containing ".xml" counts, for example "a.xml.bak" too; this iterator throws on a
    // directory error.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().find(".xml") != std::string::npos)
            files.push_back(e.path().string());
    return files;
}

void BM_LoadRepository(benchmark::State& state)
{
    const std::string dir = GameDataDir();
    // Each iteration builds a fresh repository and settings store, so construction and teardown
    // are timed along with the load.
    for (auto _ : state) {
        CRepository repo;
        CMemorySettingsStore store;
        LoadRepository(repo, store, dir);
        benchmark::DoNotOptimize(repo.FormulaCount());
    }
}
BENCHMARK(BM_LoadRepository)->Unit(benchmark::kMillisecond);

// pugixml reading and parsing every ".xml" file of the same directory, building its DOM.
void BM_PugixmlParseSameFiles(benchmark::State& state)
{
    const std::vector<std::string> files = XmlFiles(GameDataDir());
    for (auto _ : state) {
        size_t nodes = 0;
        for (const auto& f : files) {
            pugi::xml_document doc;
            if (doc.load_file(f.c_str()))
                nodes += doc.first_child() ? 1 : 0;
        }
        benchmark::DoNotOptimize(nodes);
    }
}
BENCHMARK(BM_PugixmlParseSameFiles)->Unit(benchmark::kMillisecond);

void BM_CraftFileWithoutClosingLines(benchmark::State& state)
{
    // The item count comes from Arg below, 200,000 here.
    const int items = static_cast<int>(state.range(0));
    std::string text = "<craft>\n<craft-name>Unclosed</craft-name>\n";
    // Each item opens item, detail and resource tags and closes none of them; the craft tag is
    // never closed either.
    for (int i = 0; i < items; ++i) {
        text += "<item>\n<item-name>Item " + std::to_string(i) +
            "</item-name>\n<item-tier>3</item-tier>\n"
            "<item-detail>\n<detail-name>Weight</detail-name>\n<detail-value>2</detail-value>\n"
            "<item-resource>\n<resource-name>Iron Bar</resource-name>\n<resource-optamount>4</resource-optamount>\n";
    }
    // The text is built once outside the loop, so only loading and reading are timed.
    for (auto _ : state) {
        CTagDocument doc;
        doc.LoadFromText(text);
        CCraft craft;
        ReadCraftDocument(doc, craft);
        benchmark::DoNotOptimize(craft.m_formulas.size());
    }
    // Reports throughput as the text's size times the iterations run.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CraftFileWithoutClosingLines)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
