#include "net/cookies.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "text/text_helpers.h"

namespace qingsun {
namespace {

constexpr std::string_view kSetCookie = "Set-Cookie";
constexpr std::string_view kDeletionMarker = "=deleted";

// Pieces between separators: "a;;b" gives "a", "", "b"; a trailing separator adds no piece
// and an empty text gives none.
std::vector<std::string_view> splitItems(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(from));
            break;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

// Remembers texts already met. A cookie text holds a few dozen items, where comparing hashes
// in a plain list is fastest; a hostile header block with thousands switches to a hash set so
// that merging stays linear.
class SeenTexts {
public:
    // True when the text was not seen before.
    bool insert(std::string_view text) {
        if (!set_.empty()) return set_.insert(text).second;
        const std::size_t hash = std::hash<std::string_view>{}(text);
        for (const auto& [seenHash, seen] : list_) {
            if (seenHash == hash && seen == text) return false;
        }
        list_.emplace_back(hash, text);
        if (list_.size() > kListLimit) {
            for (const auto& entry : list_) set_.insert(entry.second);
        }
        return true;
    }

private:
    static constexpr std::size_t kListLimit = 128;
    std::vector<std::pair<std::size_t, std::string_view>> list_;
    std::unordered_set<std::string_view> set_;
};

std::string_view cookieName(std::string_view item) {
    return trimSpaces(item.substr(0, item.find('=')));
}

std::string joinItems(const std::vector<std::string_view>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(items[i]);
    }
    return out;
}

}  // namespace

std::string normalizeSetCookieNames(std::string_view headerBlock) {
    return replacePairs(headerBlock, {{kSetCookie, kSetCookie}});
}

std::string cookiesFromHeaders(std::string_view headerBlock) {
    const std::string block = normalizeSetCookieNames(headerBlock);
    std::vector<std::string_view> items;
    for (const std::string_view line : splitItems(block, "\r\n")) {
        // Only a Set-Cookie header counts: a line that merely mentions the name (for example
        // "Access-Control-Expose-Headers: Set-Cookie") sets no cookie.
        const std::string_view header = trimSpaces(line);
        if (!header.starts_with(kSetCookie)) continue;
        const std::string_view rest = trimSpaces(header.substr(kSetCookie.size()));
        if (!rest.starts_with(':')) continue;
        // The cookie is the value up to its first attribute; a header without one adds nothing.
        const std::string_view value = rest.substr(1);
        const std::string_view item = trimSpaces(value.substr(0, value.find(';')));
        if (!item.empty()) items.push_back(item);
    }
    return joinItems(items, "; ");
}

std::string mergeCookies(std::string& oldCookies, std::string& newCookies) {
    oldCookies = removeSpaces(oldCookies);
    newCookies = removeSpaces(newCookies);

    std::vector<std::string_view> result = splitItems(newCookies, ";");
    SeenTexts names;
    for (const std::string_view item : result) names.insert(cookieName(item));
    for (const std::string_view oldItem : splitItems(oldCookies, ";")) {
        if (names.insert(cookieName(oldItem))) result.push_back(oldItem);
    }
    std::erase_if(result, [](std::string_view item) { return item.ends_with(kDeletionMarker); });

    std::string merged = removeDuplicateItems(joinItems(result, "; "), "; ");
    oldCookies = merged;
    return merged;
}

std::string removeDuplicateItems(std::string_view list, std::string_view separator) {
    std::vector<std::string_view> kept;
    SeenTexts seen;
    for (const std::string_view piece : splitItems(list, separator)) {
        if (seen.insert(piece)) kept.push_back(piece);
    }
    return joinItems(kept, separator);
}

}  // namespace qingsun
