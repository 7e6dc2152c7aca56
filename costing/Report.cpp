#include "Report.h"

#include "craft/Calculation.h"
#include "data/Inventory.h"
#include "data/NameIndex.h"
#include "data/Repository.h"
#include "data/Saturating.h"
#include "data/TextUtil.h"
#include "data/VectorState.h"
#include "order/Order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace {

// How many batches of `perBatch` units make `total`, rounding up.
int64_t Batches(int64_t total, int64_t perBatch)
{
    if (perBatch == 0) // cannot come from a craft file, which reads 0 as 1
        perBatch = 1;
    if (perBatch == -1)
        return total == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -total;
    return total / perBatch + (total % perBatch > 0 ? 1 : 0);
}

std::string MoneyText(int64_t copper)
{
    return CMoney::FromCopperValue(copper).Format();
}

// What MoneyText(copper) reads back as: the amount within the limits of money, and nothing for
// an amount below one copper, whose fields are all left out. A total row adds up its column as
// shown, so it adds these.
int64_t ShownCopper(int64_t copper)
{
    return std::clamp<int64_t>(copper, 0, CMoney::kMaxCopper);
}

// Cells whose numbers are written straight into the table's text, without a string of their
// own: a report writes tens of thousands of them.
void SetMoneyCell(CReportTable& table, size_t row, size_t column, const CMoney& money)
{
    char text[CMoney::kMaxFormatSize];
    table.SetCell(row, column, std::string_view(text, static_cast<size_t>(money.FormatTo(text) - text)));
}

// The cell MoneyText(copper) gives.
void SetCopperCell(CReportTable& table, size_t row, size_t column, int64_t copper)
{
    SetMoneyCell(table, row, column, CMoney::FromCopperValue(copper));
}

// Adds the decimal text of `value`, as IntToString gives it, to the table's text.
CCellSpan AddIntText(CReportTable& table, int64_t value)
{
    char text[24];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return table.AddText(std::string_view(text, static_cast<size_t>(end.ptr - text)));
}

void SetIntCell(CReportTable& table, size_t row, size_t column, int64_t value)
{
    table.m_rows[row].m_cells[column] = AddIntText(table, value);
}

constexpr int kOtherType = 9; // "Other": the type of a name missing from the price list

} // namespace

CReportRowStyle ReportRowStyle(EReportRowKind kind, size_t gridRow)
{
    const bool odd = gridRow % 2 == 1;
    CReportRowStyle style;
    switch (kind) {
    case EReportRowKind::Product:
        style.m_background = odd ? 0xE0E0F0u : 0xE8E8F0u;
        break;
    case EReportRowKind::Technique:
    case EReportRowKind::SubResource:
        style.m_firstTextColour = 0x404040u;
        style.m_background = odd ? 0xFFFFFFu : 0xF8F8F8u;
        break;
    case EReportRowKind::Resource:
        style.m_background = odd ? 0xF0F0FFu : 0xF0F0F0u;
        break;
    case EReportRowKind::Total:
        style.m_bold = true;
        break;
    }
    return style;
}

CTypeFilter ApplyFilterPreset(EFilterPreset preset, const CTypeFilter& current)
{
    if (preset == EFilterPreset::Custom)
        return current;
    if (preset == EFilterPreset::NoFilter)
        return AllTypes();
    CTypeFilter boxes{};
    auto check = [&boxes](std::string_view type) { boxes[static_cast<size_t>(ComponentTypeIndex(type))] = true; };
    switch (preset) {
    case EFilterPreset::DropsOnly:
        check("Drop");
        break;
    case EFilterPreset::MinerAbilitiesOnly:
        check("Metal");
        check("Stone");
        check("Gem");
        break;
    case EFilterPreset::GathererAbilitiesOnly:
        check("Wood");
        check("Leather");
        check("Essence");
        check("Fabric");
        break;
    default:
        break;
    }
    return boxes;
}

