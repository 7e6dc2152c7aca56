#include "Repository.h"

#include "CraftFile.h"
#include "Platform.h"
#include "TextUtil.h"
#include "VectorState.h"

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

// The hash of a technique's name together with its group's name prefix.
uint64_t PrefixHash(std::string_view prefix, std::string_view name)
{
    return HashText(name) ^ (HashText(prefix) * 0x9E3779B97F4A7C15ull + 1);
}

} // namespace

// Tests whether the key of entry `i` of `index`, the name at its first place, is `name`.
auto CRepository::PlacesNamed(const CPlacesIndex& index, const std::vector<CCraft>& lists, std::string_view name)
{
    return [&index, &lists, name](uint32_t i) { return SameText(At(lists, index.m_places[i].m_first).m_name, name); };
}

// Tests whether the technique at entry `i` of the prefix places is named `name` in a group of
// that name prefix.
auto CRepository::PrefixPlaceNamed(std::string_view prefix, std::string_view name) const
{
    return [this, prefix, name](uint32_t i) {
        const Location loc = m_prefixPlaces[i];
        return SameText(At(m_techGroups, loc).m_name, name) && NamePrefix(m_techGroups[loc.first].m_name) == prefix;
    };
}

// Tests whether the subcomponent at entry `i` of the subcomponent places is named `name`.
auto CRepository::SubcomponentNamed(std::string_view name) const
{
    return [this, name](uint32_t i) { return SameText(At(m_crafts, m_subcomponentPlaces[i]).m_name, name); };
}

void CRepository::AddPlace(CPlacesIndex& index, const std::vector<CCraft>& lists, std::string_view name, Location where)
{
    const auto next = static_cast<uint32_t>(index.m_places.size());
    const uint32_t found = index.m_index.FindOrAdd(HashText(name), next, PlacesNamed(index, lists, name));
    if (found == CNameIndex::kNone) {
        index.m_places.push_back(Places{where, {}});
        return;
    }
    // Beyond a name's first place, only its last place in each list is ever looked for: a
    // later place in the same list takes the place of the one before it.
    std::vector<Location>& more = index.m_places[found].m_more;
    if (!more.empty() && more.back().first == where.first)
        more.back() = where;
    else
        more.push_back(where);
}

const CRepository::Places* CRepository::FindPlaces(const CPlacesIndex& index, const std::vector<CCraft>& lists,
                                                   std::string_view name, uint64_t hash)
{
    const uint32_t found = index.m_index.Find(hash, PlacesNamed(index, lists, name));
    return found == CNameIndex::kNone ? nullptr : &index.m_places[found];
}

void CRepository::AddCraft(CCraft craft)
{
    const auto ci = static_cast<uint32_t>(m_crafts.size());
    m_crafts.push_back(std::move(craft));
    const CCraft& stored = m_crafts.back();
    const bool isSub = stored.m_name == "Subcomponents";
    m_formulasByName.m_index.Reserve(m_formulasByName.m_places.size() + stored.m_formulas.size());
    for (uint32_t fi = 0; fi < stored.m_formulas.size(); ++fi) {
        const std::string_view name = stored.m_formulas[fi].m_name;
        AddPlace(m_formulasByName, m_crafts, name, {ci, fi});
        if (isSub) {
            const auto next = static_cast<uint32_t>(m_subcomponentPlaces.size());
            if (m_subcomponents.FindOrAdd(HashText(name), next, SubcomponentNamed(name)) == CNameIndex::kNone)
                m_subcomponentPlaces.emplace_back(ci, fi);
        }
    }
}

void CRepository::AddTechniqueGroup(CCraft group)
{
    const auto gi = static_cast<uint32_t>(m_techGroups.size());
    m_techGroups.push_back(std::move(group));
    const CCraft& stored = m_techGroups.back();
    const std::string_view prefix = NamePrefix(stored.m_name);
    for (uint32_t ti = 0; ti < stored.m_formulas.size(); ++ti) {
        const std::string_view name = stored.m_formulas[ti].m_name;
        AddPlace(m_techniquesByName, m_techGroups, name, {gi, ti});
        const auto next = static_cast<uint32_t>(m_prefixPlaces.size());
        if (m_techniquesByPrefix.FindOrAdd(PrefixHash(prefix, name), next, PrefixPlaceNamed(prefix, name)) ==
            CNameIndex::kNone)
            m_prefixPlaces.emplace_back(gi, ti);
    }
}

