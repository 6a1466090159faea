// The double answers in the shapes the features rely on; these tests keep its pages honest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "data/json_document.h"
#include "text/code_page.h"
#include "net/fetch_object.h"
#include "net/fetch_winhttp.h"
#include "text/text_helpers.h"
#include "text/url_codec.h"
#include "tests/support/double_process.h"

extern char** environ;

namespace qingsun {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Fixture whose get() fetches a path from one named site of the shared double, using the double's
// request environment, and keeps only the body. Tests that need the status or cookies call
// fetchUrlObject directly.
class ServiceDoubleTest : public DoubleTest {
protected:
    std::string get(const std::string& site, const std::string& path) const {
        return fetchUrlObject(service().url(site, path), {}, service().environment()).body;
    }
};

// The test asks for page 2 with n=20. Places are counted from 1, so k=2, 8 and 15 are the paid
// ones. Item ids count on from 600000000200, so k=0 is 600000000201 and k=19 is 600000000220.
TEST_F(ServiceDoubleTest, ASearchPageHoldsTwentyItemsWithPaidPlacesAtThreeNineAndSixteen) {
    const std::string raw = get("search", "/search?q=%E8%BF%9E%E8%A1%A3%E8%A3%99&n=20&page=2");
    // The size window applies to the raw, still URL-encoded body: more than 28672 and fewer than
    // 32768 bytes.
    EXPECT_GT(raw.size(), 28u * 1024);
    EXPECT_LT(raw.size(), 32u * 1024);
    JsonDocument page;
    // The body arrives URL-encoded, so it is decoded as UTF-8 before the JSON is parsed.
    ASSERT_TRUE(page.load(urlDecode(raw, Charset::Utf8)));
    ASSERT_EQ(page.countAt("listItem"), 20);
    for (int k = 0; k < 20; ++k) {
        const std::string prefix = "listItem[" + std::to_string(k) + "].";
        const bool paid = k + 1 == 3 || k + 1 == 9 || k + 1 == 16;
        EXPECT_EQ(page.textAt(prefix + "isP4p"), paid ? "true" : "false") << k;
        // Paid places carry no comment count and every other place has one, so this field also
        // marks the paid items.
        EXPECT_EQ(page.textAt(prefix + "commentCount").empty(), paid) << k;
        EXPECT_EQ(page.textAt(prefix + "itemNumId"), std::to_string(600000000200LL + k + 1)) << k;
    }
    // The last item reads isB2c as empty text, while item 1 reads it as "0".
    EXPECT_EQ(page.textAt("listItem[19].isB2c"), "");
    EXPECT_EQ(page.textAt("listItem[1].isB2c"), "0");

    JsonDocument first;
    ASSERT_TRUE(first.load(urlDecode(get("search", "/search?q=%E8%BF%9E%E8%A1%A3%E8%A3%99&page=1"), Charset::Utf8)));
    EXPECT_THAT(first.textAt("listItem[0].title"), StartsWith("限时特价 连衣裙"));
    JsonDocument beyond;
    // Past the last page, and for a stem the double has no listings for, the body loads as JSON
    // without URL-decoding and holds no items.
    ASSERT_TRUE(beyond.load(get("search", "/search?q=%E8%BF%9E%E8%A1%A3%E8%A3%99&page=26")));
    EXPECT_EQ(beyond.countAt("listItem"), 0);
    ASSERT_TRUE(beyond.load(get("search", "/search?q=%78%79&page=1")));
    EXPECT_EQ(beyond.countAt("listItem"), 0);
}

// The JSONP wrapper repeats the callback name from the query. Each text between [" and "] is one
// suggestion row, five here. Each piece after "title": up to the next } is one hot tag: the first
// tag carries a type of hot, and the second has only its title.
TEST_F(ServiceDoubleTest, SuggestionsComeAsJsonpWithHotTagsForSomeStems) {
    const std::string withTags = get("suggest", "/sug?code=utf-8&q=%E8%BF%9E%E8%A1%A3%E8%A3%99&callback=jsonp2122");
    EXPECT_THAT(withTags, StartsWith("jsonp2122({\"result\":[[\"连衣裙女夏\",\"1234567\"]"));
    EXPECT_EQ(collectBetween(withTags, "[\"", "\"]").size(), 5u);
    EXPECT_THAT(withTags, HasSubstr("\"magic\":"));
    const std::vector<std::string> tags = collectBetween(withTags, "\"title\":", "}");
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0], "\"夏季\",\"type\":\"hot\"");
    EXPECT_EQ(tags[1], "\"长袖\"");

    // For this stem the answer has two suggestion rows and no magic key at all.
    const std::string withoutTags = get("suggest", "/sug?code=utf-8&q=%61%62&callback=jsonp2122");
    EXPECT_EQ(collectBetween(withoutTags, "[\"", "\"]").size(), 2u);
    EXPECT_THAT(withoutTags, Not(HasSubstr("\"magic\":")));
}

