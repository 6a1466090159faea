#include "features/lookups/reputation_verdict.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

TEST(ReputationVerdictTest, EveryAccountGetsOneOfTheThreeVerdicts) {
    struct Case {
        const char* authed;
        const char* weekAverage;
        const char* goodRate;
        const char* verdict;
    };
    const Case cases[] = {
        {"2", "0", "99.5", "该账号安全"},     // the rate counts as 99
        {"2", "0.9", "100", "该账号安全"},    // the average counts as 0
        {"2", "0", "100", "该账号安全"},
        {"2", "1", "100", "该账号危险"},      // verified, but buying every week
        {"2", "3.5", "97", "该账号危险"},
        {"2", "0", "98", "该账号不安全"},     // exactly 98 is not above it
        {"2", "0", "98.9", "该账号不安全"},
        {"2", "0", "97", "该账号不安全"},
        {"1", "0", "100", "该账号不安全"},    // not verified, whatever else
        {"1", "5", "100", "该账号不安全"},
        {" 2", "0", "100", "该账号不安全"},   // the flag is compared as text
        {"", "", "", "该账号不安全"},         // nothing came back
        {"2", "-1", "99", "该账号安全"},
        {"2", "abc", "99", "该账号安全"},     // no leading digits: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.authed) + " / " + c.weekAverage + " / " + c.goodRate);
        EXPECT_EQ(reputationVerdict(c.authed, c.weekAverage, c.goodRate), c.verdict);
    }
}

}  // namespace
}  // namespace qingsun
