// The technique file reader, with the same bounds as the craft reader, and the same group as
// the cursor reader it replaced (the oracle).
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/CraftFile.h"

#include "CursorReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTagDocument doc;
    doc.LoadFromText(FuzzText(data, size));
    CCraft group;
    group.m_name = "Group";
    ReadTechniqueDocument(doc, group);

    FUZZ_CHECK(group.m_name == "Group");
    FUZZ_CHECK(group.m_formulas.size() <= CountLinesWithTag(doc, "tech"));
    size_t bonuses = 0, components = 0;
    for (const CTechnique& t : group.m_formulas) {
        FUZZ_CHECK(t.m_slotList.size() >= 2 && t.m_slotList.front() == ',' && t.m_slotList.back() == ',');
        FUZZ_CHECK(t.m_groupIds == ParseGroupIds(t.m_group));
        for (const CResource& r : t.m_resources)
            FUZZ_CHECK(r.m_skill == "Tech");
        bonuses += t.m_bonuses.size();
        components += t.m_resources.size();
    }
    FUZZ_CHECK(bonuses <= CountLinesWithTag(doc, "tech-bonus"));
    FUZZ_CHECK(components <= CountLinesWithTag(doc, "tech-component"));

    CCraft again;
    again.m_name = "Group";
    ReadTechniqueDocument(doc, again);
    FUZZ_CHECK(again.m_formulas == group.m_formulas);

    CCraft oracle;
    oracle.m_name = "Group";
    CursorReadTechnique(doc, oracle);
    FUZZ_CHECK(oracle.m_name == "Group" && oracle.m_formulas == group.m_formulas);
    return 0;
}
