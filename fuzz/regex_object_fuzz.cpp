// The patterns the program runs over fetched pages, over hostile subjects: never crash or
// hang, and every match and group is a piece of the subject.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/regex_object.h"

namespace {

// Pairs a pattern with the quoteMarkers setting it runs under; the setting is on for the patterns
// that contain the 引号 markers.
struct UsedPattern {
    const char* pattern;
    bool quoteMarkers;
};

const UsedPattern kPatterns[] = {
    {"<meta.+?charset=[^\\w]?([-\\w]+)", false},
    {"id=[1-9][0-9]{10,}", false},
    {"#引号(.*?)#引号,", true},
    {"<img id=\"J_ImgBooth\" alt=\"(.*?)\" src=\"(.*?)\" ", false},
    {"<a href=#引号##引号><img src=#引号(.*?)#引号", true},
    {"src=#引号(.*?)#引号", true},
    {"<img align=\"absmiddle\" src=\"(.*?)\">", false},
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the pattern by modulo and, through its top bit, case sensitivity; the
    // rest is the subject. For example, byte 0x83 picks pattern 131 % 7 = 5 and sets
    // caseSensitive.
    const UsedPattern& used = kPatterns[data[0] % std::size(kPatterns)];
    const std::string_view subject(reinterpret_cast<const char*>(data) + 1, size - 1);

    qingsun::RegexOptions options;
    options.quoteMarkers = used.quoteMarkers;
    options.caseSensitive = (data[0] & 0x80) != 0;
    qingsun::RegexObject regex;
    const bool ran = regex.execute(used.pattern, subject, options);
    if (!ran) {
        check(regex.matchCount() == 0);
        return 0;
    }
    // A subject of n bytes allows at most n + 1 matches, the count reached if every position,
    // including the end, gave an empty match.
    check(regex.matchCount() >= 0 && static_cast<std::size_t>(regex.matchCount()) <= subject.size() + 1);
    // Matches and groups are numbered from 1.
    for (int m = 1; m <= regex.matchCount(); ++m) {
        const std::string match = regex.matchText(m);
        check(subject.find(match) != std::string_view::npos);
        // Each group must be found inside its own match.
        for (int g = 1; g <= regex.groupCount(); ++g) check(match.find(regex.groupText(m, g)) != std::string::npos);
    }
    // Asking for one past the last match must read as empty.
    check(regex.matchText(regex.matchCount() + 1).empty());
    return 0;
}
