#include "VersionHistory.h"

#include "data/TagDocument.h"

void ReadHistoryDocument(const CTagDocument& doc, CVersionHistory& history)
{
    history = CVersionHistory();
    const CTagNode root = CTagNode::Root();
    CTagNode top("history");
    CTagNode item("historyitem");
    CTagNode comment("item-comment");
    if (!top.FindNext(doc, root))
        return;
    while (item.FindNext(doc, top)) {
        CHistoryItem h;
        h.m_version = std::string(item.ChildText(doc, "historyitem-version"));
        h.m_title = std::string(item.ChildText(doc, "historyitem-title"));
        h.m_date = std::string(item.ChildText(doc, "historyitem-date"));
        h.m_authors = std::string(item.ChildText(doc, "historyitem-authors"));
        while (comment.FindNext(doc, item))
            h.m_commentLines.emplace_back(comment.ChildText(doc, "comment-line"));
        if (history.m_latestVersion.empty())
            history.m_latestVersion = h.m_version;
        history.m_items.push_back(std::move(h));
    }
}

void ReadHistoryFile(const std::string& path, CVersionHistory& history)
{
    CTagDocument doc;
    doc.Load(path);
    ReadHistoryDocument(doc, history);
}
