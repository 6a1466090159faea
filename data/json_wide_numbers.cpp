/*
 * Lets an answer with numbers simdjson refuses still be read. quoteWideNumbers scans the raw text
 * once, tracking whether a value or a member name comes next, quotes each refused number in value
 * position and records how many string values precede it. After the quoted text is parsed,
 * findWideNumbers walks the document in the same order to turn those counts into string data
 * addresses, sorted for isWideNumber's binary search. jsonTextWithWideNumbers writes a subtree
 * back with those strings bare.
 */
#include "data/json_wide_numbers.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "data/json_text.h"

namespace qingsun {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

constexpr std::size_t kNone = std::string_view::npos;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The scan takes the longest run of these bytes and the grammar then judges the whole run, so
// "12-3" is one token, not a number, and stays as it is.
bool isNumberByte(char c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The number grammar of JSON: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < token.size() && isDigit(token[at])) ++at;
        return at > from;
    };
    if (at < token.size() && token[at] == '-') ++at;
    // A leading 0 stands alone: in "012" the scan stops after the 0 and the final length check
    // fails; a lone "-" fails since no digits follow.
    if (at < token.size() && token[at] == '0')
        ++at;
    else if (!digits())
        return false;
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (!digits()) return false;
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == token.size();
}

// Whether simdjson refuses a well-formed number. Below 19 bytes and without an exponent every
// number fits; for the rest simdjson itself decides, so that the two never disagree.
bool isOutOfRange(std::string_view token, simdjson::dom::parser& parser) {
    if (token.size() < 19 && token.find_first_of("eE") == kNone) return false;
    // Parsing the token alone as a whole document gives the same verdict as in place; a long
    // number that fits parses and stays unquoted. The shared parser is reused across tokens.
    return parser.parse(token.data(), token.size(), true).error() != simdjson::SUCCESS;
}

// The offset just past the string that starts at `at`, or kNone when it does not end.
std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        // A backslash skips the byte after it, so an escaped quote does not end the string.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return kNone;
}

void collect(const element& value, const std::vector<std::size_t>& ordinals, std::size_t& seen, std::size_t& wanted,
             std::vector<const char*>& found) {
    // Member names are not visited, matching the scan, which counts only strings not in name
    // position. Ordinals ascend in scan order, so one index into them suffices; once all are found
    // each later call returns at once.
    if (wanted == ordinals.size()) return;
    switch (value.type()) {
        case element_type::STRING:
            if (seen++ == ordinals[wanted]) {
                found.push_back(value.get_string().value_unsafe().data());
                ++wanted;
            }
            break;
        case element_type::ARRAY: {
            const simdjson::dom::array items = value.get_array().value_unsafe();
            for (const element item : items) collect(item, ordinals, seen, wanted, found);
            break;
        }
        case element_type::OBJECT: {
            const simdjson::dom::object members = value.get_object().value_unsafe();
            for (const auto field : members) collect(field.value, ordinals, seen, wanted, found);
            break;
        }
        default:
            break;
    }
}

// Writes the items of an array or object between its brackets, a comma between each two.
template <typename Items, typename WriteItem>
void writeItems(char open, const Items& items, char close, std::string& out, WriteItem writeItem) {
    out.push_back(open);
    bool first = true;
    for (const auto item : items) {
        // std::exchange returns the old flag, so only the first item goes without a comma.
        if (!std::exchange(first, false)) out.push_back(',');
        writeItem(item);
    }
    out.push_back(close);
}

void writeJson(const element& value, const std::vector<const char*>& wideNumbers, std::string& out) {
    switch (value.type()) {
        case element_type::ARRAY: {
            const simdjson::dom::array items = value.get_array().value_unsafe();
            writeItems('[', items, ']', out, [&](const element item) { writeJson(item, wideNumbers, out); });
            return;
        }
        case element_type::OBJECT: {
            const simdjson::dom::object members = value.get_object().value_unsafe();
            writeItems('{', members, '}', out, [&](const simdjson::dom::key_value_pair field) {
                // Keys are written again through jsonString rather than copied from the document
                // text.
                out.append(jsonString(field.key));
                out.push_back(':');
                writeJson(field.value, wideNumbers, out);
            });
            return;
        }
        default:
            if (isWideNumber(value, wideNumbers))
                out.append(value.get_string().value_unsafe());
            else
                out.append(simdjson::to_string(value));
    }
}

}  // namespace

