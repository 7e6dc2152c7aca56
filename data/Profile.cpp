/*
 * Keeps a list of crafting profiles and reads and writes the tag files that hold them.
 * CProfileList stores profiles in order, with two vectors kept by the same position: file paths
 * and saved snapshots. ModifiedProfiles compares each profile with its snapshot to find unsaved
 * changes. Each call that changes profiles empties the skill-level cache, and SkillLevels rebuilds
 * it when next asked. ReadProfileText runs ScanTags with a fixed vocabulary and a reader that
 * fills a CProfile as elements open and fields arrive. FormatProfile writes the same tags back
 * out, and WriteProfileFile saves that text atomically.
 */
#include "Profile.h"

#include "data/TagDocument.h"
#include "data/TagVocabulary.h"
#include "data/TextUtil.h"

#include <algorithm>

namespace {

// The costing table's elements, in table order: the charge, then tiers 1 to 6.
constexpr const char* kCostingTags[7] = {"costing-charge", "costing-tier1", "costing-tier2", "costing-tier3",
                                         "costing-tier4",  "costing-tier5", "costing-tier6"};

char AsciiLower(char c)
{
    // Only ASCII letters are lowered, so ".XML" matches ".xml" whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The offset of the first ".xml" in any case at or after `from`, or npos.
size_t FindXml(std::string_view name, size_t from)
{
    constexpr std::string_view kXml = ".xml";
    // The bound keeps all four compared characters inside the name: for "Guild.XML" from 0, i runs
    // 0 to 5, and at 5 the lowered ".XML" matches, so the result is 5.
    for (size_t i = from; i + kXml.size() <= name.size(); ++i) {
        size_t k = 0;
        while (k < kXml.size() && AsciiLower(name[i + k]) == kXml[k])
            ++k;
        if (k == kXml.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace

const CProfile* CProfileList::Find(std::string_view name) const
{
    for (const auto& p : m_profiles)
        if (p.m_name == name)
            return &p;
    return nullptr;
}

CProfile CProfileList::FindProfile(std::string_view name) const
{
    if (const CProfile* p = Find(name))
        return *p;
    CProfile blank;
    blank.m_name = std::string(name);
    return blank;
}

void CProfileList::StoreProfile(std::string_view name, const CProfile& profile)
{
    // The cache is emptied before the search, so a store under an unknown name still drops it even
    // though no profile changes.
    m_levels = {};
    for (auto& p : m_profiles)
        if (p.m_name == name) {
            p = profile;
            return;
        }
}

void CProfileList::AddProfile(const CProfile& profile, std::string file)
{
    m_levels = {};
    m_profiles.push_back(profile);
    // m_files can be shorter than m_profiles, because StoreOrAddProfile appends without a path.
    // Resizing pads any gap with empty paths, and the new path then goes to the last position.
    m_files.resize(m_profiles.size());
    m_files.back() = std::move(file);
}

std::string CProfileList::FileOf(std::string_view name) const
{
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].m_name == name)
            return i < m_files.size() ? m_files[i] : std::string();
    return {};
}

void CProfileList::SetFileOf(std::string_view name, std::string file)
{
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].m_name == name) {
            m_files.resize(m_profiles.size());
            m_files[i] = std::move(file);
            return;
        }
}

bool CProfileList::StoreOrAddProfile(const CProfile& profile)
{
    m_levels = {};
    for (auto& p : m_profiles)
        if (p.m_name == profile.m_name) {
            p = profile;
            return false;
        }
    // No path or snapshot is added here, so FileOf reads empty and ModifiedProfiles lists this
    // profile until SetFileOf or MarkSaved(name) fills them in.
    m_profiles.push_back(profile);
    return true;
}

void CProfileList::MarkSaved()
{
    // Replaces the whole snapshot vector, which then has exactly one filled entry per profile.
    m_saved.assign(m_profiles.begin(), m_profiles.end());
}

void CProfileList::MarkSaved(std::string_view name)
{
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].m_name == name) {
            // Padding uses empty optionals, and ModifiedProfiles counts those positions as
            // unsaved.
            if (m_saved.size() <= i)
                m_saved.resize(i + 1);
            m_saved[i] = m_profiles[i];
            return;
        }
}

std::vector<std::string> CProfileList::ModifiedProfiles() const
{
    std::vector<std::string> names;
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        const CProfile& p = m_profiles[i];
        // A profile is unchanged only when the snapshot at its own position equals it. A profile
        // that moved to another position compares against a different snapshot.
        if (i < m_saved.size() && m_saved[i] && *m_saved[i] == p)
            continue;
        if (std::find(names.begin(), names.end(), p.m_name) == names.end())
            names.push_back(p.m_name);
    }
    return names;
}

void CProfileList::SetSkillLevel(std::string_view profileName, std::string_view skill, int32_t level)
{
    m_levels = {};
    for (auto& p : m_profiles) {
        if (p.m_name != profileName)
            continue;
        for (auto& s : p.m_skills)
            if (s.m_name == skill) {
                s.m_level = level;
                return;
            }
    }
}

const CProfileList::CSkillLevels& CProfileList::SkillLevels(std::string_view profileName) const
{
    // An unknown profile name also gets an empty map, so repeated lookups of that name hit the
    // cache and read level 0.
    auto [it, inserted] = m_levels.m_byProfile.try_emplace(std::string(profileName));
    if (inserted)
        for (const auto& p : m_profiles)
            if (p.m_name == profileName)
                for (const auto& s : p.m_skills)
                    it->second.try_emplace(s.m_name, s.m_level);
    return it->second;
}

