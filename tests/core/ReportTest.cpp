#include "CalcFixture.h"

#include "costing/Report.h"
#include "order/Order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

using Cells = std::array<std::string, 5>;

std::vector<Cells> CellsOf(const CReportTable& table)
{
    std::vector<Cells> out;
    for (size_t i = 0; i < table.m_rows.size(); ++i) {
        Cells& cells = out.emplace_back();
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = table.Cell(i, c);
    }
    return out;
}

std::vector<EReportRowKind> KindsOf(const CReportTable& table)
{
    std::vector<EReportRowKind> out;
    for (const CReportRow& row : table.m_rows)
        out.push_back(row.m_kind);
    return out;
}

// A costing model: charge, the six tier costs, markup.
CProfile Costing(std::string_view charge, std::string_view tier1, int markup)
{
    CProfile p;
    p.m_costing[0] = Money(charge);
    p.m_costing[1] = Money(tier1);
    p.m_markupPercent = markup;
    return p;
}

COrder OrderOf(std::initializer_list<COrderLine> lines)
{
    COrder order;
    for (const COrderLine& l : lines) {
        order.AddOrderLine(l, l.m_orderQty);
    }
    return order;
}

TEST(ReportTest, EmptyOrderHasOnlyTotalRows)
{
    CRepository repo;
    SetProfile(repo, "Me", {}, Costing("5s ", "", 0));
    const Cells total = {"", "", "", "Total", ""};
    for (bool charge : {false, true}) {
        CReportOptions options;
        options.m_addCharge = charge;
        const CReportModel r = RebuildReport(COrder(), repo, options);
        EXPECT_EQ(CellsOf(r.m_products), std::vector<Cells>{total});
        EXPECT_EQ(CellsOf(r.m_resources), std::vector<Cells>{total});
        EXPECT_EQ(r.m_totalShown, charge ? "5s " : "");
        EXPECT_EQ(r.m_chargeAdded, charge);
    }
}

TEST(ReportTest, ProductsTechniquesResourcesAndTotals)
{
    CRepository repo;
    repo.AddTechniqueGroup(
        Craft("General", {Tech("Polish", 0, "Chest", "", {Comp("Paste", 2)}), Tech("Temper", 1, "Chest")}));
    SetProfile(repo, "Me", {{"Smithing", 150}});
    AddPrice(repo, "Iron Bar", "Metal", "1s ");
    AddPrice(repo, "Paste", "Other", "30c ");
    AddPrice(repo, "Hide", "Leather", "0c");
    // Iron Bar at level 150: 15 units, 50 %.
    const CFormula plate =
        Item("Plate", 3, "Chest", {Res("Iron Bar", "Smithing", 100, 20, 200, 10), Res("Hide", "Smithing", 0, 1, 1, 1)});
    const CFormula cap =
        Item("Cap", 1, "Head", {Res("Iron Bar", "Smithing", 0, 6, 100, 3), Res("Rune", "Smithing", 0, 1, 1, 1)});
    const COrder order = OrderOf({Line(plate, 2, {"Polish", "Ghost", "Temper"}), Line(cap, 1)});

    const CReportModel r = RebuildReport(order, repo, CReportOptions());
    // Plate per item: 15 bars at 1s, a free hide, 2 paste at 30c.
    const std::vector<Cells> products = {
        {"Plate", "2", "", "15s 60c ", "30s 120c "},
        {"    Polish", "", "", "", ""},
        {"    Temper", "", "", "", ""},
        {"Cap", "1", "", "3s ", "3s "},
        {"", "", "", "Total", "33s 120c "},
    };
    EXPECT_EQ(CellsOf(r.m_products), products);
    EXPECT_EQ(KindsOf(r.m_products),
              (std::vector<EReportRowKind>{EReportRowKind::Product, EReportRowKind::Technique,
                                           EReportRowKind::Technique, EReportRowKind::Product, EReportRowKind::Total}));
    // Rows in the order the order first needs them; a priced zero cost shows empty cells; a
    // name missing from the list is of type "Other" at zero cost; the two bar needs average.
    const std::vector<Cells> resources = {
        {"Iron Bar", "33", " 75%", "1s ", "33s "}, {"Hide", "2", "100%", "", ""},
        {"Paste", "4", "-", "30c ", "120c "},      {"Rune", "1", "100%", "", ""},
        {"", "", "", "Total", "33s 120c "},
    };
    EXPECT_EQ(CellsOf(r.m_resources), resources);
    EXPECT_EQ(r.m_totalShown, "33s 120c ");
}

