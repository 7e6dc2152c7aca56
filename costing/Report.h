#pragma once

#include "data/PriceList.h"

#include "data/Formula.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COrder;
class CRepository;

// The order report as a model: the products table (one row per order line, followed by its
// techniques) and the resources table (one row per distinct resource, followed by the
// ingredients of a subcomponent), each ending in a total row, and the total shown.

enum class EReportRowKind { Product, Technique, Resource, SubResource, Total };

// Where a cell's text stands in its table's text (see CReportTable::Cell).
struct CCellSpan
{
    uint32_t m_at = 0;
    uint32_t m_size = 0;
};

struct CReportRow
{
    EReportRowKind m_kind = EReportRowKind::Product;
    // A resource row of a type the report prices whose name the price list lacks: its costs are
    // blank and the totals leave it out.
    bool m_noPrice = false;
    std::array<CCellSpan, 5> m_cells{};
};

// Colours are 0xRRGGBB.
struct CReportRowStyle
{
    std::optional<uint32_t> m_background;      // all five cells
    std::optional<uint32_t> m_firstTextColour; // column 0 only
    bool m_bold = false;                       // all five cells
};

// The styling of a row of `kind` at grid row `gridRow` (data rows start at 1, under the
// header row); odd and even refer to that index.
CReportRowStyle ReportRowStyle(EReportRowKind kind, size_t gridRow);

// With an inventory, resource and ingredient rows also say how many are owned and how many are
// still to get; column 4 is then the cost of what is still to get. The two cells' texts stand
// in the table's text, as the other cells' do.
struct COwnedCells
{
    CCellSpan m_owned;
    CCellSpan m_toGet;
};

// A table of the report. Its cells' texts stand one after another in one text that the table
// owns, and each row says where its cells stand: a report of thousands of rows then needs no
// allocation of its own for each cell, and its rows stay small.
struct CReportTable
{
    // Data rows; m_rows[i] stands at grid row i + 1.
    std::vector<CReportRow> m_rows;
    std::string m_text; // the cells' texts
    // The "Owned" and "To Get" cells of each row, when the report takes owned materials off;
    // empty otherwise. They are kept beside the rows, which most reports build without them.
    std::vector<COwnedCells> m_ownedCells;

    std::string_view Owned(size_t index) const
    {
        return index < m_ownedCells.size() ? Text(m_ownedCells[index].m_owned) : std::string_view();
    }
    std::string_view ToGet(size_t index) const
    {
        return index < m_ownedCells.size() ? Text(m_ownedCells[index].m_toGet) : std::string_view();
    }

    CReportRowStyle Style(size_t index) const { return ReportRowStyle(m_rows[index].m_kind, index + 1); }

    // The text of a cell.
    std::string_view Cell(size_t row, size_t column) const { return Text(m_rows[row].m_cells[column]); }
    // The text where `span` stands in the table's text.
    std::string_view Text(CCellSpan span) const { return std::string_view(m_text).substr(span.m_at, span.m_size); }
    // Sets the text of a cell. The text is added to the table's text: a cell set again leaves
    // its old text unused there.
    void SetCell(size_t row, size_t column, std::string_view text) { m_rows[row].m_cells[column] = AddText(text); }
    // Adds `text` to the table's text and says where it stands.
    CCellSpan AddText(std::string_view text);
    // Appends a row of `kind` with these cells (empty where none is given); returns its index.
    size_t AddRow(EReportRowKind kind, std::initializer_list<std::string_view> cells = {});
};

// The grids' column headers and widths (twips). The products table's third column is hidden
// and always empty.
inline constexpr std::array<std::string_view, 5> kProductsHeaders = {"Products Requested", "Qty", "", "Base Cost",
                                                                     "Final Cost"};
inline constexpr std::array<int, 5> kProductsWidths = {5000, 500, 0, 1300, 1550};
inline constexpr std::array<std::string_view, 5> kResourcesHeaders = {"Resources Required", "Qty", "Efficiency",
                                                                      "Unit Cost", "Total Cost"};
inline constexpr std::array<int, 5> kResourcesWidths = {4000, 800, 800, 1200, 1575};
// The resources' headers of the exports and the table output when owned materials are used.
inline constexpr std::array<std::string_view, 7> kOwnedResourcesHeaders = {
    "Resource", "Quantity", "Owned", "To Get", "Efficiency", "Unit Cost", "Total Cost"};

