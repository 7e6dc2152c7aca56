// The profile reader: a profile written out reads back as the same profile, and the list's
// lookups find what was read. The profile is the one the cursor reader it replaced (the oracle)
// gives.
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/Profile.h"

#include "CursorReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTagDocument doc;
    doc.LoadFromText(FuzzText(data, size));
    CProfile profile, oracle;
    const bool read = ReadProfileDocument(doc, profile);
    FUZZ_CHECK(CursorReadProfile(doc, oracle) == read);
    FUZZ_CHECK(oracle == profile);
    if (!read)
        return 0;
    FUZZ_CHECK(profile.m_skills.size() <= CountLinesWithTag(doc, "skill"));

    CTagDocument written;
    written.LoadFromText(FormatProfile(profile));
    CProfile back;
    FUZZ_CHECK(ReadProfileDocument(written, back));
    FUZZ_CHECK(back == profile);

    CProfileList list;
    list.AddProfile(profile);
    for (const CSkillLevel& s : profile.m_skills) {
        // The first skill of a name gives the level.
        for (const CSkillLevel& t : profile.m_skills)
            if (t.m_name == s.m_name) {
                FUZZ_CHECK(list.GetSkillLevel(profile.m_name, s.m_name) == t.m_level);
                break;
            }
        if (&s - profile.m_skills.data() > 50)
            break;
    }
    CMoney cost;
    for (int tier = -1; tier <= 7; ++tier)
        FUZZ_CHECK(list.GetCostByTier(profile.m_name, tier, cost) == (tier >= 0 && tier <= 6));
    FUZZ_CHECK(list.GetMarkupPercent(profile.m_name) == profile.m_markupPercent);
    return 0;
}
