#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

struct RegexOptions {
    bool caseSensitive = false;
    bool multiline = true;     // '^' and '$' also match at line breaks
    bool global = true;        // every match, not only the first
    bool quoteMarkers = false;  // "#引号" in the pattern stands for '"'
};

// Bounds that keep a hostile page from hanging the program: the backtracking steps of one
// search, and the time of a whole execute.
struct RegexLimits {
    std::uint32_t matchLimit = 5'000'000;
    std::chrono::milliseconds timeBudget{2000};
};

// One regular expression run over one text, with ECMAScript-like syntax (lazy quantifiers,
// \w as ASCII word characters, '.' not matching a line break). Matches and groups are numbered
// from 1; a number out of range, or a group that took no part in the match, gives "".
class RegexObject {
public:
    RegexObject() = default;
    explicit RegexObject(RegexLimits limits) : limits_(limits) {}

    // Runs the pattern over a copy of the subject, replacing the previous result. False for an
    // invalid pattern, or when a limit was reached; the object then holds no matches.
    bool execute(std::string_view pattern, std::string_view subject, const RegexOptions& options = {});

    int matchCount() const;
    std::string matchText(int match) const;
    std::string groupText(int match, int group) const;
    int groupCount() const { return groupsPerMatch_; }

private:
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool set = false;
    };

    std::string spanText(int match, int slot) const;
    void clear();

    RegexLimits limits_;
    std::string subject_;
    std::vector<Span> spans_;  // (groupsPerMatch_ + 1) spans per match, the whole match first
    int groupsPerMatch_ = 0;
};

}  // namespace qingsun