std::optional<QuotedNumbers> quoteWideNumbers(std::string_view text) {
    // What the next token is, as far as a number may be quoted: a value, a member name, or
    // neither (after a value).
    enum class Next { Value, Name, Other };
    QuotedNumbers quoted;
    std::vector<char> open;  // '{' or '[' of every container the scan is inside
    Next next = Next::Value;
    std::size_t strings = 0;  // string values so far
    std::size_t copied = 0;   // text before this offset is in quoted.text already
    simdjson::dom::parser parser;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            const std::size_t end = stringEnd(text, at);
            if (end == kNone) return std::nullopt;
            // Example: {"id":123456789012345678901,"n":"x","big":1e400} yields ordinals 0 and 2:
            // names are not counted, "x" is 1.
            if (next != Next::Name) ++strings;
            next = Next::Other;
            at = end;
            continue;
        }
        if (c == '-' || isDigit(c)) {
            std::size_t end = at;
            while (end < text.size() && isNumberByte(text[end])) ++end;
            const std::string_view token = text.substr(at, end - at);
            if (next == Next::Value && isJsonNumber(token) && isOutOfRange(token, parser)) {
                // Text since the last copy goes in unchanged, then the quoted token. The quoted
                // token counts as a string value itself, since the second parse sees a string
                // there.
                quoted.text.append(text.substr(copied, at - copied)).append(1, '"').append(token).append(1, '"');
                copied = end;
                quoted.ordinals.push_back(strings++);
            }
            next = Next::Other;
            at = end;
            continue;
        }
        switch (c) {
            case '{':
                open.push_back(c);
                next = Next::Name;
                break;
            case '[':
                open.push_back(c);
                next = Next::Value;
                break;
            case '}':
            case ']':
                // Popping only a non-empty stack keeps a stray close from underflowing it; such
                // text fails the second parse.
                if (!open.empty()) open.pop_back();
                next = Next::Other;
                break;
            case ':':
                next = Next::Value;
                break;
            case ',':
                // After a comma an object expects a name, while an array or the top level expects
                // a value.
                next = !open.empty() && open.back() == '{' ? Next::Name : Next::Value;
                break;
            default:
                break;  // white space and literals; anything else fails the second parse as it failed the first
        }
        ++at;
    }
    // With nothing quoted the text would parse exactly as before, so there is nothing to retry.
    if (quoted.ordinals.empty()) return std::nullopt;
    quoted.text.append(text.substr(copied));
    return quoted;
}

std::vector<const char*> findWideNumbers(element root, const std::vector<std::size_t>& ordinals) {
    std::vector<const char*> found;
    std::size_t seen = 0;
    std::size_t wanted = 0;
    collect(root, ordinals, seen, wanted, found);
    // std::less orders any pointers totally, even unrelated ones, which binary_search in
    // isWideNumber needs.
    std::sort(found.begin(), found.end(), std::less<const char*>());
    return found;
}

bool isWideNumber(const element& value, const std::vector<const char*>& wideNumbers) {
    // The empty check lets nearly every answer skip the type test and the search.
    return !wideNumbers.empty() && value.type() == element_type::STRING &&
           std::binary_search(wideNumbers.begin(), wideNumbers.end(), value.get_string().value_unsafe().data(),
                              std::less<const char*>());
}

std::string jsonTextWithWideNumbers(const element& value, const std::vector<const char*>& wideNumbers) {
    if (wideNumbers.empty()) return simdjson::to_string(value);
    std::string out;
    writeJson(value, wideNumbers, out);
    return out;
}

}  // namespace qingsun
