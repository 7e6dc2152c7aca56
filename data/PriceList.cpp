/*
 * Reads, looks up, edits and writes component price lists. Entries stay in file order in
 * m_entries, and m_firstByName maps each name to its first entry, because Append's FindOrAdd keeps
 * a number already stored and adds only a new name. Loading empties the list, reads the text
 * through CTagDocument and scans it with a vocabulary whose reader sees componentlist as kind 0
 * and component as kind 1 with three fields, appending each component when it closes. MarkSaved
 * then snapshots the entries so that Modified compares against them. Name lookups and
 * SetComponentPrice go through FirstOfName; only SetPriceAt reaches later duplicates, by index.
 */
#include "PriceList.h"

#include "data/TagDocument.h"
#include "data/TagVocabulary.h"
#include "data/TextUtil.h"

int ComponentTypeIndex(std::string_view type)
{
    for (size_t i = 0; i < kComponentTypes.size(); ++i)
        if (kComponentTypes[i] == type)
            return static_cast<int>(i);
    return -1;
}

int ListedTypeIndex(std::string_view type)
{
    const int index = ComponentTypeIndex(type);
    // A type outside the ten falls to the last box, "Other": "Plastic" gives 9.
    return index >= 0 ? index : static_cast<int>(kComponentTypes.size()) - 1;
}

std::vector<size_t> ListedEntries(const std::vector<CComponentPrice>& entries, const std::array<bool, 10>& boxes)
{
    std::vector<size_t> listed;
    for (size_t i = 0; i < entries.size(); ++i)
        if (boxes[static_cast<size_t>(ListedTypeIndex(entries[i].m_type))])
            listed.push_back(i);
    return listed;
}

void CPriceList::Clear()
{
    m_entries.clear();
    // The snapshot goes too, so an emptied list does not count as modified against old entries.
    m_saved.clear();
    m_firstByName.Clear();
}

void CPriceList::Append(CComponentPrice entry)
{
    const auto index = static_cast<uint32_t>(m_entries.size());
    // `index` is the number the entry will take once pushed; a name already present keeps its
    // earlier number, so the index always points at the first entry of a name.
    m_firstByName.FindOrAdd(HashText(entry.m_name), index,
                            [&](uint32_t i) { return SameText(m_entries[i].m_name, entry.m_name); });
    // Moved only after FindOrAdd, whose test reads entry.m_name.
    m_entries.push_back(std::move(entry));
}

uint32_t CPriceList::FirstOfName(std::string_view name) const
{
    return m_firstByName.Find(HashText(name), [&](uint32_t i) { return SameText(m_entries[i].m_name, name); });
}

namespace {

struct CPriceVocabulary : CTagVocabulary
{
    CPriceVocabulary()
    {
        AddElement("componentlist", -1);
        AddElement("component", 0);
        for (const char* tag : {"component-name", "component-type", "component-cost"})
            AddField(1, tag);
    }
};

// Components are appended when they end, once their fields are known.
class CPriceReader
{
public:
    explicit CPriceReader(CPriceList& list)
        : m_list(list)
    { }

    void Open(int kind)
    {
        if (kind == 0)
            m_found = true;
        else
            m_entry = CComponentPrice();
    }
    void Field(int, int field, std::string_view text)
    {
        if (field == 0)
            m_entry.m_name = text;
        else if (field == 1)
            m_entry.m_type = text;
        else
            m_entry.m_cost.Parse(text);
    }
    void Close(int kind)
    {
        // Unlike the inventory, a component without a name is still appended.
        if (kind == 1)
            m_list.Append(std::move(m_entry));
    }
    bool Found() const { return m_found; }

private:
    CPriceList& m_list;
    CComponentPrice m_entry;
    bool m_found = false;
};

bool ReadPriceText(std::string_view text, CPriceList& list)
{
    static const CPriceVocabulary vocabulary;
    CPriceReader reader(list);
    ScanTags(text, vocabulary, reader);
    return reader.Found();
}

} // namespace

CPriceList::LoadResult CPriceList::Load(const std::string& path, std::string* error)
{
    Clear();
    CTagDocument doc;
    if (!doc.Load(path, error))
        return LoadResult::Unreadable;
    const bool read = ReadPriceText(doc.Text(), *this);
    // Snapshot taken even for a file that is not a price list, so the empty result is not shown as
    // modified.
    MarkSaved();
    return read ? LoadResult::Loaded : LoadResult::NotAPriceList;
}

void CPriceList::LoadFromText(std::string text)
{
    Clear();
    CTagDocument doc;
    doc.LoadFromText(std::move(text));
    ReadPriceText(doc.Text(), *this);
    MarkSaved();
}

const CComponentPrice* CPriceList::Find(std::string_view name) const
{
    const uint32_t first = FirstOfName(name);
    return first == CNameIndex::kNone ? nullptr : &m_entries[first];
}

CComponentPrice CPriceList::FindComponentPrice(std::string_view name) const
{
    if (const CComponentPrice* e = Find(name))
        return *e;
    // An unknown name still gives an entry under its own name, priced at zero and typed "Other".
    return CComponentPrice{std::string(name), "Other", CMoney()};
}

void CPriceList::SetComponentPrice(std::string_view name, const CMoney& cost)
{
    const uint32_t first = FirstOfName(name);
    if (first != CNameIndex::kNone)
        m_entries[first].m_cost = cost;
}

void CPriceList::SetPriceAt(size_t index, const CMoney& cost)
{
    if (index < m_entries.size())
        m_entries[index].m_cost = cost;
}

bool CPriceList::IsFirstOfName(size_t index) const
{
    if (index >= m_entries.size())
        return false;
    // With "Ash" at 0 and 3, the index answers 0, so entry 3 is not first.
    return FirstOfName(m_entries[index].m_name) == index;
}

std::string FormatPriceList(const std::vector<CComponentPrice>& entries)
{
    CTagWriter w;
    w.OpenTag("componentlist");
    // Fixed name and description elements head every file written, whatever the entries.
    w.WriteElement("componentlist-name", "Costs");
    w.WriteElement("componentlist-description", "Listing of all component prices");
    for (const auto& e : entries) {
        w.OpenTag("component");
        w.WriteElement("component-name", e.m_name);
        w.WriteElement("component-type", e.m_type);
        // A zero cost formats as empty text, which Parse reads back as zero.
        w.WriteElement("component-cost", e.m_cost.Format());
        w.CloseTag("component");
    }
    w.CloseTag("componentlist");
    return w.Text();
}

bool SavePriceList(const std::string& path, const std::vector<CComponentPrice>& entries, std::string* error)
{
    return AtomicWriteFile(path, FormatPriceList(entries), error);
}
