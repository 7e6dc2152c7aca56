#include "CalcFixture.h"

#include "order/Order.h"
#include "profile/AttributeShares.h"
#include "profile/Tryout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CFormula Equip(std::string name, std::string slots, std::vector<CBonus> bonuses)
{
    CFormula f = Item(std::move(name), 1, std::move(slots));
    f.m_bonuses = std::move(bonuses);
    f.m_icon = 7;
    return f;
}

CTechnique TechWith(std::string name, int icon, std::vector<CBonus> bonuses)
{
    CTechnique t = Tech(std::move(name), 0, "Ear");
    t.m_icon = icon;
    t.m_bonuses = std::move(bonuses);
    return t;
}

// Equips line `line` in the slot named `slot`, as a click on the slot and then on a candidate.
void Wear(CTryoutState& state, const COrder& order, const char* slot, int line)
{
    state.m_currentSlot = slot;
    state.EquipCurrentSlot(order, line);
}

std::vector<std::string> Names(const std::vector<CBonusRow>& rows)
{
    std::vector<std::string> out;
    for (const CBonusRow& r : rows)
        out.push_back(r.m_name);
    return out;
}

std::string ValueOf(const std::vector<CBonusRow>& rows, std::string_view name)
{
    for (const CBonusRow& r : rows)
        if (r.m_name == name)
            return r.m_value;
    return "(none)";
}

TEST(TryoutTest, SlotTable)
{
    const auto& slots = TryoutSlotTable();
    ASSERT_EQ(slots.size(), 23u);
    EXPECT_EQ(slots[0].m_name, "Left Finger");
    EXPECT_EQ(slots[5].m_kind, "Tool,Weapon");
    EXPECT_EQ(slots[5].m_scale, 2);
    EXPECT_EQ(slots[22].m_name, "Head");
    EXPECT_EQ(slots[22].m_controlId, 1076);
    EXPECT_EQ(slots[22].m_bitmapId, 236);
    EXPECT_EQ(FindTryoutSlot("Right Ear"), 8);
    EXPECT_EQ(FindTryoutSlot(kNoSlotSelected), -1);
}

