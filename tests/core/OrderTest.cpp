#include "CalcFixture.h"
#include "TestUtil.h"

#include "order/Order.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "data/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <random>

namespace {

// Records the notifications in the order they come.
class CRecorder : public IOrderObserver
{
public:
    void OrderListChanged() override { m_calls += "L"; }
    void RebuildReport() override { m_calls += "R"; }
    void ResetTryout() override { m_calls += "T"; }
    std::string m_calls;
};

CRepository MakeRepo()
{
    CRepository repo;
    CFormula sword = Item("Sword", 2, "Weapon", {Res("Bar", "Smithing", 0, 2, 10, 1)});
    CFormula pack = Item("Pack", 1, "Backpack");
    pack.m_qtyProduced = 5;
    repo.AddCraft(Craft("Smithing", {sword, pack}));
    return repo;
}

struct LineView
{
    std::string name;
    int qty;
    std::vector<std::string> techs;
    bool operator==(const LineView&) const = default;
};

std::vector<LineView> View(const COrder& order)
{
    std::vector<LineView> out;
    for (const COrderLine& l : order.Lines())
        out.push_back({l.Name(), l.m_orderQty, l.m_techNames});
    return out;
}

void PrintTo(const LineView& v, std::ostream* os)
{
    *os << v.name << " x" << v.qty << " " << testing::PrintToString(v.techs);
}

TEST(OrderTest, AddMergesEqualLinesWhateverTheTechniqueOrder)
{
    const CRepository repo = MakeRepo();
    const CFormula& sword = *repo.FindFormulaAnyCraft("Sword");
    COrder order;
    CRecorder rec;
    order.SetObserver(&rec);
    order.AddOrderLine(Line(sword, 0, {"Edge", "Polish"}), 1);
    order.AddOrderLine(Line(sword, 0, {"Polish", "Edge"}), 1);
    order.AddOrderLine(Line(sword, 0, {"Polish"}), 1);
    order.AddOrderLine(Line(sword, 0, {"Polish", "Edge", "Dye"}), 1);
    order.AddOrderLine(Line(sword, 0), 1);
    order.AddOrderLine(Line(sword, 0), 2);
    // A technique applied twice counts twice: neither of these is the [Edge, Polish] line.
    order.AddOrderLine(Line(sword, 0, {"Polish", "Polish"}), 1);
    order.AddOrderLine(Line(sword, 0, {"Edge", "Edge"}), 1);
    order.AddOrderLine(Line(sword, 0, {"Polish", "Polish"}), 1);
    const std::vector<LineView> expected = {
        {"Sword", 2, {"Edge", "Polish"}},        {"Sword", 1, {"Polish"}},
        {"Sword", 1, {"Polish", "Edge", "Dye"}}, {"Sword", 3, {}},
        {"Sword", 2, {"Polish", "Polish"}},      {"Sword", 1, {"Edge", "Edge"}},
    };
    EXPECT_EQ(View(order), expected);
    EXPECT_EQ(rec.m_calls, "LLLLLLLLL"); // adding refreshes the list only
}

TEST(OrderTest, MergedQuantityStopsAtTheLargestValue)
{
    const CRepository repo = MakeRepo();
    COrder order;
    ASSERT_TRUE(order.LoadOrderText(repo,
                                    "<order>\n<item>\n<item-name>Sword</item-name>\n"
                                    "<item-qty>2147483647</item-qty>\n</item>\n"
                                    "<item>\n<item-name>Pack</item-name>\n"
                                    "<item-qty>-2147483648</item-qty>\n</item>\n</order>\n",
                                    true));
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Sword"), 0), 1);
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Pack"), 0), -1);
    EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 2147483647, {}}, {"Pack", -2147483647 - 1, {}}}));
}

