#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Where the settings persist between runs: one key holding named string values. The engine
// needs four operations of it; the program provides one on QSettings, tests an in-memory one.
class ISettingsStore
{
public:
    virtual ~ISettingsStore() = default;
    // Opens the key for reading; false when it does not exist or cannot be opened.
    virtual bool OpenKey() = 0;
    // The key's values, in the store's enumeration order.
    virtual std::vector<std::pair<std::string, std::string>> EnumValues() = 0;
    // Opens the key for writing, creating it when it does not exist.
    virtual bool CreateKey() = 0;
    // Sets the string value `name`. Like the registry, the key holds one value per name whatever
    // its letters' case: every value whose name matches without regard to case is replaced.
    virtual bool SetValue(const std::string& name, const std::string& value) = 0;
};

// The settings in memory, for a run whose settings persist nowhere (the commands without the
// window) and for tests.
class CMemorySettingsStore : public ISettingsStore
{
public:
    bool OpenKey() override { return m_exists; }
    std::vector<std::pair<std::string, std::string>> EnumValues() override { return m_values; }
    bool CreateKey() override;
    bool SetValue(const std::string& name, const std::string& value) override;

    bool m_exists = false;
    std::vector<std::pair<std::string, std::string>> m_values;
};

// The process-wide settings. Texts are limited to 511 bytes, like the stores they come from.
struct CSettings
{
    std::string m_currentCostFile;
    std::string m_currentProfile;
    std::string m_costDir;
    std::string m_orderDir;
    std::string m_profileDir;
    int m_scaleDescription = 0;
    std::string m_tmpDir; // never stored: always the data directory's Tmp folder
};

inline constexpr size_t kMaxSettingLength = 511;

// Sets the defaults for `dataDir`, then overrides them from the store. Value names are
// matched without regard to case; a value whose name or text is longer than 511 bytes is
// passed over.
void ReadSettings(CSettings& settings, ISettingsStore& store, const std::string& dataDir);

// The settings to write back when the window closes, for a run that began with `atStart` while
// the store held `stored`: the price list and profile as they are `now`, except that one still
// as the run began is written as stored. A price list or profile named on the command line thus
// serves one run, unless the user chooses another in the window.
CSettings SettingsToWriteBack(const CSettings& stored, const CSettings& atStart, const CSettings& now);

// Writes "CurrentCostFile" and "CurrentProfile". Returns false when the store failed.
bool WriteSettings(const CSettings& settings, ISettingsStore& store);
