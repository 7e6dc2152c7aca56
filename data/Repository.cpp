#include "Repository.h"

#include "CraftFile.h"
#include "Platform.h"
#include "TextUtil.h"

#include <algorithm>
#include <filesystem>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32
#include <climits>
#include <cstdlib>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#endif

namespace fs = std::filesystem;

std::string_view NamePrefix(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

namespace {

std::string PrefixKey(std::string_view prefix, std::string_view name)
{
    std::string key;
    key.reserve(prefix.size() + 1 + name.size());
    key.append(prefix).append(1, '\0').append(name);
    return key;
}

} // namespace

void CRepository::AddPlace(Index& index, std::string_view name, Location where)
{
    auto [it, inserted] = index.try_emplace(name, Places{where, {}});
    if (!inserted)
        it->second.m_more.push_back(where);
}

void CRepository::AddCraft(CCraft craft)
{
    const auto ci = static_cast<uint32_t>(m_crafts.size());
    m_crafts.push_back(std::move(craft));
    const CCraft& stored = m_crafts.back();
    const bool isSub = stored.m_name == "Subcomponents";
    for (uint32_t fi = 0; fi < stored.m_formulas.size(); ++fi) {
        const std::string_view name = stored.m_formulas[fi].m_name;
        AddPlace(m_formulasByName, name, {ci, fi});
        if (isSub)
            m_subcomponents.try_emplace(name, ci, fi);
    }
}

void CRepository::AddTechniqueGroup(CCraft group)
{
    const auto gi = static_cast<uint32_t>(m_techGroups.size());
    m_techGroups.push_back(std::move(group));
    const CCraft& stored = m_techGroups.back();
    const std::string prefix(NamePrefix(stored.m_name));
    for (uint32_t ti = 0; ti < stored.m_formulas.size(); ++ti) {
        const std::string& name = stored.m_formulas[ti].m_name;
        AddPlace(m_techniquesByName, name, {gi, ti});
        m_techniquesByPrefix.try_emplace(PrefixKey(prefix, name), gi, ti);
    }
}

void CRepository::ClearCrafts()
{
    m_formulasByName.clear();
    m_techniquesByName.clear();
    m_techniquesByPrefix.clear();
    m_subcomponents.clear();
    m_crafts.clear();
    m_techGroups.clear();
}

const CFormula* CRepository::FindFormula(std::string_view craftName, std::string_view formulaName) const
{
    auto it = m_formulasByName.find(formulaName);
    if (it == m_formulasByName.end())
        return nullptr;
    const Places& places = it->second;
    for (auto loc = places.m_more.rbegin(); loc != places.m_more.rend(); ++loc)
        if (m_crafts[loc->first].m_name == craftName)
            return &m_crafts[loc->first].m_formulas[loc->second];
    if (m_crafts[places.m_first.first].m_name == craftName)
        return &m_crafts[places.m_first.first].m_formulas[places.m_first.second];
    return nullptr;
}

const CFormula* CRepository::FindFormulaAnyCraft(std::string_view name) const
{
    auto it = m_formulasByName.find(name);
    if (it == m_formulasByName.end())
        return nullptr;
    const Location loc = it->second.m_first;
    return &m_crafts[loc.first].m_formulas[loc.second];
}

const CFormula* CRepository::FindSubcomponent(std::string_view name) const
{
    auto it = m_subcomponents.find(name);
    if (it == m_subcomponents.end())
        return nullptr;
    return &m_crafts[it->second.first].m_formulas[it->second.second];
}

const CTechnique* CRepository::FindTechnique(std::string_view name, std::string_view workName) const
{
    auto it = m_techniquesByName.find(name);
    if (it == m_techniquesByName.end())
        return nullptr;
    auto preferred = m_techniquesByPrefix.find(PrefixKey(NamePrefix(workName), name));
    const Location loc = preferred != m_techniquesByPrefix.end() ? preferred->second : it->second.m_first;
    return &m_techGroups[loc.first].m_formulas[loc.second];
}

bool CRepository::LoadPriceList(const std::string& path, std::string* unreadable)
{
    const CPriceList::LoadResult result = m_priceList.Load(path, unreadable);
    if (result != CPriceList::LoadResult::Unreadable)
        m_settings.m_currentCostFile = path;
    return result == CPriceList::LoadResult::Loaded;
}

size_t CRepository::FormulaCount() const
{
    size_t n = 0;
    for (const auto& c : m_crafts)
        n += c.m_formulas.size();
    return n;
}

size_t CRepository::TechniqueCount() const
{
    size_t n = 0;
    for (const auto& g : m_techGroups)
        n += g.m_formulas.size();
    return n;
}

std::vector<CDirEntry> ListDirectory(const std::string& dir)
{
    std::vector<CDirEntry> out;
    std::error_code ec;
    fs::directory_iterator it(PathFromText(dir), ec), end;
    while (!ec && it != end) {
        CDirEntry e;
        e.m_name = PathText(it->path().filename());
        e.m_path = JoinPath(dir, e.m_name);
        std::error_code typeEc;
        e.m_isDirectory = it->is_directory(typeEc);
        out.push_back(std::move(e));
        it.increment(ec);
    }
    std::sort(out.begin(), out.end(), [](const CDirEntry& a, const CDirEntry& b) { return a.m_name < b.m_name; });
    return out;
}

namespace {

bool HasXmlInName(const std::string& name)
{
    return name.find(".xml") != std::string::npos;
}

// A directory as the file system knows it, whatever path led there.
using CDirId = std::pair<uint64_t, uint64_t>; // (device, inode)

bool DirectoryId(const std::string& dir, CDirId& id)
{
#ifdef _WIN32
    // Windows has no inode numbers (st_ino is always 0 there): the volume and the file index.
    CFileId file;
    if (!FolderId(dir, file))
        return false;
    id = {file.m_volume, file.m_index};
    return true;
#else
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
#endif
}

#ifndef _WIN32

// True for a folder or file of the kernel's pseudo file systems (/proc, /sys, /dev and their
// kind). Reached through a link from a data folder they are neither walked nor read: they hold
// endless trees of folders and files whose size reads 0 but whose reading never ends.
bool IsPseudoFileSystem(const std::string& path)
{
#ifdef __linux__
    struct statfs fs;
    if (::statfs(path.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:     // proc
    case 0x62656572: // sysfs
    case 0x1cd1:     // devpts
    case 0x27e0eb:   // cgroup
    case 0x63677270: // cgroup2
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x73636673: // securityfs
    case 0xcafe4a11: // bpf
    case 0x6165676c: // pstore
    case 0xde5e81e4: // efivarfs
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
    case 0x42494e4d: // binfmt_misc
        return true;
    case 0x01021994: // tmpfs, which /dev is as well: known by where it is
        break;
    default:
        return false;
    }
#endif
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return false;
    const std::string_view r(real);
    bool pseudo = false;
    for (std::string_view top : {"/dev", "/proc", "/sys"})
        if (r.starts_with(top) && (r.size() == top.size() || r[top.size()] == '/'))
            pseudo = true;
    std::free(real);
    return pseudo;
}

// A file as the file system knows it, whatever path led there. False when it cannot be told.
bool FileId(const std::string& path, CDirId& id)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

#else

bool IsPseudoFileSystem(const std::string&)
{
    return false;
}

// Windows has no inode numbers: the volume and the file index.
bool FileId(const std::string& path, CDirId& id)
{
    CFileId file;
    if (!FileIdentity(path, file))
        return false;
    id = {file.m_volume, file.m_index};
    return true;
}

#endif

// What one walk has seen: folders and files by identity, each entered or read once.
struct CWalkSeen
{
    std::set<CDirId> m_folders;
    std::set<CDirId> m_files;
};

// True when the file at `path` is to be read: not read before in this walk (through another
// link or name) and not on a pseudo file system.
bool FirstReading(const std::string& path, CWalkSeen& seen)
{
    CDirId id;
    if (FileId(path, id) && !seen.m_files.insert(id).second)
        return false;
    return !IsPseudoFileSystem(path);
}

// Walks a directory tree: every subdirectory becomes one craft (or technique group) holding
// the files directly inside it, appended after the crafts of its own subdirectories. Files
// lying in `dir` itself go into `craft`. Each real directory is walked once over the whole
// walk: reached again through another link (or a link looping back) it is not entered, and its
// craft there stays empty, so links cannot multiply the walk. Each file is read once in the same
// way, and folders and files of pseudo file systems are passed over.
template <typename ReadFile, typename Append>
void ScanDirectory(const std::string& dir, CCraft& craft, ReadFile readFile, Append append, CWalkSeen& seen)
{
    CDirId id;
    if (!DirectoryId(dir, id) || !seen.m_folders.insert(id).second || IsPseudoFileSystem(dir))
        return;
    for (const CDirEntry& e : ListDirectory(dir)) {
        if (!e.m_isDirectory) {
            if (HasXmlInName(e.m_name) && FirstReading(e.m_path, seen))
                readFile(e.m_path, craft);
        } else if (e.m_name != "." && e.m_name != "..") {
            CCraft sub;
            sub.m_name = e.m_name;
            ScanDirectory(e.m_path, sub, readFile, append, seen);
            append(std::move(sub));
        }
    }
}

void ScanProfileDirectory(CRepository& repo, const std::string& dir)
{
    CWalkSeen seen;
    for (const CDirEntry& e : ListDirectory(dir)) {
        if (!IsProfileFileName(e.m_name) || !FirstReading(e.m_path, seen))
            continue;
        CProfile profile;
        if (ReadProfileFile(e.m_path, profile))
            repo.m_profiles.AddProfile(profile, e.m_path);
    }
    // The profiles stand as their files hold them.
    repo.m_profiles.MarkSaved();
}

} // namespace

void SelectStartupPriceList(CRepository& repo, const std::string& componentsDir)
{
    const std::string setting = repo.m_settings.m_currentCostFile;
    if (!setting.empty() && repo.LoadPriceList(setting))
        return;
    for (const CDirEntry& e : ListDirectory(componentsDir))
        if (HasXmlInName(e.m_name) && repo.LoadPriceList(e.m_path))
            return;
}

void LoadRepository(CRepository& repo, ISettingsStore& store, const std::string& dataDir)
{
    repo.m_dataDir = dataDir;
    ReadSettings(repo.m_settings, store, dataDir);
    repo.m_storedSettings = repo.m_settings;
    repo.ClearCrafts();
    repo.m_priceList.Clear();
    repo.m_profiles.Clear();

    const std::string craftsDir = JoinPath(dataDir, "Crafts");
    const std::string techsDir = JoinPath(dataDir, "Techs");
    const std::string componentsDir = JoinPath(dataDir, "Components");
    const std::string profilesDir =
        repo.m_settings.m_profileDir.empty() ? JoinPath(dataDir, "Profiles") : repo.m_settings.m_profileDir;

    ReadHistoryFile(JoinPath(dataDir, "History.xml"), repo.m_history);

    CWalkSeen seen;
    CCraft scratch;
    ScanDirectory(
        craftsDir, scratch, ReadCraftFile, [&](CCraft c) { repo.AddCraft(std::move(c)); }, seen);
    // The techniques keep their own walk: a folder shared with the crafts is read as techniques too.
    seen = CWalkSeen();
    CCraft scratchGroup;
    ScanDirectory(
        techsDir, scratchGroup, ReadTechniqueFile, [&](CCraft g) { repo.AddTechniqueGroup(std::move(g)); }, seen);

    SelectStartupPriceList(repo, componentsDir);
    ScanProfileDirectory(repo, profilesDir);
    repo.m_inventory.Load(InventoryPath(dataDir));
}

std::string InventoryPath(const std::string& dataDir)
{
    return JoinPath(dataDir, "Inventory.xml");
}
