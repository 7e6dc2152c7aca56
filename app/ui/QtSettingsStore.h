#pragma once

#include "data/Settings.h"

#include <memory>

class QSettings;

// The settings store of the program: QSettings under the organisation "VMZ" in the user's
// configuration directory (the registry's HKEY_CURRENT_USER\Software\VMZ on Windows,
// ~/.config/VMZ.conf on Linux). Values are kept as UTF-8 bytes, the way the engine holds texts.
class CQtSettingsStore : public ISettingsStore
{
public:
    CQtSettingsStore();
    ~CQtSettingsStore() override;

    bool OpenKey() override;
    std::vector<std::pair<std::string, std::string>> EnumValues() override;
    bool CreateKey() override;
    bool SetValue(const std::string& name, const std::string& value) override;

private:
    std::unique_ptr<QSettings> m_settings;
};
