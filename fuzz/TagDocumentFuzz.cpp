// The tagged document reader: the line index, the tag table, the element cursors (checked
// step by step against a plain scan of the lines) and the writer's output read back.
#include "FuzzCheck.h"

#include "data/TagDocument.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// What the cursors must give, worked out from each line's tag as the line rules give it, not
// from the document's index: for each tag asked about, the next line carrying it from every line.
class CPlainScan
{
public:
    CPlainScan(const CTagDocument& doc, const std::vector<std::string>& tags)
        : m_doc(doc)
    {
        std::vector<std::string_view> lineTags;
        for (size_t i = 0; i < doc.LineCount(); ++i)
            lineTags.push_back(CTagDocument::TagOf(doc.Line(i)));
        for (const std::string& t : tags)
            for (const std::string& name : {t, "/" + t}) {
                std::vector<int64_t>& next = m_next[name];
                next.assign(lineTags.size() + 1, -1);
                for (size_t i = lineTags.size(); i-- > 0;)
                    next[i] = lineTags[i] == name ? static_cast<int64_t>(i) : next[i + 1];
            }
    }

    // The first line from `from` to `last` (-1: to the end) carrying `tag`, or -1.
    int64_t Find(const std::string& tag, int64_t from, int64_t last) const
    {
        const std::vector<int64_t>& next = m_next.at(tag);
        const int64_t line = next[static_cast<size_t>(std::clamp<int64_t>(from, 0, next.size() - 1))];
        return (last >= 0 && line > last) ? -1 : line;
    }

    int64_t Next(const CTagNode& node, const CTagNode& parent) const
    {
        const int64_t start = std::max(node.Position(), parent.Position()) + 1;
        const int64_t close = Find("/" + parent.Tag(), start, -1);
        const int64_t sibling = parent.Position() >= 0 ? Find(parent.Tag(), parent.Position() + 1, -1) : -1;
        int64_t end = close;
        if (sibling >= 0 && (end < 0 || sibling < end))
            end = sibling;
        if (end >= 0 && end < start)
            return -1;
        return Find(node.Tag(), start, end);
    }

    std::string_view ChildText(const CTagNode& node, const std::string& child) const
    {
        // The element ends at its closing line or where the next element of its tag opens.
        const int64_t close = Find("/" + node.Tag(), node.Position() + 1, -1);
        const int64_t sibling = node.Position() >= 0 ? Find(node.Tag(), node.Position() + 1, -1) : -1;
        int64_t end = close;
        if (sibling >= 0 && (end < 0 || sibling < end))
            end = sibling;
        const int64_t line = Find(child, node.Position() + 1, end);
        return line < 0 ? std::string_view() : CTagDocument::TextOf(m_doc.Line(static_cast<size_t>(line)));
    }

private:
    const CTagDocument& m_doc;
    std::map<std::string, std::vector<int64_t>> m_next;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTagDocument doc;
    doc.LoadFromText(FuzzText(data, size));

    std::vector<std::string> tags; // distinct tags in order of first use, a few of them
    for (size_t i = 0; i < doc.LineCount(); ++i) {
        const std::string_view line = doc.Line(i);
        FUZZ_CHECK(line.find('\n') == std::string_view::npos);
        FUZZ_CHECK(doc.LineTag(i) == CTagDocument::TagOf(line));
        FUZZ_CHECK(doc.LineText(i) == CTagDocument::TextOf(line));
        // The tag table gives this line's tag an id that finds this very line.
        FUZZ_CHECK(doc.NextLineWithTag(doc.TagId(doc.LineTag(i)), static_cast<int64_t>(i), static_cast<int64_t>(i)) ==
                   static_cast<int64_t>(i));
        if (tags.size() < 4 && std::find(tags.begin(), tags.end(), doc.LineTag(i)) == tags.end())
            tags.emplace_back(doc.LineTag(i));
    }
    if (doc.TagId("a tag no line has\n") != -1)
        std::abort();

    // Three levels of cursors on the document's own first tags, as the readers nest them. The
    // first steps are compared.
    if (tags.size() >= 2) {
        const CTagNode root = CTagNode::Root();
        std::vector<std::string> asked(tags);
        asked.push_back(root.Tag());
        const CPlainScan plain(doc, asked);
        CTagNode outer(tags[0]);
        CTagNode inner(tags[1]); // kept from one outer element to the next, as the readers do
        int steps = 0;
        while (steps < 500) {
            const int64_t expected = plain.Next(outer, root);
            const bool found = outer.FindNext(doc, root);
            FUZZ_CHECK(found == (expected >= 0));
            if (!found)
                break;
            FUZZ_CHECK(outer.Position() == expected);
            FUZZ_CHECK(outer.ChildText(doc, tags[1]) == plain.ChildText(outer, tags[1]));
            while (++steps < 500) {
                const int64_t want = plain.Next(inner, outer);
                const bool ok = inner.FindNext(doc, outer);
                FUZZ_CHECK(ok == (want >= 0));
                if (!ok)
                    break;
                FUZZ_CHECK(inner.Position() == want);
                if (tags.size() >= 3)
                    FUZZ_CHECK(inner.ChildText(doc, tags[2]) == plain.ChildText(inner, tags[2]));
            }
        }
    }

    // The writer's lines read back as the tags and texts written.
    CTagWriter w;
    std::vector<std::pair<std::string, std::string>> written;
    for (size_t i = 0; i < doc.LineCount() && i < 200; ++i) {
        const std::string tag(doc.LineTag(i)), text(doc.LineText(i));
        if (i % 3 == 0) {
            w.OpenTag(tag);
            written.emplace_back(tag, "");
        } else {
            w.WriteElement(tag, text);
            written.emplace_back(tag, text);
        }
    }
    CTagDocument back;
    back.LoadFromText(w.Text());
    FUZZ_CHECK(back.LineCount() == written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        FUZZ_CHECK(back.LineTag(i) == written[i].first);
        FUZZ_CHECK(back.LineText(i) == written[i].second);
    }
    return 0;
}
