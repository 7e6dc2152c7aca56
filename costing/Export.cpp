/*
 * Renders one CReportModel as a CSV file, an HTML page or shopping-list lines, all read from the
 * same products and resources tables. Each cell is first made UTF-8: bytes that are not valid
 * UTF-8 go through DataTextToUtf8. The cell is then quoted for CSV, with a formula guard, or
 * escaped for HTML. Both exports build the whole text in memory and hand it to AtomicWriteFile.
 * Every line written through Line ends with kLineEnd.
 */
#include "Export.h"

#include "data/DataText.h"
#include "data/TextUtil.h"

#include <initializer_list>

namespace {

// Appends one line of literal text and the platform's line end.
void Line(std::string& out, std::string_view text)
{
    out += text;
    out += kLineEnd;
}

// A spreadsheet runs a cell that begins with "=", "+", "@" or "-" as a formula, and one that
// begins with a tab or a carriage return may be trimmed into one; a leading "'" keeps it text.
// A plain number ("-5", "-0.25") is a number either way, and the layout's own lone "-" cells
// (unpriced costs) stay as they are.
bool IsPlainNumber(std::string_view s)
{
    // Only one leading minus is stripped, so "--5" fails because its whole part then starts with
    // '-'.
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // The digits test is true for an empty view, because find_first_not_of finds nothing; the last
    // clause is what rejects a trailing point.
    const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    // Examples: "-0.25" splits into "0" and "25" and passes. "5." has an empty fraction and fails.
    // ".5" has an empty whole part and fails. "1.2.3" has a fraction "2.3" holding a point and
    // fails.
    return !whole.empty() && digits(whole) && digits(fraction) &&
        (point == std::string_view::npos || !fraction.empty());
}

bool RunsAsFormula(std::string_view cell)
{
    // An empty cell never needs the guard.
    if (cell.empty())
        return false;
    switch (cell[0]) {
    case '=':
    case '+':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '-':
        // Examples: "-5" is a number and "-" is the layout's placeholder, so both are left alone.
        // "-A1" gets the leading quote.
        return cell != "-" && !IsPlainNumber(cell);
    default:
        return false;
    }
}

// Cells are decoded as the windows show them and written as UTF-8.
void CsvRow(std::string& out, std::initializer_list<std::string_view> fields)
{
    // Fields are joined by ", ", the same separator the header lines in FormatCsv use.
    bool first = true;
    for (std::string_view f : fields) {
        if (!first)
            out += ", ";
        first = false;
        std::string decoded;
        // The decoded bytes are kept in `decoded`, which lives until the end of this iteration, so
        // `text` stays valid while it is used.
        const std::string_view text = IsValidUtf8(f) ? f : (decoded = DataTextToUtf8(f));
        // The guard goes on before quoting, so the quote ends up inside the field: "=1,2" becomes
        // "\"'=1,2\"".
        out += RunsAsFormula(text) ? CsvField("'" + std::string(text)) : CsvField(text);
    }
    out += kLineEnd;
}

// A cell's text for the page: decoded as the windows show it, as UTF-8, with markup escaped.
std::string HtmlCell(std::string_view cell)
{
    return IsValidUtf8(cell) ? HtmlEscape(cell) : HtmlEscape(DataTextToUtf8(cell));
}

// The cells must already be escaped. The first cell is left-aligned and the rest centred, and
// `odd` only picks the row's class.
void HtmlRow(std::string& out, bool odd, std::initializer_list<std::string_view> escapedCells)
{
    Line(out, odd ? "<tr class=\"odd\">" : "<tr class=\"even\">");
    bool first = true;
    for (std::string_view cell : escapedCells) {
        out += first ? "<td class=\"left\">" : "<td class=\"center\">";
        out += cell;
        Line(out, "</td>");
        first = false;
    }
    Line(out, "</tr>");
}

std::string_view TrimLeft(std::string_view s)
{
    // Skips the leading IsTagSpace characters, which indent the technique rows under their
    // product.
    size_t i = 0;
    while (i < s.size() && IsTagSpace(s[i]))
        ++i;
    return s.substr(i);
}

} // namespace

