/*
 * Builds the suggestion service's address for a stem, and scans the JSONP answer for text markers
 * to get keyword pairs and hot tags. The functions share no state. The caller fetches the answer
 * between building the address and scanning it.
 */
#include "features/keywords/suggest_answer.h"

#include "text/text_helpers.h"
#include "text/url_codec.h"

namespace qingsun {

std::string suggestionUrl(std::string_view host, std::string_view stem) {
    // An empty address is the caller's sign that no host is configured.
    if (host.empty()) return {};
    // Only q varies; the other values are what the marketplace's search box sends.
    std::string url = "https://";
    url.append(host);
    url += "/sug?code=utf-8&q=";
    url += urlEncode(stem, Charset::Utf8);
    url += "&_ksTS=1499418900615_2121&callback=jsonp2122&k=1&area=c2c&bucketid=5";
    return url;
}

std::vector<Suggestion> parseSuggestions(std::string_view answer) {
    // Each pair reads ["keyword","count"].
    std::vector<Suggestion> suggestions;
    for (const std::string& item : collectBetween(answer, "[\"", "\"]"))
        suggestions.push_back({textBeforeFirst(item, "\","), textAfterLast(item, ",\"")});
    return suggestions;
}

std::optional<std::vector<HotTag>> parseHotTags(std::string_view answer) {
    // nullopt is not the same as an empty list: the caller says there are no hot tags only for
    // nullopt.
    if (answer.find("\"magic\":") == std::string_view::npos) return std::nullopt;
    // A tag reads "title":"name"} or "title":"name","type":"hot"}.
    std::vector<HotTag> tags;
    for (const std::string& item : collectBetween(answer, "\"title\":", "}")) {
        // Any item that holds "hot" anywhere, even in its name, counts as a hot search.
        if (item.find("hot") != std::string::npos)
            tags.push_back({"热搜", textBetween(item, "\"", "\",\"type\"")});
        else
            tags.push_back({"一般", textBetween(item, "\"", "\"")});
    }
    return tags;
}

}  // namespace qingsun
