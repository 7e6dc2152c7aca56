/*
 * Tests that read craft and technique documents from text and check the resulting CCraft values:
 * every item field, the defaults for missing or zero tags, reads that build up one craft across
 * several files, technique defaults, group id parsing and the group comparison between formulas.
 * Each reading helper loads the text into a CTagDocument and passes it to ReadCraftDocument or
 * ReadTechniqueDocument, which fill the given CCraft. Cases are tables run in loops, so each
 * failure names its input.
 */
#include "data/CraftFile.h"
#include "TestUtil.h"
#include "data/TagDocument.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The craft comes in by value and goes back out, so one read's result can be the start of the
// next, as the test of several files does.
CCraft ReadCraft(const std::string& text, CCraft craft = {})
{
    CTagDocument doc;
    doc.LoadFromText(text);
    ReadCraftDocument(doc, craft);
    return craft;
}

// The group is named before reading so the test can show that the document's technique-name does
// not replace it.
CCraft ReadTechniques(const std::string& text)
{
    CTagDocument doc;
    doc.LoadFromText(text);
    CCraft group;
    group.m_name = "General";
    ReadTechniqueDocument(doc, group);
    return group;
}

// Wraps one item body in a craft named Smithing; the body should be whole lines, each ending in a
// newline.
std::string Item(const std::string& body)
{
    return "<craft>\n<craft-name>Smithing</craft-name>\n<item>\n" + body + "</item>\n</craft>\n";
}

TEST(CraftFile, ReadsEveryFieldOfAnItem)
{
    const CCraft craft = ReadCraft(R"(<craft>
	<craft-name>Smithing</craft-name>
	<craft-icon>7</craft-icon>
	<craft-description>Hot metal</craft-description>
	<item>
		<item-name>Iron Blade</item-name>
		<item-desc>A plain blade.</item-desc>
		<item-icon>21</item-icon>
		<item-slot>Tool,Weapon</item-slot>
		<item-tier>3</item-tier>
		<item-group>3,7</item-group>
		<item-qty>5</item-qty>
		<item-resource>
			<resource-name>Iron Bar</resource-name>
			<resource-skill>Metalworking</resource-skill>
			<resource-minlevel>100</resource-minlevel>
			<resource-minamount>20</resource-minamount>
			<resource-optlevel>200</resource-optlevel>
			<resource-optamount>10</resource-optamount>
		</item-resource>
		<item-info>
			<info-name>Made by</info-name>
			<info-value>smiths</info-value>
		</item-info>
		<item-bonus>
			<bonus-name>Power</bonus-name>
			<bonus-value>-4</bonus-value>
		</item-bonus>
		<item-detail>
			<detail-name>Weight</detail-name>
			<detail-value>3 lb</detail-value>
		</item-detail>
	</item>
</craft>
)");
    EXPECT_EQ(craft.m_name, "Smithing");
    EXPECT_EQ(craft.m_icon, 7);
    EXPECT_EQ(craft.m_description, "Hot metal");
    ASSERT_EQ(craft.m_formulas.size(), 1u);
    const CFormula& f = craft.m_formulas[0];
    EXPECT_EQ(f.m_name, "Iron Blade");
    EXPECT_EQ(f.m_description, "A plain blade.");
    EXPECT_EQ(f.m_icon, 21);
    // The slot list is framed with a comma at each end, so "Tool,Weapon" becomes ",Tool,Weapon,"
    // and an empty list becomes ",,".
    EXPECT_EQ(f.m_slotList, ",Tool,Weapon,");
    EXPECT_EQ(f.m_tier, 3);
    // No item-maxtechs tag is given, so this 2 is the default for tier 3.
    EXPECT_EQ(f.m_maxTechs, 2);
    EXPECT_EQ(f.m_group, "3,7");
    EXPECT_EQ(f.m_groupIds[0], 3);
    EXPECT_EQ(f.m_groupIds[1], 7);
    // Places past the given group ids hold -1.
    EXPECT_EQ(f.m_groupIds[2], -1);
    EXPECT_EQ(f.m_qtyProduced, 5);
    // An item's skill adjust stays 0, unlike a technique's default.
    EXPECT_EQ(f.m_skillAdjust, 0);
    EXPECT_EQ(f.m_details, (std::vector<CNameValue>{{"Weight", "3 lb"}}));
    EXPECT_EQ(f.m_infos, (std::vector<CNameValue>{{"Made by", "smiths"}}));
    EXPECT_EQ(f.m_bonuses, (std::vector<CBonus>{{"Power", -4}}));
    EXPECT_EQ(f.m_resources, (std::vector<CResource>{{"Iron Bar", "Metalworking", 100, 20, 200, 10}}));
}

