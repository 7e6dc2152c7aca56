#pragma once

#include "RecordList.h"

#include <string>
#include <string_view>
#include <vector>

struct CHistoryItem
{
    std::string m_version;
    std::string m_title;
    std::string m_date;
    std::string m_authors;
    std::vector<std::string> m_commentLines;
    bool operator==(const CHistoryItem&) const = default;
};

// The program's own version history, read from the data directory's History.xml.
struct CVersionHistory
{
    std::string m_latestVersion; // the first non-empty version in file order
    CRecordList<CHistoryItem> m_items;
};

class CTagDocument;
// Replaces `history` with the items of the file; a missing or foreign file leaves it empty.
void ReadHistoryFile(const std::string& path, CVersionHistory& history);
void ReadHistoryDocument(const CTagDocument& document, CVersionHistory& history);
void ReadHistoryText(std::string_view text, CVersionHistory& history);
