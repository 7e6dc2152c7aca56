#include "CalcFixture.h"

#include "craft/Description.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using S = EDescriptionStyle;

// Five pixels a character (UTF-8 continuation bytes take no room): a plain row takes up to 26
// characters (135 pixels), a spanning row up to 41 (210 pixels).
int FivePerCharacter(std::string_view text)
{
    int n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            n += 5;
    return n;
}

std::vector<std::string> Values(const CDescriptionModel& m)
{
    std::vector<std::string> out;
    for (const CDescriptionRow& r : m.Rows())
        out.push_back(r.m_value);
    return out;
}

std::vector<std::string> Labels(const CDescriptionModel& m)
{
    std::vector<std::string> out;
    for (const CDescriptionRow& r : m.Rows())
        out.push_back(r.m_label);
    return out;
}

TEST(DescriptionTest, WrapsAfterBlanksCommasAndPeriods)
{
    using V = std::vector<std::string>;
    const std::string xs(60, 'x');
    const std::string ys(40, 'y');
    struct Case
    {
        const char* what;
        std::string label;
        std::string value;
        int scale;
        V pieces;
    };
    const Case cases[] = {
        {"fits", "Note", "short", 0, {"short"}},
        {"breaking blank stays at the end",
         "Note",
         "The quick brown fox jumps over the lazy dog.",
         0,
         {"The quick brown fox jumps ", "over the lazy dog."}},
        {"commas and periods break too",
         "Note",
         "alpha,beta.gamma,delta.epsilon,zeta",
         0,
         {"alpha,beta.gamma,delta.", "epsilon,zeta"}},
        {"a word wider than the row is cut", "Note", xs, 0, {xs.substr(0, 26), xs.substr(26, 26), xs.substr(52)}},
        {"a long word after a short one", "Note", "ab " + ys, 0, {"ab ", ys.substr(0, 26), ys.substr(26)}},
        {"a spanning row is wider", "*", xs, 0, {xs.substr(0, 41), xs.substr(41)}},
        {"a larger scale wraps earlier", "Note", "one two three", 100, {"one ", "two ", "three"}},
        {"a negative scale wraps later", "Note", std::string(45, 'z'), -100, {std::string(45, 'z')}},
        {"no room at all still ends", "Note", "abc", 200, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CDescriptionModel m(FivePerCharacter, c.scale);
        m.AddDescriptionRow(c.label, c.value, S::Plain);
        EXPECT_EQ(Values(m), c.pieces) << c.what;
        // Only the first row carries the label; a spanning row repeats its piece as label.
        V labels(c.pieces.size(), "");
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i] = c.label == "*" ? c.pieces[i] : (i == 0 ? c.label : "");
        EXPECT_EQ(Labels(m), labels) << c.what;
    }
}

// The wrapping rule written the plain way: try the whole rest, then drop characters back to a
// blank, comma or period until the piece fits; an empty piece is cut where it stops fitting.
std::vector<std::string> ReferenceWrap(std::string rest, int available, const TextWidthFn& width)
{
    auto isBreak = [](char c) { return c == ' ' || c == ',' || c == '.'; };
    std::vector<std::string> rows;
    while (!rest.empty()) {
        std::string piece = rest;
        while (!piece.empty() && width(piece) >= available) {
            piece.pop_back();
            while (!piece.empty() && !isBreak(piece.back()))
                piece.pop_back();
        }
        if (piece.empty()) {
            size_t n = 1;
            while (n < rest.size() && width(rest.substr(0, n + 1)) < available)
                ++n;
            piece = rest.substr(0, n);
        }
        rows.push_back(piece);
        rest.erase(0, piece.size());
    }
    return rows;
}

TEST(DescriptionTest, WrappingAgreesWithThePlainRule)
{
    // Characters of different widths, so that rows end at every kind of position.
    const TextWidthFn width = [](std::string_view t) {
        int w = 0;
        for (char c : t)
            w += c == 'a' ? 3 : c == 'b' ? 7 : c == ' ' ? 2 : 1;
        return w;
    };
    std::mt19937 rng(11);
    const char alphabet[] = "aaaabbb ,.";
    for (int round = 0; round < 300; ++round) {
        std::string value(rng() % 120 + 1, ' ');
        for (char& c : value)
            c = alphabet[rng() % 10];
        const int scale = static_cast<int>(rng() % 150) - 20;
        CDescriptionModel m(width, scale);
        m.AddDescriptionRow("L", value, S::Plain);
        EXPECT_EQ(Values(m), ReferenceWrap(value, 165 - scale - 30, width)) << value << " scale " << scale;
    }
}