TEST(ReportTest, EfficiencyIsARunningPairwiseAverageOfTheShownValues)
{
    struct Case
    {
        const char* what;
        std::vector<int> levels;        // one line a level, each needing the same ore (levels 0 to 1000)
        std::vector<const char*> shown; // the efficiency after each line
    };
    const Case cases[] = {
        // 75.5 rounds to 76; the mean would be 64.
        {"later lines weigh more", {900, 610, 400}, {" 90%", " 76%", " 58%"}},
        // The first line shows 49 and averages from there: 49.5 rounds (to even) to 50, where
        // 48.6 itself would give 49.3.
        {"the first value is rounded too", {486, 500}, {" 49%", " 50%"}},
    };
    for (const Case& c : cases) {
        CRepository repo;
        CProfile me;
        me.m_name = "Me";
        for (size_t i = 0; i < c.levels.size(); ++i)
            me.m_skills.push_back(CSkillLevel{"Skill " + std::to_string(i), c.levels[i]});
        repo.m_profiles.AddProfile(me);
        repo.m_settings.m_currentProfile = "Me";
        COrder order;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            const std::string skill = "Skill " + std::to_string(i);
            order.AddOrderLine(
                Line(Item("Line " + std::to_string(i), 1, "Head", {Res("Ore", skill, 0, 1, 1000, 1)}), 1), 1);
            const CReportModel r = RebuildReport(order, repo, CReportOptions());
            ASSERT_EQ(r.m_resources.m_rows.size(), 2u) << c.what;
            EXPECT_EQ(r.m_resources.Cell(0, 2), c.shown[i]) << c.what << ", after line " << i + 1;
            EXPECT_EQ(r.m_resources.Cell(0, 1), std::to_string(i + 1)) << c.what;
        }
    }
}

TEST(ReportTest, FixedPricesApplyPerItemBeforeTheQuantity)
{
    struct Case
    {
        const char* what;
        const char* unit;
        int tier;
        int markup;
        int qty;
        bool perItem;
        bool markupFlag;
        const char* base;
        const char* final;
    };
    const Case cases[] = {
        {"worked order", "2s ", 1, 10, 3, true, true, "2s ", "6s 765c "},
        {"markup truncates per item", "1c ", 1, 50, 2, false, true, "1c ", "2c "},
        {"flags off", "2s ", 1, 10, 3, false, false, "2s ", "6s "},
        {"tier outside the costing table adds nothing", "2s ", 7, 0, 1, true, false, "2s ", "2s "},
        {"negative tier adds nothing", "2s ", -1, 0, 1, true, false, "2s ", "2s "},
        {"tier 0 adds the charge", "2s ", 0, 0, 2, true, false, "2s ", "4s 2c "},
        {"tier 1", "2s ", 1, 0, 1, true, false, "2s ", "2s 50c "},
        {"tier 2", "2s ", 2, 0, 1, true, false, "2s ", "2s 200c "},
        {"tier 3", "2s ", 3, 0, 1, true, false, "2s ", "2s 300c "},
        {"tier 4", "2s ", 4, 0, 1, true, false, "2s ", "2s 400c "},
        {"tier 5", "2s ", 5, 0, 1, true, false, "2s ", "2s 500c "},
        {"tier 6", "2s ", 6, 0, 1, true, false, "2s ", "3s "},
    };
    for (const Case& c : cases) {
        CRepository repo;
        // A different cost for every entry of the costing table, the charge at index 0.
        CProfile costing = Costing("1c ", "50c ", c.markup);
        costing.m_costing[2] = Money("200c ");
        costing.m_costing[3] = Money("300c ");
        costing.m_costing[4] = Money("400c ");
        costing.m_costing[5] = Money("500c ");
        costing.m_costing[6] = Money("1s ");
        SetProfile(repo, "Me", {}, costing);
        AddPrice(repo, "Gem", "Gem", c.unit);
        CReportOptions options;
        options.m_addCostPerItem = c.perItem;
        options.m_addMarkup = c.markupFlag;
        const COrder order = OrderOf({Line(Item("Ring", c.tier, "Finger", {Comp("Gem", 1)}), c.qty)});
        const CReportModel r = RebuildReport(order, repo, options);
        EXPECT_EQ(r.m_products.Cell(0, 3), c.base) << c.what;
        EXPECT_EQ(r.m_products.Cell(0, 4), c.final) << c.what;
    }
}

TEST(ReportTest, ChargeIsAddedOnlyToTheTotalShown)
{
    CRepository repo;
    SetProfile(repo, "Me", {}, Costing("1s 900c ", "", 0));
    AddPrice(repo, "Gem", "Gem", "2s 200c ");
    CReportOptions charge;
    charge.m_addCharge = true;
    const CReportModel r = RebuildReport(OrderOf({Line(Item("Ring", 1, "Finger", {Comp("Gem", 1)}), 1)}), repo, charge);
    EXPECT_EQ(r.m_products.Cell(r.m_products.m_rows.size() - 1, 4), "2s 200c ");
    EXPECT_EQ(r.m_totalShown, "4s 100c ");
    EXPECT_EQ(r.m_charge, "1s 900c ");
    const CReportModel without =
        RebuildReport(OrderOf({Line(Item("Ring", 1, "Finger", {Comp("Gem", 1)}), 1)}), repo, CReportOptions());
    EXPECT_EQ(without.m_charge, "");
}

