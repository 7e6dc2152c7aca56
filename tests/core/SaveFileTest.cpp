#include "TestUtil.h"

#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include "data/Platform.h"

#include <csignal>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kOld = "old contents\n";
const std::string kNew = "new contents, longer than the old ones\n";

#ifndef _WIN32
mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}
#endif

// The entries of a folder, so that a test sees any temporary file left behind.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathFromText(dir)))
        names.push_back(PathText(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Every case saves kNew onto a target prepared in a fresh folder, then checks what the save
// returned and what the folder holds afterwards.
struct CSaveCase
{
    const char* m_name;
    // Prepares the folder and returns the path to save to.
    std::function<std::string(const CTempDir&)> m_prepare;
    bool m_saves;
    std::string m_reason; // the reason of a failure
    // Checks the folder after the save.
    std::function<void(const CTempDir&, const std::string& target)> m_check;
};

void PrintTo(const CSaveCase& c, std::ostream* os)
{
    *os << c.m_name;
}

class SaveFileTest : public testing::TestWithParam<CSaveCase>
{
};

TEST_P(SaveFileTest, SavesOrFailsLosingNothing)
{
    const CSaveCase& c = GetParam();
    CTempDir dir;
    const std::string target = c.m_prepare(dir);
    std::string reason;
    EXPECT_EQ(AtomicWriteFile(target, kNew, &reason), c.m_saves) << reason;
    if (!c.m_saves) {
        EXPECT_EQ(reason, c.m_reason);
    }
    c.m_check(dir, target);
}

#ifndef _WIN32
// A FIFO that has a reader takes the contents and stays a FIFO.
void ExpectFifoWritten(const CTempDir& dir, int reader)
{
    char buf[256] = {};
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), kNew);
    EXPECT_TRUE(S_ISFIFO(ModeOf(dir.Sub("fifo"))));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"fifo"});
}

int g_fifoReader = -1;
#endif

#ifdef _WIN32
const std::string kNoSuchFolder = SystemMessage(ERROR_PATH_NOT_FOUND);
#else
const std::string kNoSuchFolder = "No such file or directory";
#endif

const CSaveCase kSaveCases[] = {
    {"NewFile", [](const CTempDir& d) { return d.Sub("r.csv"); }, true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"r.csv"});
     }},
    {"MissingFolder", [](const CTempDir& d) { return d.Sub("missing/r.csv"); }, false, kNoSuchFolder,
     [](const CTempDir& d, const std::string&) { EXPECT_TRUE(Entries(d.Path()).empty()); }},
    {"FolderAsTarget",
     [](const CTempDir& d) {
         fs::create_directory(d.Sub("sub"));
         return d.Sub("sub");
     },
     false, "Is a directory",
     [](const CTempDir& d, const std::string&) { EXPECT_TRUE(Entries(d.Sub("sub")).empty()); }},
    {"LongName", [](const CTempDir& d) { return d.Sub(std::string(150, 'n') + ".csv"); }, true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Path()).size(), 1u);
     }},
    {"ExistingFile", [](const CTempDir& d) { return d.Write("r.csv", kOld); }, true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"r.csv"});
     }},
    // Names beyond any one code page; nothing else is left in the folder.
    {"NamesOutsideAscii", [](const CTempDir& d) { return d.Write("Épée Œuvre 日本.xml", kOld); }, true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"Épée Œuvre 日本.xml"});
     }},
    {"NewFileInAFolderNamedOutsideAscii", [](const CTempDir& d) { return d.Write("Données 日本/Œ.xml", kOld); }, true,
     "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Sub("Données 日本")), std::vector<std::string>{"Œ.xml"});
     }},
