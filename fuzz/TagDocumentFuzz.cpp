// The tagged document reader: the line index, the tag table, the element cursors (checked
// step by step against a plain scan of the lines) and the writer's output read back.
#include "FuzzCheck.h"

#include "data/TagDocument.h"

#include <algorithm>
#include <vector>

namespace {

// What a cursor step must give, found by looking at every line in turn.
int64_t ScanFor(const CTagDocument& doc, std::string_view tag, int64_t from, int64_t last)
{
    const int64_t count = static_cast<int64_t>(doc.LineCount());
    const int64_t end = (last >= 0 && last < count) ? last + 1 : count;
    for (int64_t i = std::max<int64_t>(from, 0); i < end; ++i)
        if (doc.LineTag(static_cast<size_t>(i)) == tag)
            return i;
    return -1;
}

int64_t ExpectedNext(const CTagDocument& doc, const CTagNode& node, const CTagNode& parent)
{
    const int64_t start = std::max(node.Position(), parent.Position()) + 1;
    const int64_t close = ScanFor(doc, "/" + parent.Tag(), start, -1);
    const int64_t sibling = parent.Position() >= 0 ? ScanFor(doc, parent.Tag(), parent.Position() + 1, -1) : -1;
    int64_t end = close;
    if (sibling >= 0 && (end < 0 || sibling < end))
        end = sibling;
    if (end >= 0 && end < start)
        return -1;
    return ScanFor(doc, node.Tag(), start, end);
}

std::string_view ExpectedChildText(const CTagDocument& doc, const CTagNode& node, std::string_view child)
{
    const int64_t close = ScanFor(doc, "/" + node.Tag(), node.Position() + 1, -1);
    const int64_t line = ScanFor(doc, child, node.Position() + 1, close);
    return line < 0 ? std::string_view() : doc.LineText(static_cast<size_t>(line));
}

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
        FUZZ_CHECK(doc.NextLineWithTag(doc.TagId(doc.LineTag(i)), static_cast<int64_t>(i),
                                       static_cast<int64_t>(i)) == static_cast<int64_t>(i));
        if (tags.size() < 4 && std::find(tags.begin(), tags.end(), doc.LineTag(i)) == tags.end())
            tags.emplace_back(doc.LineTag(i));
    }
    if (doc.TagId("a tag no line has\n") != -1)
        std::abort();

    // Three levels of cursors on the document's own first tags, as the readers nest them. The
    // plain scan is quadratic, so only the first steps are compared.
    if (tags.size() >= 2) {
        const CTagNode root = CTagNode::Root();
        CTagNode outer(tags[0]);
        CTagNode inner(tags[1]); // kept from one outer element to the next, as the readers do
        int steps = 0;
        while (steps < 300) {
            const int64_t expected = ExpectedNext(doc, outer, root);
            const bool found = outer.FindNext(doc, root);
            FUZZ_CHECK(found == (expected >= 0));
            if (!found)
                break;
            FUZZ_CHECK(outer.Position() == expected);
            FUZZ_CHECK(outer.ChildText(doc, tags[1]) == ExpectedChildText(doc, outer, tags[1]));
            while (++steps < 300) {
                const int64_t want = ExpectedNext(doc, inner, outer);
                const bool ok = inner.FindNext(doc, outer);
                FUZZ_CHECK(ok == (want >= 0));
                if (!ok)
                    break;
                FUZZ_CHECK(inner.Position() == want);
                if (tags.size() >= 3)
                    FUZZ_CHECK(inner.ChildText(doc, tags[2]) == ExpectedChildText(doc, inner, tags[2]));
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