struct CReportBuilder::Impl
{
    // What the resources table knows about one cell-0 text: the rows carrying it and the
    // price list entry of that name, looked up once. A need reads its name's entry and then its
    // row's state, so each fits in one cache line.
    struct alignas(64) NameEntry
    {
        CCellSpan m_name;         // where NameOf finds it; set with the entry's first row
        CMoney m_cost;            // the price list's, kept here so that a repeated name needs no other lookup
        int64_t m_costCopper = 0; // m_cost in copper, or 0 without a price
        uint32_t m_firstRow = kNoRow;
        uint32_t m_moreRows = kNoRow; // the list in m_moreRowLists of its other rows, if it has any
        int m_type = kOtherType;
        bool m_looked = false;
        bool m_hasPrice = false;
    };
    // A resources row as numbers; its cells are written once, after the last need. The
    // efficiency is kept as the value on display, so the running average starts from the
    // rounded number a reader of the grid would see. Two fit in a cache line.
    struct alignas(32) RowState
    {
        enum class Eff : uint8_t { Empty, Dash, Number };
        int64_t m_qty = 0;
        // The units without the lines' skill adjustments: the ingredients of a subcomponent
        // are counted from these, as the Craft page counts them.
        int64_t m_baseQty = 0;
        double m_shown = 0.0; // "-" and an empty cell read as 0
        // The entry of the row's name, whose price is the unit price of every need of the row.
        uint32_t m_entry = kNoRow;
        Eff m_eff = Eff::Empty;
        bool m_tooLow = false;  // a need averaged into the shown value is below its minimum level
        bool m_touched = false; // a need has written the row
        bool m_priced = false;  // the last need priced it
    };
    // A row of a subcomponent, with its ingredient rows right below it.
    struct SubcomponentRows
    {
        uint32_t m_row = 0;
        const CFormula* m_sub = nullptr;
    };
    static constexpr uint32_t kNoRow = std::numeric_limits<uint32_t>::max();

    Impl(const CRepository& repo, const CReportOptions& options)
        : m_repo(repo)
        , m_options(options)
        , m_levels(repo.m_profiles.SkillLevels(repo.m_settings.m_currentProfile))
    {
        const std::string& profile = repo.m_settings.m_currentProfile;
        for (int i = 0; i < 7; ++i) {
            CMoney cost;
            repo.m_profiles.GetCostByTier(profile, i, cost);
            m_costByTier[static_cast<size_t>(i)] = cost.ToCopper();
        }
        m_markup = repo.m_profiles.GetMarkupPercent(profile);
    }

    int32_t Level(std::string_view skill) const
    {
        auto it = m_levels.find(skill);
        return it == m_levels.end() ? 0 : it->second;
    }

    // The level of a need's skill. A game has a few dozen skills and an order asks for them
    // tens of thousands of times, so each answer is kept in a small table by the name's hash.
    // The names viewed are those of the needs, which outlive the rebuild.
    int32_t NeedLevel(std::string_view skill)
    {
        const uint64_t hash = HashText(skill);
        KnownLevel& known = m_knownLevels[hash % m_knownLevels.size()];
        if (!known.m_set || known.m_hash != hash || !SameText(known.m_skill, skill))
            known = {hash, skill, Level(skill), true};
        return known.m_level;
    }

    void ReserveNames(size_t names) { m_names.Reserve(names); }

    static uint32_t NameHash(std::string_view name) { return static_cast<uint32_t>(HashText(name)); }

    // Hints for AddOrderLines, each a step further along a need's lookup: the slot of a name's
    // hash; then the entry that slot leads to or, for a name not seen yet, the slots where the
    // price list and the subcomponents will be asked for it; then the state of the entry's row.
    void PrefetchSlot(uint32_t hash) const { m_names.Prefetch(hash); }
    void PrefetchEntry(uint32_t hash) const
    {
        const uint32_t entry = m_names.Peek(hash);
        if (entry != CNameIndex::kNone) {
            PrefetchMemory(&m_entries[entry]);
        } else {
            m_repo.m_priceList.PrefetchName(hash);
            m_repo.PrefetchSubcomponent(hash);
        }
    }
    void PrefetchRow(uint32_t hash) const
    {
        const uint32_t entry = m_names.Peek(hash);
        if (entry != CNameIndex::kNone) {
            const uint32_t row = m_entries[entry].m_firstRow;
            if (row != kNoRow)
                PrefetchMemory(&m_rowState[row]);
        }
    }

