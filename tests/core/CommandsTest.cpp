/*
 * Runs the built command-line program as a child process with chosen arguments and checks its exit
 * status, standard output and standard error against expected files or literal texts. Most tests
 * put --data-dir first, pointing at a shared fixture or at a folder built in a CTempDir, so each
 * run reads only that data. Exit status 0 means success, 1 a failure at run time such as an
 * unreadable file or unwritable output, and 2 a usage error with the usage text on standard error.
 * The POSIX-only cases go through std::system so they can use shell redirections and limits. They
 * quote every pasted path with Quote and decode the raw result with WIFEXITED and WEXITSTATUS.
 */
#include "TestUtil.h"

#include "app/Commands.h"
#include "data/Platform.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// Wraps arg in single quotes for the POSIX shell, where only the quote itself is special inside
// single quotes. Each ' therefore becomes '\'' (close, escaped quote, reopen), so it's gives
// 'it'\''s'. Every path pasted into a std::system command goes through here, so spaces and
// non-ASCII names reach the program unchanged.
std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
#endif

// Runs the program with these arguments; standard output and error are collected.
CRun Calc(const std::vector<std::string>& args)
{
    // VELDRAS_CALC is the program's path as the build supplies it. Every test that needs no shell
    // features runs the program through here.
    return RunProgram(VELDRAS_CALC, args);
}

// The reason the system gives for a failure, as the program reports it.
#ifdef _WIN32
const std::string kNoSuchFile = SystemMessage(ERROR_FILE_NOT_FOUND);
// Windows has separate codes for a missing file and a missing folder; each expected text is what
// SystemMessage yields for its code. On POSIX both cases come from the same errno, so one text
// serves both.
const std::string kNoSuchFolder = SystemMessage(ERROR_PATH_NOT_FOUND);
#else
const std::string kNoSuchFile = "No such file or directory";
const std::string kNoSuchFolder = "No such file or directory";
#endif

// This is the shared fixture and an order inside it. Tests that need unusual contents build their
// own folder instead, so the fixture is never changed.
const std::string kData = TestData("cli/Config");
const std::string kOrder = TestData("cli/Config/Orders/Kit.xml");

// An expected output, with the platform's line ends.
std::string Expected(const std::string& name)
{
    // Expected files are stored once, and WithLineEnds converts them, so the same file serves
    // POSIX and Windows runs.
    return WithLineEnds(ReadFile(TestData("cli/expected/" + name)));
}

