#include "TextUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

int32_t ParseLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsTagSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit; // keep scanning the digits, but never past the limit
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string IntToString(int64_t value)
{
    return std::to_string(value);
}

std::string JoinPath(std::string_view dir, std::string_view name)
{
    std::string out(dir);
#ifdef _WIN32
    const char sep = '\\';
    if (!out.empty() && out.back() != '\\' && out.back() != '/')
#else
    const char sep = '/';
    if (!out.empty() && out.back() != '/')
#endif
        out += sep;
    out += name;
    return out;
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    // Read in one piece when the size is known, then whatever follows (a file that grew).
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec); // fails for directories
    if (!ec && size > 0 && size < (std::uintmax_t(1) << 40)) {
        out.resize(static_cast<size_t>(size));
        out.resize(std::fread(out.data(), 1, out.size(), f));
    }
    char buf[1 << 16];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        out.append(buf, n);
        if (n < sizeof buf)
            break;
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool AtomicWriteFile(const std::string& path, std::string_view content)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.filename().empty())
        return false;
    // The temporary file lives in the target's directory so that the rename stays on one
    // file system and is atomic.
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::string tmpLeaf = ".";
    tmpLeaf += target.filename().string();
    tmpLeaf += ".tmp";
    tmpLeaf += std::to_string(rng() % 1000000);
    const fs::path tmp = target.parent_path() / tmpLeaf;
    const std::string tmpName = tmp.string();

    std::FILE* f = std::fopen(tmpName.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = (std::fflush(f) == 0) && ok;
#ifndef _WIN32
    ok = ok && ::fsync(::fileno(f)) == 0;
#endif
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(tmp, ec);
    return ok;
}
