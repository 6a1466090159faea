/*
 * Exercises JsonDocument, which loads JSON text and answers `textAt`, `typeAt` and `countAt` for
 * dotted paths with [n] indices, where an empty path names the root. Most reads go through the
 * SearchAnswer fixture's single document, so the same reader is asked many paths in a row. The
 * tests pin down how numbers are printed, how numbers too wide for a double keep their literal
 * text, that the later of two duplicate names wins, and that a failed load leaves a null document.
 * Each load replaces whatever the previous one read.
 */
#include "data/json_document.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

class SearchAnswer : public testing::Test {
protected:
    // ASSERT_TRUE in SetUp stops each test of the fixture before its body if the document fails to
    // load.
    void SetUp() override {
        // The text holds every JSON kind, a nested array with an object inside, a member named "0"
        // and two members named "dup".
        ASSERT_TRUE(document.load(R"({"listItem":[{"title":"A","sold":5,"isP4p":true,"price":12.30},)"
                                  R"({"title":"B","nick":"店","isB2c":"0","loc":null}],)"
                                  R"("total":3.0,"big":12345678901234,"small":0.00001,"neg":-7,)"
                                  R"("flag":false,"nested":{"a":[1,"x",{"b":null}]},"0":"zero","dup":1,"dup":2})"));
    }

    JsonDocument document;
};

