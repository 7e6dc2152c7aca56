/*
 * Reads craft and technique files into a CCraft. Tags are scanned against a vocabulary, and a
 * reader's Open, Field and Close are called for each element and field. Each reader builds the
 * open item or technique in place in the record list: Open starts it and AddOpened adds it when it
 * closes. Its child lists are gathered in scratch vectors and moved into the record at Close.
 * CListRecord remembers where the latest child lies, so its fields still reach it after the record
 * was added. Defaults for missing values are filled in at Close, and each vocabulary is built once
 * as a function static.
 */
#include "CraftFile.h"

#include "Saturating.h"
#include "TagDocument.h"
#include "TagVocabulary.h"
#include "TextUtil.h"

namespace {

// Sets a field of a new record: building the string and moving it in costs less than
// replacing the empty string's bytes.
void Set(std::string& field, std::string_view text)
{
    field = std::string(text);
}

// Moves the elements gathered in `scratch` into `out`, allocating exactly once, and leaves
// `scratch` empty for the next record (keeping its capacity).
template <typename T> void TakeExact(std::vector<T>& scratch, std::vector<T>& out)
{
    // An empty scratch leaves `out` as it was.
    if (scratch.empty())
        return;
    // Copying into a new vector sized exactly to the count gives the record no spare capacity,
    // while the scratch vector keeps its grown buffer for the next record.
    std::vector<T> exact;
    exact.reserve(scratch.size());
    for (T& e : scratch)
        exact.push_back(std::move(e));
    scratch.clear();
    out = std::move(exact);
}

// A record of a list that may still take fields after its formula was added to the list of
// formulas (an element that outlives its parent): where it is, whichever place holds it now.
template <typename T> class CListRecord
{
public:
    // Called right after the element was appended to `scratch`, so the index is that of the last
    // element; `formula` is the place of the record it belongs to.
    void Opened(std::vector<T>& scratch, size_t formula)
    {
        m_formula = formula;
        m_index = scratch.size() - 1;
    }
    T& Get(std::vector<T>& scratch, CRecordList<CFormula>& formulas, std::vector<T> CFormula::*list, size_t current,
           bool currentOpen) const
    {
        // While its record is still open, the element lives in `scratch`. Once the record is
        // closed, TakeExact has moved it, in the same order, into the record's list, so the same
        // index finds it there.
        if (currentOpen && m_formula == current)
            return scratch[m_index];
        // Reaches the stored record's list through the member pointer, for example
        // &CFormula::m_resources.
        return (formulas.Mutable(m_formula).*list)[m_index];
    }

private:
    size_t m_formula = 0;
    size_t m_index = 0;
};

// The craft file format.
struct CCraftVocabulary : CTagVocabulary
{
    // Field compares field numbers with these enums, and with 0 for the name fields, so each enum
    // must stay in step with the order of its AddField calls below.
    enum Kind { Craft, Item, Detail, Info, Bonus, Resource };
    enum CraftField { CraftName, CraftIcon, CraftDescription };
    enum ItemField { Name, Desc, Icon, Slot, Tier, MaxTechs, Group, Qty };
    enum ResourceField { ResName, ResSkill, ResMinLevel, ResMinAmount, ResOptLevel, ResOptAmount };
    CCraftVocabulary()
    {
        // -1 marks the root element, which has no parent.
        AddElement("craft", -1);
        AddElement("item", Craft);
        AddElement("item-detail", Item);
        AddElement("item-info", Item);
        AddElement("item-bonus", Item);
        AddElement("item-resource", Item);
        for (const char* tag : {"craft-name", "craft-icon", "craft-description"})
            AddField(Craft, tag);
        for (const char* tag : {"item-name", "item-desc", "item-icon", "item-slot", "item-tier", "item-maxtechs",
                                "item-group", "item-qty"})
            AddField(Item, tag);
        AddField(Detail, "detail-name");
        AddField(Detail, "detail-value");
        AddField(Info, "info-name");
        AddField(Info, "info-value");
        AddField(Bonus, "bonus-name");
        AddField(Bonus, "bonus-value");
        for (const char* tag : {"resource-name", "resource-skill", "resource-minlevel", "resource-minamount",
                                "resource-optlevel", "resource-optamount"})
            AddField(Resource, tag);
    }
};

class CCraftReader
{
public:
    using V = CCraftVocabulary;
    explicit CCraftReader(CCraft& craft)
        : m_craft(craft)
        , m_formulas(craft.m_formulas)
    { }

