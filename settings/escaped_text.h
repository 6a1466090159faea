#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// How much of the text's layout survives the escaping.
enum class EscapeStyle {
    OneLine,  // tab and line breaks escaped too: the text stays on one terminal line
    Lines,    // tabs, line feeds and CR LF line ends kept, so a multi-line text prints as its lines
    Cell,     // as OneLine, and "\" doubled, so that the escapes can be read back unambiguously
};

// The text made safe to print: tab, line feed and carriage return become \t \n \r (unless the
// style keeps them), every other C0 control and DEL \xNN, C1 controls, bidirectional controls
// and the line and paragraph separators \uNNNN, and a byte that is not UTF-8 \xNN. A
// configuration line, a path or a server's text holding an escape sequence or a right-to-left
// override cannot rewrite the user's terminal or turn a line around when it is printed.
std::string escapedText(std::string_view text, EscapeStyle style = EscapeStyle::OneLine);

}  // namespace qingsun
