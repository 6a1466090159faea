// Tab 7: the image download worker, its folders and files, its stop and what it tells the user.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/content/content_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class ImageDownloadTest : public ContentTest {
protected:
    // The closing message of a run that saved everything into this folder of the output.
    ShownMessage done(const std::string& folder) {
        // The text joins output() and the folder with "/", so a test only passes when the run
        // saved into a folder directly inside the output.
        return {"友情提醒", "下载完毕！\n图片保存在：" + output() + "/" + folder, MessageIcon::Information};
    }
    // A fetch must come first: a download before any fetch only shows a reminder.
    void fetch(const std::string& link) {
        ui.setText("编辑框_网站链接", link);
        ui.click("按钮_获取信息");
    }
    void download() {
        ui.click("按钮_下载图片");
        ASSERT_TRUE(ui.waitForWorkers());
    }
    // The files of one folder of the output, by name.
    std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const std::string& entry : entriesUnder(output() + "/" + folder)) names.push_back(entry);
        return names;
    }
};

TEST_F(ImageDownloadTest, FiveTaobaoImagesBecomeNumberedFilesBesideTheDescriptionImages) {
    fetch(taobaoItem("520000000002"));
    download();
    EXPECT_THAT(entriesUnder(output()),
                ElementsAre("手机壳 透明防摔/", "手机壳 透明防摔/主图/", "手机壳 透明防摔/主图/001.jpg",
                            "手机壳 透明防摔/主图/002.jpg", "手机壳 透明防摔/主图/003.jpg", "手机壳 透明防摔/主图/004.jpg",
                            "手机壳 透明防摔/主图/005.jpg", "手机壳 透明防摔/详细图/", "手机壳 透明防摔/详细图/001.jpg"));
    EXPECT_EQ(fileBytes(output() + "/手机壳 透明防摔/主图/003.jpg"), image("c.jpg"));
    EXPECT_EQ(text("标签1"), "主  图：5/5");
    EXPECT_EQ(text("标签2"), "详细图：1/1");
    // The description page is read over plain HTTP, as its marker's first address says.
    EXPECT_THAT(targets("plain"), ElementsAre("/desc/520000000002.htm"));
    EXPECT_THAT(ui.messages(), ElementsAre(done("手机壳 透明防摔")));
    EXPECT_EQ(text("按钮_下载图片"), "下载图片") << "a run that ends by itself is ready for the next";
    // After the run, the state's page text is the description script rather than the item page.
    EXPECT_THAT(state.pageText(), StartsWith("var desc=")) << "the description page replaces the item page";
}

TEST_F(ImageDownloadTest, TmallThumbnailsAreSavedAtFullSize) {
    fetch(tmallItem("530000000001"));
    // Clearing the requests after the fetch leaves only the download's own traffic. It shows the
    // main images fetched again in page order at their full-size paths, then the description page,
    // then its images.
    service().clearRequests();
    download();
    // Each file's extension follows its picture, so b.png becomes 003.png in one folder and
    // 001.png in the other.
    EXPECT_THAT(filesIn("天猫旗舰店 真丝连衣裙"),
                ElementsAre("主图/", "主图/001.jpg", "主图/002.jpg", "主图/003.png", "详细图/", "详细图/001.png",
                            "详细图/002.jpg"));
    EXPECT_THAT(targets("static"), ElementsAre("/img/c.jpg", "/img/a.jpg", "/img/b.png", "/desc/530000000001.htm",
                                               "/img/b.png", "/img/c.jpg"));
    EXPECT_EQ(fileBytes(output() + "/天猫旗舰店 真丝连衣裙/主图/001.jpg"), image("c.jpg"));
    EXPECT_THAT(ui.messages(), ElementsAre(done("天猫旗舰店 真丝连衣裙")));
}

