#pragma once

#include <string>

// Where the data directory comes from, first match wins: the folder named on the command line,
// ./Config in the folder the program starts in, then the user's own data folder.
enum class EDataDirSource {
    Named,      // --data-dir, whether or not it exists (the caller reports a missing one)
    CurrentDir, // ./Config
    UserDir,    // the user's data folder, which exists
    UserDirNew, // the user's data folder, which does not exist yet: the window fills it
    None        // nothing found and no user folder known
};

struct CDataDirPlaces
{
    std::string m_named;      // --data-dir, empty when not given
    std::string m_currentDir; // the folder the program starts in
    std::string m_userDir;    // the user's data folder (".../veldras-calc/Config"), empty if unknown
};

struct CDataDirChoice
{
    std::string m_path; // empty only for None
    EDataDirSource m_source = EDataDirSource::None;
};

CDataDirChoice ChooseDataDir(const CDataDirPlaces& places);

// The data directory the window opens. When the choice is the user's data folder and it does
// not exist yet, it is made as a copy of `installedDir`; `notice` then says what was done, or
// why it could not be, for the status line (empty when there is nothing to say).
CDataDirChoice PrepareWindowDataDir(const CDataDirPlaces& places, const std::string& installedDir, std::string& notice);

// The user's data folder as the desktop names it, without creating it: on Linux
// $XDG_DATA_HOME (or ~/.local/share) + "/veldras-calc/Config", on Windows %APPDATA% +
// "\veldras-calc\Config", on macOS ~/Library/Application Support/veldras-calc/Config. Empty
// when the environment names no home.
std::string UserDataDir();

// Copies the installed data directory `from` to `to`, which must not exist yet. The copy is
// made under a temporary name beside `to` and renamed into place, so `to` is either whole or
// absent; links in `from` are not followed. False with `error` set on failure.
bool CopyDataDirectory(const std::string& from, const std::string& to, std::string& error);
