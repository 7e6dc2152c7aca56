/*
 * Tests profiles: writing one to a fixed text layout, reading it back from a file or a parsed
 * document, and the CProfileList operations built on top. In m_costing, index 0 holds the charge
 * and indices 1 to 6 hold the tier costs. Lookups in the list take the first profile of a given
 * name, and skill levels come from a per-name cache that stays current through every change to the
 * list. The list also tracks which profiles differ from their saved state and which file each
 * profile belongs to.
 */
#include "data/Profile.h"
#include "TestUtil.h"
#include "data/TagDocument.h"

#include <gtest/gtest.h>

namespace {

// Tiers 1, 2, 4 and 5 are left unset, so they are written as empty elements. "1500c" stays in
// copper rather than being converted to silver. The duplicate Alchemy entry keeps its place, so
// the written layout preserves duplicate skills in order.
CProfile MakeProfile()
{
    CProfile p;
    p.m_name = "Optimum.xml";
    p.m_costing[0] = CMoney::FromText("5s ");
    p.m_costing[3] = CMoney::FromText("1g 20c ");
    p.m_costing[6] = CMoney::FromText("1500c");
    p.m_markupPercent = 15;
    p.m_skills = {{"Alchemy", 300}, {"Metalworking", 250}, {"Alchemy", 1}};
    return p;
}

TEST(Profile, WrittenFilesHaveTheFixedLayoutAndReadBack)
{
    const std::string text = FormatProfile(MakeProfile());
    EXPECT_EQ(text,
              WithLineEnds(
                  "<profilelist>\n"
                  "\t<profilelist-name>Optimum.xml</profilelist-name>\n"
                  "\t<profilelist-description>Listing of all skill</profilelist-description>\n"
                  "\t<costing>\n"
                  "\t\t<costing-charge>5s </costing-charge>\n"
                  "\t\t<costing-tier1></costing-tier1>\n"
                  "\t\t<costing-tier2></costing-tier2>\n"
                  "\t\t<costing-tier3>1g 20c </costing-tier3>\n"
                  "\t\t<costing-tier4></costing-tier4>\n"
                  "\t\t<costing-tier5></costing-tier5>\n"
                  "\t\t<costing-tier6>1500c </costing-tier6>\n"
                  "\t\t<costing-percentage>15</costing-percentage>\n"
                  "\t</costing>\n"
                  "\t<skill>\n\t\t<skill-name>Alchemy</skill-name>\n\t\t<skill-lvl>300</skill-lvl>\n\t</skill>\n"
                  "\t<skill>\n\t\t<skill-name>Metalworking</skill-name>\n\t\t<skill-lvl>250</skill-lvl>\n\t</skill>\n"
                  "\t<skill>\n\t\t<skill-name>Alchemy</skill-name>\n\t\t<skill-lvl>1</skill-lvl>\n\t</skill>\n"
                  "</profilelist>\n"));
    CTempDir dir;
    const std::string path = dir.Sub("Optimum.xml");
    // The stale skill in back must be replaced, not appended to, for the equality to hold.
    ASSERT_TRUE(WriteProfileFile(path, MakeProfile()));
    CProfile back;
    back.m_skills = {{"stale", 1}};
    ASSERT_TRUE(ReadProfileFile(path, back));
    EXPECT_EQ(back, MakeProfile());

    CProfile none;
    // A file whose root is not profilelist reads false and leaves the output profile at its
    // default.
    EXPECT_FALSE(ReadProfileFile(dir.Write("other.xml", "<order>\n</order>\n"), none));
    EXPECT_EQ(none, CProfile());
}

TEST(Profile, MissingElementsReadAsZero)
{
    CTagDocument doc;
    // A profile missing its name, costing and level elements reads them as empty or zero, and a
    // skill without a level reads as 0.
    doc.LoadFromText("<profilelist>\n<skill>\n<skill-name>Mining</skill-name>\n</skill>\n</profilelist>\n");
    CProfile p;
    ASSERT_TRUE(ReadProfileDocument(doc, p));
    EXPECT_EQ(p.m_name, "");
    EXPECT_EQ(p.m_markupPercent, 0);
    EXPECT_EQ(p.m_skills, (std::vector<CSkillLevel>{{"Mining", 0}}));

    // Only the first costing element counts.
    doc.LoadFromText("<profilelist>\n<costing>\n<costing-charge>5c</costing-charge>\n"
                     "<costing-percentage>7</costing-percentage>\n</costing>\n"
                     "<costing>\n<costing-charge>9g</costing-charge>\n<costing-tier1>1c</costing-tier1>\n"
                     "<costing-percentage>50</costing-percentage>\n</costing>\n</profilelist>\n");
    // Only the first costing element is used: charge 5c, percentage 7, and tier1 left zero even
    // though the second element sets it.
    CProfile costed;
    ASSERT_TRUE(ReadProfileDocument(doc, costed));
    EXPECT_EQ(costed.Charge().Format(), "5c ");
    EXPECT_TRUE(costed.TierCost(1).IsZero());
    EXPECT_EQ(costed.m_markupPercent, 7);
}

// The profiles changed and not saved are known by name, so that closing the window can ask
// about them.
TEST(ProfileList, ModifiedProfilesUntilSaved)
{
    // A profile added rather than loaded counts as modified. ModifiedProfiles lists names in list
    // order.
    CProfileList list;
    list.AddProfile(MakeProfile());
    CProfile other = MakeProfile();
    other.m_name = "Novice.xml";
    list.AddProfile(other);
    EXPECT_EQ(list.ModifiedProfiles(), (std::vector<std::string>{"Optimum.xml", "Novice.xml"})); // not loaded
    // MarkSaved with no argument clears every profile; with a name it clears only that profile, as
    // the later calls show.
    list.MarkSaved();
    EXPECT_TRUE(list.ModifiedProfiles().empty());

    // Alchemy on Novice goes from 300 to 1.
    list.SetSkillLevel("Novice.xml", "Alchemy", 1);
    EXPECT_EQ(list.ModifiedProfiles(), (std::vector<std::string>{"Novice.xml"}));
    CProfile optimum = list.FindProfile("Optimum.xml");
    optimum.m_markupPercent = 1;
    // StoreProfile replaces the stored profile, and the new markup makes it differ from its saved
    // state.
    list.StoreProfile("Optimum.xml", optimum);
    EXPECT_EQ(list.ModifiedProfiles(), (std::vector<std::string>{"Optimum.xml", "Novice.xml"}));
    list.MarkSaved("Optimum.xml");
    EXPECT_EQ(list.ModifiedProfiles(), (std::vector<std::string>{"Novice.xml"}));

    CProfile added = optimum;
    added.m_name = "Guild.xml";
    list.AddProfile(added);
    EXPECT_EQ(list.ModifiedProfiles(), (std::vector<std::string>{"Novice.xml", "Guild.xml"}));
    list.MarkSaved("Guild.xml");
    // Restoring 300 matches the saved state again, so Novice drops out of the modified list.
    list.SetSkillLevel("Novice.xml", "Alchemy", 300); // back as it was
    EXPECT_TRUE(list.ModifiedProfiles().empty());
    list.Clear();
    EXPECT_TRUE(list.ModifiedProfiles().empty());
}

TEST(ProfileList, LookupsTakeTheFirstMatchAndNeverFail)
{
    CProfileList list;
    list.AddProfile(MakeProfile());
    CProfile second = MakeProfile();
    second.m_markupPercent = 99;
    list.AddProfile(second);

    EXPECT_EQ(list.GetSkillLevel("Optimum.xml", "Alchemy"), 300);
    // An unknown skill or an unknown profile gives 0 rather than an error.
    EXPECT_EQ(list.GetSkillLevel("Optimum.xml", "Cooking"), 0);
    EXPECT_EQ(list.GetSkillLevel("Nobody", "Alchemy"), 0);
    EXPECT_EQ(list.GetMarkupPercent("Optimum.xml"), 15);
    EXPECT_EQ(list.GetMarkupPercent("Nobody"), 0);

    CMoney out = CMoney::FromText("9c");
    // A failed lookup returns false and leaves out holding its previous 9c.
    EXPECT_FALSE(list.GetCharge("Nobody", out));
    EXPECT_EQ(out.Format(), "9c ");
    // Tier 3 reads m_costing[3]. Tiers 7 and -1 fall outside the table and return false.
    EXPECT_TRUE(list.GetCostByTier("Optimum.xml", 3, out));
    EXPECT_EQ(out.Format(), "1g 20c ");
    EXPECT_FALSE(list.GetCostByTier("Optimum.xml", 7, out));
    EXPECT_FALSE(list.GetCostByTier("Optimum.xml", -1, out));

    // An unknown name yields a blank profile carrying that name.
    const CProfile blank = list.FindProfile("Nobody");
    EXPECT_EQ(blank.m_name, "Nobody");
    EXPECT_TRUE(blank.m_skills.empty());

    // Only the first Alchemy entry changes: the third entry keeps level 1, and Cooking is not
    // added.
    list.SetSkillLevel("Optimum.xml", "Alchemy", 5);
    list.SetSkillLevel("Optimum.xml", "Cooking", 5); // a missing skill is not added
    EXPECT_EQ(list.GetSkillLevel("Optimum.xml", "Alchemy"), 5);
    EXPECT_EQ(list.Profiles()[0].m_skills.size(), 3u);
    EXPECT_EQ(list.Profiles()[0].m_skills[2].m_level, 1);

    CProfile changed = MakeProfile();
    changed.m_markupPercent = 50;
    // The store replaces the first Optimum.xml. The store under an unknown name is ignored, so the
    // count stays 2 and the second profile keeps 99.
    list.StoreProfile("Optimum.xml", changed);
    list.StoreProfile("Nobody", changed);
    EXPECT_EQ(list.Profiles().size(), 2u);
    EXPECT_EQ(list.GetMarkupPercent("Optimum.xml"), 50);
    EXPECT_EQ(list.Profiles()[1].m_markupPercent, 99);

    // A profile saved under a name replaces the first profile of that name, or joins the list.
    changed.m_markupPercent = 60;
    // StoreOrAddProfile returns false when it replaced an existing profile and true when it
    // appended a new one.
    EXPECT_FALSE(list.StoreOrAddProfile(changed));
    EXPECT_EQ(list.Profiles().size(), 2u);
    EXPECT_EQ(list.GetMarkupPercent("Optimum.xml"), 60);
    changed.m_name = "Guild.xml";
    EXPECT_TRUE(list.StoreOrAddProfile(changed));
    ASSERT_EQ(list.Profiles().size(), 3u);
    EXPECT_EQ(list.Profiles()[2], changed);

    // A skill that the first profile of the name lacks comes from the next one that has it.
    CProfileList twins;
    // Cooking is missing from the first profile of the name, so its level comes from the second
    // profile. Alchemy still comes from the first profile.
    twins.AddProfile(MakeProfile());
    CProfile third = MakeProfile();
    third.m_skills = {{"Cooking", 42}, {"Alchemy", 7}};
    twins.AddProfile(third);
    EXPECT_EQ(twins.GetSkillLevel("Optimum.xml", "Cooking"), 42);
    EXPECT_EQ(twins.GetSkillLevel("Optimum.xml", "Alchemy"), 300);
}

// Levels are looked up through an index; it follows every change of the list and keeps the
// first-match rules: the first profile of the name having the skill, its first entry.
TEST(ProfileList, SkillLevelsFollowChangesAndKeepTheFirstMatch)
{
    CProfileList list;
    CProfile first;
    first.m_name = "P";
    // Mining appears twice, and the first entry, level 1, is the one the cache holds.
    first.m_skills = {{"Mining", 1}, {"Mining", 2}};
    list.AddProfile(first);
    EXPECT_EQ(list.GetSkillLevel("P", "Mining"), 1);
    EXPECT_EQ(list.GetSkillLevel("P", "Tanning"), 0);

    CProfile second;
    second.m_name = "P";
    second.m_skills = {{"Tanning", 7}, {"Mining", 9}};
    // The second P adds Tanning 7 to the cache but cannot override Mining, which the first P
    // already has.
    list.AddProfile(second);
    EXPECT_EQ(list.GetSkillLevel("P", "Tanning"), 7);
    EXPECT_EQ(list.GetSkillLevel("P", "Mining"), 1);

    // The copy keeps its own cache, so changes to list do not reach it.
    const CProfileList copy = list;
    list.SetSkillLevel("P", "Mining", 4);
    EXPECT_EQ(list.GetSkillLevel("P", "Mining"), 4);
    EXPECT_EQ(copy.GetSkillLevel("P", "Mining"), 1);
    // The first P now holds the second profile's skills, so Mining reads 9.
    list.StoreProfile("P", second);
    EXPECT_EQ(list.GetSkillLevel("P", "Mining"), 9);
    list.Clear();
    EXPECT_EQ(list.GetSkillLevel("P", "Tanning"), 0);
}

// "Save" writes a profile back to the file it came from: the list knows each profile's file,
// the first profile of a name deciding, and learns the file a profile is saved to.
TEST(ProfileList, KnowsTheFileOfEachProfile)
{
    CProfileList list;
    CProfile p;
    p.m_name = "P";
    // Two profiles share the name P; FileOf reports the file of the first one.
    list.AddProfile(p, "one/P.xml");
    list.AddProfile(p, "two/P.xml");
    CProfile q;
    q.m_name = "Q";
    // A profile added without a path has no file, and FileOf returns an empty string for it, as it
    // does for an unknown name.
    EXPECT_TRUE(list.StoreOrAddProfile(q));
    EXPECT_EQ(list.FileOf("P"), "one/P.xml");
    EXPECT_EQ(list.FileOf("Q"), "");
    EXPECT_EQ(list.FileOf("R"), "");
    list.SetFileOf("Q", "new/Q.xml");
    EXPECT_EQ(list.FileOf("Q"), "new/Q.xml");
    list.Clear();
    EXPECT_EQ(list.FileOf("P"), "");
}

// The report reads its levels from the list's own cache: the same levels as the lookups.
TEST(ProfileList, SkillLevelsTableIsTheLookupsCache)
{
    CProfileList list;
    CProfile p;
    p.m_name = "P";
    p.m_skills = {{"Mining", 3}, {"Mining", 8}, {"Tanning", 5}};
    list.AddProfile(p);
    // SkillLevels returns a reference into the cache, one entry per skill name, keeping the first
    // level (Mining 3, not 8). Repeated calls return the same object, and an unknown name gives an
    // empty table.
    const CProfileList::CSkillLevels& levels = list.SkillLevels("P");
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at("Mining"), 3);
    EXPECT_EQ(&levels, &list.SkillLevels("P"));
    EXPECT_TRUE(list.SkillLevels("Nobody").empty());
}

