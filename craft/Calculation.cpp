/*
 * Computes a formula's requirement figures from the repository: amounts and efficiencies from
 * skill levels, technique lookup and fit tests, and the lines of the requirement table. An amount
 * moves linearly from a resource's minimum amount to its optimum amount as the current level goes
 * from the minimum to the optimum level, with every level raised by the summed skill adjustment of
 * the applied techniques. CTechniqueFitTest answers many Fits calls for one formula: it keeps the
 * formula's border table and builds its token automaton only when first needed. CResourceLines
 * records one block per resource and per technique that has components, and builds a line only
 * when Line is called.
 */
#include "Calculation.h"

#include "data/Repository.h"
#include "data/Saturating.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace {

// Amounts round up by adding the single-precision 0.99 and truncating, so any fraction above
// about 0.01 gives the next whole unit.
constexpr double kRoundUp = static_cast<double>(0.99f);

// Where the level stands between the minimum and the optimum level (both raised by `adj`):
// 0 at or below the minimum, 1 at or above the optimum. Equal levels give 0 or 1.
double Progress(const CResource& r, int32_t level, int32_t adj)
{
    // Widened to 64 bits so that subtracting adj and the minimum cannot overflow; for example min
    // 10, opt 30, level 25 and adj 5 give above 10, span 20 and x 0.5.
    const double above = static_cast<double>(int64_t(level) - adj - r.m_minLevel);
    const double span = static_cast<double>(int64_t(r.m_optLevel) - r.m_minLevel);
    // A zero span gives infinity for a positive `above`, which clamps to 1, and -infinity or NaN
    // otherwise, which the check below turns into 0.
    const double x = above / span;
    if (!(x > 0)) // below the minimum, at it, or not a number (0 / 0)
        return 0.0;
    return x > 1 ? 1.0 : x;
}

bool IsTech(const CResource& r)
{
    return r.m_skill == kTechSkill;
}

CMoney UnitPrice(const CRepository& repo, std::string_view name)
{
    const CComponentPrice* price = repo.m_priceList.Find(name);
    return price ? price->m_cost : CMoney();
}

std::string PriceTimes(CMoney price, int32_t n)
{
    price.Multiply(n);
    return price.Format();
}

} // namespace

double EfficiencyAtLevel(const CResource& r, int32_t level, int32_t adj)
{
    if (IsTech(r))
        return 100.0;
    return Progress(r, level, adj) * 100.0;
}

int32_t UnitsAtLevel(const CResource& r, int32_t level, int32_t adj)
{
    if (IsTech(r))
        return r.m_optAmount;
    const double x = Progress(r, level, adj);
    // Linear from the minimum amount at x 0 to the optimum amount at x 1; min 10, opt 4 and x 0.5
    // give 0.5 × 6 + 4 = 7.
    const double v = (1.0 - x) * (static_cast<double>(r.m_minAmount) - r.m_optAmount) + r.m_optAmount;
    // Adding kRoundUp and then truncating rounds up: 7.0 gives 7.99 and so 7, while 7.2 gives 8.19
    // and so 8.
    const double rounded = v + kRoundUp;
    // Clamped before the cast, because converting an out-of-range double to int32_t is undefined
    // behaviour.
    if (rounded >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded); // truncates toward zero
}

int32_t CurrentSkillLevel(const CRepository& repo, std::string_view skill)
{
    return repo.m_profiles.GetSkillLevel(repo.m_settings.m_currentProfile, skill);
}

int32_t UnitsPerItem(const CRepository& repo, const CResource& r, int32_t adj)
{
    // Technique components skip the profile lookup; UnitsAtLevel would return the same optimum
    // amount.
    if (IsTech(r))
        return r.m_optAmount;
    return UnitsAtLevel(r, CurrentSkillLevel(repo, r.m_skill), adj);
}

