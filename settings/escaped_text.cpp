/*
 * Walks the text one UTF-8 step at a time and copies each code point either as it stands or as an
 * escape, chosen by the style and the kind of character.
 */
#include "settings/escaped_text.h"

#include <cstdio>

#include "text/utf8.h"

namespace qingsun {

std::string escapedText(std::string_view text, EscapeStyle style) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text, at);
        const char32_t c = step.codePoint;
        char escape[8] = "";
        // Every byte of an invalid sequence gets its own \xNN, so the lone byte 0xff, for example,
        // becomes \xff.
        if (!step.valid) {
            for (std::size_t i = 0; i < step.length; ++i) {
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[at + i]));
                out += escape;
            }
        } else if ((c == '\t' || c == '\n' || (c == '\r' && text.substr(at + 1, 1) == "\n")) && style == EscapeStyle::Lines) {
            // A CR LF line end cannot overwrite a terminal line; a lone CR can, and is escaped.
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\' && style == EscapeStyle::Cell) {
            // Only Cell doubles the backslash; in the other styles a typed \n could not be told
            // from an escaped line feed.
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
            out += escape;
        } else if (isControlCharacter(c)) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            // Ordinary characters are copied as their own bytes from the input, not re-encoded.
            out.append(text.substr(at, step.length));
        }
        at += step.length;
    }
    return out;
}

}  // namespace qingsun
