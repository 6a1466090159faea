/*
 * Finds, cuts and rewrites text for the user's text commands. Matching is exact, or ignores the
 * case of ASCII letters only, so the other UTF-8 bytes always compare exactly. Start positions
 * arrive 1-based, and toOffset turns anything up to 1 into offset 0. findText and findLast are the
 * searches under textBetween, textBeforeFirst, textAfterLast, replacePairs and collectBetween.
 * Space trimming and removal treat the ASCII space and U+3000 alike.
 */
#include "text/text_helpers.h"

#include <algorithm>

namespace qingsun {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// For Ignore, the caller must ensure the needle fits at `at`; findText and findLast check this
// first.
bool equalsAt(std::string_view text, std::size_t at, std::string_view needle, LetterCase letterCase) {
    if (letterCase == LetterCase::Exact) return text.compare(at, needle.size(), needle) == 0;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (foldAscii(text[at + i]) != foldAscii(needle[i])) return false;
    }
    return true;
}

// Position 3 becomes offset 2; 0 and negatives become 0.
std::size_t toOffset(int position) { return position > 1 ? static_cast<std::size_t>(position - 1) : 0; }

// The last occurrence that ends at or before limit, or npos.
std::size_t findLast(std::string_view text, std::string_view needle, std::size_t limit, LetterCase letterCase) {
    limit = std::min(limit, text.size());
    if (needle.size() > limit) return std::string_view::npos;
    if (letterCase == LetterCase::Exact) return text.substr(0, limit).rfind(needle);
    // Tries starts from limit−size down to 0: with limit 5 and a 2-byte needle, offset 3 is tried
    // first, a match ending exactly at the limit.
    for (std::size_t at = limit - needle.size() + 1; at-- > 0;) {
        if (equalsAt(text, at, needle, LetterCase::Ignore)) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string expandQuoteMarkers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Each quote marker becomes one '"'; the text between markers is copied unchanged.
    for (std::size_t at; (at = text.find(kQuoteMarker, from)) != std::string_view::npos;) {
        out.append(text.substr(from, at - from)).push_back('"');
        from = at + kQuoteMarker.size();
    }
    out.append(text.substr(from));
    return out;
}

std::size_t findText(std::string_view text, std::string_view needle, std::size_t from, LetterCase letterCase) {
    // Also keeps equalsAt in bounds. An empty needle at `from` equal to the size is still found
    // there.
    if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
    if (letterCase == LetterCase::Exact) return text.find(needle, from);
    if (needle.empty()) return from;
    // Only the first byte's two cases are looked for, and equalsAt checks the rest.
    const char lower = foldAscii(needle[0]);
    const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
    const char firstBytes[2] = {lower, upper};
    const std::string_view starts(firstBytes, lower == upper ? 1 : 2);
    // The last offset where the whole needle still fits.
    const std::size_t last = text.size() - needle.size();
    for (std::size_t at = text.find_first_of(starts, from); at != std::string_view::npos && at <= last;
         at = text.find_first_of(starts, at + 1)) {
        if (equalsAt(text, at, needle, LetterCase::Ignore)) return at;
    }
    return std::string_view::npos;
}

std::string textBetween(std::string_view text, std::string_view left, std::string_view right, int start,
                        LetterCase letterCase) {
    const std::string leftMarker = expandQuoteMarkers(left);
    const std::string rightMarker = expandQuoteMarkers(right);
    // An empty left marker matches at the start offset, but an empty right marker gives nothing.
    if (rightMarker.empty()) return {};
    const std::size_t leftAt = findText(text, leftMarker, toOffset(start), letterCase);
    if (leftAt == std::string_view::npos) return {};
    const std::size_t from = leftAt + leftMarker.size();
    const std::size_t rightAt = findText(text, rightMarker, from, letterCase);
    if (rightAt == std::string_view::npos) return {};
    // The text between, without the markers.
    return std::string(text.substr(from, rightAt - from));
}

std::string textBeforeFirst(std::string_view text, std::string_view marker, int start, LetterCase letterCase) {
    const std::size_t at = findText(text, marker, toOffset(start), letterCase);
    if (at == std::string_view::npos) return {};
    // The cut runs from offset 0, not from `start`.
    return std::string(text.substr(0, at));
}

std::string textAfterLast(std::string_view text, std::string_view marker, std::optional<int> start,
                          LetterCase letterCase) {
    // The match must end at or before offset start−1: for "a/b/c" with start 4 the limit is 3, the
    // '/' at 1 is found, and "b/c" comes back.
    const std::size_t limit = start ? toOffset(*start) : text.size();
    const std::size_t at = findLast(text, marker, limit, letterCase);
    if (at == std::string_view::npos) return {};
    return std::string(text.substr(at + marker.size()));
}

std::string headerValue(std::string_view line) {
    // "Host:  x " gives "x"; a line without a colon gives nothing.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    return std::string(trimSpaces(line.substr(colon + 1)));
}

std::string_view trimSpaces(std::string_view text) {
    for (;;) {
        if (text.starts_with(' ')) text.remove_prefix(1);
        else if (text.starts_with(kIdeographicSpace)) text.remove_prefix(kIdeographicSpace.size());
        else break;
    }
    for (;;) {
        if (text.ends_with(' ')) text.remove_suffix(1);
        else if (text.ends_with(kIdeographicSpace)) text.remove_suffix(kIdeographicSpace.size());
        else break;
    }
    return text;
}

// A lone byte equal to U+3000's first byte but starting some other character is copied as it is.
std::string removeSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Copy the run up to the next byte that can start a space in one piece.
        std::size_t run = i;
        while (run < text.size() && text[run] != ' ' && text[run] != kIdeographicSpace[0]) ++run;
        out.append(text, i, run - i);
        i = run;
        if (i >= text.size()) break;
        if (text[i] == ' ') {
            ++i;
        } else if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            i += kIdeographicSpace.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string replacePairs(std::string_view text, const std::vector<ReplacePair>& pairs,
                         const ReplaceOptions& options) {
    std::string current(text);
    // Pairs apply in order, each to the previous pair's result, and only from the start offset on.
    // Scanning resumes after each replacement, so inserted text is never matched again; "aaa" with
    // "aa" gives one replacement and a trailing "a". A negative count replaces nothing.
    for (const ReplacePair& pair : pairs) {
        if (pair.find.empty()) continue;
        const std::size_t from = std::min(toOffset(options.start), current.size());
        std::string out(current, 0, from);
        std::size_t done = 0;
        std::size_t scan = from;
        for (std::size_t at; (!options.count || done < static_cast<std::size_t>(std::max(*options.count, 0))) &&
                             (at = findText(current, pair.find, scan, options.letterCase)) != std::string_view::npos;
             ++done) {
            out.append(current, scan, at - scan).append(pair.replacement);
            scan = at + pair.find.size();
        }
        out.append(current, scan);
        current = std::move(out);
    }
    return current;
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       LetterCase letterCase) {
    ReplaceOptions options;
    options.letterCase = letterCase;
    return replacePairs(text, {{find, replacement}}, options);
}

std::string zeroPad(std::string_view text, std::size_t width) {
    // "7" at width 3 becomes "007"; text at or past the width is kept whole.
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), '0').append(text);
}

