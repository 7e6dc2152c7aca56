#include "TestUtil.h"

#include "data/Platform.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace {

#ifndef _WIN32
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
    return RunProgram(VELDRAS_CALC, args);
}

// The reason the system gives for a failure, as the program reports it.
#ifdef _WIN32
const std::string kNoSuchFile = SystemMessage(ERROR_FILE_NOT_FOUND);
const std::string kNoSuchFolder = SystemMessage(ERROR_PATH_NOT_FOUND);
#else
const std::string kNoSuchFile = "No such file or directory";
const std::string kNoSuchFolder = "No such file or directory";
#endif

const std::string kData = TestData("cli/Config");
const std::string kOrder = TestData("cli/Config/Orders/Kit.xml");

// An expected output, with the platform's line ends.
std::string Expected(const std::string& name)
{
    return WithLineEnds(ReadFile(TestData("cli/expected/" + name)));
}

TEST(CommandsTest, OutputsMatchTheExpectedFiles)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    };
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
        {{"--price-list", TestData("cli/Market.xml"), "report", "--order", kOrder, "--types", "Metal,Drop", "--charge",
          "--per-item", "--markup"},
         "report-kit-options.txt"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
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
    CTempDir dir;
    const std::string data = dir.Sub("Données 日本/Config");
    fs::create_directories(PathFromText(data));
    fs::copy(PathFromText(kData), PathFromText(data), fs::copy_options::recursive);
    const std::string profiles = JoinPath(data, "Profiles");
    fs::rename(PathFromText(JoinPath(profiles, "Novice.xml")), PathFromText(JoinPath(profiles, "Épée 日本.xml")));
    // The sword's craft file once more, as the craft "Œuvres 日本" in a folder of that name.
    std::string blades = ReadFile(JoinPath(data, "Crafts/Smithing/Blades.xml"));
    const std::string craftName = "<craft-name>Smithing</craft-name>";
    blades.replace(blades.find(craftName), craftName.size(), "<craft-name>Œuvres 日本</craft-name>");
    fs::create_directories(PathFromText(JoinPath(data, "Crafts/Œuvres 日本")));
    std::ofstream(PathFromText(JoinPath(data, "Crafts/Œuvres 日本/Épées.xml")), std::ios::binary) << blades;
    const std::string order = JoinPath(data, "Orders/Commande é 日本.xml");
    fs::rename(PathFromText(JoinPath(data, "Orders/Kit.xml")), PathFromText(order));

    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    };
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

    const std::string saved = dir.Sub("Rapport Œ é 日本.csv");
    const CRun run = Calc({"--data-dir", data, "report", "--order", order, "--format", "csv", "--output", saved});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(saved), Expected("report-kit.csv"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathFromText(dir.Path())))
        names.push_back(PathText(e.path().filename()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Données 日本", "Rapport Œ é 日本.csv"}));
}

TEST(CommandsTest, OutputFileIsWrittenInsteadOfPrinting)
{
    CTempDir dir;
    const std::string path = dir.Write("report.csv", "old contents");
    const CRun run = Calc({"--data-dir", kData, "report", "--order", kOrder, "--format", "csv", "--output", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(path), Expected("report-kit.csv"));

    // The table is a file like the others: the platform's line ends.
    const std::string table = dir.Sub("report.txt");
    const CRun tableRun = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", table});
    EXPECT_EQ(tableRun.status, 0) << tableRun.err;
    EXPECT_EQ(ReadFile(table), Expected("report-kit.txt"));

    const CRun bad = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", dir.Sub("no/dir/r.txt")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, WithLineEnds("Cannot write " + dir.Sub("no/dir/r.txt") + ": " + kNoSuchFolder + "\n"));

#ifndef _WIN32
    // A device is written, never replaced by a regular file.
    const CRun device = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", "/dev/full"});
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "Cannot write /dev/full: No space left on device\n");
#endif
}

TEST(CommandsTest, NamedThingsThatCannotBeFoundExitWithOne)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"formula", "--craft", "Smithing", "--formula", "Gold Sword"}, "No formula Gold Sword in craft Smithing\n"},
        {{"techniques", "--craft", "Arcana", "--formula", "Iron Sword"}, "No formula Iron Sword in craft Arcana\n"},
        {{"report", "--order", TestData("cli/NotAnOrder.xml")}, "File is not a valid Order File\n"},
        {{"report", "--order", TestData("cli/missing.xml")},
         "Cannot read " + TestData("cli/missing.xml") + ": " + kNoSuchFile + "\n"},
        {{"report", "--order", TestData("cli")}, "Cannot read " + TestData("cli") + ": Is a directory\n"},
        {{"--profile", "Novice", "formula", "--craft", "Smithing", "--formula", "Iron Sword"}, "No profile Novice\n"},
        {{"formula", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Dull Edge"},
         "No technique Dull Edge\n"},
        {{"techniques", "--craft", "Smithing", "--formula", "Iron Sword", "--tech", "Dull Edge"},
         "No technique Dull Edge\n"},
        {{"--price-list", TestData("cli/NotAnOrder.xml"), "report", "--order", kOrder},
         "File is not a valid Cost File\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, WithLineEnds(c.message));
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, ADataDirectoryThatWasNamedMustExist)
{
    for (const std::string& dir : {TestData("cli/missing"), kOrder}) {
        const CRun run = Calc({"--data-dir", dir, "summary"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, WithLineEnds("No data directory " + dir + "\n"));
        EXPECT_EQ(run.out, "");
    }
}

// Output that cannot be written is a failure: a pipe nobody reads any more, a full device, a
// closed standard output.
TEST(CommandsTest, FailedStandardOutputExitsWithOne)
{
    const CRun broken = RunProgram(VELDRAS_CALC, {"--data-dir", kData, "report", "--order", kOrder}, true);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, WithLineEnds("Cannot write standard output\n"));
#ifndef _WIN32
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    const std::string command =
        Quote(VELDRAS_CALC) + " --data-dir " + Quote(kData) + " report --order " + Quote(kOrder);
    for (const std::string& redirect : {std::string(" >/dev/full"), std::string(" >&-")}) {
        const int raw = std::system((command + redirect + " 2>" + Quote(errPath)).c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << redirect;
        EXPECT_EQ(ReadFile(errPath), "Cannot write standard output\n") << redirect;
    }
#endif
}

// Order lines naming formulas the data directory lacks are dropped, each with a line on the
// error stream; the table shows control characters of data texts as "?".
TEST(CommandsTest, ReportTellsSkippedLinesAndKeepsTheTerminalSafe)
{
    CTempDir dir;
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
    const CRun run = Calc({"--data-dir", dir.Sub("Config"), "report", "--order", order});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              WithLineEnds("Skipped order line: Ghost (no such formula)\n"
                           "Skipped order line: Phantom (no such formula)\n"));
    EXPECT_NE(run.out.find("Bell?Esc?[2J?End"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);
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
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(VELDRAS_CALC) +
        " --data-dir " + Quote(kData) + " </dev/null >/dev/null 2>" + Quote(errPath);
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadFile(errPath),
              "veldras-calc: no display to open the window on; for the headless commands see veldras-calc --help\n");
#endif
#else
    const CRun run = Calc({"--data-dir", kData});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              WithLineEnds("veldras-calc: the window is not built into this program; for the headless "
                           "commands see veldras-calc --help\n"));
#endif
}

