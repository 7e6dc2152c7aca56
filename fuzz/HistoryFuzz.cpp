// The version history reader, and the same history as the cursor reader it replaced (the oracle).
#include "FuzzCheck.h"
#include "FuzzDocs.h"

#include "data/VersionHistory.h"

#include "CursorReaders.h"

// Reads the input as a tagged document into a history already holding stale items and a stale
// latest version, so the checks catch anything the reader fails to replace. There may be no more
// items than historyitem lines and no more comment lines than item-comment lines. The latest
// version must equal the first non-empty item version, or be empty when none is read. A fresh
// history from CursorReadHistory must match exactly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTagDocument doc;
    doc.LoadFromText(FuzzText(data, size));
    CVersionHistory history;
    history.m_latestVersion = "left over";
    history.m_items = {CHistoryItem{}, CHistoryItem{"1", "left", "over", "", {"line"}}, CHistoryItem{}};
    ReadHistoryDocument(doc, history);

    FUZZ_CHECK(history.m_items.size() <= CountLinesWithTag(doc, "historyitem"));
    std::string firstVersion;
    size_t comments = 0;
    for (const CHistoryItem& item : history.m_items) {
        if (firstVersion.empty())
            firstVersion = item.m_version;
        comments += item.m_commentLines.size();
    }
    FUZZ_CHECK(history.m_latestVersion == firstVersion);
    FUZZ_CHECK(comments <= CountLinesWithTag(doc, "item-comment"));

    CVersionHistory oracle;
    CursorReadHistory(doc, oracle);
    FUZZ_CHECK(oracle.m_latestVersion == history.m_latestVersion && oracle.m_items == history.m_items);
    return 0;
}
