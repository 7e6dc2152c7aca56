// A whole data directory built from the input, loaded as start-up loads it, then driven through
// the headless commands: summary, the formula and technique queries and the report in every
// format. The input is a little archive: pieces that begin with a line "##K", where the letter
// K says where the piece goes:
//   c  a craft file          (Crafts/A or Crafts/B)     u  a subcomponent file (Crafts/Subcomponents)
//   t  a technique file      (Techs/General)            e  a technique file (Techs/Smithing:Edges)
//   p  a price list          (Components)               f  a profile (Profiles)
//   h  the version history   (History.xml)              o  the order given to "report"
//   n  the profile to use (the piece's text)
// Text before the first "##" line is a craft file too.
#include "FuzzCheck.h"

#include "app/Commands.h"
#include "data/Repository.h"
#include "data/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir()
{
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (base / "veldras-fuzz-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        return fs::path(name);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkDir(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return dir;
}

void WriteFile(const fs::path& path, std::string_view content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

int Run(const std::vector<std::string>& args, std::string* out = nullptr)
{
    CMemorySettingsStore store;
    std::ostringstream o, e;
    const int status = RunCommandLine(args, store, o, e);
    if (out)
        *out = o.str();
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A line break in front, so that a marker may open the input.
    const std::string text = "\n" + FuzzText(data, size);
    const fs::path root = WorkDir();
    std::error_code ec;
    fs::remove_all(root / "Config", ec);
    const fs::path config = root / "Config";
    fs::create_directories(config);

    const fs::path order = root / "order.xml";
    std::string profile;
    size_t pos = 0;
    char kind = 'c';
    for (int piece = 0; pos <= text.size(); ++piece) {
        size_t next = text.find("\n##", pos);
        const size_t end = next == std::string::npos ? text.size() : next + 1;
        const std::string_view content = std::string_view(text).substr(pos, end - pos);
        const std::string file = "F" + std::to_string(piece) + ".xml";
        switch (kind) {
        case 'u':
            WriteFile(config / "Crafts" / "Subcomponents" / file, content);
            break;
        case 't':
            WriteFile(config / "Techs" / "General" / file, content);
            break;
        case 'e':
            WriteFile(config / "Techs" / "Smithing:Edges" / file, content);
            break;
        case 'p':
            WriteFile(config / "Components" / file, content);
            break;
        case 'f':
            WriteFile(config / "Profiles" / file, content);
            break;
        case 'h':
            WriteFile(config / "History.xml", content);
            break;
        case 'o':
            WriteFile(order, content);
            break;
        case 'n':
            profile = std::string(content.substr(0, content.find('\n')));
            break;
        default:
            WriteFile(config / "Crafts" / (piece % 2 ? "A" : "B") / file, content);
            break;
        }
        if (next == std::string::npos)
            break;
        // The marker line: "##" and the letter; the rest of the line is ignored.
        pos = next + 3;
        kind = pos < text.size() ? text[pos] : 'c';
        const size_t eol = text.find('\n', pos);
        pos = eol == std::string::npos ? text.size() + 1 : eol + 1;
    }

    CRepository repo;
    CMemorySettingsStore store;
    LoadRepository(repo, store, config.string());
    std::string summary;
    FUZZ_CHECK(Run({"--data-dir", config.string(), "summary"}, &summary) == 0);
    FUZZ_CHECK(summary.find("formulas: " + std::to_string(repo.FormulaCount()) + "\n") != std::string::npos);

    std::vector<std::string> common = {"--data-dir", config.string()};
    if (!profile.empty())
        common.push_back("--profile=" + profile);
    // The first formulas of the first crafts, with every technique that the repository has
    // (up to a few), through both queries.
    std::vector<std::string> techs;
    for (const CCraft& g : repo.TechniqueGroups())
        for (const CTechnique& t : g.m_formulas)
            if (techs.size() < 6)
                techs.push_back(t.m_name);
    int queries = 0;
    for (const CCraft& c : repo.Crafts()) {
        for (const CFormula& f : c.m_formulas) {
            if (++queries > 4)
                break;
            for (const char* command : {"formula", "techniques"}) {
                // Names are given as "--option=NAME": a name may itself begin with "--".
                std::vector<std::string> args = common;
                args.insert(args.end(), {command, "--craft=" + c.m_name, "--formula=" + f.m_name});
                for (const std::string& t : techs)
                    args.push_back("--tech=" + t);
                const int status = Run(args);
                FUZZ_CHECK(status == 0 || status == 1);
            }
        }
    }
    if (fs::exists(order)) {
        for (const char* format : {"table", "csv", "html"}) {
            std::vector<std::string> args = common;
            args.insert(
                args.end(),
                {"report", "--order", order.string(), "--charge", "--per-item", "--markup", "--format", format});
            const int status = Run(args);
            FUZZ_CHECK(status == 0 || status == 1);
        }
    }
    fs::remove(order, ec);
    return 0;
}
