// The content tabs' own text rules: safe names, picture file names, item ids, links, time stamps
// and review addresses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/content/item_page.h"
#include "features/content/review_variants.h"
#include "features/content/safe_names.h"
#include "features/content/timestamp_millis.h"

namespace qingsun {
namespace {

using ::testing::MatchesRegex;
using ::testing::StartsWith;

TEST(SafeNameTest, NamesOneEntryInsideItsFolder) {
    const struct {
        std::string_view text, expected;
    } cases[] = {
        {"夏季新款 连衣裙", "夏季新款 连衣裙"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {".", "未命名"},
        {"", "未命名"},
        {"  \xE3\x80\x80 ", "未命名"},  // spaces, the ideographic one too
        {"a\\b/c", "a_b_c"},
        {"tab\there\nnew\x7F", "tab_here_new_"},
        {"新款...特价", "新款_特价"},
        {".hidden 1.5", ".hidden 1.5"},
        {"“爆款”'特价' \"引号\" 😀", "“爆款”'特价' \"引号\" 😀"},
        {"bad\xFFutf8", "bad\xEF\xBF\xBDutf8"},
    };
    for (const auto& item : cases) EXPECT_EQ(safeName(item.text, "未命名"), item.expected) << item.text;
    // A name a file system cannot hold is cut, between characters.
    const std::string longName = safeName(std::string(120, 'x') + std::string(60, '\0') + "爆款爆款爆款爆款爆款爆款爆款爆款", "x");
    EXPECT_LE(longName.size(), 200u);
    EXPECT_THAT(longName, StartsWith(std::string(120, 'x') + "___"));
}

TEST(PictureFileNameTest, NumberAndTheTextAfterTheLastDot) {
    const struct {
        int number;
        std::string_view address, expected;
    } cases[] = {
        {1, "https://img.example.com/i1/a.jpg", "001.jpg"},
        {25, "//img.example.com/b.PNG", "025.PNG"},
        {1234, "https://img.example.com/c.gif", "1234.gif"},
        {3, "https://img.example.com/c.jpg?v=1.2", "003.2"},
        {4, "https://img/noext", "004"},
        {5, "https://127.0.0.1:8443/img/no-extension", "005.1:8443_img_no-ex"},  // cut to sixteen bytes
        {6, "https://img.example.com/x../..", "006"},
    };
    for (const auto& item : cases) EXPECT_EQ(pictureFileName(item.number, item.address), item.expected) << item.address;
}

TEST(ItemLinkTest, TheFirstLongIdOfTheLinkWins) {
    const struct {
        std::string_view link, match, id;
    } cases[] = {
        {"https://item.example.com/item.htm?id=520000000001", "id=520000000001", "520000000001"},
        {"https://item.example.com/item.htm?skuId=41234567890&id=520000000001", "Id=41234567890", "41234567890"},
        {"https://detail.example.com/item.htm?ID=52000000000", "ID=52000000000", "52000000000"},
        {"https://item.example.com/item.htm?id=5200000000", "", ""},    // ten digits
        {"https://item.example.com/item.htm?id=05200000000001", "", ""},  // a leading zero
        {"", "", ""},
    };
    for (const auto& item : cases) {
        const ItemIdMatch id = itemIdOf(item.link);
        EXPECT_EQ(id.match, item.match) << item.link;
        EXPECT_EQ(id.id, item.id) << item.link;
    }
}

TEST(ItemLinkTest, OnlyTheTaobaoHostAsConfiguredMakesATaobaoLink) {
    const std::string host = "item.taobao.example";
    EXPECT_EQ(marketplaceOf("https://item.taobao.example/item.htm?id=1", host), Marketplace::Taobao);
    EXPECT_EQ(marketplaceOf("https://ITEM.TAOBAO.EXAMPLE/item.htm?id=1", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("https://detail.tmall.example/item.htm?id=1", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("https://item.taobao.example/item.htm?id=1", ""), Marketplace::Tmall);
}

TEST(TimestampTest, MillisecondsCountFromEightOClockOnTheFirstDayOf1970) {
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 12;
    EXPECT_EQ(timestampMillisAt(local, 7, false), "1615089600007");
    EXPECT_EQ(timestampMillisAt(local, 7, true), "1615089600");
    local.tm_year = 70;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 8;
    local.tm_sec = 5;
    EXPECT_EQ(timestampMillisAt(local, 42, false), "5042000000000") << "filled on the right";
    EXPECT_EQ(timestampMillisAt(local, 42, true), "5042000000");
    EXPECT_THAT(timestampMillis(), MatchesRegex("[0-9]{13}"));
}

TEST(ReviewAddressTest, KeysInTheOrderEachMarketplaceExpects) {
    const std::string taobao = reviewPageUrl(kTaobaoReviews, {"rate.example.com", "520000000001", "2200001111", 2, "120%23A%2B"});
    EXPECT_THAT(taobao, MatchesRegex("https://rate\\.example\\.com/feedRateList\\.htm\\?auctionNumId=520000000001"
                                     "&userNumId=2200001111&currentPageNum=2&pageSize=20&rateType=&orderType=sort_weight"
                                     "&attribute=&sku=&hasSku=false&folded=0&ua=120%23A%2B&_ksTS=[0-9]{13}_1131"
                                     "&callback=jsonp_tbcrate_reviews_list"));
    const std::string tmall = reviewPageUrl(kTmallReviews, {"rate.tmall.example", "530000000001", "3300001111", 3, "unused"});
    EXPECT_THAT(tmall, MatchesRegex("https://rate\\.tmall\\.example/list_detail_rate\\.htm\\?itemId=530000000001"
                                    "&sellerId=3300001111&order=3&currentPage=3&append=0&content=1&callback=jsonp[0-9]+"));
}

}  // namespace
}  // namespace qingsun
