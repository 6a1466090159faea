#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Resolves the escapes of the reputation service's answers without any script engine: the
// text is read as the body of a single-quoted script string literal (backslash escapes), then
// "%uXXXX" and "%XX" sequences become the characters with those codes; "\u4e2d" gives 中.
// Apostrophes and CR LF line breaks come back as they were, and a "’" comes back as "'".
// A text that cannot stand in such a literal (a bare line break, a trailing backslash) is
// returned unchanged.
std::string unescapeText(std::string_view text);

}  // namespace qingsun
