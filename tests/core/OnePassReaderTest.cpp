// The one-pass readers against the cursor readers they replaced (tests/oracle), on documents of
// every awkward shape and on every data file the tests and the fuzz targets use; and the memory
// a load takes for files of the shapes that once made it run far ahead of the file.
#include "AllocationCounter.h"
#include "CursorReaders.h"
#include "TestUtil.h"
#include "data/TagVocabulary.h"

#include "data/CraftFile.h"
#include "data/Inventory.h"
#include "data/PriceList.h"
#include "data/Profile.h"
#include "data/Repository.h"
#include "data/TagDocument.h"
#include "data/VersionHistory.h"
#include "order/Order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Every reader on `text`, each compared with its oracle.
void ExpectSameAsCursorReaders(const std::string& text, const std::string& what)
{
    SCOPED_TRACE(what);
    CTagDocument doc;
    doc.LoadFromText(text);

    // A craft read twice into one record, as the files of one craft folder are.
    CCraft craft, oracleCraft;
    for (int pass = 0; pass < 2; ++pass) {
        ReadCraftText(text, craft);
        CursorReadCraft(doc, oracleCraft);
        EXPECT_EQ(craft.m_name, oracleCraft.m_name);
        EXPECT_EQ(craft.m_icon, oracleCraft.m_icon);
        EXPECT_EQ(craft.m_description, oracleCraft.m_description);
        EXPECT_TRUE(craft.m_formulas == oracleCraft.m_formulas);
    }
    CCraft group, oracleGroup;
    ReadTechniqueText(text, group);
    CursorReadTechnique(doc, oracleGroup);
    EXPECT_TRUE(group.m_formulas == oracleGroup.m_formulas);

    CVersionHistory history, oracleHistory;
    ReadHistoryText(text, history);
    CursorReadHistory(doc, oracleHistory);
    EXPECT_EQ(history.m_latestVersion, oracleHistory.m_latestVersion);
    EXPECT_TRUE(history.m_items == oracleHistory.m_items);

    CPriceList prices;
    prices.LoadFromText(text);
    std::vector<CComponentPrice> oraclePrices;
    CursorReadPriceList(doc, oraclePrices);
    EXPECT_TRUE(prices.Entries() == oraclePrices);

    CProfile profile, oracleProfile;
    EXPECT_EQ(ReadProfileDocument(doc, profile), CursorReadProfile(doc, oracleProfile));
    EXPECT_TRUE(profile == oracleProfile);

    CInventory inventory, oracleInventory;
    inventory.LoadFromText(text);
    CursorReadInventory(doc, oracleInventory);
    EXPECT_TRUE(inventory.Entries() == oracleInventory.Entries());

    // Orders name the formulas of the text's own craft.
    CRepository repo;
    repo.AddCraft(craft);
    COrder order;
    std::vector<std::string> skipped, oracleSkipped;
    std::vector<CCursorOrderLine> oracleLines;
    EXPECT_EQ(order.LoadOrderText(repo, text, true, &skipped), CursorReadOrder(repo, doc, oracleLines, oracleSkipped));
    EXPECT_EQ(skipped, oracleSkipped);
    ASSERT_EQ(order.Size(), oracleLines.size());
    for (size_t i = 0; i < oracleLines.size(); ++i) {
        const COrderLine& line = order.Lines()[i];
        EXPECT_TRUE(oracleLines[i] == (CCursorOrderLine{line.Name(), line.m_orderQty, line.m_techNames}));
    }
}

