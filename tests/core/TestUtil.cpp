/*
 * Test helpers. CTempDir makes a uniquely named folder under the system temporary directory and
 * removes it, with all its contents, when destroyed. Its paths are passed around as UTF-8 texts
 * through PathText and PathFromText. RunProgram starts a program without a shell, collects its
 * standard output through a pipe and its standard error through a file in such a folder, and
 * returns the exit status. Windows and POSIX each have their own version of RunProgram.
 */
#include "TestUtil.h"

#include "data/Platform.h"
#include "data/TextUtil.h"

#include <atomic>
#include <cerrno>
#include <random>
#include <sstream>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// posix_spawn passes this, so the child gets the test process's environment.
extern char** environ;
#endif

namespace fs = std::filesystem;

CTempDir::CTempDir()
{
    // The counter makes every folder made in one process differ, and the two random numbers make
    // clashes between parallel test processes unlikely.
    static std::atomic<int> counter{0};
    std::random_device rd;
    const fs::path p = fs::temp_directory_path() /
        ("veldras-test-" + std::to_string(rd()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    // This overload throws on failure, so a test stops instead of writing into a folder that is
    // not there.
    fs::create_directories(p);
    m_path = PathText(p);
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(PathFromText(m_path), ec);
}

std::string CTempDir::Write(const std::string& relative, std::string_view content) const
{
    const fs::path p = PathFromText(Sub(relative));
    // Creating the parents lets `relative` name a file in nested subfolders such as "a/b.xml".
    fs::create_directories(p.parent_path());
    // Binary mode writes each "\n" as a single byte on every platform.
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return PathText(p);
}

std::string CTempDir::Sub(const std::string& relative) const
{
    // make_preferred turns the "/" in `relative` into the platform's separator, so returned paths
    // use one separator throughout.
    return PathText((PathFromText(m_path) / PathFromText(relative)).make_preferred());
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened yields an empty text.
    std::ifstream in(PathFromText(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestData(const std::string& relative)
{
    return PathText((PathFromText(VELDRAS_TEST_DATA) / PathFromText(relative)).make_preferred());
}

std::string WithLineEnds(std::string_view text)
{
    // Each "\n" is replaced by kLineEnd; if kLineEnd is "\r\n", "a\nb\n" becomes "a\r\nb\r\n".
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += kLineEnd;
        else
            out += c;
    }
    return out;
}

#ifdef _WIN32

namespace {

// One argument as the program's command line parser (CommandLineToArgvW) reads it back.
std::wstring QuoteArgument(const std::wstring& arg)
{
    // An empty argument still needs quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring q = L"\"";
    // Backslashes are doubled only before a quote or the closing quote, with one more to escape a
    // quote. For example, `a\"b` becomes `"a\\\"b"` and `dir name\` becomes `"dir name\\"`.
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            q.append(backslashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            q.append(backslashes * 2 + 1, L'\\');
        } else {
            q.append(backslashes, L'\\');
        }
        q += arg[i];
    }
    return q + L"\"";
}

} // namespace

CRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool brokenOutput)
{
    CRun run;
    CTempDir dir;
    std::wstring command = QuoteArgument(WideFromUtf8(program));
    for (const std::string& a : args)
        command += L" " + QuoteArgument(WideFromUtf8(a));

    // These handles are inheritable, so the child can receive the pipe's write end, the stderr
    // file and NUL.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // Closing the only read end before the start makes the child's writes to standard output fail.
    if (brokenOutput) {
        ::CloseHandle(readEnd);
        readEnd = nullptr;
    }
    // Standard error goes to a file rather than a second pipe, so the parent reads only one pipe
    // and a child that writes much to standard error cannot stall.
    const HANDLE errFile = ::CreateFileW(WideFromUtf8(dir.Sub("stderr")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE nul =
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul;
    si.hStdOutput = writeEnd;
    si.hStdError = errFile;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line buffer, so it gets the string's writable
    // data.
    const BOOL started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    ::CloseHandle(writeEnd);
    ::CloseHandle(errFile);
    ::CloseHandle(nul);
    // The parent's copy of the write end is closed, so ReadFile reports the end once the child's
    // copies are closed too.
    if (started) {
        char buf[4096];
        DWORD n = 0;
        // Reading to the end before waiting keeps a child whose output exceeds the pipe buffer
        // from blocking forever.
        while (readEnd && ::ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0)
            run.out.append(buf, n);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        // If the exit code cannot be read, status stays -1.
        if (::GetExitCodeProcess(pi.hProcess, &code))
            run.status = static_cast<int>(code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    if (readEnd)
        ::CloseHandle(readEnd);
    run.err = ReadFile(dir.Sub("stderr"));
    return run;
}

#else

CRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool brokenOutput)
{
    CRun run;
    CTempDir dir;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    if (brokenOutput) {
        ::close(fds[0]);
        fds[0] = -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a child that reads input gets end of file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The pipe's write end becomes descriptor 1. Both original pipe descriptors are then closed in
    // the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, dir.Sub("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fds[0] >= 0)
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so `program` must be a path to the executable.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        // A read interrupted by a signal (EINTR) is retried; any other error stops the reading,
        // and 0 means every write end is closed.
        while (fds[0] >= 0 && (n = ::read(fds[0], buf, sizeof buf)) != 0) {
            if (n > 0)
                run.out.append(buf, static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        int raw = 0;
        // An interrupted waitpid is retried, so a signal cannot lose the child's status.
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        // A child that did not exit normally, for example one killed by a signal, reports -1.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    if (fds[0] >= 0)
        ::close(fds[0]);
    // The child has been waited for by now, so its standard error file is complete.
    run.err = ReadFile(dir.Sub("stderr"));
    return run;
}

#endif