double EfficiencyPercent(const CRepository& repo, const CResource& r, int32_t adj)
{
    if (IsTech(r))
        return 100.0;
    return EfficiencyAtLevel(r, CurrentSkillLevel(repo, r.m_skill), adj);
}

const CTechnique* CTechniqueLookup::Find(std::string_view name)
{
    // The name of the technique found before is passed as the preference; m_last views that
    // technique's own name in the repository, so the repository must outlive the lookup.
    const CTechnique* t = m_repo.FindTechnique(name, m_last);
    if (t)
        m_last = t->m_name;
    return t;
}

// Each dye goes to the front, so several dyes end up newest first while other techniques keep
// their order of insertion.
void InsertAppliedTechnique(std::vector<std::string>& names, const std::string& name)
{
    if (name.find("Armor Dye") != std::string::npos)
        names.insert(names.begin(), name);
    else
        names.push_back(name);
}

std::vector<const CTechnique*> ResolveTechniques(const CRepository& repo, const std::vector<std::string>& names)
{
    std::vector<const CTechnique*> out;
    out.reserve(names.size());
    // One lookup serves the whole list, so each name's preference follows the last technique
    // actually found; a name that is not found leaves the preference as it was.
    CTechniqueLookup lookup(repo);
    for (const auto& name : names)
        if (const CTechnique* t = lookup.Find(name))
            out.push_back(t);
    return out;
}

namespace {

int32_t SumSkillAdjust(const std::vector<const CTechnique*>& applied)
{
    // Summed in 64 bits and then clamped, so many large adjustments cannot overflow int32_t.
    int64_t sum = 0;
    for (const CTechnique* t : applied)
        sum += t->m_skillAdjust;
    return ClampToInt32(sum);
}

int32_t CountTiered(const std::vector<const CTechnique*>& applied)
{
    // Only techniques of tier above 0 are counted, which matches the maximum rule in Fits.
    return static_cast<int32_t>(
        std::count_if(applied.begin(), applied.end(), [](const CTechnique* t) { return t->m_tier > 0; }));
}

} // namespace

int32_t TotalSkillAdjust(const CRepository& repo, const std::vector<std::string>& names)
{
    return SumSkillAdjust(ResolveTechniques(repo, names));
}

int32_t CountTieredTechniques(const CRepository& repo, const std::vector<std::string>& names)
{
    return CountTiered(ResolveTechniques(repo, names));
}

namespace {

// The border table of `pattern` (for each prefix, the length of its longest proper prefix that
// is also its suffix), with which FindWithBorders finds the pattern in linear time.
std::vector<size_t> BorderTable(std::string_view pattern)
{
    // For "abab" the table is 0, 0, 1, 2: "aba" has border "a" and "abab" has border "ab".
    std::vector<size_t> border(pattern.size(), 0);
    for (size_t i = 1, k = 0; i < pattern.size(); ++i) {
        // On a mismatch, fall back to the next shorter border instead of rescanning, as in
        // Knuth–Morris–Pratt.
        while (k > 0 && pattern[i] != pattern[k])
            k = border[k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        border[i] = k;
    }
    return border;
}

bool FindWithBorders(std::string_view text, std::string_view pattern, const std::vector<size_t>& border)
{
    // An empty pattern is found in any text, including empty text.
    if (pattern.empty())
        return true;
    for (size_t i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != pattern[k])
            k = border[k - 1];
        if (text[i] == pattern[k])
            ++k;
        if (k == pattern.size())
            return true;
    }
    return false;
}

// A slot list framed by commas: ",a,b," (every list read from a file is).
bool IsFramed(std::string_view slots)
{
    // A lone "," is not framed, but ",," is and holds one empty name.
    return slots.size() >= 2 && slots.front() == ',' && slots.back() == ',';
}

// The slot names of a framed list, in order (",a,,b," holds "a", "" and "b").
template <typename Fn> void ForEachSlot(std::string_view slots, Fn fn)
{
    size_t start = 1;
    while (start < slots.size()) {
        // The list must be framed: the trailing comma ends the last name, and stepping past it
        // ends the loop.
        const size_t comma = slots.find(',', start);
        // fn returns false to stop early; HoldsRun does so at the first name that does not
        // continue the run.
        if (!fn(slots.substr(start, comma - start)))
            return;
        start = comma + 1;
    }
}

} // namespace