#ifndef _WIN32
    {"FullDevice", [](const CTempDir&) { return std::string("/dev/full"); }, false, "No space left on device",
     [](const CTempDir&, const std::string& t) { EXPECT_TRUE(S_ISCHR(ModeOf(t))); }},
    {"LinkTargetIsSavedThrough",
     [](const CTempDir& d) {
         d.Write("real/r.csv", kOld);
         fs::create_symlink("real/r.csv", d.Sub("link.csv"));
         return d.Sub("link.csv");
     },
     true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_TRUE(fs::is_symlink(t));
         EXPECT_EQ(ReadFile(d.Sub("real/r.csv")), kNew);
         EXPECT_EQ(Entries(d.Sub("real")), std::vector<std::string>{"r.csv"});
     }},
    {"DanglingLinkCreatesItsFile",
     [](const CTempDir& d) {
         fs::create_symlink("r.csv", d.Sub("link.csv"));
         return d.Sub("link.csv");
     },
     true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_TRUE(fs::is_symlink(t));
         EXPECT_EQ(ReadFile(d.Sub("r.csv")), kNew);
     }},
    {"FifoWithReader",
     [](const CTempDir& d) {
         ::mkfifo(d.Sub("fifo").c_str(), 0600);
         g_fifoReader = ::open(d.Sub("fifo").c_str(), O_RDONLY | O_NONBLOCK);
         return d.Sub("fifo");
     },
     true, "", [](const CTempDir& d, const std::string&) { ExpectFifoWritten(d, g_fifoReader); }},
    {"FifoWithoutReaderFailsAtOnce",
     [](const CTempDir& d) {
         ::mkfifo(d.Sub("fifo").c_str(), 0600);
         return d.Sub("fifo");
     },
     false, "No such device or address",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_TRUE(S_ISFIFO(ModeOf(t)));
         EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"fifo"});
     }},
    {"PrivateTargetStaysPrivate",
     [](const CTempDir& d) {
         const std::string t = d.Write("order.xml", kOld);
         fs::permissions(t, fs::perms::owner_read | fs::perms::owner_write);
         return t;
     },
     true, "",
     [](const CTempDir&, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(ModeOf(t) & 07777, 0600u);
     }},
    // A name near the file system's limit: the temporary name is kept short.
    {"LongestName", [](const CTempDir& d) { return d.Sub(std::string(246, 'n') + ".csv"); }, true, "",
     [](const CTempDir& d, const std::string& t) {
         EXPECT_EQ(ReadFile(t), kNew);
         EXPECT_EQ(Entries(d.Path()).size(), 1u);
     }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Targets, SaveFileTest, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<CSaveCase>& info) { return std::string(info.param.m_name); });

// A link planted at a temporary name is never written through: the save takes another name,
// the file the link points to keeps its contents, and the link stays where it was.
TEST(SaveFile, PlantedLinksAtTemporaryNamesAreNotFollowed)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator on Windows; PlantedFilesAtTemporaryNames stands in";
#else
    CTempDir dir;
    const std::string victim = dir.Write("victim.txt", kOld);
    const std::string target = dir.Write("r.csv", kOld);
    const std::string planted = dir.Sub(".r.csv.planted");
    fs::create_symlink(victim, planted);
    int attempts = 0;
    auto names = [&](const std::string& folder, const std::string& leaf, int attempt) {
        ++attempts;
        return attempt == 0 ? planted : JoinPath(folder, "." + leaf + ".free");
    };
    std::string reason;
    ASSERT_TRUE(AtomicWriteFile(target, kNew, &reason, names)) << reason;
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(ReadFile(victim), kOld);
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{".r.csv.planted", "r.csv", "victim.txt"}));
#endif
}

// A file at a temporary name is never opened: the save takes another name and the file stays.
TEST(SaveFile, PlantedFilesAtTemporaryNamesAreLeftAlone)
{
    CTempDir dir;
    const std::string target = dir.Write("r.csv", kOld);
    const std::string planted = dir.Write(".r.csv.planted", kOld);
    int attempts = 0;
    auto names = [&](const std::string& folder, const std::string& leaf, int attempt) {
        ++attempts;
        return attempt == 0 ? planted : JoinPath(folder, "." + leaf + ".free");
    };
    std::string reason;
    ASSERT_TRUE(AtomicWriteFile(target, kNew, &reason, names)) << reason;
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(ReadFile(planted), kOld);
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{".r.csv.planted", "r.csv"}));
}

// A disk that fills while the temporary file is written: the old file stays byte for byte
// and the temporary file goes. The file size limit stands in for the full disk.
TEST(SaveFile, WriteFailureKeepsTheOldFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "the file size limit (RLIMIT_FSIZE) that stands in for a full disk is POSIX";
#else
    CTempDir dir;
    const std::string target = dir.Write("prices.xml", kOld);
    const std::string big(1 << 16, 'x');
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    const bool saved = AtomicWriteFile(target, big, &reason);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prices.xml"});
#endif
}

