// Tab 6: collecting an item's reviews from both marketplaces with a worker, against the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/content/content_fixture.h"
#include "tests/search/search_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

using Row = std::vector<std::string>;

// Each helper re-reads the list and the disk on every call, so a test can check again after a
// second collection. The test bodies below rely on `rows`, `column` and `files` always seeing the
// current state.
class ReviewCollectionTest : public ContentTest {
protected:
    void collect(const std::string& link) {
        ui.setText("编辑框_产品地址", link);
        ui.click("按钮_开始采集");
        // A fatal assertion inside a void helper returns only from the helper, so a failed wait
        // does not by itself stop the test that called `collect`.
        ASSERT_TRUE(ui.waitForWorkers());
    }
    std::vector<Row> rows() { return ui.rows("超级列表框_评价"); }
    // The closing message of a collection that read every page.
    ShownMessage done(int reviews, const std::string& itemFolder) {
        // For example, done(45, "IMG520000000006") expects "评价采集完毕！共45条评价，评价图片保存在：" followed by
        // output() and "/IMG520000000006", shown with the Information icon.
        return {"信息：", "评价采集完毕！共" + std::to_string(reviews) + "条评价，评价图片保存在：" + output() + "/" + itemFolder,
                MessageIcon::Information};
    }
    std::vector<std::string> column(int index) {
        std::vector<std::string> cells;
        // row.at throws std::out_of_range for a row shorter than index + 1, and gtest reports that
        // as a failure of the test rather than reading past the row.
        for (const Row& row : rows()) cells.push_back(row.at(index));
        return cells;
    }
    std::vector<std::string> files(const std::string& folder) {
        std::vector<std::string> names;
        // Entries ending in "/" are folders and are dropped. Files in subfolders keep their
        // relative path (such as "001/001.jpg"), so asking for an item folder counts the pictures
        // of every review under it.
        for (const std::string& entry : entriesUnder(output() + "/" + folder))
            if (!entry.ends_with("/")) names.push_back(entry);
        return names;
    }
};

// 45 reviews fill pages of 20, 20 and 5, hence three requests and "3/3". The photo counts repeat
// 0, 1, 2, 3, 4, so nine rounds of 10 give the 90 files checked below.
TEST_F(ReviewCollectionTest, TaobaoReviewsBecomeNumberedRowsWithTheirPicturesOnDisk) {
    collect(taobaoItem("520000000006"));  // 45 reviews with 0, 1, 2, 3, 4, 0, ... photos
    ASSERT_THAT(rows(), SizeIs(45));
    EXPECT_EQ(column(0), numbered(45));
    EXPECT_EQ(rows()[0], (Row{"1", "第1条评价：宝贝很好，物流很快，好评！", "有0图"}));
    EXPECT_EQ(rows()[1], (Row{"2", "第2条评价：宝贝很好，物流很快，好评！尺码偏小(建议拍大一码)，其他满意:)", "有1图"}))
        << "a \")\" in a review does not cut its page short";
    // Review 45 sits at index 44, and 44 mod 5 = 4 places it at the end of the photo cycle, so it
    // has four photos.
    EXPECT_EQ(rows()[44][2], "有4图");
    // The folder number is the row number in three digits. Review 2, in row 2, has its one photo
    // in 002. Review 5, with four photos, has them in 005 as 001 to 004.
    EXPECT_THAT(files("IMG520000000006/002"), ElementsAre("001.png"));
    EXPECT_THAT(files("IMG520000000006/005"), ElementsAre("001.png", "002.png", "003.png", "004.png"));
    EXPECT_THAT(files("IMG520000000006"), SizeIs(90));
    EXPECT_EQ(text("进度"), "3/3");
    EXPECT_EQ(text("按钮_开始采集"), "开始采集") << "a collection that ends by itself is ready for the next";
    EXPECT_THAT(ui.messages(), ElementsAre(done(45, "IMG520000000006")));

    // Requests to the review site are kept in the order sent, so pages[0] is page 1.
    const std::vector<std::string> pages = targets("review_taobao");
    ASSERT_THAT(pages, SizeIs(3));
    // The ua parameter carries the token from the service's configuration, so this check follows
    // whatever token the double is set up with.
    const std::string token = service().config().review.token;
    for (int page = 1; page <= 3; ++page) {
        // Only the start and the end of each request are pinned. The text between "&_ksTS=" and
        // "_1131" is not checked.
        EXPECT_THAT(pages[page - 1], StartsWith("/feedRateList.htm?auctionNumId=520000000006&userNumId=2200006666"
                                                "&currentPageNum=" + std::to_string(page) +
                                                "&pageSize=20&rateType=&orderType=sort_weight&attribute=&sku="
                                                "&hasSku=false&folded=0&ua=" + token + "&_ksTS="));
        EXPECT_THAT(pages[page - 1], EndsWith("_1131&callback=jsonp_tbcrate_reviews_list"));
    }
}

