// Feeds arbitrary bytes to every reader of the data files. Built as a libFuzzer target with
// clang (-DVELDRAS_LIBFUZZER=ON), or as a stand-alone driver that mutates seed files for a fixed
// number of rounds, which the test suite runs on every build.
#include "order/Order.h"
#include "data/VersionHistory.h"
#include "data/PriceList.h"
#include "data/CraftFile.h"
#include "data/Repository.h"
#include "data/TagDocument.h"
#include "data/Profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CTagDocument doc;
    doc.LoadFromText(text);
    // The tags indexed at load time are the tags the line rules give.
    for (size_t i = 0; i < doc.LineCount(); ++i) {
        if (doc.LineTag(i) != CTagDocument::TagOf(doc.Line(i)))
            std::abort();
        (void)doc.LineText(i);
    }

    CCraft craft;
    ReadCraftDocument(doc, craft);
    CCraft group;
    ReadTechniqueDocument(doc, group);
    CProfile profile;
    ReadProfileDocument(doc, profile);
    CVersionHistory history;
    ReadHistoryDocument(doc, history);
    CPriceList prices;
    prices.LoadFromText(text);

    // Orders resolve their names against what the same bytes gave as crafts.
    CRepository repo;
    repo.AddCraft(craft);
    repo.AddTechniqueGroup(group);
    COrder order;
    order.LoadOrderText(repo, text, true);
    (void)order.FormatOrderFile();
    (void)FormatProfile(profile);
    (void)FormatPriceList(prices.Entries());
    return 0;
}

#ifndef VELDRAS_LIBFUZZER
namespace {

std::string Slurp(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Byte-level mutations that keep some structure: flips, cuts, duplicated and dropped lines,
// inserted tag fragments.
std::string Mutate(const std::string& seed, std::mt19937& rng)
{
    static const char* const kFragments[] = {"<", ">", "</", "<item>", "</item>", "<craft>", "\n", "\r\n",
                                             "<order>", "<tech>", "\0", "99999999999999999999", "-", "m"};
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
        case 0:
            if (!s.empty() && pos < s.size())
                s[pos] = static_cast<char>(rng());
            break;
        case 1:
            s.insert(pos, kFragments[rng() % (sizeof kFragments / sizeof *kFragments)]);
            break;
        case 2:
            s.erase(pos, rng() % 64);
            break;
        case 3: {
            const size_t from = s.empty() ? 0 : rng() % s.size();
            s.insert(pos, s.substr(from, rng() % 128));
            break;
        }
        default:
            s.resize(pos);
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Usage: fuzz_readers ROUNDS SEED_FILE...
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS SEED_FILE...\n", argv[0]);
        return 2;
    }
    const long rounds = std::strtol(argv[1], nullptr, 10);
    std::vector<std::string> seeds;
    for (int i = 2; i < argc; ++i)
        seeds.push_back(Slurp(argv[i]));
    std::mt19937 rng(12345);
    for (long r = 0; r < rounds; ++r) {
        const std::string input = Mutate(seeds[static_cast<size_t>(r) % seeds.size()], rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%ld inputs read without a fault\n", rounds);
    return 0;
}
#endif
