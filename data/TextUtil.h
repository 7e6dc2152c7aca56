#pragma once

#include <cstdint>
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

// Writes `content` to `path` atomically: a temporary file beside the target is written,
// flushed and renamed over the target. On failure the old file is left untouched, the
// temporary file is removed, and false is returned.
bool AtomicWriteFile(const std::string& path, std::string_view content);

// Reads a whole file into `out`. Returns false if it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

// The line end written by every writer of the system: the platform's text-mode line break.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Joins a directory and a name with the platform's separator.
std::string JoinPath(std::string_view dir, std::string_view name);
