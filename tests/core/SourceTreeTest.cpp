// Every path in the source tree must be one that Windows can check out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Why Windows refuses `name` as a file or folder name, or empty when it takes it.
std::string WindowsObjection(const std::string& name)
{
    for (const char c : name) {
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return std::string("the character '") + c + "'";
        if (static_cast<unsigned char>(c) < 32)
            return "a control character";
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return "a trailing dot or space";
    return {};
}

TEST(SourceTree, NamesThatWindowsRefusesAreFound)
{
    const std::pair<const char*, bool> cases[] = {
        {"Smithing - Edges", true},
        {"Smithing:Edges", false},
        {"a<b", false},
        {"a>b", false},
        {"say \"hi\"", false},
        {"a|b", false},
        {"why?", false},
        {"*.xml", false},
        {"name.", false},
        {"name ", false},
        {"tab\there", false},
        {".gitignore", true},
    };
    for (const auto& [name, fine] : cases)
        EXPECT_EQ(WindowsObjection(name).empty(), fine) << name;
}

// Walks the source tree, leaving out hidden folders (the repository's own) and build trees.
TEST(SourceTree, EveryPathCanBeCheckedOutOnWindows)
{
    const fs::path root = VELDRAS_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "data")) << root;
    std::vector<std::string> refused;
    size_t seen = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && !it->is_symlink() &&
            ((name.size() > 1 && name.front() == '.') || fs::exists(it->path() / "CMakeCache.txt"))) {
            it.disable_recursion_pending();
            continue;
        }
        ++seen;
        const std::string objection = WindowsObjection(name);
        if (!objection.empty())
            refused.push_back(fs::relative(it->path(), root).string() + ": " + objection);
    }
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_GT(seen, 100u);
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
}

} // namespace
