#pragma once

#include <string>
#include <string_view>

namespace qingsun::fake {

// A JSON string literal, quotes included. With asciiOnly every character past ASCII is written
// as \u escapes (a surrogate pair past U+FFFF), as some services send their answers.
std::string jsonString(std::string_view utf8, bool asciiOnly = false);

}  // namespace qingsun::fake
