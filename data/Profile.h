#pragma once

#include "data/Money.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CSkillLevel
{
    std::string m_name;
    int32_t m_level = 0;
    bool operator==(const CSkillLevel&) const = default;
};

// A crafting character: its skill levels and its costing model.
struct CProfile
{
    std::string m_name;
    // The costing table: index 0 is the crafting charge, index N the cost per item of tier N.
    std::array<CMoney, 7> m_costing{};
    int32_t m_markupPercent = 0;
    std::vector<CSkillLevel> m_skills;

    CMoney& Charge() { return m_costing[0]; }
    const CMoney& Charge() const { return m_costing[0]; }
    CMoney& TierCost(int tier) { return m_costing[tier]; }
    const CMoney& TierCost(int tier) const { return m_costing[tier]; }

    bool operator==(const CProfile&) const = default;
};

// The profile list: profiles in the order they were added. Lookups take the first profile
// of a name and never fail (a missing profile reads as a blank one).
class CProfileList
{
public:
    const std::vector<CProfile>& Profiles() const { return m_profiles; }
    void Clear()
    {
        m_profiles.clear();
        m_files.clear();
        m_saved.clear();
        m_levels = {};
    }

    // Every profile as it stands is the one its file holds (after loading the list).
    void MarkSaved();
    // The first profile of that name is the one its file holds (after saving it).
    void MarkSaved(std::string_view name);
    // The names of the profiles changed, or added, since they were last marked saved, in list
    // order; a name changed twice is listed once.
    std::vector<std::string> ModifiedProfiles() const;

    CProfile FindProfile(std::string_view name) const;
    const CProfile* Find(std::string_view name) const;
    void StoreProfile(std::string_view name, const CProfile& profile);
    // Appends a profile; `file` is the file it was read from (empty for none).
    void AddProfile(const CProfile& profile, std::string file = {});
    // The file the first profile of that name was read from or last saved to; empty for none.
    std::string FileOf(std::string_view name) const;
    void SetFileOf(std::string_view name, std::string file);
    // Puts a profile just saved under its name into the list: it replaces the first profile of
    // that name, or is appended when there is none. True when it was appended.
    bool StoreOrAddProfile(const CProfile& profile);
    // In the first profile of that name having the skill, sets the first such skill's level.
    void SetSkillLevel(std::string_view profileName, std::string_view skill, int32_t level);

    int32_t GetSkillLevel(std::string_view profileName, std::string_view skill) const;
    // The skill levels of a profile by skill name, for many lookups in a row: the first profile
    // of the name having a skill decides its level. Valid until the list next changes.
    using CSkillLevels = std::unordered_map<std::string_view, int32_t>;
    const CSkillLevels& SkillLevels(std::string_view profileName) const;
    bool GetCharge(std::string_view profileName, CMoney& out) const;
    // Entry `index` (0 to 6) of the costing table; false for a missing profile or an index
    // outside the table.
    bool GetCostByTier(std::string_view profileName, int index, CMoney& out) const;
    int32_t GetMarkupPercent(std::string_view profileName) const;

private:
    // Skill levels by profile name, built on the first query after a change: the first profile
    // of the name having a skill decides its level. Keys view the skill names in m_profiles, so
    // every change empties the cache and a copy starts without one.
    struct CLevelCache
    {
        std::unordered_map<std::string, CSkillLevels> m_byProfile;
        CLevelCache() = default;
        CLevelCache(const CLevelCache&) { }
        CLevelCache& operator=(const CLevelCache& other)
        {
            if (this != &other)
                m_byProfile.clear();
            return *this;
        }
    };

    std::vector<CProfile> m_profiles;
    std::vector<std::string> m_files; // by position, as m_profiles
    // The profiles as last marked saved, by position; empty for a profile added since.
    std::vector<std::optional<CProfile>> m_saved;
    mutable CLevelCache m_levels;
};

class CTagDocument;
// Reads a profile file into a fresh record; false when the file holds no "profilelist".
bool ReadProfileFile(const std::string& path, CProfile& profile);
bool ReadProfileDocument(const CTagDocument& document, CProfile& profile);
std::string FormatProfile(const CProfile& profile);
// True for the names of the files the data loading reads as profiles: names holding ".xml" in
// any case ("Guild.XML" too), so that every profile "Save As..." writes loads again.
bool IsProfileFileName(std::string_view name);
// The path a profile is saved to: `path` itself when it ends in ".xml" in any case, otherwise
// `path` with ".xml" added.
std::string WithXmlExtension(std::string_view path);
// Writes the profile atomically; false when the file could not be written.
bool WriteProfileFile(const std::string& path, const CProfile& profile, std::string* error = nullptr);
