#include "data/Repository.h"
#include "CalcFixture.h"
#include "TestUtil.h"
#include "app/Commands.h"
#include "data/CraftFile.h"
#include "data/NameIndex.h"
#include "data/Platform.h"
#include "data/TagDocument.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <type_traits>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::string CraftFile(const std::string& craftName, const std::vector<std::string>& items)
{
    std::string s = "<craft>\n\t<craft-name>" + craftName + "</craft-name>\n";
    for (const auto& item : items)
        s += "\t<item>\n\t\t<item-name>" + item + "</item-name>\n\t\t<item-tier>1</item-tier>\n\t</item>\n";
    return s + "</craft>\n";
}

std::string TechFile(const std::vector<std::pair<std::string, int>>& techs)
{
    std::string s = "<technique>\n";
    for (const auto& [name, icon] : techs)
        s += "\t<tech>\n\t\t<tech-name>" + name + "</tech-name>\n\t\t<tech-icon>" + std::to_string(icon) +
            "</tech-icon>\n\t</tech>\n";
    return s + "</technique>\n";
}

std::string Profile(const std::string& name)
{
    return "<profilelist>\n\t<profilelist-name>" + name + "</profilelist-name>\n</profilelist>\n";
}

// A data directory that exercises the walk: nested crafts, loose files, groups sharing a
// technique name, price list candidates and profile entries.
class RepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("Crafts/loose.xml", CraftFile("Loose", {"Ignored"}));
        dir.Write("Crafts/A/a.xml", CraftFile("Outer", {"Shared", "Only A"}));
        dir.Write("Crafts/A/B/b.xml", CraftFile("Inner", {"Shared"}));
        dir.Write("Crafts/C/c1.xml", CraftFile("Twin", {"Twin Item"}));
        dir.Write("Crafts/D/d1.xml", CraftFile("Twin", {"Twin Item", "Last"}));
        dir.Write("Crafts/D/notes.txt", CraftFile("Never", {"Never"}));
        dir.Write("Crafts/E/e.xml.bak", CraftFile("Backup", {"From Backup"}));
        dir.Write("Crafts/E/upper.XML", CraftFile("Upper", {"Never"}));
        dir.Write("Crafts/Empty/readme.txt", "nothing\n");
        dir.Write("Crafts/S/sub.xml", CraftFile("Subcomponents", {"Rivet", "Shared"}));
        dir.Write("Techs/General/t.xml", TechFile({{"Temper", 1}, {"Polish", 2}}));
        // Windows file systems refuse ":" in a folder name; the tests of group prefixes need one.
        // There it is not even tried: Wine makes such a folder, which its cleanup cannot remove.
#ifndef _WIN32
        std::error_code ec;
        std::filesystem::create_directories(dir.Sub("Techs/Armorcraft:Basic"), ec);
        m_colonGroup = !ec && std::filesystem::is_directory(dir.Sub("Techs/Armorcraft:Basic"));
#endif
        if (m_colonGroup)
            dir.Write("Techs/Armorcraft:Basic/t.xml", TechFile({{"Temper", 3}}));
        // A price list without ".xml" in its name is no candidate, though it sorts first.
        dir.Write("Components/A.bak",
                  "<componentlist>\n<component>\n<component-name>Old</component-name>\n"
                  "</component>\n<component>\n<component-name>Older</component-name>\n"
                  "</component>\n</componentlist>\n");
        dir.Write("Components/a_foreign.xml", Profile("not a list"));
        dir.Write(
            "Components/b_prices.xml",
            "<componentlist>\n<component>\n<component-name>Ore</component-name>\n</component>\n</componentlist>\n");
        dir.Write("Components/c_other.xml", "<componentlist>\n</componentlist>\n");
        dir.Write("Profiles/Optimum.xml", Profile("Optimum.xml"));
        dir.Write("Profiles/Old.xml.bak", Profile("Old.xml"));
        dir.Write("Profiles/Guild.XML", Profile("Guild.XML"));
        dir.Write("Profiles/foreign.xml", "<order>\n</order>\n");
        dir.Write("History.xml",
                  "<history>\n<historyitem>\n<historyitem-version></historyitem-version>\n"
                  "</historyitem>\n<historyitem>\n<historyitem-version>1.1</historyitem-version>\n"
                  "<item-comment>\n<comment-line>first</comment-line>\n<comment-line>second</comment-line>\n"
                  "</item-comment>\n<item-comment><comment-line>same line</comment-line>\n"
                  "</item-comment>\n</historyitem>\n</history>\n");
    }

    CTempDir dir;
    bool m_colonGroup = false;
};

