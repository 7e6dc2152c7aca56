/*
 * Holds how much of each of the four attributes every craft skill takes, in percent, in the order
 * of kAttributeNames. The Stat Bonuses table is this table as written; the Tryout table is derived
 * from it once, on first use. AttributeIndex maps an attribute name to its column, and
 * AttributeContribution turns an attribute level and a column's percent into skill points.
 */
#include "AttributeShares.h"

namespace {

// Negative, so AttributeContribution gives 0 for it and StatBonusRows shows "-".
constexpr int X = -1; // the attribute does not contribute

// In every row the contributing percents add up to 100, such as Alchemy's 60 + 30 + 10.
const std::vector<CAttributeShare> kStatBonusShares = {
    {"Alchemy", {60, 30, 10, X}},
    {"Armorcraft", {10, X, 20, 70}},
    {"Brewing", {40, X, 50, 10}},
    {"Carpentry", {10, 10, 40, 40}},
    {"Clothworking", {30, X, 60, 10}},
    {"Cooking", {X, 40, 40, 20}},
    {"Earthencraft", {50, X, 50, X}},
    {"Enchanting", {70, 30, X, X}},
    {"Essence Harvesting", {30, 60, 10, X}},
    {"Essence Shaping", {30, 60, 10, X}},
    {"Essence Structuring", {40, 40, 10, 10}},
    {"Fishing", {20, X, 60, 20}},
    {"Fitting", {10, 10, 10, 70}},
    {"Fletching", {10, X, 60, 30}},
    {"Foraging", {10, X, 60, 30}},
    {"Gemworking", {20, 50, 30, X}},
    {"Jewelcraft", {50, 20, 30, X}},
    {"Leatherworking", {X, 30, 60, 10}},
    {"Logging", {X, 10, 20, 70}},
    {"Lumbering", {X, 10, 30, 60}},
    {"Masonary", {10, 10, 30, 50}},
    {"Metalworking", {20, X, X, 80}},
    {"Mining", {X, 10, X, 90}},
    {"Quarrying", {X, 10, X, 90}},
    {"Salvaging", {X, 50, 50, X}},
    {"Scalecraft", {X, 40, X, 60}},
    {"Sculpting", {20, X, X, 80}},
    {"Smelting", {X, 20, X, 80}},
    {"Spellcraft", {50, 50, X, X}},
    {"Spinning", {20, X, 60, 20}},
    {"Stoneworking", {X, 10, 20, 70}},
    {"Tailoring", {X, 30, 70, X}},
    {"Tanning", {X, 20, 60, 20}},
    {"Tinkering", {60, 10, 30, X}},
    {"Transmuation", {30, 70, X, X}},
    {"Weaponcraft", {X, 10, 20, 70}},
    {"Weaving", {10, 10, 70, 10}},
    {"Woodworking", {30, X, 60, 10}},
};

std::vector<CAttributeShare> MakeTryoutShares()
{
    std::vector<CAttributeShare> out;
    for (const auto& row : kStatBonusShares) {
        // Scalecraft is left out and the Essence Shaping row renamed; every other row is copied in
        // table order.
        if (row.m_skill == "Scalecraft")
            continue;
        CAttributeShare copy = row;
        if (copy.m_skill == "Essence Shaping")
            copy.m_skill = "Essance Shaping";
        out.push_back(copy);
    }
    return out;
}

} // namespace

const std::vector<CAttributeShare>& StatBonusShares()
{
    return kStatBonusShares;
}

const std::vector<CAttributeShare>& TryoutShares()
{
    // Built on the first call; the language makes that initialisation happen once even with
    // concurrent callers.
    static const std::vector<CAttributeShare> shares = MakeTryoutShares();
    return shares;
}

int AttributeIndex(std::string_view name)
{
    for (size_t i = 0; i < kAttributeNames.size(); ++i)
        if (kAttributeNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

double AttributeContribution(int level, int percent)
{
    if (percent < 0)
        return 0.0;
    // A level of 200 at 60 percent gives 200 * 60 * 0.001 = 12.0 skill points.
    return static_cast<double>(level) * percent * 0.001;
}
