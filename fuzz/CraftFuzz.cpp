// The craft file reader. Every element read stands on a line of its own, so each list is at
// most as long as its tag's lines; reading the same document twice gives the same craft, and
// the cursor reader it replaced (the oracle) gives the same craft too.
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/CraftFile.h"

#include "CursorReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTagDocument doc;
    doc.LoadFromText(FuzzText(data, size));
    CCraft craft;
    ReadCraftDocument(doc, craft);

    FUZZ_CHECK(craft.m_formulas.size() <= CountLinesWithTag(doc, "item"));
    size_t details = 0, infos = 0, bonuses = 0, resources = 0;
    for (const CFormula& f : craft.m_formulas) {
        FUZZ_CHECK(f.m_slotList.size() >= 2 && f.m_slotList.front() == ',' && f.m_slotList.back() == ',');
        FUZZ_CHECK(f.m_qtyProduced != 0);
        FUZZ_CHECK(f.m_maxTechs == DefaultMaxTechs(f.m_tier) || f.m_maxTechs != 0);
        FUZZ_CHECK(f.m_groupIds == ParseGroupIds(f.m_group));
        for (const CResource& r : f.m_resources)
            FUZZ_CHECK(r.m_minAmount != 0 || r.m_optAmount == 0);
        details += f.m_details.size();
        infos += f.m_infos.size();
        bonuses += f.m_bonuses.size();
        resources += f.m_resources.size();
    }
    FUZZ_CHECK(details <= CountLinesWithTag(doc, "item-detail"));
    FUZZ_CHECK(infos <= CountLinesWithTag(doc, "item-info"));
    FUZZ_CHECK(bonuses <= CountLinesWithTag(doc, "item-bonus"));
    FUZZ_CHECK(resources <= CountLinesWithTag(doc, "item-resource"));

    CCraft again;
    ReadCraftDocument(doc, again);
    FUZZ_CHECK(again.m_name == craft.m_name && again.m_formulas == craft.m_formulas);

    CCraft oracle;
    CursorReadCraft(doc, oracle);
    FUZZ_CHECK(oracle.m_name == craft.m_name && oracle.m_icon == craft.m_icon &&
               oracle.m_description == craft.m_description && oracle.m_formulas == craft.m_formulas);
    // A second file read into the same craft, as a craft folder's files are.
    ReadCraftDocument(doc, again);
    CursorReadCraft(doc, oracle);
    FUZZ_CHECK(oracle.m_name == again.m_name && oracle.m_formulas == again.m_formulas);
    return 0;
}
