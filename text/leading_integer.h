#pragma once

#include <optional>
#include <string_view>

namespace qingsun {

// The number a user typed into a box: the leading decimal integer after spaces, with an
// optional sign, full-width digits, signs and spaces read as their ASCII forms ("３" is 3,
// "2页" is 2, "－５" is -5). Text that does not start with a number gives 0; values past the
// range saturate.
long long leadingInteger(std::string_view text);
// The same number, or nothing when the text does not start with one (an empty box included).
std::optional<long long> leadingNumber(std::string_view text);

}  // namespace qingsun
