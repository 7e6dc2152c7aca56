/*
 * Checks how a report model becomes CSV and HTML text and files. Small helpers build CReportTable
 * contents from rows of a kind and five cells. EmptyReport and SmallReport give two fixed models.
 * The expected page is assembled from fixed head, middle and tail pieces, with HtmlRow for each
 * body row. Each test runs FormatCsv or FormatHtml on a model and compares the whole text, or
 * searches it for a fragment, after WithLineEnds gives the expected text the writers' line ends.
 * The last test writes real files through ExportCsv and ExportHtml.
 */
#include "TestUtil.h"

#include "costing/Export.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

namespace {

// One report row as the tests write it: its kind and the five cells in the order the report tables
// hold them.
struct CTestRow
{
    EReportRowKind m_kind;
    std::array<std::string, 5> m_cells;
};

CTestRow Row(EReportRowKind kind, std::array<std::string, 5> cells)
{
    return {kind, std::move(cells)};
}

// Adds each row in turn, so the table keeps the list's row order.
CReportTable TableOf(const std::vector<CTestRow>& rows)
{
    CReportTable table;
    for (const CTestRow& r : rows)
        table.AddRow(r.m_kind, {r.m_cells[0], r.m_cells[1], r.m_cells[2], r.m_cells[3], r.m_cells[4]});
    return table;
}

// Puts `rows` before the table's own rows.
void InsertRows(CReportTable& table, std::vector<CTestRow> rows)
{
    // Each existing row is read back cell by cell through Cell and appended to the copy of `rows`,
    // so the given rows come first and a fixture's Total row stays last; the table is then rebuilt
    // from that list.
    for (size_t i = 0; i < table.m_rows.size(); ++i) {
        CTestRow& r = rows.emplace_back(CTestRow{table.m_rows[i].m_kind, {}});
        for (size_t c = 0; c < r.m_cells.size(); ++c)
            r.m_cells[c] = table.Cell(i, c);
    }
    table = TableOf(rows);
}

// A model for an order with nothing in it: each table holds only its Total row, with the word in
// the fourth cell and an empty amount.
CReportModel EmptyReport()
{
    CReportModel m;
    m.m_products = TableOf({Row(EReportRowKind::Total, {"", "", "", "Total", ""})});
    m.m_resources = TableOf({Row(EReportRowKind::Total, {"", "", "", "Total", ""})});
    return m;
}

// Three products (the first and the last with techniques) and one resource.
CReportModel SmallReport()
{
    using K = EReportRowKind;
    // The products' Total cell is the sum of the two Total Cost cells, "2s " and "15c ". Cap has
    // no cost cells at all, and the resource uses "-" for both of its costs.
    CReportModel m;
    m.m_products = TableOf({
        Row(K::Product, {"Sword", "2", "", "1s ", "2s "}),
        Row(K::Technique, {"    Edge", "", "", "", ""}),
        Row(K::Technique, {"    Polish", "", "", "", ""}),
        Row(K::Product, {"Cap", "1", "", "", ""}),
        Row(K::Product, {"Ring", "3", "", "5c ", "15c "}),
        Row(K::Technique, {"    Gleam", "", "", "", ""}),
        Row(K::Total, {"", "", "", "Total", "2s 15c "}),
    });
    m.m_resources = TableOf({
        Row(K::Resource, {"Ore", "7", " 95%", "-", "-"}),
        Row(K::Total, {"", "", "", "Total", ""}),
    });
    return m;
}

// The byte-order mark that opens every CSV file.
const std::string kBom = "\xEF\xBB\xBF";

// The page up to the first table's body: the charset, the style sheet and the five column headings
// of the products table.
const char* const kHtmlHead =
    "<!DOCTYPE html>\n"
    "<head> <meta charset=\"utf-8\"> <title>Craft Order HTML Export</title></head>\n"
    "<body>\n"
    "<style type=\"text/css\">\n"
    "body { background-color: #FFFFFF; font-family: Geneva,Helvetica,Arial,sans-serif; color: #000000; margin-top: "
    "5px; margin-right: 5px; margin-bottom: 5px; margin-left: 5px }\n"
    "td { font-size: 9pt; font-family: Geneva,Helvetica,Arial,sans-serif; vertical-align: text-top; "
    "border-style:solid; border-width:0.05em; border-spacing:0; border-color: #404040, #808080;}\n"
    ".headerClass { width: 100%; padding:0; border-style:solid; border-width:0.05em; border-spacing:0; }\n"
    ".tableClass { width: 90%; margin-left: 5%; padding:0; border-style:solid; border-width:0.05em; "
    "border-spacing:0; }\n"
    ".subtableClass { width: 70%; margin-left: 5%; padding:0; border-style:solid; border-width:0.05em; "
    "border-spacing:0; }\n"
    ".formStyle { margin:0px;}\n"
    ".odd { background-color: #FFFFFF; padding:0; border-style:dashed; border-width:0.05em; border-spacing:0; }\n"
    ".even { background-color: #ECE9D8; padding:0; border-style:dashed; border-width:0.05em; border-spacing:0;}\n"
    ".tableHeader { font-size: 10pt; color: #efefef; background-color: #525252; padding:0; border-style:solid; "
    "border-width:0.05em; border-spacing:0;}\n"
    ".left { text-align:left; }\n"
    ".right { text-align:right; }\n"
    ".center { text-align:center; }\n"
    "</style>\n"
    "<H3>Items To Craft</H3>\n"
    "<table width=\"80%\" class=\"tableClass\">\n"
    "<thead>\n"
    "<tr>\n"
    "<th class=\"tableHeader\">Craft Item</th>\n"
    "<th class=\"tableHeader\">Qty<span align=right><span></th>\n"
    "<th class=\"tableHeader\">Techniques<span align=right><span></th>\n"
    "<th class=\"tableHeader\">Base Cost<span align=right><span></th>\n"
    "<th class=\"tableHeader\">Total Cost<span align=right><span></th></tr></thead>\n"
    "<tbody>\n";

// Closes the products table and opens the resources table with its own five headings.
const char* const kHtmlMiddle = "</tbody></table width=\"100%\">\n"
                                "</table>\n"
                                "<H3>Components Required</H3>\n"
                                "<table width=\"60%\" class=\"subtableClass\">\n"
                                "<thead>\n"
                                "<tr>\n"
                                "<th class=\"tableHeader\">Component Name</th>\n"
                                "<th class=\"tableHeader\">Qty<span align=right><span></th>\n"
                                "<th class=\"tableHeader\">Efficiency<span align=right><span></th>\n"
                                "<th class=\"tableHeader\">Unit Cost<span align=right><span></th>\n"
                                "<th class=\"tableHeader\">Total Cost<span align=right><span></th></tr></thead>\n"
                                "<tbody>\n";

const char* const kHtmlTail = "</tbody></table width=\"100%\">\n"
                              "</table>\n"
                              "</body>\n";

// One expected body row: the first cell is left-aligned and every later cell centred, each on a
// line of its own, so a test can list the cells as the page shows them.
std::string HtmlRow(const char* cls, std::initializer_list<const char*> cells)
{
    std::string out = std::string("<tr class=\"") + cls + "\">\n";
    bool first = true;
    for (const char* c : cells) {
        out += first ? "<td class=\"left\">" : "<td class=\"center\">";
        out += c;
        out += "</td>\n";
        first = false;
    }
    return out + "</tr>\n";
}

TEST(ExportTest, CsvOfAnEmptyOrder)
{
    // The products section writes only cells 0, 3 and 4 (name, base cost and total cost), while
    // the resources section writes all five. Each header is followed by an empty line, two empty
    // lines part the sections, and cells are joined by a comma and a space.
    EXPECT_EQ(FormatCsv(EmptyReport()),
              kBom +
                  WithLineEnds("Item, Base Cost, Total Cost\n"
                               "\n"
                               ", Total, \n"
                               "\n"
                               "\n"
                               "Resource, Quantity, Efficiency, Unit Cost, Total Cost\n"
                               "\n"
                               ", , , Total, \n"));
}

TEST(ExportTest, CsvWritesEveryRowWithItsCellsUnchanged)
{
    // Cells pass through with their spaces: the techniques' indent, each amount's trailing space
    // and the efficiency's leading space, which gives "7,  95%". The products' quantity cell is
    // not written.
    EXPECT_EQ(FormatCsv(SmallReport()),
              kBom +
                  WithLineEnds("Item, Base Cost, Total Cost\n"
                               "\n"
                               "Sword, 1s , 2s \n"
                               "    Edge, , \n"
                               "    Polish, , \n"
                               "Cap, , \n"
                               "Ring, 5c , 15c \n"
                               "    Gleam, , \n"
                               ", Total, 2s 15c \n"
                               "\n"
                               "\n"
                               "Resource, Quantity, Efficiency, Unit Cost, Total Cost\n"
                               "\n"
                               "Ore, 7,  95%, -, -\n"
                               ", , , Total, \n"));
}

TEST(ExportTest, HtmlGroupsTechniquesAndAlternatesAcrossBothTables)
{
    // Technique rows get no row of their own. Their names, without the indent, fill the third cell
    // of the product above, joined by "<br>". The products' Total row is not written, and the
    // odd/even classes run on from the first table into the second: Sword odd, Cap even, Ring odd,
    // Ore even, the resources' Total odd.
    const std::string expected = std::string(kHtmlHead) +
        HtmlRow("odd", {"Sword", "2", "Edge<br>Polish", "1s ", "2s "}) + HtmlRow("even", {"Cap", "1", "", "", ""}) +
        HtmlRow("odd", {"Ring", "3", "Gleam<br>", "5c ", "15c "}) // the total row adds a trailing "<br>"
        + kHtmlMiddle + HtmlRow("even", {"Ore", "7", " 95%", "-", "-"}) + HtmlRow("odd", {"", "", "", "Total", ""}) +
        kHtmlTail;
    EXPECT_EQ(FormatHtml(SmallReport()), WithLineEnds(expected));

    // With no products the first body is empty, so the resources' Total row is the first body row
    // and gets "odd".
    const std::string empty =
        std::string(kHtmlHead) + kHtmlMiddle + HtmlRow("odd", {"", "", "", "Total", ""}) + kHtmlTail;
    EXPECT_EQ(FormatHtml(EmptyReport()), WithLineEnds(empty));
}

// The page says under its title what its numbers rest on, escaped like every text; without
// that line the page is as before.
TEST(ExportTest, HtmlNamesTheDataItRestsOn)
{
    // An empty price-list name is shown as "none", and the profile name comes out converted to
    // UTF-8 in the same way as cell texts.
    const std::string line = AssumptionsLine("/home/me/Config", "Zo\xEB <Guild>.xml", "");
    EXPECT_EQ(line, "Data directory: /home/me/Config; profile: Zo\xC3\xAB <Guild>.xml; price list: none");
    const std::string html = FormatHtml(SmallReport(), line);
    // The line goes right after the first heading as a paragraph of its own, with "<" and ">"
    // escaped.
    const std::string expected = "<H3>Items To Craft</H3>" + std::string(kLineEnd) +
        "<p class=\"assumptions\">Data directory: /home/me/Config; profile: Zo\xC3\xAB &lt;Guild&gt;.xml; price "
        "list: none</p>" +
        std::string(kLineEnd);
    EXPECT_NE(html.find(expected), std::string::npos) << html;
    EXPECT_EQ(FormatHtml(SmallReport(), ""), FormatHtml(SmallReport()));
}

TEST(ExportTest, CellTextsCannotBreakTheFormats)
{
    CReportModel m = EmptyReport();
    // InsertRows puts the hostile rows ahead of the Total row, so the tables keep the order of a
    // real report.
    InsertRows(m.m_products,
               {Row(EReportRowKind::Product, {"Axe, \"Grim\" <b>&</b>", "1", "", "", ""}),
                Row(EReportRowKind::Technique, {"    <script>", "", "", "", ""})});
    InsertRows(m.m_resources, {Row(EReportRowKind::Resource, {"Line\nBreak\r", "1", "100%", "", ""})});

    const std::string csv = FormatCsv(m);
    // The CSV quotes a cell that holds a comma or a quote and doubles each quote inside it. "<",
    // ">" and "&" mean nothing to CSV and stay as they are, and the technique keeps its indent.
    EXPECT_NE(csv.find(WithLineEnds("\n\"Axe, \"\"Grim\"\" <b>&</b>\", , \n    <script>, , \n")), std::string::npos)
        << csv;
    // The line break inside the cell is the cell's own.
    EXPECT_NE(csv.find(std::string(kLineEnd) + "\"Line\nBreak\r\", 1, 100%, , " + std::string(kLineEnd)),
              std::string::npos)
        << csv;

    const std::string html = FormatHtml(m);
    // Every cell, the technique name included, has "&", the double quote, "<" and ">" escaped, so
    // no raw tag from a cell is left anywhere in the page.
    EXPECT_NE(html.find(WithLineEnds(HtmlRow(
                  "odd", {"Axe, &quot;Grim&quot; &lt;b&gt;&amp;&lt;/b&gt;", "1", "&lt;script&gt;<br>", "", ""}))),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);

    // CsvField quotes only where it must. Plain text and a leading space stay bare, while a single
    // quote becomes a quoted field holding a doubled quote, four quote characters in all.
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField(" 95%"), " 95%");
    EXPECT_EQ(CsvField("\""), "\"\"\"\"");
    // The apostrophe is left unescaped.
    EXPECT_EQ(HtmlEscape("a&b\"c<d>e'f"), "a&amp;b&quot;c&lt;d&gt;e'f");
}

