/*
 * Checks the cookie-string helpers. mergeCookies folds newly received name=value items into an
 * existing jar and writes normalized text back into both of its arguments. cookiesFromHeaders
 * gathers the name=value part of each Set-Cookie line in a response header block.
 * normalizeSetCookieNames respells that header name, and removeDuplicateItems drops repeats from a
 * delimited list.
 */
#include "net/cookies.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

struct MergeCase {
    const char* oldCookies;
    const char* newCookies;
    const char* expected;
};

// The expected strings show the rules: new items come first and replace old ones of the same name,
// a value of deleted removes that name, spaces inside items are stripped, and runs of empty items
// collapse to one empty slot.
TEST(MergeCookies, FoldsNewCookiesIntoOld) {
    const MergeCase cases[] = {
        {"a=1; b=2", "b=3", "b=3; a=1"},
        {"a=1", "a=deleted", ""},
        {"a=1; c=2", "a=deleted", "c=2"},
        {"a=1;a=2", "", "a=1"},
        {"", "k=1; k=2", "k=1; k=2"},
        {"", "k=1; k=1", "k=1"},
        {"a = 1 ;b=x y", "", "a=1; b=xy"},
        {"a=1;", "", "a=1"},
        {"a=1;;b=2", "", "a=1; ; b=2"},
        {"a=1;;;b=2", "", "a=1; ; b=2"},
        {"", "", ""},
        {"a=1\xE3\x80\x80", "b=2", "b=2; a=1"},  // the ideographic space is a space too
        {"flag; a=1", "flag", "flag; a=1"},      // an item without '=' is named by itself
        {"A=1", "a=2", "a=2; A=1"},              // names are case-sensitive
        {"a=1", "b=deleted; c=3", "c=3; a=1"},   // deleting an unknown cookie leaves nothing behind
        {"x=deleted", "", ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(std::string("old '") + c.oldCookies + "' new '" + c.newCookies + "'");
        // mergeCookies rewrites both arguments, so the literals are first copied into strings it
        // may change.
        std::string oldCookies = c.oldCookies;
        std::string newCookies = c.newCookies;
        EXPECT_EQ(mergeCookies(oldCookies, newCookies), c.expected);
    }
}

TEST(MergeCookies, UpdatesBothVariables) {
    std::string jar = "a=1; b=2";
    std::string received = "b = 3; c=4";
    const std::string merged = mergeCookies(jar, received);
    EXPECT_EQ(merged, "b=3; c=4; a=1");
    EXPECT_EQ(jar, merged);
    // The received text is left in normalized form, with spaces removed and items joined by ';'
    // without a space, while the jar receives the full merged text.
    EXPECT_EQ(received, "b=3;c=4");

    // Merging the same cookies again changes nothing.
    std::string again = "b=3; c=4";
    EXPECT_EQ(mergeCookies(jar, again), merged);
}

TEST(CookiesFromHeaders, CollectsSetCookieLinesInOrder) {
    struct Case {
        const char* name;
        std::string_view block, expected;
    };
    const Case cases[] = {
        {"any letter case, attributes dropped",
         "HTTP/1.1 200 OK\r\nset-cookie: t=9; path=/\r\nSet-Cookie: u=1\r\n\r\n", "t=9; u=1"},
        {"no cookie lines", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", ""},
        {"empty block", "", ""},
        {"no space after the colon", "SET-COOKIE:v=2;Domain=x\r\n", "v=2"},
        {"expiry with a comma", "Set-Cookie: s=1; expires=Wed, 01 Jan 2031 00:00:00 GMT; HttpOnly", "s=1"},
        {"value with '='", "Set-Cookie: k=a=b; path=/", "k=a=b"},
        {"Chinese value", "Set-Cookie: 名=值", "名=值"},
        {"space before the colon", "Set-Cookie : w=1; path=/", "w=1"},
        {"a header that only names Set-Cookie", "Access-Control-Expose-Headers: Set-Cookie\r\nX: Set-Cookie: z=1",
         ""},
        {"empty values add nothing", "Set-Cookie:\r\nSet-Cookie: ; path=/\r\nSet-Cookie: e=5", "e=5"},
        {"';' before the header name", "X: a;b\r\nSet-Cookie: f=6", "f=6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cookiesFromHeaders(c.block), c.expected);
    }
}

TEST(CookiesFromHeaders, SpellsTheHeaderNameExactly) {
    EXPECT_EQ(normalizeSetCookieNames("a\r\nSET-COOKIE: x=1\r\nset-cookie: y\r\nX-Other: 1"),
              "a\r\nSet-Cookie: x=1\r\nSet-Cookie: y\r\nX-Other: 1");
}

// Equality is case-sensitive, so 'x' and 'X' both stay; empty items are deduplicated like any
// other, and a trailing delimiter is dropped.
TEST(RemoveDuplicateItems, KeepsTheFirstOfEqualItems) {
    EXPECT_EQ(removeDuplicateItems("x; y; x", "; "), "x; y");
    EXPECT_EQ(removeDuplicateItems("x;y;X;y", ";"), "x;y;X");
    EXPECT_EQ(removeDuplicateItems("", "; "), "");
    EXPECT_EQ(removeDuplicateItems("a; ; ; b", "; "), "a; ; b");
    EXPECT_EQ(removeDuplicateItems("a; ", "; "), "a");
}

}  // namespace
}  // namespace qingsun
