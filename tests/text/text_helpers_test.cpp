/*
 * Fixes the byte-level rules of the string helpers that cut values out of text. textBetween,
 * textBeforeFirst, textAfterLast, replacePairs and collectBetween take a 1-based start position,
 * while findText takes and returns 0-based byte offsets. Letter case is ignored by default for
 * replacePairs and collectBetween but matched exactly by textBetween, findText and textAfterLast.
 * The tests also fix what empty or missing markers give. Table-driven tests run each case under
 * SCOPED_TRACE, so a failure names its case.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

// One textBetween call: start is a 1-based position, and expected is the cut text, or empty when
// no left marker is followed by a right one.
struct BetweenCase {
    const char* name;
    std::string_view text, left, right;
    int start;
    LetterCase letterCase;
    std::string_view expected;
};

TEST(TextBetween, CutsTheTextBetweenMarkers) {
    // In "a[1]b[2]" a start of 4 falls on the first "]", so only the second pair counts. A "#引号"
    // marker matches a double quote in the text, as the first case shows. An empty left marker
    // matches at the very start.
    const BetweenCase cases[] = {
        {"quote markers on both sides", "x\"y\"z", "#引号", "#引号", 1, LetterCase::Exact, "y"},
        {"first left, next right", "a[1]b[2]", "[", "]", 1, LetterCase::Exact, "1"},
        {"left missing", "abc", "q", "c", 1, LetterCase::Exact, ""},
        {"right missing after left", "abc", "b", "a", 1, LetterCase::Exact, ""},
        {"empty right", "abc", "a", "", 1, LetterCase::Exact, ""},
        {"empty left matches at the start", "abc", "", "c", 1, LetterCase::Exact, "ab"},
        {"start skips an earlier left", "a[1]b[2]", "[", "]", 4, LetterCase::Exact, "2"},
        {"start below 1 counts as 1", "a[1]", "[", "]", -5, LetterCase::Exact, "1"},
        {"start past the end", "a[1]", "[", "]", 99, LetterCase::Exact, ""},
        {"case matters by default", "<TITLE>x</TITLE>", "<title>", "</title>", 1, LetterCase::Exact, ""},
        {"case ignored when asked", "<TITLE>x</TITLE>", "<title>", "</title>", 1, LetterCase::Ignore, "x"},
        {"Chinese markers", "名称：连衣裙；价格", "名称：", "；", 1, LetterCase::Exact, "连衣裙"},
        {"adjacent markers give empty", "ab", "a", "b", 1, LetterCase::Exact, ""},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textBetween(c.text, c.left, c.right, c.start, c.letterCase), c.expected);
    }
}

TEST(TextBetween, NeverMatchesInsideACharacter) {
    // "中" is E4 B8 AD; the character E8 AD 80 holds its tail byte AD but never matches inside it.
    EXPECT_EQ(findText("中x", "x"), 3u);
    EXPECT_EQ(findText("中\xE8\xAD\x80", "\xE8\xAD\x80"), 3u);
    EXPECT_EQ(textBetween("中=1;", "=", ";"), "1");
    // The first 中 is the left marker and the second, right after it, is the right marker, leaving
    // nothing between them.
    EXPECT_EQ(textBetween("中中", "中", "中"), "");
}

TEST(FindText, IgnoringCaseFoldsOnlyAsciiLetters) {
    EXPECT_EQ(findText("xxSET-cookie", "set-COOKIE", 0, LetterCase::Ignore), 2u);
    EXPECT_EQ(findText("Ä", "ä", 0, LetterCase::Ignore), std::string_view::npos);
    // Unlike textBetween, findText takes a 0-based start: 1 steps past the match at 0 to the one
    // at 2.
    EXPECT_EQ(findText("a1A1", "a1", 1, LetterCase::Ignore), 2u);
    EXPECT_EQ(findText("ab", "abc", 0, LetterCase::Ignore), std::string_view::npos);
    // An empty needle is found at the start position itself, even when that is the end of the
    // text, but not past the end.
    EXPECT_EQ(findText("ab", "", 2, LetterCase::Ignore), 2u);
    EXPECT_EQ(findText("ab", "", 3, LetterCase::Ignore), std::string_view::npos);
}

TEST(TextBeforeFirstAndAfterLast, CutAtTheRightOccurrence) {
    EXPECT_EQ(textBeforeFirst("连衣裙\",\"1234567", "\","), "连衣裙");
    // Start 3 lies past the first comma, so the cut ends at the second comma, yet the result still
    // begins at the start of the text.
    EXPECT_EQ(textBeforeFirst("a,b,c", ",", 3), "a,b");
    // When the separator is missing, the result is empty rather than the whole text.
    EXPECT_EQ(textBeforeFirst("a,b", ";"), "");
    EXPECT_EQ(textBeforeFirst("aXb", "x", 1, LetterCase::Ignore), "a");

    EXPECT_EQ(textAfterLast("a.b.jpg", "."), "jpg");
    EXPECT_EQ(textAfterLast("abc", "."), "");
    EXPECT_EQ(textAfterLast("连衣裙\",\"1234567", ",\""), "1234567");
    // Only occurrences lying wholly before the start position count.
    EXPECT_EQ(textAfterLast("a.b.c", ".", 4), "b.c");
    // In "a.b.c" the dots sit at 1-based positions 2 and 4. A start of 4 admits only the first dot
    // ("b.c"), 5 admits both ("c"), and 2 admits none.
    EXPECT_EQ(textAfterLast("a.b.c", ".", 5), "c");
    EXPECT_EQ(textAfterLast("a.b.c", ".", 2), "");
    EXPECT_EQ(textAfterLast("x.JPG.y", ".jpg", std::nullopt, LetterCase::Ignore), ".y");
    // textAfterLast matches case exactly unless told otherwise, so the upper-case ".JPG" is not
    // found.
    EXPECT_EQ(textAfterLast("x.JPG.y", ".jpg"), "");
}

TEST(HeaderValueAndTrimming, RemoveOnlyAsciiAndIdeographicSpaces) {
    EXPECT_EQ(headerValue("Content-Type:  text/html "), "text/html");
    // Only the first colon splits, so colons inside the value stay.
    EXPECT_EQ(headerValue("Location: http://a/b:c"), "http://a/b:c");
    EXPECT_EQ(headerValue("no colon"), "");
    EXPECT_EQ(headerValue("X:"), "");

    EXPECT_EQ(trimSpaces("\xE3\x80\x80 a b\xE3\x80\x80 "), "a b");
    // Tab, carriage return and line feed do not count as spaces here, so they survive trimming.
    EXPECT_EQ(trimSpaces("\ta\r\n"), "\ta\r\n");
    EXPECT_EQ(trimSpaces("   "), "");
    // removeSpaces drops every ASCII and ideographic space, including inner ones, but keeps the
    // tab.
    EXPECT_EQ(removeSpaces("a = 1\xE3\x80\x80;\tb"), "a=1;\tb");
}

TEST(ReplacePairs, ChainsPairsAndIgnoresCaseByDefault) {
    // Case is ignored by default. The first pair turns "&AMP;" into "&", and the second pair then
    // finds the "&lt;" this produced, giving "<".
    EXPECT_EQ(replacePairs("&AMP;lt; &amp; &Amp;", {{"&amp;", "&"}, {"&lt;", "<"}}), "< & &");
    EXPECT_EQ(replaceAll("x_60X60q90.jpg", "_60x60q90.jpg", "", LetterCase::Ignore), "x");

    ReplaceOptions exact;
    exact.letterCase = LetterCase::Exact;
    EXPECT_EQ(replacePairs("aAa", {{"a", "b"}}, exact), "bAb");

    // Replaced text is not scanned again, and a later pair sees the earlier result.
    EXPECT_EQ(replacePairs("aa", {{"a", "aa"}}), "aaaa");
    // The first pair gives "bbc", and the second then turns every b, old and new, into c.
    EXPECT_EQ(replacePairs("abc", {{"a", "b"}, {"b", "c"}}), "ccc");

    ReplaceOptions limited;
    limited.count = 2;
    // count caps how many replacements are made, counted from the left. A count of 0 makes none
    // rather than meaning no limit.
    EXPECT_EQ(replacePairs("xxxx", {{"x", "y"}}, limited), "yyxx");
    limited.count = 0;
    EXPECT_EQ(replacePairs("xx", {{"x", "y"}}, limited), "xx");

    ReplaceOptions fromThird;
    fromThird.start = 3;
    // start is 1-based, so 3 leaves the first two bytes alone; 0 acts like the start of the text.
    EXPECT_EQ(replacePairs("xxxx", {{"x", "y"}}, fromThird), "xxyy");
    fromThird.start = 0;
    EXPECT_EQ(replacePairs("xx", {{"x", "y"}}, fromThird), "yy");

    // An empty search text replaces nothing rather than matching between every byte.
    EXPECT_EQ(replacePairs("abc", {{"", "z"}}), "abc");
    EXPECT_EQ(replacePairs("", {{"a", "z"}}), "");
}

TEST(ZeroPad, FillsToWidthInBytes) {
    EXPECT_EQ(zeroPad("7", 3), "007");
    // Width counts bytes, and longer input is never cut.
    EXPECT_EQ(zeroPad("1234", 3), "1234");
    EXPECT_EQ(zeroPad("", 3), "000");
    EXPECT_EQ(zeroPad("12", 0), "12");
}

TEST(CollectBetween, CollectsEveryTrimmedItem) {
    const std::string answer = R"(["连衣裙","1234567"],["连衣裙女","99"])";
    // Each item runs from a left marker to the next right marker, so the quote-comma-quote between
    // two fields stays inside the item.
    EXPECT_EQ(collectBetween(answer, "[\"", "\"]"),
              (std::vector<std::string>{"连衣裙\",\"1234567", "连衣裙女\",\"99"}));

    // A pair with only spaces between adds nothing and the search goes on after its left marker.
    EXPECT_EQ(collectBetween("[ \xE3\x80\x80 ] [ a ] [b]", "[", "]"), (std::vector<std::string>{"a", "b"}));
    // The next left marker may begin inside the previous right marker.
    EXPECT_EQ(collectBetween("<a><b><c>", "<", ">"), (std::vector<std::string>{"a", "b", "c"}));
    // An empty left or right marker collects nothing, and a left marker with no right marker after
    // it adds nothing.
    EXPECT_TRUE(collectBetween("abc", "", "c").empty());
    EXPECT_TRUE(collectBetween("abc", "a", "").empty());
    EXPECT_TRUE(collectBetween("[x", "[", "]").empty());
}

TEST(CollectBetween, AppliesItsOptions) {
    CollectOptions options;
    options.prefix = "<";
    options.suffix = ">";
    options.includeLeft = true;
    options.includeRight = true;
    // prefix and suffix wrap the trimmed item, and the included markers go outside them.
    EXPECT_EQ(collectBetween("(a)(b)", "(", ")", options), (std::vector<std::string>{"(<a>)", "(<b>)"}));

    CollectOptions shortOnly;
    shortOnly.maxLength = 3;
    // With maxLength 3 the three-byte "abc" is left out while "ab" and "a" stay, so an item must
    // be shorter than maxLength.
    EXPECT_EQ(collectBetween("(ab)(abc)(a)", "(", ")", shortOnly), (std::vector<std::string>{"ab", "a"}));

    CollectOptions exact;
    exact.letterCase = LetterCase::Exact;
    // By default case is ignored, so "A" also opens an item; Exact keeps only the lower-case one.
    EXPECT_EQ(collectBetween("Ax. ax.", "a", "."), (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(collectBetween("Ax. ax.", "a", ".", exact), (std::vector<std::string>{"x"}));

    CollectOptions later;
    later.start = 4;
    // Start 4 is 1-based and falls on the second "(", so the first item is skipped.
    EXPECT_EQ(collectBetween("(a)(b)", "(", ")", later), (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace qingsun