// A cell that a spreadsheet would run as a formula gets a leading "'"; plain numbers, the
// layout's own "-" cells and texts with the signs elsewhere stay as they are.
TEST(ExportTest, CsvCellsAreNeverRunAsFormulas)
{
    CReportModel m = EmptyReport();
    InsertRows(m.m_products,
               {Row(EReportRowKind::Product, {"=HYPERLINK(\"x\")", "1", "", "+1", "@SUM(A1)"}),
                Row(EReportRowKind::Product, {"Axe=+@", "1", "", "-", "-"}),
                Row(EReportRowKind::Product, {"-2+3", "1", "", "\tcmd", "\r=1"}),
                Row(EReportRowKind::Product, {"-5", "1", "", "-0.25", "--"})});
    const std::string csv = FormatCsv(m);
    // Traced: "=HYPERLINK" gets the apostrophe and is then quoted for its inner quotes. "+1" and
    // "@SUM(A1)" get it bare. "Axe=+@" is untouched because no sign comes first, and a lone "-"
    // stays. "-2+3" is not a plain number and gets it, as do a leading tab and "--". A leading CR
    // gets it, and the CR then forces quotes around the whole field. "-5" and "-0.25" stay as
    // plain numbers.
    EXPECT_NE(csv.find(WithLineEnds("\n\"'=HYPERLINK(\"\"x\"\")\", '+1, '@SUM(A1)\n"
                                    "Axe=+@, -, -\n"
                                    "'-2+3, '\tcmd, \"'\r=1\"\n"
                                    "-5, -0.25, '--\n")),
              std::string::npos)
        << csv;
}

