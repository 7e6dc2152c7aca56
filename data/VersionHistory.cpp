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
            m_items.emplace_back();
        } else if (kind == CHistoryVocabulary::Comment) {
            // A comment belongs to the item open at its line and may take its text later.
            m_commentItem = m_items.size() - 1;
            m_items.back().m_commentLines.emplace_back();
        }
    }

    void Field(int kind, int field, std::string_view text)
    {
        if (kind == CHistoryVocabulary::Comment) {
            m_items[m_commentItem].m_commentLines.back() = text;
            return;
        }
        CHistoryItem& h = m_items.back();
        std::string* fields[] = {&h.m_version, &h.m_title, &h.m_date, &h.m_authors};
        *fields[field] = text;
    }

    void Close(int) { }

private:
    std::vector<CHistoryItem>& m_items;
    size_t m_commentItem = 0;
};

} // namespace

void ReadHistoryText(std::string_view text, CVersionHistory& history)
{
    static const CHistoryVocabulary vocabulary;
    history = CVersionHistory();
    CHistoryReader reader(history);
    ScanTags(text, vocabulary, reader);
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
