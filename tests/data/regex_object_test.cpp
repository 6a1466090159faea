/*
 * Exercises RegexObject, whose `execute` compiles a pattern, runs it over a subject and keeps the
 * matches for `matchCount`, `matchText` and `groupText`, all numbered from 1. By default the
 * search ignores case, is multiline, finds every match and treats `#引号` as plain text.
 * RegexOptions switches these, and setting `quoteMarkers` turns each `#引号` into a double quote. A
 * pattern that fails to compile, or a search that exceeds the RegexLimits, makes `execute` return
 * false and leaves no matches. Any number out of range gives an empty text.
 */
#include "data/regex_object.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

TEST(RegexObject, FindsTheItemIdOfALink) {
    RegexObject regex;
    // "id=" matches "ID=" because case is ignored by default.
    ASSERT_TRUE(regex.execute("id=[1-9][0-9]{10,}", "https://item.example.com/item.htm?spm=a1&ID=1234567890123&x=1"));
    EXPECT_EQ(regex.matchCount(), 1);
    EXPECT_EQ(regex.matchText(1), "ID=1234567890123");

    // [1-9][0-9]{10,} needs at least 11 digits, and this link has 10. execute still succeeds, with
    // zero matches.
    ASSERT_TRUE(regex.execute("id=[1-9][0-9]{10,}", "https://item.example.com/item.htm?id=1234567890"));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.matchText(1), "");
}

TEST(RegexObject, ReadsQuoteMarkersOnlyWhenAsked) {
    const std::string page = "<img src=\"a.jpg\"><img SRC=\"b.png\">";
    RegexOptions quotes;
    quotes.quoteMarkers = true;
    RegexObject regex;
    ASSERT_TRUE(regex.execute("src=#引号(.*?)#引号", page, quotes));
    ASSERT_EQ(regex.matchCount(), 2);
    EXPECT_EQ(regex.groupText(1, 1), "a.jpg");
    EXPECT_EQ(regex.groupText(2, 1), "b.png");
    EXPECT_EQ(regex.matchText(2), "SRC=\"b.png\"");

    // Without quoteMarkers the marker stays as it is, and the page holds no such text.
    ASSERT_TRUE(regex.execute("src=#引号(.*?)#引号", page));
    EXPECT_EQ(regex.matchCount(), 0);
}

TEST(RegexObject, FindsTheDeclaredCharacterSetWhateverItsCase) {
    RegexObject regex;
    // [^\w]? lets an optional quote sit before the charset name, whose letters and hyphens are
    // captured as written.
    ASSERT_TRUE(regex.execute("<meta.+?charset=[^\\w]?([-\\w]+)",
                              "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=GB2312\">"));
    EXPECT_EQ(regex.groupText(1, 1), "GB2312");
    ASSERT_TRUE(regex.execute("<meta.+?charset=[^\\w]?([-\\w]+)", "<meta charset=\"utf-8\">"));
    EXPECT_EQ(regex.groupText(1, 1), "utf-8");

    RegexOptions exact;
    exact.caseSensitive = true;
    ASSERT_TRUE(regex.execute("<meta", "<META>", exact));
    EXPECT_EQ(regex.matchCount(), 0);
}

TEST(RegexObject, ReadsTheImageListsOfItemPages) {
    RegexOptions quotes;
    quotes.quoteMarkers = true;
    RegexObject regex;
    const std::string list = "\"//img.example.com/1.jpg\",\"//img.example.com/2.jpg\",";
    ASSERT_TRUE(regex.execute("#引号(.*?)#引号,", list, quotes));
    ASSERT_EQ(regex.matchCount(), 2);
    EXPECT_EQ(regex.groupText(2, 1), "//img.example.com/2.jpg");

    const std::string tmall = "<li><a href=\"#\"><img src=\"//img.example.com/a.jpg_60x60q90.jpg\" /></a></li>"
                              "<li><a href=\"#\"><img src=\"//img.example.com/b.jpg_60x60q90.jpg\" /></a></li>";
    // With markers, #引号##引号 becomes a quote, "#", and a quote, which matches href="#".
    ASSERT_TRUE(regex.execute("<a href=#引号##引号><img src=#引号(.*?)#引号", tmall, quotes));
    ASSERT_EQ(regex.matchCount(), 2);
    EXPECT_EQ(regex.groupText(1, 1), "//img.example.com/a.jpg_60x60q90.jpg");

    ASSERT_TRUE(regex.execute("<img id=\"J_ImgBooth\" alt=\"(.*?)\" src=\"(.*?)\" ",
                              "<img id=\"J_ImgBooth\" alt=\"连衣裙 夏\" src=\"//img/x.jpg\" width=\"400\">"));
    EXPECT_EQ(regex.groupText(1, 1), "连衣裙 夏");
    EXPECT_EQ(regex.groupText(1, 2), "//img/x.jpg");
}

