/*
 * Decides which data directory a run uses and, for the window, makes the user's copy of the
 * installed data the first time. ChooseDataDir tries the places in a fixed order.
 * PrepareWindowDataDir calls it and, for a user folder that does not exist yet, copies the
 * installed data there and reports the result as a notice. UserDataDir only builds a path from
 * environment variables and creates nothing.
 */
#include "DataDir.h"

#include "data/Platform.h"
#include "data/TextUtil.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const std::string& path)
{
    std::error_code ec;
    // An empty path is never a directory, and an error such as a missing or unreadable path reads
    // as false instead of throwing.
    return !path.empty() && fs::is_directory(PathFromText(path), ec);
}

// A variable of the environment as UTF-8 (on Windows from the wide environment, since the
// narrow one holds the ANSI code page).
std::string Environment(const char* name)
{
#ifdef _WIN32
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    return value ? Utf8FromWide(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
#endif
}

} // namespace

CDataDirChoice ChooseDataDir(const CDataDirPlaces& places)
{
    // A named directory is taken without checking that it exists.
    if (!places.m_named.empty())
        return {places.m_named, EDataDirSource::Named};
    // For instance, a current folder of "/home/u/work" is tried as that folder joined with
    // "Config", and an empty current folder as "." joined with "Config".
    const std::string local = JoinPath(places.m_currentDir.empty() ? "." : places.m_currentDir, "Config");
    if (IsDirectory(local))
        return {local, EDataDirSource::CurrentDir};
    // With no user folder known, the default choice is returned: None with an empty path.
    if (places.m_userDir.empty())
        return {};
    if (IsDirectory(places.m_userDir))
        return {places.m_userDir, EDataDirSource::UserDir};
    // Anything that is not a directory counts as new, including a file of that name, which
    // CopyDataDirectory then refuses as existing.
    return {places.m_userDir, EDataDirSource::UserDirNew};
}

CDataDirChoice PrepareWindowDataDir(const CDataDirPlaces& places, const std::string& installedDir, std::string& notice)
{
    // Cleared first, so that an empty notice always means there is nothing to say.
    notice.clear();
    CDataDirChoice choice = ChooseDataDir(places);
    if (choice.m_source == EDataDirSource::None) {
        notice = "No data directory: use --data-dir DIR";
    } else if (choice.m_source == EDataDirSource::UserDirNew) {
        std::string error;
        if (CopyDataDirectory(installedDir, choice.m_path, error)) {
            choice.m_source = EDataDirSource::UserDir;
            notice = "Copied the installed data to " + choice.m_path;
        } else {
            // On failure the choice keeps its path and stays UserDirNew; the copy's error becomes
            // the notice.
            notice = error;
        }
    }
    return choice;
}

std::string UserDataDir()
{
    std::string base;
#if defined(_WIN32)
    base = Environment("APPDATA");
#elif defined(__APPLE__)
    if (const std::string home = Environment("HOME"); !home.empty())
        base = home + "/Library/Application Support";
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the desktop does.
    base = Environment("XDG_DATA_HOME");
    // A relative value such as "data" falls back to HOME: with HOME "/home/u" the result is
    // "/home/u/.local/share/veldras-calc/Config".
    if (base.empty() || base.front() != '/') {
        const std::string home = Environment("HOME");
        base = home.empty() ? std::string() : home + "/.local/share";
    }
#endif
    if (base.empty())
        return {};
    return JoinPath(JoinPath(base, "veldras-calc"), "Config");
}

bool CopyDataDirectory(const std::string& from, const std::string& to, std::string& error)
{
    std::error_code ec;
    const fs::path target = PathFromText(to);
    // `symlink_status` makes a link at the target count as existing even when it points nowhere.
    if (fs::exists(fs::symlink_status(target, ec))) {
        error = "Cannot copy the data to " + to + ": it exists already";
        return false;
    }
    if (!IsDirectory(from)) {
        error = "Cannot copy the data from " + from + ": not a folder";
        return false;
    }
    // An existing parent folder is not an error.
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "Cannot create " + PathText(target.parent_path()) + ": " + ec.message();
        return false;
    }
    // A name of our own beside the target; a leftover of an earlier, interrupted copy is
    // never reused.
    std::random_device random;
    const fs::path temporary = target.parent_path() / (".Config-copy-" + std::to_string(random()));
    // With `skip_symlinks`, links in the source are left out of the copy.
    fs::copy(PathFromText(from), temporary, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
    // The installed files may be read-only; the user's copy is the user's to change.
    if (!ec) {
        // Owner permissions are added and none are taken away: the top folder first, then each
        // entry. Folders get owner_all so that they can still be entered.
        fs::permissions(temporary, fs::perms::owner_all, fs::perm_options::add, ec);
        // The walk stops at the first error, which is left in `ec` for the checks below.
        for (auto it = fs::recursive_directory_iterator(temporary, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const auto add = it->is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
            fs::permissions(it->path(), add, fs::perm_options::add, ec);
        }
    }
    // The rename happens only after the whole copy succeeded, so the target appears complete or
    // not at all.
    if (!ec)
        fs::rename(temporary, target, ec);
    if (ec) {
        error = "Cannot copy the data to " + to + ": " + ec.message();
        std::error_code ignored;
        // The partial copy is removed; an error while removing it is ignored so that the message
        // keeps the first cause.
        fs::remove_all(temporary, ignored);
        return false;
    }
    return true;
}