#define SKIP_WITHOUT_COLON_GROUP()                                                                                     \
    if (!m_colonGroup)                                                                                                 \
    GTEST_SKIP() << "this file system refuses \":\" in a folder name"

std::vector<std::string> CraftNames(const CRepository& repo)
{
    std::vector<std::string> names;
    for (const auto& c : repo.Crafts())
        names.push_back(c.m_name);
    return names;
}

TEST_F(RepositoryTest, LoadsEveryPartOfTheDataDirectory)
{
    SKIP_WITHOUT_COLON_GROUP();
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());

    // Subdirectories follow their own subdirectories; names come from the files.
    EXPECT_EQ(CraftNames(repo),
              (std::vector<std::string>{"Inner", "Outer", "Twin", "Twin", "Backup", "Empty", "Subcomponents"}));
    EXPECT_EQ(repo.FormulaCount(), 9u);
    ASSERT_EQ(repo.TechniqueGroups().size(), 2u);
    EXPECT_EQ(repo.TechniqueGroups()[0].m_name, "Armorcraft:Basic");
    EXPECT_EQ(repo.TechniqueCount(), 3u);

    // "A.bak" is no candidate; the first candidate is not a price list; the second is.
    EXPECT_EQ(repo.CurrentCostFile(), dir.Sub("Components/b_prices.xml"));
    EXPECT_EQ(repo.m_priceList.Entries().size(), 1u);

    // The backup copy counts, and so does a profile's ".xml" in capitals (crafts keep to
    // ".xml" as written); a file without a profile adds none.
    ASSERT_EQ(repo.m_profiles.Profiles().size(), 3u);
    EXPECT_EQ(repo.m_profiles.Profiles()[0].m_name, "Guild.XML");
    EXPECT_EQ(repo.m_profiles.Profiles()[1].m_name, "Old.xml");

    ASSERT_EQ(repo.m_history.m_items.size(), 2u);
    EXPECT_EQ(repo.m_history.m_latestVersion, "1.1");
    // One line per item-comment, the first comment-line on a line of its own after the opening.
    EXPECT_EQ(repo.m_history.m_items[1].m_commentLines, (std::vector<std::string>{"first", ""}));
}

TEST_F(RepositoryTest, LookupsFollowTheirOrderRules)
{
    SKIP_WITHOUT_COLON_GROUP();
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());

    const CFormula* last = repo.FindFormula("Twin", "Twin Item");
    ASSERT_TRUE(last);
    EXPECT_EQ(last, &repo.Crafts()[3].m_formulas[0]);
    EXPECT_FALSE(repo.FindFormula("Twin", "Only A"));
    EXPECT_FALSE(repo.FindFormula("twin", "Twin Item"));

    ASSERT_TRUE(repo.FindFormulaAnyCraft("Shared"));
    EXPECT_EQ(repo.FindFormulaAnyCraft("Shared"), &repo.Crafts()[0].m_formulas[0]);
    EXPECT_FALSE(repo.FindFormulaAnyCraft("Ignored"));
    EXPECT_EQ(repo.FindSubcomponent("Shared"), &repo.Crafts()[6].m_formulas[1]);
    EXPECT_FALSE(repo.FindSubcomponent("Only A"));

    // A fresh work record prefers groups without ":"; a work record named like
    // "Armorcraft:Plate" prefers the groups of the same prefix.
    const CTechnique* t = repo.FindTechnique("Temper", std::string_view());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_icon, 1);
    t = repo.FindTechnique("Temper", "Armorcraft:Plate");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_icon, 3);
    t = repo.FindTechnique("Polish", "Armorcraft:Plate"); // second pass over all groups
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_icon, 2);
    EXPECT_FALSE(repo.FindTechnique("Nothing", "Armorcraft:Plate"));
}

