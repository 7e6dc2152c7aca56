/*
 * Tests the component price list: loading entries from text, looking a name up, setting prices by
 * name or by position, tracking unsaved changes, filtering entries by type boxes, and saving and
 * reloading. Each test loads text with LoadFromText before it looks anything up. A name can appear
 * more than once, and lookups and name-based edits act only on the first entry with that name.
 * CRepository::LoadPriceList wraps loading a file, and it also decides which file becomes the
 * current cost file.
 */
#include "data/PriceList.h"
#include "TestUtil.h"
#include "data/Repository.h"

#include <gtest/gtest.h>

namespace {

// Entries 0 and 1 share a name but differ in type and cost, and entry 2 has type Liquid, which
// ListedTypeIndex places in box 9. The cost texts end in a space, which is how Format writes them
// back.
const char* const kList = R"(<componentlist>
	<componentlist-name>Costs</componentlist-name>
	<component>
		<component-name>Iron Ore</component-name>
		<component-type>Metal</component-type>
		<component-cost>1g 234s 123c </component-cost>
	</component>
	<component>
		<component-name>Iron Ore</component-name>
		<component-type>Stone</component-type>
		<component-cost>5c </component-cost>
	</component>
	<component>
		<component-name>Moonwater</component-name>
		<component-type>Liquid</component-type>
		<component-cost>2s </component-cost>
	</component>
</componentlist>
)";

TEST(PriceList, LookupsTakeTheFirstEntryOfAName)
{
    CPriceList list;
    list.LoadFromText(kList);
    ASSERT_EQ(list.Entries().size(), 3u);
    // Both lookups return entry 0 (Metal, 1g 234s 123c); the Stone entry for the same name is
    // never returned.
    EXPECT_EQ(list.FindComponentPrice("Iron Ore").m_type, "Metal");
    EXPECT_EQ(list.FindComponentPrice("Iron Ore").m_cost.Format(), "1g 234s 123c ");
    EXPECT_EQ(list.FindComponentPrice("Moonwater").m_type, "Liquid"); // kept, though no type of the ten

    const CComponentPrice missing = list.FindComponentPrice("Nothing");
    EXPECT_EQ(missing.m_name, "Nothing");
    EXPECT_EQ(missing.m_type, "Other");
    EXPECT_TRUE(missing.m_cost.IsZero());

    // Setting a price by name changes only entry 0; entry 1 keeps 5c.
    list.SetComponentPrice("Iron Ore", CMoney::FromText("7c"));
    EXPECT_EQ(list.Entries()[0].m_cost.Format(), "7c ");
    EXPECT_EQ(list.Entries()[1].m_cost.Format(), "5c ");
    list.SetComponentPrice("Nothing", CMoney::FromText("7c"));
    EXPECT_EQ(list.Entries().size(), 3u);

    // A later entry of a name is never used; setting its price changes that entry alone.
    EXPECT_TRUE(list.IsFirstOfName(0));
    EXPECT_FALSE(list.IsFirstOfName(1));
    EXPECT_TRUE(list.IsFirstOfName(2));
    // A position past the last entry reports false instead of failing.
    EXPECT_FALSE(list.IsFirstOfName(3));
    // SetPriceAt reaches a shadowed entry by position, but the name lookup still sees entry 0's
    // 7c.
    list.SetPriceAt(1, CMoney::FromText("9c"));
    EXPECT_EQ(list.Entries()[0].m_cost.Format(), "7c ");
    EXPECT_EQ(list.Entries()[1].m_cost.Format(), "9c ");
    EXPECT_EQ(list.FindComponentPrice("Iron Ore").m_cost.Format(), "7c ");
    // A position past the end adds no entry.
    list.SetPriceAt(3, CMoney::FromText("9c"));
    EXPECT_EQ(list.Entries().size(), 3u);
}

// The Cost File page lists an entry under its type's box, and one of a type outside the ten
// under "Others".
TEST(PriceList, EntriesOfUnknownTypesAreListedUnderOthers)
{
    CPriceList list;
    list.LoadFromText(kList);
    // Box indices run from 0 to 9. "Other", the empty string and any type outside the ten all map
    // to box 9.
    EXPECT_EQ(ListedTypeIndex("Metal"), 6);
    EXPECT_EQ(ListedTypeIndex("Other"), 9);
    EXPECT_EQ(ListedTypeIndex("Liquid"), 9);
    EXPECT_EQ(ListedTypeIndex(""), 9);
    std::array<bool, 10> boxes{};
    // ListedEntries returns entry positions in list order, and only for entries whose box is
    // ticked; with no boxes ticked it returns nothing.
    EXPECT_EQ(ListedEntries(list.Entries(), boxes), std::vector<size_t>{});
    boxes[7] = true; // Stone
    EXPECT_EQ(ListedEntries(list.Entries(), boxes), std::vector<size_t>{1});
    boxes[9] = true; // Others
    // Ticking box 9 brings in entry 2, the Liquid one.
    EXPECT_EQ(ListedEntries(list.Entries(), boxes), (std::vector<size_t>{1, 2}));
    boxes.fill(true);
    EXPECT_EQ(ListedEntries(list.Entries(), boxes), (std::vector<size_t>{0, 1, 2}));
}

