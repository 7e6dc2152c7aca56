#pragma once

// Small repositories built in code for the calculation, report, tryout and description tests.

#include "craft/Calculation.h"
#include "data/Formula.h"
#include "data/Repository.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline CResource Res(std::string name, std::string skill, int minLevel, int minAmount, int optLevel, int optAmount)
{
    return CResource{std::move(name), std::move(skill), minLevel, minAmount, optLevel, optAmount};
}

// A technique component: a fixed amount.
inline CResource Comp(std::string name, int amount)
{
    return CResource{std::move(name), "Tech", 0, 0, 0, amount};
}

inline CFormula Item(std::string name, int tier, std::string slots, std::vector<CResource> resources = {})
{
    CFormula f;
    f.m_name = std::move(name);
    f.m_tier = tier;
    f.m_slotList = FrameSlotList(slots);
    f.m_maxTechs = DefaultMaxTechs(tier);
    f.m_resources = std::move(resources);
    return f;
}

inline CTechnique Tech(std::string name, int tier, std::string slots, std::string group = "",
                       std::vector<CResource> components = {})
{
    CTechnique t;
    t.m_name = std::move(name);
    t.m_tier = tier;
    t.m_slotList = FrameSlotList(slots);
    t.m_skillAdjust = tier * 10;
    t.m_group = std::move(group);
    t.m_groupIds = ParseGroupIds(t.m_group);
    t.m_resources = std::move(components);
    return t;
}

inline CCraft Craft(std::string name, std::vector<CFormula> formulas)
{
    CCraft c;
    c.m_name = std::move(name);
    c.m_formulas = CRecordList<CFormula>(std::move(formulas));
    return c;
}

inline CMoney Money(std::string_view text)
{
    return CMoney::FromText(text);
}

// Makes `name` the current profile with these skill levels (and the given costing model).
inline void SetProfile(CRepository& repo, std::string name, std::initializer_list<std::pair<std::string, int>> skills,
                       CProfile costing = CProfile())
{
    CProfile p = std::move(costing);
    p.m_name = name;
    for (const auto& [skill, level] : skills)
        p.m_skills.push_back(CSkillLevel{skill, level});
    repo.m_profiles.AddProfile(p);
    repo.m_settings.m_currentProfile = std::move(name);
}

inline void AddPrice(CRepository& repo, std::string name, std::string type, std::string_view cost)
{
    repo.m_priceList.Append(CComponentPrice{std::move(name), std::move(type), Money(cost)});
}

// An order line with its formula, quantity and technique names only.
inline COrderLine Line(const CFormula& f, int qty, std::vector<std::string> techs = {})
{
    return COrderLine(f, qty, std::move(techs));
}

// An order line as the Craft page hands it over: with the total skill adjustment of its techniques.
inline COrderLine PageLine(const CRepository& repo, const CFormula& f, int qty, std::vector<std::string> techs = {})
{
    COrderLine line(f, qty, std::move(techs));
    line.m_skillAdjust = TotalSkillAdjust(repo, line.m_techNames);
    return line;
}

// All of a formula's requirement lines at once.
inline std::vector<CResourceLine> BuildResourceLines(const CRepository& repo, const CFormula& f,
                                                     const std::vector<std::string>& names)
{
    const CResourceLines lines(repo, f, names);
    std::vector<CResourceLine> out;
    for (size_t i = 0; i < lines.Count(); ++i)
        out.push_back(lines.Line(i));
    return out;
}

// TechniqueFits with the applied techniques named.
inline bool TechniqueFits(const CRepository& repo, const CTechnique& t, const CFormula& f,
                          const std::vector<std::string>& names)
{
    return TechniqueFits(t, f, ResolveTechniques(repo, names));
}