TEST(OrderTest, RemoveTakesOneOffThenTheLine)
{
    const CRepository repo = MakeRepo();
    COrder order;
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Sword"), 0), 2);
    CRecorder rec;
    order.SetObserver(&rec);

    order.RemoveOrderItem(-1); // no selection: nothing at all
    order.RemoveOrderItem(1);
    EXPECT_EQ(rec.m_calls, "");
    order.RemoveOrderItem(0);
    EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 1, {}}}));
    order.RemoveOrderItem(0);
    EXPECT_TRUE(order.Empty());
    EXPECT_EQ(rec.m_calls, "LRTLRT"); // also when only the quantity dropped

    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Pack"), 0), 1);
    rec.m_calls.clear();
    order.ClearOrder();
    EXPECT_TRUE(order.Empty());
    EXPECT_EQ(rec.m_calls, "LRT");
}

TEST(OrderTest, SaveWritesNameQuantityAndTechniques)
{
    const CRepository repo = MakeRepo();
    COrder order;
    CTempDir dir;
    const std::string empty = dir.Sub("empty.xml");
    ASSERT_TRUE(order.SaveOrderFile(empty));
    EXPECT_EQ(ReadFile(empty), WithLineEnds("<order>\n</order>\n"));

    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Pack"), 0), 3); // produces 5 a craft: saved as 3
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Sword"), 0, {"Edge", "No Such"}), 1);
    const std::string path = dir.Sub("order.xml");
    ASSERT_TRUE(order.SaveOrderFile(path));
    EXPECT_EQ(ReadFile(path),
              WithLineEnds("<order>\n"
                           "\t<item>\n"
                           "\t\t<item-name>Pack</item-name>\n"
                           "\t\t<item-qty>3</item-qty>\n"
                           "\t</item>\n"
                           "\t<item>\n"
                           "\t\t<item-name>Sword</item-name>\n"
                           "\t\t<item-qty>1</item-qty>\n"
                           "\t\t<tech>\n"
                           "\t\t\t<tech-name>Edge</tech-name>\n"
                           "\t\t</tech>\n"
                           "\t\t<tech>\n"
                           "\t\t\t<tech-name>No Such</tech-name>\n"
                           "\t\t</tech>\n"
                           "\t</item>\n"
                           "</order>\n"));

    // A save that cannot be written fails and leaves nothing behind.
    EXPECT_FALSE(order.SaveOrderFile(dir.Sub("missing/order.xml")));
}

TEST(OrderTest, LoadReplacesOrAppendsWithoutMerging)
{
    const CRepository repo = MakeRepo();
    CTempDir dir;
    const std::string path = dir.Write("o.xml",
                                       "<order>\n"
                                       "<item>\n<item-name>Sword</item-name>\n<item-qty>4</item-qty>\n"
                                       "<tech>\n<tech-name>Edge</tech-name>\n</tech>\n"
                                       "<tech>\n<tech-name>Ghost</tech-name>\n</tech>\n</item>\n"
                                       "<item>\n<item-name>Unknown</item-name>\n<item-qty>2</item-qty>\n"
                                       "<tech>\n<tech-name>Edge</tech-name>\n</tech>\n</item>\n"
                                       "<item>\n<item-name>Pack</item-name>\n<item-qty>0</item-qty>\n</item>\n"
                                       "<item>\n<item-name>Pack</item-name>\n</item>\n"
                                       "<item>\n<item-name>Sword</item-name>\n<item-qty>-2</item-qty>\n</item>\n"
                                       "</order>\n");
    COrder order;
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Pack"), 0), 9);
    CRecorder rec;
    order.SetObserver(&rec);

    ASSERT_TRUE(order.LoadOrderFile(repo, path, true));
    const std::vector<LineView> once = {
        {"Sword", 4, {"Edge", "Ghost"}}, // unknown technique names stay on the line
        {"Pack", 1, {}},                 // quantity 0 and a missing quantity load as 1
        {"Pack", 1, {}},
        {"Sword", -2, {}}, // other values are taken as they are
    };
    EXPECT_EQ(View(order), once);
    EXPECT_EQ(rec.m_calls, "TLR");
    // Everything but quantity and techniques comes from the repository's formula.
    const CFormula& sword = *repo.FindFormulaAnyCraft("Sword");
    EXPECT_EQ(order.Lines()[0].Formula(), sword);

    rec.m_calls.clear();
    ASSERT_TRUE(order.LoadOrderFile(repo, path, false));
    EXPECT_EQ(order.Size(), 8u);
    EXPECT_EQ(rec.m_calls, "LR");
}

