#pragma once

#include "Formula.h"
#include "Settings.h"

#include "data/Inventory.h"
#include "data/NameIndex.h"
#include "data/PriceList.h"
#include "data/Profile.h"
#include "data/VersionHistory.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Everything the calculator knows and keeps for the whole run: the settings, the version
// history, the crafts and technique groups with their lookups, the current price list, the
// profiles and the report's "Fixed Prices" flags. One object, owned by the caller and passed
// by reference; crafts and technique groups are read-only once loaded.
class CRepository
{
public:
    CRepository() = default;
    // The indexes view names inside the stored records: a copy's indexes would point into the
    // original's records and dangle once it is gone. Moving keeps the records where they are.
    CRepository(const CRepository&) = delete;
    CRepository& operator=(const CRepository&) = delete;
    CRepository(CRepository&&) = default;
    CRepository& operator=(CRepository&&) = default;
    ~CRepository() = default;

    std::string m_dataDir; // the data directory last loaded
    CSettings m_settings;
    // The settings as the store held them at load, before the start-up price list fell back to
    // a file of the data directory: what closing the window writes back for a value the user
    // did not change.
    CSettings m_storedSettings;
    CVersionHistory m_history;
    CPriceList m_priceList;
    CProfileList m_profiles;
    CInventory m_inventory;          // the data directory's "Inventory.xml"
    bool m_inventoryUnsaved = false; // changed in the window, and the last save failed

    const std::vector<CCraft>& Crafts() const { return m_crafts; }
    const std::vector<CCraft>& TechniqueGroups() const { return m_techGroups; }
    void AddCraft(CCraft craft);
    void AddTechniqueGroup(CCraft group);
    void ClearCrafts();

    // The last formula of that name among the crafts of that name.
    const CFormula* FindFormula(std::string_view craftName, std::string_view formulaName) const;
    // The first formula of that name, crafts and formulas in list order.
    const CFormula* FindFormulaAnyCraft(std::string_view name) const;
    // FindFormulaAnyCraft of each name, in order. The lookups of the names further on are
    // begun while a name is found, so that their waits on memory overlap.
    std::vector<const CFormula*> FindFormulasAnyCraft(const std::vector<std::string_view>& names) const;
    // The first formula of that name in the crafts named "Subcomponents".
    const CFormula* FindSubcomponent(std::string_view name) const;
    // Asks the processor to start reading where FindSubcomponent of a name of that HashText
    // begins; a hint only.
    void PrefetchSubcomponent(uint64_t hash) const { m_subcomponents.Prefetch(hash); }
    // The first technique of that name, preferring the groups whose name, cut before its
    // first ":", equals `workName` cut the same way (a name without ":" cuts to empty).
    const CTechnique* FindTechnique(std::string_view name, std::string_view workName) const;

    // Replaces the current price list from `path`. The path becomes the current cost file
    // whenever the file could be read, even when it holds no price list. Given `unreadable`,
    // the reason a file could not be read is stored there (it stays empty for a file that was
    // read but holds no price list).
    bool LoadPriceList(const std::string& path, std::string* unreadable = nullptr);
    const std::string& CurrentCostFile() const { return m_settings.m_currentCostFile; }
    const std::string& CurrentProfileName() const { return m_settings.m_currentProfile; }

    size_t FormulaCount() const;
    size_t TechniqueCount() const;

private:
    using Location = std::pair<uint32_t, uint32_t>; // (list index, formula index)
    // The places of one name, in list order: its first place, then its last place in each list
    // that holds it (the first place's list included, where the name occurs there again). Most
    // names occur once, so the first place is kept inline and only repeated names allocate.
    struct Places
    {
        Location m_first;
        std::vector<Location> m_more;
    };
    // Names to places. The keys are the names inside the stored records, reached through the
    // first place: the records live in the crafts' formula lists, which are not changed once a
    // craft is added.
    struct CPlacesIndex
    {
        CNameIndex m_index;
        std::vector<Places> m_places;
    };

    static const CFormula& At(const std::vector<CCraft>& lists, Location loc)
    {
        return lists[loc.first].m_formulas[loc.second];
    }
    static void AddPlace(CPlacesIndex& index, const std::vector<CCraft>& lists, std::string_view name, Location where);
    // Key tests for the indexes below: whether the entry of a number is the one looked for.
    static auto PlacesNamed(const CPlacesIndex& index, const std::vector<CCraft>& lists, std::string_view name);
    auto PrefixPlaceNamed(std::string_view prefix, std::string_view name) const;
    auto SubcomponentNamed(std::string_view name) const;
    static const Places* FindPlaces(const CPlacesIndex& index, const std::vector<CCraft>& lists, std::string_view name,
                                    uint64_t hash);

    std::vector<CCraft> m_crafts;
    std::vector<CCraft> m_techGroups;
    CPlacesIndex m_formulasByName;
    CPlacesIndex m_techniquesByName;
    // The first technique of each name among the groups of each name prefix, found by the
    // prefix and the name together: a lookup that prefers a group then costs the same however
    // many groups hold the name.
    CNameIndex m_techniquesByPrefix;
    std::vector<Location> m_prefixPlaces;
    CNameIndex m_subcomponents;
    std::vector<Location> m_subcomponentPlaces;
};

// The part of a name before its first ":"; empty when the name has no ":".
std::string_view NamePrefix(std::string_view name);

// Loads the data directory: settings, version history, crafts, techniques, the start-up price
// list and the profiles. Never fails: whatever is missing stays empty.
void LoadRepository(CRepository& repo, ISettingsStore& store, const std::string& dataDir);

// Where the data directory keeps the player's owned materials.
std::string InventoryPath(const std::string& dataDir);

// The start-up price list: the "CurrentCostFile" setting if it loads, else the first ".xml"
// entry of `componentsDir` (sorted by name) that is a price list.
void SelectStartupPriceList(CRepository& repo, const std::string& componentsDir);

// The names of a directory's entries, sorted by name in byte order. Empty when it cannot be listed.
struct CDirEntry
{
    std::string m_name;
    std::string m_path;
    bool m_isDirectory = false;
};
std::vector<CDirEntry> ListDirectory(const std::string& dir);