    // An entry's name: the text of its first row's first cell. The names of the resources
    // table are written one after the other while the needs are added, so the names compared
    // on every lookup stay close together in memory.
    std::string_view NameOf(const NameEntry& e) const
    {
        return std::string_view(m_model.m_resources.m_text.data() + e.m_name.m_at, e.m_name.m_size);
    }

    NameEntry& Entry(std::string_view name) { return Entry(name, NameHash(name)); }
    NameEntry& Entry(std::string_view name, uint32_t hash)
    {
        const auto next = static_cast<uint32_t>(m_entries.size());
        const uint32_t found =
            m_names.FindOrAdd(hash, next, [&](uint32_t i) { return SameText(NameOf(m_entries[i]), name); });
        if (found != CNameIndex::kNone)
            return m_entries[found];
        // No lookup comes before the row that names it: the caller adds that row next.
        return m_entries.emplace_back();
    }

    uint32_t AddResourceRow(NameEntry& e, EReportRowKind kind, std::string_view name, const RowState& state)
    {
        const auto row = static_cast<uint32_t>(m_model.m_resources.AddRow(kind, {name}));
        if (e.m_firstRow == kNoRow) {
            e.m_firstRow = row;
            e.m_name = m_model.m_resources.m_rows[row].m_cells[0];
        } else {
            if (e.m_moreRows == kNoRow) {
                e.m_moreRows = static_cast<uint32_t>(m_moreRowLists.size());
                m_moreRowLists.emplace_back();
            }
            m_moreRowLists[e.m_moreRows].push_back(row);
        }
        m_rowState.push_back(state);
        m_rowState.back().m_entry = static_cast<uint32_t>(&e - m_entries.data());
        return row;
    }

    // The rounded value "%3.0f" shows: to nearest, ties to even, as printf rounds.
    static double Shown(double percent) { return std::nearbyint(percent); }

    // One need's contribution to its resource row.
    struct NeedValues
    {
        bool m_priced = false;
        bool m_tech = false;
        bool m_tooLow = false;
        double m_eff = 0.0;
        int64_t m_add = 0;
        int64_t m_baseAdd = 0;
    };

    void UpdateRow(uint32_t row, const NeedValues& need)
    {
        RowState& state = m_rowState[row];
        state.m_touched = true;
        state.m_qty = SaturatingAdd(state.m_qty, need.m_add);
        state.m_baseQty = SaturatingAdd(state.m_baseQty, need.m_baseAdd);
        state.m_priced = need.m_priced;
        if (!need.m_priced)
            return; // the efficiency keeps its value
        if (need.m_tech) {
            state.m_eff = RowState::Eff::Dash;
            state.m_shown = 0.0;
            state.m_tooLow = false;
        } else {
            // The running pairwise average of the value on display and this need's efficiency.
            state.m_eff = RowState::Eff::Number;
            state.m_shown = Shown((state.m_shown + need.m_eff) * 0.5);
            state.m_tooLow = state.m_tooLow || need.m_tooLow;
        }
    }

