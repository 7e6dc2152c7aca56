/*
 * Tests the calculation core on small repositories built with the fixture helpers. Each test sets
 * a profile of skill levels and a price list, then compares the text fields of the resource lines
 * against expected strings. The resource lines are checked for efficiency, amount, skill range and
 * price, including subcomponent ingredient lines and technique component lines. Other tests cover
 * the rounding and percent helpers, skill adjustment and tiered counts over technique names, the
 * technique fit rules, speed on very long slot lists, lines made one at a time, and the adjustment
 * of requirement text.
 */
#include "CalcFixture.h"

#include "craft/Calculation.h"

#include <gtest/gtest.h>

namespace {

// The resource of the worked example: levels 100 to 200, amounts 20 down to 10.
CResource Bar()
{
    return Res("Iron Bar", "Smithing", 100, 20, 200, 10);
}

// One level of the worked example, with the texts expected for the efficiency, amount, skill range
// and total columns.
struct LevelCase
{
    int level;
    std::vector<std::string> techs;
    const char* efficiency;
    const char* need;
    const char* minSkill;
    const char* optSkill;
    const char* total; // at 1s 500c a unit
};

// Names the case in test listings (otherwise they show the struct's raw bytes).
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << "level " << c.level << (c.techs.empty() ? "" : " with techniques");
}

class ResourceLineTest : public testing::TestWithParam<LevelCase>
{
};

// Traced through the cases: at level 149 the efficiency is 49%, so 20 - 10 x 0.49 = 15.1, which
// rounds up to 16 units, and 16 x 1s 500c = 24s. With Heavy Temper the range moves to 130..230, so
// level 150 is 20%, giving 18 units and 27s. Below the minimum, the line shows both amounts as
// "20->10" and is priced at the larger one, 20 x 1s 500c = 30s.
TEST_P(ResourceLineTest, AmountEfficiencyAndPriceFollowTheLevel)
{
    const LevelCase& c = GetParam();
    CRepository repo;
    repo.AddTechniqueGroup(Craft("General", {Tech("Heavy Temper", 3, "Chest")}));
    SetProfile(repo, "Me", {{"Smithing", c.level}});
    AddPrice(repo, "Iron Bar", "Metal", "1s 500c ");

    const auto lines = BuildResourceLines(repo, Item("Plate", 3, "Chest", {Bar()}), c.techs);
    ASSERT_EQ(lines.size(), 1u);
    const CResourceLine& l = lines[0];
    EXPECT_EQ(l.m_kind, CResourceLine::Kind::Resource);
    EXPECT_EQ(l.m_resource, "Iron Bar");
    EXPECT_EQ(l.m_efficiency, c.efficiency);
    EXPECT_EQ(l.m_need, c.need);
    EXPECT_EQ(l.m_skillUsed, "Smithing");
    EXPECT_EQ(l.m_minSkill, c.minSkill);
    EXPECT_EQ(l.m_optSkill, c.optSkill);
    EXPECT_EQ(l.m_curSkill, std::to_string(c.level));
    EXPECT_EQ(l.m_cost, "1s 500c ");
    EXPECT_EQ(l.m_total, c.total);
}

// "Heavy Temper" is of tier 3 and so raises every level by 30.
INSTANTIATE_TEST_SUITE_P(WorkedExample, ResourceLineTest,
                         testing::Values(LevelCase{99, {}, "Too Low", "20->10", "100", "200", "30s "},
                                         LevelCase{100, {}, "  0%", "20", "100", "200", "30s "},
                                         LevelCase{149, {}, " 49%", "16", "100", "200", "24s "},
                                         LevelCase{150, {}, " 50%", "15", "100", "200", "22s 500c "},
                                         LevelCase{200, {}, "100%", "10", "100", "200", "15s "},
                                         LevelCase{350, {}, "100%", "10", "100", "200", "15s "},
                                         LevelCase{150, {"Heavy Temper"}, " 20%", "18", "130", "230", "27s "},
                                         LevelCase{129, {"Heavy Temper"}, "Too Low", "20->10", "130", "230", "30s "}));