// A line holds its formula through a pointer shared with the other lines of that formula: a
// loaded order holds one formula record per name however many lines name it, and a line added
// to the order shares the added line's record, or none when it merges into an existing line.
TEST(OrderTest, LinesShareTheirFormula)
{
    CRepository repo = MakeRepo();
    repo.AddTechniqueGroup(Craft("General", {Tech("Edge", 2, "Weapon")}));
    std::string text = "<order>\n";
    for (int i = 0; i < 1000; ++i)
        text += i % 2 ? "<item>\n<item-name>Sword</item-name>\n<tech>\n<tech-name>Edge</tech-name>\n</tech>\n"
                        "<tech>\n<tech-name>Edge</tech-name>\n</tech>\n<tech>\n<tech-name>Ghost</tech-name>\n"
                        "</tech>\n</item>\n"
                      : "<item>\n<item-name>Sword</item-name>\n</item>\n";
    text += "<item>\n<item-name>Pack</item-name>\n</item>\n</order>\n";
    COrder order;
    ASSERT_TRUE(order.LoadOrderText(repo, text, true));
    ASSERT_EQ(order.Size(), 1001u);
    const std::shared_ptr<const CFormula> sword = order.Lines()[0].SharedFormula();
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(order.Lines()[i].SharedFormula(), sword) << i;
    EXPECT_EQ(sword.use_count(), 1001); // the lines and `sword`: no other holder
    EXPECT_EQ(order.Lines()[1000].Name(), "Pack");
    EXPECT_NE(order.Lines()[1000].SharedFormula(), sword);
    // A loaded line knows the skill adjustment of its techniques, as an added line does;
    // unknown names add nothing.
    EXPECT_EQ(order.Lines()[0].m_skillAdjust, 0);
    EXPECT_EQ(order.Lines()[1].m_skillAdjust, 40);

    // Merging keeps the existing line's record and holds nothing of the added line's.
    const COrderLine added(*repo.FindFormulaAnyCraft("Pack"));
    order.AddOrderLine(added, 2);
    EXPECT_EQ(order.Size(), 1001u);
    EXPECT_EQ(order.Lines()[1000].m_orderQty, 3);
    EXPECT_EQ(added.SharedFormula().use_count(), 1);
    // Appending shares the added line's record instead of copying it.
    const COrderLine withTech(added.SharedFormula(), 0, {"Edge"});
    order.AddOrderLine(withTech, 1);
    ASSERT_EQ(order.Size(), 1002u);
    EXPECT_EQ(order.Lines()[1001].SharedFormula(), added.SharedFormula());
}

TEST(OrderTest, FileWithoutOrderElementFailsAndKeepsTheOrder)
{
    const CRepository repo = MakeRepo();
    CTempDir dir;
    const std::string foreign =
        dir.Write("p.xml", "<profilelist>\n<item>\n<item-name>Sword</item-name>\n</item>\n</profilelist>\n");
    const std::string onlyUnknown =
        dir.Write("u.xml", "<order>\n<item>\n<item-name>Nothing</item-name>\n</item>\n</order>\n");
    for (bool replace : {true, false}) {
        COrder order;
        order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Sword"), 0), 2);
        CRecorder rec;
        order.SetObserver(&rec);
        std::string reason;
        EXPECT_FALSE(order.LoadOrderFile(repo, foreign, replace, nullptr, &reason));
        EXPECT_EQ(reason, "");
        EXPECT_FALSE(order.LoadOrderFile(repo, dir.Sub("absent.xml"), replace, nullptr, &reason));
#ifdef _WIN32
        EXPECT_EQ(reason, SystemMessage(ERROR_FILE_NOT_FOUND));
#else
        EXPECT_EQ(reason, "No such file or directory");
#endif
        EXPECT_FALSE(order.LoadOrderFile(repo, dir.Path(), replace, nullptr, &reason));
        EXPECT_EQ(reason, "Is a directory");
        EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 2, {}}})) << "replace " << replace;
        // Nothing was loaded, so nothing is refreshed or reset: the tryout keeps its items.
        EXPECT_EQ(rec.m_calls, "");

        // Items that all name unknown formulas still make a valid file.
        EXPECT_TRUE(order.LoadOrderFile(repo, onlyUnknown, replace));
        EXPECT_EQ(order.Size(), replace ? 0u : 1u);
    }
}