    // `hash` is NameHash(need.m_name).
    int64_t PriceResourceNeed(const CResource& need, int32_t quantity, int32_t adj, uint32_t hash)
    {
        NameEntry& e = Entry(need.m_name, hash);
        if (!e.m_looked) {
            e.m_looked = true;
            const CComponentPrice* price = m_repo.m_priceList.Find(need.m_name);
            e.m_hasPrice = price != nullptr;
            e.m_type = price ? ComponentTypeIndex(price->m_type) : kOtherType;
            if (price) {
                e.m_cost = price->m_cost;
                e.m_costCopper = e.m_cost.ToCopper();
            }
        }
        // The amount and efficiency the Craft page shows for this need: every level of the
        // resource raised by the line's skill adjustment.
        NeedValues v;
        v.m_priced = e.m_type >= 0 && m_options.m_types[static_cast<size_t>(e.m_type)];
        const int64_t unitCopper = e.m_costCopper;
        v.m_tech = need.m_skill == kTechSkill;
        const int32_t level = v.m_tech ? 0 : NeedLevel(need.m_skill);
        v.m_tooLow = !v.m_tech && int64_t(level) < int64_t(need.m_minLevel) + adj;
        v.m_eff = EfficiencyAtLevel(need, level, adj);
        const int32_t units = UnitsAtLevel(need, level, adj);
        v.m_add = int64_t(quantity) * units;
        v.m_baseAdd = adj == 0 ? v.m_add : int64_t(quantity) * UnitsAtLevel(need, level, 0);

        if (e.m_firstRow != kNoRow) {
            UpdateRow(e.m_firstRow, v);
            if (e.m_moreRows != kNoRow)
                for (uint32_t row : m_moreRowLists[e.m_moreRows])
                    UpdateRow(row, v);
        } else {
            RowState state;
            state.m_touched = true;
            state.m_qty = v.m_add;
            state.m_baseQty = v.m_baseAdd;
            state.m_priced = v.m_priced;
            state.m_eff = v.m_tech ? RowState::Eff::Dash : RowState::Eff::Number;
            state.m_shown = v.m_tech ? 0.0 : Shown(v.m_eff);
            state.m_tooLow = v.m_tooLow;
            const uint32_t row = AddResourceRow(e, EReportRowKind::Resource, need.m_name, state);
            // The type of a name decides whether it is priced, so every need of the row agrees.
            m_model.m_resources.m_rows[row].m_noPrice = v.m_priced && !e.m_hasPrice;
            m_resourcesWithoutPrice += v.m_priced && !e.m_hasPrice ? 1 : 0;
            if (!v.m_tech)
                if (const CFormula* sub = m_repo.FindSubcomponent(need.m_name)) {
                    for (const CResource& ing : sub->m_resources) {
                        m_text.assign("  -->(").append(ing.m_name).append(1, ')');
                        AddResourceRow(Entry(m_text), EReportRowKind::SubResource, m_text, RowState());
                    }
                    m_subcomponentRows.push_back({row, sub});
                }
        }
        return v.m_priced ? SaturatingMul(unitCopper, units) : 0;
    }

    // Takes what the inventory still holds of `name` off `qty` and writes the row's "Owned" and
    // "To Get"; returns what is still to get. Each owned unit is taken once: the resource rows
    // take theirs first, in row order, then the ingredient rows from what is left.
    int64_t TakeOwned(size_t row, std::string_view name, int64_t qty)
    {
        const ptrdiff_t index = m_options.m_inventory->IndexOf(name);
        int64_t owned = 0;
        if (index >= 0) {
            int64_t& left = m_ownedLeft[static_cast<size_t>(index)];
            if (left < 0)
                left = m_options.m_inventory->Entries()[static_cast<size_t>(index)].m_qty;
            owned = std::clamp<int64_t>(std::min(left, qty), 0, std::numeric_limits<int64_t>::max());
            left -= owned;
        }
        CReportTable& table = m_model.m_resources;
        COwnedCells& cells = table.m_ownedCells[row];
        cells.m_owned = AddIntText(table, owned);
        cells.m_toGet = AddIntText(table, qty - owned);
        return qty - owned;
    }

    // Writes the cells of every row a need has touched.
    void Render()
    {
        if (m_rendered)
            return;
        m_rendered = true;
        CReportTable& table = m_model.m_resources;
        const size_t rows = table.m_rows.size();
        if (m_options.m_inventory) {
            m_ownedLeft.assign(m_options.m_inventory->Entries().size(), -1);
            m_toGet.assign(rows, 0);
            table.m_ownedCells.resize(rows);
        }
        for (size_t i = 0; i < rows; ++i) {
            RowState& state = m_rowState[i];
            if (!state.m_touched)
                continue;
            SetIntCell(table, i, 1, state.m_qty);
            int64_t toGet = state.m_qty;
            if (m_options.m_inventory && table.m_rows[i].m_kind == EReportRowKind::Resource)
                toGet = m_toGet[i] = TakeOwned(i, table.Cell(i, 0), state.m_qty);
            if (state.m_eff == RowState::Eff::Dash)
                table.SetCell(i, 2, "-");
            else if (state.m_eff == RowState::Eff::Number && state.m_tooLow)
                table.SetCell(i, 2, kTooLow);
            else if (state.m_eff == RowState::Eff::Number)
                table.SetCell(i, 2, FormatPercent(state.m_shown));
            if (state.m_priced) {
                const NameEntry& e = m_entries[state.m_entry];
                SetMoneyCell(table, i, 3, e.m_hasPrice ? e.m_cost : CMoney());
                const int64_t cost = SaturatingMul(e.m_costCopper, toGet);
                SetCopperCell(table, i, 4, cost);
                m_resourcesTotal = SaturatingAdd(m_resourcesTotal, ShownCopper(cost));
            } else {
                table.SetCell(i, 3, "-");
                table.SetCell(i, 4, "-");
            }
        }
    }