// Here the amount is 2 - 198000001/200000000 = 1.009999995, so the rounding decides between 1 and
// 2 on the last digits.
TEST(CalculationTest, RoundingUsesTheSinglePrecisionConstant)
{
    // A fraction of 0.009999995 rounds up with 0.99f (0.9900000095...) but not with 0.99.
    EXPECT_EQ(UnitsAtLevel(Res("Dust", "Alchemy", 0, 2, 200000000, 1), 198000001, 0), 2);
    EXPECT_EQ(UnitsAtLevel(Res("Dust", "Alchemy", 0, 2, 100, 1), 100, 0), 1); // a whole amount stays
    // Equal levels: above them full efficiency, at or below them none (0 / 0 is not a number).
    const CResource flat = Res("Dust", "Alchemy", 50, 8, 50, 4);
    // With minimum and optimum both 50, the ratio cannot be computed, so the level alone decides
    // between 0% (8 units) and 100% (4 units).
    EXPECT_EQ(EfficiencyAtLevel(flat, 51, 0), 100.0);
    EXPECT_EQ(EfficiencyAtLevel(flat, 50, 0), 0.0);
    EXPECT_EQ(UnitsAtLevel(flat, 50, 0), 8);
    EXPECT_EQ(UnitsAtLevel(flat, 51, 0), 4);
}

TEST(CalculationTest, FormatPercentRoundsLikePrintf)
{
    // Halves go to the even neighbour, as printf does: 49.5 and 50.5 both give 50, and 37.5 gives
    // 38. The width of three only pads, so 1234 is printed in full.
    const std::pair<double, const char*> cases[] = {
        {0, "  0%"},     {7, "  7%"},    {50, " 50%"},   {100, "100%"},  {999, "999%"},
        {1234, "1234%"}, {49.5, " 50%"}, {50.5, " 50%"}, {37.5, " 38%"}, {99.6, "100%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatPercent(value), text) << value;
}

TEST(CalculationTest, TechResourceAlwaysNeedsItsOptimumAtFullEfficiency)
{
    CRepository repo;
    SetProfile(repo, "Me", {});
    const CResource r = Res("Rivets", "Tech", 500, 9, 900, 4);
    // The "Tech" skill ignores both the profile, which has no skills here, and the adjustment: the
    // optimum amount always applies.
    for (int adj : {0, 40}) {
        EXPECT_EQ(UnitsPerItem(repo, r, adj), 4);
        EXPECT_EQ(EfficiencyPercent(repo, r, adj), 100.0);
    }
}

TEST(CalculationTest, MissingProfileOrSkillReadsAsLevelZero)
{
    CRepository repo;
    SetProfile(repo, "Me", {{"Smithing", 150}});
    EXPECT_EQ(CurrentSkillLevel(repo, "Smithing"), 150);
    EXPECT_EQ(CurrentSkillLevel(repo, "Tailoring"), 0);
    repo.m_settings.m_currentProfile = "Nobody";
    // With no such profile, every skill reads as 0, which is below the minimum of 100, so the
    // larger amount of 20 is used.
    EXPECT_EQ(UnitsPerItem(repo, Bar(), 0), 20);
}

TEST(CalculationTest, SubcomponentIngredientsFollowTheirResource)
{
    CRepository repo;
    // Refined Ore yields 3 per batch; the parent needs 7 of it, so 3 batches.
    CFormula refined = Item("Refined Ore", 1, "Subcomponent",
                            {Res("Raw Ore", "Mining", 10, 4, 20, 2), Res("Deep Coal", "Mining", 300, 6, 400, 3)});
    refined.m_qtyProduced = 3;
    repo.AddCraft(Craft("Subcomponents", {refined}));
    SetProfile(repo, "Me", {{"Smithing", 500}, {"Mining", 50}});
    AddPrice(repo, "Refined Ore", "Metal", "10c ");

    // At Smithing 500 against 0..100 the parent needs 7 Refined Ore, which costs 70c and takes 3
    // batches of 3. Raw Ore at Mining 50 is past its optimum of 20, so 2 a batch gives 6. Deep
    // Coal needs 300 and so reads as too low.
    const CResource need = Res("Refined Ore", "Smithing", 0, 14, 100, 7);
    const auto lines = BuildResourceLines(repo, Item("Helm", 1, "Head", {need}), {});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].m_need, "7");
    EXPECT_EQ(lines[0].m_total, "70c ");

    const CResourceLine& raw = lines[1];
    EXPECT_EQ(raw.m_kind, CResourceLine::Kind::Ingredient);
    EXPECT_EQ(raw.m_resource, "    --> (Raw Ore)");
    EXPECT_EQ(raw.m_efficiency, "(100%)");
    // Ingredient lines wrap their values in parentheses and carry no price of their own.
    EXPECT_EQ(raw.m_need, "(6)");
    EXPECT_EQ(raw.m_skillUsed, "Mining");
    EXPECT_EQ(raw.m_minSkill, "10");
    EXPECT_EQ(raw.m_optSkill, "20");
    EXPECT_EQ(raw.m_curSkill, "50");
    EXPECT_EQ(raw.m_cost, "---");
    EXPECT_EQ(raw.m_total, "---");

    const CResourceLine& coal = lines[2];
    EXPECT_EQ(coal.m_efficiency, "Too Low");
    // A too-low ingredient shows its own two amounts per batch, not multiplied by the batch count.
    EXPECT_EQ(coal.m_need, "(6->3)");
}

