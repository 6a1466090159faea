// The content tabs through the program's headless driver, as a user scripts them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/headless_double_test.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

using HeadlessContentTest = HeadlessDoubleTest;

// Counts regular files at any depth and skips folders. recursive_directory_iterator throws if the
// folder doesn't exist.
int filesUnder(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) count += entry.is_regular_file();
    return count;
}

// The headless driver runs the arguments in order. --dump writes a control's content to standard
// output and --clipboard writes the clipboard. --wait holds the copy until the download worker has
// finished. The third output line must equal the second with "picture " in front, which shows that
// the clipboard got the picture on display.
TEST_F(HeadlessContentTest, FetchShowDownloadAndCopyTheShownPicture) {
    const std::string item = service().url("item_taobao", "/item.htm?id=520000000002");
    const auto result = run({"--set", "编辑框_网站链接=" + item, "--click", "按钮_获取信息", "--dump", "编辑框_标题",
                             "--dump", "图片框1", "--click", "按钮_下载图片", "--wait", "--click", "按钮_复制图片",
                             "--clipboard"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(outputLines(result.out), ElementsAre("手机壳 透明防摔", "781 40x40", "picture 781 40x40"));
    const std::filesystem::path folder = std::filesystem::path(outputFolder) / "手机壳 透明防摔";
    // Messages go to standard error as title, a tab, then the text with its newline written as a
    // literal "\n", so each message fills exactly one line.
    EXPECT_EQ(result.err, "友情提醒\t下载完毕！\\n图片保存在：" + folder.string() + "\n");
    // Five main images, one description image, each in its own subfolder of the titled folder.
    EXPECT_EQ(filesUnder(folder / "主图"), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "主图" / "005.jpg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "详细图" / "001.jpg"));
}

// Drives the review tab (编辑框_产品地址, 按钮_开始采集) and waits for the collection worker before dumping the
// list.
TEST_F(HeadlessContentTest, CollectedReviewsAreListedWithTheirPictureCells) {
    const std::string item = service().url("item_taobao", "/item.htm?id=520000000006");
    const auto result = run({"--set", "编辑框_产品地址=" + item, "--click", "按钮_开始采集", "--wait", "--dump",
                             "超级列表框_评价"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> rows = outputLines(result.out);
    // A header row plus the 45 reviews that the closing message counts.
    ASSERT_THAT(rows, SizeIs(46));
    EXPECT_EQ(rows[0], "序号\t评价\t评价图");
    for (std::size_t n = 1; n < rows.size(); ++n)
        EXPECT_THAT(rows[n], MatchesRegex(std::to_string(n) + "\t.+\t有[0-4]图"));
    const std::filesystem::path folder = std::filesystem::path(outputFolder) / "IMG520000000006";
    // Review pictures go into one folder named IMG plus the item id.
    EXPECT_EQ(filesUnder(folder), 90);
    EXPECT_EQ(result.err, "信息：\t评价采集完毕！共45条评价，评价图片保存在：" + folder.string() + "\n");
}

}  // namespace
}  // namespace qingsun::testing
