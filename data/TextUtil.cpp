#include "TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <random>
#include <system_error>

#ifdef _WIN32
#include "Platform.h"
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int32_t ParseLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsTagSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    const int64_t limit =
        negative ? -int64_t(std::numeric_limits<int32_t>::min()) : int64_t(std::numeric_limits<int32_t>::max());
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit; // keep scanning the digits, but never past the limit
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string IntToString(int64_t value)
{
    return std::to_string(value);
}

namespace {

// The reason given when the folder takes no new file. Writing the file over in place would
// be the only way left, and a full disk, a size limit or a killed program would then leave
// half of it: the save is refused and the old file stays.
constexpr const char* kNoNewFileReason =
    "the folder does not allow a new file beside it, and the file is not overwritten in place, "
    "where a failure would leave it half-written";

} // namespace

std::string JoinPath(std::string_view dir, std::string_view name)
{
    std::string out(dir);
#ifdef _WIN32
    const char sep = '\\';
    if (!out.empty() && out.back() != '\\' && out.back() != '/')
#else
    const char sep = '/';
    if (!out.empty() && out.back() != '/')
#endif
        out += sep;
    out += name;
    return out;
}

namespace {

void SetError(std::string* error, int code)
{
    if (error)
        *error = std::generic_category().message(code);
}

void SetError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

#ifndef _WIN32

namespace {

// Closes a descriptor when it goes out of scope.
struct CFd
{
    int m_fd = -1;
    explicit CFd(int fd)
        : m_fd(fd)
    { }
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Close()
    {
        const int rc = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return rc;
    }
};

// Writes all of `content`; false with errno set on failure.
bool WriteAll(int fd, std::string_view content)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file a path finally names, following symbolic links, even when the last one dangles
// (a save then creates the file the link points to). False when the links loop.
bool ResolveLinks(std::string path, std::string& resolved)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;
        }
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/')
            target = JoinPath(DirectoryOf(path), target);
        path = std::move(target);
    }
    errno = ELOOP;
    return false;
}

// A name of bounded length for the temporary file: a dot, the start of the target's name and a
// random suffix, so that a target whose own name is near the file system's limit still saves.
std::string TemporaryName(const std::string& dir, const std::string& leaf, int /*attempt*/)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".";
    name.append(leaf, 0, std::min<size_t>(leaf.size(), 32));
    name += ".tmp";
    uint64_t bits = rng();
    for (int i = 0; i < 10; ++i, bits /= 62)
        name += kChars[bits % 62];
    return JoinPath(dir, name);
}

// The permissions a new file gets: everyone may read and write, less the process's umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes over an existing file that cannot be replaced: a device or a FIFO. FIFOs are opened
// without waiting, so one that nobody reads fails instead of hanging.
bool WriteInPlace(const std::string& path, std::string_view content, std::string* error)
{
    CFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (fd.m_fd < 0) {
        SetError(error, errno);
        return false;
    }
    const int flags = ::fcntl(fd.m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.m_fd, F_SETFL, flags & ~O_NONBLOCK);
    bool ok = WriteAll(fd.m_fd, content);
    int code = ok ? 0 : errno;
    if (fd.Close() != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok)
        SetError(error, code);
    return ok;
}

// True when an unnamed file can be given a name: through /proc, which any user may use.
bool CanNameUnnamedFiles()
{
    return ::access("/proc/self/fd", F_OK) == 0;
}

// An unnamed file in `dir` (Linux's O_TMPFILE): whatever happens to the process while it is
// written, nothing is left behind, because the file gets a name only once it is complete.
// -1 with errno set where the system or the file system has no such files.
int OpenUnnamedFile(const std::string& dir)
{
#ifdef O_TMPFILE
    if (!CanNameUnnamedFiles()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
    (void)dir;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// True when the unnamed file could not be made only because the file system (or the system)
// lacks them; the save then uses a named temporary file.
bool UnnamedFilesUnsupported(int code)
{
    return code == EOPNOTSUPP || code == EISDIR || code == EINVAL || code == ENOSYS;
}

// Gives the unnamed file open as `fd` the name `name`; fails with EEXIST when the name is taken
// (a link planted there is never followed or replaced).
bool NameUnnamedFile(int fd, const std::string& name)
{
#ifdef O_TMPFILE
    // Through /proc any user may link an unnamed file; AT_EMPTY_PATH needs a privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
#else
    (void)fd;
    (void)name;
    errno = EOPNOTSUPP;
    return false;
#endif
}

} // namespace

bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error)
{
    return AtomicWriteFile(path, content, error, TemporaryName);
}

bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error,
                     const CTemporaryNamer& temporaryName)
{
    if (path.empty()) {
        SetError(error, ENOENT);
        return false;
    }
    // A target that exists and is not a regular file is written as it is: replacing a device
    // or a FIFO with a regular file would destroy it.
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        SetError(error, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode))
        return WriteInPlace(path, content, error);

    // Save through symbolic links: the file a link points to is replaced, the link stays.
    std::string target;
    if (!ResolveLinks(path, target)) {
        SetError(error, errno);
        return false;
    }
    if (!target.empty() && target.back() == '/') {
        SetError(error, EISDIR);
        return false;
    }
    const std::string dir = DirectoryOf(target);
    const std::string leaf = target.substr(target.rfind('/') + 1);

    // Written unnamed where the file system allows it; otherwise under a temporary name,
    // created exclusively and readable by the owner only while it is written: a name that is
    // already taken, by a file or by a link planted there, is never opened.
    std::string tmp;
    int fd = OpenUnnamedFile(dir);
    const bool unnamed = fd >= 0;
    if (!unnamed && UnnamedFilesUnsupported(errno))
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            tmp = temporaryName(dir, leaf, attempt);
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    if (fd < 0) {
        const int code = errno;
        if (exists && (code == EACCES || code == EPERM) && ::access(target.c_str(), W_OK) == 0)
            SetError(error, std::generic_category().message(code) + ": " + kNoNewFileReason);
        else
            SetError(error, code);
        return false;
    }
    CFd file(fd);
    bool ok = WriteAll(fd, content);
    // The saved file keeps the permissions of the file it replaces; a new file gets the usual ones.
    ok = ok && ::fchmod(fd, exists ? (st.st_mode & 0777) : NewFileMode()) == 0;
    ok = ok && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (ok && unnamed) {
        // The complete file gets its name: the target's own when there is none yet (nothing
        // to replace), else a temporary name that is then renamed over the target.
        ok = !exists && NameUnnamedFile(fd, target);
        for (int attempt = 0; !ok && attempt < 100; ++attempt) {
            tmp = temporaryName(dir, leaf, attempt);
            ok = NameUnnamedFile(fd, tmp);
            if (!ok && errno != EEXIST)
                break;
        }
        if (!ok) {
            code = errno;
            tmp.clear();
        }
    }
    if (file.Close() != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && !tmp.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        if (!tmp.empty())
            ::unlink(tmp.c_str());
        SetError(error, code);
    }
    return ok;
}

bool WriteFileInFolder(const std::string& dir, const std::string& leaf, std::string_view content, std::string* error)
{
    if (dir.empty() || leaf.empty() || leaf.find('/') != std::string::npos || leaf == "." || leaf == "..") {
        SetError(error, ENOENT);
        return false;
    }
    // The folder is opened without following a link at its own name, and everything after
    // happens relative to it, so that no link swapped in meanwhile is followed either.
    CFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.m_fd < 0) {
        const int code = errno;
        struct stat st;
        if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            SetError(error, "The folder is a symbolic link");
        else
            SetError(error, code);
        return false;
    }
    std::string tmp;
#ifdef O_TMPFILE
    int fd = CanNameUnnamedFiles() ? ::openat(folder.m_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed && CanNameUnnamedFiles() && !UnnamedFilesUnsupported(errno)) {
        SetError(error, errno);
        return false;
    }
#else
    int fd = -1;
    const bool unnamed = false;
