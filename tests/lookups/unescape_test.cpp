#include "features/lookups/unescape.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

// name only labels a failing case through SCOPED_TRACE; string_view fields let an expected value
// hold an embedded NUL, as the control-escape case does with its explicit length of 8.
struct Case {
    const char* name;
    std::string_view text, expected;
};

TEST(UnescapeText, ReadsEscapesLikeAScriptLiteral) {
    const Case cases[] = {
        {"\\u escape in a JSON answer", R"({"area":"\u4e2d\u56fd","n":1})", R"({"area":"中国","n":1})"},
        {"surrogate pair", R"(\ud83d\ude00)", "😀"},
        {"lone surrogate", R"(\ud83dx)", "\xEF\xBF\xBD" "x"},
        {"apostrophes kept", "it's", "it's"},
        {"right quote becomes apostrophe", "it’s", "it's"},
        {"CR LF kept", "a\r\nb", "a\r\nb"},
        {"leading lone CR dropped", "\rab", "ab"},
        {"percent escape decoded", "%41%u4e2d", "A中"},
        {"%XX gives a Latin-1 character", "%E4", "ä"},
        {"broken percent escape stays", "100% sure %u12 %G1", "100% sure %u12 %G1"},
        {"escaped slash and quote", R"(http:\/\/a\"b)", "http://a\"b"},
        {"escaped backslash before u", R"(\\u4e2d)", "中"},
        {"control escapes", R"(a\nb\tc\x41\101\0)", std::string_view("a\nb\tcAA\0", 8)},
        {"unknown escape is the letter", R"(\q\%)", "q%"},
        {"backslash line continuation", "a\\\nb", "ab"},
        {"no escapes", "纯文本 plain", "纯文本 plain"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unescapeText(c.text), c.expected);
    }
}

TEST(UnescapeText, ReturnsTextThatCannotBeALiteralUnchanged) {
    const std::string_view texts[] = {
        "a\nb",                 // bare line feed
        "a\rb",                 // bare carriage return inside
        "a\xE2\x80\xA8" "b",    // line separator
        "ends with \\",          // the backslash would escape the closing quote
        "\\xZZ \\u4e2d",         // malformed hex escape
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(unescapeText(text), text);
    }
}

}  // namespace
}  // namespace qingsun