// The three expected pages agree with total / 20 + 1. With a total of 40 that is 40 / 20 + 1 = 3,
// even though two pages would hold every review.
TEST_F(ReviewCollectionTest, ATotalOfFortyAsksForThreePages) {
    collect(taobaoItem("520000000002"));
    EXPECT_THAT(rows(), SizeIs(40));
    const std::vector<std::string> pages = targets("review_taobao");
    ASSERT_THAT(pages, SizeIs(3));
    EXPECT_THAT(pages[2], HasSubstr("&currentPageNum=3&"));
    EXPECT_EQ(text("进度"), "3/3");
}

// A review site answering its next `times` requests (-1: all) with this body.
FaultOptions answering(std::string site, int times, std::string body) {
    // The site string uses the same names that targets() reads, such as "review_taobao" and
    // "review_tmall".
    FaultOptions options;
    options.site = std::move(site);
    options.times = times;
    options.body = std::move(body);
    return options;
}

// A Taobao answer with the total written as given and this many reviews, or none at all.
std::string taobaoAnswer(std::string_view total, int reviews) {
    std::string comments;
    // Reviews after the first are preceded by a comma, so 2 gives two objects separated by one
    // comma, and 0 gives an empty comments array.
    for (int n = 1; n <= reviews; ++n) comments += std::string(n > 1 ? "," : "") + "{\"content\":\"好评\",\"photos\":[]}";
    // total is pasted in unquoted and unchecked, so texts like " 40", "+40" or a twenty-digit
    // number reach the reader exactly as written.
    return "jsonp_tbcrate_reviews_list({\"total\":" + std::string(total) + ",\"comments\":[" + comments + "]})";
}

// A Tmall answer with the last page written as given and this many reviews.
std::string tmallAnswer(std::string_view lastPage, int reviews) {
    std::string list;
    for (int n = 1; n <= reviews; ++n) list += std::string(n > 1 ? "," : "") + "{\"rateContent\":\"好评\",\"pics\":[]}";
    // The paginator's page is always 1. Only lastPage and the number of reviews vary between
    // answers.
    return "jsonp100({\"rateDetail\":{\"paginator\":{\"lastPage\":" + std::string(lastPage) +
           ",\"page\":1},\"rateList\":[" + list + "]}})";
}

// The page count is the number the text starts with, blanks and a sign allowed; a count past
// all reason is capped, and the collection ends at the first page that holds no review.
TEST_F(ReviewCollectionTest, PageCountsAreReadAsNumbersAndCapped) {
    // Twenty nines exceed the largest unsigned 64-bit integer (about 1.8e19), so no 64-bit integer
    // can hold this count.
    const std::string huge = "99999999999999999999";
    const struct {
        bool tmall;
        std::vector<std::string> answers;  // one page each, in order; the last one answers every page after it
        int pagesAsked;
        std::string progress;
    } cases[] = {
        {false, {taobaoAnswer(" 40", 1)}, 3, "3/3"},
        {false, {taobaoAnswer("+40", 1)}, 3, "3/3"},
        {false, {taobaoAnswer("-3", 1)}, 1, "1/1"},
        {false, {taobaoAnswer(huge, 1), taobaoAnswer(huge, 0)}, 2, "2/500"},
        {true, {tmallAnswer(" 2", 1)}, 2, "2/2"},
        {true, {tmallAnswer(huge, 1), tmallAnswer(huge, 0)}, 2, "2/500"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.answers.front());
        // Requests and faults are cleared for each row, so targets() counts only this row's pages
        // and no earlier answer is served again.
        service().clearRequests();
        service().clearFaults();
        const char* path = row.tmall ? "/list_detail_rate.htm" : "/feedRateList.htm";
        for (std::size_t i = 0; i < row.answers.size(); ++i)
            service().setFault(path, "body", answering(row.tmall ? "review_tmall" : "review_taobao",
                                                       i + 1 < row.answers.size() ? 1 : -1, row.answers[i]));
        collect(row.tmall ? tmallItem("530000000005") : taobaoItem("520000000002"));
        EXPECT_THAT(targets(row.tmall ? "review_tmall" : "review_taobao"), SizeIs(row.pagesAsked));
        EXPECT_EQ(text("进度"), row.progress);
        // The button shows its start caption again after each row, so the next row's click begins
        // a collection.
        EXPECT_EQ(text("按钮_开始采集"), "开始采集");
    }
}

