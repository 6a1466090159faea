// The content tabs' own text rules: safe names, picture extensions, item ids, links, time stamps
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

TEST(SafeNameTest, NamesOneEntryInsideItsFolderOnEitherSystem) {
    // Each case is an input and the name it must become; "未命名" is the fallback passed in for a
    // name with nothing usable left. In "../../etc/passwd", each ".." and each "/" becomes one
    // "_", giving "____etc_passwd". A run of dots inside a name also becomes one "_" ("新款...特价"),
    // while single dots stay (".hidden 1.5"). Trailing dots and spaces are stripped.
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
        {"“爆款”'特价' \"引号\" 😀", "“爆款”'特价' _引号_ 😀"},
        {"bad\xFFutf8", "bad\xEF\xBF\xBDutf8"},
        // What Windows refuses in a name, or reads as something else.
        {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
        {"特价. . .", "特价"},
        {"结尾点.", "结尾点"},
        {"结尾空格 .", "结尾空格"},
        {"CON", "_CON"},
        {"nul", "_nul"},
        {"aux.txt", "_aux.txt"},
        {"Com1", "_Com1"},
        {"LPT9.tar.gz", "_LPT9.tar.gz"},
        {"com\xC2\xB9", "_com\xC2\xB9"},
        {"CON .jpg", "_CON .jpg"},
        {"CONSOLE", "CONSOLE"},
        {"COM10", "COM10"},
        {"LPT", "LPT"},
        {"NUL 连衣裙", "NUL 连衣裙"},
        // Characters that turn a name around or act as controls.
        {"exe.\xE2\x80\xAEgpj", "exe._gpj"},
        {"a\xE2\x81\xA6" "b\xE2\x81\xA9" "c\xE2\x80\x8F" "d", "a_b_c_d"},
        {"next\xC2\x85line\xC2\x9B", "next_line_"},
    };
    // "." and blank names fall back to the second argument, while ".." becomes "_" instead.
    for (const auto& item : cases) EXPECT_EQ(safeName(item.text, "未命名"), item.expected) << item.text;
    // A name a file system cannot hold is cut, between characters.
    const std::string longName = safeName(std::string(120, 'x') + std::string(60, '\0') + "爆款爆款爆款爆款爆款爆款爆款爆款", "x");
    // The input is 228 bytes (120 + 60 + 16 three-byte characters), so it must be cut. The
    // 200-byte bound and the three underscores after the x's show that the NULs turn into
    // underscores before the cut.
    EXPECT_LE(longName.size(), 200u);
    EXPECT_THAT(longName, StartsWith(std::string(120, 'x') + "___"));
}

// pictureExtension decides in three steps. First the leading bytes name a kind. If they don't, the
// declared content type is used. Then comes a picture ending on the address's path, and "jpg" is
// the last resort. An ending like ".sh" or ".lnk" therefore never becomes the extension.
TEST(PictureExtensionTest, TheBytesThenTheTypeThenAPictureEndingOfTheAddress) {
    using namespace std::string_view_literals;  // the bytes hold zeros
    // Only the start of each header matters: the JPEG and PNG signatures with a few bytes after
    // them.
    const std::string_view jpeg = "\xFF\xD8\xFF\xE0\x00\x10JFIF"sv;
    const std::string_view png = "\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR"sv;
    // "RIFF" alone, or RIFF followed by WAVE, is not WEBP, so those cases fall through to the type
    // or the default. Types are matched ignoring case and parameters, and image/x-ms-bmp maps to
    // bmp. On the address, query and fragment are ignored ("c.gif#x.sh" gives gif) and the ending
    // is lowercased. "jpeg" is kept as written rather than turned into "jpg".
    const struct {
        std::string_view bytes, contentType, address, expected;
    } cases[] = {
        // The first bytes tell the kind, whatever the type and the address say.
        {jpeg, "image/png", "https://img.example.com/a.png", "jpg"},
        {png, "application/x-sh", "https://img.example.com/013.sh", "png"},
        {"GIF89a\x01\x00"sv, "", "https://img.example.com/008.lnk", "gif"},
        {"GIF87a", "", "", "gif"},
        {"RIFF\x24\x00\x00\x00WEBPVP8 "sv, "", "", "webp"},
        {"BM\x36\x00"sv, "", "", "bmp"},
        // Bytes no picture starts with: the declared type.
        {"#!/bin/sh", "image/png", "https://img.example.com/013.sh", "png"},
        {"??", "IMAGE/JPEG; charset=binary", "", "jpg"},
        {"??", "image/webp", "", "webp"},
        {"??", "image/x-ms-bmp", "", "bmp"},
        {"RIFF\x24\x00\x00\x00WAVE"sv, "image/gif", "", "gif"},
        {"RIFF", "", "", "jpg"},
        // No type either: only a picture ending of the address's path.
        {"??", "text/html", "https://img.example.com/b.PNG", "png"},
        {"??", "", "//img.example.com/c.jpeg?v=1.2", "jpeg"},
        {"??", "", "https://img.example.com/c.gif#x.sh", "gif"},
        {"??", "", "https://img.example.com/c.jpg?v=1.2", "jpg"},
        {"??", "", "https://img.example.com/013.sh", "jpg"},
        {"??", "", "https://img.example.com/008.lnk", "jpg"},
        {"??", "", "https://img.example.com/001.1:35723_huge?n=6", "jpg"},
        {"??", "", "https://img/noext", "jpg"},
        {"??", "", "https://img.example.com/x../..", "jpg"},
        {"", "", "", "jpg"},
    };
    // The address and type are printed with a failure, since several cases share the same bytes.
    for (const auto& item : cases)
        EXPECT_EQ(pictureExtension(item.bytes, item.contentType, item.address), item.expected)
            << item.address << " " << item.contentType;
}