TEST_F(RepositoryTest, SettingsChooseThePriceListAndTheProfileDirectory)
{
    dir.Write("elsewhere/Mine.xml", Profile("Mine.xml"));
    CMemorySettingsStore store;
    store.m_exists = true;
    store.m_values = {{"CurrentCostFile", dir.Sub("Components/c_other.xml")}, {"ProfileDir", dir.Sub("elsewhere")}};
    CRepository repo;
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.CurrentCostFile(), dir.Sub("Components/c_other.xml"));
    EXPECT_TRUE(repo.m_priceList.Entries().empty());
    ASSERT_EQ(repo.m_profiles.Profiles().size(), 1u);
    EXPECT_EQ(repo.m_profiles.Profiles()[0].m_name, "Mine.xml");
    EXPECT_EQ(repo.m_profiles.FileOf("Mine.xml"), dir.Sub("elsewhere/Mine.xml"));

    // An empty ProfileDir falls back to the data directory's Profiles.
    store.m_values = {{"ProfileDir", ""}};
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.m_profiles.Profiles().size(), 3u);
}

// A copy's indexes would point into the original's records; a move keeps them where they are.
static_assert(!std::is_copy_constructible_v<CRepository> && !std::is_copy_assignable_v<CRepository>);

TEST(Repository, AMovedRepositoryFindsItsRecordsAfterTheOriginalIsGone)
{
    auto original = std::make_unique<CRepository>();
    original->AddCraft(Craft("Subcomponents", {Item("Wire", 1, ""), Item("Bar", 2, "")}));
    original->AddTechniqueGroup(Craft("Armorcraft:Basic", {Tech("Polish", 3, "Chest")}));
    CRepository moved(std::move(*original));
    original.reset();
    ASSERT_TRUE(moved.FindSubcomponent("Bar"));
    EXPECT_EQ(moved.FindSubcomponent("Bar")->m_tier, 2);
    ASSERT_TRUE(moved.FindFormula("Subcomponents", "Wire"));
    EXPECT_EQ(moved.FindFormula("Subcomponents", "Wire")->m_name, "Wire");
    ASSERT_TRUE(moved.FindTechnique("Polish", std::string_view("Armorcraft:Plate")));
    EXPECT_EQ(moved.FindTechnique("Polish", std::string_view("Armorcraft:Plate"))->m_tier, 3);
}

TEST(Repository, FindSubcomponentTakesTheFirstOfSeveral)
{
    CRepository repo;
    repo.AddCraft(Craft("Smithing", {Item("Bar", 1, "")}));
    repo.AddCraft(Craft("Subcomponents", {Item("Wire", 5, ""), Item("Bar", 2, ""), Item("Bar", 3, "")}));
    repo.AddCraft(Craft("Subcomponents", {Item("Bar", 4, ""), Item("Rivet", 6, "")}));
    ASSERT_TRUE(repo.FindSubcomponent("Bar"));
    EXPECT_EQ(repo.FindSubcomponent("Bar")->m_tier, 2);
    ASSERT_TRUE(repo.FindSubcomponent("Rivet"));
    EXPECT_EQ(repo.FindSubcomponent("Rivet")->m_tier, 6);
}

