#pragma once

#ifdef _WIN32

#include "data/Settings.h"

#include <string>

// The settings store of the programs built without Qt on Windows: the registry key
// HKEY_CURRENT_USER\Software\VMZ, where the window's program keeps its settings through
// QSettings. String values are read and written as they are (QSettings doubles a leading "@",
// which is undone and done alike); a number (REG_DWORD, REG_QWORD) reads as its decimal text
// and a list (REG_MULTI_SZ) as its strings joined with ", ". Texts are UTF-8.
class CRegistrySettingsStore : public ISettingsStore
{
public:
    // `subKey` below HKEY_CURRENT_USER; tests give a key of their own.
    explicit CRegistrySettingsStore(std::string subKey = "Software\\VMZ");
    ~CRegistrySettingsStore() override;
    CRegistrySettingsStore(const CRegistrySettingsStore&) = delete;
    CRegistrySettingsStore& operator=(const CRegistrySettingsStore&) = delete;

    bool OpenKey() override;
    std::vector<std::pair<std::string, std::string>> EnumValues() override;
    bool CreateKey() override;
    bool SetValue(const std::string& name, const std::string& value) override;

private:
    void Close();

    std::string m_subKey;
    void* m_key = nullptr; // HKEY
    bool m_writable = false;
};

#endif
