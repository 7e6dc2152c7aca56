#pragma once

#include "app/DataDir.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ISettingsStore;

// The program's command line: common options, then an optional subcommand with its own options.
struct CCommandLine
{
    std::string m_dataDir;   // --data-dir; empty: ./Config, else the user's data folder
    std::string m_profile;   // --profile: the current profile name for this run
    std::string m_priceList; // --price-list: loaded as the current price list
    bool m_help = false;
    bool m_version = false;
    std::string m_command;           // empty: open the windows
    std::vector<std::string> m_args; // the subcommand's own arguments, in order
};

// Splits `args` (without the program name) into common options and the subcommand.
// Common options may stand before or after the subcommand. False on a usage error.
bool ParseCommandLine(const std::vector<std::string>& args, CCommandLine& line, std::string& error);

// The data directory for this run: the one the command line names, ./Config in the current
// directory, or `userDir` (the user's own data folder), in that order.
CDataDirChoice ChooseDataDir(const CCommandLine& line, const std::string& userDir);

// Runs --help, --version or a subcommand; returns the exit status (2 for usage errors,
// 1 when a named thing cannot be found). Reads the settings from `store`, never writes them.
int RunHeadless(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err);

// Runs `run` and returns its status; when it runs out of memory, says so on `err` as
// "veldras-calc: Out of memory " + `doing` (for instance "while making the report") and returns 1.
int RunOutOfMemoryGuarded(const std::string& doing, std::ostream& err, const std::function<int()>& run);

// Told by the program's main that the process ends when the command returns: what the command
// loaded is then left for the system to reclaim instead of being freed piece by piece. Off by
// default, for callers that run several commands in one process.
void SetCommandEndsProcess(bool endsProcess);

// Parses and runs in one step (used by the program's main and by tests).
int RunCommandLine(const std::vector<std::string>& args, ISettingsStore& store, std::ostream& out, std::ostream& err);

const char* UsageText();
const char* ProgramVersion();