TEST(RegexObject, NumbersOutOfRangeGiveEmptyTexts) {
    RegexObject regex;
    ASSERT_TRUE(regex.execute("(a)|(b)", "ab"));
    ASSERT_EQ(regex.matchCount(), 2);
    EXPECT_EQ(regex.groupCount(), 2);
    EXPECT_EQ(regex.groupText(1, 1), "a");
    EXPECT_EQ(regex.groupText(1, 2), "") << "a group that took no part in the match";
    EXPECT_EQ(regex.groupText(2, 2), "b");
    // Match or group 0, numbers past the counts and negative numbers all give "".
    for (const auto& [match, group] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-1, -1}}) {
        SCOPED_TRACE(std::to_string(match) + "," + std::to_string(group));
        EXPECT_EQ(regex.groupText(match, group), "");
    }
    EXPECT_EQ(regex.matchText(0), "");
    EXPECT_EQ(regex.matchText(3), "");
}

TEST(RegexObject, FollowsTheLineAndGlobalOptions) {
    RegexObject regex;
    // '.' stops at any line break, CR included.
    ASSERT_TRUE(regex.execute("a.b", "a\nb a\rb a-b"));
    EXPECT_EQ(regex.matchCount(), 1);

    // After CRLF the next line starts after the \n, so each of the three lines has its own ^x.
    ASSERT_TRUE(regex.execute("^x", "x\r\nx\nx"));
    EXPECT_EQ(regex.matchCount(), 3);

    RegexOptions single;
    single.multiline = false;
    ASSERT_TRUE(regex.execute("^x$", "x\nx", single));
    EXPECT_EQ(regex.matchCount(), 0);

    RegexOptions first;
    first.global = false;
    ASSERT_TRUE(regex.execute("\\d+", "1 22 333", first));
    ASSERT_EQ(regex.matchCount(), 1);
    EXPECT_EQ(regex.matchText(1), "1");

    // Empty matches advance one character at a time, never splitting one.
    ASSERT_TRUE(regex.execute("x*", "中x"));
    EXPECT_EQ(regex.matchCount(), 3);
    EXPECT_EQ(regex.matchText(2), "x");
}

TEST(RegexObject, FailsCleanly) {
    RegexObject regex;
    ASSERT_TRUE(regex.execute("(a)", "a"));
    // The failed compile also clears the match of the previous call.
    EXPECT_FALSE(regex.execute("(unclosed", "text"));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.matchText(1), "");
    EXPECT_FALSE(regex.execute("\xFF", "text")) << "a pattern that is not UTF-8";

    // Invalid UTF-8 in a page does not stop the search.
    ASSERT_TRUE(regex.execute("b+", "a\xFF" "bb\xC3"));
    EXPECT_EQ(regex.matchText(1), "bb");
}

TEST(RegexObject, GivesUpOnAHostileSubject) {
    const std::string subject = std::string(5000, 'a') + "!";
    RegexObject regex;
    // Nested quantifiers over 5000 "a"s ending in "!" exceed the default limits, so execute
    // returns false instead of searching on.
    EXPECT_FALSE(regex.execute("(a+)+$", subject));
    EXPECT_EQ(regex.matchCount(), 0);

    RegexLimits tight;
    tight.matchLimit = 1000;
    RegexObject bounded(tight);
    // With matchLimit 1000, 30 "a"s and "!" are already too much, yet a plain search still works
    // on the same object.
    EXPECT_FALSE(bounded.execute("(a|aa)+$", std::string(30, 'a') + "!"));
    EXPECT_TRUE(bounded.execute("b", "abc"));
}

}  // namespace
}  // namespace qingsun