TEST(OnePassReader, ReadsAsTheCursorReadersOnAwkwardDocuments)
{
    const char* const cases[] = {
        // Well-formed, indented with tabs and spaces, CR LF and LF.
        "<craft>\r\n\t<craft-name>Smithing</craft-name>\r\n\t<item>\r\n  <item-name>Blade</item-name>\r\n"
        "\t\t<item-resource>\r\n<resource-name>Iron</resource-name>\r\n<resource-optamount>3</resource-optamount>\r\n"
        "</item-resource>\r\n\t</item>\r\n</craft>\r\n",
        // Children after the parent's closing line are not the parent's; fields of the last child
        // still are, as the child has not ended.
        "<craft>\n<item>\n<item-name>A</item-name>\n<item-resource>\n</item>\n<resource-name>late</resource-name>\n"
        "<item-bonus>\n<bonus-name>orphan</bonus-name>\n</craft>\n<item>\n<item-name>after</item-name>\n",
        // Unclosed elements end where the next of their tag opens.
        "<craft>\n<item>\n<item-name>A</item-name>\n<item-detail>\n<detail-name>d1</detail-name>\n<item>\n"
        "<item-detail>\n<item-name>B</item-name>\n<detail-value>v</detail-value>\n<item-detail>\n",
        // An element outlives its parent and takes fields after the next parent opens.
        "<technique>\n<tech>\n<tech-component>\n<tech>\n<component-name>X</component-name>\n"
        "<tech-bonus>\n<tech-bonus>\n<bonus-value>5</bonus-value>\n</technique>\n<tech>\n",
        // The first field wins, also from inside a nested element; an empty adjustment is none.
        "<technique>\n<tech>\n<tech-skilladjust></tech-skilladjust>\n<tech-skilladjust>7</tech-skilladjust>\n"
        "<tech-tier>3</tech-tier>\n<tech-bonus>\n<tech-name>inner</tech-name>\n</tech-bonus>\n<tech-name>outer</"
        "tech-name>\n",
        // A second top element ends the first; "</#ROOT#>" ends the search for the top element.
        "<history>\n<historyitem>\n<history>\n<historyitem-version>1</historyitem-version>\n<historyitem>\n",
        "</#ROOT#>\n<craft>\n<item>\n",
        "<order>\n</#ROOT#>\n<item>\n<item-name>A</item-name>\n<tech>\n<tech-name>T</tech-name>\n</order>\n<item>\n",
        // Lines of every shape: text before the tag, a ">" before the "<", attributes, tags that
        // share a line, no line end at the end, a lone CR.
        "<craft>\nx <item>\n> <item-name>a>b</item-name>\n<item-desc "
        "x=1>no</item-desc>\n<item><item-name>n</item-name>\n"
        "<item-slot>1</ 2</item-slot>\n<item-group>3, 4,x</item-group>\n<item-qty>0</item-qty>\n<item-tier>12",
        "<craft>\r<item>\r<item-name>A</item-name>\r",
        // Equal records in a row, the last of which takes a child's field after it has ended.
        "<craft>\n<item>\n<item-detail>\n<item>\n<item-detail>\n<item>\n<detail-name>late</detail-name>\n<item>\n",
        "<technique>\n<tech>\n<tech-component>\n<tech>\n<tech-component>\n<tech>\n<component-amount>3</"
        "component-amount>\n",
        "<history>\n<historyitem>\n<item-comment>\n<historyitem>\n<item-comment>\n<historyitem>\n<comment-line>"
        "late</comment-line>\n",
        // The profile's first costing element only; the price list's and inventory's entries.
        "<profilelist>\n<costing>\n<costing-tier1>5c</costing-tier1>\n<costing>\n<costing-tier2>9c</costing-tier2>\n"
        "<costing-percentage>12</costing-percentage>\n<skill>\n<skill-name>S</skill-name>\n<skill-lvl>4x</skill-lvl>\n"
        "</profilelist>\n<skill>\n",
        "<componentlist>\n<component>\n<component-name>A</component-name>\n<component-cost>1g 2s</component-cost>\n"
        "<component>\n<component-type>Metal</component-type>\n</componentlist>\n<component-name>B</component-name>\n",
        "<inventory>\n<owned>\n<owned-qty>3</owned-qty>\n<owned>\n<owned-name>A</owned-name>\n</inventory>\n"
        "<owned-qty>4</owned-qty>\n",
        // An order naming the text's own formulas, with techniques.
        "<craft>\n<item>\n<item-name>A</item-name>\n</item>\n</craft>\n<order>\n<item>\n<item-name>A</item-name>\n"
        "<item-qty>2</item-qty>\n<tech>\n<tech-name>T</tech-name>\n<tech>\n</item>\n<item>\n<item-name>B</item-name>\n"
        "<tech>\n<item>\n<item-name>A</item-name>\n</order>\n",
        "",
        "\n\n\n",
    };
    for (const char* c : cases)
        ExpectSameAsCursorReaders(c, c);
    const char nul[] = "<craft>\n<item>\n<item-name>a\0b</item-name>\n<\0item>\n";
    ExpectSameAsCursorReaders(std::string(nul, sizeof nul - 1), "NUL bytes");
}

TEST(OnePassReader, ReadsEveryDataFileAsTheCursorReaders)
{
    // The fixtures of every test and the fuzz targets' seeds.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestData(""))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        ExpectSameAsCursorReaders(ReadFile(entry.path().string()), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 20u);
}

// A file of one shape, about a megabyte: its first line, then one line (or a few) again and again.
struct MemoryShape
{
    const char* name;
    const char* file; // in the data directory
    const char* head;
    const char* line; // repeated; null for lines of distinct tags
};

TEST(OnePassReader, LoadingHoldsAtMostEightTimesTheFile)
{
    if (!CAllocationCounter::Available())
        GTEST_SKIP() << "the sanitizers' allocator is not counted";
    const MemoryShape shapes[] = {
        {"only <item>", "Crafts/M/M.xml", "<craft>\n", "<item>\n"},
        {"only <tech>", "Techs/T/T.xml", "<technique>\n", "<tech>\n"},
        {"only <historyitem>", "History.xml", "<history>\n", "<historyitem>\n"},
        {"one named item again and again", "Crafts/M/M.xml", "<craft>\n", "<item>\n<item-name>A</item-name>\n"},
        {"empty lines", "Crafts/M/M.xml", "<craft>\n", "\n"},
        {"distinct tags", "Crafts/M/M.xml", "<craft>\n", nullptr},
        {"one giant line", "Crafts/M/M.xml", "<craft><item><item-name>", "x"},
    };
    constexpr size_t kBytes = size_t(1) << 20;
    for (const MemoryShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CTempDir dir;
        std::string text = shape.head;
        size_t repeats = 0;
        for (; text.size() < kBytes; ++repeats)
            text += shape.line ? std::string(shape.line) : "<t" + std::to_string(repeats) + ">\n";
        dir.Write(shape.file, text);
        const size_t fileBytes = text.size();
        text = std::string();

        // The whole load of a data directory that holds the one file: the file's text, the
        // records it asks for and their lookups.
        CAllocationCounter counter;
        {
            CRepository repo;
            CMemorySettingsStore store;
            LoadRepository(repo, store, dir.Path());
            if (std::string_view(shape.line ? shape.line : "").starts_with("<item>")) {
                EXPECT_EQ(repo.FormulaCount(), repeats);
            } else if (std::string_view(shape.head) == "<technique>\n") {
                EXPECT_EQ(repo.TechniqueCount(), repeats);
            } else if (std::string_view(shape.head) == "<history>\n") {
                EXPECT_EQ(repo.m_history.m_items.size(), repeats);
            }
        }
        EXPECT_LE(counter.PeakBytes(), 8 * fileBytes) << "peak " << counter.PeakBytes() << ", file " << fileBytes;
    }
}

} // namespace