TEST_F(SearchAnswer, ReadsTextsByPath) {
    struct Case {
        std::string_view path, expected;
    };
    // Missing members, out-of-range indices, null and malformed paths all give "". Booleans read
    // as "True" and "False". Objects and arrays give their compact JSON. A leading "." is ignored.
    const Case cases[] = {
        {"listItem[0].title", "A"},
        {"listItem[0].sold", "5"},
        {"listItem[1].sold", ""},
        {"listItem[7].title", ""},
        {"listItem[1].nick", "店"},
        {"listItem[1].isB2c", "0"},
        {"listItem[1].loc", ""},
        {"listItem[0].isP4p", "True"},
        {"flag", "False"},
        {"listItem[0].price", "12.3"},
        {"total", "3"},
        {"big", "1.234567890123e+13"},
        {"small", "1e-05"},
        {"neg", "-7"},
        {".total", "3"},
        {"nested.a[1]", "x"},
        {"nested.a", R"([1,"x",{"b":null}])"},
        {"nested.a[2]", R"({"b":null})"},
        {"nested.a[2].b", ""},
        {"dup", "2"},  // the later of two members with one name, as a script reads it
        {"missing.deeper", ""},
        {"listItem[0].title.length", ""},
        {"listItem[", ""},
        {"listItem[x]", ""},
        {"listItem..title", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(document.textAt(c.path), c.expected);
    }
}

TEST_F(SearchAnswer, CountsAndTellsKinds) {
    // countAt gives the members of an object or the items of an array, and 0 for scalars or
    // missing paths.
    EXPECT_EQ(document.countAt("listItem"), 2);
    EXPECT_EQ(document.countAt("listItem[0]"), 4);
    EXPECT_EQ(document.countAt("nested.a"), 3);
    EXPECT_EQ(document.countAt("total"), 0);
    EXPECT_EQ(document.countAt("missing"), 0);
    // The root has 9 names: listItem, total, big, small, neg, flag, nested, "0" and dup.
    EXPECT_EQ(document.countAt(""), 9) << "two members named dup count once";

    struct Case {
        std::string_view path;
        JsonKind kind;
    };
    // A missing last step or index reads as Null. A path going on through a missing member, null
    // or a malformed index reads as Other, though "total.x", below a number, reads as Null. "[0]"
    // on the root reads as String, matching the member named "0", the root's only string member.
    const Case cases[] = {
        {"listItem", JsonKind::Array},          {"listItem[0]", JsonKind::Object},
        {"listItem[0].title", JsonKind::String}, {"listItem[0].sold", JsonKind::Number},
        {"flag", JsonKind::Boolean},             {"listItem[1].loc", JsonKind::Null},
        {"missing", JsonKind::Null},             {"listItem[9]", JsonKind::Null},
        {"missing.deeper", JsonKind::Other},     {"listItem[1].loc.x", JsonKind::Other},
        {"total.x", JsonKind::Null},             {"listItem]", JsonKind::Other},
        {"", JsonKind::Object},                  {"[0]", JsonKind::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(document.typeAt(c.path), c.kind);
    }
}

TEST_F(SearchAnswer, ReadsTheSameInAnyOrder) {
    // The reader remembers the last object and array it walked; the order of reads must not
    // change what they give.
    const std::string paths[] = {"listItem[1].title", "listItem[0].title", "listItem[0].sold", "listItem[1].nick",
                                 "listItem[0].nick",  "listItem[1]",       "listItem[0]",      "nested.a[2].b",
                                 "nested.a[1]",       "nested.a[0]",       "listItem[2].title", "listItem[1].title",
                                 "listItem.title",    "nested[0]",         "0",                "[0]",
                                 "dup"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        JsonDocument fresh;
        // Reloading the root's own text gives a reader that has walked nothing yet. Each path is
        // then compared with the shared document, which has already walked the earlier paths.
        ASSERT_TRUE(fresh.load(document.textAt("")));
        EXPECT_EQ(document.textAt(path), fresh.textAt(path));
        EXPECT_EQ(document.typeAt(path), fresh.typeAt(path));
        EXPECT_EQ(document.countAt(path), fresh.countAt(path));
    }
}

struct ReadCase {
    std::string_view json, path, text;
    JsonKind kind;
};

// Integers within 64-bit range read as numbers. 18446744073709551615 prints by %.13g as
// "1.844674407371e+19", even beside a wide 1e400. Values just outside that range, such as 2^64 and
// one below the signed minimum, keep their literal text, as do 1e400 and -2.5E+999, which exceed a
// double.
TEST(JsonDocument, NumbersTooWideToHoldReadAsTheirTextAndTheLaterOfTwoNamesCounts) {
    const ReadCase cases[] = {
        {R"({"id":123456789012345678901234567890})", "id", "123456789012345678901234567890", JsonKind::Number},
        {R"({"id":18446744073709551616})", "id", "18446744073709551616", JsonKind::Number},
        {R"({"id":-9223372036854775809})", "id", "-9223372036854775809", JsonKind::Number},
        {R"({"id":18446744073709551615,"x":1e400})", "id", "1.844674407371e+19", JsonKind::Number},
        {R"({"a":[1e400,-2.5E+999]})", "a[1]", "-2.5E+999", JsonKind::Number},
        {"123456789012345678901234567890", "", "123456789012345678901234567890", JsonKind::Number},
        // A string with the same text stays a string; a member name that looks like one is a name.
        {R"([1e400,"1e400",{"1e400":"\"1e400\""}])", "[1]", "1e400", JsonKind::String},
        {R"([1e400,"1e400",{"1e400":"\"1e400\""}])", "[2].1e400", "\"1e400\"", JsonKind::String},
        {R"({"s":"a\"b","n":[1e400,"x"],"m":1e-400})", "", R"({"s":"a\"b","n":[1e400,"x"],"m":0.0})",
         JsonKind::Object},
        {R"({"a":1,"a":2})", "a", "2", JsonKind::Number},
        {R"({"o":{"k":"first","n":1e999,"k":"last"}})", "o.k", "last", JsonKind::String},
        {R"({"list":[{"k":1,"k":null}]})", "list[0].k", "", JsonKind::Null},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " at " + std::string(c.path));
        JsonDocument document;
        ASSERT_TRUE(document.load(c.json));
        EXPECT_EQ(document.textAt(c.path), c.text);
        EXPECT_EQ(document.typeAt(c.path), c.kind);
    }
}

TEST(JsonDocument, TheLaterOfTwoNamesCountsInEveryItemOfAListing) {
    // Read in listing order, so that each item is searched right after the one before it.
    JsonDocument document;
    // Item 3's "kk" must not be taken for "k", and "axb"/"ayb" share all but one letter, so a name
    // must match in full.
    ASSERT_TRUE(document.load(R"({"list":[{"k":1,"n":2},{"k":3,"n":4},{"k":5,"n":6,"k":7},{"k":8,"kk":0,"k":9},)"
                              R"({"axb":1,"ayb":2},{"axb":3,"ayb":4}]})"));
    const std::string_view expected[][2] = {{"k", "1"}, {"k", "3"}, {"k", "7"}, {"k", "9"}, {"ayb", "2"}, {"axb", "3"}};
    for (std::size_t item = 0; item < std::size(expected); ++item) {
        const std::string path = "list[" + std::to_string(item) + "]." + std::string(expected[item][0]);
        EXPECT_EQ(document.textAt(path), expected[item][1]) << path;
    }
    // The two "k" members of item 2 count once, giving 2.
    EXPECT_EQ(document.countAt("list[2]"), 2);
}