// itemIdOf finds the first "id=" in any letter case anywhere in the link, including inside
// "skuId=". It must be followed by a run of at least eleven digits that doesn't start with zero.
// It returns both the matched text and the digits, and it returns empty strings when the first
// candidate fails, even if a later one would pass.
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

// Only an exact, case-sensitive match of the host against the configured Taobao host counts as
// Taobao. An uppercased host, another host, an empty link or an empty configured host all give
// Tmall.
TEST(ItemLinkTest, OnlyTheTaobaoHostAsConfiguredMakesATaobaoLink) {
    const std::string host = "item.taobao.example";
    EXPECT_EQ(marketplaceOf("https://item.taobao.example/item.htm?id=1", host), Marketplace::Taobao);
    EXPECT_EQ(marketplaceOf("https://ITEM.TAOBAO.EXAMPLE/item.htm?id=1", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("https://detail.tmall.example/item.htm?id=1", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("", host), Marketplace::Tmall);
    EXPECT_EQ(marketplaceOf("https://item.taobao.example/item.htm?id=1", ""), Marketplace::Tmall);
}

// tm_mon is zero-based and tm_year counts from 1900, so this is 2021-03-07 12:00. 1615089600 is
// 04:00 UTC that day, which shows the clock is read at a fixed UTC+8. The millisecond argument is
// appended as three digits ("007"), and the seconds form drops it.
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
    // 1970-01-01 08:00:05 is 5 seconds, then "042" gives "5042". Zeros are added on the right up
    // to 13 digits ("5042000000000"), or up to 10 for the seconds form.
    EXPECT_EQ(timestampMillisAt(local, 42, false), "5042000000000") << "filled on the right";
    EXPECT_EQ(timestampMillisAt(local, 42, true), "5042000000");
    // The form without arguments uses the current time and must give 13 digits.
    EXPECT_THAT(timestampMillis(), MatchesRegex("[0-9]{13}"));
}

TEST(ReviewAddressTest, KeysInTheOrderEachMarketplaceExpects) {
    // The arguments are host, item id, seller id, page number and the ua value, here passed
    // already percent-encoded. The Taobao address carries the ua value and a 13-digit _ksTS ahead
    // of a fixed suffix, so the regex matches only that part loosely.
    const std::string taobao = reviewPageUrl(kTaobaoReviews, {"rate.example.com", "520000000001", "2200001111", 2, "120%23A%2B"});
    EXPECT_THAT(taobao, MatchesRegex("https://rate\\.example\\.com/feedRateList\\.htm\\?auctionNumId=520000000001"
                                     "&userNumId=2200001111&currentPageNum=2&pageSize=20&rateType=&orderType=sort_weight"
                                     "&attribute=&sku=&hasSku=false&folded=0&ua=120%23A%2B&_ksTS=[0-9]{13}_1131"
                                     "&callback=jsonp_tbcrate_reviews_list"));
    // The Tmall template has no ua key, so the fifth value does not appear, and its jsonp callback
    // ends in a varying number.
    const std::string tmall = reviewPageUrl(kTmallReviews, {"rate.tmall.example", "530000000001", "3300001111", 3, "unused"});
    EXPECT_THAT(tmall, MatchesRegex("https://rate\\.tmall\\.example/list_detail_rate\\.htm\\?itemId=530000000001"
                                    "&sellerId=3300001111&order=3&currentPage=3&append=0&content=1&callback=jsonp[0-9]+"));
}

}  // namespace
}  // namespace qingsun
