#include "CraftFile.h"

#include "TagDocument.h"
#include "Saturating.h"
#include "TextUtil.h"

namespace {

std::string Text(const CTagNode& node, const CTagDocument& doc, std::string_view tag)
{
    return std::string(node.ChildText(doc, tag));
}

int32_t Number(const CTagNode& node, const CTagDocument& doc, std::string_view tag)
{
    return ParseLeadingInt(node.ChildText(doc, tag));
}

} // namespace

void ReadCraftDocument(const CTagDocument& doc, CCraft& craft)
{
    const CTagNode root = CTagNode::Root();
    CTagNode craftNode("craft");
    CTagNode item("item");
    CTagNode detail("item-detail");
    CTagNode info("item-info");
    CTagNode bonus("item-bonus");
    CTagNode resource("item-resource");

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
        if (f.m_maxTechs == 0)
            f.m_maxTechs = DefaultMaxTechs(f.m_tier);
        f.m_group = Text(item, doc, "item-group");
        f.m_groupIds = ParseGroupIds(f.m_group);
        f.m_qtyProduced = Number(item, doc, "item-qty");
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
            if (r.m_minAmount == 0)
                r.m_minAmount = ClampToInt32(int64_t(r.m_optAmount) * 2);
            f.m_resources.push_back(std::move(r));
        }
        craft.m_formulas.push_back(std::move(f));
    }
}

void ReadTechniqueDocument(const CTagDocument& doc, CCraft& group)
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
        const std::string_view adjust = tech.ChildText(doc, "tech-skilladjust");
        t.m_skillAdjust = adjust.empty()
            ? ClampToInt32(int64_t(t.m_tier) * 10)
            : ParseLeadingInt(adjust);
        t.m_group = Text(tech, doc, "tech-group");
        t.m_groupIds = ParseGroupIds(t.m_group);
        while (bonus.FindNext(doc, tech))
            t.m_bonuses.push_back({Text(bonus, doc, "bonus-name"), Number(bonus, doc, "bonus-value")});
        while (component.FindNext(doc, tech)) {
            CResource r;
            r.m_name = Text(component, doc, "component-name");
            r.m_skill = "Tech";
            r.m_optAmount = Number(component, doc, "component-amount");
            t.m_resources.push_back(std::move(r));
        }
        group.m_formulas.push_back(std::move(t));
    }
}

void ReadCraftFile(const std::string& path, CCraft& craft)
{
    CTagDocument doc;
    doc.Load(path);
    ReadCraftDocument(doc, craft);
}

void ReadTechniqueFile(const std::string& path, CCraft& group)
{
    CTagDocument doc;
    doc.Load(path);
    ReadTechniqueDocument(doc, group);
}
