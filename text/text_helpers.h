#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// Texts are UTF-8. Positions in these interfaces are 1-based byte positions; a position below 1
// counts as 1. UTF-8 is self-synchronising, so a search never matches inside a character.
// Ignoring letter case folds the ASCII letters only.

// Whether a search tells "A" from "a" (ASCII letters only).
enum class LetterCase { Exact, Ignore };

// Callers write a double quote inside a marker or pattern as this marker.
inline constexpr std::string_view kQuoteMarker = "#引号";

// The text with every quote marker turned into a double quote character.
std::string expandQuoteMarkers(std::string_view text);

// The 0-based offset of the first occurrence of needle at or after offset from, or npos.
// An empty needle is found at from when from lies inside the text.
std::size_t findText(std::string_view text, std::string_view needle, std::size_t from = 0,
                     LetterCase letterCase = LetterCase::Exact);

// The text after the first left marker (at or after start) up to the next right marker;
// empty when either is missing or right is empty. Quote markers stand for '"' in both.
std::string textBetween(std::string_view text, std::string_view left, std::string_view right,
                        int start = 1, LetterCase letterCase = LetterCase::Exact);

// The text before the first marker at or after start; empty when the marker does not occur.
std::string textBeforeFirst(std::string_view text, std::string_view marker, int start = 1,
                            LetterCase letterCase = LetterCase::Exact);

// The text after the last marker that lies wholly before position start (anywhere when start
// is omitted); empty when there is none. "a.b.jpg" with "." gives "jpg".
std::string textAfterLast(std::string_view text, std::string_view marker,
                          std::optional<int> start = std::nullopt, LetterCase letterCase = LetterCase::Exact);

// The value of one header line: the text after its first ':', trimmed; empty without ':'.
std::string headerValue(std::string_view line);

// A space is the ASCII space or the ideographic space U+3000; tabs and line breaks are not.
std::string_view trimSpaces(std::string_view text);
std::string removeSpaces(std::string_view text);

struct ReplacePair {
    std::string_view find;
    std::string_view replacement;
};

struct ReplaceOptions {
    std::optional<int> count;  // at most this many replacements per pair; all when omitted
    int start = 1;             // bytes before this position stay unchanged
    LetterCase letterCase = LetterCase::Ignore;
};

// Applies the pairs one after the other, each to the result of the previous one, left to right
// without rescanning replaced text. An empty find text replaces nothing.
std::string replacePairs(std::string_view text, const std::vector<ReplacePair>& pairs,
                         const ReplaceOptions& options = {});

// Every occurrence of find replaced, left to right; an empty find replaces nothing.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       LetterCase letterCase = LetterCase::Exact);

// The text with leading "0" bytes until it is width bytes long.
std::string zeroPad(std::string_view text, std::size_t width);

struct CollectOptions {
    LetterCase letterCase = LetterCase::Ignore;
    std::size_t maxLength = 0;  // when not 0, only items shorter than this many bytes are kept
    std::string_view prefix;
    std::string_view suffix;
    bool includeLeft = false;
    bool includeRight = false;
    int start = 1;
};

// Every text between a left marker and the next right marker, trimmed, in order. Items that
// trim to nothing are skipped; the next left marker may begin inside the previous right one.
std::vector<std::string> collectBetween(std::string_view text, std::string_view left,
                                        std::string_view right, const CollectOptions& options = {});

}  // namespace qingsun