TEST(CalculationTest, IngredientBelowItsMinimumLevelIsTooLow)
{
    struct Case
    {
        int level;
        const char* efficiency;
        const char* need;
    };
    // Levels 10 to 20, amounts 4 down to 2; the parent takes 3 batches.
    const Case cases[] = {
        {9, "Too Low", "(4->2)"},
        {10, "(  0%)", "(12)"},
        {11, "( 10%)", "(12)"}, // 3.8 units a batch round up to 4
        {15, "( 50%)", "(9)"},
    };
    // Each level gets its own repository, so no profile carries over from one case to the next.
    for (const Case& c : cases) {
        CRepository repo;
        repo.AddCraft(Craft("Subcomponents", {Item("Ingot", 1, "Subcomponent", {Res("Ore", "Mining", 10, 4, 20, 2)})}));
        SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", c.level}});
        const auto lines =
            BuildResourceLines(repo, Item("Helm", 1, "Head", {Res("Ingot", "Smithing", 0, 3, 100, 3)}), {});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].m_efficiency, c.efficiency) << "level " << c.level;
        EXPECT_EQ(lines[1].m_need, c.need) << "level " << c.level;
        EXPECT_EQ(lines[1].m_curSkill, std::to_string(c.level));
    }
}

TEST(CalculationTest, SkillAdjustmentDoesNotReachIngredients)
{
    CRepository repo;
    repo.AddCraft(Craft("Subcomponents", {Item("Cord", 1, "Subcomponent", {Res("Flax", "Spinning", 0, 4, 100, 2)})}));
    repo.AddTechniqueGroup(Craft("General", {Tech("Heavy Temper", 3, "Chest")}));
    SetProfile(repo, "Me", {{"Tailoring", 100}, {"Spinning", 100}});
    // The parent's amount is taken without the adjustment: 5 at level 100, not 8 at 70.
    const auto lines =
        BuildResourceLines(repo, Item("Vest", 3, "Chest", {Res("Cord", "Tailoring", 0, 10, 100, 5)}), {"Heavy Temper"});
    ASSERT_EQ(lines.size(), 2u);
    // The parent line itself is adjusted: level 100 against 30..130 is 70%, so 10 - 3.5 = 6.5
    // rounds up to 7.
    EXPECT_EQ(lines[0].m_need, "7");
    // The ingredient instead follows the unadjusted 5 Cord, which is 5 batches of 2 Flax at full
    // Spinning, and its minimum skill stays 0.
    EXPECT_EQ(lines[1].m_need, "(10)");
    EXPECT_EQ(lines[1].m_minSkill, "0");
}