// Tiers 1 to 8 default to (tier + 1) / 2 techniques, so tier 5 gives 3; tier 0, tier 9 and
// out-of-range tiers give 0.
TEST(CraftFile, DefaultMaximumNumberOfTechniquesByTier)
{
    // Tiers 0 to 9, then the tiers outside that range, which take none.
    const std::pair<int, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2},  {5, 3},
                                             {6, 3}, {7, 4}, {8, 4}, {9, 0}, {10, 0}, {-1, 0}};
    for (const auto& [tier, maxTechs] : cases) {
        // Each tier is read once with no tag and once with an explicit 0; both must give the
        // tier's default.
        for (const char* given : {"", "<item-maxtechs>0</item-maxtechs>\n"}) {
            const CCraft craft = ReadCraft(Item("<item-tier>" + std::to_string(tier) + "</item-tier>\n" + given));
            ASSERT_EQ(craft.m_formulas.size(), 1u) << tier;
            EXPECT_EQ(craft.m_formulas[0].m_maxTechs, maxTechs) << "tier " << tier << " " << given;
        }
    }
}

TEST(CraftFile, DefaultsOfMissingOrZeroFields)
{
    struct Case
    {
        const char* body;
        int32_t maxTechs;
        int32_t qty;
        std::optional<int32_t> minAmount; // of the one resource, when the item has one
    };
    // An explicit non-zero maxtechs is kept, even -2; a missing minamount becomes twice the
    // optamount (7 gives 14); an explicit minamount of 0 stays 0; qty 0 becomes 1; "12abc" reads
    // as 12 from its leading digits.
    const Case cases[] = {
        {"<item-tier>2</item-tier>\n<item-maxtechs>-2</item-maxtechs>\n", -2, 1, {}},
        {"<item-tier>2</item-tier>\n<item-maxtechs>7</item-maxtechs>\n", 7, 1, {}},
        {"<item-resource>\n<resource-optamount>7</resource-optamount>\n</item-resource>\n", 0, 1, 14},
        {"<item-resource>\n<resource-minamount>0</resource-minamount>\n</item-resource>\n", 0, 1, 0},
        {"<item-resource>\n<resource-minamount>3</resource-minamount>\n<resource-optamount>7</resource-optamount>\n"
         "</item-resource>\n",
         0, 1, 3},
        {"<item-qty>0</item-qty>\n", 0, 1, {}},
        {"<item-qty>12abc</item-qty>\n", 0, 12, {}},
    };
    for (const auto& c : cases) {
        const CCraft craft = ReadCraft(Item(c.body));
        ASSERT_EQ(craft.m_formulas.size(), 1u) << c.body;
        const CFormula& f = craft.m_formulas[0];
        EXPECT_EQ(f.m_maxTechs, c.maxTechs) << c.body;
        EXPECT_EQ(f.m_qtyProduced, c.qty) << c.body;
        EXPECT_EQ(f.m_slotList, ",,") << c.body;
        // An item with no item-resource block has no resources at all.
        ASSERT_EQ(f.m_resources.size(), c.minAmount ? 1u : 0u) << c.body;
        if (c.minAmount) {
            EXPECT_EQ(f.m_resources[0].m_minAmount, *c.minAmount) << c.body;
        }
    }
}

// Several files read into one craft: each read takes the name from that file, so a file with no
// craft-name leaves it empty, while items from every file are appended in order.
TEST(CraftFile, TheLastFileReadNamesTheCraftAndForeignFilesAddNothing)
{
    CCraft craft;
    craft.m_name = "dir";
    craft = ReadCraft(Item("<item-name>A</item-name>\n"), craft);
    craft = ReadCraft("<craft>\n<item>\n<item-name>B</item-name>\n</item>\n</craft>\n", craft);
    EXPECT_EQ(craft.m_name, "");
    EXPECT_EQ(craft.m_formulas.size(), 2u);

    // A technique document read as a craft adds no formulas.
    craft = ReadCraft("<technique>\n<tech>\n<tech-name>T</tech-name>\n</tech>\n</technique>\n", craft);
    EXPECT_EQ(craft.m_formulas.size(), 2u);

    CCraft unreadable;
    unreadable.m_name = "kept";
    // A path that cannot be read leaves the craft as it was, name included.
    ReadCraftFile("/nonexistent/file.xml", unreadable);
    EXPECT_EQ(unreadable.m_name, "kept");
}