TEST(CommandsTest, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {"formula", "--craft", "Smithing"},
        {"techniques", "--formula", "Iron Sword"},
        {"formula", "--craft", "Smithing", "--formula", "Iron Sword", "--bogus"},
        {"formula", "--craft", "Smithing", "--formula"},
        {"report"},
        {"report", "--order", kOrder, "--format", "pdf"},
        {"report", "--order", kOrder, "--types", "Metal,Plastic"},
        {"report", "--order", kOrder, "extra"},
        {"--data-dir", "", "summary"},
        {"--data-dir=", "summary"},
        {""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.begin(), c.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(c);
        EXPECT_NE(run.err.find("Usage: veldras-calc"), std::string::npos) << testing::PrintToString(c);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, ReportWithoutTypesPricesNothing)
{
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
    EXPECT_EQ(without.status, 0);
    EXPECT_NE(without.out.find("Resources Required  Qty  Efficiency"), std::string::npos) << without.out;
    EXPECT_EQ(without.out.find("Still To Buy"), std::string::npos);

    const CRun missing = Calc({"--data-dir", data, "report", "--order", order, "--inventory", dir.Sub("none.xml")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, WithLineEnds("Cannot read " + dir.Sub("none.xml") + ": " + kNoSuchFile + "\n"));
    EXPECT_EQ(missing.out, "");
}