// The formula's slot names as a sequence, with an automaton of every run of consecutive names
// in it: whether a framed slot list is a part of the formula's (its names a run of the
// formula's names) is then answered in time linear in that list.
struct CTechniqueFitTest::CTokenIndex
{
    // Each distinct slot name gets a dense id, numbered in order of first appearance.
    std::unordered_map<std::string_view, uint32_t> m_ids;
    struct State
    {
        // The length of the longest run that leads to the state; m_link is its suffix link, and -1
        // only for the root.
        uint32_t m_length = 0;
        int64_t m_link = -1;
        std::vector<uint32_t> m_out; // the names leaving the state, for copying it
    };
    std::vector<State> m_states;
    std::unordered_map<uint64_t, uint32_t> m_next; // (state, name) -> state

    // The state goes in the high 32 bits and the name id in the low 32; state indices fit because
    // they are made as uint32_t.
    static uint64_t Key(uint64_t state, uint32_t name) { return (state << 32) | name; }

    const uint32_t* Next(uint64_t state, uint32_t name) const
    {
        auto it = m_next.find(Key(state, name));
        return it == m_next.end() ? nullptr : &it->second;
    }

    explicit CTokenIndex(std::string_view slots)
    {
        // State 0 is the root, the empty run; its link stays -1, which ends the suffix-link walks
        // in Extend.
        m_states.emplace_back();
        uint32_t last = 0;
        ForEachSlot(slots, [&](std::string_view name) {
            // try_emplace keeps the first id of a repeated name, so ",a,b,a," gives a the id 0 and
            // b the id 1, and extends with 0, 1, 0.
            const uint32_t c = m_ids.try_emplace(name, static_cast<uint32_t>(m_ids.size())).first->second;
            Extend(last, c);
            return true;
        });
    }

    // The usual suffix automaton step, over slot names instead of characters.
    void Extend(uint32_t& last, uint32_t c)
    {
        // The new state stands for every run ending at the new name; its length is one more than
        // the longest run so far.
        const auto cur = static_cast<uint32_t>(m_states.size());
        m_states.push_back(State{m_states[last].m_length + 1, 0, {}});
        int64_t p = last;
        // Walks the suffix links from the last state, adding a transition on c to each state until
        // one already has it; m_out is kept in step so that a clone can copy the transitions.
        while (p >= 0 && !Next(static_cast<uint64_t>(p), c)) {
            m_next.emplace(Key(static_cast<uint64_t>(p), c), cur);
            m_states[static_cast<size_t>(p)].m_out.push_back(c);
            p = m_states[static_cast<size_t>(p)].m_link;
        }
        // No state on the walk had a transition on c, so the only suffix the new state can link to
        // is the root.
        if (p < 0) {
            m_states[cur].m_link = 0;
        } else {
            const uint32_t q = *Next(static_cast<uint64_t>(p), c);
            // q's longest run is exactly one longer than p's, so q can serve as the new state's
            // suffix link unchanged.
            if (m_states[static_cast<size_t>(p)].m_length + 1 == m_states[q].m_length) {
                m_states[cur].m_link = q;
            } else {
                // Otherwise q is split: the clone takes p's length + 1, q's link and q's
                // transitions, and the transitions on c that led to q from p and its suffix
                // ancestors are moved to the clone.
                const auto clone = static_cast<uint32_t>(m_states.size());
                State copy{m_states[static_cast<size_t>(p)].m_length + 1, m_states[q].m_link, m_states[q].m_out};
                m_states.push_back(std::move(copy));
                for (uint32_t out : m_states[clone].m_out)
                    m_next.emplace(Key(clone, out), *Next(q, out));
                while (p >= 0) {
                    auto it = m_next.find(Key(static_cast<uint64_t>(p), c));
                    if (it == m_next.end() || it->second != q)
                        break;
                    it->second = clone;
                    p = m_states[static_cast<size_t>(p)].m_link;
                }
                m_states[q].m_link = clone;
                m_states[cur].m_link = clone;
            }
        }
        last = cur;
    }

