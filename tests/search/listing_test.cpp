// The ranking and paid-placement lists of tabs 0 and 1, driven against the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/search/search_page.h"
#include "tests/search/search_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Title of every hint and warning on the listing tabs; the tests compare it exactly, so a change
// to the title has to be made here too.
const std::string kHint = "朔岚电商学院友情提示：";

// Runs on SearchTest, so `ui` is a FeatureContext built from the service's config and environment,
// and each test starts with an empty request log.
class KeywordRankingTest : public SearchTest {};

TEST_F(KeywordRankingTest, TwoPagesGiveFortyRowsNumberedOnAcrossPages) {
    ui.setText("编辑框_关键词", "连衣裙");
    ui.setText("编辑框_页数", "2");
    // Stops the test at once if the click reports failure, because every later check reads the
    // list the click fills.
    ASSERT_TRUE(ui.click("获取"));

    const auto rows = ui.rows("超级列表框_排名");
    // 40 is 2 pages of 20 rows, matching the n=20 page size that appears in the request line
    // checked below.
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(column("超级列表框_排名", 0), numbered(40));
    // The first title carries percent escapes in the answer; the row shows them decoded.
    EXPECT_THAT(rows[0], ElementsAre("1", "限时特价 连衣裙 第1页第1款 夏季新款", "4959", "14", "店铺2号", "天猫",
                                     "101.00", "61.50", dressId(1, 1), "广东 广州"));
    // Column 5 is the shop type. isB2c "0" gives a different text from row 1, while a missing
    // isB2c (row 20) gives the same text as row 1.
    EXPECT_EQ(rows[1][5], "淘宝") << "isB2c \"0\"";
    // Row 3 is a paid placement: column 3 shows a marker instead of a review count, but column 0
    // still reads 3, so paid rows count in the organic numbering.
    EXPECT_EQ(rows[2][3], "车位") << "a paid placement has no review count";
    EXPECT_EQ(rows[2][0], "3") << "and still takes its number";
    EXPECT_EQ(rows[19][5], "天猫") << "isB2c missing";
    EXPECT_EQ(rows[20][0], "21");
    // Index 20 is number 21 and holds dressId(2, 1) = 600000000000 + 200 + 1 = 600000000201, the
    // first item of page 2.
    EXPECT_EQ(rows[20][8], dressId(2, 1)) << "row 21 is the first item of page 2";
    EXPECT_THAT(ui.messages(), IsEmpty());

    // The first request line is checked in full, with the keyword as percent-encoded UTF-8 and
    // page=1; the second only has to end in page=2.
    EXPECT_THAT(searchRequestLines(),
                ElementsAre("GET /search?event_submit_do_new_search_auction=1&_input_charset=utf-8&topSearch=1&atype=b"
                            "&searchfrom=1&action=home%3Aredirect_app_action&from=1&q=%E8%BF%9E%E8%A1%A3%E8%A3%99"
                            "&sst=1&n=20&buying=buyitnow&m=api4h5&abtest=14&wlsort=14&page=1 HTTP/1.1",
                            ::testing::EndsWith("&page=2 HTTP/1.1")));
    // Both pages travel on one kept connection, each with the same browser header set.
    const std::vector<SeenRequest> seen = service().requests("search");
    ASSERT_EQ(seen.size(), 2u);
    // Equal connection values mean page 2 reused page 1's connection instead of opening a new one.
    EXPECT_EQ(seen[1].connection, seen[0].connection);
    // ElementsAre fails on any extra, missing or reordered header, so every page must send exactly
    // these six headers in this order.
    for (const SeenRequest& request : seen)
        EXPECT_THAT(request.headerLines,
                    ElementsAre("Host: " + service().host("search"),
                                "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
                                "Accept: text/html, application/xhtml+xml, */*", "Accept-Encoding: gbk, GB2312",
                                "Accept-Language: zh-cn", "Cache-Control: no-cache"));
}