// A total that is a multiple of 20 asks for one page more than there are; whatever that page
// answers is no failure. A page before it without reviews is one.
TEST_F(ReviewCollectionTest, ThePagePastTheLastIsNoFailure) {
    const struct {
        std::vector<std::string> answers;
        std::string opening;  // of the closing message
    } cases[] = {
        {{taobaoAnswer("40", 20), taobaoAnswer("40", 20), "jsonp_tbcrate_reviews_list({\"total\":40})"},
         "评价采集完毕！共40条评价"},
        {{taobaoAnswer("40", 20), "jsonp_tbcrate_reviews_list({\"total\":40})", taobaoAnswer("40", 0)},
         "评价采集结束，第2页没有读到评价\n共20条评价"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.opening);
        // Messages are not cleared between rows, so only the last one shown is checked.
        service().clearFaults();
        for (const std::string& answer : row.answers)
            service().setFault("/feedRateList.htm", "body", answering("review_taobao", 1, answer));
        collect(taobaoItem("520000000002"));
        const std::vector<ShownMessage> shown = ui.messages();
        ASSERT_FALSE(shown.empty());
        // Both closing texts go on with the folder the pictures were saved in, so the opening is
        // checked together with that part.
        EXPECT_THAT(shown.back().text, StartsWith(row.opening + "，评价图片保存在：" + output() + "/IMG520000000002"));
    }
}

TEST_F(ReviewCollectionTest, RowsAndFoldersAreNumberedOnFromTheRowsPresent) {
    // The one row already present shifts every new row down by one, and each folder takes its
    // number from the new row.
    ui.fillList("超级列表框_评价", {{"1", "早先的一行", "有0图"}});
    collect(taobaoItem("520000000006"));
    // Review 4, with three photos, lands in row 4 and so in the folder 005.
    EXPECT_EQ(rows()[4], (Row{"5", "第4条评价：宝贝很好，物流很快，好评！", "有3图"}));
    EXPECT_THAT(files("IMG520000000006/005"), ElementsAre("001.jpg", "002.jpg", "003.jpg"));

    EXPECT_EQ(text("按钮_开始采集"), "开始采集");
    collect(tmallItem("530000000005"));  // 25 reviews with 4, 0, 1, 2, 3, ... pictures
    // The second collection adds to the list rather than replacing it: 1 + 45 + 25 = 71 rows.
    ASSERT_THAT(rows(), SizeIs(71));
    EXPECT_EQ(column(0), numbered(71));
    // Tmall review 1 lands in row 47 with 4 pictures in folder 047. Review 3, with 1 picture,
    // lands in row 49 and folder 049.
    EXPECT_EQ(rows()[46], (Row{"47", "第1条天猫评价：做工精致，尺码标准。", "有4图"}));
    // Braces and a closing parenthesis inside a Tmall review stay in its text.
    EXPECT_EQ(rows()[47][1], "第2条天猫评价：做工精致，尺码标准。颜色{偏白}) 还行");
    EXPECT_THAT(files("IMG530000000005/047"), ElementsAre("001.jpg", "002.jpg", "003.jpg", "004.jpg"));
    EXPECT_THAT(files("IMG530000000005/049"), ElementsAre("001.jpg"));
    EXPECT_EQ(text("进度"), "2/2");
    EXPECT_THAT(targets("review_tmall"),
                ElementsAre(StartsWith("/list_detail_rate.htm?itemId=530000000005&sellerId=3300005555&order=3&currentPage=1"
                                       "&append=0&content=1&callback=jsonp"),
                            HasSubstr("&currentPage=2&")));
    // Each closing message counts only that collection's reviews (45, then 25), not the 71 rows in
    // the list.
    EXPECT_THAT(ui.messages(), ElementsAre(done(45, "IMG520000000006"), done(25, "IMG530000000005")));
}

