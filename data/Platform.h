#pragma once

// The few places where the file system and the console differ between Windows and the other
// systems. Paths are held as UTF-8 texts throughout the program; these helpers turn them into
// what each system's calls take.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The file system path of a UTF-8 path text. On Windows the text is converted to the wide form
// the system's calls take (never through the ANSI code page); elsewhere its bytes are kept.
std::filesystem::path PathFromText(std::string_view text);
// The UTF-8 text of a file system path.
std::string PathText(const std::filesystem::path& path);

#ifdef _WIN32
// A file or folder as the file system knows it, whatever path led there: the volume serial
// number and the file index.
struct CFileId
{
    uint64_t m_volume = 0;
    uint64_t m_index = 0;
    auto operator<=>(const CFileId&) const = default;
};
// The identity of the file or folder at `path`, following links; false when it cannot be
// reached. With `isFolder`, whether it is a folder.
bool FileIdentity(const std::string& path, CFileId& id, bool* isFolder = nullptr);
// The identity of the folder at `path`; false when it is not a folder or cannot be reached.
bool FolderId(const std::string& path, CFileId& id);

// UTF-8 and UTF-16, as Windows takes them. Invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The system's own text for an error code of GetLastError, in UTF-8, without the line end.
std::string SystemMessage(unsigned long code);
#endif
