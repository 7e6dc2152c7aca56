/*
 * Checks how an inventory of owned materials changes the resources table and the still-to-buy
 * amount, and how the inventory file is read and saved. CSwordOrder builds one fixed order with a
 * repository of prices and a batch-made ingredient, and its Report runs RebuildReport with or
 * without an inventory. OwnedRows reads each resource row back as name, quantity, Owned, To Get
 * and cost, so whole tables can be compared at once. The file test loads a hand-written inventory,
 * edits it, saves it and reloads it.
 */
#include "CalcFixture.h"
#include "TestUtil.h"

#include "costing/Export.h"
#include "costing/Report.h"
#include "data/Inventory.h"
#include "order/Order.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One resource row as the report shows it with an inventory: name, Qty, Owned, To Get, Total Cost.
using OwnedRow = std::array<std::string, 5>;

// Owned and ToGet come from accessors of their own, not from the five cells; the last column is
// cell 4.
std::vector<OwnedRow> OwnedRows(const CReportTable& table)
{
    std::vector<OwnedRow> out;
    for (size_t i = 0; i < table.m_rows.size(); ++i) {
        out.push_back({std::string(table.Cell(i, 0)), std::string(table.Cell(i, 1)), std::string(table.Owned(i)),
                       std::string(table.ToGet(i)), std::string(table.Cell(i, 4))});
    }
    return out;
}

// Adds each pair in turn, so a name listed twice goes through Add twice.
CInventory Owning(std::initializer_list<std::pair<std::string, int32_t>> owned)
{
    CInventory inventory;
    for (const auto& [name, qty] : owned)
        inventory.Add(name, qty);
    return inventory;
}

// 3 "Iron Sword", each needing 15 "Steel Ingot" at 2s and 7 "Iron Bar" at 1s 500c; an "Iron
// Bar" is made 3 at a time from 2 "Iron Ore".
struct CSwordOrder
{
    CRepository repo;
    COrder order;

    // Traced without an inventory: 3 swords need 45 Steel Ingot at 2s, which is 90s, and 21 Iron
    // Bar at 1s 500c, which is 31s 500c. The 21 bars are 7 batches of 3, so they need 14 Iron Ore,
    // shown on an indented row with no cost.
    CSwordOrder()
    {
        SetProfile(repo, "Me", {{"Smithing", 100}});
        AddPrice(repo, "Steel Ingot", "Metal", "2s ");
        AddPrice(repo, "Iron Bar", "Metal", "1s 500c ");
        CFormula bar = Item("Iron Bar", 1, "", {Res("Iron Ore", "Smithing", 0, 2, 10, 2)});
        bar.m_qtyProduced = 3;
        repo.AddCraft(Craft("Subcomponents", {bar}));
        const CFormula sword =
            Item("Iron Sword", 2, "Right Hand",
                 {Res("Steel Ingot", "Smithing", 0, 15, 10, 15), Res("Iron Bar", "Smithing", 0, 7, 10, 7)});
        order.AddOrderLine(Line(sword, 3), 3);
    }

    CReportModel Report(const CInventory* inventory) const
    {
        CReportOptions options;
        options.m_inventory = inventory;
        return RebuildReport(order, repo, options);
    }
};

} // namespace

TEST(Inventory, WorkedExample)
{
    const CSwordOrder sword;
    const CInventory owned = Owning({{"Steel Ingot", 10}, {"Iron Bar", 6}, {"Iron Ore", 4}});
    const CReportModel r = sword.Report(&owned);
    EXPECT_TRUE(r.m_usesInventory);
    // Traced: 45 - 10 leaves 35 steel at 2s, 70s. 21 - 6 leaves 15 bars, 22s 500c. Those 15 bars
    // are 5 batches needing 10 ore, and 10 - 4 owned leaves 6. The ore has no price, so its cost
    // cell is empty, and the last row's cost cell holds the still-to-buy sum, 92s 500c.
    EXPECT_EQ(OwnedRows(r.m_resources),
              (std::vector<OwnedRow>{
                  {"Steel Ingot", "45", "10", "35", "70s "},
                  {"Iron Bar", "21", "6", "15", "22s 500c "},
                  {"  -->(Iron Ore)", "10", "4", "6", ""},
                  {"", "", "", "", "92s 500c "},
              }));
    EXPECT_EQ(r.m_stillToBuy, "92s 500c ");
    // "Copy" lists what is still to get.
    EXPECT_EQ(ShoppingListLines(r), (std::vector<std::string>{"35 x Steel Ingot", "15 x Iron Bar", "  6 x Iron Ore"}));
    // Owning exactly the steel and bars needed leaves no bars to make and so no ore to get, which
    // empties the list.
    const CInventory all = Owning({{"Steel Ingot", 45}, {"Iron Bar", 21}});
    EXPECT_EQ(ShoppingListLines(sword.Report(&all)), std::vector<std::string>{});
    // The products table is what the order is worth, owned or not.
    EXPECT_EQ(OwnedRows(r.m_products), OwnedRows(sword.Report(nullptr).m_products));
    EXPECT_EQ(r.m_totalShown, sword.Report(nullptr).m_totalShown);
}

