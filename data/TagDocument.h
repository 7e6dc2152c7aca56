#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTagNode;

// A loaded tagged file: its lines, left-trimmed, in file order. The readers of the file formats
// read its text in one pass (ScanTags); the line index that the cursors below use is built the
// first time a line or a cursor asks for it: each line's tag interned, and for every tag the
// sorted list of lines that carry it, so that cursor queries answer by binary search.
class CTagDocument
{
public:
    CTagDocument() = default;
    CTagDocument(const CTagDocument&) = delete;
    CTagDocument& operator=(const CTagDocument&) = delete;

    // Reads the file at `path`. Returns false if it cannot be opened (the document keeps its
    // previous lines) or cannot be read to the end; given `error`, the reason is stored there.
    bool Load(const std::string& path, std::string* error = nullptr);
    // Replaces the lines with those of `text`, as if it had been read from a file.
    void LoadFromText(std::string text);

    // The text as loaded, line ends included.
    std::string_view Text() const { return m_buffer; }

    size_t LineCount() const
    {
        Indexed();
        return m_lineBegin.size();
    }
    std::string_view Line(size_t index) const;
    // The tag of a line: the text strictly between its first "<" and the first ">" after it.
    std::string_view LineTag(size_t index) const;
    // The text of a line: between its first ">" and the first "</" after that.
    std::string_view LineText(size_t index) const;

    static std::string_view TagOf(std::string_view line);
    static std::string_view TextOf(std::string_view line);

    // Interned id of a tag, or -1 when no line carries it.
    int32_t TagId(std::string_view tag) const;
    // First line at or after `from` carrying the tag `tagId`, or -1. With `last` not negative,
    // lines after `last` are not looked at (-1 when the tag comes only after it).
    int64_t NextLineWithTag(int32_t tagId, int64_t from, int64_t last = -1) const;
    // Changes whenever the lines change, so that cursors know when their cached ids are stale.
    uint64_t Serial() const { return m_serial; }
    // The hash of the tag table, over all of a tag's bytes.
    static uint32_t HashTag(std::string_view tag);

private:
    void Indexed() const
    {
        if (!m_indexed)
            IndexOrEmpty();
    }
    void IndexOrEmpty() const;
    void Index() const;
    int32_t Intern(std::string_view tag) const;
    size_t Slot(std::string_view tag) const;

    std::string m_buffer;
    uint64_t m_serial = 0;
    // The line index, built on first use.
    mutable bool m_indexed = false;
    mutable std::vector<uint32_t> m_lineBegin; // offsets into m_buffer, after the left trim
    mutable std::vector<uint32_t> m_lineEnd;
    mutable std::vector<int32_t> m_lineTag; // interned tag id of each line
    // Tag names view m_buffer, which never moves while the document lives. The intern table is
    // open-addressed (ids + 1, 0 for an empty slot); a file has few distinct tags.
    mutable std::vector<std::string_view> m_tagNames;
    mutable std::vector<int32_t> m_table;
    mutable std::vector<std::vector<uint32_t>> m_linesByTag;
};

// A child tag that a reader asks for again and again: its id in a document is looked up once
// and remembered. The name is viewed, not copied: it must outlive the object (a literal does).
class CTagName
{
public:
    explicit CTagName(std::string_view name)
        : m_name(name)
    { }

    std::string_view Name() const { return m_name; }
    int32_t Id(const CTagDocument& document) const;

private:
    std::string_view m_name;
    mutable const CTagDocument* m_document = nullptr;
    mutable uint64_t m_serial = 0;
    mutable int32_t m_id = -1;
};

// An element cursor: the tag it looks for and the line where it last matched (-1 before).
class CTagNode
{
public:
    explicit CTagNode(std::string tag, int64_t position = -1);

    const std::string& Tag() const { return m_tag; }
    int64_t Position() const { return m_position; }

    // Moves to the next line carrying this cursor's tag after max(position, parent position),
    // unless a line closing the parent's element comes first.
    bool FindNext(const CTagDocument& document, const CTagNode& parent);
    // Text of the first line with `childTag` after this cursor's line and before the line
    // closing this cursor's element; empty when there is none.
    std::string_view ChildText(const CTagDocument& document, std::string_view childTag) const;
    std::string_view ChildText(const CTagDocument& document, const CTagName& childTag) const;

    // The root cursor "#ROOT#" at position -1.
    static CTagNode Root() { return CTagNode("#ROOT#"); }

private:
    // What a cursor knows about the element it stands on in one document, computed once per
    // position: its tag ids and the lines where the element ends.
    struct CBounds
    {
        const CTagDocument* m_document = nullptr;
        uint64_t m_serial = 0;
        int64_t m_position = -2;
        int32_t m_tagId = -1;
        int32_t m_closeId = -1;
        int64_t m_closeLine = -1;   // the next line closing the element, -1 for none
        int64_t m_siblingLine = -1; // the next line opening an element of the same tag, -1 for none
    };
    const CBounds& Ids(const CTagDocument& document) const;    // tag ids only
    const CBounds& Bounds(const CTagDocument& document) const; // ids and the element's end

    std::string m_tag;
    std::string m_closeTag; // "/" + tag
    int64_t m_position;
    mutable CBounds m_bounds;
};

// Writes a tagged document into a text buffer, one element per line, one tab of indentation
// per nesting level. Nothing is escaped: tags and texts are written as they are.
class CTagWriter
{
public:
    void OpenTag(std::string_view tag);
    void WriteElement(std::string_view tag, std::string_view text);
    void CloseTag(std::string_view tag);

    const std::string& Text() const { return m_text; }
    int Depth() const { return m_depth; }
    // Writes the buffer to `path` atomically; the reason of a failure goes to `error`.
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    void Indent();

    std::string m_text;
    int m_depth = 0;
};
