/*
 * Runs the built program with --headless, an explicit empty configuration file and a list of
 * scripted actions, then checks exit status, standard output and standard error. The actions run
 * in order. Each --dump writes one line to standard output, and a shown message goes to standard
 * error as title, tab, text. A failing action ends the run with status 2, and the dumps made
 * before it are still printed: the 组合框店铺类型 case expects "0\n" before the error about 获取.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/controls_contract.h"
#include "tests/support/program_run.h"

namespace qingsun {
namespace {

using testing::runProgram;

// The temporary ofstream is flushed and closed at the end of its full expression, before the path
// is returned, so the program reads the whole text.
std::string configFile(const std::string& text) {
    const std::string path = testing::makeTemporaryFolder("config") + "/qingsun.toml";
    std::ofstream(path) << text;
    return path;
}

// out is compared exactly, while errContains only needs to appear somewhere in standard error; an
// empty one requires standard error to be empty.
struct HeadlessCase {
    std::vector<std::string> actions;
    int exitCode;
    std::string out;
    std::string errContains;
};

// An empty file gives the program a configuration with nothing set, so, for example, no database
// is configured.
TEST(Headless, ActionsDumpsAndErrors) {
    const std::string config = configFile("");
    // The expected outputs fix the dump formats. A combo or tab shows its selected index, with -1
    // for none. An empty list shows its column titles, either tab-separated or as csv or json.
    // Reopening AccountReportWindow after MainWindow shows an empty 账号输入, so the typed "abc" does
    // not survive the switch.
    const HeadlessCase cases[] = {
        {{"--click", "按钮3"}, 0, "", "信息：\t下个版本更新\n"},
        {{"--dump", "高级选择夹1", "--dump", "组合框周期", "--dump", "组合框查询"}, 0, "0\n-1\n0\n", ""},
        {{"--right-click", "超级列表框1", "--dump", "超级列表框1"}, 0, "序号\t热门\t标签名\n", ""},
        {{"--set", "编辑框_关键词=连衣裙 夏", "--dump", "编辑框_关键词", "--dump", "获取"}, 0, "连衣裙 夏\n综合排名搜索\n", ""},
        // Picking an account kind lists its table; no database is configured here.
        {{"--select", "高级选择夹1=8", "--dump", "高级选择夹1", "--select", "组合框查询=2", "--dump", "组合框查询"},
         0, "8\n2\n", "信息：\t没有配置社区数据库（database.host）\n"},
        // Picking the period already shown keeps what was typed; another period empties the boxes.
        {{"--select", "组合框周期=1", "--set", "bjk2_z3=7", "--select", "组合框周期=1", "--dump", "bjk2_z3"}, 0, "7\n", ""},
        {{"--select", "组合框周期=1", "--set", "bjk2_z3=7", "--select", "组合框周期=2", "--dump", "bjk2_z3"}, 0, "\n", ""},
        {{"--dump", "超级列表框_直通车=csv"}, 0, "排名,产品标题,销量,店铺名称,商品ID,店铺类型,发货地\n", ""},
        {{"--dump", "超级列表框1=json"}, 0, "{\"columns\":[\"序号\",\"热门\",\"标签名\"],\"rows\":[]}\n", ""},
        {{"--dump", "图片框1", "--dump", "进度条1"}, 0, "0\n0/100\n", ""},
        // The popup of the keyword tab offers only the command of the list that was clicked.
        {{"--right-click", "超级列表框1", "--menu", "复制关键词"}, 2, "", "no menu item 复制关键词 is shown"},
        {{"--right-click", "超级列表框关键词1", "--menu", "复制关键词", "--menu", "复制关键词"}, 2, "",
         "no menu item 复制关键词 is shown"},
        {{"--window", "AccountReportWindow", "--set", "账号输入=abc", "--dump", "账号输入", "--window", "MainWindow",
          "--window", "AccountReportWindow", "--dump", "账号输入", "--dump", "组合框旺旺"},
         0, "abc\n\n0\n", ""},
        {{"--window", "ShopComplaintWindow", "--dump", "组合框店铺类型", "--dump", "获取"}, 2, "0\n",
         "no control 获取 in ShopComplaintWindow"},
        // A date box holds a day: a time of day given with it is dropped.
        {{"--window", "AccountReportWindow", "--date", "日期框1=2026-03-04T05:06:07", "--dump", "日期框1"}, 0,
         "2026-03-04T00:00:00\n", ""},
        {{"--click", "不存在的按钮"}, 2, "", "no control 不存在的按钮 in MainWindow"},
        {{"--click", "编辑框_关键词"}, 2, "", "cannot take this action"},
        {{"--select", "组合框周期=4"}, 2, "", "no item 4"},
        {{"--right-click", "超级列表框_排名=0"}, 2, "", "no row 0"},
        {{"--date", "日期框1=2026-01-01"}, 2, "", "no control 日期框1 in MainWindow"},
        {{"--window", "SettingsWindow"}, 2, "", "no window SettingsWindow"},
        {{"--set", "编辑框1"}, 2, "", "--set needs CONTROL=TEXT"},
        {{"--dump"}, 2, "", "--dump needs an argument"},
        {{"--fly"}, 2, "", "unknown action --fly"},
        {{"--dump", "超级列表框1=xml"}, 2, "", "no list format xml"},
    };
    for (const auto& entry : cases) {
        // Every case runs headless with the same empty configuration file ahead of its own
        // actions.
        std::vector<std::string> arguments{"--headless", "--config", config};
        arguments.insert(arguments.end(), entry.actions.begin(), entry.actions.end());
        std::string trace;
        for (const auto& action : entry.actions) trace += action + " ";
        SCOPED_TRACE(trace);
        const auto run = runProgram(arguments);
        EXPECT_EQ(run.exitCode, entry.exitCode) << run.err;
        // Standard output is compared whole, so an extra or missing newline fails the case.
        EXPECT_EQ(run.out, entry.out);
        if (entry.errContains.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(entry.errContains), std::string::npos) << run.err;
    }
}

// A number where hosts.search expects text is refused with status 2. The error names both the file
// path and the dotted key, and nothing is written to standard output.
TEST(Headless, MalformedConfigurationIsRefusedNamingTheFile) {
    const std::string config = configFile("[hosts]\nsearch = 42\n");
    const auto run = runProgram({"--headless", "--config", config, "--dump", "获取"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(config), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("hosts.search"), std::string::npos) << run.err;

    // A configuration path that does not exist is refused with status 2 as well.
    const auto missing = runProgram({"--headless", "--config", config + ".missing", "--dump", "获取"});
    EXPECT_EQ(missing.exitCode, 2);
}

}  // namespace
}  // namespace qingsun
