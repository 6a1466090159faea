#include "text/leading_integer.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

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

// A box without a number is told apart from one holding 0: the weekly chart draws a gap for it.
TEST(LeadingInteger, NoNumberIsToldApartFromZero) {
    const struct {
        std::string_view text;
        std::optional<long long> expected;
    } cases[] = {
        {"0", 0}, {"０名", 0}, {"-0", 0}, {" 3", 3}, {"", std::nullopt}, {"   ", std::nullopt},
        {"+", std::nullopt}, {"- 5", std::nullopt}, {"无", std::nullopt}, {"名12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace qingsun