int32_t CProfileList::GetSkillLevel(std::string_view profileName, std::string_view skill) const
{
    const auto& levels = SkillLevels(profileName);
    auto it = levels.find(skill);
    // A missing skill or a missing profile reads as level 0.
    return it == levels.end() ? 0 : it->second;
}

bool CProfileList::GetCharge(std::string_view profileName, CMoney& out) const
{
    return GetCostByTier(profileName, 0, out);
}

bool CProfileList::GetCostByTier(std::string_view profileName, int index, CMoney& out) const
{
    const CProfile* p = Find(profileName);
    // Index 0 is the charge and 1 to 6 are the tiers. An index such as 7 returns false and leaves
    // out untouched.
    if (!p || index < 0 || index > 6)
        return false;
    out = p->m_costing[static_cast<size_t>(index)];
    return true;
}

int32_t CProfileList::GetMarkupPercent(std::string_view profileName) const
{
    const CProfile* p = Find(profileName);
    return p ? p->m_markupPercent : 0;
}

namespace {

struct CProfileVocabulary : CTagVocabulary
{
    enum Kind { Top, Costing, Skill };
    CProfileVocabulary()
    {
        AddElement("profilelist", -1);
        AddElement("costing", Top, true);
        AddElement("skill", Top);
        AddField(Top, "profilelist-name");
        // The reader treats costing field numbers 0 to 6 as table entries and the next as the
        // percentage, and skill field 0 as the name. These calls therefore stay in this order.
        for (const char* tag : kCostingTags)
            AddField(Costing, tag);
        AddField(Costing, "costing-percentage");
        AddField(Skill, "skill-name");
        AddField(Skill, "skill-lvl");
    }
};

class CProfileReader
{
public:
    using V = CProfileVocabulary;
    explicit CProfileReader(CProfile& profile)
        : m_profile(profile)
    { }

    void Open(int kind)
    {
        if (kind == V::Top) {
            // Any profilelist element counts as found. The name is cleared, so a file without
            // profilelist-name yields an empty name.
            m_found = true;
            m_profile.m_name.clear();
        } else if (kind == V::Costing) {
            // The first costing element sets every amount, missing ones to nothing.
            for (CMoney& m : m_profile.m_costing)
                m.Parse({});
            m_profile.m_markupPercent = 0;
        } else {
            m_profile.m_skills.emplace_back();
            // An index is kept rather than a reference, because a later emplace_back can
            // reallocate m_skills.
            m_skill = m_profile.m_skills.size() - 1;
        }
    }
    void Field(int kind, int field, std::string_view text)
    {
        if (kind == V::Top) {
            m_profile.m_name = text;
        } else if (kind == V::Costing) {
            // For example, "costing-tier3" arrives as field 3 and goes to m_costing[3], while
            // "costing-percentage" is field 7.
            if (field < 7)
                m_profile.m_costing[static_cast<size_t>(field)].Parse(text);
            else
                m_profile.m_markupPercent = ParseLeadingInt(text);
        } else if (field == 0) {
            m_profile.m_skills[m_skill].m_name = text;
        } else {
            m_profile.m_skills[m_skill].m_level = ParseLeadingInt(text);
        }
    }
    void Close(int) { }
    bool Found() const { return m_found; }

private:
    CProfile& m_profile;
    size_t m_skill = 0;
    bool m_found = false;
};

} // namespace

bool ReadProfileText(std::string_view text, CProfile& profile)
{
    // Built on the first call and shared by every later read.
    static const CProfileVocabulary vocabulary;
    CProfileReader reader(profile);
    ScanTags(text, vocabulary, reader);
    return reader.Found();
}

bool ReadProfileDocument(const CTagDocument& doc, CProfile& profile)
{
    // The profile is not reset here, so parsed skills are appended to any already in it.
    return ReadProfileText(doc.Text(), profile);
}

bool ReadProfileFile(const std::string& path, CProfile& profile)
{
    // Resetting first means a failed load leaves a blank profile, not the caller's old data.
    profile = CProfile();
    CTagDocument doc;
    if (!doc.Load(path))
        return false;
    return ReadProfileDocument(doc, profile);
}

std::string FormatProfile(const CProfile& profile)
{
    CTagWriter w;
    w.OpenTag("profilelist");
    w.WriteElement("profilelist-name", profile.m_name);
    // A fixed text that the reader's vocabulary has no field for, so it is never read back.
    w.WriteElement("profilelist-description", "Listing of all skill");
    w.OpenTag("costing");
    for (size_t i = 0; i < 7; ++i)
        w.WriteElement(kCostingTags[i], profile.m_costing[i].Format());
    w.WriteElement("costing-percentage", IntToString(profile.m_markupPercent));
    w.CloseTag("costing");
    for (const auto& s : profile.m_skills) {
        w.OpenTag("skill");
        w.WriteElement("skill-name", s.m_name);
        w.WriteElement("skill-lvl", IntToString(s.m_level));
        w.CloseTag("skill");
    }
    w.CloseTag("profilelist");
    return w.Text();
}

bool IsProfileFileName(std::string_view name)
{
    return FindXml(name, 0) != std::string_view::npos;
}

std::string WithXmlExtension(std::string_view path)
{
    std::string out(path);
    // Only the last four characters are checked. "a.xml.bak" becomes "a.xml.bak.xml", even though
    // IsProfileFileName already accepts it.
    if (path.size() < 4 || FindXml(path, path.size() - 4) == std::string_view::npos)
        out += ".xml";
    return out;
}

bool WriteProfileFile(const std::string& path, const CProfile& profile, std::string* error)
{
    return AtomicWriteFile(path, FormatProfile(profile), error);
}
