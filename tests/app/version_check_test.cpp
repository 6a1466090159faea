// The start-up check of the published version and the notice, through the headless program
// against the maker's site of the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/controls_contract.h"
#include "tests/support/double_process.h"
#include "tests/support/program_run.h"
#include "tests/support/silent_server.h"

namespace qingsun::testing {
namespace {

const std::string kTitle = "朔岚电商学院友情提示";
const std::string kRefusal = kTitle + "\t请移步官网下载最新的系统\n";

std::string downloadPage(const std::string& maker) {
    return "open\thttp://" + maker + "/forum.php?mod=viewthread&tid=11574&extra=page%3D1\n";
}

// A loopback port a server listened on a moment ago and nobody does now.
int closedPort() { return SilentServer().port(); }

class VersionCheck : public DoubleTest {
protected:
    ProgramRun run(const std::string& configFile) {
        // The dump runs only when the program is let in.
        return runProgram({"--headless", "--config", configFile, "--dump", "透明标签_版权"});
    }
};

TEST_F(VersionCheck, OnlyTheExactVersionLetsTheProgramIn) {
    const std::string maker = service().host("maker");
    const struct {
        const char* name;
        const char* body;
    } refusals[] = {
        {"a line break after the version", "3.0\n"},
        {"a newer version", "3.1"},
        {"an older version", "2.9"},
        {"an empty file", ""},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        FaultOptions fault;
        fault.site = "maker";
        fault.body = c.body;
        service().setFault("/yz/bb2.txt", "body", fault);
        const ProgramRun result = run(service().configFile().string());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, kRefusal + downloadPage(maker));
        EXPECT_TRUE(service().requests("maker").size() >= 1);
        service().clearFaults();
    }
}

// A site that cannot be reached, or answers with an error instead of the file, says nothing
// about the version: the user is told it was the connection, and why, and sent nowhere.
TEST_F(VersionCheck, ASiteThatCannotBeReadIsNamedNotTheVersion) {
    const std::string unreachable = makeTemporaryFolder("config") + "/config.toml";
    std::ofstream(unreachable) << "[hosts]\nmaker = \"127.0.0.1:" + std::to_string(closedPort()) + "\"\n";
    const struct {
        const char* name;
        const char* fault;  // on the double's maker site; none: the configuration above
        int status;
        const char* reason;
    } cases[] = {
        {"nobody listens", nullptr, 0, "Couldn't connect to server"},
        {"the connection is dropped unanswered", "reset", 0, ""},
        {"an error instead of the file", "status", 503, "官网回答 503"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string config = unreachable;
        if (c.fault) {
            FaultOptions fault;
            fault.site = "maker";
            fault.status = c.status;
            service().setFault("/yz/bb2.txt", c.fault, fault);
            config = service().configFile().string();
        }
        const ProgramRun result = run(config);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, ::testing::StartsWith(kTitle + "\t无法连接官网，请检查网络后重新打开程序（"));
        EXPECT_THAT(result.err, ::testing::HasSubstr(c.reason));
        EXPECT_THAT(result.err, ::testing::EndsWith("）\n")) << "nothing is opened";
        EXPECT_THAT(result.err, ::testing::Not(::testing::HasSubstr("最新的系统")));
        service().clearFaults();
    }
}

TEST_F(VersionCheck, TheMatchingVersionShowsTheWholeNotice) {
    std::ifstream file(std::string(QINGSUN_SOURCE_DIR) + "/double/data/notice.txt");
    std::stringstream text;
    text << file.rdbuf();
    const std::string notice = text.str();
    ASSERT_GT(std::count(notice.begin(), notice.end(), '\n'), 2) << "the notice has several lines";

    const ProgramRun result = run(service().configFile().string());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, notice + "\n");
    const auto requests = service().requests("maker");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "GET /yz/bb2.txt HTTP/1.1");
    EXPECT_EQ(requests[1].requestLine, "GET /yz/nr.txt HTTP/1.0");
}

}  // namespace
}  // namespace qingsun::testing
