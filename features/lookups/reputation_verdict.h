#pragma once

#include <string_view>

namespace qingsun {

// The one-line safety verdict on a buyer account, from its real-name flag (`authed`, "2" when
// verified), its weekly average (W) and its good-rating percentage (R), both read as integers:
// - verified, W below 0.7 and R above 98: "该账号安全";
// - verified and W above 0.7: "该账号危险";
// - anything else, R of exactly 98 included: "该账号不安全".
// Every account gets a verdict, so none keeps the one of the account shown before it.
std::string_view reputationVerdict(std::string_view authed, std::string_view weekAverage, std::string_view goodRate);

}  // namespace qingsun
