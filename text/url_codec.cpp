#include "text/url_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/code_page.h"
#include "text/utf8.h"

namespace qingsun {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr auto kHexValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<signed char>(10 + i);
        values['a' + i] = static_cast<signed char>(10 + i);
    }
    return values;
}();

int hexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

bool isSafe(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The byte offset just past the character that starts at at (a whole UTF-8 sequence, or one byte).
std::size_t afterCharacter(std::string_view text, std::size_t at) {
    return at + decodeUtf8(text, at).length;
}

}  // namespace

std::string urlEncode(std::string_view text, Charset charset, SafeBytes safe) {
    const bool toUtf8 = charset == Charset::Utf8;
    const bool keepSafe = safe == SafeBytes::Keep;
    const std::string gbk = toUtf8 ? std::string() : utf8ToGbk(text);
    const std::string_view bytes = toUtf8 ? text : std::string_view(gbk);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keepSafe && isSafe(byte)) {
            out.push_back(c);
        } else {
            const char escape[3] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
            out.append(escape, 3);
        }
    }
    return out;
}

std::string urlDecode(std::string_view text, Charset charset) {
    const bool fromUtf8 = charset == Charset::Utf8;
    // Decoding never lengthens the text, so the bytes are written straight into place.
    std::string out(text.size(), '\0');
    char* write = out.data();
    std::string gbkRun;  // escaped GBK bytes waiting for conversion (only without fromUtf8)
    const auto flushGbk = [&] {
        if (gbkRun.empty()) return;
        const std::string converted = gbkToUtf8(gbkRun);
        gbkRun.clear();
        // Each GBK byte came from a three-byte escape and turns into at most three UTF-8
        // bytes, so the text fits in what was read; the check only guards that reasoning.
        const std::size_t used = static_cast<std::size_t>(write - out.data());
        if (used + converted.size() > out.size()) out.resize(used + converted.size() + (text.size() - used));
        write = out.data() + used;
        write = std::copy(converted.begin(), converted.end(), write);
    };

    std::size_t at = 0;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '%', text.size() - at);
        const std::size_t percent = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                          : text.size();
        if (percent > at) {
            flushGbk();
            write = std::copy(text.data() + at, text.data() + percent, write);
        }
        if (percent == text.size()) break;

        at = percent + 1;
        const int high = at < text.size() ? hexValue(text[at]) : -1;
        const int low = at + 1 < text.size() ? hexValue(text[at + 1]) : -1;
        if (high >= 0 && low >= 0) {
            const char byte = static_cast<char>(high * 16 + low);
            at += 2;
            if (byte == '\0') continue;
            if (fromUtf8) *write++ = byte;
            else gbkRun.push_back(byte);
            continue;
        }
        // A broken escape swallows up to two characters, never half of one.
        for (int taken = 0; taken < 2 && at < text.size(); ++taken) at = afterCharacter(text, at);
    }
    flushGbk();
    out.resize(static_cast<std::size_t>(write - out.data()));
    return sanitizeUtf8(std::move(out));
}

}  // namespace qingsun
