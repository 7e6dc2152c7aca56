/*
 * Works out the Tryout page: a fixed table of equipment slots, which order lines fit a slot's kind
 * and how many candidate rows each takes, and the summed bonuses of one line or of all equipped
 * slots. Lines are referred to by their index in the order, and LineAt answers null for an index
 * out of range, so slots and rows pointing past the end show nothing. Bonuses come from a line's
 * formula and its techniques and are summed by name in CBonusSum, optionally followed by the skill
 * points the attribute rows give through TryoutShares.
 */
#include "Tryout.h"

#include "AttributeShares.h"

#include "craft/Calculation.h"

#include "data/Repository.h"
#include "data/TextUtil.h"
#include "order/Order.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// A slot's position in this table is its index in CTryoutState::m_slots, found through
// FindTryoutSlot by name.
constexpr std::array<CTryoutSlotInfo, kTryoutSlotCount> kSlots = {{
    {"Left Finger", "Finger", 1, 285, 122, 17, 16, 1094, 238},
    {"Left Ear", "Ear", 1, 287, 35, 20, 18, 1088, 252},
    {"Waist", "Waist", 1, 231, 122, 33, 16, 1080, 251},
    {"Right Wrist", "Wrist", 1, 171, 104, 17, 16, 1097, 255},
    {"Right Shoulder", "Shoulder", 2, 175, 55, 36, 33, 1089, 241},
    {"Right Hand", "Tool,Weapon", 2, 177, 140, 33, 46, 1086, 239},
    {"Right Forearm", "Forearm", 1, 192, 89, 17, 31, 1091, 237},
    {"Right Finger", "Finger", 1, 192, 122, 17, 16, 1095, 240},
    {"Right Ear", "Ear", 1, 191, 35, 20, 18, 1087, 254},
    {"Neck", "Neck", 1, 231, 55, 36, 18, 1074, 250},
    {"Legs", "Legs", 2, 231, 140, 33, 46, 1081, 244},
    {"Left Wrist", "Wrist", 1, 306, 104, 17, 16, 1096, 242},
    {"Left Shoulder", "Shoulder", 2, 286, 55, 36, 33, 1090, 249},
    {"Left Hand", "Tool,Weapon", 2, 285, 140, 33, 46, 1093, 248},
    {"Left Forearm", "Forearm", 1, 285, 89, 17, 31, 1092, 246},
    {"Feet", "Feet", 2, 231, 188, 33, 31, 1082, 234},
    {"Face", "Face", 2, 249, 20, 36, 33, 1077, 233},
    {"Chest", "Chest", 2, 213, 74, 33, 46, 1078, 232},
    {"Backpack", "Backpack", 2, 189, 188, 33, 31, 1083, 231},
    {"Back", "Back", 2, 249, 74, 33, 46, 1079, 230},
    {"Arms", "Arms", 1, 291, 188, 17, 31, 1085, 229},
    {"Hands", "Hands", 1, 273, 188, 17, 31, 1084, 235},
    {"Head", "Head", 2, 213, 20, 36, 33, 1076, 236},
}};

bool IsSocketing(std::string_view name)
{
    // A bonus whose name contains "Socketing" counts 1 per item whatever its value.
    return name.find("Socketing") != std::string_view::npos;
}

std::string OneDecimal(double value)
{
    char buf[512]; // "%3.1f" of the largest double has about 310 digits
    // Formats with one decimal and a minimum width of 3: 12 becomes "12.0" and 0.5 becomes "0.5".
    std::snprintf(buf, sizeof buf, "%3.1f", value);
    return buf;
}

// Rows summed by name, in the order in which the names first occur.
class CBonusSum
{
public:
    std::vector<CBonusRow> m_rows;

    // Whole numbers: the row's value is its text read as a leading integer, plus the bonus.
    void AddWhole(std::string_view name, int32_t value)
    {
        // Two socketing bonuses of the same name therefore give 2, whatever values they carry.
        const int64_t add = IsSocketing(name) ? 1 : value;
        if (CBonusRow* row = Find(name))
            row->m_value = IntToString(ParseLeadingInt(row->m_value) + add);
        else
            Append(name, IntToString(add));
    }

