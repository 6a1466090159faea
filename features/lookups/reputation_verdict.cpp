#include "features/lookups/reputation_verdict.h"

#include "text/leading_integer.h"

namespace qingsun {

std::string_view reputationVerdict(std::string_view authed, std::string_view weekAverage, std::string_view goodRate) {
    // The weekly average is compared with 0.7 after its fraction was dropped, so "0.9" counts
    // as 0; the tolerance keeps the comparison of a whole number with 0.7 exact.
    constexpr double kLimit = 0.7, kTolerance = 0.0000001;
    const double week = static_cast<double>(leadingInteger(weekAverage));
    const long long rate = leadingInteger(goodRate);
    const bool verified = authed == "2";
    if (verified && week - kLimit < -kTolerance && rate > 98) return "该账号安全";
    if (verified && week - kLimit > kTolerance) return "该账号危险";
    return "该账号不安全";
}

}  // namespace qingsun
