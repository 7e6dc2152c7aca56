/*
 * Tests a line-based tag reader and writer. CTagDocument splits text into left-trimmed lines and
 * reads from each line a tag (between the first "<" and the next ">") and a text (from that ">" up
 * to the next "</"). CTagNode is a cursor that finds the next element of its tag inside a parent
 * and reads child texts up to the element's closing line. CTagWriter builds tab-indented text and
 * saves it, and ReadWholeFile is checked for the files it refuses and the reason it reports.
 * Cursors keep their position between FindNext calls, so an inner cursor's loop sits inside its
 * parent's loop.
 */
#include "data/TagDocument.h"
#include "TestUtil.h"

#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include "data/Platform.h"

#include <cstdio>
#include <set>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// One input line with the tag and text that CTagDocument is expected to read from it.
struct LineCase
{
    const char* line;
    const char* tag;
    const char* text;
};

TEST(TagDocument, TagAndTextOfALine)
{
    // The tag keeps attributes, a leading "/" and trailing spaces, and text before the first "<"
    // is skipped. The text keeps "&amp;" and a ">" as written, runs to the first "</" after the
    // tag, and is empty when there is none. A line without a closed "<...>" gives an empty tag and
    // text.
    const LineCase cases[] = {
        {"<item>", "item", ""},
        {"</item>", "/item", ""},
        {"<item-name>Iron Blade</item-name>", "item-name", "Iron Blade"},
        {"<item id=1>", "item id=1", ""},
        {"<item >", "item ", ""},
        {"<item-name> x </item-name>", "item-name", " x "},
        {"<a>1 > 0</a>", "a", "1 > 0"},
        {"<a>&amp;</a>", "a", "&amp;"},
        {"<a>x</b>y</a>", "a", "x"}, // the text ends at the first "</" after the first ">"
        {"<a>x</a></a>", "a", "x"},
        {"<a></a>x</a>", "a", ""},
        {"<a>1 </ 2</a>", "a", "1 "},
        {"<a>x <b> y</a>", "a", "x <b> y"},
        {"<item><item-name>x</item-name>", "item", "<item-name>x"},
        {"<?xml version=\"1.0\"?>", "?xml version=\"1.0\"?", ""},
        {"<!-- note -->", "!-- note --", ""},
        {"no tags here", "", ""},
        {"<>", "", ""},
        {"<open", "", ""},
        {"text > before <tag>", "tag", ""},
        {"\xEF\xBB\xBF<history>", "history", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTagDocument::TagOf(c.line), c.tag) << c.line;
        EXPECT_EQ(CTagDocument::TextOf(c.line), c.text) << c.line;
    }
}

TEST(TagDocument, LinesAreLeftTrimmedAndReadWithEitherLineEnd)
{
    CTagDocument doc;
    // Spaces, tabs, vertical tabs and form feeds are trimmed from the left. "\r\n" and "\n" both
    // end a line, and the final "\n" leaves no empty fourth line.
    doc.LoadFromText(" \t<a>x </a>\r\n\v\f<b>\n</b>  \n");
    ASSERT_EQ(doc.LineCount(), 3u);
    EXPECT_EQ(doc.Line(0), "<a>x </a>");
    EXPECT_EQ(doc.Line(1), "<b>");
    EXPECT_EQ(doc.Line(2), "</b>  "); // white space on the right stays
    EXPECT_EQ(doc.LineText(0), "x ");
}

TEST(TagDocument, LoadOfAMissingFileKeepsThePreviousLines)
{
    CTagDocument doc;
    doc.LoadFromText("<a>1</a>\n");
    // The failed Load returns false and leaves the line from LoadFromText in place.
    EXPECT_FALSE(doc.Load("/nonexistent/dir/file.xml"));
    EXPECT_EQ(doc.LineCount(), 1u);

    CTempDir dir;
    // A successful Load replaces the old lines instead of appending to them, so the count is 2,
    // not 3.
    EXPECT_TRUE(doc.Load(dir.Write("f.xml", "<b>\n</b>\n")));
    EXPECT_EQ(doc.LineCount(), 2u);
    EXPECT_EQ(doc.LineTag(0), "b");
}

