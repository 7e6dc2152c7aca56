#pragma once

#include "data/Settings.h"

#include <memory>
#include <string>

class QSettings;
class QString;
class QVariant;

// The settings store of the program, on QSettings. On Windows it is the registry key
// HKEY_CURRENT_USER\Software\VMZ, opened by its path so that the values sit in the key itself
// (an organisation without an application name would put them in a subkey); the per-user key
// needs no administrator rights to write, which the machine-wide key would. Elsewhere it is
// the file VMZ.conf in the user's configuration directory (~/.config/VMZ.conf on Linux).
// Values are kept as the engine holds them: a UTF-8 text as text, any other bytes as bytes, so
// that every value reads back byte for byte.
class CQtSettingsStore : public ISettingsStore
{
public:
    CQtSettingsStore();
    ~CQtSettingsStore() override;

    bool OpenKey() override;
    std::vector<std::pair<std::string, std::string>> EnumValues() override;
    bool CreateKey() override;
    bool SetValue(const std::string& name, const std::string& value) override;

    // The bytes of a stored value whatever type QSettings gave it: a value written by hand with
    // a comma in it reads as a list, which is joined back with ", ".
    static std::string ValueBytes(const QVariant& value);

private:
    std::unique_ptr<QSettings> m_settings;
};