// A price changed and not saved is known, so that closing the window can ask about it.
TEST(PriceList, ModifiedUntilLoadedOrSaved)
{
    CPriceList list;
    list.LoadFromText(kList);
    EXPECT_FALSE(list.Modified());
    list.SetComponentPrice("Moonwater", CMoney::FromText("3s"));
    EXPECT_TRUE(list.Modified());
    list.SetComponentPrice("Moonwater", CMoney::FromText("2s")); // back as it was
    // Modified compares the list with its last loaded or saved state, not a count of edits, so
    // restoring 2s clears it.
    EXPECT_FALSE(list.Modified());
    list.SetComponentPrice("Moonwater", CMoney::FromText("3s"));
    list.MarkSaved();
    EXPECT_FALSE(list.Modified());
    list.SetComponentPrice("Nothing", CMoney::FromText("3s")); // no such entry
    // Setting a price for a missing name changes nothing, so the list stays unmodified.
    EXPECT_FALSE(list.Modified());
    list.SetComponentPrice("Iron Ore", CMoney::FromText("1c"));
    list.LoadFromText(kList); // another load replaces the changes
    EXPECT_FALSE(list.Modified());
    // Appending counts as a change; Clear returns the list to the unmodified state.
    list.Append({"Salt", "Mineral", CMoney::FromText("1c")});
    EXPECT_TRUE(list.Modified());
    list.Clear();
    EXPECT_FALSE(list.Modified());
}

TEST(PriceList, SavedListsHaveTheFixedLayoutAndReadBack)
{
    CPriceList list;
    list.LoadFromText(kList);
    CTempDir dir;
    const std::string path = dir.Sub("saved.xml");
    // SavePriceList writes only the entries it is given, under a fixed name and description,
    // whatever the loaded list held.
    ASSERT_TRUE(SavePriceList(path, {list.Entries()[0]}));
    EXPECT_EQ(ReadFile(path),
              WithLineEnds("<componentlist>\n"
                           "\t<componentlist-name>Costs</componentlist-name>\n"
                           "\t<componentlist-description>Listing of all component prices</componentlist-description>\n"
                           "\t<component>\n"
                           "\t\t<component-name>Iron Ore</component-name>\n"
                           "\t\t<component-type>Metal</component-type>\n"
                           "\t\t<component-cost>1g 234s 123c </component-cost>\n"
                           "\t</component>\n"
                           "</componentlist>\n"));
    CPriceList back;
    ASSERT_EQ(back.Load(path), CPriceList::LoadResult::Loaded);
    EXPECT_EQ(back.Entries(), std::vector<CComponentPrice>{list.Entries()[0]});

    // A save that cannot be finished fails, leaves what stood there, and leaves no temporary file.
    std::filesystem::create_directory(dir.Sub("taken.xml"));
    // The target is a directory, so the save fails. The directory is left in place, and the folder
    // holds only saved.xml and taken.xml.
    EXPECT_FALSE(SavePriceList(dir.Sub("taken.xml"), {}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sub("taken.xml")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);
    EXPECT_FALSE(SavePriceList(dir.Sub("no/such/dir.xml"), {}));
}

TEST(PriceList, TheRepositoryMakesEveryReadableFileCurrent)
{
    CTempDir dir;
    CRepository repo;
    repo.m_settings.m_currentCostFile = "before";
    // A missing file fails and leaves the current cost file unchanged.
    EXPECT_FALSE(repo.LoadPriceList(dir.Sub("missing.xml")));
    EXPECT_EQ(repo.CurrentCostFile(), "before");

    const std::string foreign = dir.Write("foreign.xml", "<profilelist>\n</profilelist>\n");
    // A readable file with the wrong root still becomes the current cost file, but it loads false
    // and leaves the list empty.
    EXPECT_FALSE(repo.LoadPriceList(foreign));
    EXPECT_EQ(repo.CurrentCostFile(), foreign);
    EXPECT_TRUE(repo.m_priceList.Entries().empty());

    const std::string empty = dir.Write("empty.xml", "<componentlist>\n</componentlist>\n");
    // A component list with no components loads successfully.
    EXPECT_TRUE(repo.LoadPriceList(empty));
    EXPECT_EQ(repo.CurrentCostFile(), empty);
    // Each load starts from an empty list: B replaces A, and a foreign file leaves nothing.
    const std::string a = dir.Write("a.xml", kList);
    const std::string b = dir.Write("b.xml",
                                    "<componentlist>\n<component>\n<component-name>Flax</component-name>\n"
                                    "</component>\n</componentlist>\n");
    ASSERT_TRUE(repo.LoadPriceList(a));
    EXPECT_EQ(repo.m_priceList.Entries().size(), 3u);
    // The second load leaves b's single entry and nothing from a.
    ASSERT_TRUE(repo.LoadPriceList(b));
    ASSERT_EQ(repo.m_priceList.Entries().size(), 1u);
    EXPECT_EQ(repo.m_priceList.Entries()[0].m_name, "Flax");
    EXPECT_EQ(repo.m_priceList.Find("Iron Ore"), nullptr);
    // A foreign file after a successful load empties the list.
    EXPECT_FALSE(repo.LoadPriceList(foreign));
    EXPECT_TRUE(repo.m_priceList.Entries().empty());
    EXPECT_EQ(repo.m_priceList.Find("Flax"), nullptr);
}

} // namespace