// Captions of the type check boxes, in the order of kComponentTypes.
inline constexpr std::array<std::string_view, 10> kComponentTypeCaptions = {
    "Dropped Resources", "Earthenware", "Essence", "Fabric", "Gems", "Leather", "Metal", "Stone", "Wood", "Others"};

// Which component types are priced: one box per entry of kComponentTypes.
using CTypeFilter = std::array<bool, 10>;

enum class EFilterPreset { NoFilter, DropsOnly, MinerAbilitiesOnly, GathererAbilitiesOnly, Custom };
inline constexpr std::array<std::string_view, 5> kFilterPresetNames = {
    "No Filter", "Drops Only", "Miner Abilities Only", "Gatherer Abilities Only", "Custom"};

// The boxes after choosing a preset; "Custom" leaves `current` as it is.
CTypeFilter ApplyFilterPreset(EFilterPreset preset, const CTypeFilter& current);
inline CTypeFilter AllTypes()
{
    CTypeFilter all;
    all.fill(true);
    return all;
}

class CInventory;

// What the Reports page (or the report command) asks of a report: the component types priced,
// the three "Fixed Prices" flags and the owned materials.
struct CReportOptions
{
    CTypeFilter m_types = AllTypes();
    bool m_addCharge = false;      // "Add Charge For Crafting": the charge joins the total shown
    bool m_addCostPerItem = false; // "Add Cost Per Item": each item costs its tier's amount more
    bool m_addMarkup = false;      // "Add Percentage Markup": the profile's markup on each line
    // The owned materials to take off what is still to get; null leaves the report as it is
    // without an inventory. Must outlive the rebuild.
    const CInventory* m_inventory = nullptr;
};

struct CReportModel
{
    CReportTable m_products;
    CReportTable m_resources;
    // The text under "Total Cost": the products total, plus the crafting charge when the
    // charge flag is set.
    std::string m_totalShown;
    // True when m_totalShown holds the crafting charge, so that it differs from the products'
    // total row and the exports write it at their end.
    bool m_chargeAdded = false;
    // The crafting charge in the total shown ("2s 500c "), when it is added.
    std::string m_charge;
    // The resource rows without a price (CReportRow::m_noPrice).
    size_t m_resourcesWithoutPrice = 0;
    // Whether the resources carry owned quantities, and then the resources' total after the
    // owned materials came off ("Still To Buy").
    bool m_usesInventory = false;
    std::string m_stillToBuy;
};

// The name under which the owned quantity of a resources row is kept: the resource's name, or
// for an ingredient row the ingredient's name inside "  -->(" and ")".
std::string_view OwnedNameOfRow(const CReportTable& table, size_t index);

// Rebuilds the report of `order` from scratch, at the current profile's levels and costing
// model and the current price list, with the options' types, "Fixed Prices" flags and owned
// materials.
CReportModel RebuildReport(const COrder& order, const CRepository& repo, const CReportOptions& options);

// The aggregation behind RebuildReport, exposed so that its steps can be driven one at a time.
class CReportBuilder
{
public:
    CReportBuilder(const CRepository& repo, const CReportOptions& options);
    ~CReportBuilder();
    CReportBuilder(const CReportBuilder&) = delete;
    CReportBuilder& operator=(const CReportBuilder&) = delete;

    // Makes room for an order of that many lines.
    void Reserve(size_t lines);
    // Adds the product row of an order line with its technique rows and prices its needs.
    void AddOrderLine(const COrderLine& line);
    // Adds every line of an order, as AddOrderLine one after the other.
    void AddOrderLines(const std::vector<COrderLine>& lines);
    // Prices one need for one item (returned, in copper) and adds `quantity` times its units
    // to the need's resource row, creating the row (and its ingredient rows) when it is new.
    // The need's levels are raised by `adj`, the skill adjustment of its order line's
    // techniques; the ingredients of a subcomponent are counted without it. The resource rows
    // keep their numbers until the last need; their cells are written by
    // UpdateSubcomponentRows or Finish, after which no more needs may be added.
    int64_t PriceResourceNeed(const CResource& need, int32_t quantity, int32_t adj = 0);
    // Writes the resource rows and sets the quantities of the ingredient rows from their
    // subcomponent's total.
    void UpdateSubcomponentRows();
    // Finishes both tables and the total shown, and hands the model over.
    CReportModel Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
