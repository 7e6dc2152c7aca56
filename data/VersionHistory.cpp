/*
 * Reads the program's version history markup into a CVersionHistory. A tag vocabulary names the
 * history, item and comment elements and their fields, and ScanTags walks the text, calling the
 * reader's Open, Field and Close. Items are built where the list keeps them and added on Close,
 * and comment lines join the item open when they start. The file and document entry points both
 * end in ReadHistoryText, which then takes the first non-empty version as the latest.
 */
#include "VersionHistory.h"

#include "data/TagDocument.h"
#include "data/TagVocabulary.h"

namespace {

struct CHistoryVocabulary : CTagVocabulary
{
    enum Kind { History, Item, Comment };
    CHistoryVocabulary()
    {
        AddElement("history", -1);
        AddElement("historyitem", History);
        AddElement("item-comment", Item);
        // Field indexes these four tags in this same order into version, title, date and authors,
        // so reordering them would mix up the fields.
        for (const char* tag : {"historyitem-version", "historyitem-title", "historyitem-date", "historyitem-authors"})
            AddField(Item, tag);
        AddField(Comment, "comment-line");
    }
};

class CHistoryReader
{
public:
    explicit CHistoryReader(CVersionHistory& history)
        : m_items(history.m_items)
    { }

    void Open(int kind)
    {
        if (kind == CHistoryVocabulary::Item) {
            // The item is built in place and added to the list when it ends.
            m_item = m_items.size();
            m_open = &m_items.Open();
            m_itemOpen = true;
        } else if (kind == CHistoryVocabulary::Comment) {
            // A comment belongs to the item open at its line and may take its text later.
            m_commentItem = m_item;
            m_open->m_commentLines.emplace_back();
        }
    }

    void Field(int kind, int field, std::string_view text)
    {
        if (kind == CHistoryVocabulary::Comment) {
            // While the comment's item is still open it is reached through m_open; otherwise it is
            // fetched from the list by its place.
            CHistoryItem& h = m_itemOpen && m_commentItem == m_item ? *m_open : m_items.Mutable(m_commentItem);
            h.m_commentLines.back() = text;
            return;
        }
        std::string* fields[] = {&m_open->m_version, &m_open->m_title, &m_open->m_date, &m_open->m_authors};
        *fields[field] = text;
    }

    void Close(int kind)
    {
        if (kind != CHistoryVocabulary::Item)
            return;
        m_items.AddOpened();
        m_open = nullptr;
        m_itemOpen = false;
    }

private:
    CRecordList<CHistoryItem>& m_items;
    CHistoryItem* m_open = nullptr; // the open item, built where the list keeps it
    size_t m_item = 0;              // the open or last item's place in the list
    bool m_itemOpen = false;
    size_t m_commentItem = 0;
};

} // namespace

void ReadHistoryText(std::string_view text, CVersionHistory& history)
{
    // Built on the first call and shared by every later one.
    static const CHistoryVocabulary vocabulary;
    // Cleared first, so a second read replaces the earlier items rather than adding to them.
    history = CVersionHistory();
    CHistoryReader reader(history);
    ScanTags(text, vocabulary, reader);
    // For example, versions "", "2.1", "2.0" in file order give "2.1"; with no non-empty version
    // the latest stays empty.
    for (const CHistoryItem& h : history.m_items)
        if (!h.m_version.empty()) {
            history.m_latestVersion = h.m_version;
            break;
        }
}

void ReadHistoryDocument(const CTagDocument& doc, CVersionHistory& history)
{
    ReadHistoryText(doc.Text(), history);
}

void ReadHistoryFile(const std::string& path, CVersionHistory& history)
{
    CTagDocument doc;
    doc.Load(path);
    ReadHistoryDocument(doc, history);
}
