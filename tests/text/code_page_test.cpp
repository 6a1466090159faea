/*
 * Checks the GBK (code page 936) and UTF-8 converters and the UTF-8 sanitizer against fixed byte
 * pairs. Each conversion case runs in both directions, so every pair must survive the round trip.
 * The failure tests fix what each direction puts in place of what it cannot carry: "?" toward GBK
 * and U+FFFD toward UTF-8.
 */
#include "text/code_page.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

// UTF-8 bytes of U+FFFD, the character that gbkToUtf8 and sanitizeUtf8 put in place of input they
// cannot read.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

TEST(CodePage, ConvertsBothWays) {
    struct Case {
        std::string_view utf8, gbk;
    };
    const Case cases[] = {
        {"你", "\xC4\xE3"},
        {"abc 123", "abc 123"},
        {"€", "\x80"},  // code page 936 keeps the euro sign at 0x80
        {"\xE3\x80\x80", "\xA1\xA1"},  // the ideographic space
        {"淘宝网", "\xCC\xD4\xB1\xA6\xCD\xF8"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk);
        EXPECT_EQ(gbkToUtf8(c.gbk), c.utf8);
    }
}

TEST(CodePage, MarksWhatCannotBeConverted) {
    // GBK holds no emoji: "?" in its place, the rest kept.
    EXPECT_EQ(utf8ToGbk("a😀b"), "a?b");
    // A byte that cannot start UTF-8, and on the next line a sequence cut short at the end, each
    // turn into a single "?", not one per byte.
    EXPECT_EQ(utf8ToGbk("a\xFF" "b"), "a?b");
    EXPECT_EQ(utf8ToGbk("a\xE4\xBD"), "a?");
    // An invalid GBK byte, and a lead byte cut off at the end, become U+FFFD.
    EXPECT_EQ(gbkToUtf8("a\xFF" "b"), "a" + std::string(kReplacement) + "b");
    EXPECT_EQ(gbkToUtf8("a\xC4"), "a" + std::string(kReplacement));
}

TEST(CodePage, StopsAtTheFirstZeroByte) {
    // The explicit length 5 keeps the zero byte inside the view, so the test sees it; everything
    // after it is dropped rather than converted.
    EXPECT_EQ(utf8ToGbk(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(gbkToUtf8(std::string_view("\xC4\xE3\0\xC4\xE3", 5)), "你");
}

TEST(CodePage, ConvertsLongTextsWhole) {
    std::string utf8;
    std::string gbk;
    // 5000 repetitions make 20000 UTF-8 bytes and 15000 GBK bytes, so a converter that stopped
    // short of the end would fail the comparison.
    for (int i = 0; i < 5000; ++i) {
        utf8 += "你a";
        gbk += "\xC4\xE3" "a";
    }
    EXPECT_EQ(utf8ToGbk(utf8), gbk);
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
}

TEST(SanitizeUtf8, ReplacesEachInvalidSequenceOnce) {
    struct Case {
        const char* name;
        std::string_view input, expected;
    };
    const std::string r(kReplacement);
    // A truncated but well-formed start counts as one sequence, while overlong forms, surrogates
    // and values past U+10FFFF give one U+FFFD per byte, as the expected counts of two, three and
    // four show.
    const Case cases[] = {
        {"valid text stays", "a中😀", "a中😀"},
        {"stray continuation byte", "a\x80" "b", "a\xEF\xBF\xBD" "b"},
        {"truncated sequence counts once", "\xE4\xBD" "a", "\xEF\xBF\xBD" "a"},
        {"overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitizeUtf8(c.input), c.expected);
    }
}

}  // namespace
}  // namespace qingsun
