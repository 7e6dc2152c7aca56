/*
 * Turns UTF-8 path texts into what each system's calls take and back, and on Windows reads a
 * file's identity and the system's text for an error code. Each Windows conversion calls the Win32
 * converter twice, first to measure the output, then to fill a string of that size. Paths go
 * through these conversions on Windows, while elsewhere they keep their bytes as they are.
 * FileIdentity opens a handle only to query its volume, index and attributes, and FolderId builds
 * on it.
 */
#include "Platform.h"

#include <algorithm>
#include <climits>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#ifdef _WIN32

std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    // The converter takes an int length, so a text over INT_MAX bytes converts only its first
    // INT_MAX.
    const int size = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    // A failed measurement gives 0 and so an empty result.
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
    return out;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::string SystemMessage(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // With the allocate flag the system allocates the text and stores its address through the
    // buffer argument, hence the cast; it is released with LocalFree.
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer ? Utf8FromWide(std::wstring_view(buffer, n)) : std::string();
    if (buffer)
        ::LocalFree(buffer);
    // System messages end in a line break, sometimes after a space; both are trimmed.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "Error " + std::to_string(code);
    return text;
}

std::filesystem::path PathFromText(std::string_view text)
{
    return std::filesystem::path(WideFromUtf8(text));
}

std::string PathText(const std::filesystem::path& path)
{
    return Utf8FromWide(path.native());
}

bool FileIdentity(const std::string& path, CFileId& id, bool* isFolder)
{
    // A folder opens only with backup semantics; no access right is needed to read the identity.
    const HANDLE h =
        ::CreateFileW(WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok)
        return false;
    id.m_volume = info.dwVolumeSerialNumber;
    // The 64-bit file index comes in two 32-bit halves.
    id.m_index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (isFolder)
        *isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

bool FolderId(const std::string& path, CFileId& id)
{
    bool folder = false;
    // False both when the path cannot be reached and when it names a file.
    return FileIdentity(path, id, &folder) && folder;
}

#else

std::filesystem::path PathFromText(std::string_view text)
{
    return std::filesystem::path(std::string(text));
}

std::string PathText(const std::filesystem::path& path)
{
    // On these systems the native form is already a byte string.
    return path.native();
}

#endif