TEST(CommandsTest, OutputsMatchTheExpectedFiles)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each case holds the arguments after --data-dir and the name of its expected file. The two
    // table cases share report-kit.txt, which shows that the table is what report prints when
    // --format is absent. The helm case checks the --option=value spelling and a --profile given
    // before the command.
    const Case cases[] = {
        {{"formula", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Keen Edge", "--tech", "Fine Polish"},
         "formula-sword.txt"},
        {{"--profile", "Novice.xml", "formula", "--craft=Smithing", "--formula=Steel Helm", "--tech=Riveted Brim"},
         "formula-helm-novice.txt"},
        {{"techniques", "--craft", "Smithing", "--formula", "Iron Sword"}, "techniques-sword.txt"},
        {{"techniques", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Keen Edge"},
         "techniques-sword-keen.txt"},
        {{"report", "--order", kOrder}, "report-kit.txt"},
        {{"report", "--order", kOrder, "--format", "table"}, "report-kit.txt"},
        {{"report", "--order", kOrder, "--format", "csv"}, "report-kit.csv"},
        {{"report", "--order", kOrder, "--format", "html"}, "report-kit.html"},
        {{"report", "--order", kOrder, "--format", "csv", "--charge"}, "report-kit-charge.csv"},
        {{"--price-list", TestData("cli/Market.xml"), "report", "--order", kOrder, "--types", "Metal,Drop", "--charge",
          "--per-item", "--markup"},
         "report-kit-options.txt"},
    };
    for (const Case& c : cases) {
        // --data-dir comes first so every case reads only the fixture; the case's own arguments
        // follow it, global options included.
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        // The file name leads every message, so a failing case can be told apart from the other
        // nine.
        EXPECT_EQ(run.status, 0) << c.expected << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.expected;
        EXPECT_EQ(run.out, Expected(c.expected)) << c.expected;
    }
}

// Folders, files and arguments named with letters outside ASCII (é, Œ, 日本): the data is found,
// the results are those of the plain names, and a saved report leaves no other file behind.
TEST(CommandsTest, NamesOutsideAsciiGiveTheSameResults)
{
    namespace fs = std::filesystem;
    // The fixture is copied into a folder whose name holds non-ASCII letters, and files and
    // folders inside it are then renamed. As a result, every path the program opens contains such
    // letters.
    CTempDir dir;
    const std::string data = dir.Sub("Données 日本/Config");
    fs::create_directories(PathFromText(data));
    fs::copy(PathFromText(kData), PathFromText(data), fs::copy_options::recursive);
    const std::string profiles = JoinPath(data, "Profiles");
    fs::rename(PathFromText(JoinPath(profiles, "Novice.xml")), PathFromText(JoinPath(profiles, "Épée 日本.xml")));
    // The sword's craft file once more, as the craft "Œuvres 日本" in a folder of that name.
    std::string blades = ReadFile(JoinPath(data, "Crafts/Smithing/Blades.xml"));
    const std::string craftName = "<craft-name>Smithing</craft-name>";
    // The find must succeed: if Blades.xml lacks that exact tag, npos reaches replace, which
    // throws std::out_of_range and fails the test before any run.
    blades.replace(blades.find(craftName), craftName.size(), "<craft-name>Œuvres 日本</craft-name>");
    fs::create_directories(PathFromText(JoinPath(data, "Crafts/Œuvres 日本")));
    // Binary mode writes the bytes unchanged, with no line-end translation on Windows, so the copy
    // parses exactly like the original.
    std::ofstream(PathFromText(JoinPath(data, "Crafts/Œuvres 日本/Épées.xml")), std::ios::binary) << blades;
    const std::string order = JoinPath(data, "Orders/Commande é 日本.xml");
    fs::rename(PathFromText(JoinPath(data, "Orders/Kit.xml")), PathFromText(order));

    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each case expects the same file as its plain-named twin in the first test, so a difference
    // can only come from the names.
    const Case cases[] = {
        {{"formula", "--craft", "Œuvres 日本", "--formula", "Iron Sword", "--tech", "Keen Edge", "--tech",
          "Fine Polish"},
         "formula-sword.txt"},
        {{"--profile", "Novice.xml", "formula", "--craft", "Smithing", "--formula", "Steel Helm", "--tech",
          "Riveted Brim"},
         "formula-helm-novice.txt"},
        {{"techniques", "--craft", "Œuvres 日本", "--formula", "Iron Sword"}, "techniques-sword.txt"},
        {{"report", "--order", order, "--format", "csv"}, "report-kit.csv"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 0) << c.expected << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.expected;
        EXPECT_EQ(run.out, Expected(c.expected)) << c.expected;
    }

    // The report is saved under a non-ASCII name beside the data folder. The listing afterwards
    // must show exactly these two entries, so no temporary or misnamed file may remain next to the
    // saved one.
    const std::string saved = dir.Sub("Rapport Œ é 日本.csv");
    const CRun run = Calc({"--data-dir", data, "report", "--order", order, "--format", "csv", "--output", saved});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(saved), Expected("report-kit.csv"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathFromText(dir.Path())))
        names.push_back(PathText(e.path().filename()));
    // directory_iterator yields entries in no set order; sorting makes the comparison independent
    // of the file system.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Données 日本", "Rapport Œ é 日本.csv"}));
}

TEST(CommandsTest, OutputFileIsWrittenInsteadOfPrinting)
{
    CTempDir dir;
    // The output file already exists with other contents. The check therefore shows that it is
    // replaced as a whole, while standard output stays empty.
    const std::string path = dir.Write("report.csv", "old contents");
    const CRun run = Calc({"--data-dir", kData, "report", "--order", kOrder, "--format", "csv", "--output", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(path), Expected("report-kit.csv"));

    // The table is a file like the others: the platform's line ends.
    const std::string table = dir.Sub("report.txt");
    // No --format is given, so this run writes the table. It, too, is written with the platform's
    // line ends, matching what Expected returns.
    const CRun tableRun = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", table});
    EXPECT_EQ(tableRun.status, 0) << tableRun.err;
    EXPECT_EQ(ReadFile(table), Expected("report-kit.txt"));

    // The output's parent folders do not exist. The run must end with status 1, the path as given
    // and the system's path-not-found text.
    const CRun bad = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", dir.Sub("no/dir/r.txt")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              WithLineEnds("veldras-calc: Cannot write " + dir.Sub("no/dir/r.txt") + ": " + kNoSuchFolder + "\n"));

#ifndef _WIN32
    // A device is written, never replaced by a regular file.
    const CRun device = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", "/dev/full"});
    // Writes to /dev/full fail for lack of space. The message must name the device by the path
    // given and end with the system's text for that error.
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "veldras-calc: Cannot write /dev/full: No space left on device\n");
#endif
}