// Only regular files within the size limit are read; anything else fails at once and leaves
// nothing behind (a FIFO without a writer would block, /dev/zero never ends).
TEST(ReadWholeFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    CTempDir dir;
    const std::string small = dir.Write("small.xml", "<a>1</a>\n");
    // 100 bytes, over the 64-byte limit passed to ReadWholeFile below.
    const std::string big = dir.Write("big.xml", std::string(100, 'x'));
#ifdef _WIN32
    // A named pipe stands for the FIFO, the null device for the endless one.
    const std::string fifo = "\\\\.\\pipe\\veldras-test-" + std::to_string(::GetCurrentProcessId());
    // An outbound pipe that no client has opened stands in for a FIFO with nobody on the other
    // end.
    const HANDLE pipe = ::CreateNamedPipeW(WideFromUtf8(fifo).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                                           PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::string zero = "NUL";
    // The reason for a missing file is the system's own message text on each platform.
    const std::string missing = SystemMessage(ERROR_FILE_NOT_FOUND);
#else
    const std::string fifo = dir.Sub("fifo.xml");
    const std::string zero = dir.Sub("zero.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link has an .xml name, but its target is expected to be reported as not a regular file
    // rather than read.
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string missing = "No such file or directory";
#endif
    struct Case
    {
        std::string path;
        bool read;
        std::string reason;
    };
    // Each case gives a path, whether it is read, and the exact reason text for a failure. The
    // accented and Japanese name checks that UTF-8 paths open.
    const Case cases[] = {
        {small, true, ""},
        {dir.Write("Épée 日本.xml", "<a>1</a>\n"), true, ""},
        {big, false, "File too large"},
        {fifo, false, "Not a regular file"},
        {zero, false, "Not a regular file"},
        {dir.Path(), false, "Is a directory"},
        {dir.Sub("missing.xml"), false, missing},
    };
    for (const Case& c : cases) {
        // The text starts as "stale", so a success must replace it, and the reason starts empty,
        // so a success must leave it empty.
        std::string text = "stale", reason;
        EXPECT_EQ(ReadWholeFile(c.path, text, 64, &reason), c.read) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        if (c.read) {
            EXPECT_EQ(text, "<a>1</a>\n");
        }
    }
    CTagDocument doc;
    // Loading the FIFO must also fail at once rather than block, and leave no lines.
    EXPECT_FALSE(doc.Load(fifo));
    EXPECT_EQ(doc.LineCount(), 0u);
#ifdef _WIN32
    ::CloseHandle(pipe);
#endif
}

// The tag table hashes every byte: tags alike in length, start and end but not in the middle
// (which a hostile file can hold by the thousand) land on distinct hashes.
TEST(TagDocument, TagsDifferingOnlyInTheMiddleHashApart)
{
    std::set<uint32_t> hashes;
    for (int i = 0; i < 1000; ++i) {
        char tag[32];
        // With i = 0 the tag is "aaaaaaaa00000000bbbbbbbb". Every tag has 24 characters and the
        // same first and last eight, so only the middle digits tell them apart.
        std::snprintf(tag, sizeof tag, "aaaaaaaa%08dbbbbbbbb", i);
        hashes.insert(CTagDocument::HashTag(tag));
    }
    // Any collision would leave fewer than 1000 distinct hashes in the set.
    EXPECT_EQ(hashes.size(), 1000u);
}

// Two items, the first with two bonuses and the second with one, so the bonus cursor must start
// over for the second item.
const char* const kCraft = R"(<craft>
	<craft-name>Smithing</craft-name>
	<item>
		<item-name>Blade</item-name>
		<item-bonus>
			<bonus-name>Power</bonus-name>
		</item-bonus>
		<item-bonus>
			<bonus-name>Focus</bonus-name>
		</item-bonus>
	</item>
	<item>
		<item-name>Helm</item-name>
		<item-bonus>
			<bonus-name>Strength</bonus-name>
		</item-bonus>
	</item>
</craft>
)";

TEST(TagNode, CursorsWalkSiblingsAndRestartInsideEachParent)
{
    CTagDocument doc;
    doc.LoadFromText(kCraft);
    // Root() is the parent passed when searching from the start of the document.
    const CTagNode root = CTagNode::Root();
    CTagNode craft("craft"), item("item"), bonus("item-bonus");
    ASSERT_TRUE(craft.FindNext(doc, root));
    EXPECT_EQ(craft.ChildText(doc, "craft-name"), "Smithing");

    std::vector<std::string> seen;
    // Each FindNext moves item to its next "<item>" inside craft. The inner loop ends when the
    // current item has no more bonuses and starts again under the next item.
    while (item.FindNext(doc, craft)) {
        std::string entry(item.ChildText(doc, "item-name"));
        while (bonus.FindNext(doc, item))
            entry += ":" + std::string(bonus.ChildText(doc, "bonus-name"));
        seen.push_back(entry);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Blade:Power:Focus", "Helm:Strength"}));
    // A failed search leaves the cursor where it was.
    EXPECT_EQ(item.Position(), 11);
}

TEST(TagNode, ChildTextStopsAtTheElementsClosingLineAndSeesNestedChildren)
{
    CTagDocument doc;
    // The child search runs from the item's line to the first "</item>", so "<name>" nested two
    // levels deep is found.
    doc.LoadFromText("<item>\n<inner>\n<name>deep</name>\n</inner>\n</item>\n<desc>outside</desc>\n");
    CTagNode item("item");
    ASSERT_TRUE(item.FindNext(doc, CTagNode::Root()));
    EXPECT_EQ(item.ChildText(doc, "name"), "deep"); // nesting depth is not tracked
    EXPECT_EQ(item.ChildText(doc, "desc"), "");     // after </item>
    // A child that is not there reads as an empty text.
    EXPECT_EQ(item.ChildText(doc, "missing"), "");
}

TEST(TagNode, NestedElementsOfTheSameTagEndAtTheFirstClosingLine)
{
    CTagDocument doc;
    // The inner "<a>" ends at the first "</a>", which the outer element also takes as its end, so
    // "<b>" lies outside it.
    doc.LoadFromText("<a>\n<a>\n</a>\n<b>late</b>\n</a>\n");
    CTagNode a("a");
    ASSERT_TRUE(a.FindNext(doc, CTagNode::Root()));
    EXPECT_EQ(a.ChildText(doc, "b"), "");
}

TEST(TagNode, TextsSpanningLinesAndTagsWithAttributesReadAsNothing)
{
    CTagDocument doc;
    // The "<name>" line holds no "</", so its text is empty. The tag of "<v x=1>" is "v x=1",
    // which is not "v".
    doc.LoadFromText("<r>\n<name>\nsplit</name>\n<v x=1>3</v>\n</r>\n");
    CTagNode r("r");
    ASSERT_TRUE(r.FindNext(doc, CTagNode::Root()));
    EXPECT_EQ(r.ChildText(doc, "name"), "");
    EXPECT_EQ(r.ChildText(doc, "v"), "");
}

TEST(TagNode, ChildrenOfElementsWithoutClosingLinesStayWithTheirOwnParent)
{
    // Without closing lines every item would otherwise collect the bonuses of every later
    // item, which grows quadratically with the file.
    CTagDocument doc;
    // None of the three items is closed. Each gives exactly its own bonus, so a child search in an
    // unclosed item stops before the next item.
    doc.LoadFromText("<craft>\n<item>\n<item-bonus>\n<bonus-name>A</bonus-name>\n"
                     "<item>\n<item-bonus>\n<bonus-name>B</bonus-name>\n"
                     "<item>\n<item-bonus>\n<bonus-name>C</bonus-name>\n");
    CTagNode craft("craft"), item("item"), bonus("item-bonus");
    ASSERT_TRUE(craft.FindNext(doc, CTagNode::Root()));
    std::vector<std::string> bonuses;
    int items = 0;
    while (item.FindNext(doc, craft)) {
        ++items;
        while (bonus.FindNext(doc, item))
            bonuses.emplace_back(bonus.ChildText(doc, "bonus-name"));
    }
    EXPECT_EQ(items, 3);
    EXPECT_EQ(bonuses, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(TagWriter, WritesOneElementPerLineIndentedByDepth)
{
    CTagWriter w;
    // As the expected text shows, an opening line is written at the current depth and its children
    // one level deeper. The closing line lines up with its opening line.
    w.OpenTag("componentlist");
    w.WriteElement("componentlist-name", "Costs");
    w.OpenTag("component");
    // The trailing space inside the value is written as is.
    w.WriteElement("component-cost", "1g 234s 123c ");
    w.CloseTag("component");
    w.CloseTag("componentlist");
    // WithLineEnds turns each "\n" into the platform's line end, the form the writer emits.
    EXPECT_EQ(w.Text(),
              WithLineEnds("<componentlist>\n"
                           "\t<componentlist-name>Costs</componentlist-name>\n"
                           "\t<component>\n"
                           "\t\t<component-cost>1g 234s 123c </component-cost>\n"
                           "\t</component>\n"
                           "</componentlist>\n"));
    EXPECT_EQ(w.Depth(), 0);
    // An unbalanced close goes below zero without indentation.
    w.CloseTag("x");
    EXPECT_EQ(w.Depth(), -1);
    EXPECT_TRUE(w.Text().ends_with(WithLineEnds("\n</x>\n")));
}

TEST(TagWriter, WrittenDocumentsReadBackAndSaveReplacesFilesWhole)
{
    CTagWriter w;
    w.OpenTag("r");
    // The reader does not unescape text, so this round trip shows that the writer stores "&" and
    // "<raw>" unescaped and keeps spaces at both ends.
    w.WriteElement("t", " spaced & <raw> ");
    // An empty value still writes an element, and its text reads back empty.
    w.WriteElement("u", "");
    w.CloseTag("r");

    CTempDir dir;
    const std::string path = dir.Sub("out.xml");
    ASSERT_TRUE(w.Save(path));
    CTagDocument doc;
    ASSERT_TRUE(doc.Load(path));
    CTagNode r("r");
    ASSERT_TRUE(r.FindNext(doc, CTagNode::Root()));
    EXPECT_EQ(r.ChildText(doc, "t"), " spaced & <raw> ");
    EXPECT_EQ(r.ChildText(doc, "u"), "");

    // A save into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(w.Save(dir.Sub("missing/out.xml")));
    // The failed save did not create the missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Sub("missing")));
}

} // namespace