// A slot's kind is matched against whole entries of the item's slot list, never as text
// inside a longer entry.
TEST(TryoutTest, SlotKindsMatchWholeEntries)
{
    const struct
    {
        const char* slots;
        const char* kind;
        bool fits;
    } cases[] = {
        {"Back", "Back", true},
        {"Backpack", "Back", false},
        {"Backpack", "Backpack", true},
        {"Chest,Back", "Back", true},
        {"Back,Chest", "Back", true},
        {"Earring", "Ear", false},
        {"Ear", "Ear", true},
        {"Left Finger", "Finger", false},
        {"Tool,Weapon", "Tool,Weapon", true},
        {"Shield,Tool,Weapon", "Tool,Weapon", true},
        {"Weapon", "Tool,Weapon", false},
        {"Tool", "Tool,Weapon", false},
        {"Weapon,Tool", "Tool,Weapon", false},
        {"Toolbelt,Weapon", "Tool,Weapon", false},
        {"", "Back", false},
        {"Back", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlotListFitsKind(FrameSlotList(c.slots), c.kind), c.fits) << c.slots << " / " << c.kind;

    // The candidate list of the "Back" slot offers the cloak, not the backpack.
    CRepository repo;
    COrder order;
    order.AddOrderLine(Line(Equip("Rucksack", "Backpack", {}), 0), 1);
    order.AddOrderLine(Line(Equip("Cloak", "Back", {}), 0), 1);
    const CTryoutCandidates back = TryoutCandidates(order, repo, TryoutSlotTable()[FindTryoutSlot("Back")].m_kind);
    EXPECT_EQ(back.m_rowCount, 2);
    EXPECT_EQ(back.LineAtRow(1), 1);
}

TEST(TryoutTest, CandidatesGiveOneRowPerOrderedItemOfTheSlotKind)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("General", {TechWith("Gleam", 40, {}), TechWith("Shine", 41, {})}));
    COrder order;
    order.AddOrderLine(Line(Equip("Earring", "Ear", {}), 0, {"Gleam", "Ghost", "Shine"}), 3);
    order.AddOrderLine(Line(Equip("Blade", "Weapon", {}), 0), 1);
    order.AddOrderLine(Line(Equip("Pick", "Tool,Weapon", {}), 0), 2);
    order.AddOrderLine(Line(Equip("Hoop", "Ear", {}), 0), -1);
    order.AddOrderLine(Line(Equip("Crown", "Head", {}), 0), 2000000000);

    const CTryoutCandidates ears = TryoutCandidates(order, repo, "Ear");
    EXPECT_EQ(ears.m_rowCount, 4); // "None" and three earrings; a negative quantity lists none
    const int32_t lines[] = {-1, 0, 0, 0, -1};
    for (int64_t row = 0; row < 5; ++row)
        EXPECT_EQ(ears.LineAtRow(row), lines[row]) << row;
    ASSERT_EQ(ears.m_entries.size(), 1u);
    EXPECT_EQ(ears.m_entries[0].m_techIcons, (std::array<int32_t, 4>{40, 41, kEmptySlotImage, kEmptySlotImage}));

    // "Tool,Weapon" matches the item made for both, not an item for only one of them.
    const CTryoutCandidates hands = TryoutCandidates(order, repo, "Tool,Weapon");
    EXPECT_EQ(hands.m_rowCount, 3);
    EXPECT_EQ(hands.LineAtRow(1), 2);
    EXPECT_EQ(hands.FirstRowOfLine(2), 1);
    EXPECT_EQ(hands.FirstRowOfLine(1), 0); // not listed: "None"
    EXPECT_EQ(hands.FirstRowOfLine(-1), 0);

    // A huge quantity is counted, not spelled out.
    const CTryoutCandidates heads = TryoutCandidates(order, repo, "Head");
    EXPECT_EQ(heads.m_rowCount, 2000000001);
    EXPECT_EQ(heads.LineAtRow(2000000000), 4);

    // A window's cap on the identical rows of a line.
    const CTryoutCandidates cappedHeads = TryoutCandidates(order, repo, "Head", 1000);
    EXPECT_EQ(cappedHeads.m_rowCount, 1001);
    EXPECT_EQ(cappedHeads.LineAtRow(1000), 4);
    EXPECT_EQ(cappedHeads.LineAtRow(1001), -1);
    EXPECT_EQ(TryoutCandidates(order, repo, "Ear", 2).m_rowCount, 3);
}

TEST(TryoutTest, ItemBonusesSumAsWholeNumbers)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("General", {TechWith("Gleam", 40, {{"Socketing Slot", 9}, {"Power", 1}})}));
    COrder order;
    order.AddOrderLine(
        Line(Equip("Earring", "Ear", {{"Power", 3}, {"Gem Socketing", 5}, {"Power", 2}}), 0, {"Ghost", "Gleam"}), 1);
    const std::vector<CBonusRow> expected = {{"Power", "6"}, {"Gem Socketing", "1"}, {"Socketing Slot", "1"}};
    EXPECT_EQ(ItemBonusRows(order, repo, 0), expected);
    EXPECT_TRUE(ItemBonusRows(order, repo, -1).empty());
    EXPECT_TRUE(ItemBonusRows(order, repo, 1).empty());
}