// The resources whose names the price list lacks are counted and marked, once each however
// many lines need them; a type the filter leaves out is unpriced on purpose and not counted.
TEST(ReportTest, ResourcesWithoutAPriceAreCountedAndMarked)
{
    CRepository repo;
    SetProfile(repo, "Me", {}, Costing("", "", 0));
    AddPrice(repo, "Gem", "Gem", "1s ");
    const COrder order = OrderOf({Line(Item("Ring", 1, "Finger", {Comp("Gem", 1), Comp("Fang", 2)}), 1),
                                  Line(Item("Band", 1, "Finger", {Comp("Fang", 1), Comp("Dust", 1)}), 2)});
    const CReportModel all = RebuildReport(order, repo, CReportOptions());
    EXPECT_EQ(all.m_resourcesWithoutPrice, 2u);
    std::vector<std::string> marked;
    for (size_t i = 0; i < all.m_resources.m_rows.size(); ++i)
        if (all.m_resources.m_rows[i].m_noPrice)
            marked.emplace_back(all.m_resources.Cell(i, 0));
    EXPECT_EQ(marked, (std::vector<std::string>{"Fang", "Dust"}));
    EXPECT_EQ(all.m_resources.Cell(all.m_resources.m_rows.size() - 1, 4), "1s ");

    // An unknown name is of the "Others" type: without that box nothing is missing.
    CReportOptions noOthers;
    noOthers.m_types[9] = false;
    EXPECT_EQ(RebuildReport(order, repo, noOthers).m_resourcesWithoutPrice, 0u);
}

TEST(ReportTest, TypeFilterDecidesWhatIsPriced)
{
    CRepository repo;
    SetProfile(repo, "Me", {{"Smithing", 100}}, Costing("", "50c ", 0));
    AddPrice(repo, "Fang", "Drop", "1s ");
    AddPrice(repo, "Bar", "Metal", "10c ");
    AddPrice(repo, "Odd", "Plastic", "10c "); // a type outside the ten is never priced
    const CFormula f = Item("Blade", 1, "Weapon",
                            {Res("Fang", "Smithing", 0, 2, 100, 1), Res("Bar", "Smithing", 0, 4, 200, 2),
                             Res("Odd", "Smithing", 0, 1, 1, 1)});
    CReportOptions onlyDrops;
    onlyDrops.m_types = ApplyFilterPreset(EFilterPreset::DropsOnly, CTypeFilter{});
    onlyDrops.m_addCostPerItem = true;
    CReportOptions none = onlyDrops;
    none.m_types.fill(false);

    const CReportModel drops = RebuildReport(OrderOf({Line(f, 3)}), repo, onlyDrops);
    const std::vector<Cells> expected = {
        {"Fang", "3", "100%", "1s ", "3s "},
        {"Bar", "9", " 50%", "-", "-"},
        {"Odd", "3", "100%", "-", "-"},
        {"", "", "", "Total", "3s "},
    };
    EXPECT_EQ(CellsOf(drops.m_resources), expected);
    EXPECT_EQ(drops.m_products.Cell(0, 3), "1s ");

    // With every box cleared the base cost is empty, the cost per item still applies.
    const CReportModel nothing = RebuildReport(OrderOf({Line(f, 2)}), repo, none);
    EXPECT_EQ(nothing.m_products.Cell(0, 3), "");
    EXPECT_EQ(nothing.m_products.Cell(0, 4), "100c ");
}

TEST(ReportTest, UnpricedRowKeepsItsEfficiencyAndTechRowShowsDash)
{
    CRepository repo;
    SetProfile(repo, "Me", {{"A", 90}, {"B", 10}});
    AddPrice(repo, "Ore", "Metal", "1c ");
    AddPrice(repo, "Fang", "Drop", "1c ");
    CReportOptions metalOnly;
    metalOnly.m_types = ApplyFilterPreset(EFilterPreset::MinerAbilitiesOnly, CTypeFilter{});
    const COrder order = OrderOf({
        Line(Item("One", 1, "Head", {Res("Fang", "A", 0, 2, 100, 1), Res("Ore", "A", 0, 2, 100, 1)}), 1),
        Line(Item("Two", 1, "Head", {Res("Fang", "B", 0, 2, 100, 1), Comp("Ore", 5)}), 1),
    });
    const CReportModel r = RebuildReport(order, repo, metalOnly);
    EXPECT_EQ(CellsOf(r.m_resources)[0], (Cells{"Fang", "4", " 90%", "-", "-"}));
    // A priced "Tech" need writes "-" into the efficiency of the row it joins.
    EXPECT_EQ(CellsOf(r.m_resources)[1], (Cells{"Ore", "7", "-", "1c ", "7c "}));
}