// The lines of a loaded file that name formulas the data lacks are remembered for that file,
// reached by any path, until the order is saved over it or no longer holds that file's lines.
TEST(OrderTest, RemembersTheLinesDroppedFromEachLoadedFile)
{
    const CRepository repo = MakeRepo();
    CTempDir dir;
    const std::string first = dir.Write("first.xml",
                                        "<order>\n<item>\n<item-name>Ghost</item-name>\n</item>\n"
                                        "<item>\n<item-name>Sword</item-name>\n</item>\n"
                                        "<item>\n<item-name>Phantom</item-name>\n</item>\n</order>\n");
    const std::string second =
        dir.Write("sub/second.xml", "<order>\n<item>\n<item-name>Wraith</item-name>\n</item>\n</order>\n");
    const std::string clean =
        dir.Write("clean.xml", "<order>\n<item>\n<item-name>Pack</item-name>\n</item>\n</order>\n");
    const std::string firstAgain = dir.Sub("sub/../first.xml");
    using Names = std::vector<std::string>;

    COrder order;
    Names skipped;
    ASSERT_TRUE(order.LoadOrderFile(repo, first, true, &skipped));
    EXPECT_EQ(skipped, (Names{"Ghost", "Phantom"}));
    EXPECT_EQ(order.DroppedFrom(first), (Names{"Ghost", "Phantom"}));
    EXPECT_EQ(order.DroppedFrom(firstAgain), (Names{"Ghost", "Phantom"}));
    EXPECT_EQ(order.DroppedFrom(second), Names{});
    EXPECT_EQ(order.DroppedFrom(dir.Sub("new.xml")), Names{});

    // Appending keeps what the order held: the same file twice drops its lines twice.
    skipped.clear();
    ASSERT_TRUE(order.LoadOrderFile(repo, second, false, &skipped));
    ASSERT_TRUE(order.LoadOrderFile(repo, firstAgain, false, &skipped));
    EXPECT_EQ(skipped, (Names{"Wraith", "Ghost", "Phantom"}));
    EXPECT_EQ(order.DroppedFrom(first), (Names{"Ghost", "Phantom", "Ghost", "Phantom"}));
    EXPECT_EQ(order.DroppedFrom(second), Names{"Wraith"});

    // Saved elsewhere, the files keep their lines; saved over one, that one has lost them.
    ASSERT_TRUE(order.SaveOrderFile(dir.Sub("elsewhere.xml")));
    EXPECT_EQ(order.DroppedFrom(second), Names{"Wraith"});
    ASSERT_TRUE(order.SaveOrderFile(firstAgain));
    EXPECT_EQ(order.DroppedFrom(first), Names{});
    EXPECT_EQ(order.DroppedFrom(second), Names{"Wraith"});
    // A save that fails forgets nothing.
    EXPECT_FALSE(order.SaveOrderFile(dir.Sub("sub/second.xml/x")));
    EXPECT_EQ(order.DroppedFrom(second), Names{"Wraith"});

    // A new order, by a replace-load or by "New Order", holds nothing of the files before.
    ASSERT_TRUE(order.LoadOrderFile(repo, clean, true));
    EXPECT_EQ(order.DroppedFrom(second), Names{});
    ASSERT_TRUE(order.LoadOrderFile(repo, second, false));
    order.ClearOrder();
    EXPECT_EQ(order.DroppedFrom(second), Names{});
}

