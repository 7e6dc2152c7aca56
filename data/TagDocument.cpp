#include "TagDocument.h"

#include "TextUtil.h"

#include <algorithm>
#include <cstring>
#include <new>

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

namespace {

uint64_t NextSerial()
{
    static uint64_t serial = 0; // documents are used by one thread at a time
    return ++serial;
}

} // namespace

bool CTagDocument::Load(const std::string& path, std::string* error)
{
    std::string text;
    const bool read = ReadWholeFile(path, text, kMaxReadSize, error);
    // An unreadable file leaves the lines as they were; a file that opened but failed while
    // reading keeps what was read, like a line reader would.
    if (!read && text.empty())
        return false;
    LoadFromText(std::move(text));
    return read;
}

void CTagDocument::LoadFromText(std::string text)
{
    m_buffer = std::move(text);
    m_serial = NextSerial();
    m_indexed = false;
    m_lineBegin = {};
    m_lineEnd = {};
    m_lineTag = {};
    m_tagNames = {};
    m_table = {};
    m_linesByTag = {};
}

// Every byte counts: tags that share their length, start and end (a hostile file may hold
// thousands) still spread over the table. Eight bytes at a time, multiplied and folded; the
// last word is read overlapping the one before, and a tag of under eight bytes is read as two
// overlapping halves (or its first, middle and last byte), so that no load has a variable size.
uint32_t CTagDocument::HashTag(std::string_view tag)
{
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const auto* p = reinterpret_cast<const unsigned char*>(tag.data());
    const size_t n = tag.size();
    uint64_t h = 0xC2B2AE3D27D4EB4Full ^ (n * kMul);
    if (n >= 8) {
        uint64_t word;
        size_t i = 0;
        for (; i + 8 < n; i += 8) {
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * kMul;
            h ^= h >> 32;
        }
        std::memcpy(&word, p + n - 8, 8);
        h = (h ^ word) * kMul;
    } else if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        h = (h ^ ((uint64_t(hi) << 32) | lo)) * kMul;
    } else if (n > 0) {
        h = (h ^ ((uint64_t(p[0]) << 16) | (uint64_t(p[n / 2]) << 8) | p[n - 1])) * kMul;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

size_t CTagDocument::Slot(std::string_view tag) const
{
    const size_t mask = m_table.size() - 1;
    size_t slot = HashTag(tag) & mask;
    while (m_table[slot] != 0 && m_tagNames[m_table[slot] - 1] != tag)
        slot = (slot + 1) & mask;
    return slot;
}

int32_t CTagDocument::Intern(std::string_view tag) const
{
    size_t slot = Slot(tag);
    if (m_table[slot] != 0)
        return m_table[slot] - 1;
    const auto id = static_cast<int32_t>(m_tagNames.size());
    m_tagNames.push_back(tag);
    m_linesByTag.emplace_back();
    m_table[slot] = id + 1;
    if (m_tagNames.size() * 2 > m_table.size()) {
        // Keep the table at most half full.
        std::vector<int32_t> old(m_table.size() * 2, 0);
        old.swap(m_table);
        for (int32_t entry : old)
            if (entry != 0)
                m_table[Slot(m_tagNames[entry - 1])] = entry;
    }
    return id;
}

void CTagDocument::IndexOrEmpty() const
{
    try {
        Index();
    } catch (const std::bad_alloc&) {
        // Too many lines for the memory at hand: the document has none.
        m_lineBegin = {};
        m_lineEnd = {};
        m_lineTag = {};
        m_tagNames = {};
        m_linesByTag = {};
        m_table.assign(64, 0);
    }
}

void CTagDocument::Index() const
{
    m_indexed = true;
    m_lineBegin.clear();
    m_lineEnd.clear();
    m_lineTag.clear();
    m_tagNames.clear();
    m_linesByTag.clear();
    m_table.assign(64, 0);

    const char* data = m_buffer.data();
    // Offsets are 32-bit; a file beyond 4 GiB is read up to that size.
    const size_t limit = std::min<size_t>(m_buffer.size(), UINT32_MAX);
    const size_t expectedLines = limit / 24 + 1;
    m_lineBegin.reserve(expectedLines);
    m_lineEnd.reserve(expectedLines);
    m_lineTag.reserve(expectedLines);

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
        const auto lineIndex = static_cast<uint32_t>(m_lineBegin.size());
        m_lineBegin.push_back(static_cast<uint32_t>(begin));
        m_lineEnd.push_back(static_cast<uint32_t>(end));

        // The tag, as TagOf finds it; a trimmed line usually starts with its "<".
        std::string_view tag;
        const char* p = data + begin;
        const char* e = data + end;
        const char* lt = (p < e && *p == '<') ? p : static_cast<const char*>(std::memchr(p, '<', e - p));
        if (lt) {
            const char* gt = lt + 1;
            while (gt < e && *gt != '>')
                ++gt;
            if (gt < e)
                tag = std::string_view(lt + 1, static_cast<size_t>(gt - lt - 1));
        }
        const int32_t id = Intern(tag);
        m_lineTag.push_back(id);
        m_linesByTag[id].push_back(lineIndex);
        pos = next;
    }
}

std::string_view CTagDocument::Line(size_t index) const
{
    Indexed();
    return std::string_view(m_buffer.data() + m_lineBegin[index], m_lineEnd[index] - m_lineBegin[index]);
}