    void Open(int kind)
    {
        switch (kind) {
        case V::Craft:
            // The craft element names the craft, even where its name and icon are missing.
            m_craft.m_name.clear();
            m_craft.m_icon = 0;
            m_craft.m_description.clear();
            break;
        case V::Item:
            // The item is built in place and added to the list when it ends.
            m_item = m_formulas.size();
            // The item is written through this pointer until Close adds it.
            m_open = &m_formulas.Open();
            m_itemOpen = true;
            break;
        case V::Detail:
            // The child is appended to scratch and its place is recorded against m_item, the open
            // item or, when none is open, the last one.
            m_details.emplace_back();
            m_detail.Opened(m_details, m_item);
            break;
        case V::Info:
            m_infos.emplace_back();
            m_info.Opened(m_infos, m_item);
            break;
        case V::Bonus:
            m_bonuses.emplace_back();
            m_bonus.Opened(m_bonuses, m_item);
            break;
        case V::Resource:
            m_resources.emplace_back();
            m_resource.Opened(m_resources, m_item);
            break;
        default:
            break;
        }
    }

    void Field(int kind, int field, std::string_view text)
    {
        switch (kind) {
        case V::Craft:
            // Any craft field other than the name and the icon is taken as the description.
            if (field == V::CraftName)
                Set(m_craft.m_name, text);
            else if (field == V::CraftIcon)
                m_craft.m_icon = ParseLeadingInt(text);
            else
                Set(m_craft.m_description, text);
            break;
        case V::Item: {
            CFormula& f = *m_open;
            switch (field) {
            case V::Name:
                Set(f.m_name, text);
                break;
            case V::Desc:
                Set(f.m_description, text);
                break;
            case V::Icon:
                f.m_icon = ParseLeadingInt(text);
                break;
            case V::Slot:
                // Stored framed in commas, for example "a,b" becomes ",a,b,".
                f.m_slotList = FrameSlotList(text);
                break;
            case V::Tier:
                f.m_tier = ParseLeadingInt(text);
                break;
            case V::MaxTechs:
                f.m_maxTechs = ParseLeadingInt(text);
                break;
            case V::Group:
                Set(f.m_group, text);
                break;
            case V::Qty:
                f.m_qtyProduced = ParseLeadingInt(text);
                break;
            default:
                break;
            }
            break;
        }
        case V::Detail: {
            CNameValue& d = m_detail.Get(m_details, m_formulas, &CFormula::m_details, m_item, m_itemOpen);
            // Field 0 is the name, and any other field is the value.
            Set(field == 0 ? d.m_name : d.m_value, text);
            break;
        }
        case V::Info: {
            CNameValue& d = m_info.Get(m_infos, m_formulas, &CFormula::m_infos, m_item, m_itemOpen);
            Set(field == 0 ? d.m_name : d.m_value, text);
            break;
        }
        case V::Bonus: {
            CBonus& b = m_bonus.Get(m_bonuses, m_formulas, &CFormula::m_bonuses, m_item, m_itemOpen);
            if (field == 0)
                Set(b.m_name, text);
            else
                b.m_value = ParseLeadingInt(text);
            break;
        }
        case V::Resource: {
            CResource& r = m_resource.Get(m_resources, m_formulas, &CFormula::m_resources, m_item, m_itemOpen);
            switch (field) {
            case V::ResName:
                Set(r.m_name, text);
                break;
            case V::ResSkill:
                Set(r.m_skill, text);
                break;
            case V::ResMinLevel:
                r.m_minLevel = ParseLeadingInt(text);
                break;
            case V::ResMinAmount:
                r.m_minAmount = ParseLeadingInt(text);
                break;
            case V::ResOptLevel:
                r.m_optLevel = ParseLeadingInt(text);
                break;
            case V::ResOptAmount:
                r.m_optAmount = ParseLeadingInt(text);
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }

    void Close(int kind)
    {
        // Values that depend on other fields are set here, because fields may arrive in any order.
        // A max-techs of 0 takes the tier's default, so tier 3 gives 2. The group ids are parsed
        // from the final group text, and a quantity of 0 becomes 1.
        if (kind == V::Item) {
            CFormula& f = *m_open;
            if (f.m_maxTechs == 0)
                f.m_maxTechs = DefaultMaxTechs(f.m_tier);
            f.m_groupIds = ParseGroupIds(f.m_group);
            if (f.m_qtyProduced == 0)
                f.m_qtyProduced = 1;
            TakeExact(m_details, f.m_details);
            TakeExact(m_infos, f.m_infos);
            TakeExact(m_bonuses, f.m_bonuses);
            TakeExact(m_resources, f.m_resources);
            // Added only after the child lists have been moved in, so the list receives the
            // complete record.
            m_formulas.AddOpened();
            m_open = nullptr;
            m_itemOpen = false;
        } else if (kind == V::Resource) {
            CResource& r = m_resource.Get(m_resources, m_formulas, &CFormula::m_resources, m_item, m_itemOpen);
            // A minimum amount of 0 takes twice the optimum amount, so an optimum of 3 gives 6.
            // The product is formed in 64 bits and clamped, so a large optimum does not overflow.
            if (r.m_minAmount == 0)
                r.m_minAmount = ClampToInt32(int64_t(r.m_optAmount) * 2);
        }
    }

private:
    CCraft& m_craft;
    CRecordList<CFormula>& m_formulas;
    CFormula* m_open = nullptr; // the open item, built where the list keeps it
    size_t m_item = 0;          // the open or last item's place in the list
    // Tells whether m_item is an item still being built (its children are in scratch) or the last
    // one added (its children are in the list).
    bool m_itemOpen = false;
    // The lists of the open item, moved into it when it ends.
    std::vector<CNameValue> m_details, m_infos;
    std::vector<CBonus> m_bonuses;
    std::vector<CResource> m_resources;
    // The place of the most recently opened child of each kind; a field goes to that child.
    CListRecord<CNameValue> m_detail, m_info;
    CListRecord<CBonus> m_bonus;
    CListRecord<CResource> m_resource;
};

// The technique file format.
struct CTechniqueVocabulary : CTagVocabulary
{
    enum Kind { Technique, Tech, Bonus, Component };
    enum TechField { Name, Slots, Tier, Icon, Adjust, Group };
    CTechniqueVocabulary()
    {
        AddElement("technique", -1);
        AddElement("tech", Technique);
        AddElement("tech-bonus", Tech);
        AddElement("tech-component", Tech);
        for (const char* tag : {"tech-name", "slot-list", "tech-tier", "tech-icon", "tech-skilladjust", "tech-group"})
            AddField(Tech, tag);
        AddField(Bonus, "bonus-name");
        AddField(Bonus, "bonus-value");
        AddField(Component, "component-name");
        AddField(Component, "component-amount");
    }
};

class CTechniqueReader
{
public:
    using V = CTechniqueVocabulary;
    // Only the group's formulas are filled; its name, icon and description are left untouched.
    explicit CTechniqueReader(CCraft& group)
        : m_formulas(group.m_formulas)
    { }

    void Open(int kind)
    {
        switch (kind) {
        case V::Tech:
            m_tech = m_formulas.size();
            m_open = &m_formulas.Open();
            m_techOpen = true;
            // Reset for every technique, so an adjustment given for one technique does not carry
            // over to the next.
            m_adjustGiven = false;
            break;
        case V::Bonus:
            m_bonuses.emplace_back();
            m_bonus.Opened(m_bonuses, m_tech);
            break;
        case V::Component:
            m_components.emplace_back();
            // Components are marked with skill "Tech". Their amount goes to m_optAmount, and their
            // minimum amount is left at 0, because Close doubles amounts only for craft resources.
            m_components.back().m_skill = "Tech";
            m_component.Opened(m_components, m_tech);
            break;
        default:
            break;
        }
    }

    void Field(int kind, int field, std::string_view text)
    {
        switch (kind) {
        case V::Tech: {
            CFormula& t = *m_open;
            switch (field) {
            case V::Name:
                Set(t.m_name, text);
                break;
            case V::Slots:
                t.m_slotList = FrameSlotList(text);
                break;
            case V::Tier:
                t.m_tier = ParseLeadingInt(text);
                break;
            case V::Icon:
                t.m_icon = ParseLeadingInt(text);
                break;
            case V::Adjust:
                // An empty adjustment counts as none: the tier's default applies.
                if (!text.empty()) {
                    t.m_skillAdjust = ParseLeadingInt(text);
                    m_adjustGiven = true;
                }
                break;
            case V::Group:
                Set(t.m_group, text);
                break;
            default:
                break;
            }
            break;
        }
        case V::Bonus: {
            CBonus& b = m_bonus.Get(m_bonuses, m_formulas, &CFormula::m_bonuses, m_tech, m_techOpen);
            if (field == 0)
                Set(b.m_name, text);
            else
                b.m_value = ParseLeadingInt(text);
            break;
        }
        case V::Component: {
            CResource& r = m_component.Get(m_components, m_formulas, &CFormula::m_resources, m_tech, m_techOpen);
            if (field == 0)
                Set(r.m_name, text);
            else
                r.m_optAmount = ParseLeadingInt(text);
            break;
        }
        default:
            break;
        }
    }

    void Close(int kind)
    {
        // Only the end of a technique needs work; its children were already filled in place.
        if (kind != V::Tech)
            return;
        CFormula& t = *m_open;
        // With no adjustment given, the adjustment is ten times the tier, so tier 4 gives 40; the
        // product is clamped to 32 bits.
        if (!m_adjustGiven)
            t.m_skillAdjust = ClampToInt32(int64_t(t.m_tier) * 10);
        t.m_groupIds = ParseGroupIds(t.m_group);
        TakeExact(m_bonuses, t.m_bonuses);
        TakeExact(m_components, t.m_resources);
        // The lists are moved in first, so the record is complete when added.
        m_formulas.AddOpened();
        m_open = nullptr;
        m_techOpen = false;
    }

private:
    CRecordList<CFormula>& m_formulas;
    CFormula* m_open = nullptr; // the open technique, built where the list keeps it
    size_t m_tech = 0;          // the open or last technique's place in the list
    bool m_techOpen = false;
    bool m_adjustGiven = false;
    std::vector<CBonus> m_bonuses;
    std::vector<CResource> m_components;
    CListRecord<CBonus> m_bonus;
    CListRecord<CResource> m_component;
};

} // namespace

void ReadCraftText(std::string_view text, CCraft& craft)
{
    // Built once, on the first call, and reused by every later read.
    static const CCraftVocabulary vocabulary;
    CCraftReader reader(craft);
    ScanTags(text, vocabulary, reader);
}

void ReadTechniqueText(std::string_view text, CCraft& group)
{
    static const CTechniqueVocabulary vocabulary;
    CTechniqueReader reader(group);
    ScanTags(text, vocabulary, reader);
}

void ReadCraftDocument(const CTagDocument& doc, CCraft& craft)
{
    ReadCraftText(doc.Text(), craft);
}

void ReadTechniqueDocument(const CTagDocument& doc, CCraft& group)
{
    ReadTechniqueText(doc.Text(), group);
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