// The order knows whether it holds changes no file has: a closing window asks about them.
TEST(OrderTest, ModifiedUntilStartedLoadedOrSaved)
{
    const CRepository repo = MakeRepo();
    CTempDir dir;
    const std::string path = dir.Write("o.xml", "<order>\n<item>\n<item-name>Sword</item-name>\n</item>\n</order>\n");
    const std::string foreign = dir.Write("p.xml", "<profilelist>\n</profilelist>\n");
    const std::string onlyUnknown =
        dir.Write("u.xml", "<order>\n<item>\n<item-name>Nothing</item-name>\n</item>\n</order>\n");
    const COrderLine sword = Line(*repo.FindFormulaAnyCraft("Sword"), 0);

    COrder order;
    EXPECT_FALSE(order.Modified());
    order.AddOrderLine(sword, 1);
    EXPECT_TRUE(order.Modified());
    order.MarkSaved();
    EXPECT_FALSE(order.Modified());
    order.AddOrderLine(sword, 1); // merged into the line
    EXPECT_TRUE(order.Modified());
    order.MarkSaved();
    order.RemoveOrderItem(5); // no such line: nothing changes
    EXPECT_FALSE(order.Modified());
    order.RemoveOrderItem(0);
    EXPECT_TRUE(order.Modified());
    order.ClearOrder(); // a new order
    EXPECT_FALSE(order.Modified());

    order.AddOrderLine(sword, 1);
    ASSERT_TRUE(order.LoadOrderFile(repo, path, true)); // replaced by the file
    EXPECT_FALSE(order.Modified());
    ASSERT_TRUE(order.LoadOrderFile(repo, onlyUnknown, false)); // appends nothing
    EXPECT_FALSE(order.Modified());
    ASSERT_TRUE(order.LoadOrderFile(repo, path, false)); // appends a line
    EXPECT_TRUE(order.Modified());
    EXPECT_FALSE(order.LoadOrderFile(repo, foreign, true)); // a failed load keeps the changes
    EXPECT_TRUE(order.Modified());
}

TEST(OrderTest, DamagedFilesNeitherCrashNorHang)
{
    const CRepository repo = MakeRepo();
    std::string whole = "<order>\n";
    for (int i = 0; i < 200; ++i)
        whole += "\t<item>\n\t\t<item-name>Sword</item-name>\n\t\t<item-qty>2</item-qty>\n"
                 "\t\t<tech>\n\t\t\t<tech-name>Edge</tech-name>\n\t\t</tech>\n\t</item>\n";
    whole += "</order>\n";

    // Cut at every few bytes: a prefix of a valid file loads what it holds.
    for (size_t cut = 0; cut < whole.size(); cut += 37) {
        COrder order;
        const bool ok = order.LoadOrderText(repo, whole.substr(0, cut), true);
        EXPECT_EQ(ok, cut >= 7) << cut;
        EXPECT_LE(order.Size(), 200u);
    }

    // Closing lines missing everywhere, and many items nested in one another.
    std::string unclosed = "<order>\n";
    for (int i = 0; i < 20000; ++i)
        unclosed += "<item>\n<item-name>Sword\n<tech>\n<tech-name>Edge\n";
    COrder order;
    EXPECT_TRUE(order.LoadOrderText(repo, unclosed, true));
    EXPECT_LE(order.Size(), 20000u);

    // Random bytes, with and without an "order" line in front.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::string garbage(4096, '\0');
        for (char& c : garbage)
            c = static_cast<char>(rng() % 256);
        if (round % 2)
            garbage = "<order>\n" + garbage;
        COrder damaged;
        damaged.LoadOrderText(repo, garbage, round % 3 == 0);
        EXPECT_LE(damaged.Size(), 4096u);
    }
}

