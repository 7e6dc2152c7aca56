/*
 * Builds order lines around a shared, constant formula and tests whether two records share a
 * group. It also parses the text forms read from data files: group id lists, default technique
 * counts by tier, and comma-framed slot lists.
 */
#include "Formula.h"

#include "TextUtil.h"

#include <utility>

// Makes a fresh shared copy, so a line built this way shares its formula with no other line.
COrderLine::COrderLine(const CFormula& formula, int32_t orderQty, std::vector<std::string> techNames)
    : m_techNames(std::move(techNames))
    , m_orderQty(orderQty)
    , m_formula(std::make_shared<const CFormula>(formula))
{ }

COrderLine::COrderLine(std::shared_ptr<const CFormula> formula, int32_t orderQty, std::vector<std::string> techNames)
    : m_techNames(std::move(techNames))
    , m_orderQty(orderQty)
    , m_formula(std::move(formula))
{
    if (!m_formula) {
        // A single empty formula is shared by every line given null, so Formula() and Name()
        // always have a record to read.
        static const std::shared_ptr<const CFormula> empty = std::make_shared<const CFormula>();
        m_formula = empty;
    }
}

bool CFormula::SharesGroup(const CFormula& other) const
{
    // Only the first five of the ten ids are compared, and each loop stops at the first -1. For
    // example, ids {3, 7, -1} and {7, -1} share 7.
    constexpr int kCompared = 5;
    for (int i = 0; i < kCompared && m_groupIds[i] != -1; ++i)
        for (int j = 0; j < kCompared && other.m_groupIds[j] != -1; ++j)
            if (m_groupIds[i] == other.m_groupIds[j])
                return true;
    return false;
}

std::array<int32_t, kGroupIdCount> ParseGroupIds(std::string_view text)
{
    auto ids = CFormula::MakeNoGroups();
    size_t pos = 0;
    // Trace for " 12, -3,x": the space is skipped and "12" is read; the comma moves on, and "-3"
    // is read after its space; the next comma moves on to "x", which has no digits, so reading
    // stops. The remaining entries stay -1.
    for (int n = 0; n < kGroupIdCount; ++n) {
        // Optional white space, an optional sign, at least one digit.
        size_t i = pos;
        while (i < text.size() && IsTagSpace(text[i]))
            ++i;
        size_t digits = i;
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        // No digit, even after a sign, ends the reading.
        if (end == digits)
            break;
        ids[n] = ParseLeadingInt(text.substr(i, end - i));
        // The next number follows a comma that comes right after the digits.
        if (end >= text.size() || text[end] != ',')
            break;
        pos = end + 1;
    }
    return ids;
}

int32_t DefaultMaxTechs(int32_t tier)
{
    // Both tier 0 and tier 9 allow no techniques.
    static constexpr int32_t kByTier[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0};
    return tier >= 0 && tier <= 9 ? kByTier[tier] : 0;
}

std::string FrameSlotList(std::string_view slots)
{
    std::string out;
    // Room for the two commas; an empty text gives ",,", the same as the default slot list.
    out.reserve(slots.size() + 2);
    out += ',';
    out += slots;
    out += ',';
    return out;
}
