#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// The character set of the bytes that escapes stand for.
enum class Charset { Gbk, Utf8 };

// Whether ASCII letters, digits, '-' and '.' are escaped too or stay as they are.
enum class SafeBytes { Escape, Keep };

// Percent-encodes every byte as "%XX" (upper-case hex), but for the safe bytes when they are
// kept. With Utf8 the UTF-8 bytes are escaped; with Gbk the text is first converted to GBK, so
// "你" gives "%C4%E3".
std::string urlEncode(std::string_view text, Charset charset = Charset::Gbk, SafeBytes safe = SafeBytes::Escape);

// Resolves "%XX" escapes; '+' stays a plus sign and "%00" adds nothing. A '%' followed by a
// character that is not a hex digit, or by fewer than two characters, takes those (at most two)
// characters with it and yields nothing. With Utf8 the escaped bytes are UTF-8 (an invalid
// sequence becomes U+FFFD); with Gbk each run of escapes is GBK and is converted.
std::string urlDecode(std::string_view text, Charset charset = Charset::Gbk);

}  // namespace qingsun