TEST(ReportTest, SubcomponentRowsShowTheirBatches)
{
    CRepository repo;
    CFormula ingot =
        Item("Ingot", 1, "Subcomponent", {Res("Ore", "Mining", 0, 4, 10, 2), Res("Coal", "Mining", 0, 1, 10, 1)});
    ingot.m_qtyProduced = 3;
    repo.AddCraft(Craft("Subcomponents", {ingot}));
    SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", 10}});
    AddPrice(repo, "Ingot", "Metal", "1c ");

    CFormula plate = Item("Plate", 2, "Chest", {Res("Ingot", "Smithing", 0, 8, 100, 4)});
    plate.m_qtyProduced = 5; // the ordered formula's own yield plays no part
    const CFormula bolt = Item("Bolt", 1, "Chest", {Res("Ingot", "Smithing", 0, 6, 100, 3)});
    // 4 + 3 = 7 ingots: 3 batches of 3, so 6 ore and 3 coal.
    const CReportModel r = RebuildReport(OrderOf({Line(plate, 1), Line(bolt, 1)}), repo, CReportOptions());
    const std::vector<Cells> expected = {
        {"Ingot", "7", "100%", "1c ", "7c "},
        {"  -->(Ore)", "6", "", "", ""},
        {"  -->(Coal)", "3", "", "", ""},
        {"", "", "", "Total", "7c "},
    };
    EXPECT_EQ(CellsOf(r.m_resources), expected);
    EXPECT_EQ(KindsOf(r.m_resources)[1], EReportRowKind::SubResource);
    EXPECT_EQ(r.m_products.Cell(0, 4), "4c ");
}

// A nameless resource has its own row, and the ingredient rows of a subcomponent are filed
// under their own texts, whichever line comes first.
TEST(ReportTest, NamelessResourceAndSubcomponentKeepTheirOwnRows)
{
    CRepository repo;
    repo.AddCraft(Craft("Subcomponents", {Item("Ingot", 1, "Subcomponent", {Res("Ore", "Mining", 0, 2, 10, 2)})}));
    SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", 10}});
    const COrderLine ingots = Line(Item("Plate", 2, "Chest", {Res("Ingot", "Smithing", 0, 3, 100, 3)}), 1);
    const COrderLine nameless = Line(Item("Cap", 2, "Head", {Res("", "Smithing", 0, 5, 100, 5)}), 2);
    const Cells ingot = {"Ingot", "3", "100%", "", ""};
    const Cells ore = {"  -->(Ore)", "6", "", "", ""};
    const Cells blank = {"", "10", "100%", "", ""};
    const Cells total = {"", "", "", "Total", ""};

    EXPECT_EQ(CellsOf(RebuildReport(OrderOf({ingots, nameless}), repo, CReportOptions()).m_resources),
              (std::vector<Cells>{ingot, ore, blank, total}));
    EXPECT_EQ(CellsOf(RebuildReport(OrderOf({nameless, ingots}), repo, CReportOptions()).m_resources),
              (std::vector<Cells>{blank, ingot, ore, total}));
    // A later nameless need adds to the nameless row only.
    COrder order = OrderOf({nameless, ingots});
    order.AddOrderLine(Line(Item("Hood", 2, "Head", {Res("", "Smithing", 0, 1, 100, 1)}), 1), 1);
    EXPECT_EQ(CellsOf(RebuildReport(order, repo, CReportOptions()).m_resources),
              (std::vector<Cells>{{"", "11", "100%", "", ""}, ingot, ore, total}));
}