// A profile is saved with ".xml" at the end of its name, in whatever case the user gave it.
TEST(Profile, SavedFilesAreNamedWithXml)
{
    // ".xml" is appended unless the path already ends in it in any letter case. ".xml.bak" and a
    // bare "xml" without a dot both get the extension added.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/Guild", "/p/Guild.xml"},
        {"/p/Guild.xml", "/p/Guild.xml"},
        {"/p/Guild.XML", "/p/Guild.XML"},
        {"/p/Guild.Xml", "/p/Guild.Xml"},
        {"/p/Guild.xml.bak", "/p/Guild.xml.bak.xml"},
        {"/p/Guild.txt", "/p/Guild.txt.xml"},
        {"/p/xml", "/p/xml.xml"},
    };
    for (const auto& [path, saved] : cases)
        EXPECT_EQ(WithXmlExtension(path), saved) << path;
    // IsProfileFileName ignores letter case and also accepts ".xml" when more text follows it,
    // whereas WithXmlExtension looks only at the end of the path.
    EXPECT_TRUE(IsProfileFileName("Guild.XML.bak"));
    EXPECT_TRUE(IsProfileFileName("Guild.xMl"));
    EXPECT_FALSE(IsProfileFileName("Guild\x0exml")); // only a real dot counts
    EXPECT_FALSE(IsProfileFileName("Guild.xm"));
}

} // namespace