    // `hashes` holds NameHash of each need's name of the line's formula, or is null.
    void AddOrderLine(const COrderLine& line, const uint32_t* hashes = nullptr)
    {
        const CFormula& formula = line.Formula();
        CReportTable& products = m_model.m_products;
        const size_t productRow = products.AddRow(EReportRowKind::Product, {formula.m_name});
        const int32_t qty = line.m_orderQty;
        int64_t cost = 0;
        // The line's own needs at the levels its techniques raise them to, as on the Craft page.
        for (size_t k = 0; k < formula.m_resources.size(); ++k) {
            const CResource& need = formula.m_resources[k];
            const uint32_t hash = hashes ? hashes[k] : NameHash(need.m_name);
            cost = SaturatingAdd(cost, PriceResourceNeed(need, qty, line.m_skillAdjust, hash));
        }
        for (const std::string& name : line.m_techNames) {
            const CTechnique* t = m_techniques.Find(name); // one work record serves the whole rebuild
            if (!t)
                continue;
            m_text.assign("    ").append(name);
            products.AddRow(EReportRowKind::Technique, {m_text});
            for (const CResource& need : t->m_resources)
                cost = SaturatingAdd(cost, PriceResourceNeed(need, qty, 0, NameHash(need.m_name)));
        }
        const int64_t base = cost;
        // A tier outside the costing table (0 to 6) adds nothing per item.
        if (m_options.m_addCostPerItem && formula.m_tier >= 0 && formula.m_tier <= 6)
            cost = SaturatingAdd(cost, m_costByTier[static_cast<size_t>(formula.m_tier)]);
        if (m_options.m_addMarkup) {
            CMoney m = CMoney::FromCopperValue(cost);
            const int64_t percent = int64_t(100) + m_markup;
            m.ApplyPercent(static_cast<int32_t>(std::min<int64_t>(percent, std::numeric_limits<int32_t>::max())));
            cost = m.ToCopper();
        }
        cost = SaturatingMul(cost, qty);
        SetIntCell(products, productRow, 1, qty);
        SetCopperCell(products, productRow, 3, base);
        SetCopperCell(products, productRow, 4, cost);
        m_productsTotal = SaturatingAdd(m_productsTotal, ShownCopper(cost));
    }

    // The total row of a table whose column 4 adds up to `sum`, as shown.
    static void AddTotalRow(CReportTable& table, int64_t sum)
    {
        table.AddRow(EReportRowKind::Total, {"", "", "", "Total", MoneyText(sum)});
    }

    void UpdateSubcomponentRows()
    {
        Render();
        CReportTable& table = m_model.m_resources;
        for (const SubcomponentRows& rows : m_subcomponentRows) {
            const size_t i = rows.m_row;
            const RowState& state = m_rowState[i];
            const CFormula& sub = *rows.m_sub;
            // Owned subcomponents came off in Render: the ingredients are for what is still to
            // get, counted without the lines' skill adjustments.
            const int64_t owned = m_options.m_inventory ? state.m_qty - m_toGet[i] : 0;
            const int64_t toGet =
                owned > 0 ? std::max<int64_t>(0, SaturatingAdd(state.m_baseQty, -owned)) : state.m_baseQty;
            const int64_t batches = Batches(toGet, sub.m_qtyProduced);
            for (size_t k = 0; k < sub.m_resources.size(); ++k) {
                const CResource& ing = sub.m_resources[k];
                const int32_t units = UnitsAtLevel(ing, ing.m_skill == kTechSkill ? 0 : NeedLevel(ing.m_skill), 0);
                const int64_t qty = SaturatingMul(batches, units);
                SetIntCell(table, i + 1 + k, 1, qty);
                if (m_options.m_inventory)
                    TakeOwned(i + 1 + k, ing.m_name, qty);
            }
        }
    }

