#include "TestUtil.h"

#include <atomic>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

CTempDir::CTempDir()
{
    static std::atomic<int> counter{0};
    std::random_device rd;
    const fs::path p = fs::temp_directory_path() /
        ("veldras-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(p);
    m_path = p.string();
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string CTempDir::Write(const std::string& relative, std::string_view content) const
{
    const fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return p.string();
}

std::string CTempDir::Sub(const std::string& relative) const
{
    return (fs::path(m_path) / relative).string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestData(const std::string& relative)
{
    return (fs::path(VELDRAS_TEST_DATA) / relative).string();
}