TEST(Inventory, EdgesOfTheRule)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<std::string, int32_t>> owned;
        std::vector<OwnedRow> rows;
        const char* stillToBuy;
    };
    const int32_t most = std::numeric_limits<int32_t>::max();
    // Traces: owning more than needed shows Owned capped at the need and a To Get of 0 with no
    // cost, and with all 21 bars owned no ore is needed at all. Owning 20 of 21 bars leaves 1 to
    // make, still a whole batch of 3 and so 2 ore. The largest quantity plus 7 ore does not wrap
    // and counts as owning all 14.
    const Case cases[] = {
        {"nothing owned",
         {},
         {{"Steel Ingot", "45", "0", "45", "90s "},
          {"Iron Bar", "21", "0", "21", "31s 500c "},
          {"  -->(Iron Ore)", "14", "0", "14", ""}},
         "121s 500c "},
        {"more owned than needed, and a name not needed",
         {{"Steel Ingot", most}, {"Iron Bar", 21}, {"Gold Leaf", 5}},
         {{"Steel Ingot", "45", "45", "0", ""},
          {"Iron Bar", "21", "21", "0", ""},
          {"  -->(Iron Ore)", "0", "0", "0", ""}},
         ""},
        {"a partly owned batch still needs the whole batch",
         {{"Iron Bar", 20}},
         {{"Steel Ingot", "45", "0", "45", "90s "},
          {"Iron Bar", "21", "20", "1", "1s 500c "},
          {"  -->(Iron Ore)", "2", "0", "2", ""}},
         "91s 500c "},
        {"a name listed twice adds up, past the largest quantity",
         {{"Iron Ore", most}, {"Iron Ore", 7}},
         {{"Steel Ingot", "45", "0", "45", "90s "},
          {"Iron Bar", "21", "0", "21", "31s 500c "},
          {"  -->(Iron Ore)", "14", "14", "0", ""}},
         "121s 500c "},
    };
    const CSwordOrder sword;
    for (const Case& c : cases) {
        const CInventory owned = Owning(c.owned);
        const CReportModel r = sword.Report(&owned);
        std::vector<OwnedRow> rows = c.rows;
        // Each expected table ends with the total row, whose only filled cell is the still-to-buy
        // amount, empty when nothing is left to buy.
        rows.push_back({"", "", "", "", c.stillToBuy});
        EXPECT_EQ(OwnedRows(r.m_resources), rows) << c.name;
        EXPECT_EQ(r.m_stillToBuy, c.stillToBuy) << c.name;
    }
}

// An owned unit comes off once: a name needed both as a resource and as an ingredient is
// taken by the resource row first, and the ingredient row gets what is left.
TEST(Inventory, OwnedUnitsAreTakenOnce)
{
    // The pick adds 10 Iron Ore as a resource of its own, so the table holds both an ingredient
    // row and a resource row for that name. Of 12 owned, the resource row takes 10 and the
    // ingredient row, listed above it, gets 2 of its 14 and so has 12 to get.
    CSwordOrder sword;
    const CFormula pick = Item("Pick", 1, "", {Res("Iron Ore", "Smithing", 0, 10, 10, 10)});
    sword.order.AddOrderLine(Line(pick, 1), 1);
    const CInventory owned = Owning({{"Iron Ore", 12}});
    const CReportModel r = sword.Report(&owned);
    const std::vector<OwnedRow> rows = OwnedRows(r.m_resources);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], (OwnedRow{"  -->(Iron Ore)", "14", "2", "12", ""}));
    EXPECT_EQ(rows[3], (OwnedRow{"Iron Ore", "10", "10", "0", ""}));
}