TEST_F(ServiceDoubleTest, ItemPagesCarryTheMarkersOfTheirMarketplace) {
    // Item pages come in GBK and are converted to UTF-8 before any marker is searched.
    const std::string taobao = gbkToUtf8(get("item_taobao", "/item.htm?id=520000000001"));
    EXPECT_EQ(textBetween(taobao, "data-title=\"", "\""), "夏季新款碎花连衣裙女");
    // A comma is appended so the last quoted name also ends in ",". With "a","b","c" the pieces
    // are a, b and c, three in all.
    EXPECT_EQ(collectBetween(textBetween(taobao, "auctionImages    : [", "]") + ",", "\"", "\",").size(), 3u);
    EXPECT_EQ(textBetween(taobao, "userid=", ";"), "2200001111");
    EXPECT_THAT(taobao, HasSubstr("-淘宝网</title>"));
    // descUrl sits protocol-relative inside a script ternary. "http:" is put in front, and the
    // page is fetched with default options and no environment.
    const std::string descAddress = "http:" + textBetween(taobao, "descUrl          : location.protocol==='http:' ? '", "'");
    const ObjectResult desc = fetchUrlObject(descAddress);
    EXPECT_EQ(desc.status, 200);
    EXPECT_THAT(desc.body, HasSubstr("src=\"https://" + service().host("static") + "/img/b.jpg\""));

    const std::string tmallUrl = service().url("item_tmall", "/item.htm?id=530000000001");
    EXPECT_THAT(tmallUrl, Not(HasSubstr(service().config().hosts.itemTaobao)));
    const std::string tmall = gbkToUtf8(fetchUrlObject(tmallUrl, {}, service().environment()).body);
    EXPECT_EQ(textBetween(tmall, "<img id=\"J_ImgBooth\" alt=\"", "\""), "天猫旗舰店 真丝连衣裙");
    EXPECT_EQ(textBetween(tmall, "\"userId\":\"", "\""), "3300001111");
    EXPECT_THAT(tmall, Not(HasSubstr("-淘宝网</title>")));
    // The first thumbnail link is protocol-relative and names c.jpg with a _60x60q90.jpg suffix.
    const std::string thumb = textBetween(tmall, "<a href=\"#\"><img src=\"", "\"");
    EXPECT_THAT(thumb, ::testing::EndsWith("c.jpg_60x60q90.jpg"));

    // Images are real picture files, also under a thumbnail's name.
    const std::string jpeg = fetchUrlObject("https:" + thumb, {}, service().environment()).body;
    // The body starts with the JPEG start-of-image bytes even under the thumbnail name. The PNG
    // below starts with the PNG signature.
    EXPECT_THAT(jpeg, StartsWith("\xFF\xD8\xFF"));
    EXPECT_THAT(get("static", "/img/b.png"), StartsWith("\x89PNG\r\n"));
}