TEST(CommandsTest, NamedThingsThatCannotBeFoundExitWithOne)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must end with status 1, the exact message on standard error and nothing on
    // standard output. The craft Arcana case uses the same wording as a missing formula. --profile
    // Novice fails here, while Novice.xml succeeds in the first test. Passing a folder as a file
    // expects the literal "Is a directory" on every platform.
    const Case cases[] = {
        {{"formula", "--craft", "Smithing", "--formula", "Gold Sword"},
         "veldras-calc: No formula Gold Sword in craft Smithing\n"},
        {{"techniques", "--craft", "Arcana", "--formula", "Iron Sword"},
         "veldras-calc: No formula Iron Sword in craft Arcana\n"},
        {{"report", "--order", TestData("cli/NotAnOrder.xml")}, "veldras-calc: File is not a valid Order File\n"},
        {{"report", "--order", TestData("cli/missing.xml")},
         "veldras-calc: Cannot read " + TestData("cli/missing.xml") + ": " + kNoSuchFile + "\n"},
        {{"report", "--order", TestData("cli")}, "veldras-calc: Cannot read " + TestData("cli") + ": Is a directory\n"},
        {{"--profile", "Novice", "formula", "--craft", "Smithing", "--formula", "Iron Sword"},
         "veldras-calc: No profile Novice\n"},
        {{"formula", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Dull Edge"},
         "veldras-calc: No technique Dull Edge\n"},
        {{"techniques", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Dull Edge"},
         "veldras-calc: No technique Dull Edge\n"},
        {{"--price-list", TestData("cli/NotAnOrder.xml"), "report", "--order", kOrder},
         "veldras-calc: File is not a valid Cost File\n"},
        {{"--price-list", TestData("cli/missing.xml"), "report", "--order", kOrder},
         "veldras-calc: Cannot read " + TestData("cli/missing.xml") + ": " + kNoSuchFile + "\n"},
        {{"--price-list", TestData("cli"), "summary"},
         "veldras-calc: Cannot read " + TestData("cli") + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        // The message is attached to the status check, so a failure there shows which case failed.
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, WithLineEnds(c.message));
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, ADataDirectoryThatWasNamedMustExist)
{
    // A path that does not exist and a path to a regular file (the order) are refused with the
    // same message, before the command runs.
    for (const std::string& dir : {TestData("cli/missing"), kOrder}) {
        const CRun run = Calc({"--data-dir", dir, "summary"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, WithLineEnds("veldras-calc: No data directory " + dir + "\n"));
        EXPECT_EQ(run.out, "");
    }
}

// Output that cannot be written is a failure: a pipe nobody reads any more, a full device, a
// closed standard output.
TEST(CommandsTest, FailedStandardOutputExitsWithOne)
{
    // RunProgram is called with its third argument set. The run must still end with status 1 and
    // the standard-output message, as the comment above the test describes for a pipe nobody
    // reads.
    const CRun broken = RunProgram(VELDRAS_CALC, {"--data-dir", kData, "report", "--order", kOrder}, true);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, WithLineEnds("veldras-calc: Cannot write standard output\n"));
#ifndef _WIN32
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    // The command is built for the shell so standard output can be redirected in ways RunProgram
    // does not offer. Standard error goes to a file that is read back after each run.
    const std::string command =
        Quote(VELDRAS_CALC) + " --data-dir " + Quote(kData) + " report --order " + Quote(kOrder);
    // >/dev/full makes every write to standard output fail for lack of space, and >&- closes
    // descriptor 1 entirely. Both must produce the same single message and status 1.
    for (const std::string& redirect : {std::string(" >/dev/full"), std::string(" >&-")}) {
        const int raw = std::system((command + redirect + " 2>" + Quote(errPath)).c_str());
        // On POSIX, std::system returns a raw wait status. -1 stands in for an end by signal, so
        // that outcome fails the expectation.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << redirect;
        EXPECT_EQ(ReadFile(errPath), "veldras-calc: Cannot write standard output\n") << redirect;
    }
#endif
}

// Order lines naming formulas the data directory lacks are dropped, each with a line on the
// error stream; the table shows control characters of data texts as "?".
TEST(CommandsTest, ReportTellsSkippedLinesAndKeepsTheTerminalSafe)
{
    CTempDir dir;
    // The item name carries control bytes, and the order repeats it exactly. That line therefore
    // matches and is printed, between two lines naming formulas the data lacks.
    dir.Write("Config/Crafts/Odd/odd.xml",
              "<craft>\n<craft-name>Odd</craft-name>\n<item>\n"
              "<item-name>Bell\x07"
              "Esc\x1b[2J\xc2\x9b"
              "End</item-name>\n</item>\n</craft>\n");
    const std::string order = dir.Write("order.xml",
                                        "<order>\n<item>\n<item-name>Ghost</item-name>\n</item>\n"
                                        "<item>\n<item-name>Bell\x07"
                                        "Esc\x1b[2J\xc2\x9b"
                                        "End</item-name>\n"
                                        "</item>\n<item>\n<item-name>Phantom</item-name>\n</item>\n</order>\n");
    // Ghost and Phantom are reported on standard error in the order they appear in the file. The
    // status is still 0, and the middle line still reaches the table.
    const CRun run = Calc({"--data-dir", dir.Sub("Config"), "report", "--order", order});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              WithLineEnds("veldras-calc: Skipped order line: Ghost (no such formula)\n"
                           "veldras-calc: Skipped order line: Phantom (no such formula)\n"));
    // Each control byte, and the two-byte sequence after [2J, shows as a single '?'. The printed
    // name is therefore Bell, ?, Esc, ?, [2J, ?, End.
    EXPECT_NE(run.out.find("Bell?Esc?[2J?End"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);
}

// Every command shows the control characters of data texts as "?": names of formulas,
// resources, techniques and their groups, the version text and skipped order lines.
TEST(CommandsTest, EveryCommandKeepsTheTerminalSafe)
{
    CTempDir dir;
    const std::string esc = "\x1b]0;owned\x07\xc2\x9b";
    dir.Write("Config/History.xml",
              "<history>\n<historyitem>\n<historyitem-version>1" + esc +
                  "</historyitem-version>\n</historyitem>\n"
                  "</history>\n");
    dir.Write("Config/Crafts/Odd/odd.xml",
              "<craft>\n<craft-name>Odd</craft-name>\n<item>\n<item-name>Cap</item-name>\n"
              "<item-slot>Head</item-slot>\n<item-tier>1</item-tier>\n<item-resource>\n"
              "<resource-name>Ore" +
                  esc +
                  "</resource-name>\n"
                  "<resource-skill>Mining" +
                  esc +
                  "</resource-skill>\n"
                  "</item-resource>\n</item>\n</craft>\n");
#ifdef _WIN32
    const std::string groupEsc; // Windows refuses control characters in file names
#else
    const std::string groupEsc = esc;
#endif
    // On POSIX the group folder's own name holds the text. On Windows the group is plain Grp, and
    // group below picks the matching expectation.
    dir.Write("Config/Techs/Grp" + groupEsc + "/t.xml",
              "<technique>\n<tech>\n<tech-name>Edge" + esc +
                  "</tech-name>\n<slot-list>Head</slot-list>\n</tech>\n"
                  "</technique>\n");
    const std::string order =
        dir.Write("order.xml", "<order>\n<item>\n<item-name>Gh" + esc + "ost</item-name>\n</item>\n</order>\n");
    const std::string data = dir.Sub("Config");
    // The runs are summary, formula, techniques and report, in that order. expected holds, for
    // each of them, a text that must appear in its standard output.
    const CRun runs[] = {
        Calc({"--data-dir", data, "summary"}),
        Calc({"--data-dir", data, "formula", "--craft", "Odd", "--formula", "Cap"}),
        Calc({"--data-dir", data, "techniques", "--craft", "Odd", "--formula", "Cap"}),
        Calc({"--data-dir", data, "report", "--order", order}),
    };
    const std::string group = groupEsc.empty() ? "Grp" : "Grp?]0;owned??";
    // The formula line ends in a tab after the resource name. The report's entry is empty, and
    // find of an empty string returns 0, so the report is checked only for control bytes and by
    // the error line below. Its one order line names no formula, so it is skipped.
    const std::string expected[] = {"latest version: 1?]0;owned??", "Ore?]0;owned??\t", group + "\tEdge?]0;owned??",
                                    ""};
    for (size_t i = 0; i < std::size(runs); ++i) {
        EXPECT_EQ(runs[i].status, 0) << i << runs[i].err;
        EXPECT_NE(runs[i].out.find(expected[i]), std::string::npos) << i << runs[i].out;
        // Both streams are searched, because skipped lines and other messages go to standard
        // error.
        for (const std::string& text : {runs[i].out, runs[i].err}) {
            EXPECT_EQ(text.find('\x1b'), std::string::npos) << i;
            EXPECT_EQ(text.find('\x07'), std::string::npos) << i;
            EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << i;
        }
    }
    // The skipped line quotes the order's name with the same replacements as standard output.
    EXPECT_EQ(runs[3].err, WithLineEnds("veldras-calc: Skipped order line: Gh?]0;owned??ost (no such formula)\n"));
}

// A table column is at most 60 characters wide: a long name is cut with "..." and pads no other
// row to its length. CSV and HTML keep it whole.
TEST(CommandsTest, TableColumnsHaveACappedWidth)
{
    CTempDir dir;
    // This name is 100005 bytes long. Padding every row to it would push the output far past the
    // 2000 bytes allowed below.
    const std::string longName = "Blade" + std::string(100000, 'e');
    std::string accented; // cut between characters, never inside one
    // This builds 70 characters of two bytes each, 140 bytes in all. That is longer than the cap,
    // and a cut at 57 bytes would split a character.
    for (int i = 0; i < 70; ++i)
        accented += "\xc3\xa9";
    std::string items;
    for (const std::string& name : {longName, accented, std::string("Cap")})
        items += "<item>\n<item-name>" + name + "</item-name>\n</item>\n";
    dir.Write("Config/Crafts/Odd/odd.xml", "<craft>\n<craft-name>Odd</craft-name>\n" + items + "</craft>\n");
    const std::string order = dir.Write("order.xml", "<order>\n" + items + "</order>\n");
    const CRun table = Calc({"--data-dir", dir.Sub("Config"), "report", "--order", order});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_LT(table.out.size(), 2000u);
    // The cut keeps 57 characters and adds "...", filling the 60-column cap before the two-space
    // gap. That is 57 bytes of the long name and 114 bytes of the accented one. Cap is padded only
    // to 60, with 57 spaces.
    EXPECT_NE(table.out.find("\n" + longName.substr(0, 57) + "...  "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n" + accented.substr(0, 57 * 2) + "...  "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\nCap" + std::string(57, ' ') + "  "), std::string::npos) << table.out;
    // CSV and HTML must carry the whole 100005-byte name, uncut.
    for (const char* format : {"csv", "html"}) {
        const CRun whole = Calc({"--data-dir", dir.Sub("Config"), "report", "--order", order, "--format", format});
        EXPECT_NE(whole.out.find(longName), std::string::npos) << format;
    }
}

// Columns are aligned by characters: a name in UTF-8 counts one column a character, a name that
// is not valid UTF-8 one column a byte, and no row ends in blanks.
TEST(CommandsTest, TableColumnsAlignByCharacters)
{
    CTempDir dir;
    const std::string wide = "\xc3\x89p\xc3\xa9"
                             "e \xe6\x97\xa5\xe6\x9c\xac \xc3\xa0 deux mains"; // 20 characters
    const std::string bytes = "Bad\xff name, single-byte \xe9";                // 24 bytes
    const std::string ore = "\xe6\x97\xa5\xe6\x9c\xac Ore";                    // 6 characters
    dir.Write("Config/Crafts/Odd/odd.xml",
              "<craft>\n<craft-name>Odd</craft-name>\n<item>\n<item-name>" + wide +
                  "</item-name>\n<item-resource>\n<resource-name>" + ore +
                  "</resource-name>\n</item-resource>\n</item>\n<item>\n<item-name>" + bytes +
                  "</item-name>\n</item>\n<item>\n<item-name>Cap</item-name>\n</item>\n</craft>\n");
    const std::string order = dir.Write("order.xml",
                                        "<order>\n<item>\n<item-name>" + wide +
                                            "</item-name>\n<item-qty>12</item-qty>\n</item>\n<item>\n"
                                            "<item-name>" +
                                            bytes +
                                            "</item-name>\n</item>\n<item>\n<item-name>Cap</item-name>\n"
                                            "</item>\n</order>\n");
    const CRun run = Calc({"--data-dir", dir.Sub("Config"), "report", "--order", order});
    EXPECT_EQ(run.status, 0) << run.err;
    // The name column is as wide as the widest of the header (18), the 20-character name and the
    // 24-byte invalid one: 24. After a two-space gap, Qty ends at column 29, and quantities align
    // right to it: 20+7 spaces then 12, 24+4 then 1, 3+25 then 1. The rule is 24+2+3+2+9+2+10 = 52
    // dashes. The resource table's 18-wide name column gives 58 dashes. Total sits right-aligned
    // under Base Cost or Unit Cost, 35 and 41 spaces in.
    const std::string expected = "Products Requested        Qty  Base Cost  Final Cost\n" + std::string(52, '-') +
        "\n" + wide + std::string(7, ' ') + "12\n" + bytes + "    1\n" + "Cap" + std::string(25, ' ') + "1\n" +
        std::string(35, ' ') + "Total\n\nResources Required  Qty  Efficiency  Unit Cost  Total Cost\n" +
        std::string(58, '-') + "\n" + ore + std::string(16, ' ') + "0" + std::string(10, ' ') + "0%\n" +
        std::string(41, ' ') + "Total\n\nTotal Cost:\n";
    EXPECT_EQ(run.out, WithLineEnds(expected));
}

// A file size limit (ulimit -f) makes the save fail with a message, not end the program, and
// the save leaves nothing behind.
TEST(CommandsTest, FileSizeLimitFailsTheSaveWithAMessage)
{
#ifdef _WIN32
    GTEST_SKIP() << "the file size limit (ulimit -f) is POSIX";
#else
    CTempDir dir;
    // A 200000-byte name makes the CSV far larger than the 16-block file size limit.
    const std::string name = std::string(200000, 'n');
    const std::string item = "<item>\n<item-name>" + name + "</item-name>\n</item>\n";
    dir.Write("Config/Crafts/Odd/odd.xml", "<craft>\n<craft-name>Odd</craft-name>\n" + item + "</craft>\n");
    const std::string order = dir.Write("order.xml", "<order>\n" + item + "</order>\n");
    fs::create_directory(dir.Sub("out"));
    const std::string output = dir.Sub("out/report.csv");
    // exec replaces the shell with the program, so the limit applies to it and the exit status
    // seen is its own.
    const std::string command = "ulimit -f 16; exec " + Quote(VELDRAS_CALC) + " --data-dir " +
        Quote(dir.Sub("Config")) + " report --order " + Quote(order) + " --format csv --output " + Quote(output) +
        " 2>" + Quote(dir.Sub("stderr"));
    const int raw = std::system(("sh -c " + Quote(command)).c_str());
    // WIFEXITED fails if a signal ended the program instead of an exit, as the default action for
    // exceeding the limit would.
    EXPECT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadFile(dir.Sub("stderr")), "veldras-calc: Cannot write " + output + ": File too large\n");
    // The out folder was created empty just before the run. An empty folder afterwards means no
    // partial report and no temporary file was left.
    EXPECT_TRUE(fs::is_empty(dir.Sub("out")));
#endif
}

// Running out of memory ends the command with a message saying what it was doing, not with an
// abort. Three million items without closing lines need far more than the limit set here.
TEST(CommandsTest, OutOfMemoryIsReportedNotAborted)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
#endif
#ifndef _WIN32 // the address space limit (ulimit -v) is POSIX; the guard below runs everywhere
    CTempDir dir;
    // Two million formulas of distinct names: each is a record of its own, some 700 MB in all.
    std::string text = "<craft>\n";
    // std::to_string(i) runs from 0 to 1999999, so no two items share a name. Each item is written
    // exactly as shown, with "</" and no closing tags.
    for (int i = 0; i < 2000000; ++i)
        text += "<item>\n<item-name>" + std::to_string(i) + "</\n";
    dir.Write("Config/Crafts/Many/many.xml", text);
    // ulimit -v caps the program's address space. The output of summary is discarded; only the
    // exit status and the one message naming the loading step are checked.
    const std::string command = "ulimit -v 600000; exec " + Quote(VELDRAS_CALC) + " --data-dir " +
        Quote(dir.Sub("Config")) + " summary >/dev/null 2>" + Quote(dir.Sub("stderr"));
    const int raw = std::system(("sh -c " + Quote(command)).c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << raw;
    EXPECT_EQ(ReadFile(dir.Sub("stderr")), "veldras-calc: Out of memory while loading the data directory\n");
#endif

    std::ostringstream err;
    // The guard is called in-process with a function that throws std::bad_alloc at once. It must
    // return 1 and write the message with the context text it was given, and this part runs on
    // every platform.
    EXPECT_EQ(RunOutOfMemoryGuarded("while making the report", err, []() -> int { throw std::bad_alloc(); }), 1);
    EXPECT_EQ(err.str(), "veldras-calc: Out of memory while making the report\n");
}

// A formula naming one subcomponent R times lists its K ingredients R times: the command prints
// them line by line (R = K = 300 here; 2,000 each once took gigabytes).
TEST(CommandsTest, FormulaNamingOneSubcomponentManyTimesPrintsEveryLine)
{
    CTempDir dir;
    // R = K = 300 gives 300 Ingot lines, each followed by its 300 ingredient lines.
    const int r = 300, k = 300;
    std::string sub = "<craft>\n<craft-name>Subcomponents</craft-name>\n<item>\n<item-name>Ingot</item-name>\n";
    for (int i = 0; i < k; ++i)
        sub += "<item-resource>\n<resource-name>Ore " + std::to_string(i) + "</resource-name>\n</item-resource>\n";
    dir.Write("Config/Crafts/Subcomponents/sub.xml", sub + "</item>\n</craft>\n");
    std::string big = "<craft>\n<craft-name>Smithing</craft-name>\n<item>\n<item-name>Plate</item-name>\n";
    for (int i = 0; i < r; ++i)
        big += "<item-resource>\n<resource-name>Ingot</resource-name>\n</item-resource>\n";
    dir.Write("Config/Crafts/Smithing/plate.xml", big + "</item>\n</craft>\n");
    const CRun run = Calc({"--data-dir", dir.Sub("Config"), "formula", "--craft", "Smithing", "--formula", "Plate"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 300 × 301 = 90300 newline characters in all.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), r * (k + 1));
    EXPECT_EQ(run.out.rfind("Ingot\t", 0), 0u);
    // The last ingredient, Ore 299, with its arrow and indent, must lie in the final 200 bytes. So
    // the output ends with the last Ingot's last ingredient.
    EXPECT_NE(run.out.find("\n    --> (Ore 299)\t", run.out.size() - 200), std::string::npos);
}

// Without a display the window cannot open: one line says so and points to the commands. A
// program built without the window says that instead.
TEST(CommandsTest, NoWindowExitsWithOneLine)
{
#if VELDRAS_WITH_WINDOW
#ifdef _WIN32
    GTEST_SKIP() << "a Windows program always has a display";
#else
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    // All three variables are removed so no display can be found, whatever the test's own
    // environment. Input comes from /dev/null, and only standard error is kept.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(VELDRAS_CALC) +
        " --data-dir " + Quote(kData) + " </dev/null >/dev/null 2>" + Quote(errPath);
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadFile(errPath),
              "veldras-calc: no display to open the window on; for the headless commands see veldras-calc --help\n");
#endif
#else
    // Without the window built in, running with no command must give status 1, this message and
    // empty standard output.
    const CRun run = Calc({"--data-dir", kData});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              WithLineEnds("veldras-calc: the window is not built into this program; for the headless "
                           "commands see veldras-calc --help\n"));
