// The program's main, shared by every build: with the window (Qt), without it, and on Windows
// the console companion of the window's program.

#include "app/Commands.h"
#include "app/Console.h"

#ifdef VELDRAS_WITH_WINDOW
#include "app/ui/QtSettingsStore.h"
int RunCalculatorWindow(int argc, char** argv, const CCommandLine& line);
#elif defined(_WIN32)
#include "app/RegistrySettingsStore.h"
#else
#include "data/Settings.h"
#endif

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A save beyond the file size limit (ulimit -f) fails with "File too large" and is reported
    // like any failed save, instead of ending the program and losing the unsaved order.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#if defined(_WIN32) && defined(VELDRAS_WITH_WINDOW)
    // The window's program is built without a console, so that none opens beside the window;
    // a command typed in a console still prints there.
    AttachParentConsole();
#endif
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    CCommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        std::cerr << "veldras-calc: " << error << "\n" << UsageText();
        return 2;
    }
    if (line.m_help || line.m_version || !line.m_command.empty()) {
        // Headless: no display is needed, and the settings are read but never written.
        PrepareCommandOutput();
        // Only the streams write to standard output and error: they need not keep in step with
        // the C library's, which makes printing millions of lines several times faster.
        std::ios::sync_with_stdio(false);
#ifdef VELDRAS_WITH_WINDOW
        CQtSettingsStore store;
#elif defined(_WIN32)
        // The key the window's settings live in, read directly.
        CRegistrySettingsStore store;
#else
        // Without the window there is no reader of its settings file: the defaults hold.
        CMemorySettingsStore store;
#endif
        SetCommandEndsProcess(true);
        return RunHeadless(line, store, std::cout, std::cerr);
    }
#ifdef VELDRAS_WITH_WINDOW
    return RunCalculatorWindow(argc, argv, line);
#elif defined(VELDRAS_CONSOLE_COMPANION)
    std::cerr << "veldras-calc-cli: this program runs the headless commands only; the window is "
                 "veldras-calc.exe. See veldras-calc-cli --help\n";
    return 1;
#else
    std::cerr << "veldras-calc: the window is not built into this program; for the headless commands see "
                 "veldras-calc --help\n";
    return 1;
#endif
}
