/*
 * Percent-encodes and decodes text for addresses, in UTF-8 or GBK bytes. urlEncode converts to GBK
 * unless toUtf8 is set and escapes every byte outside the safe set; urlDecode copies plain runs,
 * gathers escaped bytes and, without fromUtf8, converts each run of them to UTF-8 as a whole, so a
 * GBK character written as two escapes is joined before conversion.
 */
#include "net/url_codec.h"

#include <cstring>

#include "net/code_page.h"
#include "net/utf8.h"

namespace qingsun {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isSafe(unsigned char c) {
    // Only letters, digits, '-' and '.' are kept; '_' and '~' are escaped too.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The byte offset just past the character that starts at at (a whole UTF-8 sequence, or one byte).
std::size_t afterCharacter(std::string_view text, std::size_t at) {
    return at + decodeUtf8(text, at).length;
}

}  // namespace

std::string urlEncode(std::string_view text, bool keepSafe, bool toUtf8) {
    const std::string gbk = toUtf8 ? std::string() : utf8ToGbk(text);
    const std::string_view bytes = toUtf8 ? text : std::string_view(gbk);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keepSafe && isSafe(byte)) {
            out.push_back(c);
        } else {
            // Without keepSafe every byte is escaped: "ab" gives "%61%62".
            const char escape[3] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
            out.append(escape, 3);
        }
    }
    return out;
}

std::string urlDecode(std::string_view text, bool fromUtf8) {
    std::string out;
    out.reserve(text.size());
    std::string gbkRun;  // escaped GBK bytes waiting for conversion (only without fromUtf8)
    const auto flushGbk = [&] {
        if (gbkRun.empty()) return;
        out.append(gbkToUtf8(gbkRun));
        gbkRun.clear();
    };

    std::size_t at = 0;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '%', text.size() - at);
        const std::size_t percent = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                          : text.size();
        if (percent > at) {
            // Plain text ends a run of escaped GBK bytes, so the run is converted before the plain
            // text follows it.
            flushGbk();
            out.append(text, at, percent - at);
        }
        if (percent == text.size()) break;

        // The '%' itself never reaches the output, even for a broken escape: "100%" gives "100"
        // and "%zz1" gives "1".
        at = percent + 1;
        if (at + 2 <= text.size() && hexValue(text[at]) >= 0 && hexValue(text[at + 1]) >= 0) {
            const char byte = static_cast<char>(hexValue(text[at]) * 16 + hexValue(text[at + 1]));
            at += 2;
            // "%00" is dropped entirely.
            if (byte == '\0') continue;
            if (fromUtf8) out.push_back(byte);
            else gbkRun.push_back(byte);
            continue;
        }
        // A broken escape swallows up to two characters, never half of one.
        for (int taken = 0; taken < 2 && at < text.size(); ++taken) at = afterCharacter(text, at);
    }
    flushGbk();
    // The result passes through sanitizeUtf8 in either mode.
    return sanitizeUtf8(out);
}

}  // namespace qingsun
