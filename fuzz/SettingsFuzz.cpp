// The settings values as the store hands them over: one "name=value" a line, the value may hold
// any byte. Like the registry, the store holds one value per name whatever the letters' case, so
// a later line naming a value again is left out. What is read keeps to the store's limits, and
// what is written back reads back.
#include "FuzzCheck.h"

#include "data/Settings.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool HasName(const CMemorySettingsStore& store, const std::string& name)
{
    for (const auto& [n, v] : store.m_values)
        if (Lower(n) == Lower(name))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    CMemorySettingsStore store;
    store.m_exists = size > 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(pos, end - pos);
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        if (!HasName(store, name))
            store.m_values.emplace_back(name, eq == std::string::npos ? std::string() : entry.substr(eq + 1));
        pos = end + 1;
    }

    CSettings settings;
    ReadSettings(settings, store, "/data");
    for (const std::string* s : {&settings.m_currentCostFile, &settings.m_currentProfile, &settings.m_costDir,
                                 &settings.m_orderDir, &settings.m_profileDir}) {
        FUZZ_CHECK(s->size() <= kMaxSettingLength || s->rfind("/data/", 0) == 0);
        FUZZ_CHECK(s->find('\0') == std::string::npos);
    }
    FUZZ_CHECK(settings.m_tmpDir == "/data/Tmp");

    FUZZ_CHECK(WriteSettings(settings, store));
    CSettings back;
    ReadSettings(back, store, "/data");
    FUZZ_CHECK(back.m_currentCostFile == settings.m_currentCostFile);
    FUZZ_CHECK(back.m_currentProfile == settings.m_currentProfile);
    return 0;
}
