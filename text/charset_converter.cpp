/*
 * Wraps one iconv conversion handle, kept as void*, and closes it on destruction. convert feeds
 * the input through a 4096-byte buffer and hands each filled part to the Output, looping while
 * iconv reports the buffer full. Once the input is empty it writes the closing shift sequence and
 * reports Done. charsetToUtf8 builds on it: at each Invalid stop it writes U+FFFD and skips one
 * byte, and at an Incomplete stop it writes one U+FFFD and ends.
 */
#include "text/charset_converter.h"

#include <iconv.h>

#include <cerrno>

#include "text/utf8.h"

namespace qingsun {

namespace {

iconv_t handleOf(void* handle) { return static_cast<iconv_t>(handle); }

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

// iconv_open gives (iconv_t)-1 when it cannot open the pair, which usable() checks.
CharsetConverter::CharsetConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}

CharsetConverter::~CharsetConverter() {
    if (usable()) iconv_close(handleOf(handle_));
}

bool CharsetConverter::usable() const { return handleOf(handle_) != kNoConverter; }

CharsetConverter::Stop CharsetConverter::convert(std::string_view& input, const Output& out) {
    if (!usable()) return Stop::Done;
    const iconv_t cd = handleOf(handle_);
    char buffer[4096];
    for (;;) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool closing = input.empty();
        std::size_t result;
        if (closing) {
            // The closing shift sequence of a stateful character set (back to ASCII).
            result = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        } else {
            // The cast only meets iconv's non-const input parameter.
            char* in = const_cast<char*>(input.data());
            std::size_t inLeft = input.size();
            result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            // Drops the bytes iconv consumed, so after a stop `input` starts at the offending
            // sequence.
            input.remove_prefix(input.size() - inLeft);
        }
        // Taken before the output is handed on: whatever that does may change errno.
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        if (outPtr != buffer) out(std::string_view(buffer, static_cast<std::size_t>(outPtr - buffer)));
        // E2BIG only means the buffer filled up; the next round continues with a fresh buffer.
        if (error == E2BIG) continue;
        // Success with input left means all of it was consumed, so the next round writes the
        // closing sequence.
        if (error == 0) {
            if (closing) return Stop::Done;
            continue;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        // EINVAL is a sequence cut off at the end; any other error counts as Invalid.
        return error == EINVAL ? Stop::Incomplete : Stop::Invalid;
    }
}

CharsetConverter::Stop CharsetConverter::convert(std::string_view& input, std::string& out) {
    return convert(input, [&out](std::string_view piece) { out.append(piece); });
}

std::optional<std::string> charsetToUtf8(std::string_view bytes, const char* charset) {
    CharsetConverter converter("UTF-8", charset);
    if (!converter.usable()) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    for (;;) {
        const CharsetConverter::Stop stop = converter.convert(bytes, out);
        if (stop == CharsetConverter::Stop::Done) break;
        appendUtf8(out, kReplacementCharacter);
        if (stop == CharsetConverter::Stop::Incomplete) break;
        // For example, with "ab", one bad byte and "c", the first round writes "ab" and stops at
        // the bad byte. U+FFFD is added, the byte is dropped, and the next round converts "c" and
        // closes.
        bytes.remove_prefix(1);
    }
    return out;
}

}  // namespace qingsun