TEST_F(KeywordRankingTest, PageCountIsTheLeadingNumberWithFullWidthFormsAndNoMessage) {
    // Pairs the text typed into the page box with the number of search requests that text must
    // cause.
    struct Case {
        std::string typed;
        std::size_t pages;
    };
    // 手机壳 has three pages in the double.
    const Case cases[] = {{"３", 3}, {"2页", 2}, {"  1", 1}, {"\u3000２", 2}, {"１２", 12},
                          {"0", 0},  {"页2", 0}, {"abc", 0}, {"-2", 0},      {" ", 0}};
    // Each case clears the request log and puts a stale row in the list, so a zero row count
    // proves the list was cleared, not just left alone.
    for (const Case& c : cases) {
        service().clearRequests();
        ui.fillList("超级列表框_排名", {{"old"}});
        ui.setText("编辑框_关键词", "手机壳");
        ui.setText("编辑框_页数", c.typed);
        ui.click("获取");
        // Pages past the keyword's last answer with an empty list.
        EXPECT_EQ(ui.rows("超级列表框_排名").size(), 20 * std::min<std::size_t>(c.pages, 3)) << c.typed;
        // The request count equals the parsed number. Leading ASCII or ideographic spaces are
        // skipped and full-width digits count; a text that starts with anything else ("页2", "-2",
        // "abc") reads as 0 and sends nothing.
        EXPECT_EQ(searchRequestLines().size(), c.pages) << c.typed;
    }
    // No case shows a message, not even 0 or an unreadable text; only an empty box asks for a
    // value.
    EXPECT_THAT(ui.messages(), IsEmpty());
}

// An empty box asks, keeps the list's existing row and sends nothing. A box holding "0" instead
// clears the list.
TEST_F(KeywordRankingTest, EmptyPageBoxOnlyAsksForIt) {
    ui.fillList("超级列表框_排名", {{"1", "kept"}});
    ui.setText("编辑框_关键词", "连衣裙");
    ui.click("获取");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kHint, "请填写查询的页数"}));
    EXPECT_EQ(ui.rows("超级列表框_排名").size(), 1u) << "the list is not cleared";
    EXPECT_THAT(searchRequestLines(), IsEmpty());
}

// When not one page could be loaded the user learns why, instead of reading an empty list as
// "nothing found".
TEST_F(KeywordRankingTest, WhenNoPageLoadsTheUserIsToldTheServiceCouldNotBeReached) {
    // Pairs a fault kind set on /search with the reason the warning must give.
    struct Case {
        std::string fault;
        std::string reason;
    };
    const Case cases[] = {
        {"reset", "无法连接搜索服务：712 服务器未响应!"},
        {"status", "无法连接搜索服务：503 Service Unavailable"},
        {"body", "无法连接搜索服务：返回的不是搜索结果页"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The same options serve all three kinds: the status fault is expected to answer 503 and
        // the body fault to answer an HTML page that is not a result page.
        FaultOptions options;
        options.status = 503;
        options.body = "<html><body>请登录</body></html>";
        service().setFault("/search", c.fault, options);
        service().clearRequests();
        // A fresh FeatureContext for each case keeps one case's messages and rows from leaking
        // into the next.
        FeatureContext fresh{service().config(), service().environment()};
        fresh.fillList("超级列表框_排名", {{"old"}});
        fresh.setText("编辑框_关键词", "连衣裙");
        fresh.setText("编辑框_页数", "3");
        fresh.click("获取");
        // The stale row is gone even though no page loaded, so the list is cleared before loading
        // starts.
        EXPECT_THAT(fresh.rows("超级列表框_排名"), IsEmpty());
        EXPECT_THAT(fresh.messages(), ElementsAre(ShownMessage{kHint, c.reason, MessageIcon::Warning}));
        // A failed page does not end the loop; all three pages are tried before the single warning
        // is shown.
        EXPECT_EQ(searchRequestLines().size(), 3u) << "every page is tried";
        // Clearing here leaves only the next case's fault active.
        service().clearFaults();
    }
}

TEST_F(KeywordRankingTest, ARefusedConnectionIsASendFailure) {
    // Port 1 on the local host is expected to refuse the connection. That is reported as 711 with
    // the send-failure text, while a reset gives 712.
    ui.config.hosts.search = "127.0.0.1:1";
    ui.setText("编辑框_关键词", "连衣裙");
    ui.setText("编辑框_页数", "2");
    ui.click("获取");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kHint, "无法连接搜索服务：711 发送请求失败!", MessageIcon::Warning}));
}

