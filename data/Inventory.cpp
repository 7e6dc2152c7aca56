/*
 * Loads, queries, edits and saves the list of materials the player owns. Loading empties the
 * inventory and scans the file text with a vocabulary whose reader sees the inventory element as
 * kind 0 and each owned element as kind 1, with a name field and a quantity field. Each owned line
 * goes through Add when it closes, so a repeated name sums. m_entries and m_index must stay in
 * step: every lookup hashes the name and asks the index, which checks candidates against m_entries
 * through Named, and a removal renumbers entries and so rebuilds the index.
 */
#include "Inventory.h"

#include "data/Saturating.h"
#include "data/TagDocument.h"
#include "data/TagVocabulary.h"
#include "data/TextUtil.h"

namespace {

struct CInventoryVocabulary : CTagVocabulary
{
    CInventoryVocabulary()
    {
        AddElement("inventory", -1);
        AddElement("owned", 0);
        AddField(1, "owned-name");
        AddField(1, "owned-qty");
    }
};

// An owned line is added when it ends, once its name and quantity are known; one without a
// name is left out.
class CInventoryReader
{
public:
    explicit CInventoryReader(CInventory& inventory)
        : m_inventory(inventory)
    { }

    void Open(int kind)
    {
        if (kind == 0) {
            m_found = true;
        } else {
            // Reset at each owned opening, so a line missing a field never inherits the previous
            // line's name or quantity.
            m_name = {};
            m_qty = 0;
        }
    }
    void Field(int, int field, std::string_view text)
    {
        if (field == 0)
            m_name = text;
        else
            m_qty = ParseLeadingInt(text);
    }
    void Close(int kind)
    {
        // A nameless line is dropped; a negative quantity is raised to 0 by Add.
        if (kind == 1 && !m_name.empty())
            m_inventory.Add(m_name, m_qty);
    }
    bool Found() const { return m_found; }

private:
    CInventory& m_inventory;
    // Points into the scanned text, which outlives ScanTags; Add copies it into the entry.
    std::string_view m_name;
    int32_t m_qty = 0;
    bool m_found = false;
};

bool ReadInventoryText(std::string_view text, CInventory& inventory)
{
    // Built once, on first use, and shared by every later read.
    static const CInventoryVocabulary vocabulary;
    CInventoryReader reader(inventory);
    ScanTags(text, vocabulary, reader);
    return reader.Found();
}

} // namespace

CInventory::LoadResult CInventory::Load(const std::string& path, std::string* error)
{
    // Cleared first, so an unreadable file leaves the inventory empty rather than half old.
    Clear();
    std::string text;
    std::string reason;
    if (!ReadWholeFile(path, text, kMaxReadSize, &reason)) {
        if (error)
            *error = reason;
        return LoadResult::Unreadable;
    }
    // Found is true only when an inventory element opened; a file without one gives
    // NotAnInventory.
    return ReadInventoryText(text, *this) ? LoadResult::Loaded : LoadResult::NotAnInventory;
}

void CInventory::LoadFromText(std::string_view text)
{
    Clear();
    ReadInventoryText(text, *this);
}

auto CInventory::Named(std::string_view name) const
{
    // Captures `name` as a view, so the test is only good while the caller's text lives; each use
    // here passes it straight into one index call.
    return [this, name](uint32_t i) { return SameText(m_entries[i].m_name, name); };
}

uint32_t CInventory::Find(std::string_view name) const
{
    return m_index.Find(HashText(name), Named(name));
}

int32_t CInventory::Owned(std::string_view name) const
{
    const uint32_t i = Find(name);
    return i == CNameIndex::kNone ? 0 : m_entries[i].m_qty;
}

ptrdiff_t CInventory::IndexOf(std::string_view name) const
{
    const uint32_t i = Find(name);
    return i == CNameIndex::kNone ? -1 : static_cast<ptrdiff_t>(i);
}

void CInventory::Add(std::string_view name, int32_t qty)
{
    if (qty < 0)
        qty = 0;
    // The number the new entry will have; the index records it before push_back, so the test is
    // only ever asked about existing entries.
    const auto next = static_cast<uint32_t>(m_entries.size());
    const uint32_t i = m_index.FindOrAdd(HashText(name), next, Named(name));
    if (i != CNameIndex::kNone) {
        COwnedMaterial& e = m_entries[i];
        // Summed in 64 bits, then clamped: 2,147,483,000 plus 1,000 stays at 2,147,483,647.
        e.m_qty = ClampToInt32(int64_t(e.m_qty) + qty);
        return;
    }
    m_entries.push_back(COwnedMaterial{std::string(name), qty});
}

void CInventory::Set(std::string_view name, int32_t qty)
{
    if (qty < 0)
        qty = 0;
    const uint32_t i = Find(name);
    if (i == CNameIndex::kNone) {
        if (qty > 0)
            Add(name, qty);
        return;
    }
    if (qty > 0) {
        m_entries[i].m_qty = qty;
        return;
    }
    // Erasing shifts every later entry down one (entry 2 of three becomes entry 1), so the numbers
    // in the index are stale until Reindex.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    Reindex();
}

void CInventory::Clear()
{
    m_entries.clear();
    m_index.Clear();
}

void CInventory::Reindex()
{
    // The entries' names are distinct, so each is added without a comparison.
    m_index.Clear();
    // Sizes the table once, so no FindOrAdd in the loop has to rehash.
    m_index.Reserve(m_entries.size());
    for (uint32_t i = 0; i < m_entries.size(); ++i)
        m_index.FindOrAdd(HashText(m_entries[i].m_name), i, [](uint32_t) { return false; });
}

std::string FormatInventory(const CInventory& inventory)
{
    CTagWriter w;
    w.OpenTag("inventory");
    // Written in entry order, so loading the saved text restores the same order.
    for (const COwnedMaterial& e : inventory.Entries()) {
        w.OpenTag("owned");
        w.WriteElement("owned-name", e.m_name);
        w.WriteElement("owned-qty", IntToString(e.m_qty));
        w.CloseTag("owned");
    }
    w.CloseTag("inventory");
    return w.Text();
}

bool SaveInventory(const std::string& path, const CInventory& inventory, std::string* error)
{
    return AtomicWriteFile(path, FormatInventory(inventory), error);
}
