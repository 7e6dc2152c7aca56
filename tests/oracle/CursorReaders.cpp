/*
 * Fills the program's data types from a parsed tag document, one reader per file kind: craft,
 * technique, history, price list, profile, inventory and order. Each reader declares a CTagNode
 * per tag once and reuses it, first locating the top tag under the document root, then walking its
 * children with FindNext in while loops until it returns false. The Text and Number helpers read
 * one child tag's text under a node. A missing top tag leaves the output untouched and, for the
 * readers that return a bool, returns false; lists are appended to, never cleared, except for the
 * history, which is reset first.
 */
#include "CursorReaders.h"

#include "data/Repository.h"
#include "data/Saturating.h"
#include "data/TagDocument.h"
#include "data/TextUtil.h"

namespace {

std::string Text(const CTagNode& node, const CTagDocument& doc, std::string_view tag)
{
    return std::string(node.ChildText(doc, tag));
}

// Reads the child text's leading integer through ParseLeadingInt; several readers treat a zero
// result as an absent value and replace it.
int32_t Number(const CTagNode& node, const CTagDocument& doc, std::string_view tag)
{
    return ParseLeadingInt(node.ChildText(doc, tag));
}

} // namespace

void CursorReadCraft(const CTagDocument& doc, CCraft& craft)
{
    const CTagNode root = CTagNode::Root();
    CTagNode craftNode("craft");
    CTagNode item("item");
    CTagNode detail("item-detail");
    CTagNode info("item-info");
    CTagNode bonus("item-bonus");
    CTagNode resource("item-resource");
    // Without a craft tag the craft keeps all its earlier values.
    if (!craftNode.FindNext(doc, root))
        return;
    craft.m_name = Text(craftNode, doc, "craft-name");
    craft.m_icon = Number(craftNode, doc, "craft-icon");
    craft.m_description = Text(craftNode, doc, "craft-description");
    while (item.FindNext(doc, craftNode)) {
        CFormula f;
        f.m_name = Text(item, doc, "item-name");
        f.m_description = Text(item, doc, "item-desc");
        f.m_icon = Number(item, doc, "item-icon");
        f.m_slotList = FrameSlotList(item.ChildText(doc, "item-slot"));
        f.m_tier = Number(item, doc, "item-tier");
        f.m_maxTechs = Number(item, doc, "item-maxtechs");
        // A zero tech limit falls back to the tier's default, so a tier can set the limit without
        // every item stating it.
        if (f.m_maxTechs == 0)
            f.m_maxTechs = DefaultMaxTechs(f.m_tier);
        f.m_group = Text(item, doc, "item-group");
        f.m_groupIds = ParseGroupIds(f.m_group);
        f.m_qtyProduced = Number(item, doc, "item-qty");
        // An item that produces zero would make every per-unit figure meaningless, so zero becomes
        // one.
        if (f.m_qtyProduced == 0)
            f.m_qtyProduced = 1;
        while (detail.FindNext(doc, item))
            f.m_details.push_back({Text(detail, doc, "detail-name"), Text(detail, doc, "detail-value")});
        while (info.FindNext(doc, item))
            f.m_infos.push_back({Text(info, doc, "info-name"), Text(info, doc, "info-value")});
        while (bonus.FindNext(doc, item))
            f.m_bonuses.push_back({Text(bonus, doc, "bonus-name"), Number(bonus, doc, "bonus-value")});
        while (resource.FindNext(doc, item)) {
            CResource r;
            r.m_name = Text(resource, doc, "resource-name");
            r.m_skill = Text(resource, doc, "resource-skill");
            r.m_minLevel = Number(resource, doc, "resource-minlevel");
            r.m_minAmount = Number(resource, doc, "resource-minamount");
            r.m_optLevel = Number(resource, doc, "resource-optlevel");
            r.m_optAmount = Number(resource, doc, "resource-optamount");
            // A zero minimum becomes twice the optimum amount, e.g. optimum 5 gives minimum 10;
            // the product is formed in 64 bits so it cannot overflow before ClampToInt32 receives
            // it.
            if (r.m_minAmount == 0)
                r.m_minAmount = ClampToInt32(int64_t(r.m_optAmount) * 2);
            f.m_resources.push_back(std::move(r));
        }
        craft.m_formulas.push_back(std::move(f));
    }
}

void CursorReadTechnique(const CTagDocument& doc, CCraft& group)
{
    const CTagNode root = CTagNode::Root();
    CTagNode technique("technique");
    CTagNode tech("tech");
    CTagNode bonus("tech-bonus");
    CTagNode component("tech-component");
    if (!technique.FindNext(doc, root))
        return;
    while (tech.FindNext(doc, technique)) {
        CFormula t;
        t.m_name = Text(tech, doc, "tech-name");
        t.m_slotList = FrameSlotList(tech.ChildText(doc, "slot-list"));
        t.m_tier = Number(tech, doc, "tech-tier");
        t.m_icon = Number(tech, doc, "tech-icon");
        // Only an empty text triggers the default here, so an explicit "0" is kept, unlike the
        // zero fallbacks in the craft reader.
        const std::string_view adjust = tech.ChildText(doc, "tech-skilladjust");
        // Default skill adjustment is ten per tier, e.g. tier 3 gives 30, widened to 64 bits
        // before clamping.
        t.m_skillAdjust = adjust.empty() ? ClampToInt32(int64_t(t.m_tier) * 10) : ParseLeadingInt(adjust);
        t.m_group = Text(tech, doc, "tech-group");
        t.m_groupIds = ParseGroupIds(t.m_group);
        while (bonus.FindNext(doc, tech))
            t.m_bonuses.push_back({Text(bonus, doc, "bonus-name"), Number(bonus, doc, "bonus-value")});
        while (component.FindNext(doc, tech)) {
            CResource r;
            r.m_name = Text(component, doc, "component-name");
            // Technique components carry no skill tag of their own and only an amount, so they are
            // all filed under "Tech" with their minimum fields left at defaults.
            r.m_skill = "Tech";
            r.m_optAmount = Number(component, doc, "component-amount");
            t.m_resources.push_back(std::move(r));
        }
        group.m_formulas.push_back(std::move(t));
    }
}

