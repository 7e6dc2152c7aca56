#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

struct CRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with these arguments; standard output and error are collected.
CRun Calc(const std::vector<std::string>& args)
{
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    std::string command = Quote(VELDRAS_CALC);
    for (const std::string& a : args)
        command += " " + Quote(a);
    command += " 2>" + Quote(errPath);
    CRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(errPath);
    return run;
}

const std::string kData = TestData("cli/Config");
const std::string kOrder = TestData("cli/Config/Orders/Kit.xml");

std::string Expected(const std::string& name)
{
    return ReadFile(TestData("cli/expected/" + name));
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

TEST(CommandsTest, OutputFileIsWrittenInsteadOfPrinting)
{
    CTempDir dir;
    const std::string path = dir.Write("report.csv", "old contents");
    const CRun run = Calc({"--data-dir", kData, "report", "--order", kOrder, "--format", "csv", "--output", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(path), Expected("report-kit.csv"));

    const CRun bad = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", dir.Sub("no/dir/r.txt")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "veldras-calc: Cannot write " + dir.Sub("no/dir/r.txt") + ": No such file or directory\n");

    // A device is written, never replaced by a regular file.
    const CRun device = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", "/dev/full"});
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "veldras-calc: Cannot write /dev/full: No space left on device\n");
}

TEST(CommandsTest, NamedThingsThatCannotBeFoundExitWithOne)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"formula", "--craft", "Smithing", "--formula", "Gold Sword"},
         "veldras-calc: No formula Gold Sword in craft Smithing\n"},
        {{"techniques", "--craft", "Arcana", "--formula", "Iron Sword"},
         "veldras-calc: No formula Iron Sword in craft Arcana\n"},
        {{"report", "--order", TestData("cli/NotAnOrder.xml")}, "veldras-calc: File is not a valid Order File\n"},
        {{"report", "--order", TestData("cli/missing.xml")},
         "veldras-calc: Cannot read " + TestData("cli/missing.xml") + ": No such file or directory\n"},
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
         "veldras-calc: Cannot read " + TestData("cli/missing.xml") + ": No such file or directory\n"},
        {{"--price-list", TestData("cli"), "summary"},
         "veldras-calc: Cannot read " + TestData("cli") + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", kData};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRun run = Calc(args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, ADataDirectoryThatWasNamedMustExist)
{
    for (const std::string& dir : {TestData("cli/missing"), kOrder}) {
        const CRun run = Calc({"--data-dir", dir, "summary"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "veldras-calc: No data directory " + dir + "\n");
        EXPECT_EQ(run.out, "");
    }
}

// Output that cannot be written is a failure: a full device, a closed standard output.
TEST(CommandsTest, FailedStandardOutputExitsWithOne)
{
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    const std::string command =
        Quote(VELDRAS_CALC) + " --data-dir " + Quote(kData) + " report --order " + Quote(kOrder);
    for (const std::string& redirect : {std::string(" >/dev/full"), std::string(" >&-")}) {
        const int raw = std::system((command + redirect + " 2>" + Quote(errPath)).c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << redirect;
        EXPECT_EQ(ReadFile(errPath), "veldras-calc: Cannot write standard output\n") << redirect;
    }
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
              "veldras-calc: Skipped order line: Ghost (no such formula)\n"
              "veldras-calc: Skipped order line: Phantom (no such formula)\n");
    EXPECT_NE(run.out.find("Bell?Esc?[2J?End"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);
}

// Without a display the window cannot open: one line says so and points to the commands.
TEST(CommandsTest, NoDisplayExitsWithOneLine)
{
    CTempDir dir;
    const std::string errPath = dir.Sub("stderr");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(VELDRAS_CALC) +
        " --data-dir " + Quote(kData) + " </dev/null >/dev/null 2>" + Quote(errPath);
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadFile(errPath),
              "veldras-calc: no display to open the window on; for the headless commands see veldras-calc --help\n");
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
        EXPECT_NE(run.err.find("Usage: veldras-calc"), std::string::npos) << testing::PrintToString(c);
        EXPECT_EQ(run.err.rfind("veldras-calc: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Both spellings of the help option show the usage text, which names both.
TEST(CommandsTest, HelpShowsTheUsageUnderBothSpellings)
{
    for (const char* option : {"-h", "--help"}) {
        const CRun run = Calc({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        EXPECT_EQ(run.out.rfind("Usage: veldras-calc", 0), 0u) << option;
        EXPECT_NE(run.out.find("\n  -h, --help "), std::string::npos) << run.out;
    }
}

TEST(CommandsTest, ReportWithoutTypesPricesNothing)
{
    const CRun run = Calc({"--data-dir", kData, "report", "--order", kOrder, "--types", "", "--format", "csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nIron Sword, , \n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n, , , Total, \n"), std::string::npos) << run.out;
}

} // namespace

// Owned materials come off what is still to get in every format: those of the data directory's
// Inventory.xml, or of --inventory for one run; --no-inventory gives the report without them.
TEST(CommandsTest, OwnedMaterialsComeOffInEveryFormat)
{
    const std::string data = TestData("inventory/Config");
    const std::string order = TestData("inventory/Config/Orders/Swords.xml");
    const auto expected = [](const std::string& name) { return ReadFile(TestData("inventory/expected/" + name)); };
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
    EXPECT_EQ(missing.err, "veldras-calc: Cannot read " + dir.Sub("none.xml") + ": No such file or directory\n");
    EXPECT_EQ(missing.out, "");
}