TEST(Inventory, WithoutOneTheReportIsAsBefore)
{
    const CSwordOrder sword;
    const CReportModel r = sword.Report(nullptr);
    EXPECT_FALSE(r.m_usesInventory);
    EXPECT_EQ(r.m_stillToBuy, "");
    // Without an inventory no owned cells are stored, and Owned and ToGet give empty text for
    // every row, while the cost cell holds the full cost.
    EXPECT_TRUE(r.m_resources.m_ownedCells.empty());
    for (size_t i = 0; i < r.m_resources.m_rows.size(); ++i) {
        EXPECT_EQ(r.m_resources.Owned(i), "");
        EXPECT_EQ(r.m_resources.ToGet(i), "");
    }
    EXPECT_EQ(r.m_resources.Cell(0, 4), "90s ");
}

TEST(Inventory, FileReadsAndSavesWhole)
{
    CTempDir dir;
    const std::string path = dir.Write("Inventory.xml",
                                       "<inventory>\n"
                                       "\t<owned>\n\t\t<owned-name>Steel Ingot</owned-name>\n"
                                       "\t\t<owned-qty>10</owned-qty>\n\t</owned>\n"
                                       "\t<owned>\n\t\t<owned-qty>3</owned-qty>\n\t</owned>\n"
                                       "\t<owned>\n\t\t<owned-name>Iron Ore</owned-name>\n"
                                       "\t\t<owned-qty>-4</owned-qty>\n\t</owned>\n"
                                       "\t<owned>\n\t\t<owned-name>Steel Ingot</owned-name>\n"
                                       "\t\t<owned-qty>5 bars</owned-qty>\n\t</owned>\n"
                                       "\t<owned>\n\t\t<owned-name>R\xe9sine</owned-name>\n"
                                       "\t\t<owned-qty>99999999999</owned-qty>\n\t</owned>\n"
                                       "</inventory>\n");
    CInventory inventory;
    ASSERT_EQ(inventory.Load(path), CInventory::LoadResult::Loaded);
    // Traced: the entry without a name is dropped, and a negative quantity is kept as 0. "5 bars"
    // adds 5 to the earlier 10, making 15. A quantity past the int32 range is held at its largest
    // value. Entries keep the order in which their names first appear.
    EXPECT_EQ(inventory.Entries(),
              (std::vector<COwnedMaterial>{
                  {"Steel Ingot", 15}, {"Iron Ore", 0}, {"R\xe9sine", std::numeric_limits<int32_t>::max()}}));

    // Setting 0 removes the entry, and a new name is appended at the end, as the reload shows.
    inventory.Set("Iron Ore", 0);
    inventory.Set("Coal", 2);
    const std::string saved = dir.Sub("Saved.xml");
    ASSERT_TRUE(SaveInventory(saved, inventory));
    EXPECT_EQ(ReadFile(saved).rfind("<inventory>", 0), 0u);
    CInventory again;
    ASSERT_EQ(again.Load(saved), CInventory::LoadResult::Loaded);
    EXPECT_EQ(again.Entries(),
              (std::vector<COwnedMaterial>{
                  {"Steel Ingot", 15}, {"R\xe9sine", std::numeric_limits<int32_t>::max()}, {"Coal", 2}}));
    EXPECT_EQ(again.Owned("Coal"), 2);
    // Names are matched with case, so a name not owned in that exact case reads as 0.
    EXPECT_EQ(again.Owned("coal"), 0);

    std::string error;
    // A failed load fills the error text and leaves the inventory empty.
    EXPECT_EQ(again.Load(dir.Sub("missing.xml"), &error), CInventory::LoadResult::Unreadable);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(again.Empty());
    // A readable file whose top element is not an inventory gives its own result, apart from one
    // that cannot be read.
    EXPECT_EQ(again.Load(dir.Write("prices.xml", "<componentlist>\n</componentlist>\n")),
              CInventory::LoadResult::NotAnInventory);
}
