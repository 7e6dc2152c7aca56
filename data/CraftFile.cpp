#include "CraftFile.h"

#include "Saturating.h"
#include "TagDocument.h"
#include "TextUtil.h"

namespace {

std::string Text(const CTagNode& node, const CTagDocument& doc, const CTagName& tag)
{
    return std::string(node.ChildText(doc, tag));
}

int32_t Number(const CTagNode& node, const CTagDocument& doc, const CTagName& tag)
{
    return ParseLeadingInt(node.ChildText(doc, tag));
}

// Moves the elements gathered in `scratch` into `out`, allocating exactly once, and leaves
// `scratch` empty for the next record (keeping its capacity).
template <typename T> void TakeExact(std::vector<T>& scratch, std::vector<T>& out)
{
    if (scratch.empty())
        return;
    std::vector<T> exact;
    exact.reserve(scratch.size());
    for (T& e : scratch)
        exact.push_back(std::move(e));
    scratch.clear();
    out = std::move(exact);
}

// The tags of the craft file format, each looked up once per document.
struct CCraftTags
{
    CTagName craftName{"craft-name"}, craftIcon{"craft-icon"}, craftDescription{"craft-description"};
    CTagName name{"item-name"}, desc{"item-desc"}, icon{"item-icon"}, slot{"item-slot"}, tier{"item-tier"};
    CTagName maxTechs{"item-maxtechs"}, group{"item-group"}, qty{"item-qty"};
    CTagName detailName{"detail-name"}, detailValue{"detail-value"};
    CTagName infoName{"info-name"}, infoValue{"info-value"};
    CTagName bonusName{"bonus-name"}, bonusValue{"bonus-value"};
    CTagName resName{"resource-name"}, resSkill{"resource-skill"}, resMinLevel{"resource-minlevel"};
    CTagName resMinAmount{"resource-minamount"}, resOptLevel{"resource-optlevel"};
    CTagName resOptAmount{"resource-optamount"};
};

struct CTechniqueTags
{
    CTagName name{"tech-name"}, slots{"slot-list"}, tier{"tech-tier"}, icon{"tech-icon"};
    CTagName adjust{"tech-skilladjust"}, group{"tech-group"};
    CTagName bonusName{"bonus-name"}, bonusValue{"bonus-value"};
    CTagName componentName{"component-name"}, componentAmount{"component-amount"};
};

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
    const CCraftTags tag;

    if (!craftNode.FindNext(doc, root))
        return;
    craft.m_name = Text(craftNode, doc, tag.craftName);
    craft.m_icon = Number(craftNode, doc, tag.craftIcon);
    craft.m_description = Text(craftNode, doc, tag.craftDescription);

    std::vector<CNameValue> details, infos;
    std::vector<CBonus> bonuses;
    std::vector<CResource> resources;
    while (item.FindNext(doc, craftNode)) {
        CFormula f;
        f.m_name = Text(item, doc, tag.name);
        f.m_description = Text(item, doc, tag.desc);
        f.m_icon = Number(item, doc, tag.icon);
        f.m_slotList = FrameSlotList(item.ChildText(doc, tag.slot));
        f.m_tier = Number(item, doc, tag.tier);
        f.m_maxTechs = Number(item, doc, tag.maxTechs);
        if (f.m_maxTechs == 0)
            f.m_maxTechs = DefaultMaxTechs(f.m_tier);
        f.m_group = Text(item, doc, tag.group);
        f.m_groupIds = ParseGroupIds(f.m_group);
        f.m_qtyProduced = Number(item, doc, tag.qty);
        if (f.m_qtyProduced == 0)
            f.m_qtyProduced = 1;

        while (detail.FindNext(doc, item))
            details.push_back({Text(detail, doc, tag.detailName), Text(detail, doc, tag.detailValue)});
        while (info.FindNext(doc, item))
            infos.push_back({Text(info, doc, tag.infoName), Text(info, doc, tag.infoValue)});
        while (bonus.FindNext(doc, item))
            bonuses.push_back({Text(bonus, doc, tag.bonusName), Number(bonus, doc, tag.bonusValue)});
        while (resource.FindNext(doc, item)) {
            CResource r;
            r.m_name = Text(resource, doc, tag.resName);
            r.m_skill = Text(resource, doc, tag.resSkill);
            r.m_minLevel = Number(resource, doc, tag.resMinLevel);
            r.m_minAmount = Number(resource, doc, tag.resMinAmount);
            r.m_optLevel = Number(resource, doc, tag.resOptLevel);
            r.m_optAmount = Number(resource, doc, tag.resOptAmount);
            if (r.m_minAmount == 0)
                r.m_minAmount = ClampToInt32(int64_t(r.m_optAmount) * 2);
            resources.push_back(std::move(r));
        }
        TakeExact(details, f.m_details);
        TakeExact(infos, f.m_infos);
        TakeExact(bonuses, f.m_bonuses);
        TakeExact(resources, f.m_resources);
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
    const CTechniqueTags tag;

    if (!technique.FindNext(doc, root))
        return;
    std::vector<CBonus> bonuses;
    std::vector<CResource> components;
    while (tech.FindNext(doc, technique)) {
        CFormula t;
        t.m_name = Text(tech, doc, tag.name);
        t.m_slotList = FrameSlotList(tech.ChildText(doc, tag.slots));
        t.m_tier = Number(tech, doc, tag.tier);
        t.m_icon = Number(tech, doc, tag.icon);
        const std::string_view adjust = tech.ChildText(doc, tag.adjust);
        t.m_skillAdjust = adjust.empty() ? ClampToInt32(int64_t(t.m_tier) * 10) : ParseLeadingInt(adjust);
        t.m_group = Text(tech, doc, tag.group);
        t.m_groupIds = ParseGroupIds(t.m_group);
        while (bonus.FindNext(doc, tech))
            bonuses.push_back({Text(bonus, doc, tag.bonusName), Number(bonus, doc, tag.bonusValue)});
        while (component.FindNext(doc, tech)) {
            CResource r;
            r.m_name = Text(component, doc, tag.componentName);
            r.m_skill = "Tech";
            r.m_optAmount = Number(component, doc, tag.componentAmount);
            components.push_back(std::move(r));
        }
        TakeExact(bonuses, t.m_bonuses);
        TakeExact(components, t.m_resources);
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
