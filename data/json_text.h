#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// A JSON string literal of UTF-8 text, quotes included; an invalid byte becomes \ufffd. With
// asciiOnly every character past ASCII is written as \u escapes (a surrogate pair past U+FFFF),
// as some services send their answers. C1 and bidirectional controls are always escaped.
std::string jsonString(std::string_view utf8, bool asciiOnly = false);

}  // namespace qingsun
