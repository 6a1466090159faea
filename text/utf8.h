#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qingsun {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Step {
    char32_t codePoint = kReplacementCharacter;  // U+FFFD when the sequence is invalid
    std::size_t length = 1;                      // bytes taken, at least 1
    bool valid = false;
};

// Decodes the sequence starting at the 0-based byte offset at (which must lie inside the text). An invalid
// sequence takes its longest valid-looking start, so one U+FFFD stands for it.
Utf8Step decodeUtf8(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// The text cut to at most `limit` bytes without splitting a character.
std::string truncateUtf8(std::string text, std::size_t limit);

// Whether a character moves the cursor, rings, switches a terminal's mode or turns the text
// around instead of showing itself: the C0 and C1 controls, DEL, the bidirectional marks,
// embeddings, overrides and isolates, and the line and paragraph separators.
bool isControlCharacter(char32_t codePoint);

// Whether the whole text is valid UTF-8.
bool isValidUtf8(std::string_view text);

// The text with every invalid byte sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);
std::string sanitizeUtf8(std::string&& text);

}  // namespace qingsun