#endif
}

// A display that does not answer, X11 or Wayland: one line names it, exit status 1, no abort.
TEST(CommandsTest, DisplayWithoutServerExitsWithOneLine)
{
#if !VELDRAS_WITH_WINDOW || defined(_WIN32)
    GTEST_SKIP() << "a program with the window on an X11 or Wayland desktop";
#else
    struct Case
    {
        const char* env;
        const char* message;
    };
    // Each case sets only the variables given, on top of an environment with all three removed.
    // When both are set, the message names the Wayland display first, then the other.
    const Case cases[] = {
        {"DISPLAY=:7391",
         "veldras-calc: cannot connect to the display :7391; for the headless commands see "
         "veldras-calc --help\n"},
        {"WAYLAND_DISPLAY=veldras-none",
         "veldras-calc: cannot connect to the Wayland display veldras-none; for the "
         "headless commands see veldras-calc --help\n"},
        {"WAYLAND_DISPLAY=veldras-none DISPLAY=:7391",
         "veldras-calc: cannot connect to the Wayland display veldras-none nor to the display :7391; for the headless "
         "commands see veldras-calc --help\n"},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        const std::string errPath = dir.Sub("stderr");
        // A fresh temporary folder per case means each case reads back only its own standard
        // error.
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + c.env + " " +
            Quote(VELDRAS_CALC) + " --data-dir " + Quote(kData) + " </dev/null >/dev/null 2>" + Quote(errPath);
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.env;
        EXPECT_EQ(ReadFile(errPath), c.message) << c.env;
    }
#endif
}