std::string_view CTagDocument::LineTag(size_t index) const
{
    Indexed();
    return m_tagNames[m_lineTag[index]];
}

std::string_view CTagDocument::LineText(size_t index) const
{
    return TextOf(Line(index));
}

int32_t CTagDocument::TagId(std::string_view tag) const
{
    Indexed();
    if (m_table.empty())
        return -1;
    const int32_t entry = m_table[Slot(tag)];
    return entry - 1;
}

int64_t CTagDocument::NextLineWithTag(int32_t tagId, int64_t from, int64_t last) const
{
    if (tagId < 0)
        return -1;
    Indexed();
    if (from < 0)
        from = 0;
    const int64_t count = static_cast<int64_t>(m_lineTag.size());
    const int64_t end = (last >= 0 && last < count) ? last + 1 : count;
    // The line sought is usually near (a child a few lines after its element, a closing line a
    // few dozen lines on): look through the next lines' tags, which lie side by side, before
    // searching the tag's whole list.
    constexpr int64_t kNear = 64;
    const int64_t nearEnd = std::min(end, from + kNear);
    for (int64_t line = from; line < nearEnd; ++line)
        if (m_lineTag[static_cast<size_t>(line)] == tagId)
            return line;
    if (nearEnd >= end)
        return -1;
    const auto& lines = m_linesByTag[tagId];
    auto it = std::lower_bound(lines.begin(), lines.end(), static_cast<uint64_t>(nearEnd),
                               [](uint32_t line, uint64_t value) { return line < value; });
    if (it == lines.end() || static_cast<int64_t>(*it) >= end)
        return -1;
    return static_cast<int64_t>(*it);
}

CTagNode::CTagNode(std::string tag, int64_t position)
    : m_tag(std::move(tag))
    , m_closeTag("/" + m_tag)
    , m_position(position)
{ }

const CTagNode::CBounds& CTagNode::Ids(const CTagDocument& document) const
{
    CBounds& b = m_bounds;
    if (b.m_document != &document || b.m_serial != document.Serial()) {
        b.m_document = &document;
        b.m_serial = document.Serial();
        b.m_tagId = document.TagId(m_tag);
        b.m_closeId = document.TagId(m_closeTag);
        b.m_position = -2;
    }
    return b;
}

const CTagNode::CBounds& CTagNode::Bounds(const CTagDocument& document) const
{
    CBounds& b = m_bounds;
    Ids(document);
    if (b.m_position != m_position) {
        b.m_position = m_position;
        b.m_closeLine = document.NextLineWithTag(b.m_closeId, m_position + 1);
        b.m_siblingLine = m_position >= 0 ? document.NextLineWithTag(b.m_tagId, m_position + 1) : -1;
    }
    return b;
}

bool CTagNode::FindNext(const CTagDocument& document, const CTagNode& parent)
{
    const CBounds& own = Ids(document);
    const CBounds& outer = parent.Bounds(document);
    const int64_t start = std::max(m_position, parent.m_position) + 1;
    // The parent's element ends at its closing line. Once this cursor has moved past the
    // parent's line, a closing line before the start no longer counts, so look again from there.
    int64_t close = outer.m_closeLine;
    if (close >= 0 && close < start)
        close = document.NextLineWithTag(outer.m_closeId, start);
    // The parent's element also ends where the next element of the parent's tag opens. In a
    // well-formed file that line always comes after the parent's closing line; in a file whose
    // closing lines are missing it keeps each child with its own parent, so the elements read
    // stay linear in the size of the file instead of every parent collecting all later children.
    int64_t end = close;
    if (outer.m_siblingLine >= 0 && (end < 0 || outer.m_siblingLine < end))
        end = outer.m_siblingLine;
    // A line carrying this cursor's tag matches even where it would also end the parent.
    const int64_t match = document.NextLineWithTag(own.m_tagId, start, end);
    if (match < 0)
        return false;
    m_position = match;
    return true;
}

int32_t CTagName::Id(const CTagDocument& document) const
{
    if (m_document != &document || m_serial != document.Serial()) {
        m_document = &document;
        m_serial = document.Serial();
        m_id = document.TagId(m_name);
    }
    return m_id;
}

std::string_view CTagNode::ChildText(const CTagDocument& document, std::string_view childTag) const
{
    return ChildText(document, CTagName(childTag));
}

std::string_view CTagNode::ChildText(const CTagDocument& document, const CTagName& childTag) const
{
    const CBounds& own = Bounds(document);
    // The element ends at its closing line or, when closing lines are missing, where the next
    // element of its own tag opens, as for FindNext: otherwise every unclosed element would take
    // the text of a child far below it, and a reader copying those texts would copy one line
    // once per element.
    int64_t end = own.m_closeLine;
    if (own.m_siblingLine >= 0 && (end < 0 || own.m_siblingLine < end))
        end = own.m_siblingLine;
    const int64_t match = document.NextLineWithTag(childTag.Id(document), m_position + 1, end);
    return match < 0 ? std::string_view() : document.LineText(static_cast<size_t>(match));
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

bool CTagWriter::Save(const std::string& path, std::string* error) const
{
    return AtomicWriteFile(path, m_text, error);
}
