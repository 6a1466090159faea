/*
 * Tests percent-encoding and decoding in UTF-8 or GBK. urlEncode first turns the text into the
 * chosen charset, then writes each byte as an upper-case %XX escape; SafeBytes::Keep lets letters,
 * digits, "-" and "." through unchanged. urlDecode turns escapes into bytes of the charset, keeps
 * literal text as UTF-8, and puts U+FFFD where the result is invalid UTF-8. The last test chains
 * the two to show that they undo each other.
 */
#include "text/url_codec.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

struct EncodeCase {
    std::string_view text;
    Charset charset;
    SafeBytes safe;
    std::string_view expected;
};

TEST(UrlEncode, EscapesEveryByteUnlessSafe) {
    // Keep still escapes "_", "~", "/" and space. An emoji, which GBK cannot hold, becomes "?",
    // and that "?" is itself escaped as %3F.
    const EncodeCase cases[] = {
        {"你", Charset::Utf8, SafeBytes::Escape, "%E4%BD%A0"},
        {"你", Charset::Gbk, SafeBytes::Escape, "%C4%E3"},
        {"ab 1", Charset::Utf8, SafeBytes::Escape, "%61%62%20%31"},
        {"a_b z", Charset::Utf8, SafeBytes::Keep, "a%5Fb%20z"},
        {"A-Z.0~/", Charset::Gbk, SafeBytes::Keep, "A-Z.0%7E%2F"},
        {"\n", Charset::Utf8, SafeBytes::Escape, "%0A"},
        {"😀", Charset::Gbk, SafeBytes::Keep, "%3F"},  // GBK cannot hold it
        {"", Charset::Utf8, SafeBytes::Escape, ""},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.safe == SafeBytes::Keep ? " keeping safe bytes" : "") +
                     (c.charset == Charset::Utf8 ? " utf8" : " gbk"));
        EXPECT_EQ(urlEncode(c.text, c.charset, c.safe), c.expected);
    }
}

struct DecodeCase {
    const char* name;
    std::string_view text;
    Charset charset;
    std::string_view expected;
};

TEST(UrlDecode, ResolvesEscapes) {
    // "+" is not read as a space, and %00 yields no byte, so the text after it still comes
    // through. A broken escape drops the "%" and the two characters after it. Those are
    // characters, not bytes: in "%中文x" the whole of 中 and 文 go, so no partial UTF-8 remains.
    const DecodeCase cases[] = {
        {"UTF-8 escapes", "%E4%BD%A0", Charset::Utf8, "你"},
        {"lower-case hex", "%e4%bd%a0", Charset::Utf8, "你"},
        {"GBK escapes", "%C4%E3", Charset::Gbk, "你"},
        {"plus stays", "a+b", Charset::Utf8, "a+b"},
        {"zero byte adds nothing", "a%00b", Charset::Utf8, "ab"},
        {"one character left after %", "a+b%2", Charset::Utf8, "a+b"},
        {"% at the very end", "ab%", Charset::Utf8, "ab"},
        {"non-hex escape takes two characters", "%zz1", Charset::Utf8, "1"},
        {"half-hex escape takes two characters", "%4g1", Charset::Utf8, "1"},
        {"a broken escape never splits a character", "%中文x", Charset::Utf8, "x"},
        {"literal UTF-8 text is kept", "中%20文", Charset::Utf8, "中 文"},
        {"literal text is kept beside GBK escapes", "中%C4%E3文", Charset::Gbk, "中你文"},
        {"invalid UTF-8 becomes U+FFFD", "%FFa", Charset::Utf8, "\xEF\xBF\xBD" "a"},
        {"JSON answer", "{%22title%22:%22a%22}", Charset::Utf8, "{\"title\":\"a\"}"},
        {"empty", "", Charset::Utf8, ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(urlDecode(c.text, c.charset), c.expected);
    }
}

TEST(UrlDecode, UndoesUrlEncode) {
    const std::string_view texts[] = {"连衣裙 2024 新款", "a&b=c/d?e", "€"};
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        // urlEncode escapes every byte unless told otherwise. The GBK line keeps safe bytes and
        // must still round-trip text that includes "€".
        EXPECT_EQ(urlDecode(urlEncode(text, Charset::Utf8), Charset::Utf8), text);
        EXPECT_EQ(urlDecode(urlEncode(text, Charset::Gbk, SafeBytes::Keep), Charset::Gbk), text);
    }
}

}  // namespace
}  // namespace qingsun