// The worked example of the Craft page, through the report: each need is computed with the
// skill adjustment of its line's techniques.
TEST(ReportTest, NeedsTakeTheirLinesSkillAdjustment)
{
    struct Case
    {
        int level;
        std::vector<std::string> techs;
        const char* efficiency;
        const char* qty;   // one item
        const char* total; // at 1s 500c a unit
    };
    // "Heavy Temper" is of tier 3 and so raises every level by 30; "Polish" raises none.
    const Case cases[] = {
        {99, {}, "Too Low", "20", "30s "},
        {100, {}, "  0%", "20", "30s "},
        {149, {}, " 49%", "16", "24s "},
        {150, {}, " 50%", "15", "22s 500c "},
        {200, {}, "100%", "10", "15s "},
        {150, {"Heavy Temper"}, " 20%", "18", "27s "},
        {150, {"Polish", "Heavy Temper"}, " 20%", "18", "27s "},
        {129, {"Heavy Temper"}, "Too Low", "20", "30s "},
        {130, {"Heavy Temper"}, "  0%", "20", "30s "},
        {230, {"Heavy Temper"}, "100%", "10", "15s "},
    };
    for (const Case& c : cases) {
        CRepository repo;
        repo.AddTechniqueGroup(Craft("General", {Tech("Heavy Temper", 3, "Chest"), Tech("Polish", 0, "Chest")}));
        SetProfile(repo, "Me", {{"Smithing", c.level}});
        AddPrice(repo, "Iron Bar", "Metal", "1s 500c ");
        const CFormula plate = Item("Plate", 3, "Chest", {Res("Iron Bar", "Smithing", 100, 20, 200, 10)});
        const CReportModel r = RebuildReport(OrderOf({PageLine(repo, plate, 1, c.techs)}), repo, CReportOptions());
        const std::string what = std::to_string(c.level) + " " + testing::PrintToString(c.techs);
        ASSERT_FALSE(r.m_resources.m_rows.empty()) << what;
        EXPECT_EQ(CellsOf(r.m_resources)[0], (Cells{"Iron Bar", c.qty, c.efficiency, "1s 500c ", c.total})) << what;
        EXPECT_EQ(r.m_products.Cell(0, 3), c.total) << what;
    }
}

// A row shows "Too Low" once a need below its minimum level is averaged into it; the value
// averaged stays 0 for that need, and a technique component's "-" starts the row afresh.
TEST(ReportTest, TooLowStaysOnTheRowOfANeedBelowItsMinimum)
{
    CRepository repo;
    SetProfile(repo, "Me", {{"Low", 10}, {"High", 90}});
    const COrderLine low = Line(Item("One", 1, "Head", {Res("Ore", "Low", 50, 2, 100, 1)}), 1);
    const COrderLine high = Line(Item("Two", 1, "Head", {Res("Ore", "High", 0, 2, 100, 1)}), 1);
    const COrderLine tech = Line(Item("Three", 1, "Head", {Comp("Ore", 1)}), 1);
    auto shown = [&repo](std::initializer_list<COrderLine> lines) {
        return std::string(RebuildReport(OrderOf(lines), repo, CReportOptions()).m_resources.Cell(0, 2));
    };
    EXPECT_EQ(shown({low, high}), "Too Low");
    EXPECT_EQ(shown({high, low}), "Too Low");
    EXPECT_EQ(shown({low, tech}), "-");
    EXPECT_EQ(shown({low, tech, high}), " 45%");
}

// The ingredients of a subcomponent are counted from the parent's amount without the line's
// skill adjustment, as the Craft page counts them.
TEST(ReportTest, SkillAdjustmentDoesNotReachIngredients)
{
    CRepository repo;
    repo.AddCraft(Craft("Subcomponents", {Item("Cord", 1, "Subcomponent", {Res("Flax", "Spinning", 0, 4, 100, 2)})}));
    repo.AddTechniqueGroup(Craft("General", {Tech("Heavy Temper", 3, "Chest")}));
    SetProfile(repo, "Me", {{"Tailoring", 100}, {"Spinning", 100}});
    const CFormula vest = Item("Vest", 3, "Chest", {Res("Cord", "Tailoring", 0, 10, 100, 5)});
    // 7 cords a vest with the adjustment; 5 cords without it, at 2 flax each.
    const CReportModel r = RebuildReport(OrderOf({PageLine(repo, vest, 2, {"Heavy Temper"})}), repo, CReportOptions());
    EXPECT_EQ(CellsOf(r.m_resources),
              (std::vector<Cells>{
                  {"Cord", "14", " 70%", "", ""}, {"  -->(Flax)", "20", "", "", ""}, {"", "", "", "Total", ""}}));
}

// The first profile of the current name that has a skill gives its level, and within it the
// first entry of that skill.
TEST(ReportTest, FirstEntryOfASkillNamedTwiceGivesItsLevel)
{
    CRepository repo;
    SetProfile(repo, "Me", {{"Tailoring", 5}, {"Smithing", 150}, {"Smithing", 10}});
    SetProfile(repo, "Me", {{"Smithing", 200}, {"Mining", 100}});
    const CFormula f =
        Item("Plate", 1, "Chest", {Res("Bar", "Smithing", 100, 20, 200, 10), Res("Ore", "Mining", 0, 3, 100, 1)});
    const CReportModel r = RebuildReport(OrderOf({Line(f, 1)}), repo, CReportOptions());
    EXPECT_EQ(CellsOf(r.m_resources)[0], (Cells{"Bar", "15", " 50%", "", ""}));
    EXPECT_EQ(CellsOf(r.m_resources)[1], (Cells{"Ore", "1", "100%", "", ""}));
}