// Esc stops a listing after the page in flight; the rows so far stay.
TEST_F(KeywordRankingTest, AStopEndsTheListingAfterThePageInFlight) {
    // Called while the program waits on the network. Once two search requests have been seen it
    // asks for a stop, so page 2 still finishes and no page 3 is sent.
    ui.program.network().whileWaiting = [&] {
        if (service().requests("search").size() >= 2) ui.controls.requestStop();
    };
    ui.setText("编辑框_关键词", "连衣裙");
    // A huge page count shows that the stop, not the count, ends the loop: 2 requests and 40 rows.
    ui.setText("编辑框_页数", "999999999");
    ui.click("获取");
    EXPECT_EQ(column("超级列表框_排名", 0), numbered(40));
    EXPECT_EQ(searchRequestLines().size(), 2u);
    EXPECT_THAT(ui.messages(), IsEmpty());
}

// Numbers from..to, as texts.
std::vector<std::string> numbers(int from, int to) {
    // numbers(21, 60) gives "21" to "60", 40 texts; when from is greater than to the result is
    // empty.
    std::vector<std::string> texts;
    for (int n = from; n <= to; ++n) texts.push_back(std::to_string(n));
    return texts;
}

// Takes `first` by value and appends `second`, so the caller's vectors stay unchanged; used for
// rank columns that skip a failed middle page.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Parses as JSON but has no listItem, which the listing reports as a missing item list rather than
// as a page that is not a result page.
const std::string kVerification = R"({"ret":["FAIL_SYS_USER_VALIDATE::请完成安全验证"],"data":{}})";

// When some pages cannot be read the rows of the others stay, each numbered by its own page (a
// page that failed counts as a full one), and the user learns which pages failed and why.
using PartialListingTest = SearchTest;

