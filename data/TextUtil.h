#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Leading-integer conversion used for every number read from a data file or an edit box:
// leading white space, an optional sign, then the digits up to the first other character.
// Text without leading digits gives 0. A digit run too long for 32 bits saturates at the
// largest (or smallest) value instead of overflowing.
int32_t ParseLeadingInt(std::string_view text);

// printf-style "%d".
std::string IntToString(int64_t value);

// True for the bytes the file reader strips from the left of a line.
inline bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The one save routine of the system. Writes `content` to `path` atomically: the file is
// written whole beside the target, flushed, given the old file's permissions and only then put
// in the target's place, so that the target is either the old file or the new one. On Linux the
// file is written unnamed (O_TMPFILE) where the file system allows it, so that a killed save
// leaves nothing behind; elsewhere a temporary file beside the target is created exclusively
// (never through a link planted at its name). A symbolic link is saved through: the file it
// points to is replaced and the link stays. A target that exists and is not a regular file (a
// device, a FIFO) is written directly, never replaced. Where the folder cannot take a new file,
// the save is refused (writing over the old file in place could leave half of it). On failure
// the old file is left as it was, nothing is left behind, false is returned and, given `error`,
// the reason is stored there ("Permission denied", "No space left on device" ...).
bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error = nullptr);
// The same, with the temporary names tried in turn given by `temporaryName` (a full path from
// the target's folder, the target's name and the attempt number), so that a test can plant
// files and links at them.
using CTemporaryNamer = std::function<std::string(const std::string& dir, const std::string& leaf, int attempt)>;
bool AtomicWriteFile(const std::string& path, std::string_view content, std::string* error,
                     const CTemporaryNamer& temporaryName);

// Writes `content` as the file `leaf` of the folder `dir`, for a file the user did not name (the
// exported page in the data directory's Tmp folder): nothing is written through a symbolic link.
// A folder whose own name is a link is refused ("The folder is a symbolic link"); a link at the
// file's name is replaced by the file, never followed. Written whole or not at all, as
// AtomicWriteFile writes; false with the reason in `error` on failure.
bool WriteFileInFolder(const std::string& dir, const std::string& leaf, std::string_view content,
                       std::string* error = nullptr);

// The largest file a reader takes in. Game files are a few megabytes; line offsets are 32-bit.
inline constexpr uint64_t kMaxReadSize = uint64_t(1) << 30;

// The most read from a file whose size reads 0: files of the kernel's pseudo file systems
// report no size but may never end.
inline constexpr uint64_t kMaxUnsizedReadSize = uint64_t(1) << 20;

// Reads a whole regular file into `out`, in chunks. Returns false if it cannot be opened or
// read, if it is not a regular file (a FIFO, a device, a directory), or if it is larger than
// `limit` bytes (kMaxUnsizedReadSize when its size reads 0); nothing is thrown. With `error`,
// the reason is stored there.
bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit = kMaxReadSize,
                   std::string* error = nullptr);

// The line end written by every writer of the system: the platform's text-mode line break.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Joins a directory and a name with the platform's separator.
std::string JoinPath(std::string_view dir, std::string_view name);
