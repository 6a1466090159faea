#include "features/lookups/unescape.h"

#include <optional>

#include "text/text_helpers.h"
#include "text/utf8.h"

namespace qingsun {
namespace {

constexpr std::string_view kLineBreakStandIn = "{$}";
constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // ’, stands in for an apostrophe

bool isLineTerminator(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The value of count hex digits starting at at, or -1.
template <typename Text>
long hexRun(const Text& text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::u32string decodeToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text, at);
        out.push_back(step.codePoint);
        at += step.length;
    }
    return out;
}

// Appends a code point as UTF-16 code units, the way a script engine holds strings.
void appendUnits(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// The body of a single-quoted string literal, its escapes resolved; nothing when the text
// could not compile as one.
std::optional<std::u16string> readStringLiteral(const std::u32string& body) {
    std::u16string out;
    out.reserve(body.size());
    for (std::size_t at = 0; at < body.size(); ++at) {
        const char32_t c = body[at];
        if (c == '\'' || isLineTerminator(c)) return std::nullopt;
        if (c != '\\') {
            appendUnits(out, c);
            continue;
        }
        if (++at == body.size()) return std::nullopt;  // the backslash would escape the closing quote
        const char32_t e = body[at];
        switch (e) {
            case 'b': out.push_back(u'\b'); break;
            case 'f': out.push_back(u'\f'); break;
            case 'n': out.push_back(u'\n'); break;
            case 'r': out.push_back(u'\r'); break;
            case 't': out.push_back(u'\t'); break;
            case 'v': out.push_back(u'\v'); break;
            case 'x':
            case 'u': {
                const std::size_t digits = e == 'x' ? 2 : 4;
                const long value = hexRun(body, at + 1, digits);
                if (value < 0) return std::nullopt;
                out.push_back(static_cast<char16_t>(value));
                at += digits;
                break;
            }
            case '\r':  // a backslash before a line break continues the literal on the next line
                if (at + 1 < body.size() && body[at + 1] == '\n') ++at;
                break;
            case '\n':
            case 0x2028:
            case 0x2029:
                break;
            default:
                if (e >= '0' && e <= '7') {
                    // Legacy octal escapes: up to three digits, at most \377.
                    unsigned value = static_cast<unsigned>(e - '0');
                    const std::size_t maxDigits = e <= '3' ? 3 : 2;
                    for (std::size_t n = 1; n < maxDigits && at + 1 < body.size() && body[at + 1] >= '0' &&
                                            body[at + 1] <= '7';
                         ++n) {
                        value = value * 8 + static_cast<unsigned>(body[++at] - '0');
                    }
                    out.push_back(static_cast<char16_t>(value));
                } else {
                    appendUnits(out, e);  // any other escaped character stands for itself
                }
        }
    }
    return out;
}

// "%uXXXX" gives the code unit XXXX and "%XX" the character XX; any other '%' stays.
std::u16string unescapePercent(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'%') {
            if (at + 1 < text.size() && text[at + 1] == u'u') {
                if (const long value = hexRun(text, at + 2, 4); value >= 0) {
                    out.push_back(static_cast<char16_t>(value));
                    at += 5;
                    continue;
                }
            }
            if (const long value = hexRun(text, at + 1, 2); value >= 0) {
                out.push_back(static_cast<char16_t>(value));
                at += 2;
                continue;
            }
        }
        out.push_back(text[at]);
    }
    return out;
}

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string unitsToUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t c = units[at];
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++at] - 0xDC00);
        }
        appendUtf8(out, c);  // a lone surrogate comes out as U+FFFD
    }
    return out;
}

}  // namespace

std::string unescapeText(std::string_view text) {
    // Line breaks and apostrophes would end a script literal; they travel under stand-ins.
    std::string prepared = replaceAll(text, "\r\n", kLineBreakStandIn);
    if (prepared.starts_with('\r')) prepared.erase(0, 1);
    prepared = replaceAll(replaceAll(prepared, "\\u", "%u"), "'", kRightQuote);

    const std::optional<std::u16string> literal = readStringLiteral(decodeToCodePoints(prepared));
    if (!literal) return std::string(text);
    const std::string unescaped = unitsToUtf8(unescapePercent(*literal));
    return replaceAll(replaceAll(unescaped, kRightQuote, "'"), kLineBreakStandIn, "\r\n");
}

}  // namespace qingsun