// Each cell is decoded as the windows decode it (UTF-8 where the bytes are valid UTF-8,
// Windows-1252 otherwise) and written as UTF-8, which both files declare.
TEST(ExportTest, CellsOfEitherEncodingAreWrittenAsUtf8)
{
    CReportModel m = EmptyReport();
    // The product and technique cells hold bytes that are not valid UTF-8, while the resource cell
    // already is, so both kinds of decoding are exercised.
    InsertRows(m.m_products,
               {Row(EReportRowKind::Product,
                    {"Caf\xE9 Stra\xDF"
                     "e",
                     "1", "", "", ""}),
                Row(EReportRowKind::Technique, {"    \x93Keen\x94", "", "", "", ""})});
    InsertRows(m.m_resources,
               {Row(EReportRowKind::Resource, {"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "1", "", "", ""})});
    const std::string cafe = "Caf\xC3\xA9 Stra\xC3\x9F"
                             "e";
    const std::string keen = "\xE2\x80\x9CKeen\xE2\x80\x9D";
    const std::string nihon = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";

    const std::string csv = FormatCsv(m);
    EXPECT_TRUE(csv.starts_with(kBom + "Item, "));
    // Text that is already valid UTF-8 comes out unchanged byte for byte, and the converted texts
    // come out as their UTF-8 forms.
    EXPECT_NE(csv.find(WithLineEnds("\n" + cafe + ", , \n    " + keen + ", , \n")), std::string::npos) << csv;
    EXPECT_NE(csv.find(WithLineEnds("\n" + nihon + ", 1, , , \n")), std::string::npos) << csv;

    const std::string html = FormatHtml(m);
    EXPECT_TRUE(html.starts_with(WithLineEnds("<!DOCTYPE html>\n<head> <meta charset=\"utf-8\">"))) << html;
    // In the page, the converted technique name lands in the product's third cell like any other
    // technique.
    EXPECT_NE(html.find(WithLineEnds(HtmlRow("odd", {cafe.c_str(), "1", (keen + "<br>").c_str(), "", ""}))),
              std::string::npos)
        << html;
    EXPECT_NE(html.find(WithLineEnds(HtmlRow("even", {nihon.c_str(), "1", "", "", ""}))), std::string::npos) << html;
}

// With the crafting charge the page's total is more than the products' total row: both files
// end with it. Without the charge they end with the tables.
TEST(ExportTest, TheTotalWithTheChargeEndsBothFiles)
{
    CReportModel m = SmallReport();
    const std::string csvWithout = FormatCsv(m);
    const std::string htmlWithout = FormatHtml(m);
    // The CSV header's "Total Cost" is followed by a line end, not a comma, so this search finds
    // only an added total line.
    EXPECT_EQ(csvWithout.find("Total Cost, "), std::string::npos);
    EXPECT_TRUE(htmlWithout.ends_with(WithLineEnds(kHtmlTail)));

    m.m_totalShown = "7s 15c ";
    m.m_chargeAdded = true;
    // The added total is m_totalShown as it stands. The CSV gains an empty line and a "Total Cost"
    // line at its end, and the page gains a heading and a paragraph just before "</body>".
    EXPECT_EQ(FormatCsv(m), csvWithout + WithLineEnds("\nTotal Cost, 7s 15c \n"));
    const std::string html = FormatHtml(m);
    // Cuts "</body>" off the page without the charge, so everything before it must match byte for
    // byte and only the new section may differ.
    const std::string beforeTail = htmlWithout.substr(0, htmlWithout.size() - WithLineEnds("</body>\n").size());
    EXPECT_EQ(html, beforeTail + WithLineEnds("<H3>Total Cost</H3>\n<p class=\"left\">7s 15c </p>\n</body>\n"));

    // With owned materials the total shown still comes last, after "Still To Buy".
    m.m_usesInventory = true;
    m.m_stillToBuy = "1s ";
    // In the CSV the still-to-buy amount is a line of its own, followed by an empty line; in the
    // page it sits inside the heading itself.
    EXPECT_TRUE(FormatCsv(m).ends_with(WithLineEnds("\nStill To Buy, 1s \n\nTotal Cost, 7s 15c \n"))) << FormatCsv(m);
    EXPECT_TRUE(FormatHtml(m).ends_with(
        WithLineEnds("<H3>Still To Buy: 1s </H3>\n<H3>Total Cost</H3>\n<p class=\"left\">7s 15c </p>\n</body>\n")))
        << FormatHtml(m);
}

TEST(ExportTest, WritersReplaceTheFileAtomically)
{
    // Both targets already exist with other text, one of them in a subdirectory, so each writer
    // must replace the file with exactly what its Format function gives.
    CTempDir dir;
    const CReportModel report = SmallReport();
    const std::string csv = dir.Write("r.csv", "old");
    const std::string html = dir.Write("Tmp/order.html", "old");
    ASSERT_TRUE(ExportCsv(csv, report));
    ASSERT_TRUE(ExportHtml(html, report));
    EXPECT_EQ(ReadFile(csv), FormatCsv(report));
    EXPECT_EQ(ReadFile(html), FormatHtml(report));
    // A path under directories that do not exist makes each writer return false.
    EXPECT_FALSE(ExportCsv(dir.Sub("no/such/dir/r.csv"), report));
    EXPECT_FALSE(ExportHtml(dir.Sub("no/such/dir/order.html"), report));
}

} // namespace
