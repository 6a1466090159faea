#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qingsun {

// Text in a named character set (as a page's meta tag declares it) turned into UTF-8. The
// name's letter case does not matter; "gbk" and "gb2312" both read as code page 936. Invalid
// byte sequences become U+FFFD. Empty when the name is not a character set known here.
std::optional<std::string> decodeToUtf8(std::string_view bytes, std::string_view charset);

// The character set a page declares in a meta tag within its first 1024 bytes
// ("<meta charset=utf-8>", "<META ... content='text/html; charset=GBK'>"); empty when none.
std::string declaredCharset(std::string_view page);

}  // namespace qingsun