TEST(CalculationTest, TechniqueComponentsComeLastInApplyOrder)
{
    CRepository repo;
    repo.AddCraft(Craft("Subcomponents", {Item("Rivets", 1, "Subcomponent", {Res("Iron", "Smithing", 0, 2, 1, 1)})}));
    repo.AddTechniqueGroup(Craft("General",
                                 {Tech("Riveting", 1, "Chest", "", {Comp("Rivets", 3)}),
                                  Tech("Polish", 0, "Chest", "", {Comp("Paste", 2), Comp("Cloth", 1)})}));
    SetProfile(repo, "Me", {{"Smithing", 500}});
    AddPrice(repo, "Rivets", "Metal", "25c ");

    // The components follow the order in which the techniques are named. "Ghost" is unknown and
    // contributes nothing, so Polish's two components come before Riveting's.
    const auto lines = BuildResourceLines(repo, Item("Plate", 3, "Chest", {Bar()}), {"Polish", "Ghost", "Riveting"});
    // The Bar line, then one line per component. Rivets has a subcomponent formula but still gets
    // no ingredient lines.
    ASSERT_EQ(lines.size(), 4u); // technique components are never expanded
    // Paste and Cloth have no price, so their cost and total stay empty. Rivets: 3 x 25c = 75c.
    const std::vector<std::vector<std::string>> expected = {
        {"Paste", "---", "2", "(technique)", "--", "--", "--", "", ""},
        {"Cloth", "---", "1", "(technique)", "--", "--", "--", "", ""},
        {"Rivets", "---", "3", "(technique)", "--", "--", "--", "25c ", "75c "},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> texts;
        for (const std::string* t : lines[i + 1].Texts())
            texts.push_back(*t);
        EXPECT_EQ(texts, expected[i]) << "line " << i + 1;
        EXPECT_EQ(lines[i + 1].m_kind, CResourceLine::Kind::TechniqueComponent);
    }
}

TEST(CalculationTest, AdjustmentAndCountSkipUnknownNamesAndReuseOneWorkRecord)
{
    CRepository repo;
    CTechnique basicPolish = Tech("Polish", 0, "Chest");
    basicPolish.m_skillAdjust = 1;
    CTechnique generalPolish = Tech("Polish", 0, "Chest");
    generalPolish.m_skillAdjust = 2;
    repo.AddTechniqueGroup(Craft("Armorcraft:Basic", {basicPolish}));
    repo.AddTechniqueGroup(Craft("General", {generalPolish, Tech("Temper", 2, "Chest")}));
    repo.AddTechniqueGroup(Craft("Armorcraft:Plate", {Tech("Armorcraft:Plate", 1, "Chest")}));

    struct Case
    {
        std::vector<std::string> names;
        int adjust;
        int tiered;
    };
    // Temper is tier 2, which gives 20, and Armorcraft:Plate gives 10. Polish gives 2 from
    // "General" or 1 from "Armorcraft:Basic", depending on which group is preferred. Only
    // techniques above tier 0 are counted as tiered, so Polish never is.
    const Case cases[] = {
        {{}, 0, 0},
        {{"Polish"}, 2, 0},                      // a fresh work record prefers groups without ":"
        {{"Temper", "Ghost"}, 20, 1},            // unknown names add nothing
        {{"Armorcraft:Plate", "Polish"}, 11, 1}, // the found technique's prefix is preferred next
        {{"Temper", "Polish", "Temper"}, 42, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TotalSkillAdjust(repo, c.names), c.adjust) << testing::PrintToString(c.names);
        EXPECT_EQ(CountTieredTechniques(repo, c.names), c.tiered) << testing::PrintToString(c.names);
    }
}