TEST(Repository, NamesLookedUpTogetherFindWhatEachFindsAlone)
{
    // Three crafts sharing some names: the first of a name in list order is the one found.
    CRepository repo;
    for (int craft = 0; craft < 3; ++craft) {
        std::vector<CFormula> formulas;
        for (int i = craft * 100; i < craft * 100 + 150; ++i)
            formulas.push_back(Item("Item " + std::to_string(i), craft, ""));
        repo.AddCraft(Craft("Craft " + std::to_string(craft), formulas));
    }
    std::vector<std::string> owned;
    for (int i = 0; i < 1000; ++i)
        owned.push_back("Item " + std::to_string((i * 7919) % 420)); // some past the last formula
    owned.push_back("");
    const std::vector<std::string_view> names(owned.begin(), owned.end());
    const std::vector<const CFormula*> found = repo.FindFormulasAnyCraft(names);
    ASSERT_EQ(found.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(found[i], repo.FindFormulaAnyCraft(names[i])) << names[i];
    const CFormula* shared = repo.FindFormulaAnyCraft("Item 120"); // in crafts 0 and 1
    const CFormula* last = repo.FindFormulaAnyCraft("Item 349");   // in craft 2 only
    ASSERT_TRUE(shared && last);
    EXPECT_EQ(shared->m_tier, 0);
    EXPECT_EQ(last->m_tier, 2);
    EXPECT_EQ(repo.FindFormulaAnyCraft("Item 350"), nullptr);
    EXPECT_TRUE(repo.FindFormulasAnyCraft({}).empty());
}

TEST(NameIndex, KeysAreToldApartByThemselvesNotByTheirHash)
{
    struct Case
    {
        const char* what;
        uint64_t (*hash)(std::string_view);
    };
    const Case cases[] = {
        {"text hashes", [](std::string_view s) { return HashText(s); }},
        {"every key one hash", [](std::string_view) { return uint64_t(42); }},
        {"hashes equal in their low half", [](std::string_view s) { return HashText(s) << 32; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (int i = 0; i < 300; ++i)
            keys.push_back("key " + std::to_string(i));
        CNameIndex index;
        EXPECT_EQ(index.Find(c.hash("key 0"), [](uint32_t) { return true; }), CNameIndex::kNone) << c.what;
        EXPECT_EQ(index.Peek(c.hash("key 0")), CNameIndex::kNone) << c.what;
        const auto equalTo = [&](std::string_view key) { return [&, key](uint32_t i) { return keys[i] == key; }; };
        for (uint32_t i = 0; i < keys.size(); ++i) // the index grows many times on the way
            EXPECT_EQ(index.FindOrAdd(c.hash(keys[i]), i, equalTo(keys[i])), CNameIndex::kNone) << c.what;
        for (uint32_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(index.Find(c.hash(keys[i]), equalTo(keys[i])), i) << c.what << ": " << keys[i];
            EXPECT_EQ(index.FindOrAdd(c.hash(keys[i]), 999, equalTo(keys[i])), i) << c.what;
        }
        EXPECT_EQ(index.Find(c.hash("key 300"), equalTo("key 300")), CNameIndex::kNone) << c.what;
        index.Clear();
        EXPECT_EQ(index.Find(c.hash("key 1"), equalTo("key 1")), CNameIndex::kNone) << c.what;
    }
}

// The word-wise comparison and the hash's tail read a text in overlapping pieces: a text of
// any length must differ from one that differs in any single byte, at any place, and equal
// its copy kept elsewhere.
TEST(NameIndex, TextsOfEveryLengthDifferInEachByte)
{
    for (size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += static_cast<char>('a' + i % 26);
        const std::string copy = text;
        EXPECT_TRUE(SameText(text, copy)) << n;
        EXPECT_EQ(HashText(text), HashText(copy)) << n;
        EXPECT_FALSE(SameText(text, text + "a")) << n;
        EXPECT_FALSE(SameText(text + "a", text)) << n;
        for (size_t at = 0; at < n; ++at) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ 0x80);
            EXPECT_FALSE(SameText(text, changed)) << n << " at " << at;
            EXPECT_FALSE(SameText(changed, text)) << n << " at " << at;
            EXPECT_NE(HashText(text), HashText(changed)) << n << " at " << at;
        }
    }
}

// Every reader reads its elements inside the file's top element only: one standing after the
// top element's closing line is not part of the file.
TEST(Readers, ElementsAfterTheTopElementsClosingLineAreIgnored)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::function<size_t(const std::string&)> count;
    };
    auto doc = [](const std::string& text) {
        auto d = std::make_unique<CTagDocument>();
        d->LoadFromText(text);
        return d;
    };
    auto twice = [](const std::string& top, const std::string& element, const std::string& name) {
        const std::string one = "<" + element + ">\n<" + name + ">x</" + name + ">\n</" + element + ">\n";
        return "<" + top + ">\n" + one + "</" + top + ">\n" + one;
    };
    const Case cases[] = {
        {"craft", twice("craft", "item", "item-name"),
         [&](const std::string& t) {
             CCraft c;
             ReadCraftDocument(*doc(t), c);
             return c.m_formulas.size();
         }},
        {"technique", twice("technique", "tech", "tech-name"),
         [&](const std::string& t) {
             CCraft g;
             ReadTechniqueDocument(*doc(t), g);
             return g.m_formulas.size();
         }},
        {"price list", twice("componentlist", "component", "component-name"),
         [](const std::string& t) {
             CPriceList l;
             l.LoadFromText(t);
             return l.Entries().size();
         }},
        {"profile", twice("profilelist", "skill", "skill-name"),
         [&](const std::string& t) {
             CProfile p;
             ReadProfileDocument(*doc(t), p);
             return p.m_skills.size();
         }},
        {"history", twice("history", "historyitem", "historyitem-version"),
         [&](const std::string& t) {
             CVersionHistory h;
             ReadHistoryDocument(*doc(t), h);
             return h.m_items.size();
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.count(c.text), 1u) << c.what;
}

TEST(Repository, AMissingOrLoopingDataDirectoryLoadsWhatThereIs)
{
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, "/nonexistent/Config");
    EXPECT_TRUE(repo.Crafts().empty());
    EXPECT_TRUE(repo.m_profiles.Profiles().empty());
    EXPECT_EQ(repo.m_history.m_latestVersion, "");

#ifdef _WIN32
    GTEST_SKIP() << "the looping half: symbolic links need an administrator on Windows";
#else
    CTempDir dir;
    dir.Write("Crafts/Loop/a.xml", CraftFile("Loop", {"X"}));
    std::filesystem::create_directory_symlink(dir.Sub("Crafts"), dir.Sub("Crafts/Loop/back"));
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.FormulaCount(), 1u);
#endif
}

