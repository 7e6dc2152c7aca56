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
    m_saved.clear();
    m_firstByName.clear();
}

void CPriceList::Append(CComponentPrice entry)
{
    m_firstByName.try_emplace(entry.m_name, m_entries.size());
    m_entries.push_back(std::move(entry));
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
    auto it = m_firstByName.find(name);
    return it == m_firstByName.end() ? nullptr : &m_entries[it->second];
}

CComponentPrice CPriceList::FindComponentPrice(std::string_view name) const
{
    if (const CComponentPrice* e = Find(name))
        return *e;
    return CComponentPrice{std::string(name), "Other", CMoney()};
}

void CPriceList::SetComponentPrice(std::string_view name, const CMoney& cost)
{
    auto it = m_firstByName.find(name);
    if (it != m_firstByName.end())
        m_entries[it->second].m_cost = cost;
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
    auto it = m_firstByName.find(m_entries[index].m_name);
    return it != m_firstByName.end() && it->second == index;
}

std::string FormatPriceList(const std::vector<CComponentPrice>& entries)
{
    CTagWriter w;
    w.OpenTag("componentlist");
    w.WriteElement("componentlist-name", "Costs");
    w.WriteElement("componentlist-description", "Listing of all component prices");
    for (const auto& e : entries) {
        w.OpenTag("component");
        w.WriteElement("component-name", e.m_name);
        w.WriteElement("component-type", e.m_type);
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
