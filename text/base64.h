#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Standard Base64 (RFC 4648 alphabet, '=' padding), as Basic credentials are written.
std::string base64Encode(std::string_view bytes);

// The bytes of a Base64 text; empty when the text is not valid Base64.
std::string base64Decode(std::string_view text);

}  // namespace qingsun