TEST_F(PartialListingTest, PagesThatCannotBeReadAreNamedAndTheOthersKeepTheirRanks) {
    // Added only when a failed page comes before listed rows; in the "last page refused" case
    // nothing follows the failure and the message ends without it.
    const std::string rankedAfter = "\n没能读取的页按每页20个商品计，其后各行的排名是它们所在页的名次。";
    struct Case {
        const char* name;
        const char* button;
        const char* list;
        const char* fault;  // on one page only; "" for none
        int page;
        std::vector<std::string> numbers;
        std::vector<std::string> ids;  // the ids of the first and last rows
        std::string message;           // "" for none
        // Default body for a "body" fault; only the busy-notice case replaces it, and that case
        // also lowers the page count to 2.
        std::string body = kVerification;  // what a "body" fault answers
        const char* pages = "3";
    };
    // A failed page still counts as 20 rows. With page 2 failing, page 3 starts at 41, not 21;
    // paid places 3, 9 and 16 of page 2 become 23, 29 and 36.
    const Case cases[] = {
        {"first page a verification page", "获取", "超级列表框_排名", "body", 1, numbers(21, 60),
         {dressId(2, 1), dressId(3, 20)},
         "有1页没能读取，列出的是其余各页的商品：\n第1页：搜索结果页没有商品列表（listItem）" + rankedAfter},
        {"first page a busy notice in HTML", "获取", "超级列表框_排名", "body", 1, numbers(21, 40),
         {dressId(2, 1), dressId(2, 20)},
         "有1页没能读取，列出的是其余各页的商品：\n第1页：返回的不是搜索结果页" + rankedAfter,
         "<html><body>系统繁忙</body></html>", "2"},
        {"middle page unreachable", "获取", "超级列表框_排名", "reset", 2, joined(numbers(1, 20), numbers(41, 60)),
         {dressId(1, 1), dressId(3, 20)}, "有1页没能读取，列出的是其余各页的商品：\n第2页：712 服务器未响应!" + rankedAfter},
        {"last page refused", "获取", "超级列表框_排名", "status", 3, numbers(1, 40), {dressId(1, 1), dressId(2, 20)},
         "有1页没能读取，列出的是其余各页的商品：\n第3页：503 Service Unavailable"},
        {"all fine", "获取", "超级列表框_排名", "", 0, numbers(1, 60), {dressId(1, 1), dressId(3, 20)}, ""},
        // The paid placements (places 3, 9 and 16) keep the overall rank the rank finder gives them.
        {"paid, first page a verification page", "获取1", "超级列表框_直通车", "body", 1,
         {"23", "29", "36", "43", "49", "56"}, {dressId(2, 3), dressId(3, 16)},
         "有1页没能读取，列出的是其余各页的商品：\n第1页：搜索结果页没有商品列表（listItem）" + rankedAfter},
        {"paid, all fine", "获取1", "超级列表框_直通车", "", 0, {"3", "9", "16", "23", "29", "36", "43", "49", "56"},
         {dressId(1, 3), dressId(3, 16)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearFaults();
        // An empty fault text means no fault, so the all-fine cases run against a clean service.
        if (*c.fault) {
            FaultOptions options;
            options.status = 503;
            options.body = c.body;
            // whenQuery and is limit the fault to requests whose page parameter equals c.page; the
            // other pages answer normally.
            options.whenQuery = "page";
            options.is = std::to_string(c.page);
            service().setFault("/search", c.fault, options);
        }
        FeatureContext fresh{service().config(), service().environment()};
        // Each tab has its own keyword box, page box and list; the button text decides which set
        // the case drives.
        const bool paid = std::string_view(c.button) == "获取1";
        fresh.setText(paid ? "编辑框_直通车关键词" : "编辑框_关键词", "连衣裙");
        fresh.setText(paid ? "编辑框_直通车页数" : "编辑框_页数", c.pages);
        fresh.click(c.button);
        const auto rows = fresh.rows(c.list);
        std::vector<std::string> shown;
        for (const auto& row : rows) shown.push_back(row.at(0));
        EXPECT_EQ(shown, c.numbers);
        // Checked after the rank column so that a wrong list still reports its numbers, and before
        // front() and back(), which need at least one row.
        ASSERT_FALSE(rows.empty());
        // The item id sits in column 8 of the keyword list but in column 4 of the shorter paid
        // list.
        const int idColumn = paid ? 4 : 8;
        EXPECT_EQ(rows.front().at(idColumn), c.ids[0]);
        EXPECT_EQ(rows.back().at(idColumn), c.ids[1]);
        if (c.message.empty()) EXPECT_THAT(fresh.messages(), IsEmpty());
        else EXPECT_THAT(fresh.messages(), ElementsAre(ShownMessage{kHint, c.message, MessageIcon::Warning}));
    }
    // The loop clears faults only at the start of each case, so this removes whatever the last
    // case set.
    service().clearFaults();
}

TEST_F(KeywordRankingTest, EmptyKeywordIsSearchedUnchanged) {
    ui.setText("编辑框_页数", "1");
    ui.click("获取");
    ASSERT_EQ(searchRequestLines().size(), 1u);
    // An empty keyword is still sent, as an empty q value; nothing asks for it, and the empty
    // answer gives no rows.
    EXPECT_THAT(searchRequestLines()[0], ::testing::HasSubstr("&from=1&q=&sst=1&"));
    EXPECT_THAT(ui.rows("超级列表框_排名"), IsEmpty());
}

TEST_F(KeywordRankingTest, NoSearchHostSaysSoWithoutARequest) {
    ui.config.hosts.search.clear();
    ui.setText("编辑框_关键词", "连衣裙");
    ui.setText("编辑框_页数", "2");
    ui.click("获取");
    EXPECT_THAT(ui.rows("超级列表框_排名"), IsEmpty());
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kHint, "无法连接搜索服务：没有配置搜索服务地址（hosts.search）",
                                                        MessageIcon::Warning}));
    EXPECT_THAT(searchRequestLines(), IsEmpty());
    // searchPageUrl returns "" for an empty host, and the listing treats that as "no host
    // configured" without sending anything.
    EXPECT_EQ(searchPageUrl("", "连衣裙", 1), "");
}

