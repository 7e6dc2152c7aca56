#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// The program, for the tests that run it. Built without the windows (VELDRAS_BUILD_UI off) there
// is none, and those tests skip.
#ifndef VELDRAS_CALC
#define VELDRAS_CALC ""
#endif
#define SKIP_WITHOUT_PROGRAM()                                                                                         \
    if (std::string_view(VELDRAS_CALC).empty())                                                                        \
    GTEST_SKIP() << "the program is not built (VELDRAS_BUILD_UI is off)"

// A fresh directory under the system's temporary folder, removed when the test ends.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    const std::string& Path() const { return m_path; }
    // Writes `content` to `relative` (creating parent directories) and returns its full path.
    std::string Write(const std::string& relative, std::string_view content) const;
    std::string Sub(const std::string& relative) const;

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
// The path of a fixture file in tests/data.
std::string TestData(const std::string& relative);