// One work record serves the whole rebuild: a technique name held by two groups resolves to
// the group preferred by the technique found before it, on the same line or an earlier one.
TEST(ReportTest, TechniquesOfOneNameInTwoGroupsFollowTheWorkRecord)
{
    CRepository repo;
    repo.AddTechniqueGroup(Craft("Armorcraft:Basic", {Tech("Polish", 0, "Chest", "", {Comp("Wax", 1)})}));
    repo.AddTechniqueGroup(Craft("General", {Tech("Polish", 0, "Chest", "", {Comp("Paste", 1)})}));
    repo.AddTechniqueGroup(Craft("Armorcraft:Plate", {Tech("Armorcraft:Plate", 0, "Chest")}));
    SetProfile(repo, "Me", {});
    const COrder order = OrderOf({Line(Item("Plate", 1, "Chest"), 1, {"Polish", "Armorcraft:Plate"}),
                                  Line(Item("Cuirass", 1, "Chest"), 1, {"Polish"})});
    const CReportModel r = RebuildReport(order, repo, CReportOptions());
    EXPECT_EQ(CellsOf(r.m_resources),
              (std::vector<Cells>{{"Paste", "1", "-", "", ""}, {"Wax", "1", "-", "", ""}, {"", "", "", "Total", ""}}));
}

// The Craft page and the shopping list agree: for every formula of the bundled data, alone and
// with each technique that fits it, at every bundled profile, the report of one item shows
// each need's amount, efficiency and price as the page's requirement lines do, and its
// ingredients as the page counts them. A line loaded from an order file gives the same report.
TEST(ReportTest, OneItemReportsWhatTheCraftPageShowsOnTheBundledData)
{
    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, std::string(VELDRAS_SOURCE_DIR) + "/Config");
    ASSERT_FALSE(repo.m_profiles.Profiles().empty());
    ASSERT_FALSE(repo.TechniqueGroups().empty());

    size_t compared = 0;
    size_t adjusted = 0;
    size_t tooLow = 0;
    size_t ingredients = 0;
    for (const CProfile& profile : repo.m_profiles.Profiles()) {
        repo.m_settings.m_currentProfile = profile.m_name;
        for (const CCraft& craft : repo.Crafts())
            for (const CFormula& f : craft.m_formulas) {
                std::vector<std::vector<std::string>> techniqueLists = {{}};
                for (const CCraft& group : repo.TechniqueGroups())
                    for (const CTechnique& t : group.m_formulas)
                        if (TechniqueFits(repo, t, f, {}))
                            techniqueLists.push_back({t.m_name});
                for (const std::vector<std::string>& techs : techniqueLists) {
                    const std::string what = profile.m_name + ": " + f.m_name + " " + testing::PrintToString(techs);
                    const COrderLine line = PageLine(repo, f, 1, techs);
                    adjusted += line.m_skillAdjust != 0;
                    const std::vector<CResourceLine> page = BuildResourceLines(repo, f, techs);
                    const CReportModel report = RebuildReport(OrderOf({line}), repo, CReportOptions());

                    // Names needed more than once share a row in the report; those are left out.
                    std::map<std::string, int> uses;
                    for (const CResourceLine& l : page)
                        if (l.m_kind != CResourceLine::Kind::Ingredient)
                            ++uses[l.m_resource];
                    const std::vector<Cells> rows = CellsOf(report.m_resources);
                    const auto& kinds = report.m_resources.m_rows;
                    for (size_t i = 0; i < page.size(); ++i) {
                        const CResourceLine& l = page[i];
                        if (l.m_kind != CResourceLine::Kind::Resource || uses[l.m_resource] != 1)
                            continue;
                        size_t at = 0;
                        while (at < rows.size() &&
                               !(kinds[at].m_kind == EReportRowKind::Resource && rows[at][0] == l.m_resource))
                            ++at;
                        ASSERT_LT(at, rows.size()) << what << ": " << l.m_resource;
                        const Cells* row = &rows[at];
                        const bool low = l.m_efficiency == kTooLow;
                        tooLow += low;
                        // Below the minimum level the page shows "minimum->optimum" and prices the minimum.
                        const std::string need = low ? l.m_need.substr(0, l.m_need.find("->")) : l.m_need;
                        EXPECT_EQ((*row)[1], need) << what << ": " << l.m_resource;
                        EXPECT_EQ((*row)[2], l.m_skillUsed == kTechSkill ? "-" : l.m_efficiency)
                            << what << ": " << l.m_resource;
                        if ((*row)[3] != "-") {
                            EXPECT_EQ((*row)[4], l.m_total) << what << ": " << l.m_resource;
                        }
                        // The ingredient lines follow their resource on both.
                        for (size_t k = i + 1; k < page.size() && page[k].m_kind == CResourceLine::Kind::Ingredient;
                             ++k) {
                            const Cells& sub = rows[at + (k - i)];
                            EXPECT_EQ(kinds[at + (k - i)].m_kind, EReportRowKind::SubResource) << what;
                            if (page[k].m_efficiency == kTooLow)
                                continue; // the page shows the amounts' range, not a count
                            EXPECT_EQ("(" + sub[1] + ")", page[k].m_need) << what << ": " << sub[0];
                            ++ingredients;
                        }
                        ++compared;
                    }

                    // The same line read from an order file carries the same adjustment.
                    if (repo.FindFormulaAnyCraft(f.m_name) != &f)
                        continue;
                    std::string text =
                        "<order>\n<item>\n<item-name>" + f.m_name + "</item-name>\n<item-qty>1</item-qty>\n";
                    for (const std::string& t : techs)
                        text += "<tech>\n<tech-name>" + t + "</tech-name>\n</tech>\n";
                    text += "</item>\n</order>\n";
                    COrder loaded;
                    ASSERT_TRUE(loaded.LoadOrderText(repo, text, true)) << what;
                    const CReportModel fromFile = RebuildReport(loaded, repo, CReportOptions());
                    EXPECT_EQ(CellsOf(fromFile.m_resources), CellsOf(report.m_resources)) << what;
                    EXPECT_EQ(CellsOf(fromFile.m_products), CellsOf(report.m_products)) << what;
                }
            }
    }
    // The data exercises what is compared: adjusted lines, levels too low, ingredients.
    EXPECT_GT(compared, 1000u);
    EXPECT_GT(adjusted, 100u);
    EXPECT_GT(tooLow, 10u);
    EXPECT_GT(ingredients, 10u);
}