    const CRepository& m_repo;
    CReportOptions m_options;
    CReportModel m_model;
    CTechniqueLookup m_techniques{m_repo};
    // The profile list's own cache of the current profile's levels; the list does not change
    // while a report is built.
    const CProfileList::CSkillLevels& m_levels;
    std::array<int64_t, 7> m_costByTier{};
    int32_t m_markup = 0;
    CNameIndex m_names; // entry indexes by name
    // The entries in the order their names were first seen. One may move when another is
    // added, so no reference to an entry is held across an addition.
    std::vector<NameEntry> m_entries;
    std::vector<std::vector<uint32_t>> m_moreRowLists;
    std::vector<RowState> m_rowState;
    // The rows of subcomponents, in row order.
    std::vector<SubcomponentRows> m_subcomponentRows;
    std::string m_text;               // an ingredient's or a technique's row name as it is put together
    std::vector<int64_t> m_ownedLeft; // per inventory entry, what no row has taken yet; -1 untouched
    std::vector<int64_t> m_toGet;     // per row, with an inventory: the quantity less what is owned
    bool m_rendered = false;
    // The sums of column 4 of both tables, each cell as it reads back.
    int64_t m_productsTotal = 0;
    size_t m_resourcesWithoutPrice = 0;
    int64_t m_resourcesTotal = 0;
    struct KnownLevel
    {
        uint64_t m_hash = 0;
        std::string_view m_skill;
        int32_t m_level = 0;
        bool m_set = false;
    };
    std::array<KnownLevel, 64> m_knownLevels{}; // NeedLevel's answers, by hash
};

CReportBuilder::CReportBuilder(const CRepository& repo, const CReportOptions& options)
    : m_impl(std::make_unique<Impl>(repo, options))
{ }

CReportBuilder::~CReportBuilder() = default;

void CReportBuilder::Reserve(size_t lines)
{
    // Room for three rows of each table a line: game-sized data needs about two and a half
    // resource rows and fewer products rows, and a list that outgrows its room copies every row.
    m_impl->ReserveNames(lines);
    m_impl->m_entries.reserve(lines * 2);
    m_impl->m_rowState.reserve(lines * 3);
    // About forty bytes of cell text a row.
    m_impl->m_model.m_resources.m_rows.reserve(lines * 3);
    m_impl->m_model.m_resources.m_text.reserve(lines * 3 * 40);
    m_impl->m_model.m_products.m_rows.reserve(lines * 3);
    m_impl->m_model.m_products.m_text.reserve(lines * 3 * 40);
}

void CReportBuilder::AddOrderLine(const COrderLine& line)
{
    m_impl->AddOrderLine(line);
}

void CReportBuilder::AddOrderLines(const std::vector<COrderLine>& lines)
{
    // The lines' formulas lie anywhere in the loaded data, and each line reads its formula, its
    // needs, their names and their places in the name table one after the other: a chain of
    // waits on memory. Asking for each link a few lines ahead lets the reads of several lines
    // overlap; a prefetch is only a hint and changes nothing. Each name is hashed once, when
    // its slot is asked for, and the hashes wait in a ring until their line is added.
    constexpr size_t kFormulaAhead = 6, kNeedsAhead = 5, kNamesAhead = 4, kSlotsAhead = 3, kEntriesAhead = 2,
                     kRowsAhead = 1;
    const auto needsOf = [&](size_t i) -> const std::vector<CResource>& { return lines[i].Formula().m_resources; };
    std::array<std::vector<uint32_t>, kSlotsAhead + 1> ring;
    const auto hashesOf = [&](size_t i) -> std::vector<uint32_t>& { return ring[i % ring.size()]; };
    const auto hashLine = [&](size_t i) {
        std::vector<uint32_t>& hashes = hashesOf(i);
        hashes.clear();
        for (const CResource& need : needsOf(i)) {
            hashes.push_back(Impl::NameHash(need.m_name));
            m_impl->PrefetchSlot(hashes.back());
        }
    };
    const size_t n = lines.size();
    for (size_t i = 0; i < kSlotsAhead && i < n; ++i)
        hashLine(i);
    for (size_t i = 0; i < n; ++i) {
        if (i + kFormulaAhead < n)
            PrefetchMemory(&needsOf(i + kFormulaAhead));
        if (i + kNeedsAhead < n) {
            const std::vector<CResource>& needs = needsOf(i + kNeedsAhead);
            const auto* bytes = reinterpret_cast<const char*>(needs.data());
            for (size_t at = 0; at < needs.size() * sizeof(CResource); at += 64)
                PrefetchMemory(bytes + at);
        }
        if (i + kNamesAhead < n) {
            PrefetchMemory(lines[i + kNamesAhead].Formula().m_name.data()); // the products row's name
            for (const CResource& need : needsOf(i + kNamesAhead))
                PrefetchMemory(need.m_name.data());
        }
        if (i + kSlotsAhead < n)
            hashLine(i + kSlotsAhead);
        if (i + kEntriesAhead < n)
            for (uint32_t hash : hashesOf(i + kEntriesAhead))
                m_impl->PrefetchEntry(hash);
        if (i + kRowsAhead < n)
            for (uint32_t hash : hashesOf(i + kRowsAhead))
                m_impl->PrefetchRow(hash);
        m_impl->AddOrderLine(lines[i], hashesOf(i).data());
    }
}

