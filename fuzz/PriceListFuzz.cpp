// The price list reader: lookups take the first entry of a name, and a list written out reads
// back as the same entries. The entries are those the cursor reader it replaced (the oracle)
// gives; the inventory reader, of the same shape, is held to its oracle here too.
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/Inventory.h"
#include "data/PriceList.h"
#include "data/TagDocument.h"

#include "CursorReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    CPriceList list;
    list.LoadFromText(text);

    const auto& entries = list.Entries();
    CTagDocument doc;
    doc.LoadFromText(text);
    std::vector<CComponentPrice> oracle;
    CursorReadPriceList(doc, oracle);
    FUZZ_CHECK(oracle == entries);
    CInventory inventory, oracleInventory;
    inventory.LoadFromText(text);
    CursorReadInventory(doc, oracleInventory);
    FUZZ_CHECK(inventory.Entries() == oracleInventory.Entries());

    for (size_t i = 0; i < entries.size(); ++i) {
        const CComponentPrice* first = list.Find(entries[i].m_name);
        FUZZ_CHECK(first && first->m_name == entries[i].m_name && first <= &entries[i]);
        FUZZ_CHECK(list.FindComponentPrice(entries[i].m_name) == *first);
    }
    if (!list.Find("\n"))
        FUZZ_CHECK(list.FindComponentPrice("\n").m_type == "Other");

    CPriceList back;
    back.LoadFromText(FormatPriceList(entries));
    FUZZ_CHECK(back.Entries() == entries);
    return 0;
}