// Sibling folders are different folders, and nested ones too, whatever the file system gives as
// their identity; names outside ASCII are read as they are.
TEST(Repository, SiblingAndNestedFoldersAreEachWalked)
{
    CTempDir dir;
    dir.Write("Crafts/A/a.xml", CraftFile("Alpha", {"One"}));
    dir.Write("Crafts/B/b.xml", CraftFile("Beta", {"Two"}));
    dir.Write("Crafts/B/Épées 日本/c.xml", CraftFile("Œuvres 日本", {"Épée"}));
    dir.Write("Techs/Général/t.xml", TechFile({{"Trempe", 1}}));
    dir.Write("Techs/日本/t.xml", TechFile({{"Polish", 2}}));
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(CraftNames(repo), (std::vector<std::string>{"Alpha", "Œuvres 日本", "Beta"}));
    ASSERT_TRUE(repo.FindFormula("Œuvres 日本", "Épée"));
    ASSERT_EQ(repo.TechniqueGroups().size(), 2u);
    EXPECT_EQ(repo.TechniqueGroups()[0].m_name, "Général");
    EXPECT_EQ(repo.TechniqueGroups()[1].m_name, "日本");
    EXPECT_EQ(repo.TechniqueCount(), 2u);
}

TEST_F(RepositoryTest, SummaryCountsWhatWasLoaded)
{
    SKIP_WITHOUT_COLON_GROUP();
    CMemorySettingsStore store;
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"--data-dir", dir.Path(), "summary"}, store, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              WithLineEnds("data directory: " + dir.Path() +
                           "\n"
                           "crafts: 7\n"
                           "formulas: 9\n"
                           "technique groups: 2\n"
                           "techniques: 3\n"
                           "price list: " +
                           dir.Sub("Components/b_prices.xml") +
                           "\n"
                           "components: 1\n"
                           "profiles: 3\n"
                           "history items: 2\n"
                           "owned materials: 0\n"
                           "latest version: 1.1\n"));
    EXPECT_TRUE(err.str().empty());
    EXPECT_FALSE(store.m_exists); // headless commands never write the settings
}

