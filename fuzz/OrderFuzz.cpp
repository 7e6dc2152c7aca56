// The order reader. Names resolve against a small fixed craft and against whatever crafts and
// techniques the same bytes give, so mutated orders keep finding formulas. An order written
// out reads back as the same order. The lines are those the cursor reader it replaced (the
// oracle) gives.
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/CraftFile.h"
#include "data/Repository.h"
#include "order/Order.h"

#include "CursorReaders.h"

namespace {

const char* const kCraft = "<craft>\n<craft-name>Smithing</craft-name>\n"
                           "<item>\n<item-name>Iron Blade</item-name>\n<item-tier>2</item-tier>\n"
                           "<item-resource>\n<resource-name>Iron Bar</resource-name>\n"
                           "<resource-optamount>3</resource-optamount>\n</item-resource>\n</item>\n"
                           "<item>\n<item-name>Helm</item-name>\n</item>\n</craft>\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    CRepository repo;
    {
        CTagDocument fixed;
        fixed.LoadFromText(kCraft);
        CCraft craft;
        ReadCraftDocument(fixed, craft);
        repo.AddCraft(std::move(craft));
        CTagDocument doc;
        doc.LoadFromText(text);
        CCraft own, group;
        ReadCraftDocument(doc, own);
        ReadTechniqueDocument(doc, group);
        repo.AddCraft(std::move(own));
        repo.AddTechniqueGroup(std::move(group));
    }

    COrder order;
    std::vector<std::string> skipped;
    const bool loaded = order.LoadOrderText(repo, text, true, &skipped);
    CTagDocument doc;
    doc.LoadFromText(text);
    std::vector<CCursorOrderLine> oracle;
    std::vector<std::string> oracleSkipped;
    FUZZ_CHECK(CursorReadOrder(repo, doc, oracle, oracleSkipped) == loaded);
    FUZZ_CHECK(oracleSkipped == skipped && oracle.size() == order.Size());
    for (size_t i = 0; i < oracle.size(); ++i) {
        const COrderLine& line = order.Lines()[i];
        FUZZ_CHECK(oracle[i] == (CCursorOrderLine{line.Name(), line.m_orderQty, line.m_techNames}));
    }
    // The file is an order when a line "<order>" comes before any line that closes the root
    // ("</#ROOT#>"), which ends the search for the top element.
    size_t top = 0;
    while (top < doc.LineCount() && doc.LineTag(top) != "order" && doc.LineTag(top) != "/#ROOT#")
        ++top;
    FUZZ_CHECK(loaded == (top < doc.LineCount() && doc.LineTag(top) == "order"));
    FUZZ_CHECK(order.Size() <= CountLinesWithTag(doc, "item"));
    for (const COrderLine& line : order.Lines()) {
        FUZZ_CHECK(line.m_orderQty != 0);
        FUZZ_CHECK(repo.FindFormulaAnyCraft(line.Name()) != nullptr);
    }

    const std::string written = order.FormatOrderFile();
    COrder back;
    FUZZ_CHECK(back.LoadOrderText(repo, written, true));
    FUZZ_CHECK(back.FormatOrderFile() == written);

    // Appending keeps the lines there are.
    const size_t before = order.Size();
    FUZZ_CHECK(order.LoadOrderText(repo, written, false));
    FUZZ_CHECK(order.Size() == 2 * before);
    return 0;
}