    // Every state is reached only by runs of the formula's names, so following the list's names
    // from the root succeeds exactly when the list is such a run; formula ",a,b,c," holds ",b,c,"
    // but not ",a,c,".
    bool HoldsRun(std::string_view slots) const
    {
        uint64_t state = 0;
        bool held = true;
        ForEachSlot(slots, [&](std::string_view name) {
            auto id = m_ids.find(name);
            const uint32_t* next = id == m_ids.end() ? nullptr : Next(state, id->second);
            if (!next)
                return held = false;
            state = *next;
            return true;
        });
        return held;
    }
};

// The formula and the applied list are held by reference and must outlive the test; the formula's
// border table is built here once for every SlotFits call.
CTechniqueFitTest::CTechniqueFitTest(const CFormula& f, const std::vector<const CTechnique*>& applied)
    : m_formula(f)
    , m_applied(applied)
    , m_tiered(CountTiered(applied))
    , m_border(BorderTable(f.m_slotList))
{ }

CTechniqueFitTest::~CTechniqueFitTest() = default;

bool CTechniqueFitTest::FormulaHoldsSlots(std::string_view slots) const
{
    const std::string_view own = m_formula.m_slotList;
    // A list longer than the formula's cannot be part of it, and this rejects it before any index
    // is built.
    if (slots.size() > own.size())
        return false;
    if (!IsFramed(slots) || !IsFramed(own)) // not from a file: search the text itself
        return FindWithBorders(own, slots, BorderTable(slots));
    // Built on the first framed query and reused afterwards; the member is mutable because Fits is
    // const.
    if (!m_tokens)
        m_tokens = std::make_unique<CTokenIndex>(own);
    return m_tokens->HoldsRun(slots);
}

// The first test looks for the formula's whole slot list as text inside the technique's, using the
// border table prepared in the constructor.
bool CTechniqueFitTest::SlotFits(const std::string& slots) const
{
    // The formula's slot is one of the technique's; or the technique's slots are a part of the
    // formula's and the technique is a spell's.
    return FindWithBorders(slots, m_formula.m_slotList, m_border) ||
        (slots.find("Spell:") != std::string::npos && FormulaHoldsSlots(slots));
}

bool CTechniqueFitTest::Fits(const CTechnique& t) const
{
    const CFormula& f = m_formula;
    if (t.m_tier > f.m_tier)
        return false;
    // Techniques of tier 0 neither count toward the maximum nor are limited by it.
    if (t.m_tier != 0 && m_tiered >= f.m_maxTechs)
        return false;
    if (!SlotFits(t.m_slotList))
        return false;
    // A first group id of 0 means the record has no exclusive group.
    if (f.m_groupIds[0] != 0 && t.SharesGroup(f))
        return false;
    // A technique is refused when it shares an exclusive group with any technique already applied,
    // just as with the formula's group.
    for (const CTechnique* a : m_applied)
        if (a->m_groupIds[0] != 0 && t.SharesGroup(*a))
            return false;
    return true;
}

// A one-off test; for many techniques, a single CTechniqueFitTest avoids rebuilding the border
// table each time.
bool TechniqueFits(const CTechnique& t, const CFormula& f, const std::vector<const CTechnique*>& applied)
{
    return CTechniqueFitTest(f, applied).Fits(t);
}