// Tests for the paid-placement tab, which lists only the rows the answer marks as paid.
class PaidPlacementTest : public SearchTest {};

TEST_F(PaidPlacementTest, OnlyPaidPlacementsAreListedNumberedAcrossPages) {
    ui.setText("编辑框_直通车关键词", "连衣裙");
    // A full-width digit counts here too: "２" gives two pages.
    ui.setText("编辑框_直通车页数", "２");
    ui.click("获取1");
    const auto rows = ui.rows("超级列表框_直通车");
    // The double pays for places 3, 9 and 16 of every page; each row reads its overall rank.
    EXPECT_EQ(column("超级列表框_直通车", 0), (std::vector<std::string>{"3", "9", "16", "23", "29", "36"}));
    // Column 4 of the paid list holds the item id; dressId(1, 3) is 600000000103.
    EXPECT_EQ(column("超级列表框_直通车", 4),
              (std::vector<std::string>{dressId(1, 3), dressId(1, 9), dressId(1, 16), dressId(2, 3), dressId(2, 9),
                                        dressId(2, 16)}));
    ASSERT_FALSE(rows.empty());
    // A paid row has seven columns: rank, title, a number, shop, id, shop type and location, with
    // no review count.
    EXPECT_THAT(rows[0], ElementsAre("3", "连衣裙 第1页第3款 夏季新款", "4957", "店铺4号", dressId(1, 3), "天猫",
                                     "江苏 苏州"));
    EXPECT_EQ(rows[2][5], "淘宝");
    EXPECT_THAT(ui.messages(), IsEmpty());
}

// Only the exact lowercase "true" counts: "True", "TRUE", "1" and a missing isP4p all count as
// organic.
TEST_F(PaidPlacementTest, OnlyTheExactTextTrueMarksAPaidPlacement) {
    FaultOptions once;
    // times = 1 limits this body to the first search request, which is the only one a one-page
    // search sends.
    once.times = 1;
    once.body = R"({"listItem":[{"isP4p":"True","itemNumId":"1"},{"isP4p":"TRUE","itemNumId":"2"},)"
                R"({"isP4p":"1","itemNumId":"3"},{"itemNumId":"4"},{"isP4p":"true","itemNumId":"5"}]})";
    service().setFault("/search", "body", once);
    // A keyword with no placements, so every listed row can only come from the body set above.
    ui.setText("编辑框_直通车关键词", "没有的词");
    ui.setText("编辑框_直通车页数", "1");
    ui.click("获取1");
    EXPECT_EQ(column("超级列表框_直通车", 4), std::vector<std::string>{"5"});
}

TEST_F(PaidPlacementTest, EmptyPageBoxAsksAndNoPlacementsGiveAnEmptyListSilently) {
    ui.fillList("超级列表框_直通车", {{"kept"}});
    // No page text: the tab asks and keeps its existing row.
    ui.click("获取1");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kHint, "请填写查询的页数"}));
    EXPECT_EQ(ui.rows("超级列表框_直通车").size(), 1u);

    ui.setText("编辑框_直通车关键词", "没有的词");
    ui.setText("编辑框_直通车页数", "2");
    ui.click("获取1");
    EXPECT_THAT(ui.rows("超级列表框_直通车"), IsEmpty());
    // Still only the first ask: a search that finds no placements empties the list without a
    // message.
    EXPECT_EQ(ui.messages().size(), 1u);
}

}  // namespace
}  // namespace qingsun::testing
