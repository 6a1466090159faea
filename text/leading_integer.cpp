/*
 * Reads the integer a text starts with. Each step decodes one UTF-8 character and narrows
 * full-width digits, signs and the ideographic space to ASCII. Leading spaces, one sign and a run
 * of digits are taken, and anything after the digits is ignored.
 */
#include "text/leading_integer.h"

#include <limits>

#include "text/utf8.h"

namespace qingsun {

namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kFullWidthZero = 0xFF10;
constexpr char32_t kFullWidthNine = 0xFF19;
constexpr char32_t kFullWidthPlus = 0xFF0B;
constexpr char32_t kFullWidthMinus = 0xFF0D;

// Full-width forms of the characters a count is made of, as their ASCII forms.
char32_t narrowed(char32_t c) {
    if (c >= kFullWidthZero && c <= kFullWidthNine) return U'0' + (c - kFullWidthZero);
    if (c == kIdeographicSpace) return U' ';
    if (c == kFullWidthPlus) return U'+';
    if (c == kFullWidthMinus) return U'-';
    return c;
}

}  // namespace

std::optional<long long> leadingNumber(std::string_view text) {
    constexpr long long kLimit = std::numeric_limits<long long>::max();
    std::size_t at = 0;
    auto next = [&]() -> char32_t {
        const Utf8Step step = decodeUtf8(text, at);
        at += step.length;
        return narrowed(step.codePoint);
    };
    char32_t c = 0;
    // A text of spaces only, or an empty one, holds no number.
    do {
        if (at >= text.size()) return std::nullopt;
        c = next();
    } while (c == U' ');

    bool negative = false;
    if (c == U'+' || c == U'-') {
        negative = c == U'-';
        // A sign with nothing after it gives no number, as does a sign followed by a space.
        if (at >= text.size()) return std::nullopt;
        c = next();
    }
    long long value = 0;
    bool any = false;
    while (c >= U'0' && c <= U'9') {
        any = true;
        const int digit = static_cast<int>(c - U'0');
        // value*10+digit fits only while value ≤ (kLimit−digit)/10. At value 922337203685477580
        // and digit 8 the bound is …579, so the value sticks at kLimit.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
        if (at >= text.size()) break;
        c = next();
    }
    if (!any) return std::nullopt;
    // A saturated negative is −kLimit, not the type's minimum.
    return negative ? -value : value;
}

long long leadingInteger(std::string_view text) { return leadingNumber(text).value_or(0); }

}  // namespace qingsun
