#include "text/url_codec.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

struct EncodeCase {
    std::string_view text;
    bool keepSafe, toUtf8;
    std::string_view expected;
};

TEST(UrlEncode, EscapesEveryByteUnlessSafe) {
    const EncodeCase cases[] = {
        {"你", false, true, "%E4%BD%A0"},
        {"你", false, false, "%C4%E3"},
        {"ab 1", false, true, "%61%62%20%31"},
        {"a_b z", true, true, "a%5Fb%20z"},
        {"A-Z.0~/", true, false, "A-Z.0%7E%2F"},
        {"\n", false, true, "%0A"},
        {"😀", true, false, "%3F"},  // GBK cannot hold it
        {"", false, true, ""},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.keepSafe ? " keepSafe" : "") + (c.toUtf8 ? " utf8" : " gbk"));
        EXPECT_EQ(urlEncode(c.text, c.keepSafe, c.toUtf8), c.expected);
    }
}

struct DecodeCase {
    const char* name;
    std::string_view text;
    bool fromUtf8;
    std::string_view expected;
};

TEST(UrlDecode, ResolvesEscapes) {
    const DecodeCase cases[] = {
        {"UTF-8 escapes", "%E4%BD%A0", true, "你"},
        {"lower-case hex", "%e4%bd%a0", true, "你"},
        {"GBK escapes", "%C4%E3", false, "你"},
        {"plus stays", "a+b", true, "a+b"},
        {"zero byte adds nothing", "a%00b", true, "ab"},
        {"one character left after %", "a+b%2", true, "a+b"},
        {"% at the very end", "ab%", true, "ab"},
        {"non-hex escape takes two characters", "%zz1", true, "1"},
        {"half-hex escape takes two characters", "%4g1", true, "1"},
        {"a broken escape never splits a character", "%中文x", true, "x"},
        {"literal UTF-8 text is kept", "中%20文", true, "中 文"},
        {"literal text is kept beside GBK escapes", "中%C4%E3文", false, "中你文"},
        {"invalid UTF-8 becomes U+FFFD", "%FFa", true, "\xEF\xBF\xBD" "a"},
        {"JSON answer", "{%22title%22:%22a%22}", true, "{\"title\":\"a\"}"},
        {"empty", "", true, ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(urlDecode(c.text, c.fromUtf8), c.expected);
    }
}

TEST(UrlDecode, UndoesUrlEncode) {
    const std::string_view texts[] = {"连衣裙 2024 新款", "a&b=c/d?e", "€"};
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(urlDecode(urlEncode(text, false, true), true), text);
        EXPECT_EQ(urlDecode(urlEncode(text, true, false), false), text);
    }
}

}  // namespace
}  // namespace qingsun