// The ua parameter must carry the configured review token; with "x" the answer has no total.
TEST_F(ServiceDoubleTest, TaobaoReviewsNeedTheTokenAndPageByTwenty) {
    const std::string base = "/feedRateList.htm?auctionNumId=520000000001&userNumId=2200001111&pageSize=20&ua=";
    const std::string refused = urlDecode(get("review_taobao", base + "x&currentPageNum=1"), Charset::Utf8);
    EXPECT_EQ(textBetween(refused, "\"total\":", "\""), "");

    const std::string token = service().config().review.token;
    const std::string answer =
        urlDecode(get("review_taobao", base + token + "&currentPageNum=3&callback=jsonp_tbcrate_reviews_list"), Charset::Utf8);
    // textBetween stops at the next quote, so the comma after the number is kept. At twenty per
    // page, page 3 holds reviews 41 to 45: five comments, the first numbered 41.
    EXPECT_EQ(textBetween(answer, "\"total\":", "\""), "45,");
    JsonDocument page;
    ASSERT_TRUE(page.load(textBetween(answer, "(", ")")));
    ASSERT_EQ(page.countAt("comments"), 5);
    EXPECT_EQ(page.textAt("comments[0].content"), "第41条评价：宝贝很好，物流很快，好评！");
    EXPECT_EQ(page.countAt("comments[1].photos"), 3);  // review 42
    EXPECT_THAT(page.textAt("comments[1].photos[0].url"), StartsWith("//" + service().host("static") + "/img/"));
}

TEST_F(ServiceDoubleTest, TmallReviewsCarryTheirLastPage) {
    const std::string answer = urlDecode(
        get("review_tmall", "/list_detail_rate.htm?itemId=530000000001&sellerId=3300001111&order=3&currentPage=2"
                            "&append=0&content=1&callback=jsonp1234"),
        Charset::Utf8);
    EXPECT_THAT(answer, StartsWith("jsonp1234("));
    // Cutting at "})" also drops the object's closing brace, so one brace is put back. Page 2 at
    // twenty per page starts with review 21.
    const std::string json = textBetween(answer, "(", "})") + "}";
    EXPECT_EQ(textBetween(json, "lastPage\":", ","), "3");
    JsonDocument page;
    ASSERT_TRUE(page.load(json));
    EXPECT_EQ(page.countAt("rateDetail.rateList"), 20);
    EXPECT_EQ(page.countAt("rateDetail.rateList[0].pics"), 3);  // review 21
    EXPECT_EQ(page.countAt("rateDetail.rateList[1].pics"), 0);
    EXPECT_THAT(page.textAt("rateDetail.rateList[2].pics[0]"), ::testing::EndsWith(".png"));
    EXPECT_EQ(page.textAt("rateDetail.rateList[0].rateContent"), "第21条天猫评价：做工精致，尺码标准。");
}

// Without cookies the POST gets 403 and an empty body. Loading /credit2 yields qs_sid from the
// response header and qs_token from the page script. Only both together, joined with "; " in one
// Cookie header, open the query.
TEST_F(ServiceDoubleTest, TheReputationServiceAnswersOnlyWithBothPageCookies) {
    const std::string post = "/credit2/index/get";
    ObjectOptions request;
    request.method = HttpMethod::Post;
    request.body = "account=" + urlEncode("tb_safe_buyer", Charset::Utf8, SafeBytes::Keep);
    request.cookies = "";
    const ObjectResult refused = fetchUrlObject(service().url("reputation", post), request, service().environment());
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, "");

    const ObjectResult page = fetchUrlObject(service().url("reputation", "/credit2"), {}, service().environment());
    const std::string scriptCookie = textBetween(page.body, "document.cookie = \"", ";");
    ASSERT_THAT(scriptCookie, StartsWith("qs_token="));
    ASSERT_THAT(page.responseCookies, StartsWith("qs_sid="));
    request.cookies = page.responseCookies;
    EXPECT_EQ(fetchUrlObject(service().url("reputation", post), request, service().environment()).status, 403)
        << "the header's cookie alone does not do";
    request.cookies = page.responseCookies + "; " + scriptCookie;
    const std::string answer = fetchUrlObject(service().url("reputation", post), request, service().environment()).body;
    EXPECT_THAT(answer, HasSubstr("\"area\":\"\\u6d59\\u6c5f"));  // 浙江 as \u escapes
    JsonDocument profile;
    ASSERT_TRUE(profile.load(answer));
    EXPECT_EQ(profile.textAt("area"), "浙江省杭州市");
    EXPECT_EQ(profile.textAt("buyer_good_rate"), "99.5");

    // request keeps both cookies and only its body changes. The listing's create field is a
    // ten-digit stamp and its img is protocol-relative.
    request.body = "pattern=1&wwid=&goodid=520000000001&page=1";
    JsonDocument shelf;
    ASSERT_TRUE(shelf.load(fetchUrlObject(service().url("reputation", "/shelf/index/get"), request,
                                          service().environment()).body));
    EXPECT_EQ(shelf.textAt("data[0].create"), "1552000000");
    EXPECT_EQ(shelf.textAt("data[0].img"), "//" + service().host("static") + "/img/a.jpg");
}