std::string FormatPercent(double percent)
{
    // Whole numbers from 0 to 999 (every value a report shows) without going through printf.
    if (percent >= 0 && percent <= 999 && percent == static_cast<double>(static_cast<int>(percent))) {
        const int v = static_cast<int>(percent);
        // Three spaces then "%", with the digits written right to left so the result matches
        // "%3.0f%%": 5 gives "  5%" and 100 gives "100%".
        std::string out = "   %";
        for (int i = 2, rest = v; i >= 0; --i, rest /= 10) {
            out[static_cast<size_t>(i)] = static_cast<char>('0' + rest % 10);
            // Stops once the highest digit is written, leaving the remaining leading spaces in
            // place.
            if (rest < 10)
                break;
        }
        return out;
    }
    char buf[64];
    // Fractional, negative and larger values go through snprintf, which rounds them and may use
    // more than three characters.
    std::snprintf(buf, sizeof buf, "%3.0f%%", percent);
    return buf;
}

CResourceLines::CResourceLines(const CRepository& repo, const CFormula& f, const std::vector<std::string>& names)
    : m_repo(repo)
    , m_resources(f.m_resources)
{
    // Techniques are resolved once here; only their total adjustment and their component lists are
    // used afterwards.
    const std::vector<const CTechnique*> applied = ResolveTechniques(repo, names);
    m_adj = SumSkillAdjust(applied);
    m_blocks.reserve(m_resources.size() + applied.size());
    for (size_t i = 0; i < m_resources.size(); ++i) {
        const CResource& r = m_resources[i];
        Block b;
        // m_first is the index of the block's first line; blocks are pushed with increasing
        // m_first, which the binary search in Line relies on.
        b.m_first = m_count;
        b.m_resource = i;
        b.m_sub = repo.FindSubcomponent(r.m_name);
        m_count += 1;
        if (b.m_sub) {
            // The ingredients of a subcomponent, for as many batches as the parent's amount
            // takes (without the skill adjustment, which does not reach ingredients).
            const int64_t perBatch = b.m_sub->m_qtyProduced != 0 ? b.m_sub->m_qtyProduced : 1;
            const int64_t parentUnits = UnitsAtLevel(r, CurrentSkillLevel(repo, r.m_skill), 0);
            // Ceiling division: 7 units at 3 per batch give 2 + 1 = 3 batches, and a subcomponent
            // that produces 0 counts as producing 1.
            b.m_batches = parentUnits / perBatch + (parentUnits % perBatch > 0 ? 1 : 0);
            m_count += b.m_sub->m_resources.size();
        }
        m_blocks.push_back(b);
    }
    for (const CTechnique* t : applied) {
        // A technique without components adds neither lines nor a block.
        if (t->m_resources.empty())
            continue;
        Block b;
        b.m_first = m_count;
        b.m_technique = t;
        m_count += t->m_resources.size();
        m_blocks.push_back(b);
    }
}

CResourceLine CResourceLines::Line(size_t index) const
{
    // The last block starting at or before the line.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), index,
                               [](size_t i, const Block& b) { return i < b.m_first; });
    const Block& b = *(it - 1);
    const size_t offset = index - b.m_first;
    if (b.m_technique)
        return ComponentLine(b.m_technique->m_resources[offset]);
    if (offset == 0)
        return ResourceLine(m_resources[b.m_resource]);
    return IngredientLine(b.m_sub->m_resources[offset - 1], b.m_batches);
}