TEST(Commands, UsageErrorsExitWithTwo)
{
    CMemorySettingsStore store;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"nonsense"},
          std::vector<std::string>{"summary", "extra"}, std::vector<std::string>{"--data-dir"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(args, store, out, err), 2) << args[0];
        EXPECT_NE(err.str().find("Usage: veldras-calc"), std::string::npos);
        EXPECT_TRUE(out.str().empty());
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"--version"}, store, out, err), 0);
    EXPECT_EQ(out.str().rfind("veldras-calc ", 0), 0u);
}

} // namespace

namespace {

// Among the groups of the preferred prefix, and among all groups, the first in list order wins.
TEST(Repository, TechniqueLookupsTakeTheFirstGroupOfThePreferredPrefix)
{
#ifdef _WIN32
    // Not even tried: Wine makes such folders, which its cleanup then cannot remove.
    GTEST_SKIP() << "Windows file systems refuse \":\" in a folder name";
#endif
    CTempDir dir;
    dir.Write("Techs/A:One/t.xml", TechFile({{"Temper", 1}}));
    dir.Write("Techs/A:Two/t.xml", TechFile({{"Temper", 2}, {"Only Two", 5}}));
    dir.Write("Techs/B:One/t.xml", TechFile({{"Temper", 3}}));
    dir.Write("Techs/B:Two/t.xml", TechFile({{"Temper", 4}}));
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());
    struct Case
    {
        const char* work;
        const char* name;
        int32_t icon;
    };
    for (const Case& c : {Case{"", "Temper", 1}, Case{"B:Zed", "Temper", 3}, Case{"A:", "Temper", 1},
                          Case{"B:Zed", "Only Two", 5}, Case{"C:x", "Temper", 1}}) {
        const CTechnique* t = repo.FindTechnique(c.name, std::string_view(c.work));
        ASSERT_TRUE(t) << c.work << " " << c.name;
        EXPECT_EQ(t->m_icon, c.icon) << c.work << " " << c.name;
    }
}

// A directory reached through several links is walked once: three levels of two links each
// would otherwise read the deepest level eight times. A FIFO and a link to an endless device
// among the craft files are skipped (reading either would hang start-up).
TEST(Repository, EachDirectoryIsWalkedOnceAndOnlyRegularFilesAreRead)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator on Windows, and FIFOs are POSIX";
#else
    namespace fs = std::filesystem;
    CTempDir dir;
    for (int level = 0; level < 4; ++level) {
        const std::string sub = "Crafts/L" + std::to_string(level);
        dir.Write(sub + "/f.xml", CraftFile("Level", {"Item " + std::to_string(level)}));
        if (level > 0) {
            const std::string up = dir.Sub("Crafts/L" + std::to_string(level - 1));
            fs::create_directory_symlink(dir.Sub(sub), up + "/x");
            fs::create_directory_symlink(dir.Sub(sub), up + "/y");
        }
    }
    ASSERT_EQ(::mkfifo(dir.Sub("Crafts/L0/fifo.xml").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.Sub("Crafts/L0/zero.xml"));
    fs::create_directories(dir.Sub("Components"));
    ASSERT_EQ(::mkfifo(dir.Sub("Components/fifo.xml").c_str(), 0600), 0);

    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.FormulaCount(), 4u);
    std::vector<std::string> items;
    for (const CCraft& craft : repo.Crafts())
        for (const CFormula& f : craft.m_formulas)
            items.push_back(f.m_name);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"Item 0", "Item 1", "Item 2", "Item 3"}));
    EXPECT_TRUE(repo.m_priceList.Entries().empty());
