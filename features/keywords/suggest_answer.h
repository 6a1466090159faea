#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// The address of the keyword suggestions for a stem; empty when no suggestion host is configured.
std::string suggestionUrl(std::string_view host, std::string_view stem);

struct Suggestion {
    std::string keyword;
    std::string volume;  // searches, as the marketplace writes them
};

struct HotTag {
    std::string kind;  // "热搜" for a hot search, otherwise "一般"
    std::string name;
};

// The suggestion pairs of an answer, in order. The answer is JSONP and is scanned for its
// markers, never parsed as script.
std::vector<Suggestion> parseSuggestions(std::string_view answer);

// The hot tags of an answer; nullopt when the answer has no "magic" part at all.
std::optional<std::vector<HotTag>> parseHotTags(std::string_view answer);

}  // namespace qingsun
