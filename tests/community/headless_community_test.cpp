// The built program, driven from the command line against a private copy of the community
// databases, as a user scripts it.

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/community_database.h"
#include "tests/support/controls_contract.h"
#include "tests/support/program_run.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

class HeadlessCommunityTest : public CommunityTest {
protected:
    // A configuration file naming the copies (or, with a port, a server that is not there).
    std::string configFile(int port = 0) {
        const DatabaseConfig database = copy->config();
        const std::string path = makeTemporaryFolder("community") + "/qingsun.toml";
        std::ofstream(path) << "[database]\nhost = \"" << database.host << "\"\nport = " << (port ? port : database.port)
                            << "\nmain_user = \"" << database.mainUser << "\"\nmain_password = \"" << database.mainPassword
                            << "\"\nmain_name = \"" << database.mainName << "\"\nconnect_timeout_s = 2\n";
        return path;
    }
};

TEST_F(HeadlessCommunityTest, TheAccountTabListsFiftyReportsAndASubmittedOneIsFound) {
    const ProgramRun listing = runProgram({"--headless", "--config", configFile(), "--select", "高级选择夹1=10", "--dump",
                                           "总数据", "--dump", "超级列表框云数据"});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    EXPECT_THAT(listing.out, StartsWith("总数：50\n序号\t账号\t举报类型\t具体信息\t原因经过\t诈骗时间\t提交时间\n1\t"));
    EXPECT_EQ(std::count(listing.out.begin(), listing.out.end(), '\n'), 52) << "the count, the titles, 50 rows";
    EXPECT_EQ(listing.err, "");

    const ProgramRun report = runProgram({"--headless", "--config", configFile(), "--window", "AccountReportWindow",
                                          "--set", "账号输入=命令行骗子", "--set", "编辑框被骗经过=收款后拉黑",
                                          "--date", "日期框1=2024-05-01", "--click", "按钮1", "--window", "MainWindow",
                                          "--set", "编辑框云搜索=命令行", "--click", "按钮_cx", "--dump", "超级列表框云数据"});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.err, "信息：\t提交成功\n");
    EXPECT_THAT(report.out, HasSubstr("\n1\t命令行骗子\t极易降权号\t\t收款后拉黑\t2024年5月1日\t"));
}

TEST_F(HeadlessCommunityTest, WithTheServerGoneTheListingSaysWhyOnce) {
    const ProgramRun listing = runProgram({"--headless", "--config", configFile(1), "--select", "高级选择夹1=10",
                                           "--dump", "总数据"});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_THAT(listing.err, MatchesRegex("信息：\t无法连接社区数据库：Can't connect to server on '127.0.0.1'[^\n]*\n"));
    EXPECT_EQ(listing.out, "总数据:\n");
}

// The production profile names no community server: the search says so instead of "没有找到！".
TEST_F(HeadlessCommunityTest, WithNoServerConfiguredASearchSaysSo) {
    // A home without a configuration file: the built-in profile alone.
    const std::string home = makeTemporaryFolder("community-home");
    const ProgramRun search = runProgram({"--headless", "--set", "编辑框云搜索=骗子", "--click", "按钮_cx"},
                                         {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DATA_HOME=" + home});
    EXPECT_EQ(search.exitCode, 0) << search.err;
    EXPECT_EQ(search.err, "信息：\t没有配置社区数据库（database.host）\n");
}

}  // namespace
}  // namespace qingsun::testing