// A folder that takes no new file: the save is refused with its reason and the old file stays,
// since writing it over in place could leave half of it; a new file cannot be made. Root may
// write anywhere, so this shows only for other users.
TEST(SaveFile, ReadOnlyFolder)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's permission bits are POSIX; Windows folders take access control lists";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    CTempDir dir;
    const std::string target = dir.Write("ro/order.xml", kOld);
    fs::permissions(dir.Sub("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    std::string reason;
    EXPECT_FALSE(AtomicWriteFile(target, kNew, &reason));
    EXPECT_EQ(reason,
              "Permission denied: the folder does not allow a new file beside it, and the file is not "
              "overwritten in place, where a failure would leave it half-written");
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_FALSE(AtomicWriteFile(dir.Sub("ro/new.xml"), kNew, &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(Entries(dir.Sub("ro")), std::vector<std::string>{"order.xml"});
    fs::permissions(dir.Sub("ro"), fs::perms::owner_all);
#endif
}

// A save killed while it writes (here by the file size limit, as `ulimit -f` does) leaves the
// old file as it was and no temporary file: the file is written unnamed until it is complete.
TEST(SaveFile, KilledSaveLeavesNothingBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "unnamed files (O_TMPFILE), fork and the file size limit are POSIX";
#else
    for (const bool existing : {true, false}) {
        CTempDir dir;
        const int probe = ::open(dir.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (probe < 0)
            GTEST_SKIP() << "the temporary folder's file system has no unnamed files";
        ::close(probe);
        const std::string target = existing ? dir.Write("prices.xml", kOld) : dir.Sub("prices.xml");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1 << 16;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            AtomicWriteFile(target, std::string(1 << 20, 'x'));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        if (existing) {
            EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prices.xml"});
            EXPECT_EQ(ReadFile(target), kOld);
        } else {
            EXPECT_TRUE(Entries(dir.Path()).empty());
        }
    }
#endif
}

#ifdef _WIN32

// A read-only file is not replaced: the save fails with the system's reason and leaves the file
// and the folder as they were.
TEST(SaveFileWindows, ReadOnlyFileIsNotReplaced)
{
    CTempDir dir;
    const std::string target = dir.Write("order.xml", kOld);
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(target).c_str(), FILE_ATTRIBUTE_READONLY));
    std::string reason;
    EXPECT_FALSE(AtomicWriteFile(target, kNew, &reason));
    EXPECT_EQ(reason, SystemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"order.xml"});
    ::SetFileAttributesW(WideFromUtf8(target).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The replaced file's hidden attribute carries over to the saved one.
TEST(SaveFileWindows, AttributesAreKept)
{
    CTempDir dir;
    const std::string target = dir.Write("order.xml", kOld);
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    std::string reason;
    ASSERT_TRUE(AtomicWriteFile(target, kNew, &reason)) << reason;
    EXPECT_EQ(ReadFile(target), kNew);
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(target).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN)) << attributes;
}

// A file that another program holds open without letting it be replaced (no FILE_SHARE_DELETE):
// the save fails with the system's reason, the file keeps its contents and the temporary file
// goes. Once the other handle is closed, the save goes through.
TEST(SaveFileWindows, FileHeldOpenByAnotherHandle)
{
    CTempDir dir;
    const std::string target = dir.Write("prices.xml", kOld);
    const HANDLE other = ::CreateFileW(WideFromUtf8(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::string reason;
    const bool saved = AtomicWriteFile(target, kNew, &reason);
    ::CloseHandle(other);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(reason == SystemMessage(ERROR_SHARING_VIOLATION) || reason == SystemMessage(ERROR_ACCESS_DENIED))
        << reason;
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prices.xml"});

    ASSERT_TRUE(AtomicWriteFile(target, kNew, &reason)) << reason;
    EXPECT_EQ(ReadFile(target), kNew);
}

// A device is written as it is, never replaced by a file.
TEST(SaveFileWindows, DeviceIsWrittenNotReplaced)
{
    std::string reason;
    EXPECT_TRUE(AtomicWriteFile("NUL", kNew, &reason)) << reason;
}

#endif

} // namespace
