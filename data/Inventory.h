#pragma once

#include "data/NameIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One owned material: a name and how many the player has.
struct COwnedMaterial
{
    std::string m_name;
    int32_t m_qty = 0;
    bool operator==(const COwnedMaterial&) const = default;
};

// What the player already owns, by name (matched byte for byte, as the report matches resource
// names). Names keep the order in which they were first listed; a name listed twice adds up.
// Quantities run from 0 to 2,147,483,647: more saturates, less reads as 0.
class CInventory
{
public:
    enum class LoadResult { Unreadable, NotAnInventory, Loaded };

    // Empties the inventory, then reads `path` ("Inventory.xml"): an "inventory" element holding
    // "owned" elements, each with "owned-name" and "owned-qty". An entry without a name is left
    // out. Given `error`, an unreadable file stores the reason there.
    LoadResult Load(const std::string& path, std::string* error = nullptr);
    void LoadFromText(std::string_view text);

    const std::vector<COwnedMaterial>& Entries() const { return m_entries; }
    bool Empty() const { return m_entries.empty(); }
    // How many of `name` are owned; 0 for a name not listed.
    int32_t Owned(std::string_view name) const;
    // The index of `name` in Entries(), or -1 when it is not listed.
    ptrdiff_t IndexOf(std::string_view name) const;
    // Sets how many of `name` are owned; 0 takes the name off the list.
    void Set(std::string_view name, int32_t qty);
    void Add(std::string_view name, int32_t qty);
    void Clear();

private:
    // Tests whether entry `i` is named `name`: the key test of the index.
    auto Named(std::string_view name) const;
    // The entry of `name`, or CNameIndex::kNone.
    uint32_t Find(std::string_view name) const;
    void Reindex();

    std::vector<COwnedMaterial> m_entries;
    CNameIndex m_index; // entry numbers by name, the keys being the entries' names
};

// The inventory as file text, and the atomic save of that text. False when the file could not
// be written; the reason goes to `error`.
std::string FormatInventory(const CInventory& inventory);
bool SaveInventory(const std::string& path, const CInventory& inventory, std::string* error = nullptr);
