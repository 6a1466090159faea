#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Conversions at the edges where bytes in code page 936 (GBK, 0x80 being the euro sign) leave
// or enter the program. Both stop at the first zero byte of their input, as the C strings on
// the other side do.

// GBK bytes to UTF-8; an invalid or unmapped byte sequence becomes U+FFFD.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 to GBK bytes; a character GBK cannot hold, and an invalid UTF-8 sequence, becomes "?".
std::string utf8ToGbk(std::string_view utf8);

}  // namespace qingsun
