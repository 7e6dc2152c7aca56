/*
 * Keeps settings as the values of one registry key under HKEY_CURRENT_USER. OpenKey opens the key
 * read-only, and CreateKey creates or opens it for writing. Each first closes any key already
 * held, and `m_key` and `m_writable` record the result. EnumValues turns every value into a name
 * and UTF-8 text through ValueText. SetValue writes a REG_SZ only when the key came from
 * CreateKey, and the destructor closes the key.
 */
#ifdef _WIN32

#include "RegistrySettingsStore.h"

#include "data/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// The header holds the key as `void*`, so it does not need windows.h; here it is cast back.
HKEY Key(void* key)
{
    return static_cast<HKEY>(key);
}

// A REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ value's strings, from its bytes.
std::vector<std::wstring> Strings(const std::vector<BYTE>& data)
{
    // The byte count is divided by the size of a wide character, so an odd trailing byte is
    // dropped: 7 bytes give 3 characters.
    std::wstring all(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(all.data(), data.data(), all.size() * sizeof(wchar_t));
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start < all.size()) {
        // When no terminator follows, `find` returns npos and the clamp to the size keeps the
        // last, unterminated string.
        const size_t end = std::min(all.find(L'\0', start), all.size());
        // The walk stops at the first empty string, so an empty REG_SZ gives no parts at all.
        if (end == start)
            break; // the empty string that ends a list
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string ValueText(DWORD type, const std::vector<BYTE>& data)
{
    switch (type) {
    case REG_DWORD: {
        DWORD v = 0;
        // Shorter data fills only the low bytes and leaves the rest zero.
        std::memcpy(&v, data.data(), std::min(data.size(), sizeof v));
        return std::to_string(v);
    }
    case REG_QWORD: {
        unsigned long long v = 0;
        std::memcpy(&v, data.data(), std::min(data.size(), sizeof v));
        return std::to_string(v);
    }
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const std::vector<std::wstring> parts = Strings(data);
        // Only the first string counts, and an empty value reads as empty text.
        std::string text = parts.empty() ? std::string() : Utf8FromWide(parts.front());
        // "@@x" reads as "@x", undoing the doubling in SetValue; a text with a single leading "@"
        // is left as it is.
        if (text.rfind("@@", 0) == 0)
            text.erase(0, 1);
        return text;
    }
    case REG_MULTI_SZ: {
        std::string text;
        for (const std::wstring& part : Strings(data))
            text += (text.empty() ? "" : ", ") + Utf8FromWide(part);
        return text;
    }
    default:
        // Any other type is returned as its raw bytes.
        return std::string(data.begin(), data.end());
    }
}

} // namespace

CRegistrySettingsStore::CRegistrySettingsStore(std::string subKey)
    : m_subKey(std::move(subKey))
{ }

CRegistrySettingsStore::~CRegistrySettingsStore()
{
    Close();
}

void CRegistrySettingsStore::Close()
{
    // `m_writable` is reset as well, so a key reopened through OpenKey is read-only.
    if (m_key)
        ::RegCloseKey(Key(m_key));
    m_key = nullptr;
    m_writable = false;
}

bool CRegistrySettingsStore::OpenKey()
{
    // After a failure the store holds no key: EnumValues then returns nothing and SetValue returns
    // false.
    Close();
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, WideFromUtf8(m_subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    m_key = key;
    return true;
}

bool CRegistrySettingsStore::CreateKey()
{
    Close();
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(m_subKey).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    m_key = key;
    m_writable = true;
    return true;
}

std::vector<std::pair<std::string, std::string>> CRegistrySettingsStore::EnumValues()
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!m_key)
        return out;
    DWORD maxName = 0, maxData = 0;
    if (::RegQueryInfoKeyW(Key(m_key), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                           &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return out;
    // The longest name is reported without its terminator, hence the extra character.
    std::wstring name(maxName + 1, L'\0');
    std::vector<BYTE> data(maxData + sizeof(wchar_t));
    for (DWORD index = 0;; ++index) {
        // The sizes are reset on each pass, since RegEnumValueW overwrites them with the lengths
        // it wrote.
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LONG rc =
            ::RegEnumValueW(Key(m_key), index, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
        if (rc != ERROR_SUCCESS)
            break; // ERROR_NO_MORE_ITEMS, or a value that grew since the key was asked
        // `nameSize` counts characters without the terminator, and `dataSize` counts bytes; only
        // those bytes are passed on.
        out.emplace_back(Utf8FromWide(std::wstring_view(name.data(), nameSize)),
                         ValueText(type, std::vector<BYTE>(data.begin(), data.begin() + dataSize)));
    }
    return out;
}

bool CRegistrySettingsStore::SetValue(const std::string& name, const std::string& value)
{
    if (!m_key || !m_writable)
        return false;
    // The registry matches value names without regard to case already.
    const std::wstring text = WideFromUtf8(value.rfind('@', 0) == 0 ? "@" + value : value);
    // The size is given in bytes and includes the terminating null: "ab" gives 6.
    return ::RegSetValueExW(Key(m_key), WideFromUtf8(name).c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

#endif
