// Tab 7: fetching an item page's title and main images, paging through them and copying them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/content/content_fixture.h"

#include <functional>

#include "features/content/picture_save.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ItemDetailsTest : public ContentTest {
protected:
    void fetch(const std::string& link) {
        ui.setText("编辑框_网站链接", link);
        ui.click("按钮_获取信息");
    }
};

// currentImage counts from 1 while images is indexed from 0, so images[2] is the third picture.
// Every image is fetched in page order, repeats included, and the first one is shown.
TEST_F(ItemDetailsTest, TaobaoItemShowsItsTitleAndImagesInPageOrder) {
    fetch(taobaoItem("520000000002"));
    EXPECT_EQ(text("编辑框_标题"), "手机壳 透明防摔");
    EXPECT_THAT(targets("static"), ElementsAre("/img/a.jpg", "/img/b.jpg", "/img/c.jpg", "/img/a.jpg", "/img/b.jpg"));
    EXPECT_EQ(state.imageCount, 5);
    EXPECT_EQ(state.currentImage, 1);
    EXPECT_EQ(state.images[2], image("c.jpg"));
    EXPECT_EQ(picture(), image("a.jpg"));
    EXPECT_FALSE(ui.controls.snapshot(mainControl("标签3")).visible);
    EXPECT_THAT(ui.messages(), IsEmpty());
}

TEST_F(ItemDetailsTest, TmallThumbnailsAreFetchedAtFullSize) {
    fetch(tmallItem("530000000001"));
    EXPECT_EQ(text("编辑框_标题"), "天猫旗舰店 真丝连衣裙");
    // The Tmall page lists thumbnails, but the requests go to the full-size paths.
    EXPECT_THAT(targets("static"), ElementsAre("/img/c.jpg", "/img/a.jpg", "/img/b.png"));
    EXPECT_EQ(picture(), image("c.jpg"));
}

// From picture 1, 按钮_上一张 wraps to the last picture (3). From 3, 按钮_下一张 wraps back to 1.
TEST_F(ItemDetailsTest, PagingWrapsAroundAtBothEnds) {
    fetch(tmallItem("530000000001"));  // c.jpg, a.jpg, b.png
    const struct {
        const char* button;
        int shown;
        const char* picture;
    } steps[] = {{"按钮_上一张", 3, "b.png"}, {"按钮_下一张", 1, "c.jpg"}, {"按钮_下一张", 2, "a.jpg"},
                 {"按钮_下一张", 3, "b.png"}, {"按钮_下一张", 1, "c.jpg"}};
    for (const auto& step : steps) {
        ui.click(step.button);
        EXPECT_EQ(state.currentImage, step.shown) << step.button;
        EXPECT_EQ(picture(), image(step.picture)) << step.button << " to " << step.shown;
    }
}

// The second fetch writes only slots 1 and 2 and sets imageCount to 2. Paging wraps at imageCount,
// not at the table's size: from 1, next gives 2 (c.jpg), and the next click wraps to 1 (a.jpg).
TEST_F(ItemDetailsTest, AFetchWithFewerImagesOverwritesOnlyItsOwnSlots) {
    fetch(taobaoItem("520000000002"));  // a, b, c, a, b
    fetch(tmallItem("530000000004"));   // a, c; no title
    EXPECT_EQ(text("编辑框_标题"), "");
    EXPECT_EQ(state.imageCount, 2);
    EXPECT_EQ(state.images[1], image("c.jpg"));
    EXPECT_EQ(state.images[3], image("a.jpg")) << "slot 4 keeps the earlier item's image";
    ui.click("按钮_下一张");
    EXPECT_EQ(picture(), image("c.jpg"));
    ui.click("按钮_下一张");
    EXPECT_EQ(picture(), image("a.jpg"));
    EXPECT_EQ(state.currentImage, 1);
}

// The table grows past twenty slots to hold all 25. Going back from 1 wraps to 25, which is
// images[24].
TEST_F(ItemDetailsTest, MoreThanTwentyImagesEnlargeTheTable) {
    fetch(taobaoItem("520000000003"));
    EXPECT_EQ(state.imageCount, 25);
    ASSERT_EQ(state.images.size(), 25u);
    ui.click("按钮_上一张");
    EXPECT_EQ(state.currentImage, 25);
    EXPECT_FALSE(picture().empty());
    EXPECT_EQ(picture(), state.images[24]);
}

TEST_F(ItemDetailsTest, WithoutImagesPagingDoesNothingAndNoEarlierPictureIsShown) {
    // With no images, currentImage stays 0 and both paging buttons do nothing.
    ui.click("按钮_下一张");
    ui.click("按钮_上一张");
    EXPECT_EQ(state.currentImage, 0);
    EXPECT_EQ(picture(), "");

    fetch(taobaoItem("520000000002"));
    // A page of the marketplace that is no item page: no title, no images.
    fetch(service().url("static", "/desc/520000000001.htm"));
    EXPECT_EQ(picture(), "");
    ui.click("按钮_下一张");
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(state.currentImage, 0);
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "页面上没有找到宝贝标题和图片", MessageIcon::Warning}));
}