int64_t CReportBuilder::PriceResourceNeed(const CResource& need, int32_t quantity, int32_t adj)
{
    return m_impl->PriceResourceNeed(need, quantity, adj, Impl::NameHash(need.m_name));
}

void CReportBuilder::UpdateSubcomponentRows()
{
    m_impl->UpdateSubcomponentRows();
}

CReportModel CReportBuilder::Finish()
{
    m_impl->Render();
    CReportModel& model = m_impl->m_model;
    Impl::AddTotalRow(model.m_products, m_impl->m_productsTotal);
    Impl::AddTotalRow(model.m_resources, m_impl->m_resourcesTotal);
    if (m_impl->m_options.m_inventory)
        model.m_resources.m_ownedCells.resize(model.m_resources.m_rows.size()); // the total row's
    model.m_resourcesWithoutPrice = m_impl->m_resourcesWithoutPrice;
    if (m_impl->m_options.m_inventory) {
        model.m_usesInventory = true;
        model.m_stillToBuy = model.m_resources.Cell(model.m_resources.m_rows.size() - 1, 4);
    }
    const std::string total(model.m_products.Cell(model.m_products.m_rows.size() - 1, 4));
    if (m_impl->m_options.m_addCharge) {
        CMoney shown = CMoney::FromText(total);
        const CMoney charge = CMoney::FromCopperValue(m_impl->m_costByTier[0]);
        shown.Add(charge);
        model.m_totalShown = shown.Format();
        model.m_chargeAdded = true;
        model.m_charge = charge.Format();
    } else {
        model.m_totalShown = total;
    }
    return std::move(model);
}

CCellSpan CReportTable::AddText(std::string_view text)
{
    // A span is 32 bits: a table's text past 4 GB could not be told where it stands.
    if (m_text.size() + text.size() > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    const CCellSpan span{static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(text.size())};
    m_text.append(text);
    return span;
}

size_t CReportTable::AddRow(EReportRowKind kind, std::initializer_list<std::string_view> cells)
{
    const size_t row = m_rows.size();
    m_rows.emplace_back().m_kind = kind;
    size_t column = 0;
    for (std::string_view text : cells)
        if (column < 5)
            SetCell(row, column++, text);
    return row;
}

std::string_view OwnedNameOfRow(const CReportTable& table, size_t index)
{
    constexpr std::string_view kIngredientOpen = "  -->(";
    const CReportRow& row = table.m_rows[index];
    std::string_view name = table.Cell(index, 0);
    if (row.m_kind == EReportRowKind::SubResource) {
        if (name.starts_with(kIngredientOpen))
            name.remove_prefix(kIngredientOpen.size());
        if (name.ends_with(')'))
            name.remove_suffix(1);
    }
    return name;
}

CReportModel RebuildReport(const COrder& order, const CRepository& repo, const CReportOptions& options)
{
    ClearUpperVectorState();
    CReportBuilder builder(repo, options);
    builder.Reserve(order.Size());
    builder.AddOrderLines(order.Lines());
    builder.UpdateSubcomponentRows();
    return builder.Finish();
}