// A technique name held by two groups resolves to the group that the technique found before it
// prefers: one work record for the candidate list, one for each item's bonuses and one for
// each equipped slot of the totals.
TEST(TryoutTest, TechniquesOfOneNameInTwoGroupsFollowTheWorkRecord)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("Armorcraft:Basic", {TechWith("Polish", 50, {{"Power", 1}})}));
    repo.AddTechniqueGroup(Craft("General", {TechWith("Polish", 51, {{"Power", 2}})}));
    repo.AddTechniqueGroup(Craft("Armorcraft:Plate", {TechWith("Armorcraft:Plate", 52, {})}));
    COrder order;
    order.AddOrderLine(Line(Equip("Earring", "Ear", {}), 0, {"Armorcraft:Plate", "Polish"}), 1);
    order.AddOrderLine(Line(Equip("Stud", "Ear", {}), 0, {"Polish", "Armorcraft:Plate"}), 1);
    order.AddOrderLine(Line(Equip("Hoop", "Ear", {}), 0, {"Polish"}), 1);

    const CTryoutCandidates ears = TryoutCandidates(order, repo, "Ear");
    ASSERT_EQ(ears.m_entries.size(), 3u);
    const int32_t e = kEmptySlotImage;
    EXPECT_EQ(ears.m_entries[0].m_techIcons, (std::array<int32_t, 4>{52, 50, e, e}));
    EXPECT_EQ(ears.m_entries[1].m_techIcons, (std::array<int32_t, 4>{51, 52, e, e}));
    EXPECT_EQ(ears.m_entries[2].m_techIcons, (std::array<int32_t, 4>{50, e, e, e})); // after the line above

    EXPECT_EQ(ItemBonusRows(order, repo, 0), (std::vector<CBonusRow>{{"Power", "1"}}));
    EXPECT_EQ(ItemBonusRows(order, repo, 2), (std::vector<CBonusRow>{{"Power", "2"}})); // a fresh record

    CTryoutState state;
    Wear(state, order, "Left Ear", 1);
    Wear(state, order, "Right Ear", 2);
    EXPECT_EQ(TryoutTotals(order, repo, state, false), (std::vector<CBonusRow>{{"Power", "4.0"}}));
}

TEST(TryoutTest, TotalsOfTheEquippedSlots)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("General", {TechWith("Gleam", 40, {{"Socketing", 4}})}));
    COrder order;
    order.AddOrderLine(Line(Equip("Ring", "Finger", {{"Power", 200}, {"Socketing", 5}}), 0), 2);
    order.AddOrderLine(Line(Equip("Amulet", "Neck", {{"Power", 300}, {"Alchemy", 3}}), 0, {"Gleam"}), 1);
    CTryoutState state;

    // A click on a candidate before any slot was chosen changes nothing.
    state.EquipCurrentSlot(order, 0);
    EXPECT_TRUE(TryoutTotals(order, repo, state, true).empty());

    Wear(state, order, "Left Finger", 0);
    Wear(state, order, "Neck", 1);
    EXPECT_EQ(state.m_slots[9], (CTryoutSlot{1, 7}));
    const std::vector<CBonusRow> items = TryoutTotals(order, repo, state, false);
    EXPECT_EQ(items, (std::vector<CBonusRow>{{"Power", "500.0"}, {"Socketing", "2.0"}, {"Alchemy", "3.0"}}));

    const std::vector<CBonusRow> all = TryoutTotals(order, repo, state, true);
    const std::vector<std::string> first = {"Power", "Socketing", "Alchemy", "Carpentry", "Cooking", "Enchanting"};
    const std::vector<std::string> names = Names(all);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), first);
    EXPECT_EQ(ValueOf(all, "Alchemy"), "18.0"); // the item's 3 and 500 x 30 x 0.001
    EXPECT_EQ(ValueOf(all, "Carpentry"), "5.0");
    EXPECT_EQ(ValueOf(all, "Cooking"), "20.0");
    EXPECT_EQ(ValueOf(all, "Enchanting"), "15.0");
    EXPECT_EQ(ValueOf(all, "Essance Shaping"), "30.0"); // the tryout's table spells it so
    EXPECT_EQ(ValueOf(all, "Essence Shaping"), "(none)");
    EXPECT_EQ(ValueOf(all, "Scalecraft"), "(none)");
    EXPECT_EQ(ValueOf(all, "Brewing"), "(none)"); // no Power share

    // The same ring in a second slot counts again; "None" takes a slot's bonuses away.
    Wear(state, order, "Right Finger", 0);
    EXPECT_EQ(ValueOf(TryoutTotals(order, repo, state, false), "Power"), "700.0");
    Wear(state, order, "Neck", -1);
    EXPECT_EQ(state.m_slots[9], CTryoutSlot());
    EXPECT_EQ(ValueOf(TryoutTotals(order, repo, state, false), "Power"), "400.0");

    // Slots left pointing past a shrunken order are passed over.
    COrder shorter;
    EXPECT_TRUE(TryoutTotals(shorter, repo, state, true).empty());
    state.Reset();
    EXPECT_TRUE(TryoutTotals(order, repo, state, true).empty());
}