    // One-decimal texts: every addition starts from the total as displayed.
    void AddFractional(std::string_view name, double value)
    {
        if (CBonusRow* row = Find(name))
            row->m_value = OneDecimal(std::strtod(row->m_value.c_str(), nullptr) + value);
        else
            Append(name, OneDecimal(value));
    }

private:
    CBonusRow* Find(std::string_view name)
    {
        // A temporary string is built for each lookup, as the map's keys are std::string.
        auto it = m_index.find(std::string(name));
        return it == m_index.end() ? nullptr : &m_rows[it->second];
    }
    void Append(std::string_view name, std::string value)
    {
        // The index is recorded before the push, so it equals the new row's position.
        m_index.emplace(std::string(name), m_rows.size());
        m_rows.push_back(CBonusRow{std::string(name), std::move(value)});
    }

    std::unordered_map<std::string, size_t> m_index;
};

const COrderLine* LineAt(const COrder& order, int64_t index)
{
    // A negative or past-the-end index, such as -1 for an empty slot, gives null.
    if (index < 0 || static_cast<size_t>(index) >= order.Size())
        return nullptr;
    return &order.Lines()[static_cast<size_t>(index)];
}

// Calls `fn` for the line's bonuses, then for those of each of its known techniques, resolved
// with one fresh work record.
template <typename Fn> void ForEachBonus(const CRepository& repo, const COrderLine& line, Fn fn)
{
    for (const CBonus& b : line.Formula().m_bonuses)
        fn(b);
    for (const CTechnique* t : ResolveTechniques(repo, line.m_techNames))
        for (const CBonus& b : t->m_bonuses)
            fn(b);
}

} // namespace

const std::array<CTryoutSlotInfo, kTryoutSlotCount>& TryoutSlotTable()
{
    return kSlots;
}

bool SlotListFitsKind(std::string_view slotList, std::string_view kind)
{
    if (kind.empty())
        return false;
    // Entries are matched whole: the kind, framed by commas, within the framed list.
    std::string framed;
    framed.reserve(kind.size() + 2);
    framed += ',';
    framed += kind;
    framed += ',';
    return slotList.find(framed) != std::string_view::npos;
}