TEST_F(ReviewCollectionTest, TmallAnswersWithoutAPageCountAreAskedAgainFiveTimesThenTheCollectionEnds) {
    // The pause is cut to 1 ms so that the five repeated requests do not slow the test.
    state.firstReviewRetryPause = std::chrono::milliseconds(1);
    collect(tmallItem("530000000003"));
    // Six requests, all for page 1, are the first one plus five repeats.
    EXPECT_THAT(targets("review_tmall"), SizeIs(6));
    EXPECT_THAT(targets("review_tmall"), Each(HasSubstr("&currentPage=1&")));
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "评价页面没有数据，采集结束", MessageIcon::Warning}));
    EXPECT_EQ(text("按钮_开始采集"), "开始采集");
}

TEST_F(ReviewCollectionTest, ARefusedAnswerIsToldRatherThanListedAsNoReviews) {
    // The token is changed through ui.config before the click.
    ui.config.review.token = "expired";
    collect(taobaoItem("520000000006"));
    EXPECT_THAT(rows(), IsEmpty());
    // The Warning-icon message naming page 1 is shown instead of the normal closing message for
    // zero reviews.
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：",
                                                        "评价采集结束，第1页没有读到评价\n共0条评价，评价图片保存在：" +
                                                            output() + "/IMG520000000006",
                                                        MessageIcon::Warning}));
    EXPECT_EQ(text("按钮_开始采集"), "开始采集");
}

TEST_F(ReviewCollectionTest, StopDuringASlowPictureProducesNothingAfterIt) {
    ui.setText("编辑框_产品地址", taobaoItem("520000000007"));  // photos come slowly from review 3 on
    ui.click("按钮_开始采集");
    // The test waits until the last picture requested is the first photo of review 3, so the stop
    // below lands while that slow photo is being fetched.
    ASSERT_TRUE(waitUntil([] {
        const std::vector<std::string> seen = targets("static");
        return !seen.empty() && seen.back() == "/img/slow-r520000000007-3-1.jpg";
    }));
    // A click while the link box is empty stops nothing.
    ui.setText("编辑框_产品地址", "");
    ui.click("按钮_开始采集");
    // The empty link box only brings up the prompt. The collection keeps running and the caption
    // stays on 停止采集.
    EXPECT_EQ(text("按钮_开始采集"), "停止采集");
    ui.setText("编辑框_产品地址", taobaoItem("520000000007"));
    // With a link in the box, this click stops the collection and the caption returns at once.
    ui.click("按钮_开始采集");
    EXPECT_EQ(text("按钮_开始采集"), "开始采集");
    ASSERT_TRUE(ui.waitForWorkers());

    ASSERT_THAT(rows(), SizeIs(3));
    // The third row keeps the download status it had when stopped. Only reviews 1 and 2 have their
    // two pictures each on disk.
    EXPECT_EQ(rows()[2][2], "正在下载...1/2");
    EXPECT_THAT(files("IMG520000000007"), ElementsAre("001/001.jpg", "001/002.jpg", "002/001.png", "002/002.png"));
    // No picture is requested after the slow one, so nothing is fetched after the stop.
    EXPECT_EQ(targets("static").back(), "/img/slow-r520000000007-3-1.jpg");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "请输入采集的链接谢谢合作！"}));
}

TEST_F(ReviewCollectionTest, ClearingTheTabLeavesTheButtonOnItsStopCaption) {
    ui.fillList("超级列表框_评价", {{"1", "旧评价", "有0图"}});
    ui.setText("编辑框_产品地址", taobaoItem("520000000006"));
    // 按钮4 empties the link box and the list, but it leaves the caption on 停止采集 even though no
    // collection was running.
    ui.click("按钮4");
    EXPECT_EQ(text("编辑框_产品地址"), "");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_EQ(text("按钮_开始采集"), "停止采集");

    // With the box empty, the click shows only the prompt.
    ui.click("按钮_开始采集");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "请输入采集的链接谢谢合作！"}));
    ui.setText("编辑框_产品地址", taobaoItem("520000000002"));
    // This click only puts the caption back and sends no request. The next collect is the one that
    // reads the 40 reviews.
    ui.click("按钮_开始采集");
    EXPECT_EQ(text("按钮_开始采集"), "开始采集");
    ASSERT_TRUE(ui.waitForWorkers());
    EXPECT_THAT(service().requests(), IsEmpty()) << "that click only restored the caption";
    collect(taobaoItem("520000000002"));
    EXPECT_THAT(rows(), SizeIs(40));
}

}  // namespace
}  // namespace qingsun::testing
