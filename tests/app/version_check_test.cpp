// The start-up check of the published version and the notice, through the headless program
// against the maker's site of the double.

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

const std::string kRefusal = "朔岚电商学院友情提示\t请移步官网下载最新的系统\n";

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
        const char* kind;
        const char* body;
    } refusals[] = {
        {"a line break after the version", "body", "3.0\n"},
        {"a newer version", "body", "3.1"},
        {"an older version", "body", "2.9"},
        {"an empty file", "body", ""},
        {"no answer at all", "reset", ""},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        FaultOptions fault;
        fault.site = "maker";
        fault.body = c.body;
        service().setFault("/yz/bb2.txt", c.kind, fault);
        const ProgramRun result = run(service().configFile().string());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, kRefusal + downloadPage(maker));
        EXPECT_TRUE(service().requests("maker").size() >= 1);
        service().clearFaults();
    }
}

TEST_F(VersionCheck, AnUnreachableSiteRefusesLikeAWrongVersion) {
    const std::string maker = "127.0.0.1:" + std::to_string(closedPort());
    const std::string config = makeTemporaryFolder("config") + "/config.toml";
    std::ofstream(config) << "[hosts]\nmaker = \"" + maker + "\"\n";
    const ProgramRun result = run(config);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kRefusal + downloadPage(maker));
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
