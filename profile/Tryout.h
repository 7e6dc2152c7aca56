#pragma once

#include "data/Formula.h"
#include "order/Order.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class COrder;
class CRepository;

// The tryout: ordered items placed on a paper doll of 23 equipment slots, and the sum of the
// bonuses of everything equipped. Slots refer to order lines by position.

// One equipment slot of the doll, as fixed data. Positions are dialog units.
struct CTryoutSlotInfo
{
    std::string_view m_name;
    std::string_view m_kind; // the slot-list entries an item must have to be offered here
    int m_scale = 1;         // 1: the 16x16 icon as it is; 2: stretched to 32x32
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_controlId = 0;
    int m_bitmapId = 0; // the picture of the empty slot
};

inline constexpr size_t kTryoutSlotCount = 23;
// The slots in the order in which the totals are computed.
const std::array<CTryoutSlotInfo, kTryoutSlotCount>& TryoutSlotTable();
// Index of the slot of that name, or -1.
int FindTryoutSlot(std::string_view name);

inline constexpr std::string_view kNoSlotSelected = "No Item Selected";

struct CTryoutSlot
{
    int32_t m_lineIndex = -1; // position of the equipped line in the order; -1 when empty
    int32_t m_icon = 0;       // that line's icon; 0 when empty
    bool operator==(const CTryoutSlot&) const = default;
};

// The equipped slots and the slot last clicked.
struct CTryoutState
{
    std::array<CTryoutSlot, kTryoutSlotCount> m_slots{};
    std::string m_currentSlot = std::string(kNoSlotSelected);

    // Every slot empty (the order changed under them).
    void Reset() { m_slots.fill(CTryoutSlot()); }
    // Puts order line `lineIndex` into the current slot, or empties it for a negative index or
    // one past the order's end. Nothing when the current slot names no slot.
    void EquipCurrentSlot(const COrder& order, int32_t lineIndex);
};

// True when the comma-framed slot list `slotList` holds `kind` as whole entries: "Back" fits
// ",Back," and ",Chest,Back," but not ",Backpack,"; a kind of several entries, "Tool,Weapon",
// fits a list holding those entries side by side in that order.
bool SlotListFitsKind(std::string_view slotList, std::string_view kind);

// The candidate list of a slot: row 0 is "None", then one row per ordered item (a line of
// quantity 3 gives three identical rows) of every line whose slot list fits the slot's kind. The identical rows of a
// line are kept as one entry with a count, so that a huge quantity costs nothing until a view asks for its rows.
struct CTryoutCandidates
{
    struct Entry
    {
        int32_t m_lineIndex = 0;
        int64_t m_firstRow = 0;
        int64_t m_count = 0;
        std::array<int32_t, 4> m_techIcons{}; // the first four known techniques; kEmptySlotImage for none
    };
    std::vector<Entry> m_entries;
    int64_t m_rowCount = 1;

    // The order line of a row; -1 for "None" and for rows outside the list.
    int32_t LineAtRow(int64_t row) const;
    // The entry of a row, or null for "None" and rows outside the list.
    const Entry* EntryAtRow(int64_t row) const;
    // The first row of an order line (the row to select for the item a slot holds), or 0
    // ("None") for an empty slot or a line that is not listed.
    int64_t FirstRowOfLine(int32_t lineIndex) const;
};

// A list view holds a row per item, so a window caps the identical rows of one line with
// `maxRowsPerLine` (the rows beyond it would offer the same item again).
CTryoutCandidates TryoutCandidates(const COrder& order, const CRepository& repo, std::string_view kind,
                                   int64_t maxRowsPerLine = INT64_MAX);

// A row of the bonus grids: skill (or bonus) name and the value text.
struct CBonusRow
{
    std::string m_name;
    std::string m_value;
    bool operator==(const CBonusRow&) const = default;
};

// The bonuses of order line `lineIndex` and of its known techniques, summed by name as whole
// numbers; a name containing "Socketing" counts 1. Empty for a negative index.
std::vector<CBonusRow> ItemBonusRows(const COrder& order, const CRepository& repo, int32_t lineIndex);

// The totals of every equipped slot, in slot order, as one-decimal texts; with
// `includeAttributes`, the attributes among them are turned into craft skill points with the
// tryout's share table.
std::vector<CBonusRow> TryoutTotals(const COrder& order, const CRepository& repo, const CTryoutState& state,
                                    bool includeAttributes);

// The Stat Bonuses grid: one "Skill\tF\tP\tD\tS" text per craft, "-" where an attribute does
// not contribute.
std::vector<std::string> StatBonusRows();