TEST(ReportTest, TechniqueComponentNamingASubcomponentLeavesOtherRowsAlone)
{
    // First needed as a technique component, the subcomponent gets no ingredient rows; the rows
    // below it belong to other resources and keep their quantities.
    CRepository repo;
    repo.AddCraft(Craft("Subcomponents", {Item("Ingot", 1, "Subcomponent", {Res("Ore", "Mining", 0, 2, 10, 1)})}));
    repo.AddTechniqueGroup(Craft("General", {Tech("Inlay", 1, "Chest", "", {Comp("Ingot", 4)})}));
    SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", 10}});
    const COrder order = OrderOf({Line(Item("Plate", 2, "Chest", {}), 1, {"Inlay"}),
                                  Line(Item("Cap", 2, "Head", {Res("Leather", "Smithing", 0, 2, 100, 1)}), 1)});
    const CReportModel r = RebuildReport(order, repo, CReportOptions());
    ASSERT_EQ(r.m_resources.m_rows.size(), 3u);
    EXPECT_EQ(r.m_resources.Cell(0, 0), "Ingot");
    EXPECT_EQ(CellsOf(r.m_resources)[1], (Cells{"Leather", "1", "100%", "", ""}));
}

TEST(ReportTest, UnnamedNeedGetsItsOwnRowBesideIngredientRows)
{
    // Ingredient rows are known by their own texts: a need of an empty name is a resource of
    // its own and touches none of them (nor walks them all, once per need and line).
    CRepository repo;
    repo.AddCraft(Craft(
        "Subcomponents",
        {Item("Ingot", 1, "Subcomponent", {Res("Ore", "Mining", 0, 2, 10, 2), Res("Coal", "Mining", 0, 1, 10, 1)})}));
    SetProfile(repo, "Me", {{"Smithing", 100}, {"Mining", 10}});
    const CFormula plate =
        Item("Plate", 2, "Chest", {Res("Ingot", "Smithing", 0, 1, 100, 1), Res("", "Smithing", 0, 5, 100, 5)});
    const CReportModel r = RebuildReport(OrderOf({Line(plate, 2)}), repo, CReportOptions());
    const std::vector<Cells> expected = {
        {"Ingot", "2", "100%", "", ""}, {"  -->(Ore)", "4", "", "", ""}, {"  -->(Coal)", "2", "", "", ""},
        {"", "10", "100%", "", ""},     {"", "", "", "Total", ""},
    };
    EXPECT_EQ(CellsOf(r.m_resources), expected);
}