TEST(OrderTest, AFileTakenApartAheadLoadsAsItsText)
{
    const CRepository repo = MakeRepo();
    const std::string texts[] = {
        "<order>\n<item>\n<item-name>Sword</item-name>\n<item-qty>2</item-qty>\n<tech>\n"
        "<tech-name>Edge</tech-name>\n</tech>\n</item>\n<item>\n<item-name>Helm</item-name>\n"
        "</item>\n<item>\n<item-name>Pack</item-name>\n</item>\n</order>\n",
        "<order>\n</order>\n",
        "<ordre>\n<item>\n<item-name>Sword</item-name>\n</item>\n</ordre>\n", // no order
        "<order>",                                                            // short: kept in place
        "",
    };
    for (const std::string& text : texts) {
        COrder fromText, ahead;
        std::vector<std::string> skippedFromText, skippedAhead;
        const bool loaded = fromText.LoadOrderText(repo, text, true, &skippedFromText);
        COrderFile file(text);
        COrderFile moved(std::move(file)); // the parts view the text wherever the file moves
        EXPECT_EQ(moved.IsOrder(), loaded) << text;
        EXPECT_EQ(ahead.LoadOrder(repo, moved, true, &skippedAhead), loaded) << text;
        EXPECT_EQ(ahead.FormatOrderFile(), fromText.FormatOrderFile()) << text;
        EXPECT_EQ(skippedAhead, skippedFromText) << text;
        ASSERT_EQ(ahead.Size(), fromText.Size());
        for (size_t i = 0; i < ahead.Size(); ++i)
            EXPECT_EQ(ahead.Lines()[i].m_skillAdjust, fromText.Lines()[i].m_skillAdjust) << text;
    }
}

TEST(OrderTest, UnclosedItemsDoNotEachTakeTheNameBelowThem)
{
    // Items without closing lines, then one long name: only the last item reaches it, so the
    // names read stay within the size of the file.
    const CRepository repo = MakeRepo();
    std::string text = "<order>\n";
    for (int i = 0; i < 200; ++i)
        text += "<item>\n<item-qty>1</item-qty>\n";
    text += "<item-name>" + std::string(100000, 'x') + "</item-name>\n";
    COrder order;
    std::vector<std::string> skipped;
    EXPECT_TRUE(order.LoadOrderText(repo, text, true, &skipped));
    size_t total = 0;
    for (const std::string& name : skipped)
        total += name.size();
    EXPECT_LE(total, text.size());
}

} // namespace

// A line produces its crafts times the formula's quantity produced, in 64 bits.
TEST(OrderLineTest, ItemsProducedIsCraftsTimesQuantityProduced)
{
    CFormula pack = Item("Pack", 1, "Backpack");
    pack.m_qtyProduced = 5;
    const struct
    {
        int32_t crafts;
        int32_t produced;
        int64_t items;
    } cases[] = {
        {3, 5, 15}, {1, 1, 1}, {0, 5, 0}, {2147483647, 5, 10737418235}, {-2, 5, -10},
    };
    for (const auto& c : cases) {
        pack.m_qtyProduced = c.produced;
        EXPECT_EQ(ItemsProduced(Line(pack, c.crafts)), c.items) << c.crafts << " x " << c.produced;
    }
}

