#include "data/charset_decode.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

// The name a page declares, in any letter case, picks the decoding; an unknown one gives nothing.
TEST(DecodeToUtf8, DecodesInTheDeclaredCharacterSet) {
    struct Case {
        std::string_view charset, bytes;
        std::optional<std::string> utf8;
    };
    const Case cases[] = {
        {"GBK", "\xC4\xE3", "你"},
        {"gb2312", "\xC4\xE3", "你"},
        {"UTF-8", "a\xFF", "a\xEF\xBF\xBD"},
        {"Shift_JIS", "\x93\xFA\x96\x7B", "日本"},
        {"ISO-2022-JP", "\x1B$BF|K\\\x1B(B", "日本"},
        {"windows-1252", "\x80 caf\xE9", "€ café"},
        {"big5", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"x-unknown", "abc", std::nullopt},
        {"", "abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset));
        EXPECT_EQ(decodeToUtf8(c.bytes, c.charset), c.utf8);
    }
}

}  // namespace
}  // namespace qingsun
