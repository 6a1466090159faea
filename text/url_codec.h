#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Percent-encodes every byte as "%XX" (upper-case hex). With keepSafe, ASCII letters, digits,
// '-' and '.' stay as they are. With toUtf8 the UTF-8 bytes are escaped; without it the text is
// first converted to GBK, so "你" gives "%C4%E3".
std::string urlEncode(std::string_view text, bool keepSafe = false, bool toUtf8 = false);

// Resolves "%XX" escapes; '+' stays a plus sign and "%00" adds nothing. A '%' followed by a
// character that is not a hex digit, or by fewer than two characters, takes those (at most two)
// characters with it and yields nothing. With fromUtf8 the escaped bytes are UTF-8 (an invalid
// sequence becomes U+FFFD); without it each run of escapes is GBK and is converted.
std::string urlDecode(std::string_view text, bool fromUtf8 = false);

}  // namespace qingsun
