#include "TestUtil.h"

#include "app/Commands.h"
#include "app/DataDir.h"
#include "data/TextUtil.h"
#include "data/VersionHistory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace {

// The places of one start: a current folder, a user folder and an installed folder, each made
// or left out as a case needs.
struct CPlaces
{
    CTempDir dir;
    std::string current = dir.Sub("cwd");
    std::string user = dir.Sub("home/.local/share/veldras-calc/Config");
    std::string installed = dir.Sub("usr/share/veldras-calc/Config");
};

} // namespace

TEST(DataDir, FirstPlaceThatHoldsDataWins)
{
    struct Case
    {
        const char* name;
        bool named, currentConfig, userFolder, userKnown;
        EDataDirSource source;
        const char* place; // "named", "current", "user" or ""
    };
    const Case cases[] = {
        {"named wins even when missing", true, true, true, true, EDataDirSource::Named, "named"},
        {"./Config before the user's folder", false, true, true, true, EDataDirSource::CurrentDir, "current"},
        {"the user's folder", false, false, true, true, EDataDirSource::UserDir, "user"},
        {"the user's folder, still to be made", false, false, false, true, EDataDirSource::UserDirNew, "user"},
        {"nothing at all", false, false, false, false, EDataDirSource::None, ""},
    };
    for (const Case& c : cases) {
        CPlaces p;
        fs::create_directories(p.current);
        if (c.currentConfig)
            fs::create_directories(JoinPath(p.current, "Config"));
        if (c.userFolder)
            fs::create_directories(p.user);
        const CDataDirPlaces places{c.named ? p.dir.Sub("named") : "", p.current, c.userKnown ? p.user : ""};
        const CDataDirChoice choice = ChooseDataDir(places);
        EXPECT_EQ(choice.m_source, c.source) << c.name;
        const std::string expected = std::string(c.place) == "named" ? p.dir.Sub("named")
            : std::string(c.place) == "current"                      ? JoinPath(p.current, "Config")
            : std::string(c.place) == "user"                         ? p.user
                                                                     : "";
        EXPECT_EQ(choice.m_path, expected) << c.name;
    }
}

// The window makes the user's folder as a whole, writable copy of the installed data, once;
// it says so, and says why when it cannot.
TEST(DataDir, WindowCopiesTheInstalledDataOnceIntoTheUsersFolder)
{
    CPlaces p;
    fs::create_directories(p.current);
    p.dir.Write("usr/share/veldras-calc/Config/Orders/Kit.xml", "<order>\n</order>\n");
    p.dir.Write("usr/share/veldras-calc/Config/History.xml", "<history>\n</history>\n");
    fs::permissions(p.installed + "/Orders/Kit.xml", fs::perms::owner_read | fs::perms::group_read);

    std::string notice;
    const CDataDirChoice first = PrepareWindowDataDir({"", p.current, p.user}, p.installed, notice);
    EXPECT_EQ(first.m_source, EDataDirSource::UserDir);
    EXPECT_EQ(first.m_path, p.user);
    EXPECT_EQ(notice, "Copied the installed data to " + p.user);
    EXPECT_EQ(ReadFile(p.user + "/Orders/Kit.xml"), "<order>\n</order>\n");
    const fs::perms copied = fs::status(p.user + "/Orders/Kit.xml").permissions();
    EXPECT_NE(copied & fs::perms::owner_write, fs::perms::none) << "the user's copy can be saved over";
    // Nothing but the copy is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(p.user).parent_path()), fs::directory_iterator()), 1);

    // The second start uses the copy as it is, changes and all, and says nothing.
    p.dir.Write("home/.local/share/veldras-calc/Config/Orders/Mine.xml", "<order>\n</order>\n");
    const CDataDirChoice second = PrepareWindowDataDir({"", p.current, p.user}, p.installed, notice);
    EXPECT_EQ(second.m_source, EDataDirSource::UserDir);
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(fs::exists(p.user + "/Orders/Mine.xml"));

    // No installed data: the window says why and the user's folder is not half made.
    CPlaces bare;
    fs::create_directories(bare.current);
    const CDataDirChoice none = PrepareWindowDataDir({"", bare.current, bare.user}, bare.installed, notice);
    EXPECT_EQ(none.m_source, EDataDirSource::UserDirNew);
    EXPECT_EQ(notice, "Cannot copy the data from " + bare.installed + ": not a folder");
    EXPECT_FALSE(fs::exists(bare.user));

    PrepareWindowDataDir({"", bare.current, ""}, bare.installed, notice);
    EXPECT_EQ(notice, "No data directory: use --data-dir DIR");
}

#ifndef _WIN32
TEST(DataDir, UsersFolderFollowsTheDesktopsEnvironment)
{
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string home = oldHome ? oldHome : "";
    const std::string xdg = oldXdg ? oldXdg : "";

    setenv("HOME", "/home/ann", 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataDir(), "/home/ann/.local/share/veldras-calc/Config");
    setenv("XDG_DATA_HOME", "/data/ann", 1);
    EXPECT_EQ(UserDataDir(), "/data/ann/veldras-calc/Config");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(UserDataDir(), "/home/ann/.local/share/veldras-calc/Config");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataDir(), "");

    oldHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    oldXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// The commands read the user's folder when there is no ./Config, name the folder they read, and
// never make the copy.
TEST(DataDir, CommandsUseTheUsersFolderButNeverCopy)
{
    CPlaces p;
    fs::create_directories(p.current);
    const std::string run = "cd '" + p.current + "' && env HOME='" + p.dir.Sub("home") + "' XDG_DATA_HOME= '" +
        VELDRAS_CALC + "' summary >'" + p.dir.Sub("out") + "' 2>'" + p.dir.Sub("err") + "'";
    int raw = std::system(run.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(ReadFile(p.dir.Sub("err")), "veldras-calc: No data directory: use --data-dir DIR\n");
    EXPECT_FALSE(fs::exists(p.user));

    fs::create_directories(p.user + "/Crafts");
    raw = std::system(run.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadFile(p.dir.Sub("err"));
    EXPECT_EQ(ReadFile(p.dir.Sub("out")).substr(0, ReadFile(p.dir.Sub("out")).find('\n') + 1),
              "data directory: " + p.user + "\n");

    fs::create_directories(p.current + "/Config");
    raw = std::system(run.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(ReadFile(p.dir.Sub("out")).rfind("data directory: " + p.current + "/Config\n", 0), 0u);
}
#else
// The user's folder is under %APPDATA%, read from the wide environment: a user name beyond the
// ANSI code page stays whole.
TEST(DataDir, UsersFolderIsUnderAppData)
{
    const wchar_t* old = ::_wgetenv(L"APPDATA");
    const std::wstring saved = old ? old : L"";
    ::_wputenv_s(L"APPDATA", L"C:\\Users\\Anne \u0152 \u65E5\u672C\\AppData\\Roaming");
    EXPECT_EQ(UserDataDir(), "C:\\Users\\Anne Œ 日本\\AppData\\Roaming\\veldras-calc\\Config");
    ::_wputenv_s(L"APPDATA", saved.c_str());
}
#endif

// One version everywhere: the bundled data's history names the program's own version.
TEST(DataDir, BundledHistoryNamesTheProgramsVersion)
{
    CVersionHistory history;
    ReadHistoryFile(std::string(VELDRAS_SOURCE_DIR) + "/Config/History.xml", history);
    EXPECT_EQ(history.m_latestVersion, ProgramVersion());
}