// The version file is plain text; the notice and the IP page come in GBK and are converted before
// comparing.
TEST_F(ServiceDoubleTest, TheMakersFilesAndTheIpPage) {
    EXPECT_EQ(get("maker", "/yz/bb2.txt"), "3.0");
    const std::string notice = gbkToUtf8(get("maker", "/yz/nr.txt"));
    EXPECT_THAT(notice, StartsWith("欢迎使用本工具！\n"));
    EXPECT_GE(std::count(notice.begin(), notice.end(), '\n'), 3);
    EXPECT_EQ(gbkToUtf8(textBetween(get("ip_lookup", "/ic.asp"), "<center>", "</center>")),
              "您的IP是：[127.0.0.1] 来自：本机回环地址");
}

TEST_F(ServiceDoubleTest, TheConfigurationItWritesIsTheRepositorysProfileButForPortsAndCa) {
    std::ifstream written(service().configFile());
    std::ifstream shipped(QINGSUN_SOURCE_DIR "/config/sandbox.toml");
    std::string a, b;
    int compared = 0;
    while (std::getline(written, a) && std::getline(shipped, b)) {
        ++compared;
        // The CA and the history live in the double's own state folder.
        if (a.starts_with("ca_file") || a.starts_with("path = ") || a.find("127.0.0.1:") != std::string::npos) continue;
        EXPECT_EQ(a, b);
    }
    EXPECT_GT(compared, 20);
    EXPECT_EQ(service().config().review.token.size(), 442u);
    // The byte is passed as unsigned char so that bytes above 127 never reach isalnum as negative
    // values.
    for (const char c : service().config().review.token) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '%');
}

// With a latency the double relays every connection; what goes through must arrive as it would
// without: whole bodies, kept and closed connections, resumed sessions, cut-off bodies.
TEST_F(ServiceDoubleTest, BehindALatencyConnectionsBehaveAsWithout) {
    // This is a second double, apart from service(), that relays with 4 ms of latency and records
    // its own requests.
    const DoubleProcess slow(std::chrono::milliseconds(4));
    const RequestEnvironment& environment = slow.environment();
    const std::string big = slow.url("search", "/t/bytes?n=300000");
    const WinHttpResult whole = fetchUrlWinHttp(big, {}, environment);
    EXPECT_EQ(whole.statusText, "200 OK");
    // The 300000 bytes fetched through the relay must equal, byte for byte, those fetched straight
    // from the shared double.
    EXPECT_EQ(whole.responseBytes, fetchUrlWinHttp(service().url("search", "/t/bytes?n=300000"), {},
                                                   service().environment()).responseBytes);

    WinHttpOptions closing;
    closing.headers = "Connection: close";
    EXPECT_EQ(fetchUrlWinHttp(slow.url("search", "/t/echo"), closing, environment).text, "ok");
    EXPECT_EQ(fetchUrlWinHttp(slow.url("search", "/t/echo"), {}, environment).text, "ok");
    // Three requests reach the slow search site: the download, the closing echo and the plain
    // echo. The third needs a new connection because the second asked for close, and that new
    // connection resumes the earlier session.
    const std::vector<SeenRequest> seen = slow.requests("search");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].connection, seen[0].connection) << "kept after the first answer";
    EXPECT_NE(seen[2].connection, seen[1].connection) << "closed after the answer that asked for it";
    EXPECT_TRUE(seen[2].resumed);

    // With this fault the connection is reset halfway: 150000 of the 300000 bytes arrive, and the
    // status text carries 713 instead of 200 OK.
    slow.setFault("/t/bytes", "reset_mid_body");
    const WinHttpResult cut = fetchUrlWinHttp(big, {}, environment);
    EXPECT_EQ(cut.statusText, "713 读取数据失败!");
    EXPECT_EQ(cut.responseBytes.size(), 150000u);
}

}  // namespace
}  // namespace qingsun
