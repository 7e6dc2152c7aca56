// The price list reader: lookups take the first entry of a name, and a list written out reads
// back as the same entries.
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/PriceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    CPriceList list;
    list.LoadFromText(text);

    const auto& entries = list.Entries();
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
