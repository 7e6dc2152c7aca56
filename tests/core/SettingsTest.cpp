/*
 * Tests how settings are read from and written back to a settings store. ReadSettings fills a
 * CSettings from the store's values, using defaults and folders under the given base path for
 * anything absent or passed over. WriteSettings stores the two current-file values, and
 * SettingsToWriteBack decides which of them persist. Most tests drive the in-memory store and
 * inspect its m_exists and m_values fields directly. On Windows, the registry store is checked on
 * a throwaway key under the current user.
 */
#include "data/Settings.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "app/RegistrySettingsStore.h"

#include <algorithm>
#include <random>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

TEST(Settings, DefaultsWhenTheStoreHasNoKey)
{
    CMemorySettingsStore store;
    CSettings s;
    // The base path matters only for the defaults: each folder default is that path joined with a
    // fixed subfolder name.
    ReadSettings(s, store, "/data/Config");
    EXPECT_EQ(s.m_currentCostFile, "ComponentCosts_ICE.xml");
    EXPECT_EQ(s.m_currentProfile, "Optimum.xml");
    EXPECT_EQ(s.m_costDir, JoinPath("/data/Config", "Components"));
    EXPECT_EQ(s.m_orderDir, JoinPath("/data/Config", "Orders"));
    EXPECT_EQ(s.m_profileDir, JoinPath("/data/Config", "Profiles"));
    EXPECT_EQ(s.m_tmpDir, JoinPath("/data/Config", "Tmp"));
    EXPECT_EQ(s.m_scaleDescription, 0);
    // An absent key is only read around: m_exists stays false, so a first start leaves the store
    // untouched.
    EXPECT_FALSE(store.m_exists); // reading never creates the key
}

TEST(Settings, ValuesMatchByNameWithoutCaseAndOverlongValuesArePassedOver)
{
    CMemorySettingsStore store;
    store.m_exists = true;
    // Both 512-character entries, one a value and one a name, are skipped, while the later
    // 511-character CostDir is taken, so the accepted length stops at 511.
    store.m_values = {
        {"currentprofile", "Apprentice.xml"},
        {"SCALEDESCRIPTION", "25"},
        {"OrderDir", "/orders"},
        {"Unknown", "x"},
        {"CostDir", std::string(512, 'c')},
        {std::string(512, 'n'), "x"},
        {"ProfileDir", "/profiles"},
        {"CostDir", std::string(511, 'd')},
    };
    CSettings s;
    ReadSettings(s, store, "/d");
    EXPECT_EQ(s.m_currentProfile, "Apprentice.xml");
    EXPECT_EQ(s.m_scaleDescription, 25);
    EXPECT_EQ(s.m_orderDir, "/orders");
    EXPECT_EQ(s.m_profileDir, "/profiles"); // read after the long values
    EXPECT_EQ(s.m_costDir, std::string(511, 'd'));

    // Scale text parses like a leading integer: letters alone give 0, a sign is kept, and leading
    // space and trailing text are ignored, so " 7px" gives 7.
    const std::pair<const char*, int> scales[] = {{"abc", 0}, {"-10", -10}, {" 7px", 7}};
    for (auto [text, value] : scales) {
        store.m_values = {{"ScaleDescription", text}};
        ReadSettings(s, store, "/d");
        EXPECT_EQ(s.m_scaleDescription, value) << text;
    }
}

// The program itself may write a path longer than the settings hold (a price list deep in
// folders): the next start still reads the profile written beside it.
TEST(Settings, ALongValueWrittenBackCostsNoOtherValue)
{
    CMemorySettingsStore store;
    CSettings s;
    ReadSettings(s, store, "/d");
    // The path is over 600 characters, beyond what reading accepts.
    s.m_currentCostFile = "/deep" + std::string(600, 'x') + "/Costs.xml";
    s.m_currentProfile = "Journeyman.xml";
    ASSERT_TRUE(WriteSettings(s, store));

    CSettings back;
    ReadSettings(back, store, "/d");
    EXPECT_EQ(back.m_currentProfile, "Journeyman.xml");
    // The overlong value is passed over on the next read, so the default comes back instead of the
    // read stopping early.
    EXPECT_EQ(back.m_currentCostFile, "ComponentCosts_ICE.xml");
}

TEST(Settings, WriteCreatesTheKeyWithExactlyTwoValues)
{
    CMemorySettingsStore store;
    CSettings s;
    ReadSettings(s, store, "/d");
    s.m_currentProfile = "Journeyman.xml";
    ASSERT_TRUE(WriteSettings(s, store));
    EXPECT_TRUE(store.m_exists);
    // Only these two names are written, in this order, and nothing else is written even though the
    // key did not exist before.
    EXPECT_EQ(store.m_values,
              (std::vector<std::pair<std::string, std::string>>{{"CurrentCostFile", "ComponentCosts_ICE.xml"},
                                                                {"CurrentProfile", "Journeyman.xml"}}));

    // A store that cannot be written to.
    class CFailingStore : public ISettingsStore
    {
    public:
        // Every call fails, so WriteSettings must report the failure rather than claim success.
        bool OpenKey() override { return false; }
        std::vector<std::pair<std::string, std::string>> EnumValues() override { return {}; }
        bool CreateKey() override { return false; }
        bool SetValue(const std::string&, const std::string&) override { return false; }
    } failing;
    EXPECT_FALSE(WriteSettings(s, failing));
}