TEST(DescriptionTest, CutsNeverSplitACharacter)
{
    std::string accented;
    for (int i = 0; i < 30; ++i)
        accented += "\xC3\xA9"; // é in UTF-8
    CDescriptionModel m(FivePerCharacter);
    m.AddDescriptionRow("Note", accented, S::Plain);
    EXPECT_EQ(Values(m), (std::vector<std::string>{accented.substr(0, 52), accented.substr(52)}));

    // Not UTF-8 (a single-byte code page): every byte is a character.
    const std::string latin(30, '\xE9');
    CDescriptionModel l(FivePerCharacter);
    l.AddDescriptionRow("Note", latin, S::Plain);
    EXPECT_EQ(Values(l), (std::vector<std::string>{latin.substr(0, 26), latin.substr(26)}));
}

TEST(DescriptionTest, EmptyValueGivesOneBlankRow)
{
    CDescriptionModel m(FivePerCharacter);
    m.AddDescriptionRow("Equip Slot", "", S::Info);
    ASSERT_EQ(m.Rows().size(), 1u);
    EXPECT_EQ(m.Rows()[0], (CDescriptionRow{"", "", S::Info}));
}

TEST(DescriptionTest, BuildDescriptionRows)
{
    CRepository repo;
    CTechnique empower = Tech("Empower", 1, "Spell:Fire");
    empower.m_bonuses = {{"Power", 2}, {"Heat", 0}, {"Chill", -1}};
    repo.AddTechniqueGroup(Craft("Arcane", {empower}));

    CFormula lance = Item("Ember Lance", 2, "Spell:Fire");
    lance.m_description = "A lance.";
    lance.m_bonuses = {{"Power", 5}, {"Luck", 0}, {"Strength", -5}};
    lance.m_details = {{"Range", "30m"}};
    lance.m_qtyProduced = 2;
    lance.m_infos = {{"Requirements", "Mana (95) Focus (100)"}, {"Requirements", "Current (5)"}, {"School", "Fire"}};

    CDescriptionModel m(FivePerCharacter);
    m.BuildDescription(repo, lance, {"Empower", "Ghost"}, 10);
    const std::vector<CDescriptionRow> expected = {
        {"Ember Lance", "Ember Lance", S::Title},
        {"A lance.", "A lance.", S::Description},
        {"", "", S::Plain},
        {"", "+5 Power", S::Plain},    // a spell has no "Equip Slot" row
        {"", "+0 Luck", S::Plain},     // a formula's own bonus of 0 keeps its number
        {"", "-5 Strength", S::Plain}, // a negative bonus has one sign
        {"Range", "30m", S::Plain},
        {"", "+2 Power", S::Plain},
        {"", "Heat", S::Plain}, // a technique's bonus of 0 or less shows its name alone
        {"", "Chill", S::Plain},
        {"Qty Produced", "2", S::Plain},
        {"", " ", S::Plain},
        {"Requirements", "- Mana (105) Focus (110)", S::Info},
        {"", "- Current (5)", S::Info}, // same name as the info before it
        {"School", "- Fire", S::Info},
    };
    EXPECT_EQ(m.Rows(), expected);

    CFormula plain = Item("Shovel", 1, "");
    plain.m_infos = {{"Requirements", "Mana (95)"}};
    m.BuildDescription(repo, plain, {}, 10);
    const std::vector<CDescriptionRow> plainRows = {
        {"Shovel", "Shovel", S::Title},
        {"", "", S::Plain},
        {"", "", S::Plain}, // an empty slot list leaves a blank "Equip Slot" row
        {"", " ", S::Plain},
        {"Requirements", "- Mana (95)", S::Info}, // raised only for spells
    };
    EXPECT_EQ(m.Rows(), plainRows);

    m.BuildDescription(repo, Item("Greaves", 1, "Chest,Legs"), {}, 0);
    EXPECT_EQ(m.Rows()[2], (CDescriptionRow{"Equip Slot", "Chest, Legs", S::Plain}));
    m.BuildDescription(repo, Item("Ingot", 1, "Subcomponent"), {}, 0);
    EXPECT_EQ(m.Rows().size(), 3u);
}

TEST(DescriptionTest, EquipSlotShowsTheEntriesApart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Tool,Weapon", "Tool, Weapon"},
        {"Back", "Back"},
        {"Chest,,Legs", "Chest, Legs"}, // an empty entry shows nothing
        {"", ""},
        {"Left Hand,Right Hand", "Left Hand, Right Hand"},
    };
    for (const auto& [slots, shown] : cases)
        EXPECT_EQ(EquipSlotText(FrameSlotList(slots)), shown) << slots;
}

