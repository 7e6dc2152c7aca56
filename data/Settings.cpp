#include "Settings.h"

#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool CMemorySettingsStore::CreateKey()
{
    m_exists = true;
    return true;
}

bool CMemorySettingsStore::SetValue(const std::string& name, const std::string& value)
{
    if (!m_exists)
        return false;
    // One value per name whatever its letters' case: the first value of that name takes the
    // new name and text in its place, any others of that name go.
    auto it =
        std::find_if(m_values.begin(), m_values.end(), [&](const auto& v) { return EqualsNoCase(v.first, name); });
    if (it == m_values.end()) {
        m_values.emplace_back(name, value);
        return true;
    }
    *it = {name, value};
    m_values.erase(
        std::remove_if(std::next(it), m_values.end(), [&](const auto& v) { return EqualsNoCase(v.first, name); }),
        m_values.end());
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
        // A value too long for the settings is passed over; the values after it are still read,
        // so one long path (a price list deep in folders) cannot cost the others.
        if (name.size() > kMaxSettingLength || raw.size() > kMaxSettingLength)
            continue;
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

CSettings SettingsToWriteBack(const CSettings& stored, const CSettings& atStart, const CSettings& now)
{
    CSettings out = now;
    if (now.m_currentCostFile == atStart.m_currentCostFile)
        out.m_currentCostFile = stored.m_currentCostFile;
    if (now.m_currentProfile == atStart.m_currentProfile)
        out.m_currentProfile = stored.m_currentProfile;
    return out;
}

bool WriteSettings(const CSettings& settings, ISettingsStore& store)
{
    if (!store.CreateKey())
        return false;
    bool ok = store.SetValue("CurrentCostFile", settings.m_currentCostFile);
    ok = store.SetValue("CurrentProfile", settings.m_currentProfile) && ok;
    return ok;
}
