// The search, keyword, menu and export handlers through the program's headless driver.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/controls_contract.h"
#include "tests/support/headless_double_test.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using HeadlessSearchTest = HeadlessDoubleTest;

// Two pages give 40 rows plus the header line, 41 in all; the rank keeps counting across pages, so
// page two starts at 21.
TEST_F(HeadlessSearchTest, TwoPagesListFortyNumberedRows) {
    const auto result = run({"--set", "编辑框_关键词=连衣裙", "--set", "编辑框_页数=2", "--click", "获取", "--dump",
                             "超级列表框_排名"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto rows = outputLines(result.out);
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[0], "排名\t标题\t销量\t累计评价\t店铺名称\t店铺类型\t一口价\t折后价\t商品ID\t发货地点");
    for (int n = 1; n <= 40; ++n) EXPECT_THAT(rows[n], StartsWith(std::to_string(n) + "\t"));
    // An empty error stream means no message box was shown.
    EXPECT_EQ(result.err, "");
}

// The rank label through the driver: the item at page 2, place 5 reads 25 and names its page;
// the next search, for an item that is not there, leaves no rank behind.
TEST_F(HeadlessSearchTest, TheRankLabelNamesThePageAndAMissClearsIt) {
    // The steps run in order in one process, so the second search starts from the label the first
    // one set.
    const auto result = run({"--set", "编辑框_关键词pm=连衣裙", "--set", "编辑框_id=600000000205", "--click", "获取2",
                             "--dump", "透明标签jg", "--set", "编辑框_id=600000009999", "--click", "获取2", "--dump",
                             "透明标签jg"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each dump prints the label as one line. Rank 25 is 20 rows for page one plus place 5; after
    // the miss, only the prefix remains.
    EXPECT_EQ(result.out, "综合手机端排名查询：25名（第2页第5位）\n综合手机端排名查询：\n");
    // Messages come out as their title, a tab, then their text.
    EXPECT_EQ(result.err, "信息：\t恭喜你宝贝正常！\n信息：\t手机前10屏没有找到亲的商品！\n");
}

TEST_F(HeadlessSearchTest, KeywordMenuCopiesTheChosenRowAndTagsArriveAfterTheWait) {
    // The wait lets the tags arrive before the dump; the clipboard is printed after the menu
    // copies row 2.
    const auto result = run({"--set", "编辑框1=连衣裙", "--click", "按钮搜索", "--wait", "--dump", "超级列表框1",
                             "--right-click", "超级列表框关键词1=2", "--menu", "复制关键词", "--clipboard"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The dump is four tag rows under a header, followed by the copied keyword line.
    EXPECT_EQ(result.out, "序号\t热门\t标签名\n1\t热搜\t夏季\n2\t一般\t长袖\n3\t热搜\t碎花\n4\t一般\t收腰\n连衣裙2021新款\n");
    EXPECT_EQ(result.err, "信息：\t已经复制！\n");
}

TEST_F(HeadlessSearchTest, ExportWritesTheWorkbookIntoTheOutputFolder) {
    const auto result = run({"--set", "编辑框_关键词=连衣裙", "--set", "编辑框_页数=1", "--click", "获取",
                             "--right-click", "超级列表框_排名=0", "--menu", "打开商品", "--right-click", "超级列表框_排名", "--menu", "导出全部信息"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Opening row 0 runs first, so its address line leads the error stream before the export's
    // hint.
    EXPECT_THAT(result.err, StartsWith("open\thttps://" + service().host("item_taobao") + "/item.htm?id=600000000101\n"));
    EXPECT_THAT(result.err, HasSubstr("友情提示！\t没有安装完整版的OFFICE导出后没有，右键复制到表格即可\n"));
    const std::filesystem::path workbook = std::filesystem::path(outputFolder) / "导出数据.xlsx";
    ASSERT_TRUE(std::filesystem::exists(workbook));
    std::ifstream in(workbook, std::ios::binary);
    // An xlsx file is a zip container, so it starts with the two bytes PK.
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK") << "a zip container";
}

}  // namespace
}  // namespace qingsun::testing