std::vector<std::string> collectBetween(std::string_view text, std::string_view left, std::string_view right,
                                        const CollectOptions& options) {
    std::vector<std::string> items;
    // An empty marker would match at the same place for ever.
    if (left.empty() || right.empty()) return items;
    std::size_t pos = toOffset(options.start);
    for (;;) {
        const std::size_t leftAt = findText(text, left, pos, options.letterCase);
        if (leftAt == std::string_view::npos) break;
        const std::size_t afterLeft = leftAt + left.size();
        const std::size_t rightAt = findText(text, right, afterLeft, options.letterCase);
        if (rightAt == std::string_view::npos) break;
        pos = afterLeft;
        const std::string_view core = trimSpaces(text.substr(afterLeft, rightAt - afterLeft));
        // An empty core moves the search to just after its left marker.
        if (core.empty()) continue;
        std::string item;
        if (options.includeLeft) item.append(left);
        item.append(options.prefix).append(core).append(options.suffix);
        if (options.includeRight) item.append(right);
        // Items at maxLength or longer are dropped, while the search still moves on to the right
        // marker.
        if (options.maxLength == 0 || item.size() < options.maxLength) items.push_back(std::move(item));
        // Resuming at the right marker lets it also serve as the next left marker, when the two
        // are the same.
        pos = rightAt;
    }
    return items;
}

}  // namespace qingsun
