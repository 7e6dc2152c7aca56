#pragma once

#include <array>
#include <string_view>
#include <vector>

// How much of each adventure attribute a craft skill takes. A share of -1 is shown as "-":
// the attribute does not contribute to that craft.
struct CAttributeShare
{
    std::string_view m_skill;
    std::array<int, 4> m_percent; // Focus, Power, Dexterity, Strength
};

inline constexpr std::array<std::string_view, 4> kAttributeNames = {"Focus", "Power", "Dexterity", "Strength"};

// The table of the Stat Bonuses page (38 crafts).
const std::vector<CAttributeShare>& StatBonusShares();
// The table the Tryout page applies: the same shares, with the Essence Shaping row named
// "Essance Shaping" and no Scalecraft row (37 crafts).
const std::vector<CAttributeShare>& TryoutShares();

// Index of an attribute name in kAttributeNames, or -1.
int AttributeIndex(std::string_view name);

// The skill points an attribute at `level` gives a craft taking `percent` of it:
// level * percent * 0.001. A "-" share (-1) gives 0.
double AttributeContribution(int level, int percent);
