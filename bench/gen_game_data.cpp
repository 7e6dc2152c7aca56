// veldras-gen-data: writes a game-sized data directory, or an order file for an existing one.
//
//   veldras-gen-data OUTDIR [--formulas N] [--techniques N] [--crafts N] [--groups N]
//                           [--components N] [--profiles N] [--seed S]
//   veldras-gen-data --order FILE --lines N --data-dir DIR [--seed S]
//
// Exit status: 0 on success, 1 when writing fails, 2 on a usage error.

#include "GameDataGenerator.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The full help, printed to standard output by -h or --help with exit status 0; Usage prints a
// shorter form to standard error.
const char* const kUsage =
    "usage: veldras-gen-data OUTDIR [--formulas N] [--techniques N] [--crafts N] [--groups N]\n"
    "                               [--components N] [--profiles N] [--seed S]\n"
    "       veldras-gen-data --order FILE --lines N --data-dir DIR [--seed S]\n"
    "\n"
    "The first form writes a complete data directory (Crafts, Techs, Components, Profiles, Orders,\n"
    "Tmp, History.xml) of the given size into OUTDIR, which must be new, empty, or an earlier output\n"
    "of this command. Defaults: 24 crafts, 20000 formulas, 40 technique groups, 3000 techniques,\n"
    "2500 components, 6 profiles, seed 1.\n"
    "The second form writes an order of N lines naming formulas and techniques found in DIR.\n";

// Returns 2, so a caller can end main with "return Usage(...)" and exit with the usage-error
// status.
int Usage(const std::string& message)
{
    std::cerr << "veldras-gen-data: " << message << "\n"
              << "usage: veldras-gen-data OUTDIR [--formulas N] [--techniques N] [--seed S] ...\n"
              << "       veldras-gen-data --order FILE --lines N --data-dir DIR [--seed S]\n"
              << "(--help tells more)\n";
    return 2;
}

// A whole argument as a number in [min, max]; false for anything else.
template <class T> bool ParseNumber(std::string_view text, T min, T max, T& value)
{
    T v{};
    // The whole text must be consumed: "12x" stops at 'x' and is refused, and so are a leading
    // space or '+'. A value too large for T gives an error code and is refused. A value outside
    // [min, max] is refused as well, and in each of these cases value is left unchanged.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return false;
    value = v;
    return true;
}

struct SDirStats
{
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
};

SDirStats Measure(const fs::path& dir)
{
    SDirStats stats;
    std::error_code ec;
    // The error-code form of the iterator ends the walk quietly at the first error instead of
    // throwing, so the totals may cover only part of the directory.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            ++stats.files;
            stats.bytes += it->file_size(ec);
        }
    }
    return stats;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // argv[0], the program name, is skipped.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("missing arguments");

    CGameDataSize size;
    unsigned seed = 1;
    std::string outDir, orderFile, dataDir;
    // -1 marks "--lines not given", since 0 is an accepted count.
    int lines = -1;
    constexpr int kMaxCount = 10000000;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Any argument longer than two characters that starts with "--" is an option, and it
        // always takes the next argument as its value, even one that itself starts with "--". A
        // lone "-" or "--" is taken as OUTDIR.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (i + 1 >= args.size())
                return Usage("option " + a + " needs a value");
            const std::string& v = args[++i];
            bool ok = true;
            if (a == "--formulas")
                ok = ParseNumber(v, 1, kMaxCount, size.formulas);
            else if (a == "--techniques")
                ok = ParseNumber(v, 0, kMaxCount, size.techniques);
            else if (a == "--crafts")
                ok = ParseNumber(v, 2, 10000, size.crafts);
            else if (a == "--groups")
                ok = ParseNumber(v, 1, 10000, size.techniqueGroups);
            else if (a == "--components")
                ok = ParseNumber(v, 10, kMaxCount, size.components);
            else if (a == "--profiles")
                ok = ParseNumber(v, 1, 1000, size.profiles);
            else if (a == "--seed")
                ok = ParseNumber(v, 0u, 4294967295u, seed);
            else if (a == "--lines")
                ok = ParseNumber(v, 0, kMaxCount, lines);
            else if (a == "--order")
                orderFile = v;
            else if (a == "--data-dir")
                dataDir = v;
            else
                return Usage("unknown option " + a);
            // Only the numeric options can fail here; --order and --data-dir accept any string.
            if (!ok)
                return Usage("bad value '" + v + "' for " + a);
        } else if (outDir.empty()) {
            // The first non-option argument is OUTDIR; a second one is a usage error.
            outDir = a;
        } else {
            return Usage("unexpected argument " + a);
        }
    }

    // Timing starts after parsing, so the printed seconds cover only generation.
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!orderFile.empty() || !dataDir.empty() || lines >= 0) {
        if (!outDir.empty())
            return Usage("an order is written with --order FILE; OUTDIR is not taken with it");
        if (orderFile.empty() || dataDir.empty() || lines < 0)
            return Usage("writing an order needs --order FILE, --lines N and --data-dir DIR");
        // On failure GenerateOrder fills error, which is printed before exiting with status 1.
        if (!GenerateOrder(dataDir, orderFile, lines, seed, &error)) {
            std::cerr << "veldras-gen-data: " << error << "\n";
            return 1;
        }
        std::cout << "wrote " << orderFile << ": an order of " << lines << " lines from " << dataDir << " (seed "
                  << seed << ", " << SecondsSince(start) << " s)\n";
        return 0;
    }

    // Without any order option, OUTDIR is required and a data directory is generated.
    if (outDir.empty())
        return Usage("missing OUTDIR");
    if (!GenerateGameData(outDir, size, seed, &error)) {
        std::cerr << "veldras-gen-data: " << error << "\n";
        return 1;
    }
    // The written directory is walked again to report its file count and total bytes.
    const SDirStats stats = Measure(outDir);
    std::cout << "wrote " << outDir << " (seed " << seed << ", " << SecondsSince(start) << " s)\n"
              << "  crafts:           " << size.crafts << " (Subcomponents included)\n"
              << "  formulas:         " << size.formulas << "\n"
              << "  technique groups: " << size.techniqueGroups << "\n"
              << "  techniques:       " << size.techniques << "\n"
              << "  components:       " << size.components << " raw, priced with the subcomponents in Components/\n"
              << "  profiles:         " << size.profiles << "\n"
              << "  order:            Orders/Sample.xml, 25 lines\n"
              << "  files:            " << stats.files << ", " << stats.bytes << " bytes\n";
    return 0;
}