TEST(CalculationTest, TechniqueFits)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("General",
                                 {Tech("Edge", 1, "Chest"), Tech("Point", 2, "Chest"), Tech("Guard", 1, "Chest", "4"),
                                  Tech("Free", 0, "Chest", "0,4")}));
    CFormula chest = Item("Cuirass", 3, "Chest"); // tier 3: two techniques
    chest.m_group = "1,4";
    chest.m_groupIds = ParseGroupIds(chest.m_group);
    CFormula openChest = chest;
    openChest.m_groupIds = ParseGroupIds("0,4");
    CFormula spell = Item("Firebolt", 2, "Spell:Fire,Spell:Ice");
    CFormula bracer = Item("Bracer", 2, "Wrist,Forearm");

    struct Case
    {
        const char* what;
        CTechnique t;
        const CFormula* f;
        std::vector<std::string> applied;
        bool fits;
    };
    // Cuirass has tier 3 and the exclusive groups 1 and 4. A technique fails if its tier is
    // higher, if the tiered techniques already fill the capacity, if its slots do not match, or if
    // a group is shared. Tier 0 techniques bypass the capacity check. For spell slots, one list
    // must be a whole-name run of the other, in the same order.
    const Case cases[] = {
        {"tier below the formula's", Tech("A", 2, "Chest"), &chest, {}, true},
        {"tier equal to the formula's", Tech("A", 3, "Chest"), &chest, {}, true},
        {"tier above the formula's", Tech("A", 4, "Chest"), &chest, {}, false},
        {"capacity left", Tech("A", 1, "Chest"), &chest, {"Edge"}, true},
        {"capacity reached", Tech("A", 1, "Chest"), &chest, {"Edge", "Point"}, false},
        {"tier 0 ignores capacity", Tech("A", 0, "Chest"), &chest, {"Edge", "Point"}, true},
        {"tier-0 techniques do not count", Tech("A", 1, "Chest"), &chest, {"Edge", "Free"}, true},
        {"slot among the technique's", Tech("A", 1, "Legs,Chest,Head"), &chest, {}, true},
        {"slot not among them", Tech("A", 1, "Legs"), &chest, {}, false},
        {"slot name only a part of one", Tech("A", 1, "Chestplate"), &chest, {}, false},
        {"spell slot inside the formula's", Tech("A", 1, "Spell:Fire"), &spell, {}, true},
        {"spell slots a run of the formula's", Tech("A", 1, "Spell:Fire,Spell:Ice"), &spell, {}, true},
        {"spell slots in another order", Tech("A", 1, "Spell:Ice,Spell:Fire"), &spell, {}, false},
        {"spell slot only a part of one", Tech("A", 1, "Spell:Fi"), &spell, {}, false},
        {"spell slots holding the formula's", Tech("A", 1, "Spell:Wind,Spell:Fire,Spell:Ice"), &spell, {}, true},
        {"spell slots neither within nor holding", Tech("A", 1, "Spell:Fire,Spell:Wind"), &spell, {}, false},
        {"non-spell slot inside the formula's", Tech("A", 1, "Wrist"), &bracer, {}, false},
        {"shares the formula's group", Tech("A", 1, "Chest", "4"), &chest, {}, false},
        {"formula without exclusive group", Tech("A", 1, "Chest", "4"), &openChest, {}, true},
        {"shares an applied technique's group", Tech("A", 1, "Chest", "4"), &openChest, {"Guard"}, false},
        {"applied technique without exclusive group", Tech("A", 1, "Chest", "4"), &openChest, {"Free"}, true},
        {"a group in position 6 is not compared", Tech("A", 1, "Chest", "9,9,9,9,9,4"), &chest, {}, true},
        {"no groups share nothing", Tech("A", 1, "Chest"), &chest, {"Guard"}, true},
    };
    // The fixture's overload looks up the applied names in `repo`, so "Edge", "Point", "Guard" and
    // "Free" are the techniques defined above.
    for (const Case& c : cases)
        EXPECT_EQ(TechniqueFits(repo, c.t, *c.f, c.applied), c.fits) << c.what;
}

// Slot lists of hundreds of thousands of names: the slot rule reads each list a bounded number
// of times (a plain text search would compare them position by position, for minutes).
TEST(CalculationTest, LongSlotListsAreComparedInLinearTime)
{
    const int n = 200000;
    std::string xs, spells;
    for (int i = 0; i < n; ++i) {
        xs += "x,";
        spells += "Spell:x,";
    }
    CRepository repo;
    // Each list has 200000 names, so any comparison that is quadratic in the list length would not
    // finish within the test's time.
    const CFormula nearly = Item("Nearly", 1, xs + "y");            // never among a list of x only
    const CFormula spellBook = Item("Book", 1, spells + "Spell:y"); // holds every run of Spell:x
    struct Case
    {
        const char* what;
        CTechnique t;
        const CFormula* f;
        bool fits;
    };
    const Case cases[] = {
        {"formula's list not among the technique's", Tech("A", 1, xs + xs), &nearly, false},
        {"formula's list the end of the technique's", Tech("A", 1, xs + xs + "y"), &nearly, true},
        {"spell run at the formula's end", Tech("A", 1, spells.substr(0, spells.size() / 2) + "Spell:y"), &spellBook,
         true},
        {"spell run the formula does not hold", Tech("A", 1, spells.substr(0, spells.size() / 2) + "Spell:z"),
         &spellBook, false},
    };
    for (const Case& c : cases) {
        const std::vector<const CTechnique*> none;
        // The check is built directly with no applied techniques, so only the slot rule and the
        // tier rule are exercised.
        EXPECT_EQ(CTechniqueFitTest(*c.f, none).Fits(c.t), c.fits) << c.what;
    }
}

