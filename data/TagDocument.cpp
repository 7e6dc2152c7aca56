#include "TagDocument.h"

#include "TextUtil.h"

#include <algorithm>
#include <cstring>

std::string_view CTagDocument::TagOf(std::string_view line)
{
    const size_t lt = line.find('<');
    if (lt == std::string_view::npos)
        return {};
    const size_t gt = line.find('>', lt + 1);
    if (gt == std::string_view::npos)
        return {};
    return line.substr(lt + 1, gt - lt - 1);
}

std::string_view CTagDocument::TextOf(std::string_view line)
{
    const size_t gt = line.find('>');
    if (gt == std::string_view::npos)
        return {};
    const size_t close = line.find("</", gt + 1);
    if (close == std::string_view::npos)
        return {};
    return line.substr(gt + 1, close - gt - 1);
}

bool CTagDocument::Load(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        // An unreadable file leaves the lines as they were; a file that opened but failed
        // while reading keeps what was read, like a line reader would.
        if (!text.empty())
            LoadFromText(std::move(text));
        return false;
    }
    LoadFromText(std::move(text));
    return true;
}

void CTagDocument::LoadFromText(std::string text)
{
    m_buffer = std::move(text);
    Index();
}

void CTagDocument::Index()
{
    m_lineBegin.clear();
    m_lineEnd.clear();
    m_lineTag.clear();
    m_tagNames.clear();
    m_tagIds.clear();
    m_linesByTag.clear();

    const char* data = m_buffer.data();
    const size_t size = m_buffer.size();
    // Offsets are 32-bit; a file beyond 4 GiB is read up to that size.
    const size_t limit = std::min<size_t>(size, UINT32_MAX);
    m_tagNames.reserve(64);

    size_t pos = 0;
    while (pos < limit) {
        const void* nl = std::memchr(data + pos, '\n', limit - pos);
        size_t end = nl ? static_cast<const char*>(nl) - data : limit;
        const size_t next = nl ? end + 1 : limit;
        if (nl && end > pos && data[end - 1] == '\r')
            --end; // CR LF line end
        size_t begin = pos;
        while (begin < end && IsTagSpace(data[begin]))
            ++begin;
        const uint32_t lineIndex = static_cast<uint32_t>(m_lineBegin.size());
        m_lineBegin.push_back(static_cast<uint32_t>(begin));
        m_lineEnd.push_back(static_cast<uint32_t>(end));

        const std::string_view tag = TagOf(std::string_view(data + begin, end - begin));
        auto it = m_tagIds.find(tag);
        int32_t id;
        if (it == m_tagIds.end()) {
            id = static_cast<int32_t>(m_tagNames.size());
            m_tagNames.push_back(tag);
            m_tagIds.emplace(tag, id);
            m_linesByTag.emplace_back();
        } else {
            id = it->second;
        }
        m_lineTag.push_back(id);
        m_linesByTag[id].push_back(lineIndex);
        pos = next;
    }
}

std::string_view CTagDocument::Line(size_t index) const
{
    return std::string_view(m_buffer.data() + m_lineBegin[index], m_lineEnd[index] - m_lineBegin[index]);
}

std::string_view CTagDocument::LineTag(size_t index) const
{
    return m_tagNames[m_lineTag[index]];
}

std::string_view CTagDocument::LineText(size_t index) const
{
    return TextOf(Line(index));
}

int32_t CTagDocument::TagId(std::string_view tag) const
{
    auto it = m_tagIds.find(tag);
    return it == m_tagIds.end() ? -1 : it->second;
}

int64_t CTagDocument::NextLineWithTag(int32_t tagId, int64_t from) const
{
    if (tagId < 0)
        return -1;
    const auto& lines = m_linesByTag[tagId];
    if (from < 0)
        from = 0;
    auto it = std::lower_bound(lines.begin(), lines.end(), static_cast<uint64_t>(from),
                               [](uint32_t line, uint64_t value) { return line < value; });
    return it == lines.end() ? -1 : static_cast<int64_t>(*it);
}

CTagNode::CTagNode(std::string tag, int64_t position)
    : m_tag(std::move(tag)), m_closeTag("/" + m_tag), m_position(position)
{
}

bool CTagNode::FindNext(const CTagDocument& document, const CTagNode& parent)
{
    const int64_t start = std::max(m_position, parent.m_position) + 1;
    const int64_t match = document.NextLineWithTag(document.TagId(m_tag), start);
    if (match < 0)
        return false;
    const int64_t close = document.NextLineWithTag(document.TagId(parent.m_closeTag), start);
    if (close >= 0 && close < match)
        return false;
    // The parent's element also ends where the next element of the parent's tag opens. In a
    // well-formed file that line always comes after the parent's closing line; in a file whose
    // closing lines are missing it keeps each child with its own parent, so the elements read
    // stay linear in the size of the file instead of every parent collecting all later children.
    if (parent.m_position >= 0) {
        const int64_t sibling = document.NextLineWithTag(document.TagId(parent.m_tag), parent.m_position + 1);
        if (sibling >= 0 && sibling < match)
            return false;
    }
    m_position = match;
    return true;
}

std::string_view CTagNode::ChildText(const CTagDocument& document, std::string_view childTag) const
{
    const int64_t start = m_position + 1;
    const int64_t match = document.NextLineWithTag(document.TagId(childTag), start);
    if (match < 0)
        return {};
    const int64_t close = document.NextLineWithTag(document.TagId(m_closeTag), start);
    if (close >= 0 && close < match)
        return {};
    return document.LineText(static_cast<size_t>(match));
}

void CTagWriter::Indent()
{
    if (m_depth > 0)
        m_text.append(static_cast<size_t>(m_depth), '\t');
}

void CTagWriter::OpenTag(std::string_view tag)
{
    Indent();
    m_text += '<';
    m_text += tag;
    m_text += '>';
    m_text += kLineEnd;
    ++m_depth;
}

void CTagWriter::WriteElement(std::string_view tag, std::string_view text)
{
    Indent();
    m_text += '<';
    m_text += tag;
    m_text += '>';
    m_text += text;
    m_text += "</";
    m_text += tag;
    m_text += '>';
    m_text += kLineEnd;
}

void CTagWriter::CloseTag(std::string_view tag)
{
    --m_depth;
    Indent();
    m_text += "</";
    m_text += tag;
    m_text += '>';
    m_text += kLineEnd;
}

bool CTagWriter::Save(const std::string& path) const
{
    return AtomicWriteFile(path, m_text);
}
