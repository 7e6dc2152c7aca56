#pragma once

#include "RecordList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A detail or info line of an item: a label and its text.
struct CNameValue
{
    std::string m_name;
    std::string m_value;
    bool operator==(const CNameValue&) const = default;
};

// A bonus that an item or technique grants (an attribute, a skill, a resistance ...).
struct CBonus
{
    std::string m_name;
    int32_t m_value = 0;
    bool operator==(const CBonus&) const = default;
};

// One resource an item needs, or one component a technique adds (skill "Tech").
struct CResource
{
    std::string m_name;
    std::string m_skill;
    int32_t m_minLevel = 0;
    int32_t m_minAmount = 0;
    int32_t m_optLevel = 0;
    int32_t m_optAmount = 0;
    bool operator==(const CResource&) const = default;
};

inline constexpr int kGroupIdCount = 10;

// One record serves two roles: a craftable item read from a craft file and a technique read
// from a technique file. Order lines hold their formula through a shared pointer, so the
// record itself is a plain value.
struct CFormula
{
    std::string m_name;
    std::string m_description;
    std::string m_slotList = ",,"; // always framed by commas
    int32_t m_tier = 0;
    int32_t m_icon = 0;
    std::string m_group;
    std::array<int32_t, kGroupIdCount> m_groupIds = MakeNoGroups();
    int32_t m_skillAdjust = 0;
    int32_t m_qtyProduced = 1;
    int32_t m_maxTechs = 0;
    std::vector<CNameValue> m_details;
    std::vector<CNameValue> m_infos;
    std::vector<CBonus> m_bonuses;
    std::vector<CResource> m_resources;

    // True if one of the first five group ids of this record equals one of the first five of
    // the other's, each list read only up to its first -1.
    bool SharesGroup(const CFormula& other) const;

    bool operator==(const CFormula&) const = default;

    static std::array<int32_t, kGroupIdCount> MakeNoGroups()
    {
        std::array<int32_t, kGroupIdCount> ids{};
        ids.fill(-1);
        return ids;
    }
};

using CTechnique = CFormula;

// A line of the order: a formula with the quantity ordered and the techniques applied to it.
// The formula is held through a shared pointer to a record that nobody changes, so the lines
// made from one formula hold one copy of it between them: an order file that names one formula
// a million times costs a million of these small records and a single formula.
class COrderLine
{
public:
    // A line on a copy of `formula` of its own.
    explicit COrderLine(const CFormula& formula, int32_t orderQty = 0, std::vector<std::string> techNames = {});
    // A line on a formula shared with other lines; null stands for an empty formula.
    explicit COrderLine(std::shared_ptr<const CFormula> formula, int32_t orderQty = 0,
                        std::vector<std::string> techNames = {});

    const CFormula& Formula() const { return *m_formula; }
    const std::shared_ptr<const CFormula>& SharedFormula() const { return m_formula; }
    const std::string& Name() const { return m_formula->m_name; }

    std::vector<std::string> m_techNames;
    int32_t m_orderQty = 0;
    // The total skill adjustment of the techniques in m_techNames.
    int32_t m_skillAdjust = 0;

private:
    std::shared_ptr<const CFormula> m_formula;
};

// A craft (a subdirectory of Crafts) or a technique group (a subdirectory of Techs).
struct CCraft
{
    std::string m_name;
    std::string m_description;
    int32_t m_icon = 0;
    CRecordList<CFormula> m_formulas;
};

// Up to ten comma-separated decimal integers from the start of a group text, each optionally
// preceded by white space; reading stops at the first text that is not such an integer.
// Entries not given are -1.
std::array<int32_t, kGroupIdCount> ParseGroupIds(std::string_view text);

// Default maximum number of techniques of an item whose "item-maxtechs" is 0 or absent.
// Tiers outside 0 to 9 allow none.
int32_t DefaultMaxTechs(int32_t tier);

// "," + text + ","
std::string FrameSlotList(std::string_view slots);