TEST_F(ItemDetailsTest, PagesAreReadInTheCharacterSetTheyDeclare) {
    const struct {
        const char* id;
        const char* title;
    } cases[] = {
        {"520000000002", "手机壳 透明防摔"},                          // meta charset gbk
        {"520000000004", "单图宝贝 无字符集声明"},                    // GBK without a meta tag
        {"520000000005", "../../逃出/去\\“爆款”'特价' 😀 .."},  // UTF-8, emoji and all
    };
    // The title comes out right whether the charset is declared in a meta tag, assumed as GBK, or
    // UTF-8.
    for (const auto& item : cases) {
        fetch(taobaoItem(item.id));
        EXPECT_EQ(text("编辑框_标题"), item.title) << item.id;
    }
}

TEST_F(ItemDetailsTest, CopiesTheTitleAsEditedAndThePictureShown) {
    fetch(taobaoItem("520000000002"));
    ui.setText("编辑框_标题", "手机壳 改过的标题");
    // The copy takes the edited title from the box, not the fetched one.
    ui.click("按钮_复制标题");
    EXPECT_EQ(ui.controls.clipboardText(), "手机壳 改过的标题");
    ui.click("按钮_下一张");
    // Copying the picture replaces the text on the clipboard, so the text reads back empty.
    ui.click("按钮_复制图片");
    EXPECT_EQ(ui.controls.clipboardPicture(), image("b.jpg"));
    EXPECT_EQ(ui.controls.clipboardText(), "") << "the picture takes the text's place";
}

TEST_F(ItemDetailsTest, FailuresAreToldRatherThanShownAsAnEmptyItem) {
    // An item page the server answers with 404 gives a message naming the status, not an empty
    // item.
    fetch(taobaoItem("529999999999"));
    EXPECT_THAT(ui.messages(),
                ElementsAre(ShownMessage{"信息：", "无法打开宝贝页面：服务器回答 404", MessageIcon::Warning}));

    // b.jpg is the second and fifth image, so two pictures are missing. Their slots stay empty and
    // imageCount still counts all five.
    service().setFault("/img/b.jpg", "status", {.status = 404});
    fetch(taobaoItem("520000000002"));
    EXPECT_EQ(state.imageCount, 5);
    EXPECT_EQ(state.images[1], "") << "no error page stands in for a picture";
    EXPECT_EQ(state.images[2], image("c.jpg"));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_THAT(ui.messages()[1].text, HasSubstr("有2张图片没有取到"));
    EXPECT_THAT(ui.messages()[1].text, HasSubstr("/img/b.jpg：服务器回答 404"));
}

// A picture that did not come is named by why: the transfer's own reason, never a plain
// "cannot connect" that would send the user to check a line that works.
TEST_F(ItemDetailsTest, APictureThatDidNotComeNamesTheReason) {
    // Eleven redirects in a row, one more than are followed.
    std::string loop = "/t/echo";
    // After eleven rounds the outer address is eleven nested redirects ending at /t/echo. The
    // nested addresses are not encoded.
    for (int hop = 0; hop < 11; ++hop) loop = "/t/redirect?to=" + loop;  // each hop takes the rest as its target
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string address;
        const char* reason;
    };
    // Each case's spoil step installs its fault before the attempt, and the case then names a
    // substring the reason must contain. The dead server expects "", so only the prefix and the
    // absence of 无法连接 are checked for it.
    const Case cases[] = {
        {"a redirect loop", [] {}, service().url("plain", loop), "redirect"},
        {"past the size limit",
         [] {
             FaultOptions huge;
             // 64 << 20 is 67,108,864, one byte short of this body.
             huge.body = std::string((64 << 20) + 1, 'x');
             service().setFault("/img/huge.jpg", "body", huge);
         },
         service().url("plain", "/img/huge.jpg"), "larger than the limit"},
        {"a dead server", [] { service().setFault("/img/b.jpg", "reset"); }, service().url("plain", "/img/b.jpg"), ""},
        {"a refused certificate", [] {}, service().url("self_signed", "/img/b.jpg"), "certificate"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        one.spoil();
        std::string problem;
        // fetchPicture returns false and writes the problem as the address, then 图片没有取到（, then the
        // transfer's reason.
        EXPECT_FALSE(fetchPicture(ui.context, one.address, problem));
        EXPECT_THAT(problem, ::testing::StartsWith(one.address + "：图片没有取到（"));
        // std::min keeps substr from throwing when the problem is shorter than the address, so a
        // failed prefix check still reaches the checks below.
        const std::string reason = problem.substr(std::min(problem.size(), one.address.size()));
        EXPECT_THAT(reason, HasSubstr(one.reason));
        EXPECT_THAT(reason, ::testing::Not(HasSubstr("无法连接")));
        // Clearing the faults keeps one case's fault from spoiling the next.
        service().clearFaults();
    }
}

}  // namespace
}  // namespace qingsun::testing
