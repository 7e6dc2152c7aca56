#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    EXPECT_EQ(bad.err, "Cannot write " + dir.Sub("no/dir/r.txt") + ": No such file or directory\n");

    // A device is written, never replaced by a regular file.
    const CRun device = Calc({"--data-dir", kData, "report", "--order", kOrder, "--output", "/dev/full"});
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "Cannot write /dev/full: No space left on device\n");
}

TEST(CommandsTest, NamedThingsThatCannotBeFoundExitWithOne)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"formula", "--craft", "Smithing", "--formula", "Gold Sword"}, "No formula Gold Sword in craft Smithing\n"},
        {{"techniques", "--craft", "Arcana", "--formula", "Iron Sword"}, "No formula Iron Sword in craft Arcana\n"},
        {{"report", "--order", TestData("cli/NotAnOrder.xml")}, "File is not a valid Order File\n"},
        {{"report", "--order", TestData("cli/missing.xml")}, "File is not a valid Order File\n"},
        {{"--price-list", TestData("cli/NotAnOrder.xml"), "report", "--order", kOrder}, "File is not a valid Cost File\n"},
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
    EXPECT_NE(run.out.find("\nIron Sword, , \n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n, , , Total, \n"), std::string::npos) << run.out;
}

} // namespace