// A formula naming one subcomponent many times has resources times ingredients lines; they are
// made when asked for, each the same as in the whole list.
TEST(CalculationTest, ResourceLinesAreMadeOneAtATime)
{
    CRepository repo;
    std::vector<CResource> ingredients;
    for (int k = 0; k < 300; ++k)
        ingredients.push_back(Res("Ore " + std::to_string(k), "Mining", 0, 2, 10, 1));
    CFormula ingot = Item("Ingot", 1, "Subcomponent", ingredients);
    ingot.m_qtyProduced = 3;
    repo.AddCraft(Craft("Subcomponents", {ingot}));
    repo.AddTechniqueGroup(Craft("General", {Tech("Edge", 1, "Chest", "", {Comp("Oil", 2)})}));
    SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", 10}});
    // Four hundred Ingot needs with one Coal inserted at index 5. Each Ingot line is followed by
    // its 300 ingredient lines, 301 lines in all.
    std::vector<CResource> needs(400, Res("Ingot", "Smithing", 0, 8, 100, 7));
    needs.insert(needs.begin() + 5, Res("Coal", "Smithing", 0, 1, 100, 1));
    const CFormula plate = Item("Plate", 2, "Chest", needs);

    const CResourceLines lines(repo, plate, {"Edge"});
    // 400 Ingot blocks of 301 lines, plus one Coal line, plus one line for Edge's Oil component.
    ASSERT_EQ(lines.Count(), 400u * 301 + 1 + 1);
    EXPECT_EQ(lines.Line(0).m_resource, "Ingot");
    EXPECT_EQ(lines.Line(1).m_resource, "    --> (Ore 0)");
    // Smithing 100 against 0..100 gives 7 Ingots, which is 3 batches, and Mining 10 is Ore's
    // optimum, so 1 a batch.
    EXPECT_EQ(lines.Line(1).m_need, "(3)"); // 7 ingots in batches of 3
    EXPECT_EQ(lines.Line(5 * 301).m_resource, "Coal");
    EXPECT_EQ(lines.Line(5 * 301 + 1).m_resource, "Ingot");
    EXPECT_EQ(lines.Line(lines.Count() - 2).m_resource, "    --> (Ore 299)");
    EXPECT_EQ(lines.Line(lines.Count() - 1).m_kind, CResourceLine::Kind::TechniqueComponent);
    const std::vector<CResourceLine> all = BuildResourceLines(repo, plate, {"Edge"});
    ASSERT_EQ(all.size(), lines.Count());
    // Samples the first line, an ingredient inside a block, a line deep in the list and the last
    // line. Each must equal the line built in the full list.
    for (size_t i : {size_t(0), size_t(302), size_t(60000), all.size() - 1})
        EXPECT_EQ(all[i], lines.Line(i)) << i;
}

TEST(CalculationTest, AdjustRequirementText)
{
    struct Case
    {
        const char* name;
        const char* value;
        int adj;
        const char* expected;
    };
    // Only the name "Requirements" is adjusted. Text that does not parse as a number reads as 0,
    // and numbers are written back without their padding, so ( 7) + 2 becomes (9).
    const Case cases[] = {
        {"Requirements", "Mana (95) Focus (100)", 10, "Mana (105) Focus (110)"},
        {"Requirements", "Spellcraft (150)", 20, "Spellcraft (170)"},
        {"Requirements", "Current (95)", 10, "Current (95)"},
        {"Requirement", "Mana (95)", 10, "Mana (95)"},
        {"Requirements", "Rank (high)", 0, "Rank (0)"},
        {"Requirements", "( 7) and (-3)", 2, "(9) and (-1)"},
        {"Requirements", "a) (5)", 1, "a) (5)"}, // a ")" before the "(" ends the scan
        {"Requirements", "(5) (6", 1, "(6) (6"}, // an unclosed "(" ends it too
        {"Requirements", "((5))", 1, "(1))"},    // "(5" does not start with a number
        {"Requirements", "", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustRequirementText(c.name, c.value, c.adj), c.expected) << c.value;
}

} // namespace
