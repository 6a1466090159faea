#pragma once

#include <string_view>

namespace qingsun {

// The number of result pages a user typed: the leading decimal number after spaces, with
// full-width digits and spaces read as their ASCII forms ("３" is 3, "2页" is 2). Text that does
// not start with a number gives 0. There is no upper limit; values past the range saturate.
long long readPageCount(std::string_view text);

}  // namespace qingsun
