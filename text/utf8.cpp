/*
 * Decodes and encodes single UTF-8 sequences, validates whole texts, repairs invalid ones and cuts
 * texts on character boundaries. decodeUtf8 is the step sanitizeUtf8 takes over each non-ASCII
 * byte, and appendUtf8 writes the U+FFFD it puts in place of a rejected sequence. Whole-text
 * checks go to simdjson's validator first, so the byte-by-byte walk only runs on text that fails
 * it.
 */
#include "text/utf8.h"

#include <simdjson.h>

namespace qingsun {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

}  // namespace

Utf8Step decodeUtf8(std::string_view text, std::size_t at) {
    // Reads relative to at without a bounds check; the lead byte relies on the precondition that
    // at lies inside the text, and the loop below checks at + i before each later read.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t length = 0;
    // The allowed range of the second byte, narrowed per lead so that overlong, surrogate and
    // out-of-range forms already fail there; E0 80 fails because after E0 the second byte must be
    // at least A0.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    char32_t value = 0;
    // C0 and C1 are left out because they could only start overlong two-byte forms; the lead keeps
    // its low five bits.
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2, value = lead & 0x1F;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;   // no overlong forms
        if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;  // nothing past U+10FFFF
    } else {
        // Continuation bytes 80–BF, C0, C1 and F5–FF as leads give the default step: U+FFFD, one
        // byte, invalid.
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end takes the bytes seen so far, so E4 BD at the end gives
        // length 2 and one U+FFFD.
        if (at + i >= text.size()) return {kReplacementCharacter, i, false};
        const unsigned char next = byte(i);
        const bool fits = i == 1 ? inRange(next, secondLow, secondHigh) : inRange(next, 0x80, 0xBF);
        // The byte that does not fit is not taken, so the next decode starts at it: E4 41 gives
        // length 1, then 'A' is read on its own.
        if (!fits) return {kReplacementCharacter, i, false};
        // Each continuation adds six bits: E4 BD A0 gives 4, then 0x13D, then 0x4F60.
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length, true};
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // Two-byte form: 0xE9 gives C3 A9.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool isValidUtf8(std::string_view text) {
    // The JSON parser's validator checks gigabytes a second.
    return simdjson::validate_utf8(text.data(), text.size());
}

std::string sanitizeUtf8(std::string&& text) {
    // A valid buffer is moved out instead of copied.
    if (isValidUtf8(text)) return std::move(text);
    return sanitizeUtf8(std::string_view(text));
}

std::string sanitizeUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of ASCII are the common case; copy them without decoding.
        std::size_t plain = at;
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) ++plain;
        out.append(text, at, plain - at);
        at = plain;
        if (at >= text.size()) break;
        const Utf8Step step = decodeUtf8(text, at);
        // A valid sequence is copied as its original bytes; an invalid one becomes a single U+FFFD
        // over step.length bytes, at least 1, so the loop always moves on.
        if (step.valid) out.append(text, at, step.length);
        else appendUtf8(out, kReplacementCharacter);
        at += step.length;
    }
    return out;
}

bool isControlCharacter(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x061C || codePoint == 0x200E ||
           codePoint == 0x200F || (codePoint >= 0x2028 && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

std::string truncateUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Backs off while text[cut] is a continuation byte, so a character straddling the limit is
    // dropped whole: "a你" (4 bytes) with limit 2 stops at offset 1 and gives "a".
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

}  // namespace qingsun
