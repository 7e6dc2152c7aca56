#include "Calculation.h"

#include "data/Repository.h"
#include "data/Saturating.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Amounts round up by adding the single-precision 0.99 and truncating, so any fraction above
// about 0.01 gives the next whole unit.
constexpr double kRoundUp = static_cast<double>(0.99f);

// Where the level stands between the minimum and the optimum level (both raised by `adj`):
// 0 at or below the minimum, 1 at or above the optimum. Equal levels give 0 or 1.
double Progress(const CResource& r, int32_t level, int32_t adj)
{
    const double above = static_cast<double>(int64_t(level) - adj - r.m_minLevel);
    const double span = static_cast<double>(int64_t(r.m_optLevel) - r.m_minLevel);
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
    const double v = (1.0 - x) * (static_cast<double>(r.m_minAmount) - r.m_optAmount) + r.m_optAmount;
    const double rounded = v + kRoundUp;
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

std::vector<const CTechnique*> ResolveTechniques(const CRepository& repo, const std::vector<std::string>& names)
{
    std::vector<const CTechnique*> out;
    out.reserve(names.size());
    std::string_view work; // a fresh work record has an empty name
    for (const auto& name : names)
        if (const CTechnique* t = repo.FindTechnique(name, work)) {
            out.push_back(t);
            work = t->m_name;
        }
    return out;
}

namespace {

int32_t SumSkillAdjust(const std::vector<const CTechnique*>& applied)
{
    int64_t sum = 0;
    for (const CTechnique* t : applied)
        sum += t->m_skillAdjust;
    return ClampToInt32(sum);
}

int32_t CountTiered(const std::vector<const CTechnique*>& applied)
{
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

bool TechniqueFits(const CTechnique& t, const CFormula& f, const std::vector<const CTechnique*>& applied)
{
    if (t.m_tier > f.m_tier)
        return false;
    // Techniques of tier 0 neither count toward the maximum nor are limited by it.
    if (t.m_tier != 0 && CountTiered(applied) >= f.m_maxTechs)
        return false;
    const bool slotFits = t.m_slotList.find(f.m_slotList) != std::string::npos ||
        (f.m_slotList.find(t.m_slotList) != std::string::npos && t.m_slotList.find("Spell:") != std::string::npos);
    if (!slotFits)
        return false;
    // A first group id of 0 means the record has no exclusive group.
    if (f.m_groupIds[0] != 0 && t.SharesGroup(f))
        return false;
    for (const CTechnique* a : applied)
        if (a->m_groupIds[0] != 0 && t.SharesGroup(*a))
            return false;
    return true;
}

bool TechniqueFits(const CRepository& repo, const CTechnique& t, const CFormula& f,
                   const std::vector<std::string>& names)
{
    return TechniqueFits(t, f, ResolveTechniques(repo, names));
}

std::string FormatPercent(double percent)
{
    // Whole numbers from 0 to 999 (every value a report shows) without going through printf.
    if (percent >= 0 && percent <= 999 && percent == static_cast<double>(static_cast<int>(percent))) {
        const int v = static_cast<int>(percent);
        std::string out = "   %";
        for (int i = 2, rest = v; i >= 0; --i, rest /= 10) {
            out[static_cast<size_t>(i)] = static_cast<char>('0' + rest % 10);
            if (rest < 10)
                break;
        }
        return out;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3.0f%%", percent);
    return buf;
}

std::vector<CResourceLine> BuildResourceLines(const CRepository& repo, const CFormula& f,
                                              const std::vector<std::string>& names)
{
    const std::vector<const CTechnique*> applied = ResolveTechniques(repo, names);
    const int32_t adj = SumSkillAdjust(applied);
    std::vector<CResourceLine> lines;

    for (const CResource& r : f.m_resources) {
        const int32_t level = CurrentSkillLevel(repo, r.m_skill);
        const int32_t n = UnitsAtLevel(r, level, adj);
        const CMoney price = UnitPrice(repo, r.m_name);

        CResourceLine line;
        line.m_kind = CResourceLine::Kind::Resource;
        line.m_resource = r.m_name;
        if (int64_t(level) < int64_t(r.m_minLevel) + adj) {
            line.m_efficiency = kTooLow;
            line.m_need = IntToString(r.m_minAmount) + "->" + IntToString(r.m_optAmount);
        } else {
            line.m_efficiency = FormatPercent(EfficiencyAtLevel(r, level, adj));
            line.m_need = IntToString(n);
        }
        line.m_skillUsed = r.m_skill;
        line.m_minSkill = IntToString(int64_t(r.m_minLevel) + adj);
        line.m_optSkill = IntToString(int64_t(r.m_optLevel) + adj);
        line.m_curSkill = IntToString(level);
        line.m_cost = price.Format();
        line.m_total = PriceTimes(price, n);
        lines.push_back(std::move(line));

        const CFormula* sub = repo.FindSubcomponent(r.m_name);
        if (!sub)
            continue;
        // The ingredients of a subcomponent, for as many batches as the parent's amount takes
        // (without the skill adjustment, which does not reach ingredients).
        const int64_t perBatch = sub->m_qtyProduced != 0 ? sub->m_qtyProduced : 1;
        const int64_t parentUnits = UnitsAtLevel(r, level, 0);
        const int64_t batches = parentUnits / perBatch + (parentUnits % perBatch > 0 ? 1 : 0);
        for (const CResource& q : sub->m_resources) {
            const int32_t k = CurrentSkillLevel(repo, q.m_skill);
            CResourceLine ing;
            ing.m_kind = CResourceLine::Kind::Ingredient;
            ing.m_resource = "    --> (" + q.m_name + ")";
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
            ing.m_cost = "---";
            ing.m_total = "---";
            lines.push_back(std::move(ing));
        }
    }

    for (const CTechnique* t : applied)
        for (const CResource& k : t->m_resources) {
            const CMoney price = UnitPrice(repo, k.m_name);
            CResourceLine line;
            line.m_kind = CResourceLine::Kind::TechniqueComponent;
            line.m_resource = k.m_name;
            line.m_efficiency = "---";
            line.m_need = IntToString(k.m_optAmount);
            line.m_skillUsed = "(technique)";
            line.m_minSkill = line.m_optSkill = line.m_curSkill = "--";
            line.m_cost = price.Format();
            line.m_total = PriceTimes(price, k.m_optAmount);
            lines.push_back(std::move(line));
        }
    return lines;
}

std::string AdjustRequirementText(std::string_view name, std::string_view value, int32_t adj)
{
    if (name != "Requirements" || value.starts_with("Current"))
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 8);
    size_t pos = 0;
    for (;;) {
        const size_t open = value.find('(', pos);
        const size_t close = value.find(')', pos);
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            break;
        const int32_t n = ParseLeadingInt(value.substr(open + 1, close - open - 1));
        out.append(value.substr(pos, open + 1 - pos));
        out += IntToString(int64_t(n) + adj);
        out += ')';
        pos = close + 1;
    }
    out.append(value.substr(pos));
    return out;
}