// A missing skill adjust becomes 20 at tier 2 and an empty tag gives 40 at tier 4, so empty counts
// as missing; an explicit 0 is kept.
TEST(TechniqueFile, ReadsTechniquesWithTheirDefaults)
{
    const CCraft group = ReadTechniques(R"(<technique>
	<technique-name>ignored</technique-name>
	<tech>
		<tech-name>Keen Edge</tech-name>
		<slot-list>Tool,Weapon</slot-list>
		<tech-tier>2</tech-tier>
		<tech-icon>561</tech-icon>
		<tech-group>4</tech-group>
		<tech-bonus>
			<bonus-name>Power</bonus-name>
			<bonus-value>5</bonus-value>
		</tech-bonus>
		<tech-component>
			<component-name>Whetstone</component-name>
			<component-amount>2</component-amount>
		</tech-component>
	</tech>
	<tech>
		<tech-name>Plain</tech-name>
		<tech-tier>3</tech-tier>
		<tech-skilladjust>0</tech-skilladjust>
	</tech>
	<tech>
		<tech-name>Empty Adjust</tech-name>
		<tech-tier>4</tech-tier>
		<tech-skilladjust></tech-skilladjust>
	</tech>
</technique>
)");
    EXPECT_EQ(group.m_name, "General");
    ASSERT_EQ(group.m_formulas.size(), 3u);
    const CTechnique& t = group.m_formulas[0];
    EXPECT_EQ(t.m_slotList, ",Tool,Weapon,");
    EXPECT_EQ(t.m_tier, 2);
    EXPECT_EQ(t.m_icon, 561);
    EXPECT_EQ(t.m_skillAdjust, 20);
    EXPECT_EQ(t.m_groupIds[0], 4);
    EXPECT_EQ(t.m_bonuses, (std::vector<CBonus>{{"Power", 5}}));
    // A component is read as a resource with skill "Tech", zero levels and minimum, and its amount
    // as the optimal amount.
    EXPECT_EQ(t.m_resources, (std::vector<CResource>{{"Whetstone", "Tech", 0, 0, 0, 2}}));
    EXPECT_EQ(group.m_formulas[1].m_skillAdjust, 0);
    EXPECT_EQ(group.m_formulas[2].m_skillAdjust, 40);
}

// Reads comma-separated integers from the start and stops at the first entry that is not one. A
// blank before a number is skipped, but a blank before a comma ends the list ("4 ,5" gives only
// 4). Negative ids are kept, and at most ten are stored.
TEST(GroupIds, ParsesUpToTenLeadingIntegers)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> ids; // the given ids; the rest are -1
    };
    const Case cases[] = {
        {"3,7", {3, 7}}, {"12", {12}},      {"12,x,5", {12}},
        {"", {}},        {"abc", {}},       {" 4, 5,6", {4, 5, 6}},
        {"4 ,5", {4}},   {"-2,3", {-2, 3}}, {"1,2,3,4,5,6,7,8,9,10,11,12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        const auto ids = ParseGroupIds(c.text);
        for (int i = 0; i < kGroupIdCount; ++i)
            EXPECT_EQ(ids[i], i < int(c.ids.size()) ? c.ids[i] : -1) << c.text << " at " << i;
    }
}

// Formulas share a group when one of the first five ids of each list matches, stopping at the
// first -1; the check is tried in both directions to show it is symmetric.
TEST(GroupIds, OnlyTheFirstFiveIdsUpToTheFirstUnsetOneAreShared)
{
    auto withGroups = [](const char* text) {
        CFormula f;
        f.m_groupIds = ParseGroupIds(text);
        return f;
    };
    // The shared id in each of the first six places of either list: only the first five count.
    const char* lists[] = {"7,1,2,3,4,5", "1,7,2,3,4,5", "1,2,7,3,4,5", "1,2,3,7,4,5", "1,2,3,4,7,5", "1,2,3,4,5,7"};
    for (int place = 0; place < 6; ++place) {
        const bool shared = place < 5;
        EXPECT_EQ(withGroups(lists[place]).SharesGroup(withGroups("9,7")), shared) << "this list, place " << place + 1;
        EXPECT_EQ(withGroups("9,7").SharesGroup(withGroups(lists[place])), shared) << "other list, place " << place + 1;
    }
    // Lists with no ids share nothing, so the -1 fillers never match each other.
    EXPECT_FALSE(withGroups("").SharesGroup(withGroups("")));
    CFormula gap = withGroups("1");
    gap.m_groupIds[2] = 9; // ids after the first -1 do not count
    EXPECT_FALSE(gap.SharesGroup(withGroups("9")));
}

TEST(CraftFile, UnclosedItemsDoNotEachTakeTheTextBelowThem)
{
    // 200 items without closing lines, then one long name: only the last item reaches it, so
    // the texts read stay within the size of the file.
    std::string text = "<craft>\n";
    // Each unclosed item still becomes its own formula, as the count of 200 below shows.
    for (int i = 0; i < 200; ++i)
        text += "<item>\n";
    text += "<item-name>" + std::string(100000, 'x') + "</item-name>\n";
    const CCraft craft = ReadCraft(text);
    ASSERT_EQ(craft.m_formulas.size(), 200u);
    size_t total = 0;
    for (const CFormula& f : craft.m_formulas)
        total += f.m_name.size();
    EXPECT_LE(total, text.size());
    EXPECT_EQ(craft.m_formulas.back().m_name.size(), 100000u);
}

} // namespace