TEST(JsonDocument, QuotingWideNumbersNeverMakesJsonOfWhatIsNot) {
    // Each text is broken JSON that also holds 1e400. The faults include an unquoted name, a
    // missing comma, a trailing comma, a leading zero, an unclosed string, a lone "-" and a
    // missing bracket.
    const std::string_view texts[] = {
        "[1e400,{1e400:1}]", "{\"a\":1e400,1e400:2}", "[1e400 1]", "[1e400,]", "[1e400true]",
        "[1e400,01]", "[1e400,{\"a\" 1e400}]", "[1e400", "[1e400,\"1e400]", "[1e400,-]",
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        JsonDocument document;
        EXPECT_FALSE(document.load(text));
        EXPECT_EQ(document.typeAt(""), JsonKind::Null);
    }
}

// A root array is reached by a leading index. An index past its two items reads as "".
TEST(JsonDocument, ReadsAnArrayAnswerByLeadingIndex) {
    JsonDocument document;
    ASSERT_TRUE(document.load(R"([{"create":"1552000000"},{"id":7}])"));
    EXPECT_EQ(document.countAt(""), 2);
    EXPECT_EQ(document.textAt("[0].create"), "1552000000");
    EXPECT_EQ(document.textAt("[1].id"), "7");
    EXPECT_EQ(document.typeAt("[1].id"), JsonKind::Number);
    EXPECT_EQ(document.textAt("[2].id"), "");
}

TEST(JsonDocument, RefusesWhatIsNotJson) {
    // A bare null root is refused even with blanks around it, as are HTML, single quotes, unquoted
    // names, undefined, trailing commas, trailing text, a byte that is not UTF-8 and a JSONP
    // wrapper.
    const std::string_view texts[] = {
        "",
        "null",
        " null ",
        "<html><body>502 Bad Gateway</body></html>",
        "{'a':1}",
        "{a:1}",
        "{\"a\":undefined}",
        "[1,2,]",
        "{\"a\":1} trailing",
        "{\"a\":\"\xFF\"}",
        "jsonp2122({\"a\":1})",
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        JsonDocument document;
        EXPECT_FALSE(document.load(text));
        EXPECT_EQ(document.countAt("listItem"), 0);
        EXPECT_EQ(document.countAt(""), 0);
        EXPECT_EQ(document.textAt("a"), "");
        // The document reads as null: the root is null, anything below it cannot be reached.
        EXPECT_EQ(document.typeAt(""), JsonKind::Null);
        EXPECT_EQ(document.typeAt("a"), JsonKind::Other);
    }
}

TEST(JsonDocument, EveryLoadStartsFresh) {
    JsonDocument document;
    ASSERT_TRUE(document.load(R"({"listItem":[{"t":"a"},{"t":"b"}],"only":"first"})"));
    EXPECT_EQ(document.textAt("listItem[1].t"), "b");
    ASSERT_TRUE(document.load(R"({"listItem":[{"t":"c"}]})"));
    EXPECT_EQ(document.countAt("listItem"), 1);
    EXPECT_EQ(document.textAt("listItem[0].t"), "c");
    EXPECT_EQ(document.textAt("listItem[1].t"), "");
    EXPECT_EQ(document.textAt("only"), "");

    // A failed load also clears what the last good load read.
    EXPECT_FALSE(document.load("{broken"));
    EXPECT_EQ(document.countAt("listItem"), 0);

    // Scalars are documents too; only null is refused.
    EXPECT_TRUE(document.load("\"text\""));
    EXPECT_EQ(document.textAt(""), "text");
    EXPECT_TRUE(document.load("0"));
    EXPECT_EQ(document.textAt(""), "0");
}

TEST(JsonDocument, KeepsEveryCharacterOfStrings) {
    JsonDocument document;
    ASSERT_TRUE(document.load(R"({"t":"\u4e2d😀\"\\\n","u":"\ud83d\ude00"})"));
    EXPECT_EQ(document.textAt("t"), "中😀\"\\\n");
    EXPECT_EQ(document.textAt("u"), "😀");
}

}  // namespace
}  // namespace qingsun
