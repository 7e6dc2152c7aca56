#pragma once

#include "Money.h"
#include "NameIndex.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One entry of a price list: a component, its type and the price of one unit.
struct CComponentPrice
{
    std::string m_name;
    std::string m_type;
    CMoney m_cost;
    bool operator==(const CComponentPrice&) const = default;
};

// The ten component types, in the order the pages show their boxes.
inline constexpr std::array<std::string_view, 10> kComponentTypes = {
    "Drop", "Earthenware", "Essence", "Fabric", "Gem", "Leather", "Metal", "Stone", "Wood", "Other"};

// Index of a type in kComponentTypes, or -1 for a text that is none of the ten.
int ComponentTypeIndex(std::string_view type);
// The type box an entry is listed under on the Cost File page: its own type's, and "Other"'s
// for a type that is none of the ten, so that every entry can be seen and saved.
int ListedTypeIndex(std::string_view type);

// A price list: entries in file order. Names need not be unique; lookups take the first
// entry of a name, through an index kept beside the entries.
class CPriceList
{
public:
    enum class LoadResult { Unreadable, NotAPriceList, Loaded };

    // Empties the list, then reads `path`. The caller makes the path current unless the file
    // was unreadable; then, given `error`, the reason is stored there.
    LoadResult Load(const std::string& path, std::string* error = nullptr);
    void LoadFromText(std::string text);

    const std::vector<CComponentPrice>& Entries() const { return m_entries; }
    void Clear();
    void Append(CComponentPrice entry);

    // The first entry of that name, or an entry of type "Other" with zero cost.
    CComponentPrice FindComponentPrice(std::string_view name) const;
    // The first entry of that name, or null.
    const CComponentPrice* Find(std::string_view name) const;
    // Asks the processor to start reading where a lookup of a name of that HashText begins; a
    // hint only, for callers about to look up many names.
    void PrefetchName(uint64_t hash) const { m_firstByName.Prefetch(hash); }
    // Sets the cost of the first entry of that name; nothing when there is none.
    void SetComponentPrice(std::string_view name, const CMoney& cost);
    // Sets the cost of the entry at `index`; nothing when there is none.
    void SetPriceAt(size_t index, const CMoney& cost);
    // True when the entry at `index` is the first of its name: the one that lookups find and
    // the report prices. A later entry of a name is never used.
    bool IsFirstOfName(size_t index) const;

    // True when the entries differ from those last loaded or marked saved.
    bool Modified() const { return m_entries != m_saved; }
    // The entries as they stand are the ones a file holds (after saving them).
    void MarkSaved() { m_saved = m_entries; }

private:
    // The index of the first entry of that name, or CNameIndex::kNone.
    uint32_t FirstOfName(std::string_view name) const;

    std::vector<CComponentPrice> m_entries;
    std::vector<CComponentPrice> m_saved; // the entries as last loaded or saved
    CNameIndex m_firstByName;             // entry indexes by name, first entry of each name
};

// Indexes of the entries listed under the checked type boxes (`boxes`, one per entry of
// kComponentTypes), in list order.
std::vector<size_t> ListedEntries(const std::vector<CComponentPrice>& entries, const std::array<bool, 10>& boxes);

// Writes `entries` as a price list file, atomically. False when the file could not be written.
bool SavePriceList(const std::string& path, const std::vector<CComponentPrice>& entries, std::string* error = nullptr);
std::string FormatPriceList(const std::vector<CComponentPrice>& entries);
