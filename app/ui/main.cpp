#include "app/Commands.h"
#include "app/ui/QtSettingsStore.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int RunCalculatorWindow(int argc, char** argv, const CCommandLine& line);

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A save beyond the file size limit (ulimit -f) fails with "File too large" and is reported
    // like any failed save, instead of ending the program and losing the unsaved order.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    CCommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        std::cerr << "veldras-calc: " << error << "\n" << UsageText();
        return 2;
    }
    if (line.m_help || line.m_version || !line.m_command.empty()) {
        // Headless: no display is needed, and the settings are read but never written. A reader
        // that goes away (a closed pipe) makes the writes fail, which the commands report.
#ifdef SIGPIPE
        std::signal(SIGPIPE, SIG_IGN);
#endif
        // Only the streams write to standard output and error: they need not keep in step with
        // the C library's, which makes printing millions of lines several times faster.
        std::ios::sync_with_stdio(false);
        CQtSettingsStore store;
        return RunHeadless(line, store, std::cout, std::cerr);
    }
    return RunCalculatorWindow(argc, argv, line);
}