TEST(ReportTest, ExtremeNumbersSaturateInsteadOfOverflowing)
{
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    CRepository repo;
    CFormula sub = Item("Ingot", 1, "Subcomponent", {Res("Ore", "S", kMin, kMax, kMax, kMin)});
    sub.m_qtyProduced = -1;
    repo.AddCraft(Craft("Subcomponents", {sub}));
    CTechnique big = Tech("Big", 0, "Chest", "", {Comp("Ingot", kMax), Comp("Dust", kMin)});
    big.m_skillAdjust = kMax;
    repo.AddTechniqueGroup(Craft("General", {big}));
    CProfile costing = Costing("2147483647m ", "2147483647m ", kMax);
    SetProfile(repo, "Me", {{"S", kMin}}, costing);
    AddPrice(repo, "Ingot", "Metal", "2147483647m 2147483647g ");
    AddPrice(repo, "Dust", "Metal", "1c ");
    CReportOptions everyFlag;
    everyFlag.m_addCharge = everyFlag.m_addCostPerItem = everyFlag.m_addMarkup = true;

    const CFormula f = Item("Plate", 1, "Chest",
                            {Res("Ingot", "S", kMin, kMax, kMax, kMin), Res("Ingot", "S", kMax, kMin, kMin, kMax)});
    COrder order;
    order.AddOrderLine(Line(f, 0, {"Big", "Big"}), kMax);
    order.AddOrderLine(Line(f, 0), kMin);
    const CReportModel r = RebuildReport(order, repo, everyFlag);
    // Sums and products stop at the largest amount the four fields can show, every field at
    // its top, so no sum is smaller than its parts; quantities are 64-bit and stay exact where
    // they fit.
    const std::string largest = "2147483647m 99g 999s 999c ";
    EXPECT_EQ(CellsOf(r.m_products),
              (std::vector<Cells>{
                  {"Plate", "2147483647", "", largest, largest},
                  {"    Big", "", "", "", ""},
                  {"    Big", "", "", "", ""},
                  {"Plate", "-2147483648", "", largest, ""},
                  {"", "", "", "Total", largest},
              }));
    EXPECT_EQ(CellsOf(r.m_resources),
              (std::vector<Cells>{
                  // The second need of the ingot is below its minimum level.
                  {"Ingot", "4294967295", "Too Low", "2147483647m 2147483647g ", largest},
                  {"  -->(Ore)", "-9223372030412324865", "", "", ""},
                  {"Dust", "-9223372032559808512", "-", "1c ", ""},
                  {"", "", "", "Total", largest},
              }));
    EXPECT_EQ(r.m_totalShown, largest);
}

TEST(ReportTest, RowStylesBandByGridRow)
{
    struct Case
    {
        EReportRowKind kind;
        size_t row;
        std::optional<uint32_t> background;
        std::optional<uint32_t> text;
        bool bold;
    };
    const Case cases[] = {
        {EReportRowKind::Product, 1, 0xE0E0F0, {}, false},
        {EReportRowKind::Product, 2, 0xE8E8F0, {}, false},
        {EReportRowKind::Technique, 3, 0xFFFFFF, 0x404040, false},
        {EReportRowKind::Technique, 4, 0xF8F8F8, 0x404040, false},
        {EReportRowKind::Resource, 1, 0xF0F0FF, {}, false},
        {EReportRowKind::Resource, 2, 0xF0F0F0, {}, false},
        {EReportRowKind::SubResource, 2, 0xF8F8F8, 0x404040, false},
        {EReportRowKind::Total, 5, {}, {}, true},
    };
    for (const Case& c : cases) {
        const CReportRowStyle s = ReportRowStyle(c.kind, c.row);
        EXPECT_EQ(s.m_background, c.background) << int(c.kind) << " row " << c.row;
        EXPECT_EQ(s.m_firstTextColour, c.text) << int(c.kind) << " row " << c.row;
        EXPECT_EQ(s.m_bold, c.bold) << int(c.kind) << " row " << c.row;
    }
}

TEST(ReportTest, FilterPresets)
{
    auto checked = [](const CTypeFilter& f) {
        std::vector<std::string_view> names;
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i])
                names.push_back(kComponentTypes[i]);
        return names;
    };
    CTypeFilter some{};
    some[1] = true;
    using V = std::vector<std::string_view>;
    EXPECT_EQ(checked(ApplyFilterPreset(EFilterPreset::NoFilter, some)).size(), 10u);
    EXPECT_EQ(checked(ApplyFilterPreset(EFilterPreset::DropsOnly, some)), (V{"Drop"}));
    EXPECT_EQ(checked(ApplyFilterPreset(EFilterPreset::MinerAbilitiesOnly, some)), (V{"Gem", "Metal", "Stone"}));
    EXPECT_EQ(checked(ApplyFilterPreset(EFilterPreset::GathererAbilitiesOnly, some)),
              (V{"Essence", "Fabric", "Leather", "Wood"}));
    EXPECT_EQ(checked(ApplyFilterPreset(EFilterPreset::Custom, some)), (V{"Earthenware"}));
}

} // namespace
