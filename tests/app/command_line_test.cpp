// The command line of the built program, run as a user runs it: answers that need no display,
// refusals with status 2, and the options that belong to the toolkit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/controls_contract.h"
#include "tests/support/program_run.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;

// No DISPLAY, no QT_QPA_PLATFORM, no XDG_CONFIG_HOME, and a home without a configuration.
std::vector<std::string> noDisplay() { return {"HOME=" + makeTemporaryFolder("home")}; }

struct CommandCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string outContains;  // empty: nothing on standard output
    std::string errContains;  // empty: nothing on standard error
};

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
        {{"--headless", "--frobnicate"}, 2, "", "unknown action --frobnicate"},
        {{"--config", "/dev/zero"}, 2, "", "/dev/zero: is a device, not a file"},
        {{"--print-config", "--config", "/"}, 2, "", "/: is a folder, not a file"},
        {{"--headless", "--print-config", "--click", "获取"}, 2, "", "--print-config takes no actions"},
    };
    for (const CommandCase& entry : cases) {
        std::string trace;
        for (const auto& argument : entry.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const ProgramRun run = runProgram(entry.arguments, noDisplay());
        EXPECT_EQ(run.exitCode, entry.exitCode) << run.err;
        if (entry.outContains.empty()) EXPECT_EQ(run.out, "");
        else EXPECT_THAT(run.out, HasSubstr(entry.outContains));
        if (entry.errContains.empty()) EXPECT_EQ(run.err, "");
        else EXPECT_THAT(run.err, HasSubstr(entry.errContains));
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const ProgramRun run = runProgram({"--help"}, noDisplay());
    for (const char* option : {"--config FILE", "--headless", "--print-config", "--help",
                               "--version", "--set CONTROL=TEXT", "--dump CONTROL[=FORMAT]", "--clipboard", "-platform"})
        EXPECT_THAT(run.out, HasSubstr(option));
}

// A toolkit option and its value reach QApplication: an unknown platform is Qt's own failure,
// which names it, not a refusal of the command line.
TEST(CommandLine, ToolkitOptionsReachTheToolkit) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"-platform", "nosuchplatform"}, {"--style", "fusion", "--platform", "nosuchplatform"}}) {
        const ProgramRun run = runProgram(arguments, noDisplay());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr("\"nosuchplatform\"")) << arguments[0];
    }
}

}  // namespace
}  // namespace qingsun::testing
