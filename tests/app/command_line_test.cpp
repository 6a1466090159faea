// The command line of the built program, run as a user runs it: answers that need no display,
// refusals with status 2, and the options that belong to the toolkit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "tests/support/controls_contract.h"
#include "tests/support/program_run.h"
#include "ui/catalogue.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// No DISPLAY, no QT_QPA_PLATFORM, no XDG_CONFIG_HOME, and a home without a configuration.
std::vector<std::string> noDisplay() { return {"HOME=" + makeTemporaryFolder("home")}; }

// One run of the program and what it must produce. Both streams are matched by substring, so a
// short expectation such as "[database]\n" passes however much else is printed around it.
struct CommandCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string outContains;  // empty: nothing on standard output
    std::string errContains;  // empty: nothing on standard error
};

// The cases pin the parsing rules. A help request answers even after an unknown option. An option
// written as "--frobnicate=1" is reported whole. A bare --config and "--config=" both fail as
// needing a file. A device or a folder given as the configuration is refused. --print-config and
// --list refuse to be combined and refuse actions. Once --headless is given, an unknown option is
// reported as an unknown action instead.
TEST(CommandLine, AnswersAndRefusalsNeedNoDisplay) {
    const CommandCase cases[] = {
        {{"--help"}, 0, "Usage: qingsun", ""},
        {{"--frobnicate", "-h"}, 0, "Usage: qingsun", ""},
        {{"--version"}, 0, "qingsun 3.0\n", ""},
        {{"--print-config"}, 0, "search = \"s.m.taobao.com\"  # built-in production profile\n", ""},
        {{"--headless", "--print-config"}, 0, "[database]\n", ""},
        {{"--frobnicate"}, 2, "", "qingsun: unknown option --frobnicate"},
        {{"--frobnicate=1", "-platform", "offscreen"}, 2, "", "unknown option --frobnicate=1"},
        {{"leftover"}, 2, "", "unexpected argument leftover"},
        {{"-platform"}, 2, "", "-platform needs a value"},
        {{"--config"}, 2, "", "--config needs a file"},
        {{"--print-config", "--config="}, 2, "", "--config needs a file"},
        {{"--headless", "--frobnicate"}, 2, "", "unknown action --frobnicate"},
        {{"--config", "/dev/zero"}, 2, "", "/dev/zero: is a device, not a file"},
        {{"--print-config", "--config", "/"}, 2, "", "/: is a folder, not a file"},
        {{"--print-config", "--list"}, 2, "", "--list cannot be combined with --print-config"},
        {{"--headless", "--print-config", "--click", "获取"}, 2, "", "--print-config takes no actions"},
        {{"--headless", "--list", "--click", "获取"}, 2, "", "--list takes no actions"},
        {{"--list", "SettingsWindow"}, 2, "", "no window SettingsWindow"},
    };
    // The arguments are joined with spaces for the trace, so a failed expectation names the exact
    // command line that produced it.
    for (const CommandCase& entry : cases) {
        std::string trace;
        for (const auto& argument : entry.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        // Every case runs with noDisplay(), so each answer and each refusal listed above must come
        // out without a display.
        const ProgramRun run = runProgram(entry.arguments, noDisplay());
        EXPECT_EQ(run.exitCode, entry.exitCode) << run.err;
        // An empty expectation is checked by exact equality, because HasSubstr("") would match any
        // output.
        if (entry.outContains.empty()) EXPECT_EQ(run.out, "");
        else EXPECT_THAT(run.out, HasSubstr(entry.outContains));
        if (entry.errContains.empty()) EXPECT_EQ(run.err, "");
        else EXPECT_THAT(run.err, HasSubstr(entry.errContains));
    }
}

// Each option must appear together with its argument placeholder, such as "--set CONTROL=TEXT".
// Only presence is checked, so the order and the text around them are free.
TEST(CommandLine, HelpListsEveryOption) {
    const ProgramRun run = runProgram({"--help"}, noDisplay());
    for (const char* option : {"--config FILE", "--headless", "--list [WINDOW]", "--print-config", "--help",
                               "--version", "--set CONTROL=TEXT", "--dump CONTROL[=FORMAT]", "--clipboard", "-platform"})
        EXPECT_THAT(run.out, HasSubstr(option));
}

// The platform the toolkit is told to use is looked up before it starts (the toolkit itself
// would abort): one it has no plugin for, however it is named, is refused with status 2.
TEST(CommandLine, AnUnknownToolkitPlatformIsRefusedBeforeTheToolkitStarts) {
    // Each case holds the arguments, extra environment entries appended after the HOME that
    // noDisplay() sets, and the text the refusal must contain. The platform is named by
    // "-platform", by "--platform" placed after another toolkit option, by an empty name, or by
    // QT_QPA_PLATFORM alone.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string says;
    } cases[] = {
        {{"-platform", "nosuchplatform"}, {}, "-platform names no platform the toolkit has: \"nosuchplatform\""},
        {{"--style", "fusion", "--platform", "nosuchplatform"}, {}, "\"nosuchplatform\""},
        {{"-platform", ""}, {}, "-platform names no platform the toolkit has: \"\""},
        {{}, {"QT_QPA_PLATFORM=bogus"}, "QT_QPA_PLATFORM names no platform the toolkit has: \"bogus\""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::PrintToString(entry.arguments) + ::testing::PrintToString(entry.environment));
        // The environment starts from noDisplay(), so QT_QPA_PLATFORM is present only when a case
        // adds it.
        std::vector<std::string> environment = noDisplay();
        environment.insert(environment.end(), entry.environment.begin(), entry.environment.end());
        const ProgramRun run = runProgram(entry.arguments, environment);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(entry.says));
        // Besides naming the bad platform, every refusal must also list the platforms that do
        // exist; this is checked through "offscreen".
        EXPECT_THAT(run.err, HasSubstr("offscreen")) << "the platforms there are";
    }
}