int FindTryoutSlot(std::string_view name)
{
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (kSlots[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

void CTryoutState::EquipCurrentSlot(const COrder& order, int32_t lineIndex)
{
    // An unknown current slot name equips nothing.
    const int slot = FindTryoutSlot(m_currentSlot);
    if (slot < 0)
        return;
    CTryoutSlot& s = m_slots[static_cast<size_t>(slot)];
    if (const COrderLine* line = LineAt(order, lineIndex)) {
        s.m_lineIndex = lineIndex;
        s.m_icon = line->Formula().m_icon;
    } else {
        // A bad line index empties the slot, clearing its line index and icon together.
        s = CTryoutSlot();
    }
}

const CTryoutCandidates::Entry* CTryoutCandidates::EntryAtRow(int64_t row) const
{
    // Rows below 1, and rows at or past m_rowCount, belong to no entry.
    if (row < 1 || row >= m_rowCount)
        return nullptr;
    // The last entry whose first row is at or before `row`.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), row,
                               [](int64_t r, const Entry& e) { return r < e.m_firstRow; });
    if (it == m_entries.begin())
        return nullptr;
    --it;
    return row < it->m_firstRow + it->m_count ? &*it : nullptr;
}

int64_t CTryoutCandidates::FirstRowOfLine(int32_t lineIndex) const
{
    // Entries are also sorted by line index, since lines are visited in order; a line without an
    // entry gives 0.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), lineIndex,
                               [](const Entry& e, int32_t line) { return e.m_lineIndex < line; });
    return it != m_entries.end() && it->m_lineIndex == lineIndex ? it->m_firstRow : 0;
}

int32_t CTryoutCandidates::LineAtRow(int64_t row) const
{
    const Entry* e = EntryAtRow(row);
    return e ? e->m_lineIndex : -1;
}

CTryoutCandidates TryoutCandidates(const COrder& order, const CRepository& repo, std::string_view kind,
                                   int64_t maxRowsPerLine)
{
    CTryoutCandidates out;
    CTechniqueLookup lookup(repo); // one work record for the whole list
    const auto& lines = order.Lines();
    for (size_t p = 0; p < lines.size(); ++p) {
        const COrderLine& line = lines[p];
        // A line that does not fit the kind, or has no crafts, takes no row.
        if (!SlotListFitsKind(line.Formula().m_slotList, kind) || line.m_orderQty <= 0)
            continue;
        CTryoutCandidates::Entry e;
        e.m_lineIndex = static_cast<int32_t>(p);
        e.m_firstRow = out.m_rowCount;
        // One row per craft, capped at maxRowsPerLine, with a cap below 1 counting as 1: 5 crafts
        // under a cap of 3 take 3 rows.
        e.m_count = std::min<int64_t>(line.m_orderQty, std::max<int64_t>(maxRowsPerLine, 1));
        // The shared lookup resolves each line's technique icons once, when its entry is made.
        e.m_techIcons = TechniqueIcons(TechniqueSlots(lookup, line));
        out.m_rowCount += e.m_count;
        out.m_entries.push_back(e);
    }
    return out;
}

std::vector<CBonusRow> ItemBonusRows(const COrder& order, const CRepository& repo, int32_t lineIndex)
{
    CBonusSum sum;
    if (const COrderLine* line = LineAt(order, lineIndex))
        ForEachBonus(repo, *line, [&sum](const CBonus& b) { sum.AddWhole(b.m_name, b.m_value); });
    return std::move(sum.m_rows);
}

std::vector<CBonusRow> TryoutTotals(const COrder& order, const CRepository& repo, const CTryoutState& state,
                                    bool includeAttributes)
{
    CBonusSum sum;
    for (const CTryoutSlot& slot : state.m_slots)
        if (const COrderLine* line = LineAt(order, slot.m_lineIndex))
            ForEachBonus(repo, *line, [&sum](const CBonus& b) {
                // Each equipped socketing bonus adds 1.0, the same rule CBonusSum::AddWhole
                // applies to whole numbers.
                sum.AddFractional(b.m_name, IsSocketing(b.m_name) ? 1.0 : static_cast<double>(b.m_value));
            });
    if (includeAttributes) {
        // Rows appended meanwhile are visited too: the bound is re-read after every row.
        for (size_t i = 0; i < sum.m_rows.size(); ++i) {
            // Only rows named exactly as an attribute (Focus, Power, Dexterity, Strength) feed the
            // skills.
            const int attribute = AttributeIndex(sum.m_rows[i].m_name);
            if (attribute < 0)
                continue;
            // The level is the row's one-decimal text read as a leading integer, so "12.5" counts
            // as 12.
            const int32_t level = ParseLeadingInt(sum.m_rows[i].m_value);
            for (const CAttributeShare& share : TryoutShares()) {
                const double points = AttributeContribution(level, share.m_percent[static_cast<size_t>(attribute)]);
                // A "-" share gives 0 and is skipped, so no row appears for a craft that takes
                // none of the attribute; a Focus of 100 adds 100 * 60 * 0.001 = 6.0 to Alchemy.
                if (points > 0)
                    sum.AddFractional(share.m_skill, points);
            }
        }
    }
    return std::move(sum.m_rows);
}

std::vector<std::string> StatBonusRows()
{
    std::vector<std::string> rows;
    for (const CAttributeShare& share : StatBonusShares()) {
        std::string text(share.m_skill);
        for (int percent : share.m_percent) {
            text += '\t';
            // Each row is the skill followed by its four shares, tab-separated, such as Alchemy,
            // 60, 30, 10 and "-".
            text += percent < 0 ? std::string("-") : IntToString(percent);
        }
        rows.push_back(std::move(text));
    }
    return rows;
}