TEST_F(ImageDownloadTest, TwentyFiveImagesAndExtensionsThatComeFromThePictures) {
    fetch(taobaoItem("520000000003"));
    download();
    std::vector<std::string> expected{"主图/"};
    // Three-digit numbering: "00" before one-digit numbers and "0" before two-digit ones, which
    // covers 001 to 025.
    for (int i = 1; i <= 25; ++i) expected.push_back("主图/" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".jpg");
    // The third description address ends in "c.jpg?v=1.2".
    for (const char* name : {"详细图/", "详细图/001.jpg", "详细图/002.png", "详细图/003.jpg"}) expected.push_back(name);
    EXPECT_THAT(filesIn("大码女装 二十五张主图"), ElementsAreArray(expected));
    EXPECT_EQ(text("标签1"), "主  图：25/25");
    EXPECT_EQ(text("标签2"), "详细图：3/3");
}

TEST_F(ImageDownloadTest, AnAddressEndingInAProgramsExtensionSavesAPicture) {
    // Each fault replaces what the double serves at that path. 013.sh carries PNG bytes, so its
    // file is 001.png (bytes win). 008.lnk carries no picture bytes but declares image/gif, so it
    // becomes 002.gif (the type is used). The third carries JPEG bytes and no type, so it becomes
    // 003.jpg.
    const struct {
        const char* path;
        std::string body;
        const char* contentType;
    } served[] = {
        {"/img/013.sh", image("a.png"), "application/x-sh"},
        {"/img/008.lnk", "no picture's bytes", "image/gif"},
        {"/img/001.1:35723_huge", image("b.jpg"), ""},
    };
    for (const auto& picture : served) {
        FaultOptions fault;
        fault.site = "static";
        fault.body = picture.body;
        fault.contentType = picture.contentType;
        service().setFault(picture.path, "body", fault);
    }
    fetch(taobaoItem("520000000008"));
    download();
    // The title is a device name on Windows.
    EXPECT_THAT(entriesUnder(output()), ElementsAre("_CON/", "_CON/主图/", "_CON/主图/001.png", "_CON/主图/002.gif",
                                                    "_CON/主图/003.jpg", "_CON/详细图/", "_CON/详细图/001.jpg"));
    EXPECT_EQ(fileBytes(output() + "/_CON/主图/001.png"), image("a.png"));
    EXPECT_EQ(fileBytes(output() + "/_CON/主图/003.jpg"), image("b.jpg"));
    EXPECT_THAT(ui.messages(), ElementsAre(done("_CON")));
}

TEST_F(ImageDownloadTest, TitlesAreMadeSafeFolderNamesInsideTheOutputFolder) {
    // A title with nothing usable left ("." or blanks), or a page without a title, falls back to
    // the item id. In the last case the eight characters that are illegal or reversing each become
    // "_" and the trailing ". " is dropped, leaving "a_b" and seven underscores.
    const struct {
        const char* id;
        bool tmall;
        const char* title;  // typed over the fetched one; null keeps it
        const char* folder;
    } cases[] = {
        {"520000000005", false, nullptr, "____逃出_去_“爆款”'特价' 😀 _"},
        {"530000000004", true, nullptr, "530000000004"},  // the page has no title
        {"520000000004", false, ".", "520000000004"},
        {"520000000004", false, "  ", "520000000004"},
        {"520000000004", false, "a\tb\nc/..", "a_b_c__"},
        {"520000000004", false, "..", "_"},
        {"520000000004", false, "aux.txt", "_aux.txt"},
        {"520000000004", false, "a<b>:\"|?*\xE2\x80\xAE. ", "a_b_______"},
    };
    // Emptied before each case; the folder itself stays, or the program would pick another.
    const std::filesystem::path folder = output();
    for (const auto& item : cases) {
        // Emptying the folder each round keeps files from an earlier case from satisfying the
        // checks of the next.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
        fetch(item.tmall ? tmallItem(item.id) : taobaoItem(item.id));
        if (item.title) ui.setText("编辑框_标题", item.title);
        ui.click("按钮_下载图片");
        ASSERT_TRUE(ui.waitForWorkers());
        const std::vector<std::string> entries = entriesUnder(output());
        // Contains picks out the first main image in the expected folder. The loop below then
        // checks that no entry lies outside that folder.
        EXPECT_THAT(entries, Contains(std::string(item.folder) + "/主图/001.jpg")) << item.id << " " << (item.title ? item.title : "");
        for (const std::string& entry : entries)
            EXPECT_THAT(entry, StartsWith(std::string(item.folder) + "/")) << "everything stays in the one folder";
    }
    // The first case's title starts with "../../逃出", so neither the parent nor the grandparent of
    // the output may have gained a 逃出 entry.
    const std::filesystem::path parent = folder.parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "逃出"));
    EXPECT_FALSE(std::filesystem::exists(parent.parent_path() / "逃出"));
}

