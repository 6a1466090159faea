#include "data/json_text.h"

#include <cstdio>

#include "text/utf8.h"

namespace qingsun {

namespace {
void appendEscape(std::string& out, unsigned value) {
    char buffer[16];
    // Every value reaching here is at most 0xFFFF, so the escape is always six characters.
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
    out += buffer;
}
}  // namespace

std::string jsonString(std::string_view utf8, bool asciiOnly) {
    std::string out = "\"";
    for (std::size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80) {
            switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                    appendEscape(out, byte);
                else
                    out += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const Utf8Step step = decodeUtf8(utf8, at);
        // C1 and bidirectional controls are escaped as well: the same text, but a terminal
        // showing the JSON is not switched or turned around by it.
        if (!asciiOnly && step.valid && !isControlCharacter(step.codePoint)) {
            out.append(utf8.substr(at, step.length));
        } else if (step.codePoint > 0xFFFF) {
            // Example: U+1F600 gives 0xF600, high 0xD800 + 0x3D = 0xD83D, low 0xDC00 + 0x200 =
            // 0xDE00.
            const unsigned value = step.codePoint - 0x10000;
            appendEscape(out, 0xD800 + (value >> 10));
            appendEscape(out, 0xDC00 + (value & 0x3FF));
        } else {
            appendEscape(out, step.codePoint);
        }
        at += step.length;
    }
    return out + "\"";
}

}  // namespace qingsun