TEST(Settings, ValuesNamedForOneRunAreNotWrittenBack)
{
    CSettings stored;
    stored.m_currentCostFile = "Stored.xml";
    stored.m_currentProfile = "StoredProfile.xml";
    CSettings atStart = stored;
    atStart.m_currentCostFile = "RunOnly.xml";
    atStart.m_currentProfile = "RunOnlyProfile.xml";

    CSettings now = atStart;
    // Neither value changed during the run (now equals atStart), so both fall back to the stored
    // values, and the one-run names never reach the store.
    CSettings out = SettingsToWriteBack(stored, atStart, now);
    EXPECT_EQ(out.m_currentCostFile, "Stored.xml");
    EXPECT_EQ(out.m_currentProfile, "StoredProfile.xml");

    now.m_currentProfile = "Chosen.xml"; // chosen in the window: kept
    out = SettingsToWriteBack(stored, atStart, now);
    EXPECT_EQ(out.m_currentCostFile, "Stored.xml");
    EXPECT_EQ(out.m_currentProfile, "Chosen.xml");

    // Without values for one run, what the window changed is written as it is.
    now.m_currentCostFile = "Loaded.xml";
    // With atStart equal to stored, anything different in now counts as changed, so Loaded.xml is
    // kept.
    out = SettingsToWriteBack(stored, stored, now);
    EXPECT_EQ(out.m_currentCostFile, "Loaded.xml");
    EXPECT_EQ(out.m_currentProfile, "Chosen.xml");
}

TEST(Settings, WriteBackReplacesTheValueWhateverTheCaseOfItsName)
{
    // A hand-written lowercase name must not outlive the program's own write-back, or the next
    // start reads the old value again.
    CMemorySettingsStore store;
    store.m_exists = true;
    // The profile appears under two spellings; the first one read wins, which gives
    // Journeyman.xml.
    store.m_values = {{"currentprofile", "Journeyman.xml"}, {"OrderDir", "/orders"}, {"CURRENTPROFILE", "Old.xml"}};
    CSettings s;
    ReadSettings(s, store, "/d");
    s.m_currentProfile = "Apprentice.xml";
    ASSERT_TRUE(WriteSettings(s, store));

    CSettings back;
    ReadSettings(back, store, "/d");
    EXPECT_EQ(back.m_currentProfile, "Apprentice.xml");
    // The write renames the first match in place and drops the other spelling; the absent
    // CurrentCostFile is appended at the end.
    EXPECT_EQ(store.m_values,
              (std::vector<std::pair<std::string, std::string>>{{"CurrentProfile", "Apprentice.xml"},
                                                                {"OrderDir", "/orders"},
                                                                {"CurrentCostFile", "ComponentCosts_ICE.xml"}}));
}

} // namespace

#ifdef _WIN32

namespace {

// The registry store on a key of the test's own: one value per name whatever its case, texts
// beyond one code page, and the values QSettings or a person may have left in other forms.
TEST(RegistrySettingsStore, KeepsOneValuePerNameAndReadsEveryForm)
{
    // A random suffix keeps runs from meeting a key left by an earlier or parallel run.
    const std::string key = "Software\\VeldrasTest-" + std::to_string(std::random_device{}());
    {
        CRegistrySettingsStore store(key);
        // The key does not exist yet, so opening fails and writing before CreateKey is refused.
        EXPECT_FALSE(store.OpenKey());
        EXPECT_FALSE(store.SetValue("CurrentProfile", "x")); // not open for writing
        ASSERT_TRUE(store.CreateKey());
        EXPECT_TRUE(store.SetValue("CurrentProfile", "Épée 日本.xml"));
        // A name differing only in case replaces the same registry value, so exactly one
        // CurrentProfile remains.
        EXPECT_TRUE(store.SetValue("currentprofile", "Œuvre.xml"));
        EXPECT_TRUE(store.SetValue("CostDir", "@home"));

        HKEY raw = nullptr;
        // The key name is plain ASCII, so widening it char by char gives the right wide string.
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(key.begin(), key.end()).c_str(), 0, KEY_WRITE, &raw),
                  ERROR_SUCCESS);
        // SetValue takes text only, so the number and multi-string forms are written through the
        // raw API.
        const DWORD scale = 25;
        ::RegSetValueExW(raw, L"ScaleDescription", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&scale), sizeof scale);
        // A two-entry multi-string is expected back as the entries joined by ", ".
        const wchar_t list[] = L"a\0b\0";
        ::RegSetValueExW(raw, L"OrderDir", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list), sizeof list);
        ::RegCloseKey(raw);
    }
    CRegistrySettingsStore store(key);
    ASSERT_TRUE(store.OpenKey());
    auto values = store.EnumValues();
    // Sorting makes the comparison independent of the registry's enumeration order.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(
        values,
        (std::vector<std::pair<std::string, std::string>>{
            {"CostDir", "@home"}, {"CurrentProfile", "Œuvre.xml"}, {"OrderDir", "a, b"}, {"ScaleDescription", "25"}}));
    CSettings s;
    ReadSettings(s, store, "C:\\Data");
    EXPECT_EQ(s.m_currentProfile, "Œuvre.xml");
    EXPECT_EQ(s.m_scaleDescription, 25);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(key.begin(), key.end()).c_str());
}

} // namespace

#endif