TEST(TryoutTest, EveryAdditionStartsFromTheOneDecimalText)
{
    CRepository repo;
    COrder order;
    order.AddOrderLine(Line(Equip("Charm", "Neck", {{"Focus", 1}, {"Strength", 1}}), 0), 1);
    CTryoutState state;
    Wear(state, order, "Neck", 0);
    // Brewing takes 40 % of Focus and 10 % of Strength: 0.04 shows "0.0", and 0.0 + 0.01
    // shows "0.0" again, although 0.05 would show "0.1".
    EXPECT_EQ(ValueOf(TryoutTotals(order, repo, state, true), "Brewing"), "0.0");
}

TEST(TryoutTest, StatBonusRows)
{
    // Every row of the page: a share changed anywhere, or a "-" turned into 0, shows here.
    const std::vector<std::string> expected = {
        "Alchemy\t60\t30\t10\t-",
        "Armorcraft\t10\t-\t20\t70",
        "Brewing\t40\t-\t50\t10",
        "Carpentry\t10\t10\t40\t40",
        "Clothworking\t30\t-\t60\t10",
        "Cooking\t-\t40\t40\t20",
        "Earthencraft\t50\t-\t50\t-",
        "Enchanting\t70\t30\t-\t-",
        "Essence Harvesting\t30\t60\t10\t-",
        "Essence Shaping\t30\t60\t10\t-",
        "Essence Structuring\t40\t40\t10\t10",
        "Fishing\t20\t-\t60\t20",
        "Fitting\t10\t10\t10\t70",
        "Fletching\t10\t-\t60\t30",
        "Foraging\t10\t-\t60\t30",
        "Gemworking\t20\t50\t30\t-",
        "Jewelcraft\t50\t20\t30\t-",
        "Leatherworking\t-\t30\t60\t10",
        "Logging\t-\t10\t20\t70",
        "Lumbering\t-\t10\t30\t60",
        "Masonary\t10\t10\t30\t50",
        "Metalworking\t20\t-\t-\t80",
        "Mining\t-\t10\t-\t90",
        "Quarrying\t-\t10\t-\t90",
        "Salvaging\t-\t50\t50\t-",
        "Scalecraft\t-\t40\t-\t60",
        "Sculpting\t20\t-\t-\t80",
        "Smelting\t-\t20\t-\t80",
        "Spellcraft\t50\t50\t-\t-",
        "Spinning\t20\t-\t60\t20",
        "Stoneworking\t-\t10\t20\t70",
        "Tailoring\t-\t30\t70\t-",
        "Tanning\t-\t20\t60\t20",
        "Tinkering\t60\t10\t30\t-",
        "Transmuation\t30\t70\t-\t-",
        "Weaponcraft\t-\t10\t20\t70",
        "Weaving\t10\t10\t70\t10",
        "Woodworking\t30\t-\t60\t10",
    };
    const std::vector<std::string> rows = StatBonusRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

TEST(TryoutTest, AttributeShareTables)
{
    // Every craft takes its skill points from the attributes in shares that make up 100 %.
    ASSERT_EQ(StatBonusShares().size(), 38u);
    for (const CAttributeShare& row : StatBonusShares()) {
        int sum = 0;
        for (int percent : row.m_percent)
            sum += std::max(percent, 0);
        EXPECT_EQ(sum, 100) << row.m_skill;
    }

    // The Tryout's copy: the same rows, but Essence Shaping spelt "Essance Shaping" and no
    // Scalecraft.
    std::vector<std::pair<std::string, std::array<int, 4>>> expected, tryout;
    for (const CAttributeShare& row : StatBonusShares()) {
        if (row.m_skill == "Scalecraft")
            continue;
        expected.emplace_back(row.m_skill == "Essence Shaping" ? "Essance Shaping" : std::string(row.m_skill),
                              row.m_percent);
    }
    for (const CAttributeShare& row : TryoutShares())
        tryout.emplace_back(std::string(row.m_skill), row.m_percent);
    EXPECT_EQ(tryout, expected);
    EXPECT_EQ(tryout.size(), 37u);
}

} // namespace