void CRepository::ClearCrafts()
{
    m_formulasByName = {};
    m_techniquesByName = {};
    m_techniquesByPrefix.Clear();
    m_prefixPlaces.clear();
    m_subcomponents.Clear();
    m_subcomponentPlaces.clear();
    m_crafts.clear();
    m_techGroups.clear();
}

const CFormula* CRepository::FindFormula(std::string_view craftName, std::string_view formulaName) const
{
    const Places* places = FindPlaces(m_formulasByName, m_crafts, formulaName, HashText(formulaName));
    if (!places)
        return nullptr;
    for (auto loc = places->m_more.rbegin(); loc != places->m_more.rend(); ++loc)
        if (m_crafts[loc->first].m_name == craftName)
            return &At(m_crafts, *loc);
    if (m_crafts[places->m_first.first].m_name == craftName)
        return &At(m_crafts, places->m_first);
    return nullptr;
}

const CFormula* CRepository::FindFormulaAnyCraft(std::string_view name) const
{
    const Places* places = FindPlaces(m_formulasByName, m_crafts, name, HashText(name));
    return places ? &At(m_crafts, places->m_first) : nullptr;
}

std::vector<const CFormula*> CRepository::FindFormulasAnyCraft(const std::vector<std::string_view>& names) const
{
    // A lookup reads a slot, the name's places, the formula and the formula's name, each
    // leading to the next. Names further on are taken a step further each turn: their slots
    // twelve names ahead, their places eight, their formulas four and their names two.
    constexpr size_t kSlotAhead = 12, kPlacesAhead = 8, kFormulaAhead = 4, kNameAhead = 2;
    const CNameIndex& index = m_formulasByName.m_index;
    const std::vector<Places>& places = m_formulasByName.m_places;
    const size_t n = names.size();
    std::vector<uint64_t> hashes(n);
    for (size_t i = 0; i < n; ++i)
        hashes[i] = HashText(names[i]);
    std::vector<const CFormula*> found(n);
    for (size_t i = 0; i < n; ++i) {
        if (i + kSlotAhead < n)
            index.Prefetch(hashes[i + kSlotAhead]);
        if (i + kPlacesAhead < n)
            if (const uint32_t v = index.Peek(hashes[i + kPlacesAhead]); v != CNameIndex::kNone)
                PrefetchMemory(&places[v]);
        if (i + kFormulaAhead < n)
            if (const uint32_t v = index.Peek(hashes[i + kFormulaAhead]); v != CNameIndex::kNone)
                PrefetchMemory(&At(m_crafts, places[v].m_first));
        if (i + kNameAhead < n)
            if (const uint32_t v = index.Peek(hashes[i + kNameAhead]); v != CNameIndex::kNone)
                PrefetchMemory(At(m_crafts, places[v].m_first).m_name.data());
        const Places* p = FindPlaces(m_formulasByName, m_crafts, names[i], hashes[i]);
        found[i] = p ? &At(m_crafts, p->m_first) : nullptr;
    }
    return found;
}

const CFormula* CRepository::FindSubcomponent(std::string_view name) const
{
    const uint32_t found = m_subcomponents.Find(HashText(name), SubcomponentNamed(name));
    return found == CNameIndex::kNone ? nullptr : &At(m_crafts, m_subcomponentPlaces[found]);
}

const CTechnique* CRepository::FindTechnique(std::string_view name, std::string_view workName) const
{
    const Places* places = FindPlaces(m_techniquesByName, m_techGroups, name, HashText(name));
    if (!places)
        return nullptr;
    const std::string_view prefix = NamePrefix(workName);
    const uint32_t preferred = m_techniquesByPrefix.Find(PrefixHash(prefix, name), PrefixPlaceNamed(prefix, name));
    return &At(m_techGroups, preferred != CNameIndex::kNone ? m_prefixPlaces[preferred] : places->m_first);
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
    ClearUpperVectorState(); // after the settings store, before the files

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