CResourceLine CResourceLines::ResourceLine(const CResource& r) const
{
    const int32_t adj = m_adj;
    const int32_t level = CurrentSkillLevel(m_repo, r.m_skill);
    const int32_t n = UnitsAtLevel(r, level, adj);
    const CMoney price = UnitPrice(m_repo, r.m_name);

    CResourceLine line;
    line.m_kind = CResourceLine::Kind::Resource;
    line.m_resource = r.m_name;
    // Compared in 64 bits against the adjusted minimum; below it the line shows the min->opt range
    // instead of an amount, but the total still prices n units.
    if (int64_t(level) < int64_t(r.m_minLevel) + adj) {
        line.m_efficiency = kTooLow;
        line.m_need = IntToString(r.m_minAmount) + "->" + IntToString(r.m_optAmount);
    } else {
        line.m_efficiency = FormatPercent(EfficiencyAtLevel(r, level, adj));
        line.m_need = IntToString(n);
    }
    line.m_skillUsed = r.m_skill;
    // The skill levels shown include the adjustment, so they match the comparison above.
    line.m_minSkill = IntToString(int64_t(r.m_minLevel) + adj);
    line.m_optSkill = IntToString(int64_t(r.m_optLevel) + adj);
    line.m_curSkill = IntToString(level);
    line.m_cost = price.Format();
    line.m_total = PriceTimes(price, n);
    return line;
}

CResourceLine CResourceLines::IngredientLine(const CResource& q, int64_t batches) const
{
    const int32_t k = CurrentSkillLevel(m_repo, q.m_skill);
    CResourceLine ing;
    ing.m_kind = CResourceLine::Kind::Ingredient;
    ing.m_resource = "    --> (" + q.m_name + ")";
    // Ingredients ignore the skill adjustment; the need is the number of batches times the units
    // per batch, so 3 batches of 4 give "(12)".
    if (k < q.m_minLevel) {
        ing.m_efficiency = kTooLow;
        ing.m_need = "(" + IntToString(q.m_minAmount) + "->" + IntToString(q.m_optAmount) + ")";
    } else {
        ing.m_efficiency = "(" + FormatPercent(EfficiencyAtLevel(q, k, 0)) + ")";
        ing.m_need = "(" + IntToString(batches * UnitsAtLevel(q, k, 0)) + ")";
    }
    ing.m_skillUsed = q.m_skill;
    ing.m_minSkill = IntToString(q.m_minLevel);
    ing.m_optSkill = IntToString(q.m_optLevel);
    ing.m_curSkill = IntToString(k);
    // Ingredients are not priced, so their cost and total columns show dashes.
    ing.m_cost = "---";
    ing.m_total = "---";
    return ing;
}

CResourceLine CResourceLines::ComponentLine(const CResource& k) const
{
    const CMoney price = UnitPrice(m_repo, k.m_name);
    CResourceLine line;
    line.m_kind = CResourceLine::Kind::TechniqueComponent;
    line.m_resource = k.m_name;
    line.m_efficiency = "---";
    // A component always needs its optimum amount, whatever the skill level.
    line.m_need = IntToString(k.m_optAmount);
    line.m_skillUsed = "(technique)";
    line.m_minSkill = line.m_optSkill = line.m_curSkill = "--";
    line.m_cost = price.Format();
    line.m_total = PriceTimes(price, k.m_optAmount);
    return line;
}

std::string AdjustRequirementText(std::string_view name, std::string_view value, int32_t adj)
{
    if (name != "Requirements" || value.starts_with("Current"))
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 8);
    size_t pos = 0;
    for (;;) {
        // Each pass rewrites the number in the next pair of parentheses: "Level (5) and (7)" with
        // adj 2 gives "Level (7) and (9)".
        const size_t open = value.find('(', pos);
        const size_t close = value.find(')', pos);
        // Stops when either bracket is missing or a ')' comes before the next '(', and the rest is
        // then copied unchanged.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            break;
        // Only the leading number inside the brackets is kept; any text after it within the
        // brackets is not copied.
        const int32_t n = ParseLeadingInt(value.substr(open + 1, close - open - 1));
        out.append(value.substr(pos, open + 1 - pos));
        // Added in 64 bits, so the sum cannot overflow before it is formatted.
        out += IntToString(int64_t(n) + adj);
        out += ')';
        pos = close + 1;
    }
    out.append(value.substr(pos));
    return out;
}
