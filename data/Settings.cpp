#include "Settings.h"

#include "TextUtil.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool CMemorySettingsStore::CreateKey()
{
    if (m_failWrites)
        return false;
    m_exists = true;
    return true;
}

bool CMemorySettingsStore::SetValue(const std::string& name, const std::string& value)
{
    if (m_failWrites || !m_exists)
        return false;
    // One value per name whatever the letters' case, as in the registry.
    for (auto& [n, v] : m_values)
        if (SameNameNoCase(n, name)) {
            v = value;
            return true;
        }
    m_values.emplace_back(name, value);
    return true;
}

void ReadSettings(CSettings& settings, ISettingsStore& store, const std::string& dataDir)
{
    settings.m_currentCostFile = "ComponentCosts_ICE.xml";
    settings.m_currentProfile = "Optimum.xml";
    settings.m_costDir = JoinPath(dataDir, "Components");
    settings.m_orderDir = JoinPath(dataDir, "Orders");
    settings.m_profileDir = JoinPath(dataDir, "Profiles");
    settings.m_tmpDir = JoinPath(dataDir, "Tmp");

    if (!store.OpenKey())
        return;
    for (const auto& [name, raw] : store.EnumValues()) {
        if (name.size() > kMaxSettingLength || raw.size() > kMaxSettingLength)
            break;
        // Values are zero-terminated texts: anything after an embedded zero is not part of it.
        const std::string value = raw.substr(0, raw.find('\0'));
        if (EqualsNoCase(name, "CurrentCostFile"))
            settings.m_currentCostFile = value;
        else if (EqualsNoCase(name, "CurrentProfile"))
            settings.m_currentProfile = value;
        else if (EqualsNoCase(name, "CostDir"))
            settings.m_costDir = value;
        else if (EqualsNoCase(name, "OrderDir"))
            settings.m_orderDir = value;
        else if (EqualsNoCase(name, "ProfileDir"))
            settings.m_profileDir = value;
        else if (EqualsNoCase(name, "ScaleDescription"))
            settings.m_scaleDescription = ParseLeadingInt(value);
    }
}

bool WriteSettings(const CSettings& settings, ISettingsStore& store)
{
    if (!store.CreateKey())
        return false;
    bool ok = store.SetValue("CurrentCostFile", settings.m_currentCostFile);
    ok = store.SetValue("CurrentProfile", settings.m_currentProfile) && ok;
    return ok;
}