std::string CsvField(std::string_view text)
{
    // A text with no comma, quote, CR or LF is written as it is, including leading and trailing
    // spaces.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // Each quote is doubled inside the enclosing quotes, so a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Only &, <, > and " are replaced; every other byte, UTF-8 sequences included, is copied
    // unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Writes the products table (item, base cost and total cost from columns 0, 3 and 4), two blank
// lines, then the resources table. With inventory, the resources table adds Owned and To Get after
// Quantity and ends with a Still To Buy row. The file ends with a Total Cost row only when the
// crafting charge was added.
std::string FormatCsv(const CReportModel& report)
{
    // The byte-order mark tells spreadsheet programs that the file is UTF-8.
    std::string out = "\xEF\xBB\xBF";
    Line(out, "Item, Base Cost, Total Cost");
    Line(out, "");
    const CReportTable& products = report.m_products;
    for (size_t i = 0; i < products.m_rows.size(); ++i)
        CsvRow(out, {products.Cell(i, 0), products.Cell(i, 3), products.Cell(i, 4)});
    Line(out, "");
    Line(out, "");
    if (report.m_usesInventory) {
        Line(out, "Resource, Quantity, Owned, To Get, Efficiency, Unit Cost, Total Cost");
        Line(out, "");
        const CReportTable& table = report.m_resources;
        for (size_t i = 0; i < table.m_rows.size(); ++i)
            CsvRow(out,
                   {table.Cell(i, 0), table.Cell(i, 1), table.Owned(i), table.ToGet(i), table.Cell(i, 2),
                    table.Cell(i, 3), table.Cell(i, 4)});
        Line(out, "");
        CsvRow(out, {"Still To Buy", report.m_stillToBuy});
    } else {
        Line(out, "Resource, Quantity, Efficiency, Unit Cost, Total Cost");
        Line(out, "");
        const CReportTable& table = report.m_resources;
        for (size_t i = 0; i < table.m_rows.size(); ++i)
            CsvRow(out, {table.Cell(i, 0), table.Cell(i, 1), table.Cell(i, 2), table.Cell(i, 3), table.Cell(i, 4)});
    }
    // With the crafting charge the total shown is more than the products' total: it ends the file.
    if (report.m_chargeAdded) {
        Line(out, "");
        CsvRow(out, {"Total Cost", report.m_totalShown});
    }
    return out;
}

bool ExportCsv(const std::string& path, const CReportModel& report, std::string* error)
{
    // The result and any error message are AtomicWriteFile's.
    return AtomicWriteFile(path, FormatCsv(report), error);
}

std::string AssumptionsLine(std::string_view dataDir, std::string_view profile, std::string_view priceList)
{
    // Any empty part is shown as "none".
    const auto shown = [](std::string_view text) { return text.empty() ? std::string("none") : std::string(text); };
    // Paths are UTF-8 already; the profile's name is a data text, decoded on its own.
    return "Data directory: " + shown(dataDir) + "; profile: " + shown(DataTextToUtf8(profile)) +
        "; price list: " + shown(priceList);
}

// Produces a standalone page: a fixed stylesheet, an optional assumptions paragraph, the
// crafted-items table with the techniques folded into their product rows, the components table,
// and the same closing totals as the CSV.
std::string FormatHtml(const CReportModel& report, std::string_view assumptions)
{
    std::string out;
    Line(out, "<!DOCTYPE html>");
    Line(out, "<head> <meta charset=\"utf-8\"> <title>Craft Order HTML Export</title></head>");
    Line(out, "<body>");
    Line(out, "<style type=\"text/css\">");
    Line(out,
         "body { background-color: #FFFFFF; font-family: Geneva,Helvetica,Arial,sans-serif; color: #000000; "
         "margin-top: 5px; margin-right: 5px; margin-bottom: 5px; margin-left: 5px }");
    Line(out,
         "td { font-size: 9pt; font-family: Geneva,Helvetica,Arial,sans-serif; vertical-align: text-top; "
         "border-style:solid; border-width:0.05em; border-spacing:0; border-color: #404040, #808080;}");
    Line(out, ".headerClass { width: 100%; padding:0; border-style:solid; border-width:0.05em; border-spacing:0; }");
    Line(out,
         ".tableClass { width: 90%; margin-left: 5%; padding:0; border-style:solid; border-width:0.05em; "
         "border-spacing:0; }");
    Line(out,
         ".subtableClass { width: 70%; margin-left: 5%; padding:0; border-style:solid; border-width:0.05em; "
         "border-spacing:0; }");
    Line(out, ".formStyle { margin:0px;}");
    Line(out,
         ".odd { background-color: #FFFFFF; padding:0; border-style:dashed; border-width:0.05em; "
         "border-spacing:0; }");
    Line(out,
         ".even { background-color: #ECE9D8; padding:0; border-style:dashed; border-width:0.05em; "
         "border-spacing:0;}");
    Line(out,
         ".tableHeader { font-size: 10pt; color: #efefef; background-color: #525252; padding:0; "
         "border-style:solid; border-width:0.05em; border-spacing:0;}");
    Line(out, ".left { text-align:left; }");
    Line(out, ".right { text-align:right; }");
    Line(out, ".center { text-align:center; }");
    Line(out, "</style>");
    Line(out, "<H3>Items To Craft</H3>");
    if (!assumptions.empty())
        Line(out, "<p class=\"assumptions\">" + HtmlCell(assumptions) + "</p>");
    Line(out, "<table width=\"80%\" class=\"tableClass\">");
    Line(out, "<thead>");
    Line(out, "<tr>");
    Line(out, "<th class=\"tableHeader\">Craft Item</th>");
    Line(out, "<th class=\"tableHeader\">Qty<span align=right><span></th>");
    Line(out, "<th class=\"tableHeader\">Techniques<span align=right><span></th>");
    Line(out, "<th class=\"tableHeader\">Base Cost<span align=right><span></th>");
    Line(out, "<th class=\"tableHeader\">Total Cost<span align=right><span></th></tr></thead>");
    Line(out, "<tbody>");

    // One odd/even toggle serves both tables.
    bool odd = true;
    // A product row collects the technique rows below it into one cell.
    struct Pending
    {
        std::string name, qty, base, final, techniques;
    } pending;
    // An empty name means no product row has started yet, so nothing is written.
    auto writePending = [&]() {
        if (pending.name.empty())
            return;
        HtmlRow(out, odd, {pending.name, pending.qty, pending.techniques, pending.base, pending.final});
        odd = !odd;
    };
    const CReportTable& products = report.m_products;
    for (size_t i = 0; i < products.m_rows.size(); ++i) {
        const auto c = [&](size_t column) { return products.Cell(i, column); };
        // A row with a quantity in column 1 is a product: the product collected so far is written,
        // and a new one starts from columns 0, 1, 3 and 4 with no techniques.
        if (!c(1).empty()) {
            writePending();
            pending = Pending{HtmlCell(c(0)), HtmlCell(c(1)), HtmlCell(c(3)), HtmlCell(c(4)), ""};
        } else {
            // A row without a quantity is a technique of the current product; consecutive
            // techniques are separated by <br> inside one cell.
            if (!pending.techniques.empty())
                pending.techniques += "<br>";
            pending.techniques += HtmlCell(TrimLeft(c(0)));
        }
    }
    // Writes the last product, which no following product row would flush.
    writePending();

    Line(out, "</tbody></table width=\"100%\">");
    Line(out, "</table>");
    Line(out, "<H3>Components Required</H3>");
    Line(out, "<table width=\"60%\" class=\"subtableClass\">");
    Line(out, "<thead>");
    Line(out, "<tr>");
    Line(out, "<th class=\"tableHeader\">Component Name</th>");
    Line(out, "<th class=\"tableHeader\">Qty<span align=right><span></th>");
    // The Owned and To Get headers appear only with inventory, matching the extra cells in each
    // row below.
    if (report.m_usesInventory) {
        Line(out, "<th class=\"tableHeader\">Owned<span align=right><span></th>");
        Line(out, "<th class=\"tableHeader\">To Get<span align=right><span></th>");
    }
    Line(out, "<th class=\"tableHeader\">Efficiency<span align=right><span></th>");
    Line(out, "<th class=\"tableHeader\">Unit Cost<span align=right><span></th>");
    Line(out, "<th class=\"tableHeader\">Total Cost<span align=right><span></th></tr></thead>");
    Line(out, "<tbody>");
    const CReportTable& resources = report.m_resources;
    for (size_t i = 0; i < resources.m_rows.size(); ++i) {
        const auto c = [&](size_t column) { return HtmlCell(resources.Cell(i, column)); };
        if (report.m_usesInventory)
            HtmlRow(out, odd,
                    {c(0), c(1), HtmlCell(resources.Owned(i)), HtmlCell(resources.ToGet(i)), c(2), c(3), c(4)});
        else
            HtmlRow(out, odd, {c(0), c(1), c(2), c(3), c(4)});
        odd = !odd;
    }
    Line(out, "</tbody></table width=\"100%\">");
    Line(out, "</table>");
    // Still To Buy is shown only with inventory, and the charged total only when the charge was
    // added, in the same order as the CSV.
    if (report.m_usesInventory)
        Line(out, "<H3>Still To Buy: " + HtmlCell(report.m_stillToBuy) + "</H3>");
    // With the crafting charge the total shown is more than the products' total: it ends the page.
    if (report.m_chargeAdded) {
        Line(out, "<H3>Total Cost</H3>");
        Line(out, "<p class=\"left\">" + HtmlCell(report.m_totalShown) + "</p>");
    }
    Line(out, "</body>");
    return out;
}

bool ExportHtml(const std::string& path, const CReportModel& report, std::string* error)
{
    return AtomicWriteFile(path, FormatHtml(report), error);
}

// Lists one line per Resource or SubResource row, in table order; every other kind of row is
// skipped. Sub-resources are indented by two spaces. The name comes from OwnedNameOfRow. Example:
// a sub-resource with "3" in the quantity used and the name Iron gives "  3 x Iron".
std::vector<std::string> ShoppingListLines(const CReportModel& report)
{
    std::vector<std::string> lines;
    lines.reserve(report.m_resources.m_rows.size());
    for (size_t i = 0; i < report.m_resources.m_rows.size(); ++i) {
        const CReportRow& row = report.m_resources.m_rows[i];
        if (row.m_kind != EReportRowKind::SubResource && row.m_kind != EReportRowKind::Resource)
            continue;
        const std::string_view name = OwnedNameOfRow(report.m_resources, i);
        std::string line = row.m_kind == EReportRowKind::SubResource ? "  " : "";
        // With owned materials the list holds only what is still to get.
        const std::string_view qty =
            report.m_usesInventory ? std::string_view(report.m_resources.ToGet(i)) : report.m_resources.Cell(i, 1);
        // Rows with nothing left to get are left out, so the list can be shorter than the reserved
        // size.
        if (report.m_usesInventory && qty == "0")
            continue;
        line.append(qty).append(" x ").append(name);
        lines.push_back(std::move(line));
    }
    return lines;
}
