// The settings values as the store hands them over: one "name=value" a line, the value may hold
// any byte. What is read keeps to the store's limits, and what is written back reads back.
#include "FuzzCheck.h"

#include "data/Settings.h"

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
        if (eq == std::string::npos)
            store.m_values.emplace_back(entry, "");
        else
            store.m_values.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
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