// The four slots show the first four known techniques, in order; unknown names take no slot;
// the lookup's work record carries from one line to the next, as over one refresh.
TEST(OrderLineTest, TechniqueSlotsShowTheFirstFourKnownTechniques)
{
    CRepository repo;
    const auto icon = [](CTechnique t, int32_t i) {
        t.m_icon = i;
        return t;
    };
    repo.AddTechniqueGroup(Craft("General",
                                 {icon(Tech("A", 1, "Weapon"), 10), icon(Tech("B", 1, "Weapon"), 11),
                                  icon(Tech("C", 1, "Weapon"), 12), icon(Tech("D", 1, "Weapon"), 13),
                                  icon(Tech("E", 1, "Weapon"), 14), icon(Tech("Edge", 1, "Weapon"), 15)}));
    repo.AddTechniqueGroup(Craft(
        "Smithing:Blades", {icon(Tech("Smithing:Blades", 1, "Weapon"), 20), icon(Tech("Edge", 1, "Weapon"), 21)}));
    const CFormula sword = Item("Sword", 2, "Weapon");
    const int32_t e = kEmptySlotImage;
    const struct
    {
        std::vector<std::string> techs;
        std::array<int32_t, kTechniqueSlots> icons;
    } cases[] = {
        {{}, {e, e, e, e}},
        {{"Nothing", "Unknown"}, {e, e, e, e}},
        {{"B", "Nothing", "A"}, {11, 10, e, e}},
        {{"A", "B", "C", "D", "E"}, {10, 11, 12, 13}},
        // The group found before is preferred for a name that two groups hold...
        {{"Smithing:Blades", "Edge"}, {20, 21, e, e}},
        // ...also when it was found on the line before.
        {{"Smithing:Blades"}, {20, e, e, e}},
        {{"Edge"}, {21, e, e, e}},
    };
    CTechniqueLookup lookup(repo);
    for (const auto& c : cases)
        EXPECT_EQ(TechniqueIcons(TechniqueSlots(lookup, Line(sword, 1, c.techs))), c.icons)
            << testing::PrintToString(c.techs);
    CTechniqueLookup fresh(repo);
    EXPECT_EQ(TechniqueIcons(TechniqueSlots(fresh, Line(sword, 1, {"Edge"})))[0], 15);
}

// A dye goes to the top of the applied techniques, any other technique after the others.
TEST(OrderLineTest, DyesLeadTheAppliedTechniques)
{
    std::vector<std::string> names;
    for (const char* name : {"Temper", "Blue Armor Dye", "Polish", "Red Armor Dye", "Armor dye"})
        InsertAppliedTechnique(names, name);
    EXPECT_EQ(names, (std::vector<std::string>{"Red Armor Dye", "Blue Armor Dye", "Temper", "Polish", "Armor dye"}));
}

// A quantity typed in items orders the crafts that make at least that many.
TEST(OrderLineTest, CraftsForItemsRoundsUp)
{
    const struct
    {
        int64_t items;
        int32_t produced;
        int32_t crafts;
    } cases[] = {
        {20, 5, 4}, {21, 5, 5}, {1, 5, 1}, {0, 5, 0},
        {-3, 5, 0}, {7, 1, 7},  {7, 0, 7}, {int64_t(1) << 40, 1, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CraftsForItems(c.items, c.produced), c.crafts) << c.items << " / " << c.produced;
}

// A quantity set on a line, 0 removing it, and a whole line removed tell the observer all
// three refreshes; lines put back (an undo) replace the order with its modified state.
TEST(OrderTest, QuantityAndWholeLineChanges)
{
    const CRepository repo = MakeRepo();
    COrder order;
    CRecorder rec;
    order.SetObserver(&rec);
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Sword"), 0), 3);
    order.AddOrderLine(Line(*repo.FindFormulaAnyCraft("Pack"), 0), 1);
    order.MarkSaved();
    rec.m_calls.clear();
    const std::vector<COrderLine> before = order.Lines();

    order.SetOrderQty(0, 7);
    EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 7, {}}, {"Pack", 1, {}}}));
    EXPECT_EQ(rec.m_calls, "LRT");
    EXPECT_TRUE(order.Modified());
    order.SetOrderQty(0, 7); // unchanged: nothing
    order.SetOrderQty(5, 1); // no such line: nothing
    EXPECT_EQ(rec.m_calls, "LRT");
    order.SetOrderQty(1, 0);
    EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 7, {}}}));
    order.RemoveOrderLine(0);
    EXPECT_TRUE(order.Empty());
    order.RemoveOrderLine(0);
    EXPECT_EQ(rec.m_calls, "LRTLRTLRT");

    rec.m_calls.clear();
    order.SetLines(before, false);
    EXPECT_EQ(View(order), (std::vector<LineView>{{"Sword", 3, {}}, {"Pack", 1, {}}}));
    EXPECT_FALSE(order.Modified());
    EXPECT_EQ(rec.m_calls, "TLR");
}
