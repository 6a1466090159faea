#include "text/charset_converter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace qingsun {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// A stateful character set ends in its initial state: the text is cut off without the escape
// back to ASCII, and whatever is appended next reads as double-byte characters.
TEST(CharsetConverter, WritesTheClosingShiftSequence) {
    struct Case {
        std::string_view utf8, encoded;
    };
    const Case cases[] = {
        {"日本", "\x1B$BF|K\\\x1B(B"},
        {"a日b", "a\x1B$BF|\x1B(Bb"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        CharsetConverter converter("ISO-2022-JP", "UTF-8");
        ASSERT_TRUE(converter.usable());
        std::string_view input = c.utf8;
        std::string out;
        EXPECT_EQ(converter.convert(input, out), CharsetConverter::Stop::Done);
        EXPECT_EQ(out, c.encoded);
        EXPECT_TRUE(input.empty());
    }
}

// A text longer than the converter's buffer fills it (E2BIG) several times. Whatever receives
// the pieces may change errno (an allocation does); a full buffer must not then read as an
// invalid sequence.
TEST(CharsetConverter, AFullBufferIsNotTakenForAnInvalidSequence) {
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 6000; ++i) {
        gbk += "\xC4\xE3" "a";
        utf8 += "你a";
    }
    for (int clobber : {EILSEQ, EINVAL}) {
        SCOPED_TRACE(clobber);
        CharsetConverter converter("UTF-8", "CP936");
        std::string_view input = gbk;
        std::string out;
        int pieces = 0;
        const auto stop = converter.convert(input, [&](std::string_view piece) {
            out.append(piece);
            ++pieces;
            errno = clobber;
        });
        EXPECT_EQ(stop, CharsetConverter::Stop::Done);
        EXPECT_GT(pieces, 1) << "the text did not overflow the buffer";
        EXPECT_EQ(out, utf8);
    }
}

// The output's owner may throw (an allocation that fails); the converter is closed all the same,
// which the leak checker of the sanitizer build sees, and the exception reaches the caller.
TEST(CharsetConverter, AnOutputThatThrowsLeavesNothingOpen) {
    const std::string text(20000, 'x');
    for (int i = 0; i < 3; ++i) {
        CharsetConverter converter("UTF-16LE", "UTF-8");
        std::string_view input = text;
        EXPECT_THROW(converter.convert(input, [](std::string_view) { throw std::length_error("full"); }),
                     std::length_error);
        EXPECT_LT(input.size(), text.size()) << "the throw came after a piece was converted";
    }
}

TEST(CharsetConverter, TellsWhereItStopped) {
    struct Case {
        const char* name;
        const char* from;
        std::string_view input;
        CharsetConverter::Stop stop;
        std::string_view out, left;
    };
    const Case cases[] = {
        {"invalid byte", "CP936", "a\xFF" "b", CharsetConverter::Stop::Invalid, "a", "\xFF" "b"},
        {"cut off at the end", "CP936", "a\xC4", CharsetConverter::Stop::Incomplete, "a", "\xC4"},
        {"all of it", "CP936", "\xC4\xE3", CharsetConverter::Stop::Done, "你", ""},
        {"nothing", "CP936", "", CharsetConverter::Stop::Done, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharsetConverter converter("UTF-8", c.from);
        std::string_view input = c.input;
        std::string out;
        EXPECT_EQ(converter.convert(input, out), c.stop);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(input, c.left);
    }
}

TEST(CharsetToUtf8, ReplacesWhatItCannotReadAndKnowsItsNames) {
    const std::string r(kReplacement);
    struct Case {
        const char* charset;
        std::string_view bytes;
        std::optional<std::string> utf8;
    };
    const Case cases[] = {
        {"shift_jis", "\x93\xFA\x96\x7B", "日本"},
        {"iso-8859-1", "caf\xE9", "café"},
        {"iso-2022-jp", "a\x1B$BF|\x1B(Bb", "a日b"},
        {"big5", "a\xFF" "b", "a" + r + "b"},
        {"shift_jis", "a\x93", "a" + r},
        {"no-such-charset", "abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        EXPECT_EQ(charsetToUtf8(c.bytes, c.charset), c.utf8);
    }
}

}  // namespace
}  // namespace qingsun
