#include "settings/escaped_text.h"

#include <cstdio>

#include "text/utf8.h"

namespace qingsun {

std::string escapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text, at);
        char escape[8] = "";
        if (!step.valid) {
            for (std::size_t i = 0; i < step.length; ++i) {
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[at + i]));
                out += escape;
            }
        } else if (step.codePoint == '\t') {
            out += "\\t";
        } else if (step.codePoint == '\n') {
            out += "\\n";
        } else if (step.codePoint == '\r') {
            out += "\\r";
        } else if (step.codePoint < 0x20 || step.codePoint == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(step.codePoint));
            out += escape;
        } else if (step.codePoint >= 0x80 && step.codePoint <= 0x9f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(step.codePoint));
            out += escape;
        } else {
            out.append(text.substr(at, step.length));
        }
        at += step.length;
    }
    return out;
}

}  // namespace qingsun