TEST(CommandLine, ListShowsEveryControlAndMenuAsFiveColumns) {
    const ProgramRun run = runProgram({"--headless", "--list"}, noDisplay());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> rows = outputLines(run.out);
    ASSERT_FALSE(rows.empty());
    // The first line is the header. It also passes the four-tab check below.
    EXPECT_EQ(rows[0], "window\tname\tkind\ttab\ttext");
    std::set<std::string> listed;
    for (const std::string& row : rows) {
        // Exactly four tabs means five columns, so no cell of the listing may itself contain a
        // tab.
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 4) << row;
        // The key is everything before the second tab, which is window plus name. For
        // "MainWindow\t获取\tbutton\t0\t综合排名搜索" the key is "MainWindow\t获取". The header adds
        // "window\tname", which no catalogue entry matches.
        listed.insert(row.substr(0, row.find('\t', row.find('\t') + 1)));
    }
    // Every control of every catalogued window must have a row, whatever its kind.
    for (const WindowEntry& window : allWindows())
        for (const ControlEntry& control : window.controls)
            EXPECT_TRUE(listed.count(std::string(window.name) + "\t" + std::string(control.name))) << control.name;
    // These rows pin the format. A window's own row has kind "window" and "-" as its tab. Combo
    // items, list column titles and menu items are joined with "|". A date box has empty text.
    // Appending "\n" forces each sample to end exactly where the row ends.
    for (const char* row : {"MainWindow\tMainWindow\twindow\t-\t衡宇电商青隼综合信息查询系统V3.0",
                            "MainWindow\t获取\tbutton\t0\t综合排名搜索",
                            "MainWindow\t组合框周期\tcombo\t8\t一周|二周|三周|四周",
                            "MainWindow\t超级列表框1\tlist\t2\t序号|热门|标签名",
                            "AccountReportWindow\t日期框1\tdate\t-\t",
                            "MainWindow\t关键词联想\tmenu\t-\t复制关键词|复制标签"})
        EXPECT_THAT(run.out, HasSubstr(std::string(row) + "\n"));

    // Given a window name, only that window's rows follow the header. Index 0 is skipped because
    // it holds the header.
    const ProgramRun one = runProgram({"--headless", "--list", "ShopComplaintWindow"}, noDisplay());
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<std::string> oneRows = outputLines(one.out);
    ASSERT_GT(oneRows.size(), 1u);
    for (std::size_t i = 1; i < oneRows.size(); ++i) EXPECT_THAT(oneRows[i], StartsWith("ShopComplaintWindow\t"));
}

}  // namespace
}  // namespace qingsun::testing
