/*
 * Gives the headless commands their arguments as UTF-8 and prepares the standard streams for them.
 * On Windows, PrepareCommandOutput switches standard output to binary mode and a console to UTF-8,
 * keeping the console's earlier code page in a file-level variable that an exit handler restores.
 * AttachParentConsole connects only the streams the parent did not hand over. Elsewhere, preparing
 * only ignores SIGPIPE, and attaching does nothing.
 */
#include "Console.h"

#ifdef _WIN32
#include "data/Platform.h"
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        // Starts at 1 to skip the program's name, as `argv + 1` does below.
        for (int i = 1; i < count; ++i)
            args.push_back(Utf8FromWide(wide[i]));
        ::LocalFree(wide);
        return args;
    }
#endif
    // Also the way out on Windows when the wide command line cannot be split; `argv` is then used
    // as it stands.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

#ifdef _WIN32

namespace {

// Zero means there is nothing to restore; it is set only after the switch to UTF-8 succeeded.
UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage()
{
    if (g_consoleCodePage != 0)
        ::SetConsoleOutputCP(g_consoleCodePage);
}

// A standard handle that the parent handed over: a file, a pipe or a console.
bool HandleGiven(DWORD which)
{
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void PrepareCommandOutput()
{
    // Flushed first, so text already buffered is written before the mode changes.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    // The texts are UTF-8; a console shows them so while the program runs, then goes back to
    // its own code page.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != INVALID_HANDLE_VALUE && ::GetFileType(out) == FILE_TYPE_CHAR) {
        const UINT previous = ::GetConsoleOutputCP();
        // A previous page of 0 means the query failed, and one that is already UTF-8 needs no
        // switch; the exit handler is registered only when the page really changed.
        if (previous != 0 && previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
            g_consoleCodePage = previous;
            std::atexit(RestoreConsoleCodePage);
        }
    }
}

bool AttachParentConsole()
{
    const bool out = HandleGiven(STD_OUTPUT_HANDLE);
    const bool err = HandleGiven(STD_ERROR_HANDLE);
    // With both streams handed over there is nothing to connect, so it returns false without
    // attaching; it also returns false when there is no parent console to attach to.
    if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // Only a stream that was not handed over is reopened on the console; a redirected one keeps
    // its file or pipe.
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    return true;
}

#else

void PrepareCommandOutput()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool AttachParentConsole()
{
    return false;
}

#endif