#endif
}

// Links to one file are read once, like folders; links into the kernel's pseudo file systems
// are neither walked nor read (a walk of /proc alone makes a craft of every folder there).
TEST(Repository, EachFileIsReadOnceAndPseudoFileSystemsAreLeftAlone)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator on Windows, which has no /proc; "
                    "HardLinksToOneFileAreReadOnce stands in";
#else
    namespace fs = std::filesystem;
    CTempDir dir;
    dir.Write("Crafts/Arms/blades.xml", CraftFile("Arms", {"Sword", "Dagger"}));
    for (int i = 0; i < 16; ++i)
        fs::create_symlink("blades.xml", dir.Sub("Crafts/Arms/link" + std::to_string(i) + ".xml"));
    fs::create_directories(dir.Sub("Crafts/Other"));
    fs::create_symlink(dir.Sub("Crafts/Arms/blades.xml"), dir.Sub("Crafts/Other/again.xml"));
    for (const char* pseudo : {"/proc", "/sys", "/dev"})
        fs::create_directory_symlink(pseudo, dir.Sub(std::string("Crafts") + pseudo));
    // A file of /proc whose size reads 0 and whose reading would not end for gigabytes.
    fs::create_symlink("/proc/self/pagemap", dir.Sub("Crafts/Arms/pagemap.xml"));
    dir.Write("Profiles/me.xml", "<profilelist>\n<profilelist-name>Me</profilelist-name>\n</profilelist>\n");
    fs::create_symlink("me.xml", dir.Sub("Profiles/me-again.xml"));

    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.FormulaCount(), 2u);
    std::vector<std::string> crafts;
    for (const CCraft& craft : repo.Crafts())
        crafts.push_back(craft.m_name);
    EXPECT_EQ(crafts, (std::vector<std::string>{"Arms", "Other", "dev", "proc", "sys"}));
    EXPECT_EQ(repo.m_profiles.Profiles().size(), 1u);
#endif
}

// Hard links, which every system has without privileges: a file under several names, in one
// folder or in two, is read once.
TEST(Repository, HardLinksToOneFileAreReadOnce)
{
    namespace fs = std::filesystem;
    CTempDir dir;
    const std::string blades = dir.Write("Crafts/Arms/blades.xml", CraftFile("Arms", {"Sword", "Dagger"}));
    fs::create_hard_link(PathFromText(blades), PathFromText(dir.Sub("Crafts/Arms/again.xml")));
    fs::create_directories(PathFromText(dir.Sub("Crafts/Other")));
    fs::create_hard_link(PathFromText(blades), PathFromText(dir.Sub("Crafts/Other/Épée 日本.xml")));
    const std::string me =
        dir.Write("Profiles/me.xml", "<profilelist>\n<profilelist-name>Me</profilelist-name>\n</profilelist>\n");
    fs::create_hard_link(PathFromText(me), PathFromText(dir.Sub("Profiles/me-again.xml")));

    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, dir.Path());
    EXPECT_EQ(repo.FormulaCount(), 2u);
    EXPECT_EQ(CraftNames(repo), (std::vector<std::string>{"Arms", "Other"}));
    EXPECT_EQ(repo.m_profiles.Profiles().size(), 1u);
}

TEST(ReadWholeFile, FilesWithoutSizeAreReadOnlyUpToABound)
{
#ifdef _WIN32
    GTEST_SKIP() << "the files of /proc are Linux's";
#endif
    std::string out, reason;
    EXPECT_FALSE(ReadWholeFile("/proc/self/pagemap", out, kMaxReadSize, &reason));
    EXPECT_EQ(reason, "File too large");
    EXPECT_TRUE(ReadWholeFile("/proc/self/stat", out));
    EXPECT_FALSE(out.empty());
}

} // namespace
