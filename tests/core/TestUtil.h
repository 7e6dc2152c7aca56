#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory under the system's temporary folder, removed when the test ends. Paths are
// UTF-8 texts with the platform's separator.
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
// A text of "\n"-ended lines with the platform's line ends, as the program writes them.
std::string WithLineEnds(std::string_view text);

// What a program run printed and returned.
struct CRun
{
    int status = -1;
    std::string out;
    std::string err;
};
// Runs `program` with `args` (UTF-8 texts, passed as they are, without a shell) and collects
// its standard output and error. With `brokenOutput`, its standard output is a pipe that nobody
// reads any more.
CRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool brokenOutput = false);