// The title is drawn in bold, so it is wrapped with the bold font's widths and is never cut.
TEST(DescriptionTest, TitleIsWrappedWithTheBoldFont)
{
    const TextWidthFn bold = [](std::string_view t) { return FivePerCharacter(t) * 2; };
    CDescriptionModel m(FivePerCharacter, 0, bold);
    // 30 characters: 150 pixels fit a spanning row, 300 in bold do not (up to 20 characters).
    const std::string title = "Gleaming Sword of the Far Hill";
    m.AddDescriptionRow(kSpanLabel, title, S::Title);
    EXPECT_EQ(Values(m), (std::vector<std::string>{"Gleaming Sword of ", "the Far Hill"}));
    m.Reset();
    // Other rows keep the plain widths.
    m.AddDescriptionRow(kSpanLabel, title, S::Description);
    EXPECT_EQ(Values(m), (std::vector<std::string>{title}));
    // Without a bold measure, the one measure serves every row.
    CDescriptionModel plain(FivePerCharacter);
    plain.AddDescriptionRow(kSpanLabel, title, S::Title);
    EXPECT_EQ(Values(plain), (std::vector<std::string>{title}));
}

TEST(DescriptionTest, ScaleComesFromTheSettings)
{
    CRepository repo;
    CFormula f = Item("Cloak", 1, "Back");
    f.m_details = {{"Lore", "Woven from the night sky"}}; // 24 characters
    CDescriptionModel m(FivePerCharacter);
    m.BuildDescription(repo, f, {}, 0);
    EXPECT_EQ(m.Rows()[3].m_value, "Woven from the night sky");
    repo.m_settings.m_scaleDescription = 20; // 22 characters a row
    m.BuildDescription(repo, f, {}, 0);
    EXPECT_EQ(m.Rows()[3].m_value, "Woven from the night ");
}

// A wider value column wraps every row added so far anew, a plain row by what the column grew
// and a spanning row too; back at no extra width the rows are the first ones again. A row
// appended as one grid row stays one row.
TEST(DescriptionTest, ExtraWidthWrapsTheRowsAgain)
{
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    CDescriptionModel m(FivePerCharacter);
    m.AddDescriptionRow(kSpanLabel, words, S::Description);
    m.AppendGridRow("Kept", words, S::Info);
    m.AddDescriptionRow("Note", words, S::Plain);
    const std::vector<CDescriptionRow> narrow = m.Rows();
    // 41 characters a spanning row, 26 a plain one.
    EXPECT_EQ(Values(m),
              (std::vector<std::string>{"one two three four five six seven eight ", "nine ten eleven twelve", words,
                                        "one two three four five ", "six seven eight nine ten ", "eleven twelve"}));

    m.SetExtraWidth(100); // 61 characters a spanning row, 46 a plain one
    EXPECT_EQ(m.ExtraWidth(), 100);
    EXPECT_EQ(Values(m),
              (std::vector<std::string>{"one two three four five six seven eight nine ten eleven ", "twelve", words,
                                        "one two three four five six seven eight nine ", "ten eleven twelve"}));
    EXPECT_EQ(Labels(m)[3], "Note");
    EXPECT_EQ(Labels(m)[4], "");

    m.SetExtraWidth(0);
    EXPECT_EQ(m.Rows(), narrow);
    m.Reset();
    m.SetExtraWidth(50);
    EXPECT_TRUE(m.Rows().empty());
}

TEST(DescriptionTest, RowStyles)
{
    const CDescriptionRowStyle plain = DescriptionRowStyle(S::Plain);
    EXPECT_EQ(plain.m_value.m_textColour, 0x404080u);
    EXPECT_EQ(plain.m_label.m_background, 0xFFFFFFu);
    EXPECT_FALSE(plain.m_merged);
    EXPECT_EQ(DescriptionRowStyle(S::Info).m_value.m_textColour, 0x804040u);
    EXPECT_TRUE(DescriptionRowStyle(S::Title).m_merged);
    EXPECT_TRUE(DescriptionRowStyle(S::Title).m_label.m_bold);
    EXPECT_EQ(DescriptionRowStyle(S::Description).m_label.m_textColour, 0x808040u);
    EXPECT_TRUE(DescriptionRowStyle(S::Description).m_merged);
}

} // namespace
