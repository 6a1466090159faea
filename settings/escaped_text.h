#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// The text made safe to print on one terminal line: tab, line feed and carriage return become
// \t \n \r, every other control character \xNN (C1 controls \u0080..\u009f), and a byte that is
// not UTF-8 \xNN. A configuration line or path holding an escape sequence cannot rewrite the
// user's terminal when an error quotes it.
std::string escapedText(std::string_view text);

}  // namespace qingsun
