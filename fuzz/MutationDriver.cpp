// The main() of a fuzz target built without libFuzzer: it reads each seed file through the
// target unchanged, then feeds it a fixed number of mutated seeds. The test suite runs every
// target this way on every build; the mutations are seeded, so a failure repeats.
//
//   fuzz_TARGET ROUNDS SEED_FILE...
//
// With VELDRAS_FUZZ_FAILURE=FILE set, an input that makes the process abort (a failed check, or a
// sanitizer finding with abort_on_error=1) is written to FILE.
#include "FuzzCheck.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Slurp(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Byte-level mutations that keep some structure: flips, cuts, duplicated and dropped runs,
// inserted tag fragments and the bytes that readers must take in their stride.
std::string Mutate(const std::string& seed, std::mt19937& rng)
{
    static const std::string_view kFragments[] = {
        "<",
        ">",
        "</",
        "<item>",
        "</item>",
        "<craft>",
        "\n",
        "\r\n",
        "\r",
        "<order>",
        "<tech>",
        std::string_view("\0", 1),
        "99999999999999999999",
        "-",
        "m",
        "\xEF\xBB\xBF",
        "\xC3\x28",
        "##",
        "<component>",
        "<skill>",
        "<historyitem>",
        "<profilelist>",
        "<componentlist>",
        "=",
    };
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
        case 0:
            if (pos < s.size())
                s[pos] = static_cast<char>(rng());
            break;
        case 1:
            s.insert(pos, kFragments[rng() % (sizeof kFragments / sizeof *kFragments)]);
            break;
        case 2:
            s.erase(pos, rng() % 64);
            break;
        case 3: {
            const size_t from = s.empty() ? 0 : rng() % s.size();
            s.insert(pos, s.substr(from, rng() % 128));
            break;
        }
        case 4: {
            // A run of one short piece many times over: deep runs of a tag, many tiny lines.
            const size_t from = s.empty() ? 0 : rng() % s.size();
            const std::string piece = s.substr(from, 1 + rng() % 16);
            std::string run;
            for (int i = 0, n = 1 + static_cast<int>(rng() % 200); i < n; ++i)
                run += piece;
            s.insert(pos, run);
            break;
        }
        default:
            s.resize(pos);
            break;
        }
    }
    return s;
}

// The input being read, written to a file when a check or a sanitizer aborts the process, so
// that it can be kept and replayed.
const std::string* g_current = nullptr;
const char* g_failurePath = nullptr;

extern "C" void WriteFailingInput(int)
{
    if (g_current && g_failurePath) {
        const int fd = ::open(g_failurePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ssize_t ignored = ::write(fd, g_current->data(), g_current->size());
            (void)ignored;
            ::close(fd);
        }
        static const char kSaid[] = "the failing input is in the file named by VELDRAS_FUZZ_FAILURE\n";
        ssize_t ignored = ::write(2, kSaid, sizeof kSaid - 1);
        (void)ignored;
    }
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void Run(const std::string& input)
{
    g_current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    g_current = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS SEED_FILE...\n", argv[0]);
        return 2;
    }
    const long rounds = std::strtol(argv[1], nullptr, 10);
    g_failurePath = std::getenv("VELDRAS_FUZZ_FAILURE");
    if (g_failurePath)
        std::signal(SIGABRT, WriteFailingInput);
    std::vector<std::string> seeds;
    for (int i = 2; i < argc; ++i) {
        seeds.push_back(Slurp(argv[i]));
        Run(seeds.back());
    }
    std::mt19937 rng(12345);
    for (long r = 0; r < rounds; ++r)
        Run(Mutate(seeds[static_cast<size_t>(r) % seeds.size()], rng));
    std::printf("%zu seeds and %ld mutations read without a fault\n", seeds.size(), rounds);
    return 0;
}
