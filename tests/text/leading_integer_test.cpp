#include "text/leading_integer.h"

#include <gtest/gtest.h>

#include <limits>

namespace qingsun {
namespace {

TEST(LeadingInteger, ReadsTheNumberAUserTyped) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    const struct {
        std::string_view text;
        long long expected;
    } cases[] = {
        {"12", 12},
        {"１２", 12},                    // full-width digits
        {"12名", 12},                    // reading stops at the first other character
        {"  7", 7},
        {"\u3000\u30008", 8},            // ideographic spaces
        {"-5", -5},
        {"－５", -5},                    // full-width sign
        {"＋8", 8},
        {"+", 0},
        {"- 5", 0},                      // a sign must be followed by a digit
        {"abc", 0},
        {"", 0},
        {"名12", 0},
        {"1２3", 123},
        {"99999999999999999999999", kMax},
        {"-99999999999999999999999", -kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace qingsun