TEST(CommandsTest, UsageErrorsExitWithTwo)
{
    // Each case is a usage error placed after --data-dir. They are a missing required option, an
    // unknown option, an option without its value, and a report without --order. They also cover
    // an unknown format, a rejected --types list, an extra argument, an unknown command, an empty
    // data directory in both spellings, and an empty command.
    const std::vector<std::vector<std::string>> cases = {
        {"formula", "--craft", "Smithing"},
        {"techniques", "--formula", "Iron Sword"},
        {"formula", "--craft", "Smithing", "--formula", "Iron Sword", "--bogus"},
        {"formula", "--craft", "Smithing", "--formula"},
        {"report"},
        {"report", "--order", kOrder, "--format", "pdf"},
        {"report", "--order", kOrder, "--types", "Metal,Plastic"},
        {"report", "--order", kOrder, "extra"},
        {"summary", "extra"},
        {"--bogus"},
        {"nonsense"},
        {"--data-dir", "", "summary"},
        {"--data-dir=", "summary"},
        {""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.begin(), c.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(c);
        // Standard error must start with the program's prefix and contain the usage text somewhere
        // after it.
        EXPECT_NE(run.err.find("Usage: veldras-calc"), std::string::npos) << testing::PrintToString(c);
        EXPECT_EQ(run.err.rfind("veldras-calc: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Both spellings of the help option show the usage text, which names both.
TEST(CommandsTest, HelpShowsTheUsageUnderBothSpellings)
{
    for (const char* option : {"-h", "--help"}) {
        // No --data-dir is given here, so help needs no data. The usage text opens standard
        // output, and one option line lists both spellings.
        const CRun run = Calc({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        EXPECT_EQ(run.out.rfind("Usage: veldras-calc", 0), 0u) << option;
        EXPECT_NE(run.out.find("\n  -h, --help "), std::string::npos) << run.out;
    }
}

TEST(CommandsTest, ReportWithoutTypesPricesNothing)
{
    // With an empty --types list, the sword row and the total row keep empty cost cells in the
    // CSV.
    const CRun run = Calc({"--data-dir", kData, "report", "--order", kOrder, "--types", "", "--format", "csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(WithLineEnds("\nIron Sword, , \n")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(WithLineEnds("\n, , , Total, \n")), std::string::npos) << run.out;
}

} // namespace

// Owned materials come off what is still to get in every format: those of the data directory's
// Inventory.xml, or of --inventory for one run; --no-inventory gives the report without them.
TEST(CommandsTest, OwnedMaterialsComeOffInEveryFormat)
{
    // This fixture is separate from the shared one and has Inventory.xml inside its data
    // directory.
    const std::string data = TestData("inventory/Config");
    const std::string order = TestData("inventory/Config/Orders/Swords.xml");
    const auto expected = [](const std::string& name) {
        return WithLineEnds(ReadFile(TestData("inventory/expected/" + name)));
    };
    struct Case
    {
        std::vector<std::string> args;
        std::string expected;
    };
    CTempDir dir;
    // A copy of that inventory elsewhere, passed with --inventory, must give the same table as the
    // one found in the data directory.
    const std::string inventory = dir.Write("Owned.xml", ReadFile(data + "/Inventory.xml"));
    const Case cases[] = {
        {{"report", "--order", order}, expected("report.txt")},
        {{"report", "--order", order, "--format", "csv"}, expected("report.csv")},
        {{"report", "--order", order, "--format", "html"}, expected("report.html")},
        {{"report", "--order", order, "--inventory", inventory}, expected("report.txt")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected) << testing::PrintToString(c.args);
    }

    // Without owned materials the report is the one of an order nothing was owned for.
    const CRun without = Calc({"--data-dir", data, "report", "--order", order, "--no-inventory"});
    // With --no-inventory, the run must still succeed and show the plain resource table header,
    // with no Still To Buy section.
    EXPECT_EQ(without.status, 0);
    EXPECT_NE(without.out.find("Resources Required  Qty  Efficiency"), std::string::npos) << without.out;
    EXPECT_EQ(without.out.find("Still To Buy"), std::string::npos);

    // A named inventory file that does not exist is an error with status 1, not a report without
    // inventory.
    const CRun missing = Calc({"--data-dir", data, "report", "--order", order, "--inventory", dir.Sub("none.xml")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              WithLineEnds("veldras-calc: Cannot read " + dir.Sub("none.xml") + ": " + kNoSuchFile + "\n"));
    EXPECT_EQ(missing.out, "");
}
