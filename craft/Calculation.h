#pragma once

#include "data/Formula.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRepository;

// The calculator's arithmetic for one formula: amounts, efficiencies, the techniques that fit,
// the requirement lines with their prices. Skill levels come from the repository's current
// profile, prices from its current price list; nothing is cached between calls.

// One computed line of a formula's requirement list.
struct CResourceLine
{
    enum class Kind { Resource, Ingredient, TechniqueComponent };

    std::string m_resource;
    std::string m_efficiency;
    std::string m_need;
    std::string m_skillUsed;
    std::string m_minSkill;
    std::string m_optSkill;
    std::string m_curSkill;
    std::string m_cost;
    std::string m_total;
    Kind m_kind = Kind::Resource;

    // The nine texts in column order.
    std::array<const std::string*, 9> Texts() const
    {
        return {&m_resource, &m_efficiency, &m_need, &m_skillUsed, &m_minSkill,
                &m_optSkill, &m_curSkill,   &m_cost, &m_total};
    }
    bool operator==(const CResourceLine&) const = default;
};

// The skill a technique component is worked with: a fixed amount at full efficiency.
inline constexpr std::string_view kTechSkill = "Tech";
// The efficiency text of a need whose current level is below its minimum level.
inline constexpr std::string_view kTooLow = "Too Low";

// The same two rules for a known skill level, so that a caller can look the level up once.
double EfficiencyAtLevel(const CResource& r, int32_t level, int32_t adj);
int32_t UnitsAtLevel(const CResource& r, int32_t level, int32_t adj);

// The current profile's level of a skill (0 when the profile or the skill is missing).
int32_t CurrentSkillLevel(const CRepository& repo, std::string_view skill);

// Units of the resource needed for one craft at the current level, with every level of the
// resource raised by `adj`.
int32_t UnitsPerItem(const CRepository& repo, const CResource& r, int32_t adj);
// Efficiency in percent, 0 to 100, at the current level with the levels raised by `adj`.
double EfficiencyPercent(const CRepository& repo, const CResource& r, int32_t adj);

// Finds techniques by name as one work record does: each name prefers the groups sharing the
// name prefix of the technique found before it (a fresh lookup has found none). One lookup
// serves a whole list, or a whole refresh of many lists.
class CTechniqueLookup
{
public:
    explicit CTechniqueLookup(const CRepository& repo)
        : m_repo(repo)
    { }
    // The technique of that name, or null; a technique found becomes the one found before.
    const CTechnique* Find(std::string_view name);

private:
    const CRepository& m_repo;
    std::string_view m_last; // the name of the technique found before
};

// Where a technique goes among the applied ones: a dye ("Armor Dye" in its name) at the top,
// any other after those applied before it.
void InsertAppliedTechnique(std::vector<std::string>& names, const std::string& name);

// The techniques that a list of names resolves to, in list order; names that resolve to
// nothing are left out. One work record serves the whole list, so each name prefers the
// groups sharing the name prefix of the technique found before it.
std::vector<const CTechnique*> ResolveTechniques(const CRepository& repo, const std::vector<std::string>& names);

int32_t TotalSkillAdjust(const CRepository& repo, const std::vector<std::string>& names);
int32_t CountTieredTechniques(const CRepository& repo, const std::vector<std::string>& names);

// TechniqueFits for one formula with one list of applied techniques, asked of many techniques
// (every technique for the Craft page and the "techniques" command). The formula's slot list
// is prepared once, so that the slot rule takes time linear in each technique's slot list
// however long the formula's is.
class CTechniqueFitTest
{
public:
    CTechniqueFitTest(const CFormula& f, const std::vector<const CTechnique*>& applied);
    ~CTechniqueFitTest();
    CTechniqueFitTest(const CTechniqueFitTest&) = delete;
    CTechniqueFitTest& operator=(const CTechniqueFitTest&) = delete;

    bool Fits(const CTechnique& t) const;

private:
    bool SlotFits(const std::string& slots) const;
    bool FormulaHoldsSlots(std::string_view slots) const;

    struct CTokenIndex;
    const CFormula& m_formula;
    const std::vector<const CTechnique*>& m_applied;
    int32_t m_tiered = 0;
    std::vector<size_t> m_border;                  // the formula's slot list's border table, for finding it
    mutable std::unique_ptr<CTokenIndex> m_tokens; // made when a spell technique first asks
};

// True if technique `t` may be offered for formula `f` with the applied techniques (see
// ResolveTechniques).
bool TechniqueFits(const CTechnique& t, const CFormula& f, const std::vector<const CTechnique*>& applied);

// The requirement lines of `f` with the named techniques applied: one line per resource, the
// ingredients of a resource that is a subcomponent right after it, then the components of
// every applied technique.
//
// A formula may name one subcomponent many times, so the lines can number resources times
// ingredients. They are therefore made one at a time, when asked for: the object holds one
// entry per resource and technique, and Line(i) builds line i. It keeps a copy of the
// formula's resources; the repository (its subcomponents and techniques) must outlive it.
// Skill levels and prices are read when a line is made.
class CResourceLines
{
public:
    CResourceLines(const CRepository& repo, const CFormula& f, const std::vector<std::string>& names);

    size_t Count() const { return m_count; }
    CResourceLine Line(size_t index) const;

private:
    // One resource of the formula with its ingredient lines, or one applied technique's
    // components: the lines from m_first on.
    struct Block
    {
        size_t m_first = 0;
        size_t m_resource = 0;           // the resource of the formula, unless a technique's
        const CFormula* m_sub = nullptr; // its subcomponent, if it is one
        int64_t m_batches = 0;           // the subcomponent's batches
        const CTechnique* m_technique = nullptr;
    };
    CResourceLine ResourceLine(const CResource& r) const;
    CResourceLine IngredientLine(const CResource& q, int64_t batches) const;
    CResourceLine ComponentLine(const CResource& k) const;

    const CRepository& m_repo;
    std::vector<CResource> m_resources;
    int32_t m_adj = 0;
    std::vector<Block> m_blocks;
    size_t m_count = 0;
};

// For an info line "Requirements" of a spell: every parenthesised number rises by `adj`.
// Other names, and values beginning with "Current", come back unchanged.
std::string AdjustRequirementText(std::string_view name, std::string_view value, int32_t adj);

// "%3.0f%%": the percentage rounded, right-aligned in three characters, then "%".
std::string FormatPercent(double percent);
