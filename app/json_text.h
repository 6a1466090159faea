#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// A JSON string literal for UTF-8 text (quotes, backslashes and control characters escaped).
std::string jsonQuote(std::string_view text);

}  // namespace qingsun