#endif
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryName("", leaf, attempt);
        fd = ::openat(folder.m_fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    CFd file(fd);
    bool ok = WriteAll(fd, content) && ::fchmod(fd, NewFileMode()) == 0 && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (ok && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = false;
        for (int attempt = 0; !ok && attempt < 100; ++attempt) {
            tmp = TemporaryName("", leaf, attempt);
            ok = ::linkat(AT_FDCWD, self.c_str(), folder.m_fd, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && ::linkat(fd, "", folder.m_fd, tmp.c_str(), AT_EMPTY_PATH) == 0);
            if (!ok && errno != EEXIST)
                break;
        }
        if (!ok) {
            code = errno;
            tmp.clear();
        }
    }
    if (file.Close() != 0 && ok) {
        ok = false;
        code = errno;
    }
    // A rename replaces whatever has the name, a link included, and never follows it.
    if (ok && ::renameat(folder.m_fd, tmp.c_str(), folder.m_fd, leaf.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        if (!tmp.empty())
            ::unlinkat(folder.m_fd, tmp.c_str(), 0);
        SetError(error, code);
    }
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit, std::string* error)
{
    // Opened without waiting, so that a FIFO does not block; only regular files are read.
    CFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (fd.m_fd < 0) {
        SetError(error, errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd.m_fd, &st) != 0) {
        SetError(error, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        SetError(error, EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "Not a regular file");
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        SetError(error, EFBIG);
        return false;
    }
    if (st.st_size == 0)
        limit = std::min(limit, kMaxUnsizedReadSize);
    try {
        out.clear();
        // The size, known to be within the limit, sizes the text; the file may still change
        // while it is read, so whatever follows is read in chunks up to the limit.
        out.resize(static_cast<size_t>(st.st_size));
        size_t used = 0;
        char chunk[1 << 16];
        for (;;) {
            char* dest = used < out.size() ? out.data() + used : chunk;
            const size_t room = used < out.size() ? out.size() - used : sizeof chunk;
            const ssize_t n = ::read(fd.m_fd, dest, room);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                out.resize(used);
                if (n == 0)
                    break;
                SetError(error, errno);
                return false;
            }
            if (dest == chunk) {
                if (used + static_cast<size_t>(n) > limit) {
                    out.clear();
                    SetError(error, EFBIG);
                    return false;
                }
                out.append(chunk, static_cast<size_t>(n));
            }
            used += static_cast<size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        SetError(error, ENOMEM);
        return false;
    } catch (const std::length_error&) {
        out.clear();
        SetError(error, ENOMEM);
        return false;
    }
    return true;
}

#else // _WIN32

namespace {

// Closes a handle when it goes out of scope.
struct CHandle
{
    HANDLE m_h = INVALID_HANDLE_VALUE;
    explicit CHandle(HANDLE h)
        : m_h(h)
    { }
    ~CHandle() { Close(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        const bool ok = m_h == INVALID_HANDLE_VALUE || ::CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
        return ok;
    }
};

void SetSystemError(std::string* error, DWORD code)
{
    if (error)
        *error = SystemMessage(code);
}

// Writes all of `content`; false with the last error set on failure.
bool WriteAll(HANDLE h, std::string_view content)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Splits a path into its folder and its last name: "C:\\a\\b.xml" gives "C:\\a" and "b.xml",
// "C:b.xml" gives "C:" and "b.xml", "b.xml" gives "" and "b.xml".
void SplitPath(const std::wstring& path, std::wstring& dir, std::wstring& leaf)
{
    size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]) && path[cut - 1] != L':')
        --cut;
    leaf = path.substr(cut);
    dir = path.substr(0, cut);
    // The separator before the name goes, unless it stands for a root ("\\", "C:\\").
    if (dir.size() > 1 && IsSeparator(dir.back()) && !(dir.size() == 3 && dir[1] == L':'))
        dir.pop_back();
}

// A name of bounded length for the temporary file: a dot, the start of the target's name and a
// random suffix, so that a target whose own name is near the file system's limit still saves.
std::string TemporaryName(const std::string& dir, const std::string& leaf, int /*attempt*/)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The start of the name, cut at a character's first byte.
    size_t keep = std::min<size_t>(leaf.size(), 32);
    while (keep > 0 && keep < leaf.size() && (static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80)
        --keep;
    std::string name = "." + leaf.substr(0, keep) + ".tmp";
    uint64_t bits = rng();
    for (int i = 0; i < 10; ++i, bits /= 62)
        name += kChars[bits % 62];
    // "C:" names the drive's current folder; a separator after it would name its root.
    return dir.empty() || dir.back() == ':' ? dir + name : JoinPath(dir, name);
}

// Writes to a device that cannot be replaced by a file (NUL, CON, a pipe).
bool WriteToDevice(const std::wstring& path, std::string_view content, std::string* error)
{
    CHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!h.Valid()) {
        SetSystemError(error, ::GetLastError());
        return false;
    }
    bool ok = WriteAll(h.m_h, content);
    DWORD code = ok ? 0 : ::GetLastError();
    if (!h.Close() && ok) {
        ok = false;
        code = ::GetLastError();
    }
    if (!ok)
        SetSystemError(error, code);
    return ok;
}

} // namespace

bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error)
{
    return AtomicWriteFile(path, content, error, TemporaryName);
}

bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error,
                     const CTemporaryNamer& temporaryName)
{
    const std::wstring target = WideFromUtf8(path);
    if (target.empty() || IsSeparator(target.back())) {
        SetSystemError(error, target.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
        return false;
    }
    // What stands at the target: a folder is refused, a device (NUL, CON, a pipe) is written as
    // it is, a read-only file is not replaced; a file keeps its attributes.
    bool exists = false;
    DWORD attributes = 0;
    {
        CHandle h(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (h.Valid()) {
            BY_HANDLE_FILE_INFORMATION info;
            const DWORD type = ::GetFileType(h.m_h);
            if (type != FILE_TYPE_DISK) {
                h.Close();
                return WriteToDevice(target, content, error);
            }
            if (::GetFileInformationByHandle(h.m_h, &info)) {
                exists = true;
                attributes = info.dwFileAttributes;
            }
        }
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetError(error, EISDIR);
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetSystemError(error, ERROR_ACCESS_DENIED);
        return false;
    }

    // The temporary file sits beside the target, in the same folder.
    std::wstring dir, leaf;
    SplitPath(target, dir, leaf);

    // Created exclusively (CREATE_NEW): a name that is already taken, by a file or by a link
    // planted there, is never opened. Nobody else may open it while it is written. The
    // replaced file's hidden, system and archive attributes carry over.
    const DWORD keptAttributes = exists ? attributes &
            (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                                        : 0;
    std::wstring tmp;
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD code = 0;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = WideFromUtf8(temporaryName(Utf8FromWide(dir), Utf8FromWide(leaf), attempt));
        created = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                keptAttributes ? keptAttributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        code = created == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            break;
    }
    if (created == INVALID_HANDLE_VALUE) {
        // The folder takes no new file: the old file is not written over in place.
        if (exists && code == ERROR_ACCESS_DENIED)
            SetError(error, SystemMessage(code) + ": " + kNoNewFileReason);
        else
            SetSystemError(error, code);
        return false;
    }
    CHandle file(created);
    // The data reaches the disk before the name points to it.
    bool ok = WriteAll(file.m_h, content) && ::FlushFileBuffers(file.m_h);
    code = ok ? 0 : ::GetLastError();
    if (!file.Close() && ok) {
        ok = false;
        code = ::GetLastError();
    }
    if (ok && !::MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        code = ::GetLastError();
    }
    if (!ok) {
        ::DeleteFileW(tmp.c_str());
        SetSystemError(error, code);
    }
    return ok;
}

bool WriteFileInFolder(const std::string& dir, const std::string& leaf, std::string_view content, std::string* error)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(PathFromText(dir), ec)) {
        SetError(error, "The folder is a symbolic link");
        return false;
    }
    return AtomicWriteFile(JoinPath(dir, leaf), content, error);
}

bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit, std::string* error)
{
    // Others may go on reading, writing, renaming or deleting the file while it is read.
    CHandle h(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.Valid()) {
        SetSystemError(error, ::GetLastError());
        return false;
    }
    if (::GetFileType(h.m_h) != FILE_TYPE_DISK) {
        SetError(error, "Not a regular file");
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h.m_h, &info)) {
        SetSystemError(error, ::GetLastError());
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetError(error, EISDIR);
        return false;
    }
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) {
        SetError(error, EFBIG);
        return false;
    }
    try {
        out.clear();
        // The size, known to be within the limit, sizes the text; the file may still change
        // while it is read, so whatever follows is read in chunks up to the limit.
        out.resize(static_cast<size_t>(size));
        size_t used = 0;
        char chunk[1 << 16];
        for (;;) {
            char* dest = used < out.size() ? out.data() + used : chunk;
            const size_t room = used < out.size() ? out.size() - used : sizeof chunk;
            DWORD n = 0;
            if (!::ReadFile(h.m_h, dest, static_cast<DWORD>(std::min<size_t>(room, 1u << 30)), &n, nullptr)) {
                const DWORD code = ::GetLastError();
                out.resize(used);
                SetSystemError(error, code);
                return false;
            }
            if (n == 0) {
                out.resize(used);
                break;
            }
            if (dest == chunk) {
                if (used + n > limit) {
                    out.clear();
                    SetError(error, EFBIG);
                    return false;
                }
                out.append(chunk, n);
            }
            used += n;
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        SetError(error, ENOMEM);
        return false;
    } catch (const std::length_error&) {
        out.clear();
        SetError(error, ENOMEM);
        return false;
    }
    return true;
}

#endif