void CursorReadHistory(const CTagDocument& doc, CVersionHistory& history)
{
    // Reset before the root check, so a document without a history tag yields an empty history
    // rather than stale data.
    history = CVersionHistory();
    const CTagNode root = CTagNode::Root();
    CTagNode top("history");
    CTagNode item("historyitem");
    CTagNode comment("item-comment");
    if (!top.FindNext(doc, root))
        return;
    while (item.FindNext(doc, top)) {
        CHistoryItem h;
        h.m_version = Text(item, doc, "historyitem-version");
        h.m_title = Text(item, doc, "historyitem-title");
        h.m_date = Text(item, doc, "historyitem-date");
        h.m_authors = Text(item, doc, "historyitem-authors");
        while (comment.FindNext(doc, item))
            h.m_commentLines.emplace_back(comment.ChildText(doc, "comment-line"));
        // The latest version is the first item whose version text is non-empty, which relies on
        // the file listing newest entries first.
        if (history.m_latestVersion.empty())
            history.m_latestVersion = h.m_version;
        history.m_items.push_back(std::move(h));
    }
}

bool CursorReadPriceList(const CTagDocument& doc, std::vector<CComponentPrice>& entries)
{
    const CTagNode root = CTagNode::Root();
    CTagNode top("componentlist");
    CTagNode component("component");
    if (!top.FindNext(doc, root))
        return false;
    while (component.FindNext(doc, top)) {
        CComponentPrice e;
        e.m_name = Text(component, doc, "component-name");
        e.m_type = Text(component, doc, "component-type");
        // The cost text is handed to the price type's own parser rather than read as a number.
        e.m_cost.Parse(component.ChildText(doc, "component-cost"));
        entries.push_back(std::move(e));
    }
    return true;
}

bool CursorReadProfile(const CTagDocument& doc, CProfile& profile)
{
    // Index 0 holds the crafting charge and indices 1 to 6 the tier costs, matching the order of
    // profile.m_costing.
    static constexpr const char* kCostingTags[7] = {"costing-charge", "costing-tier1", "costing-tier2", "costing-tier3",
                                                    "costing-tier4",  "costing-tier5", "costing-tier6"};
    const CTagNode root = CTagNode::Root();
    CTagNode top("profilelist");
    CTagNode costing("costing");
    CTagNode skill("skill");
    if (!top.FindNext(doc, root))
        return false;
    profile.m_name = Text(top, doc, "profilelist-name");
    // Only the first costing block is read; without one the costing values stay as they were.
    if (costing.FindNext(doc, top)) {
        for (size_t i = 0; i < 7; ++i)
            profile.m_costing[i].Parse(costing.ChildText(doc, kCostingTags[i]));
        profile.m_markupPercent = Number(costing, doc, "costing-percentage");
    }
    while (skill.FindNext(doc, top))
        profile.m_skills.push_back({Text(skill, doc, "skill-name"), Number(skill, doc, "skill-lvl")});
    return true;
}

bool CursorReadInventory(const CTagDocument& doc, CInventory& inventory)
{
    const CTagNode root = CTagNode::Root();
    CTagNode top("inventory");
    CTagNode line("owned");
    if (!top.FindNext(doc, root))
        return false;
    while (line.FindNext(doc, top)) {
        const std::string_view name = line.ChildText(doc, "owned-name");
        // Lines with an empty name are dropped so the inventory gets no unnamed entry.
        if (!name.empty())
            inventory.Add(name, Number(line, doc, "owned-qty"));
    }
    return true;
}

bool CursorReadOrder(const CRepository& repo, const CTagDocument& doc, std::vector<CCursorOrderLine>& lines,
                     std::vector<std::string>& skipped)
{
    const CTagNode root = CTagNode::Root();
    CTagNode top("order");
    CTagNode item("item");
    CTagNode tech("tech");
    if (!top.FindNext(doc, root))
        return false;
    while (item.FindNext(doc, top)) {
        const std::string_view name = item.ChildText(doc, "item-name");
        const int32_t quantity = Number(item, doc, "item-qty");
        // Items the repository does not know are recorded in skipped and their tech children are
        // never visited, so the caller can report them.
        if (!repo.FindFormulaAnyCraft(name)) {
            skipped.emplace_back(name);
            continue;
        }
        // A zero quantity becomes one; negative quantities pass through unchanged.
        CCursorOrderLine line{std::string(name), quantity == 0 ? 1 : quantity, {}};
        while (tech.FindNext(doc, item))
            line.m_techNames.emplace_back(tech.ChildText(doc, "tech-name"));
        lines.push_back(std::move(line));
    }
    return true;
}
