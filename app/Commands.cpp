#include "Commands.h"

#include "data/Repository.h"
#include "data/TextUtil.h"

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#ifndef VELDRAS_VERSION
#define VELDRAS_VERSION "0.0.0"
#endif

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
               bool& matched, std::string& error)
{
    const std::string& a = args[i];
    matched = false;
    if (a == name) {
        matched = true;
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        matched = true;
        value = a.substr(name.size() + 1);
    }
    return true;
}

// Loads the data directory as start-up does, then applies --profile and --price-list.
int LoadForCommand(const CCommandLine& line, ISettingsStore& store, CRepository& repo, std::ostream& err)
{
    LoadRepository(repo, store, ResolveDataDir(line));
    if (!line.m_profile.empty())
        repo.m_settings.m_currentProfile = line.m_profile;
    if (!line.m_priceList.empty() && !repo.LoadPriceList(line.m_priceList)) {
        err << "File is not a valid Cost File\n";
        return 1;
    }
    return 0;
}

int RunSummary(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    if (!line.m_args.empty()) {
        err << "summary: unexpected argument " << line.m_args.front() << "\n" << UsageText();
        return 2;
    }
    CRepository repo;
    if (int status = LoadForCommand(line, store, repo, err))
        return status;
    out << "crafts: " << repo.Crafts().size() << "\n"
        << "formulas: " << repo.FormulaCount() << "\n"
        << "technique groups: " << repo.TechniqueGroups().size() << "\n"
        << "techniques: " << repo.TechniqueCount() << "\n"
        << "price list: " << repo.CurrentCostFile() << "\n"
        << "components: " << repo.m_priceList.Entries().size() << "\n"
        << "profiles: " << repo.m_profiles.Profiles().size() << "\n"
        << "history items: " << repo.m_history.m_items.size() << "\n"
        << "latest version: " << repo.m_history.m_latestVersion << "\n";
    return 0;
}

using CommandFn = std::function<int(const CCommandLine&, ISettingsStore&, std::ostream&, std::ostream&)>;

const std::map<std::string, CommandFn>& Commands()
{
    static const std::map<std::string, CommandFn> commands = {
        {"summary", RunSummary},
    };
    return commands;
}

} // namespace

const char* UsageText()
{
    return "Usage: veldras-calc [--data-dir DIR] [--profile NAME] [--price-list FILE] [COMMAND ...]\n"
           "\n"
           "Without a command the calculator opens its window on DIR (default: ./Config).\n"
           "\n"
           "Commands:\n"
           "  summary      load the data directory and count what it holds\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR     the data directory (default: the current directory + /Config)\n"
           "  --profile NAME     the current profile for this run\n"
           "  --price-list FILE  the price list for this run\n"
           "  --help             show this text\n"
           "  --version          show the program's version\n";
}

const char* ProgramVersion()
{
    return VELDRAS_VERSION;
}

bool ParseCommandLine(const std::vector<std::string>& args, CCommandLine& line, std::string& error)
{
    line = CCommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool matched = false;
        for (auto [name, target] : {std::pair<const char*, std::string*>{"--data-dir", &line.m_dataDir},
                                    {"--profile", &line.m_profile},
                                    {"--price-list", &line.m_priceList}}) {
            if (!TakeValue(args, i, name, *target, matched, error))
                return false;
            if (matched)
                break;
        }
        if (matched)
            continue;
        if (a == "--help" || a == "-h") {
            line.m_help = true;
        } else if (a == "--version") {
            line.m_version = true;
        } else if (line.m_command.empty()) {
            if (!a.empty() && a[0] == '-') {
                error = "unknown option " + a;
                return false;
            }
            line.m_command = a;
        } else {
            line.m_args.push_back(a);
        }
    }
    return true;
}

std::string ResolveDataDir(const CCommandLine& line)
{
    if (!line.m_dataDir.empty())
        return line.m_dataDir;
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    return JoinPath(ec ? "." : cwd, "Config");
}

int RunHeadless(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    if (line.m_help) {
        out << UsageText();
        return 0;
    }
    if (line.m_version) {
        out << "veldras-calc " << ProgramVersion() << "\n";
        return 0;
    }
    auto it = Commands().find(line.m_command);
    if (it == Commands().end()) {
        err << "veldras-calc: unknown command " << line.m_command << "\n" << UsageText();
        return 2;
    }
    return it->second(line, store, out, err);
}

int RunCommandLine(const std::vector<std::string>& args, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    CCommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        err << "veldras-calc: " << error << "\n" << UsageText();
        return 2;
    }
    return RunHeadless(line, store, out, err);
}