// A download before any fetch only shows a warning: no folder, no request, and the caption goes
// back to 下载图片.
TEST_F(ImageDownloadTest, BeforeAnyFetchItOnlyRemindsAndIsReadyAgain) {
    download();
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"友情提醒", "请先获取产品信息！", MessageIcon::Warning}));
    EXPECT_THAT(entriesUnder(output()), IsEmpty());
    EXPECT_EQ(text("按钮_下载图片"), "下载图片");
    EXPECT_THAT(service().requests(), IsEmpty());
    // The next click starts a download, not just a caption change.
    fetch(taobaoItem("520000000002"));
    download();
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"友情提醒", "请先获取产品信息！", MessageIcon::Warning},
                                           done("手机壳 透明防摔")));
}

TEST_F(ImageDownloadTest, APictureThatDidNotArriveLeavesNoFileAndIsNamed) {
    fetch(taobaoItem("520000000002"));
    // b.jpg is the second and fifth main image, so both 002.jpg and 005.jpg are missing and the
    // message counts two. The closing message then carries a Warning icon instead of Information.
    service().setFault("/img/b.jpg", "status", {.status = 404});
    download();
    EXPECT_THAT(filesIn("手机壳 透明防摔/主图"), ElementsAre("001.jpg", "003.jpg", "004.jpg"));
    ASSERT_EQ(ui.messages().size(), 1u);
    const ShownMessage shown = ui.messages()[0];
    EXPECT_EQ(shown.title, "友情提醒");
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    // Only one failed address is quoted as an example, followed by the server's status.
    EXPECT_THAT(shown.text, StartsWith("下载完毕！\n图片保存在：" + output() + "/手机壳 透明防摔\n有2张图片没有保存，例如 https://"));
    EXPECT_THAT(shown.text, HasSubstr("/img/b.jpg：服务器回答 404"));
}

TEST_F(ImageDownloadTest, StopDuringASlowImageStartsNothingAfterIt) {
    // The same button stops a running download. The caption flips back at once, but the slow
    // transfer already under way is left to finish.
    fetch(taobaoItem("520000000007"));  // its second description image is slow
    ui.click("按钮_下载图片");
    // waitUntil polls the double until the slow request has arrived, so the stop lands during it
    // rather than before.
    ASSERT_TRUE(waitUntil([] {
        const std::vector<std::string> seen = targets("static");
        return std::find(seen.begin(), seen.end(), "/img/slow-b.jpg") != seen.end();
    }));
    ui.click("按钮_下载图片");
    EXPECT_EQ(text("按钮_下载图片"), "下载图片");
    ASSERT_TRUE(ui.waitForWorkers());
    EXPECT_THAT(filesIn("慢速图片 停止测试"),
                ElementsAre("主图/", "主图/001.jpg", "主图/002.jpg", "主图/003.jpg", "详细图/", "详细图/001.jpg"));
    // Nothing was asked for after the slow image, and a stopped run shows no closing message.
    EXPECT_EQ(targets("static").back(), "/img/slow-b.jpg");
    EXPECT_EQ(text("标签2"), "详细图：2/3");
    EXPECT_THAT(ui.messages(), IsEmpty());
}

}  // namespace
}  // namespace qingsun::testing
