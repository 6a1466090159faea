#pragma once

#include <string_view>

namespace qingsun {

// Whether a text someone else typed may be handed to the desktop as a web address: it starts
// with "http://" or "https://" (scheme in any letter case), names something after the scheme,
// and holds no space or control character that could split it into more than one argument.
bool isWebAddress(std::string_view text);

}  // namespace qingsun
